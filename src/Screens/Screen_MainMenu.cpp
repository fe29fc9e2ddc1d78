/*
 * Starts the flag as true, before any layout has loaded.
 */
#include "Screens/Screen_MainMenu.h"

namespace Zelvo {

bool Screen_MainMenu::mFirstLoadWidgets = true;

}  // namespace Zelvo
