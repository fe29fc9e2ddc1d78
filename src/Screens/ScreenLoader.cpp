#include "Screens/ScreenLoader.h"

#include "ScreenManagement/ScreenManager.h"
#include "ScreenTypes.h"
#include "Screens/Screen_Dialogue.h"
#include "Screens/Screen_GameTransition.h"
#include "Screens/Screen_Game_ZelvoStory.h"
#include "Screens/Screen_MenuBackground.h"
#include "Screens/Screen_ScrollGroup.h"
#include "Screens/Screen_Victory.h"

namespace Zelvo {

void ScreenLoader::screenFromName(void* record) {
  auto* request = static_cast<Orvane::ScreenLoaderParameters*>(record);
  request->screen = nullptr;
  if (request->screenName < ST_Achievements || request->screenName > ST_Video) return;
  switch (request->screenName) {
    case ST_Dialogue:
      request->screen = new Screen_Dialogue();
      break;
    case ST_Game:
      request->screen = new Screen_Game_ZelvoStory();
      break;
    case ST_MenuBackground:
      request->screen = new Screen_MenuBackground();
      break;
    case ST_GameTransition:
      request->screen = new Screen_GameTransition();
      break;
    case ST_ScrollGroup:
      request->screen = new Screen_ScrollGroup(ST_ScrollGroup);
      break;
    case ST_Victory:
      request->screen = new Screen_Victory();
      break;
    default:
      break;
  }
}

}  // namespace Zelvo
