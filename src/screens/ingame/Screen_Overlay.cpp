/*
 * Carries an overlay from entry to exit over a paused level and keeps the coins and the bought
 * kinds in step. enter() pauses the sound and starts the layout load; _finishedLoadingWidgets()
 * then lets the derived screen fill in its widgets before tutorial mode is applied. _sell() debits
 * the coins and adds the kind to mBought, but the level hears nothing until exit() runs
 * _applyBuy(). There mBackToTry, which _close() sets, and a loaded level decide between handing
 * the kinds over and refunding the pending rows. The tutorial hand, the widget helpers and the
 * calls into the level serve the derived screens.
 */
#include "screens/ingame/Screen_Overlay.h"
#include "screens/menus/Screen_Settings.h"

#include <algorithm>
#include <cmath>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Textures/TextureManager.h"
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
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {
const char* const kScreenOverlayTag = "Screen_Overlay";
const char* const kTexturePrefix = "/Zelvo/Textures/";
const float kHandSpeed = 5.0f;
const float kHandStroke = 0.8f;
// The direction is also a speed factor: the hand goes one way at 1 and returns three times as fast
// at -3.
const int kHandReturn = -3;
const Orvane::Vector2 kHandPress(5, 5);

void screenOverlayBroadcast(int id, const Orvane::PropertyList& list) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}

// What the level is told of a power-up handed over; the hints have no message.
int usedMessage(int kind) {
  // The constants and the messages use different words for the same kind, so the pairing lives
  // here alone. A result of 0 makes _applyBuy() skip the broadcast, while the kind is still marked
  // as used in the level.
  switch (kind) {
    case ZC::PT_METALLIC:
      return MSG_POWERUP_VACUUM_USED;
    case ZC::PT_PREFILL:
      return MSG_POWERUP_DROPPER_USED;
    case ZC::PT_IMMUNITY:
      return MSG_POWERUP_ABSORBER_USED;
    default:
      return 0;
  }
}

// The debit and its pending row, both or neither.
bool recordSale(int kind, int cost) {
  // The savepoint ties both writes together. The && skips the insert when the debit fails, and the
  // work is kept only if both calls returned true and nothing failed since the savepoint began.
  const Orvane::DatabaseManager::Savepoint savepoint =
      Orvane::DatabaseManager::beginSavepoint(ZC::GAME_DB_ID);
  if (!savepoint.open) return false;
  const bool written = GameSettings::setCoins(GameSettings::getCoins() - cost) &&
                       Orvane::DatabaseManager::queryDatabase(
                           ZC::GAME_DB_ID, "INSERT INTO PendingPurchases (Kind, Cost) VALUES (?, ?)",
                           Orvane::SQLBindings{kind, cost});
  return Orvane::DatabaseManager::endSavepoint(savepoint,
                                               written && !Orvane::DatabaseManager::failedSince(savepoint));
}

// Deletes every row, whatever its kind, so the caller must have dealt with all pending purchases
// first, by handing them over or by paying them back.
bool settleSales() {
  return Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, "DELETE FROM PendingPurchases");
}

void sendNoMoneyEvent() {
  Orvane::PropertyList event;
  event.setValueForKey(KEY_METHOD, Orvane::Property(std::string("no_money_action")));
  event.setValueForKey(KEY_BUTTON_PRESSED, Orvane::Property(std::string("hit_use_Btn")));
  event.setValueForKey(KEY_FROM_LOCATION, Orvane::Property(std::string("screen_powerup")));
  screenOverlayBroadcast(MSG_ANALYTICS_EVENT, event);
}

// Runs after recordSale(), because the balance is read here and so is the one left after the
// debit. Pack and level indices count from 0 and are sent counting from 1: indices 2 and 0 go out
// as context "3", a string, and level 1, a number.
void sendSpendEvent(const char* subtype, int cost) {
  Orvane::PropertyList event;
  event.setValueForKey(KEY_METHOD, Orvane::Property(std::string("in_app_currency_action")));
  event.setValueForKey(KEY_CONTEXT,
                       Orvane::Property(std::to_string(GameSettings::currentLevelPackIndex + 1)));
  event.setValueForKey("currency", Orvane::Property(std::string("coin")));
  event.setValueForKey(KEY_TYPE, Orvane::Property(std::string("use_coins")));
  event.setValueForKey("subtype", Orvane::Property(std::string(subtype)));
  event.setValueForKey("amount", Orvane::Property(static_cast<float>(cost)));
  event.setValueForKey("balance", Orvane::Property(static_cast<float>(GameSettings::getCoins())));
  event.setValueForKey(KEY_LEVEL, Orvane::Property(GameSettings::currentLevelIndex + 1));
  screenOverlayBroadcast(MSG_ANALYTICS_EVENT, event);
}

void showNoMoneyDialogue() {
  Orvane::PropertyList list;
  list.setValueForKey(KEY_DIALOGUE_ID, Orvane::Property(Screen_Overlay::kNoMoneyDialogueId));
  list.setValueForKey("DialogueType", Orvane::Property(static_cast<int>(DT_NoMoney)));
  list.setValueForKey("Header", Orvane::Property(Orvane::TextManager::getString("Test_Header")));
  list.setValueForKey("Body", Orvane::Property(Orvane::TextManager::getString("Test_Body")));
  Orvane::ScreenManager::pushScreen(ST_Dialogue, list);
  Orvane::ScreenManager::commitScreenChanges();
}
}  // namespace

// The style is copied, but its layoutName is a plain pointer, so the text it points to must
// outlive the screen.
Screen_Overlay::Screen_Overlay(unsigned int screenId, const Style& style)
    : QSScreen(screenId),
      MessageReceiver(MSG_CATEGORY_GAME),
      mIsTutorial(false),
      mHandWidget(nullptr),
      mHandPhase(0),
      mHandDirection(1),
      mHandStart(0, 0),
      mHandEnd(0, 0),
      mLeaving(false),
      mBackToTry(false),
      mStyle(style) {
  // With no cost read yet each kind counts as unsellable, which also holds when the layout never
  // loads.
  std::fill(std::begin(mCosts), std::end(mCosts), kUnknownCost);
}

Screen_Overlay::~Screen_Overlay() = default;

std::string Screen_Overlay::_layoutPath() const {
  return storylineLayoutPath(mStyle.layoutName);
}

void Screen_Overlay::enter() {
  // Every style pauses the music at the end of this method; this flag silences the other sound
  // groups as well.
  if (mStyle.pausesAllSounds) Orvane::SoundManager::getInstancePtr()->setAllPaused(true);
  _buildUI();
  if (mStyle.announcesShown) {
    Orvane::PropertyList shown;
    shown.setValueForKey("ScreenName", Orvane::Property(static_cast<int>(mName)));
    if (mStyle.pausesAllSounds) shown.setValueForKey("GamePause", Orvane::Property(1));
    screenOverlayBroadcast(MSG_SCREEN_SHOWN, shown);
  }
  Orvane::SoundManager::getInstancePtr()->setMusicPaused(true);
}

void Screen_Overlay::_buildUI() {
  _loadLayout(_layoutPath());
}

// Layout files may arrive after the load call returns: the tutorial waits for them.
void Screen_Overlay::_finishedLoadingWidgets(void* result) {
  // On a failed load the screen stays up without its content. The costs keep kUnknownCost, so
  // _sell() refuses, and the back key still closes the overlay.
  if (!_layoutLoaded(result)) {
    Orvane::Logger::printf(kScreenOverlayTag, Orvane::Logger::ERROR,
                           "layout %s did not load: nothing is offered\n", _layoutPath().c_str());
    return;
  }
  // The order matters: the derived screen first sets up its widgets and costs, and the tutorial
  // then works on the finished state, for instance when it places the hand.
  _widgetsReady();
  // The sound and music switches show what the volumes are now, not what the layout drew.
  Screen_Settings::_updateAudioButtons(mWidgetMgr);
  if (mIsTutorial) _applyTutorail();
}

void Screen_Overlay::exit() {
  if (mStyle.hidesAdsOnExit) screenOverlayBroadcast(MSG_HIDE_ADS, Orvane::PropertyList());
  // By now _close() has set mBackToTry if the overlay went back to the level. Leaving by another
  // route finds it false, and the purchases are refunded.
  _applyBuy();
  Orvane::TextureManager::getManager()->memoryWarning(false);
  Orvane::SoundManager::getInstancePtr()->optimize(false);
}

void Screen_Overlay::update(float elapsedSeconds, bool) {
  mWidgetMgr->update(elapsedSeconds);
  _updateHandAnimation(elapsedSeconds);
}

void Screen_Overlay::draw(int pass) {
  if (pass == DL_Widgets) _drawWidgets();
}

void Screen_Overlay::backKeyPressed() {
  // The music paused by enter() is resumed here and not in exit(), so a way out that bypasses this
  // method has to see to the music itself.
  Orvane::SoundManager::getInstancePtr()->resumeMusic();
  _close();
}

bool Screen_Overlay::_close() {
  // A second close, such as a tap and the back key in the same update, would pop the screen below
  // as well. Both flags are set before the pop so that exit() finds them whenever the screen
  // manager calls it.
  if (mLeaving) return false;
  mLeaving = true;
  mBackToTry = true;
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
  screenOverlayBroadcast(MSG_HIDE_ADS, Orvane::PropertyList());
  return true;
}

bool Screen_Overlay::_handleCommonEvent(int widgetId, int closeId, int tutorialCloseId) {
  if (widgetId == kDeveloperButton) {
    GameSettings::setCoins(GameSettings::setMaxCoinsWithUInt(GameSettings::getCoins() + ZC::POWERUP_COST));
    updateCoins();
    return true;
  }
  if (widgetId != closeId && widgetId != tutorialCloseId) return false;
  // Tutorial mode ends before the close, so the extra coins in _balance() and the hand's motion
  // stop first. backKeyPressed() is virtual, so a derived screen's own way of closing is used.
  if (widgetId == tutorialCloseId) mIsTutorial = false;
  backKeyPressed();
  return true;
}

int Screen_Overlay::parseCost(const std::string& text, int kind, const char* tag) {
  int value = 0;
  // Text that is no number and values outside 0 to maxCoins end alike as kUnknownCost. A cost of 0
  // is valid and means a free kind.
  if (!Orvane::StringHelper::parseInt(text, value, 10, nullptr, 0, static_cast<int>(ZC::maxCoins))) {
    Orvane::Logger::printf(tag, Orvane::Logger::ERROR, "kind %d has no usable cost \"%s\": not sold\n", kind,
                           text.c_str());
    return kUnknownCost;
  }
  return value;
}

int Screen_Overlay::pendingCoins() {
  // Rows with a cost outside the valid range are left out of the sum, so a damaged row can neither
  // add a huge amount nor take coins away.
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID, "Cost", "PendingPurchases", "Cost BETWEEN 0 AND ?", "",
                              Orvane::SQLBindings{static_cast<int>(ZC::maxCoins)});
  // The sum is capped at maxCoins after each row, and the wider type keeps the addition from
  // overflowing before the cap applies.
  long long coins = 0;
  while (it.next()) coins = std::min<long long>(coins + it.getIntAtIndex(0), ZC::maxCoins);
  return static_cast<int>(coins);
}

bool Screen_Overlay::refundPendingPurchases() {
  // Without an open database nothing can be said about the rows, so the answer is false, as it is
  // for a failure.
  if (Orvane::DatabaseManager::getDatabase(ZC::GAME_DB_ID) == nullptr) return false;
  const Orvane::DatabaseManager::Savepoint savepoint =
      Orvane::DatabaseManager::beginSavepoint(ZC::GAME_DB_ID);
  if (!savepoint.open) return false;
  // Reading the sum inside the savepoint keeps it in step with the delete below. A sum of 0 skips
  // the coin write, but the rows are still deleted, which clears free kinds and rows with an
  // invalid cost.
  const int coins = pendingCoins();
  bool written = true;
  if (coins > 0)
    written = GameSettings::setCoins(GameSettings::setMaxCoinsWithUInt(GameSettings::getCoins() + coins));
  written = written && settleSales();
  // Coins and rows change together: if the delete fails, the paid-back coins are not kept either,
  // so the same rows can't be refunded twice.
  const bool kept = Orvane::DatabaseManager::endSavepoint(
      savepoint, written && !Orvane::DatabaseManager::failedSince(savepoint));
  if (!kept)
    Orvane::Logger::printf(kScreenOverlayTag, Orvane::Logger::ERROR,
                           "the pending purchases were not refunded\n");
  return kept;
}

void Screen_Overlay::_applyBuy() {
  Screen_Game* game = _game();
  // Kinds can only be handed to a level that is there and has finished loading. In tutorial mode
  // mBought may hold kinds without any pending row, and then the refund pays nothing for them.
  if (!mBackToTry || game == nullptr || !game->finishedLoading()) {
    refundPendingPurchases();
    mBought.clear();
    return;
  }
  // Each kind is announced and marked first; the cut-in then gets the whole list at once, so
  // mBought must not be cleared before that call.
  for (ZC::PropsType kind : mBought) {
    if (const int message = usedMessage(kind)) screenOverlayBroadcast(message, Orvane::PropertyList());
    game->setPropsHasUseAtIndex(kind);
  }
  game->showCutinAnimaiton(mBought);
  mBought.clear();
  // The rows go last. If the game stops during the hand-over they are still there, and the coins
  // come back instead of being lost.
  if (!settleSales())
    Orvane::Logger::printf(kScreenOverlayTag, Orvane::Logger::ERROR, "handed-over purchases stay pending\n");
}

bool Screen_Overlay::_isBought(int kind) const {
  return std::find(mBought.begin(), mBought.end(), kind) != mBought.end();
}

// Kinds count from 1 and the array from 0: kind 4 reads mCosts[3], while kinds 0 and 5 give
// kUnknownCost without touching the array.
int Screen_Overlay::_cost(int kind) const {
  return kind >= 1 && kind <= kKinds ? mCosts[kind - 1] : kUnknownCost;
}

bool Screen_Overlay::_setCost(int kind, const std::string& costText, const char* tag) {
  if (kind < 1 || kind > kKinds) {
    Orvane::Logger::printf(tag, Orvane::Logger::ERROR, "PowerUpInfo row %d is no kind: left out\n", kind);
    return false;
  }
  mCosts[kind - 1] = parseCost(costText, kind, tag);
  return true;
}

int Screen_Overlay::_balance() const {
  // The tutorial lends the price of one power-up, so a player with 0 coins can still take a kind
  // that costs POWERUP_COST. The loan is never stored.
  return GameSettings::getCoins() + (mIsTutorial ? ZC::POWERUP_COST : 0);
}

// Refused outright: nothing to pay for, or paid for already (two taps in one update).
static bool refused(const Screen_Overlay::Sale& sale, bool bought) {
  // The unknown cost has to be caught before any comparison with the balance: -1 would pass as
  // affordable, and subtracting it would add a coin.
  return sale.cost == Screen_Overlay::kUnknownCost || !sale.unlocked || bought;
}

bool Screen_Overlay::_canTake(int kind, bool unlocked) const {
  // Asks the same questions as _sell() without its effects, so a rule added to one belongs in the
  // other. The event fields play no part here.
  const Sale sale = {kind, _cost(kind), unlocked, false, nullptr};
  return !refused(sale, _isBought(kind) || _kindInUse(kind)) && _balance() >= sale.cost;
}

bool Screen_Overlay::_sell(const Sale& sale) {
  // A kind counts as taken if it was bought in this overlay or is already in use in the level.
  // Such a tap is refused without a dialogue, unlike a lack of coins.
  if (refused(sale, _isBought(sale.kind) || _kindInUse(sale.kind))) return false;
  if (_balance() < sale.cost) {
    if (sale.noMoneyEvent) sendNoMoneyEvent();
    showNoMoneyDialogue();
    return false;
  }
  // A tutorial sale writes neither a debit nor a pending row and sends no spend event; the kind
  // still reaches the level through mBought.
  if (!mIsTutorial) {
    if (!recordSale(sale.kind, sale.cost)) {
      Orvane::Logger::printf(kScreenOverlayTag, Orvane::Logger::ERROR,
                             "kind %d was not sold: the coins stay\n", sale.kind);
      return false;
    }
    if (sale.spendSubtype != nullptr) sendSpendEvent(sale.spendSubtype, sale.cost);
  }
  // Added only once the sale is stored, so outside the tutorial each entry here has a pending row
  // behind it.
  mBought.push_back(static_cast<ZC::PropsType>(sale.kind));
  return true;
}

void Screen_Overlay::_updateHandAnimation(float dt) {
  if (!mIsTutorial || mHandWidget == nullptr) return;
  mHandPhase += mHandDirection * dt * kHandSpeed;
  // The phase changes by 5 a second, so s climbs from 0 to 1 in 0.25 seconds and falls back at
  // three times that speed. The direction turns only after a limit is reached or passed, hence the
  // cap on s below.
  const float s = mHandPhase * kHandStroke;
  if (s <= 0) mHandDirection = 1;
  if (s >= 1) mHandDirection = kHandReturn;
  // The cosine eases both ends: s = 0 gives k = 0 and puts the hand at mHandEnd, s = 0.5 gives the
  // midpoint, and s = 1 gives mHandStart.
  const float k = 0.5f - 0.5f * std::cos(static_cast<float>(M_PI) * std::min(s, 1.0f));
  mHandWidget->setLocalPosition(mHandEnd + (mHandStart - mHandEnd) * k);
}

void Screen_Overlay::_placeHandOn(int widgetId) {
  Orvane::Widget* target = _widget(widgetId);
  if (mHandWidget == nullptr || target == nullptr) return;
  // Half the hand's scaled size is added to the target's position, so the result depends on the
  // hand's scale at the time of the call.
  const Orvane::Vector2 at =
      target->getLocalPosition() + mHandWidget->mBaseSize * mHandWidget->getWorldScale() * 0.5f;
  mHandWidget->setLocalPosition(at);
  mHandWidget->mVisible = true;
  mHandStart = at;
  mHandEnd = at - kHandPress;
}

Orvane::Widget* Screen_Overlay::_widget(int id) const {
  return mWidgetMgr->getWidget(id);
}

Orvane::Widget_Label* Screen_Overlay::_label(int id) const {
  Orvane::Widget* widget = _widget(id);
  // The type tag is checked before the cast, since a static_cast to the wrong widget class would
  // be undefined behaviour. Callers must expect null.
  if (widget == nullptr || widget->mWidgetType != Orvane::WT_LABEL) return nullptr;
  return static_cast<Orvane::Widget_Label*>(widget);
}

Orvane::Widget_PushButton* Screen_Overlay::_button(int id) const {
  Orvane::Widget* widget = _widget(id);
  if (widget == nullptr || widget->mWidgetType != Orvane::WT_PUSH_BUTTON) return nullptr;
  return static_cast<Orvane::Widget_PushButton*>(widget);
}

void Screen_Overlay::_show(int id, bool visible) {
  if (Orvane::Widget* widget = _widget(id)) widget->mVisible = visible;
}

void Screen_Overlay::_enable(int id, bool enabled) {
  if (Orvane::Widget* widget = _widget(id)) widget->setEnabled(enabled);
}

void Screen_Overlay::_setLayer(int id, int layer) {
  if (Orvane::Widget* widget = _widget(id)) widget->setLayer(layer);
}

void Screen_Overlay::_setCaption(int id, const std::string& text) {
  Orvane::Widget_PushButton* button = _button(id);
  if (button == nullptr) return;
  // The font is fitted to the text in place, so the text has to be set first.
  button->mText = text;
  button->_resizeFont();
}

void Screen_Overlay::_setLabelText(int id, const std::string& text) {
  if (Orvane::Widget_Label* label = _label(id)) label->setText(text);
}

void Screen_Overlay::_setLabelTexture(int id, const std::string& path) {
  Orvane::Widget_Label* label = _label(id);
  if (label == nullptr) return;
  label->setBGTexture(Orvane::TextureManager::getManager()->getTexture(
      path, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false));
}

void Screen_Overlay::_setButtonTextures(int id, const std::string& path) {
  Orvane::Widget_PushButton* button = _button(id);
  if (button == nullptr) return;
  button->mTexture = Orvane::TextureManager::getManager()->getTexture(
      path, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false);
  // Both states share one texture, so a press doesn't change the picture.
  button->mHilightTexture = button->mTexture;
  button->_applyTile();
}

void Screen_Overlay::_showInfo(const std::string& header, const std::string& body,
                               const std::string& iconTexture) {
  Orvane::PropertyList list;
  list.setValueForKey("DialogueType", Orvane::Property(static_cast<int>(DT_PowerupInfo)));
  list.setValueForKey("Header", Orvane::Property(header));
  list.setValueForKey("Body", Orvane::Property(body));
  // The icon is given relative to the texture folder: "a.png" becomes "/Zelvo/Textures/a.png".
  list.setValueForKey("Image", Orvane::Property(kTexturePrefix + iconTexture));
  ScreenSettings::goDialogue(list);
}

Screen_Game* Screen_Overlay::_game() {
  return static_cast<Screen_Game*>(Orvane::ScreenManager::getScreenWithName(ST_Game));
}

bool Screen_Overlay::_kindInUse(int kind) {
  Screen_Game* game = _game();
  // With no level on the stack a kind is neither in use nor, in _kindUnlocked(), unlocked, so a
  // sale that takes its unlocked flag from there is refused.
  return game != nullptr && game->isPropsHasUseAtIndex(kind);
}

bool Screen_Overlay::_kindUnlocked(int kind) {
  Screen_Game* game = _game();
  return game != nullptr && game->isPropsUnlockedAtIndex(kind);
}

void Screen_Overlay::_showFreeButton() {
  if (Screen_Game* game = _game()) game->showFreeButton();
}

void Screen_Overlay::_showTutorial(int tipType) {
  if (Screen_Game* game = _game()) game->showTutorial(static_cast<ZC::TutorialType>(tipType));
}

}  // namespace Zelvo
