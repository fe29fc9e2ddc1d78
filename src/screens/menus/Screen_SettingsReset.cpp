/*
 * Runs a four-press confirmation that ends in the game database being replaced. A tap reaches
 * _orderPressed through handleEvent and is checked against RESET_ORDER; the fourth correct press
 * opens a yes/no dialogue, whose answer returns through messageRx and starts _resetGame. The
 * shell's reply also arrives in messageRx, while _resetGame is still inside its broadcast, and
 * mDatabaseReset carries the result back. Separately, update turns the press timers into button
 * scales once the curve is loaded.
 */
#include "screens/menus/Screen_SettingsReset.h"

#include <algorithm>

#include "Animation/CurveManager.h"
#include "Containers/MemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "ScreenManagement/Message.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/Screen_Dialogue.h"
#include "screens/menus/Screen_Settings.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {
const char* const kTag = "Screen_SettingsReset";

// The id travels with the dialogue and comes back in its answer, where dialogueId reads it. Header
// and body are text keys, looked up here.
Orvane::PropertyList dialogueKeys(int type, int id, const char* header, const char* body) {
  Orvane::PropertyList keys;
  keys.setValueForKey("DialogueType", Orvane::Property(type));
  keys.setValueForKey("Header", Orvane::Property(Orvane::TextManager::getString(header)));
  keys.setValueForKey("Body", Orvane::Property(Orvane::TextManager::getString(body)));
  keys.setValueForKey(KEY_DIALOGUE_ID, Orvane::Property(id));
  return keys;
}

// A message without an id gives -1, which matches none of the DialogueId values 0 to 2, so it is
// taken for no dialogue of this screen.
int dialogueId(const Orvane::Message& message) {
  const Orvane::Property* id = message.mProperties.getValueForKey(KEY_DIALOGUE_ID);
  return id != nullptr ? id->asInt() : -1;
}
}  // namespace

// Middle, left, right, middle: never the same button twice in a row, so a rushed double tap fails.
const int Screen_SettingsReset::RESET_ORDER[kOrderLength] = {1, 0, 2, 1};
const char* const Screen_SettingsReset::kCurvePath = "/Zelvo/Curves/one_to_one_bounce_fade.xml";

Screen_SettingsReset::Screen_SettingsReset()
    : QSScreen(ST_SettingsReset),
      MessageReceiver(MSG_CATEGORY_GAME),
      mCorrectPresses(0),
      mCurveLoaded(false),
      mLeaving(false) {}

Screen_SettingsReset::~Screen_SettingsReset() {
  // A curve still being read must not land in this screen's member.
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mCurve);
}

void Screen_SettingsReset::enter() {
  // The request holds the address of mCurve and a callback on this screen, which is why the
  // destructor cancels it.
  Orvane::CurveManager::getManager()->getCurve(
      &mCurve, kCurvePath,
      Orvane::SharedPtr<Orvane::Callback>(
          new Orvane::MemberCallback<Screen_SettingsReset>(this, &Screen_SettingsReset::_curveLoadCallback)));
  _buildUI();
}

void Screen_SettingsReset::_buildUI() {
  _loadLayout(layoutPath("SettingsReset", ""));
}

void Screen_SettingsReset::_curveLoadCallback(void* params) {
  _curveAnswered(params, kCurvePath, kTag, "pressed buttons keep their shape", mCurveLoaded);
}

void Screen_SettingsReset::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  auto* instructions = static_cast<Orvane::Widget_Label*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, W_Instructions, Orvane::WT_LABEL));
  if (instructions == nullptr) return;
  ScreenSettings::wrapTextInLabel(instructions, 1.0f);
  auto* secondText = static_cast<Orvane::Widget_Label*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, W_SecondText, Orvane::WT_LABEL));
  if (secondText == nullptr) return;
  // Copied after the first label has been wrapped, so that both texts share one scale; the text is
  // then placed anew for it.
  secondText->mTextScale = instructions->mTextScale;
  secondText->_setTextTopLeft();
}

void Screen_SettingsReset::exit() {
  if (GameSettings::getCloudSyncSetting()) Screen_Settings::_broadcast(MSG_PULL_CLOUD_PLAYER_DATA);
}

void Screen_SettingsReset::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
  _bouncePressedButtons(elapsedSeconds);
}

void Screen_SettingsReset::_bouncePressedButtons(float elapsedSeconds) {
  for (auto& entry : mPressTimers) {
    float& timer = entry.second;
    // A finished timer stays at kPressLength and is skipped. The clamp below makes the last step
    // evaluate the curve at exactly 1.
    if (timer >= kPressLength) continue;
    timer = std::min(timer + elapsedSeconds, kPressLength);
    Orvane::Widget* button = mWidgetMgr->getWidget(entry.first);
    // The timer has already moved on, so a press made before the curve is there does not bounce
    // late. The test also guards the use of mCurve.
    if (!mCurveLoaded || button == nullptr) continue;
    const float v = mCurve->evaluate(timer / kPressLength);
    // Width and height change in opposite directions and add up to 2: v = 1 gives (1, 1), v = 0
    // gives (0.75, 1.25).
    button->setLocalScale(Orvane::Vector2(0.75f + 0.25f * v, 0.75f + 0.25f * (2.0f - v)));
  }
}

void Screen_SettingsReset::draw(int layer) {
  if (layer != DL_Background) _drawWidgets();
}

void Screen_SettingsReset::backKeyPressed() {
  // Both the back key and the W_Back button come here; only the first starts the change of screen.
  if (mLeaving) return;
  mLeaving = true;
  ScreenSettings::goSettings(false, Orvane::PropertyList());
}

void Screen_SettingsReset::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&,
                                       Orvane::Widget*) {
  if (widgetId == W_Back) backKeyPressed();
  // Ids 30, 31 and 32 become 0, 1 and 2, the numbers RESET_ORDER is written in.
  if (widgetId >= W_FirstOrderButton && widgetId < W_FirstOrderButton + 3)
    _orderPressed(widgetId - W_FirstOrderButton);
}

// Right presses count up: 1, 0, 2, 1 takes mCorrectPresses from 0 to 4. After 1, 0 a further 1 is
// wrong and sets it back to 0. A wrong press at 0 changes nothing and sounds like a right one.
void Screen_SettingsReset::_orderPressed(int index) {
  mPressTimers[W_FirstOrderButton + index] = 0.0f;
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  if (index == RESET_ORDER[mCorrectPresses]) {
    ++mCorrectPresses;
    sound->playSoundFromGroup(kClickSoundGroup, 1.0f, 1.0f);
    if (mCorrectPresses < kOrderLength) return;
    // Back to 0 before the dialogue opens, since 4 would index past the end of RESET_ORDER at the
    // next press.
    mCorrectPresses = 0;
    ScreenSettings::goDialogue(dialogueKeys(DT_YesNo, DI_Confirm, "ARE_YOU_SURE", "CANNOT_BE_UNDONE"));
    return;
  }
  // A wrong press is never the first of a new try: the order starts over from its first entry.
  if (mCorrectPresses > 0) {
    mCorrectPresses = 0;
    sound->playSoundSpecific(kWrongSoundGroup, kWrongSoundIndex, 1.0f);
    return;
  }
  sound->playSoundFromGroup(kClickSoundGroup, 1.0f, 1.0f);
}

// The shell swaps the database inside its delivery and answers there, so the achievements are
// cleared in the new one; without a new one the old progress must stay whole.
void Screen_SettingsReset::_resetGame() {
  // Cleared first, so that neither an earlier success nor a missing answer can pass for a new
  // database.
  mDatabaseReset = false;
  Screen_Settings::_broadcast(MSG_RESET_DATABASE);
  if (!mDatabaseReset) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "the game database was not reset; nothing cleared\n");
    ScreenSettings::goDialogue(dialogueKeys(DT_Ok, DI_Failed, "RESET", "GAME_NOT_RESET"));
    return;
  }
  Orvane::AchievementManager::getInstancePtr()->resetAchievementProgress();
  Screen_Settings::_broadcast(MSG_FACEBOOK_LOGOUT);
  ScreenSettings::goDialogue(dialogueKeys(DT_Ok, DI_Notice, "RESET", "GAME_IS_RESET"));
}

bool Screen_SettingsReset::messageRx(const Orvane::Message& message) {
  if (message.mId == MSG_DATABASE_RESET) {
    const Orvane::Property* success = message.mProperties.getValueForKey(KEY_SUCCESS);
    // Only a success value of 1 counts; an absent one means failure.
    mDatabaseReset = success != nullptr && success->asInt() == 1;
    return true;
  }
  if (message.mId == MSG_DIALOGUE_YES && dialogueId(message) == DI_Confirm) {
    _resetGame();
    return true;
  }
  // Only the success notice leads here. The failure notice carries DI_Failed, so closing it writes
  // no language.
  if (message.mId == MSG_DIALOGUE_BACK && dialogueId(message) == DI_Notice) {
    GameSettings::setLanguageInDB();
    return true;
  }
  return false;
}

}  // namespace Zelvo
