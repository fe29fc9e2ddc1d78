/*
 * Guides the player to one button with a tapping hand, and decides after repeated failures how to
 * offer hints. showTutorial only records what to teach; _goTutorial then locks the other controls
 * and places the hand, _updateHandAnimation moves it, and _backTutorial undoes the lock. These
 * share mIsTutorial, mTutorialType and the two tip positions, which _goTutorial must set before
 * the animation reads them. The hint decision is separate: it reads the fail count and a stored
 * setting, then opens either the hint book or a dialogue.
 */
#include <cmath>
#include <string>

#include "game/DialogueID.h"
#include "game/GameMessages.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/Screen_Dialogue.h"
#include "screens/ingame/Screen_Game.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "world/World.h"

namespace Zelvo {

namespace {
constexpr int kTutorialLayer = 11;
// The hand taps onto its button at 5 × 0.8 per second and returns three times as fast.
constexpr float kHandRate = 5.0f;
constexpr float kHandStroke = 0.8f;
constexpr int kHandOnto = 1;
constexpr int kHandBack = -3;
const Orvane::Vector2 kHandLift(5, 5);
constexpr int kFailsPerPrompt = 3;
const char* const kHintsTutorialSetting = "UsedHintsTutorial";

bool pointsAtButton(int type) {
  return type == ZC::TT_MAGNET || type == ZC::TT_HINTS;
}

// Shared by the query and the update in _titleHintDecision, so both address the same row; the
// setting's name is bound to the placeholder.
std::string settingCondition() {
  return std::string(ZC::SettingsColumns[0]) + " = ?";
}
}  // namespace

// Touches no widgets. A type that points at no button is still stored but leaves mIsTutorial as it
// was.
void Screen_Game::showTutorial(ZC::TutorialType type) {
  mTutorialType = type;
  if (pointsAtButton(type)) mIsTutorial = true;
}

void Screen_Game::_goTutorial() {
  if (!mIsTutorial || !pointsAtButton(mTutorialType)) return;
  _setWidgetVisible(W_FingerCatcher, false);
  _setPlayButtonsEnabled(false);
  _setWidgetVisible(W_TutorialBlocker, true);
  if (mHandWidget == nullptr) return;
  mHandWidget->mBGColor = mTipLabelColor;
  // While the title is still showing, this method does not reveal the hand or caption, and
  // _updateHandAnimation skips a hidden hand.
  if (mTitleTime <= 0) {
    mHandWidget->mVisible = true;
    _setWidgetVisible(W_TutorialCaption, true);
  }
  const int target = mTutorialType == ZC::TT_HINTS ? W_Hints : W_PowerUp;
  Orvane::Widget* button = mWidgetMgr->getWidget(target);
  if (button == nullptr) return;
  // Must follow _setPlayButtonsEnabled(false) above, so that the button being taught ends up
  // enabled whatever that call did to it.
  button->setEnabled(true);
  button->setLayer(kTutorialLayer);
  mHandWidget->setLocalPosition(button->getLocalPosition() + mHandWidget->getSize() * 0.5f);
  if (mTutorialType == ZC::TT_HINTS)
    if (Orvane::Widget_Label* caption = _label(W_TutorialCaption))
      caption->setText(Orvane::TextManager::getString("HINTS_FIRST_TAP"));
  // Despite the names, mTipFrom is the spot on the button and mTipTo the lifted spot: a hand at
  // (100, 80) taps between (100, 80) and (95, 75).
  mTipFrom = mHandWidget->getLocalPosition();
  mTipTo = mTipFrom - kHandLift;
}

void Screen_Game::_updateHandAnimation(float dt) {
  if (!mIsTutorial || !pointsAtButton(mTutorialType) || mHandWidget == nullptr || !mHandWidget->mVisible)
    return;
  // Going onto the button, s grows by 5 × 0.8 = 4 per second, so the stroke takes 0.25 s; the way
  // back at -3 takes about 0.08 s. Between the two ends the direction is kept from the previous
  // update.
  mHandPhase += float(mHandDirection) * dt * kHandRate;
  const float s = mHandPhase * kHandStroke;
  float p = 0;
  if (s <= 0) {
    mHandDirection = kHandOnto;
  } else {
    p = std::fmin(s, 1.0f);
    if (p >= 1) mHandDirection = kHandBack;
  }
  // The cosine eases both ends of the stroke: p = 0 gives e = 0 (lifted), p = 0.5 gives 0.5
  // (halfway) and p = 1 gives 1 (on the button).
  const float e = 0.5f - 0.5f * std::cos(float(M_PI) * p);
  mHandWidget->setLocalPosition(mTipTo + (mTipFrom - mTipTo) * e);
}

void Screen_Game::_backTutorial() {
  // Without a running tutorial nothing is touched, so a stray call cannot re-enable buttons that
  // were disabled for another reason.
  if (!mIsTutorial) return;
  mIsTutorial = false;
  _setWidgetVisible(W_FingerCatcher, true);
  _setPlayButtonsEnabled(true);
  _setWidgetVisible(W_TutorialBlocker, false);
  if (mHandWidget != nullptr) mHandWidget->mVisible = false;
  _setWidgetVisible(W_TutorialCaption, false);
}

void Screen_Game::_showIsGoToHintsDialog() {
  _showGoToDialog("is_need_hits", DID_TutorialHints, DT_UseHints, "HINTS_LOST_THREETIME");
}

// Broadcasts the analytics event first, then pushes the dialogue and commits at once. The body
// argument is a text key that is looked up here, not the text itself.
void Screen_Game::_showGoToDialog(const char* method, int id, int type, const char* body) {
  Orvane::PropertyList event;
  event.setValueForKey(KEY_METHOD, Orvane::Property(std::string(method)));
  event.setValueForKey(KEY_BUTTON_PRESSED, Orvane::Property(std::string("NONE")));
  event.setValueForKey(KEY_FROM_LOCATION, Orvane::Property(std::string("screen_game")));
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_ANALYTICS_EVENT, event));
  Orvane::PropertyList list;
  list.setValueForKey("ID", Orvane::Property(id));
  list.setValueForKey("DialogueType", Orvane::Property(type));
  list.setValueForKey("Header", Orvane::Property(std::string()));
  list.setValueForKey("Body", Orvane::Property(Orvane::TextManager::getString(body)));
  Orvane::ScreenManager::pushScreen(ST_Dialogue, list);
  Orvane::ScreenManager::commitScreenChanges();
}

// The first prompt of a player opens the hint book on the hints tip; later ones only ask.
void Screen_Game::_titleHintDecision() {
  // Passes at 3, 6, 9 and so on. Zero needs its own test because 0 % 3 is also 0.
  if (mFailCount <= 0 || mFailCount % kFailsPerPrompt != 0 || mWorld == nullptr || mWorld->mIsBonusLevel)
    return;
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, ZC::SettingsColumns[1], "Settings", settingCondition(), "",
                               Orvane::SQLBindings{kHintsTutorialSetting});
  // Only a row that exists and holds 0 leads on to the hint book. A missing row counts as already
  // used, and next() must succeed before the column is read.
  if (!row.next() || row.getIntAtIndex(0) != 0) {
    _showIsGoToHintsDialog();
    return;
  }
  // Stored before the book opens, so the next prompt reads 1 and takes the dialogue branch. The
  // bindings follow the placeholders: the new value first, then the setting's name.
  Orvane::DatabaseManager::updateEntry(ZC::GAME_DB_ID, "Settings",
                                       std::string(ZC::SettingsColumns[1]) + " = ?", settingCondition(),
                                       Orvane::SQLBindings{1, kHintsTutorialSetting});
  Orvane::PropertyList list;
  list.setValueForKey("TipType", Orvane::Property(static_cast<int>(ZC::TT_HINTS)));
  ScreenSettings::goHitBookShow(list);
}

}  // namespace Zelvo
