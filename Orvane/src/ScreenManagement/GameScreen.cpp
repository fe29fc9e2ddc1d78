/*
 * Keeps the name given at construction, by which ScreenManager finds the screen.
 */
#include "ScreenManagement/GameScreen.h"

namespace Orvane {

GameScreen::GameScreen(unsigned int name) : mName(name) {}

GameScreen::~GameScreen() {}

}  // namespace Orvane
