/*
 * Builds every change of screen from the same steps: pops, a push, then one commit.
 * _popToRevealScreen does the popping for the menu and game routes, while goMainMenu and the film
 * route clear the whole stack. goPreoff only starts a file check; _payoffFileExists continues from
 * its result, either to the video screen or straight on to the main menu, a level or chapter
 * select. GameSettings supplies the pack index, the next level and the changeStoryline flag that
 * alters how far the pops go.
 */
#include "ScreenSettings.h"

#include <algorithm>
#include <string>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "GameMessages.h"
#include "GameSettings.h"
#include "Graphics/Color.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "Math/Vector2.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/GameScreen.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "ZC.h"

namespace Zelvo {

namespace {
const unsigned int kFadeTransitionId = 1;
bool onStack(ScreenTypes id) {
  return Orvane::ScreenManager::getScreenWithName(id) != nullptr;
}
}  // namespace

// Walks from the top of the stack downwards. With four screens and id at index 1, it pops indexes
// 3 and 2 and returns true, leaving props unused. If id is not found, all four go and a new screen
// is pushed with props. An empty stack also ends in the push, since 0 popped is not less than 0.
bool ScreenSettings::_popToRevealScreen(ScreenTypes id, Orvane::PropertyList props) {
  const int n = Orvane::ScreenManager::getScreenCount();
  int popped = 0;
  for (int i = n - 1; i >= 0; --i) {
    // With changeStoryline set, a match does not stop the walk, so the old screen goes too and is
    // built anew with props.
    if (Orvane::ScreenManager::getScreenAt(i)->mName == static_cast<unsigned int>(id) &&
        !GameSettings::changeStoryline)
      break;
    Orvane::ScreenManager::popScreen(false);
    ++popped;
  }
  // Cleared whether or not the screen was found, so the flag affects one navigation only.
  GameSettings::changeStoryline = false;
  if (popped < n) return true;
  Orvane::ScreenManager::pushScreen(id, props);
  return false;
}

// Commits without a transition, so the fade's side effect, the MSG_HIDE_ADS message, is not sent.
void ScreenSettings::popToRevealScreen(ScreenTypes id, Orvane::PropertyList props) {
  _popToRevealScreen(id, props);
  Orvane::ScreenManager::commitScreenChanges();
}

// The result of the reveal is ignored because id is pushed in either case: everything above the
// background, including an earlier copy of id, has been popped by then. If the background had to
// be created, it receives the same props as the menu screen.
void ScreenSettings::_goMenuScreen(ScreenTypes id, bool, Orvane::PropertyList props) {
  _popToRevealScreen(ST_MenuBackground, props);
  Orvane::ScreenManager::pushScreen(id, props);
  _fadeCommitScreen(true);
}

void ScreenSettings::_setDefaultTransitionProperties(Orvane::PropertyList& list, bool withLoadingText) {
  // Sent even without the loading text, so every route through _fadeCommitScreen hides the ads.
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_HIDE_ADS, Orvane::PropertyList()));
  list.setValueForKey("pauseLength", Orvane::Property(0));
  if (!withLoadingText) return;
  list.setValueForKey("fontName", Orvane::Property(std::string("outlined")));
  list.setValueForKey("fontColor", Orvane::Property(Orvane::Color(84, 129, 128, 255)));
  list.setValueForKey("fontText", Orvane::Property(Orvane::TextManager::getString("LOADING")));
  list.setValueForKey("fontPosition", Orvane::Property(Orvane::Vector2(0.5f, 0.8f)));
  // 0.5 on a 320-pixel-wide screen, growing to 1.0 at 768 pixels.
  const float width =
      Orvane::ScreenCoord::sScreenSize.x * Orvane::PlatformManager::getInstancePtr()->mScreenScale;
  float scale = 0.5f;
  // 0.0022321429 is 1/448, and 448 is 768 - 320. A width of 544 gives 0.5 * (1 + 0.5) = 0.75; min
  // holds wider screens at 1.0, and the test above keeps narrower ones at 0.5.
  if (width > 320.0f) scale = 0.5f * (1.0f + std::min(1.0f, (width - 320.0f) * 0.0022321429f));
  list.setValueForKey("fontScale", Orvane::Property(scale));
}

void ScreenSettings::_fadeCommitScreen(bool withLoadingText) {
  Orvane::PropertyList list;
  _setDefaultTransitionProperties(list, withLoadingText);
  Orvane::ScreenManager::commitScreenChanges(kFadeTransitionId, ZC::DEFAULT_TRANSITION_FADE_LENGTH, list);
}

// Empties the stack, so the main menu ends up as its only screen. The first load is committed
// without the fade, and the new screen can recognise it by the "FirstLoad" key, which is absent
// otherwise.
void ScreenSettings::goMainMenu(bool firstLoad) {
  Orvane::PropertyList props;
  if (firstLoad) props.setValueForKey("FirstLoad", Orvane::Property(1));
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::pushScreen(ST_MainMenu, props);
  if (firstLoad)
    Orvane::ScreenManager::commitScreenChanges();
  else
    _fadeCommitScreen(true);
}

void ScreenSettings::goChapterSelect(bool unused, Orvane::PropertyList props) {
  // Checked before _goMenuScreen queues any pops, while the stack still shows where the player
  // came from. The index is sent one higher, so pack 0 becomes 1.
  if (onStack(ST_PuppetShow))
    props.setValueForKey("DollyToPackIndex", Orvane::Property(GameSettings::currentLevelPackIndex + 1));
  _goMenuScreen(ST_WorldSelect, unused, props);
}

void ScreenSettings::goLevelSelect(bool unused) {
  _goMenuScreen(ST_LevelSelect, unused, Orvane::PropertyList());
}

// If changeStoryline is set, a running game screen is replaced rather than revealed, and the new
// one gets props.
void ScreenSettings::goGame(Orvane::PropertyList props) {
  _popToRevealScreen(ST_Game, props);
  _fadeCommitScreen(true);
}

// The outcome is handled in _payoffFileExists, a static function with no object to hold state, so
// all it needs later is packed into keys here.
void ScreenSettings::goPreoff(int packIndex, ScreenTypes nextScreen, ScreenTypes) {
  Orvane::PropertyList keys;
  keys.setValueForKey("NextScreen", Orvane::Property(static_cast<int>(nextScreen)));
  keys.setValueForKey("PackIndex", Orvane::Property(packIndex));
  keys.setValueForKey("NextLevelName", Orvane::Property(GameSettings::mLevelAfterPreoff));
  keys.setValueForKey("Intro", Orvane::Property(1));
  // File numbers start at 1: packIndex 0 asks for "/Zelvo/Movies/1_pack_intro.mp4".
  const std::string path =
      "/Zelvo/Movies/" + Orvane::StringHelper::intToStr(packIndex + 1) + "_pack_intro" + ".mp4";
  Orvane::SharedPtr<Orvane::Callback> done(new Orvane::Callback(&ScreenSettings::_payoffFileExists));
  Orvane::FileManager::getInstancePtr()->fileExists(path, done, keys,
                                                    Orvane::FileManager::PP_TryPlatformTags);
}

// record must point to a FileExistsCallbackParameters, since the cast is unchecked. Missing user
// data is treated as an empty list.
void ScreenSettings::_payoffFileExists(void* record) {
  const auto* result = static_cast<Orvane::FileManager::FileExistsCallbackParameters*>(record);
  const Orvane::PropertyList keys = result->userData != nullptr ? *result->userData : Orvane::PropertyList();
  // A key that is absent reads as 0.
  const auto intKey = [&keys](const char* key) {
    const Orvane::Property* value = keys.getValueForKey(key);
    return value != nullptr ? value->asInt() : 0;
  };
  if (result->exists) {
    Orvane::PropertyList list;
    // Uses the path reported by the check rather than the one requested, because the check was
    // asked to try platform tags.
    list.setValueForKey("MovieURL", Orvane::Property(result->path));
    list.setValueForKey("PackIndex", Orvane::Property(intKey("PackIndex")));
    list.setValueForKey("Intro", Orvane::Property(intKey("Intro")));
    list.setValueForKey("NextScreen", Orvane::Property(intKey("NextScreen")));
    if (const Orvane::Property* next = keys.getValueForKey("NextLevelName"))
      list.setValueForKey("NextLevelName", *next);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::pushScreen(ST_Video, list);
    _fadeCommitScreen(true);
    return;
  }
  // No film: carry on to where the film would have led. The main menu is tested first and wins
  // even when a level name is present.
  if (intKey("NextScreen") == ST_MainMenu) {
    goMainMenu(true);
  } else if (const Orvane::Property* next = keys.getValueForKey("NextLevelName")) {
    GameSettings::goPlayLevel(next->asString(), true, -1);
  } else {
    // A copy, because keys is const; the other entries travel on to chapter select with it.
    Orvane::PropertyList list = keys;
    list.setValueForKey("DollyToPackIndex", Orvane::Property(intKey("PackIndex") + 1));
    goChapterSelect(false, list);
  }
}

}  // namespace Zelvo
