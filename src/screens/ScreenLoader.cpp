/*
 * Turns a screen id into a newly built screen object. The request record carries both directions:
 * screenName comes in, and screen goes out holding the new object or null. No pointer is kept here
 * and nothing is cached, so two requests for the same id give two separate screens, and whoever
 * reads the record takes over the object. A new screen needs its header included here, a case in
 * the switch and an ST_ value inside the accepted range.
 */
#include "screens/ScreenLoader.h"

#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/meta/Screen_Achievements.h"
#include "screens/editor/Screen_AchievementsTest.h"
#include "screens/editor/Screen_AnimationTest.h"
#include "screens/meta/Screen_Challenges.h"
#include "screens/meta/Screen_Collectibles.h"
#include "screens/meta/Screen_ComicStrip.h"
#include "screens/meta/Screen_Credits.h"
#include "screens/editor/Screen_DebugMenu.h"
#include "screens/Screen_Dialogue.h"
#include "screens/editor/Screen_Editor.h"
#include "screens/editor/Screen_EditorLevelSelect.h"
#include "screens/editor/Screen_EditorObjectEditor.h"
#include "screens/editor/Screen_EditorObjectSelect.h"
#include "screens/Screen_FullScreenAlert.h"
#include "screens/ingame/Screen_GameTransition.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "screens/ingame/Screen_HintBookShowOverlay.h"
#include "screens/ingame/Screen_HintsOverlay.h"
#include "screens/menus/Screen_Hub.h"
#include "screens/menus/Screen_IntroTitle.h"
#include "screens/menus/Screen_Languages.h"
#include "screens/menus/Screen_LevelSelect.h"
#include "screens/menus/Screen_MainMenu.h"
#include "screens/menus/Screen_MenuBackground.h"
#include "screens/ingame/Screen_MenuOverlay.h"
#include "screens/meta/Screen_PerformanceTest.h"
#include "screens/ingame/Screen_Popup.h"
#include "screens/ingame/Screen_PowerUpOverlay.h"
#include "screens/meta/Screen_PuppetShow.h"
#include "screens/meta/Screen_RillmoorDemo.h"
#include "screens/meta/Screen_ScrollGroup.h"
#include "screens/menus/Screen_Settings.h"
#include "screens/menus/Screen_SettingsBackground.h"
#include "screens/menus/Screen_SettingsProfile.h"
#include "screens/menus/Screen_SettingsReset.h"
#include "screens/meta/Screen_Splash.h"
#include "screens/menus/Screen_Story.h"
#include "screens/ingame/Screen_Victory.h"
#include "screens/meta/Screen_Video.h"
#include "screens/menus/Screen_WorldSelect.h"

namespace Zelvo {

// The record arrives untyped and is cast without a check, so it must point to a
// ScreenLoaderParameters. The answer is written into that same record, as the method returns
// nothing.
void ScreenLoader::screenFromName(void* record) {
  auto* request = static_cast<Orvane::ScreenLoaderParameters*>(record);
  // Cleared before any test, so both the early return and the default case answer with null, and a
  // pointer left from an earlier use of the record can't pass for a new screen.
  request->screen = nullptr;
  // Both bounds are themselves accepted: ST_Achievements and ST_Video go on to the switch, while
  // ST_Achievements - 1 and ST_Video + 1 return with null. The test depends on the numeric values
  // of the ids, so renumbering them can shut out a screen that still has its case below.
  if (request->screenName < ST_Achievements || request->screenName > ST_Video) return;
  switch (request->screenName) {
    case ST_Achievements:
      request->screen = new Screen_Achievements();
      // The break matters in each case: falling through would build a second screen over the
      // first, whose pointer would then be lost and its memory leaked.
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
    case ST_Game:
      // The class name differs from the id here, so a search for the id's name alone won't lead to
      // the class that is built.
      request->screen = new Screen_Game_ZelvoStory();
      break;
    case ST_Hub:
      request->screen = new Screen_Hub();
      break;
    case ST_LevelSelect:
      request->screen = new Screen_LevelSelect();
      break;
    case ST_MainMenu:
      request->screen = new Screen_MainMenu();
      break;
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
    case ST_ScrollGroup:
      // This class is told its id, while the others are built without an argument. The id passed
      // should stay the same as the case label.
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
    case ST_Video:
      request->screen = new Screen_Video();
      break;
    // The debug menu, test and editor screens go through the same range test as the rest, so a
    // case here takes effect only while its id lies between the two bounds.
    case ST_DebugMenu:
      request->screen = new Screen_DebugMenu();
      break;
    case ST_AchievementsTest:
      request->screen = new Screen_AchievementsTest();
      break;
    case ST_AnimationTest:
      request->screen = new Screen_AnimationTest();
      break;
    case ST_Editor:
      request->screen = new Screen_Editor();
      break;
    case ST_EditorLevelSelect:
      request->screen = new Screen_EditorLevelSelect();
      break;
    case ST_EditorObjectEditor:
      request->screen = new Screen_EditorObjectEditor();
      break;
    case ST_EditorObjectSelect:
      request->screen = new Screen_EditorObjectSelect();
      break;
    // Reached by a value inside the range that has no case. screen is still null from the start of
    // the method, so the requester gets the same answer as for a value out of range.
    default:
      break;
  }
}

}  // namespace Zelvo
