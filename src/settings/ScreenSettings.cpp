/*
 * Changes the screen stack by reading what is on it, queueing pops and pushes, and committing
 * them. One search from the top either uncovers a wanted screen or empties the stack and pushes
 * it; the menu and settings routes then put their own screen above that background. Routes that
 * fade meet in one function, which hides the subtitle and the ads before it commits. The storyline
 * flag in GameSettings steers the search and is cleared by it.
 */
#include "settings/ScreenSettings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameMessages.h"
#include "game/NotificationHooks.h"
#include "settings/GameSettings.h"
#include "Graphics/Color.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/GameScreen.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenManagement/Transition.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const unsigned int kFadeTransitionId = 1;
}  // namespace

bool ScreenSettings::_popToRevealScreen(ScreenTypes id, Orvane::PropertyList props) {
  const int n = Orvane::ScreenManager::getScreenCount();
  int popped = 0;
  for (int i = n - 1; i >= 0; --i) {
    // A storyline change ignores the match, so even the wanted screen is popped and later pushed
    // afresh with props.
    if (Orvane::ScreenManager::getScreenAt(i)->mName == static_cast<unsigned int>(id) &&
        !GameSettings::changeStoryline)
      break;
    Orvane::ScreenManager::popScreen(false);
    ++popped;
  }
  GameSettings::changeStoryline = false;
  // With three screens and the wanted one at the bottom, two are popped and 2 < 3 reports it
  // revealed. When it is absent, or the storyline changes, all three go and the push follows.
  if (popped < n) return true;
  Orvane::ScreenManager::pushScreen(id, props);
  return false;
}

void ScreenSettings::popToRevealScreen(ScreenTypes id, Orvane::PropertyList props) {
  _popToRevealScreen(id, props);
  Orvane::ScreenManager::commitScreenChanges();
}

void ScreenSettings::_goMenuScreen(ScreenTypes id, bool, Orvane::PropertyList props) {
  // The background receives props only when it is pushed here; one already on the stack is
  // revealed as it was.
  _popToRevealScreen(ST_MenuBackground, props);
  Orvane::ScreenManager::pushScreen(id, props);
  _fadeCommitScreen(true);
}

void ScreenSettings::_goSettingsScreen(ScreenTypes id, bool, Orvane::PropertyList props) {
  _popToRevealScreen(ST_SettingsBackground, Orvane::PropertyList());
  Orvane::ScreenManager::pushScreen(id, props);
  _fadeCommitScreen(true);
}

void ScreenSettings::refreshStack(Orvane::PropertyList props, int keepTop, bool withLoadingText) {
  const int n = Orvane::ScreenManager::getScreenCount();
  // A negative count would read past the top of the stack.
  const int kept = std::max(0, n - std::max(0, keepTop));
  std::vector<unsigned int> names;
  // Bottom first, so pushing in the same order restores the stacking. Five screens with a keepTop
  // of 2 leave three names.
  for (int i = 0; i < kept; ++i) names.push_back(Orvane::ScreenManager::getScreenAt(i)->mName);
  Orvane::ScreenManager::popAllScreens();
  _fadeCommitScreen(withLoadingText);
  // Queued behind the pops: the whole queue runs while the fade covers the view.
  for (unsigned int name : names) Orvane::ScreenManager::pushScreen(name, props);
}

void ScreenSettings::_go(ScreenTypes id, const Orvane::PropertyList& props, bool popAll, Commit commit) {
  if (popAll) Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::pushScreen(id, props);
  if (commit == C_Fade)
    _fadeCommitScreen(true);
  else
    Orvane::ScreenManager::commitScreenChanges();
}

float ScreenSettings::deviceTextFactor() {
  const float width = Orvane::ScreenCoord::sScreenSize.x;
  if (width <= 320.0f) return 1.0f;
  // The factor is 1/448, the span from 320 to 768 pixels: a width of 544 gives 1 + 224/448 = 1.5.
  return 1.0f + std::min(1.0f, (width - 320.0f) * 0.0022321429f);
}

void ScreenSettings::_setDefaultTransitionProperties(Orvane::PropertyList& list, bool withLoadingText) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_HIDE_ADS, Orvane::PropertyList()));
  list.setValueForKey(Orvane::Transition::tk_pauseLength, Orvane::Property(0));
  if (!withLoadingText) return;
  list.setValueForKey(Orvane::Transition::tk_fontName, Orvane::Property(std::string("outlined")));
  list.setValueForKey(Orvane::Transition::tk_fontColor, Orvane::Property(Orvane::Color(84, 129, 128, 255)));
  list.setValueForKey(Orvane::Transition::tk_fontText,
                      Orvane::Property(Orvane::TextManager::getString("LOADING")));
  list.setValueForKey(Orvane::Transition::tk_fontPos, Orvane::Property(Orvane::Vector2(0.5f, 0.8f)));
  // The caption's scale runs from 0.5 on the narrowest screens to 1 on wide ones.
  list.setValueForKey(Orvane::Transition::tk_fontScale, Orvane::Property(0.5f * deviceTextFactor()));
}

void ScreenSettings::_fadeCommitScreen(bool withLoadingText) {
  if (NotificationHooks::hideSubtitle) NotificationHooks::hideSubtitle(true);
  Orvane::PropertyList list;
  _setDefaultTransitionProperties(list, withLoadingText);
  Orvane::ScreenManager::commitScreenChanges(kFadeTransitionId, ZC::DEFAULT_TRANSITION_FADE_LENGTH, list);
}

}  // namespace Zelvo
