// The navigation operations: which screen each pushes, the keys it gives and how it commits.
#include "settings/GameSettings.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
// True when the screen manager knows a screen under this id. goChapterSelect, goEditorLevelSelect
// and goPerformanceTest use it to adapt to what is already open.
bool onStack(ScreenTypes id) {
  return Orvane::ScreenManager::getScreenWithName(id) != nullptr;
}

// Builds the list for a push of ST_ScrollGroup: the pushed screen is the group, and the wanted one
// travels as an int under "NextScreen". Callers add further keys to the returned list.
Orvane::PropertyList nextScreenKeys(ScreenTypes next) {
  Orvane::PropertyList keys;
  keys.setValueForKey("NextScreen", Orvane::Property(static_cast<int>(next)));
  return keys;
}
}  // namespace

void ScreenSettings::goMainMenu(bool firstLoad) {
  Orvane::PropertyList props;
  // The key exists only on a first load; otherwise the list goes out empty, so a reader tests for
  // presence and not for a 0.
  if (firstLoad) props.setValueForKey("FirstLoad", Orvane::Property(1));
  _go(ST_MainMenu, props, true, firstLoad ? C_Plain : C_Fade);
}

void ScreenSettings::goHub(bool unused, Orvane::PropertyList props) {
  // The change flag is raised only when the storyline really differs, so going to the hub from
  // within SL_ZELVO leaves changeStoryline as it was. Both settings are written before the push.
  if (GameSettings::currentStoryline != ZC::SL_ZELVO) {
    GameSettings::changeStoryline = true;
    GameSettings::currentStoryline = ZC::SL_ZELVO;
  }
  _goMenuScreen(ST_Hub, unused, props);
}

void ScreenSettings::goChapterSelect(bool unused, Orvane::PropertyList props) {
  // The key is one more than the current pack index, so index 2 is sent as 3. It is added only
  // while ST_PuppetShow is on the stack, on top of whatever keys the caller gave.
  if (onStack(ST_PuppetShow))
    props.setValueForKey("DollyToPackIndex", Orvane::Property(GameSettings::currentLevelPackIndex + 1));
  _goMenuScreen(ST_WorldSelect, unused, props);
}

void ScreenSettings::goLevelSelect(bool unused) {
  _goMenuScreen(ST_LevelSelect, unused, Orvane::PropertyList());
}

void ScreenSettings::goCollectibles(int) {
  _go(ST_Collectibles, Orvane::PropertyList(), true, C_Fade);
}

void ScreenSettings::goIntroTitle(Orvane::PropertyList props) {
  _go(ST_IntroTitle, props, true, C_Fade);
}

void ScreenSettings::goChallenges(int) {
  Orvane::PropertyList keys = nextScreenKeys(ST_Challenges);
  keys.setValueForKey("IsChallengeScreen", Orvane::Property(1));
  _go(ST_ScrollGroup, keys, false, C_Plain);
}

// Opens the collectibles inside ST_ScrollGroup, where goCollectibles pushes ST_Collectibles
// itself. Without withType no "BonusLevelType" key is sent, and the int argument is ignored.
void ScreenSettings::goCollectiblesWithType(int, bool withType) {
  Orvane::PropertyList keys = nextScreenKeys(ST_Collectibles);
  if (withType) keys.setValueForKey("BonusLevelType", Orvane::Property(_bonusLevelCollectibleType()));
  _go(ST_ScrollGroup, keys, false, C_Plain);
}

// Also goes through ST_ScrollGroup, but with the flag and the fade that goChallenges and
// goCollectiblesWithType do not use.
void ScreenSettings::goAchievements(int) {
  _go(ST_ScrollGroup, nextScreenKeys(ST_Achievements), true, C_Fade);
}

// One fade for one change, whatever lies beneath: a second fade over the results screen would
// only cover the view twice.
void ScreenSettings::goGame(Orvane::PropertyList props) {
  _popToRevealScreen(ST_Game, props);
  _fadeCommitScreen(true);
}

void ScreenSettings::goGameMenu(Orvane::PropertyList props) {
  _go(ST_MenuOverlay, props, false, C_Plain);
}

void ScreenSettings::goHitBookShow(Orvane::PropertyList props) {
  _go(ST_HintBookShowOverlay, props, false, C_Plain);
}

void ScreenSettings::goPowerUp(Orvane::PropertyList props) {
  _go(ST_PowerUpOverlay, props, false, C_Plain);
}

void ScreenSettings::goHints(Orvane::PropertyList props) {
  _go(ST_HintsOverlay, props, false, C_Plain);
}

void ScreenSettings::goStory(Orvane::PropertyList props) {
  _go(ST_Story, props, true, C_Fade);
}

void ScreenSettings::goLevelResults(Orvane::PropertyList props) {
  _go(ST_Victory, props, false, C_Fade);
}

void ScreenSettings::goDialogue(Orvane::PropertyList props) {
  _go(ST_Dialogue, props, false, C_Plain);
}

void ScreenSettings::goSettings(bool unused, Orvane::PropertyList props) {
  _goSettingsScreen(ST_Settings, unused, props);
}

void ScreenSettings::goSettingsProfile(bool unused) {
  _goSettingsScreen(ST_SettingsProfile, unused, Orvane::PropertyList());
}

void ScreenSettings::goSettingsReset(bool unused) {
  _goSettingsScreen(ST_SettingsReset, unused, Orvane::PropertyList());
}

void ScreenSettings::goCredits(bool unused) {
  _goSettingsScreen(ST_Credits, unused, Orvane::PropertyList());
}

void ScreenSettings::goLanguages() {
  _goSettingsScreen(ST_Languages, false, Orvane::PropertyList());
}

void ScreenSettings::goEditorLevelSelect(Orvane::PropertyList props) {
  // With a level select already on the stack the change is plain; the fade is kept for arriving
  // from elsewhere.
  _go(ST_EditorLevelSelect, props, true, onStack(ST_EditorLevelSelect) ? C_Plain : C_Fade);
}

void ScreenSettings::goDebugMenu(bool showVersion) {
  Orvane::PropertyList keys;
  // Sent in both cases, as 1 or 0, unlike "FirstLoad", which is left out when false.
  keys.setValueForKey("ShowVersion", Orvane::Property(showVersion ? 1 : 0));
  _go(ST_DebugMenu, keys, false, C_Plain);
}

void ScreenSettings::goPerformanceTest() {
  // The check changes the memory class, and the level under it loads again each time: one check.
  if (onStack(ST_PerformanceTest)) return;
  _go(ST_PerformanceTest, Orvane::PropertyList(), false, C_Plain);
}

}  // namespace Zelvo
