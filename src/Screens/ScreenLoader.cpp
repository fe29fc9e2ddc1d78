#include "Screens/ScreenLoader.h"

#include "ScreenManagement/ScreenManager.h"
#include "ScreenTypes.h"
#include "Screens/Screen_Achievements.h"
#include "Screens/Screen_Challenges.h"
#include "Screens/Screen_Collectibles.h"
#include "Screens/Screen_Dialogue.h"
#include "Screens/Screen_GameTransition.h"
#include "Screens/Screen_Game_ZelvoStory.h"
#include "Screens/Screen_HintBookShowOverlay.h"
#include "Screens/Screen_HintsOverlay.h"
#include "Screens/Screen_MenuBackground.h"
#include "Screens/Screen_MenuOverlay.h"
#include "Screens/Screen_PowerUpOverlay.h"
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
    case ST_MenuOverlay:
      request->screen = new Screen_MenuOverlay();
      break;
    case ST_PowerUpOverlay:
      request->screen = new Screen_PowerUpOverlay();
      break;
    case ST_HintBookShowOverlay:
      request->screen = new Screen_HintBookShowOverlay();
      break;
    case ST_HintsOverlay:
      request->screen = new Screen_HintsOverlay();
      break;
    case ST_Achievements:
      request->screen = new Screen_Achievements();
      break;
    case ST_Challenges:
      request->screen = new Screen_Challenges();
      break;
    case ST_Collectibles:
      request->screen = new Screen_Collectibles();
      break;
    default:
      break;
  }
}

}  // namespace Zelvo
