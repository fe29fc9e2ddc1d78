/*
 * Turns a screen-type id into a newly allocated screen object. The request record carries the id
 * in and the screen pointer out, and nothing is remembered between calls. A null pointer in the
 * record is the sole sign that no screen was made. The ids that ScreenSettings pushes by name,
 * such as ST_MenuBackground and ST_WorldSelect, each have a case here.
 */
#include "Screens/ScreenLoader.h"

#include "ScreenManagement/ScreenManager.h"
#include "ScreenTypes.h"
#include "Screens/Screen_Achievements.h"
#include "Screens/Screen_AchievementsTest.h"
#include "Screens/Screen_AnimationTest.h"
#include "Screens/Screen_Challenges.h"
#include "Screens/Screen_Collectibles.h"
#include "Screens/Screen_ComicStrip.h"
#include "Screens/Screen_Credits.h"
#include "Screens/Screen_DebugMenu.h"
#include "Screens/Screen_Dialogue.h"
#include "Screens/Screen_FullScreenAlert.h"
#include "Screens/Screen_GameTransition.h"
#include "Screens/Screen_Game_ZelvoStory.h"
#include "Screens/Screen_HintBookShowOverlay.h"
#include "Screens/Screen_HintsOverlay.h"
#include "Screens/Screen_Hub.h"
#include "Screens/Screen_IntroTitle.h"
#include "Screens/Screen_Languages.h"
#include "Screens/Screen_LevelSelect.h"
#include "Screens/Screen_MainMenu.h"
#include "Screens/Screen_MenuBackground.h"
#include "Screens/Screen_MenuOverlay.h"
#include "Screens/Screen_PerformanceTest.h"
#include "Screens/Screen_Popup.h"
#include "Screens/Screen_PowerUpOverlay.h"
#include "Screens/Screen_PuppetShow.h"
#include "Screens/Screen_RillmoorDemo.h"
#include "Screens/Screen_ScrollGroup.h"
#include "Screens/Screen_Settings.h"
#include "Screens/Screen_SettingsBackground.h"
#include "Screens/Screen_SettingsProfile.h"
#include "Screens/Screen_SettingsReset.h"
#include "Screens/Screen_Splash.h"
#include "Screens/Screen_Story.h"
#include "Screens/Screen_Victory.h"
#include "Screens/Screen_Video.h"
#include "Screens/Screen_WorldSelect.h"

namespace Zelvo {

// record must be a non-null pointer to ScreenLoaderParameters; its type is erased to void*, so the
// cast cannot check it. The new screen is handed over as a raw pointer and no reference is kept
// here, so whoever reads request->screen is responsible for its lifetime.
void ScreenLoader::screenFromName(void* record) {
  auto* request = static_cast<Orvane::ScreenLoaderParameters*>(record);
  // Cleared before anything can return, so that an id without a screen yields null and not
  // whatever the record held before.
  request->screen = nullptr;
  // ST_Achievements and ST_Video are the bounds of the accepted ids. A new type numbered outside
  // them needs this test changed as well as a case below, or its case is never reached.
  if (request->screenName < ST_Achievements || request->screenName > ST_Video) return;
  // Each case allocates a fresh object, so asking twice for the same id gives two independent
  // screens.
  switch (request->screenName) {
    case ST_Achievements:
      request->screen = new Screen_Achievements();
      break;
    case ST_Collectibles:
      request->screen = new Screen_Collectibles();
      break;
    case ST_Credits:
      request->screen = new Screen_Credits();
      break;
    case ST_Dialogue:
      request->screen = new Screen_Dialogue();
      break;
    case ST_ComicStrip:
      request->screen = new Screen_ComicStrip();
      break;
    case ST_FullScreenAlert:
      request->screen = new Screen_FullScreenAlert();
      break;
    // The one general game id leads to the story version of the game screen;
    // ScreenSettings::goGame pushes this id when no game screen is on the stack.
    case ST_Game:
      request->screen = new Screen_Game_ZelvoStory();
      break;
    case ST_Hub:
      request->screen = new Screen_Hub();
      break;
    case ST_LevelSelect:
      request->screen = new Screen_LevelSelect();
      break;
    // ScreenSettings::goMainMenu pushes this id after clearing the stack.
    case ST_MainMenu:
      request->screen = new Screen_MainMenu();
      break;
    // ScreenSettings::_goMenuScreen keeps this screen beneath the menus and pushes it only when it
    // is not already there or when changeStoryline is set.
    case ST_MenuBackground:
      request->screen = new Screen_MenuBackground();
      break;
    case ST_MenuOverlay:
      request->screen = new Screen_MenuOverlay();
      break;
    case ST_PerformanceTest:
      request->screen = new Screen_PerformanceTest();
      break;
    case ST_Popup:
      request->screen = new Screen_Popup();
      break;
    case ST_Victory:
      request->screen = new Screen_Victory();
      break;
    case ST_PuppetShow:
      request->screen = new Screen_PuppetShow();
      break;
    // The only class here whose constructor takes an argument: it is told its own screen id, while
    // the others are built without one.
    case ST_ScrollGroup:
      request->screen = new Screen_ScrollGroup(ST_ScrollGroup);
      break;
    case ST_Settings:
      request->screen = new Screen_Settings();
      break;
    case ST_SettingsBackground:
      request->screen = new Screen_SettingsBackground();
      break;
    case ST_SettingsProfile:
      request->screen = new Screen_SettingsProfile();
      break;
    case ST_SettingsReset:
      request->screen = new Screen_SettingsReset();
      break;
    // The screen behind ScreenSettings::goChapterSelect, which may add "DollyToPackIndex" to its
    // properties.
    case ST_WorldSelect:
      request->screen = new Screen_WorldSelect();
      break;
    case ST_RillmoorDemo:
      request->screen = new Screen_RillmoorDemo();
      break;
    case ST_GameTransition:
      request->screen = new Screen_GameTransition();
      break;
    case ST_Challenges:
      request->screen = new Screen_Challenges();
      break;
    case ST_PowerUpOverlay:
      request->screen = new Screen_PowerUpOverlay();
      break;
    case ST_HintBookShowOverlay:
      request->screen = new Screen_HintBookShowOverlay();
      break;
    case ST_Story:
      request->screen = new Screen_Story();
      break;
    case ST_HintsOverlay:
      request->screen = new Screen_HintsOverlay();
      break;
    case ST_IntroTitle:
      request->screen = new Screen_IntroTitle();
      break;
    case ST_Splash:
      request->screen = new Screen_Splash();
      break;
    case ST_Languages:
      request->screen = new Screen_Languages();
      break;
    // Pushed by ScreenSettings::_payoffFileExists once a pack's film is found, with the file in
    // "MovieURL". This id is also the upper bound of the range test, so the cases that follow are
    // reached only if their ids are not above it.
    case ST_Video:
      request->screen = new Screen_Video();
      break;
    case ST_DebugMenu:
      request->screen = new Screen_DebugMenu();
      break;
    case ST_AchievementsTest:
      request->screen = new Screen_AchievementsTest();
      break;
    case ST_AnimationTest:
      request->screen = new Screen_AnimationTest();
      break;
    // Ids inside the range but without a case end here, and the screen stays null as set at the
    // top.
    default:
      break;
  }
}

}  // namespace Zelvo
