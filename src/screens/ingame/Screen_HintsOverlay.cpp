/*
 * Sells the hints for coins on an overlay filled from the power-up table of the game database.
 * Each accepted row puts its cost and textures on widgets found from the row's ID, and the hints
 * row also decides whether the buy or the bought widgets show. A sale swaps the two sets and
 * refreshes the balance. In tutorial mode a hand points at the use button and, after the sale, at
 * the close button.
 */
#include "screens/ingame/Screen_HintsOverlay.h"
#include "screens/menus/Screen_Settings.h"

#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "IO/DatabaseIterator.h"
#include "game/ScreenTypes.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"

namespace Zelvo {

namespace {
const char* const kTag = "Screen_HintsOverlay";
const Screen_Overlay::Style kScreenHintsOverlayStyle = {"HintsOverlay", false, true, true};
// The rows' widgets are the row's ID plus these.
const int kIconOffset = 999;
// For a row with ID 1 the three offsets give 1000, 1200 and 1300, which are W_Icon, W_Coin and
// W_Cost.
const int kCoinOffset = 1199;
const int kCostOffset = 1299;
const int kTutorialLayers[][2] = {
    {Screen_HintsOverlay::W_Background, 10}, {Screen_HintsOverlay::W_Use, 12},
    {Screen_HintsOverlay::W_Icon, 12},       {Screen_HintsOverlay::W_Info, 12},
    {Screen_HintsOverlay::W_BoughtCost, 12}, {Screen_HintsOverlay::W_Cost, 12},
    {Screen_HintsOverlay::W_Coin, 12},       {Screen_HintsOverlay::W_BoughtUse, 11}};
}  // namespace

Screen_HintsOverlay::Screen_HintsOverlay() : Screen_Overlay(ST_HintsOverlay, kScreenHintsOverlayStyle) {}

void Screen_HintsOverlay::loadPropertyList(const Orvane::PropertyList& list) {
  mIsTutorial = list.keyExists("isTutorial") && list["isTutorial"].asInt() == 1;
}

void Screen_HintsOverlay::updateCoins() {
  // The tutorial shows the balance higher by one power-up cost; the stored coins are not changed
  // here.
  const int shown = GameSettings::getCoins() + (mIsTutorial ? ZC::POWERUP_COST : 0);
  _setCaption(W_Balance, std::to_string(shown));
}

void Screen_HintsOverlay::_showBought(bool bought) {
  _show(W_Use, !bought);
  _show(W_Coin, !bought);
  _show(W_Cost, !bought);
  _show(W_BoughtCoin, bought);
  _show(W_BoughtUse, bought);
  _show(W_BoughtCost, bought);
}

void Screen_HintsOverlay::_widgetsReady() {
  updateCoins();
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID, "ID, IconTexture, NameText, DiscribeText, CoinTexture, CostNum",
                              "PowerUpInfo", "Type=0");
  while (it.next()) {
    const int n = it.getIntAtIndex(0);
    // A row whose cost is refused is skipped whole. If that is the hints row, its cost stays
    // unknown and the use button is disabled after the loop.
    if (!_setCost(n, it.getStringAtIndex(5), kTag)) continue;
    mPowerupName = Orvane::TextManager::getString(it.getStringAtIndex(2));
    mPowerupDescription = Orvane::TextManager::getString(it.getStringAtIndex(3));
    mPowerupIcon = it.getStringAtIndex(1);
    _setButtonTextures(n + kIconOffset, "/Zelvo/Textures/" + mPowerupIcon);
    _setLabelTexture(n + kCoinOffset, "/Zelvo/Textures/" + it.getStringAtIndex(4));
    _setLabelText(n + kCostOffset, it.getStringAtIndex(5));
    if (n != ZC::PT_HITS || _widget(W_Use) == nullptr) continue;
    const bool bought = _kindInUse(ZC::PT_HITS);
    if (!bought) _setCaption(W_Use, Orvane::TextManager::getString("HINTS_BTNNAME_USE"));
    _showBought(bought);
  }
  // A cost that cannot be paid is not offered.
  if (_cost(ZC::PT_HITS) == kUnknownCost) _enable(W_Use, false);
  _show(kDeveloperButton, false);
  // Outside the tutorial the panel's own close is the way out: a second OK beside the balance
  // read as another choice.
  _show(W_TutorialClose, mIsTutorial);
}

void Screen_HintsOverlay::_applyTutorail() {
  for (const auto& layer : kTutorialLayers) _setLayer(layer[0], layer[1]);
  mHandWidget = _widget(W_Hand);
  _placeHandOn(W_Use);
  _show(W_Caption, true);
  // The player must be able to leave when the hints cannot be taken.
  _enable(W_TutorialClose, !_canTake(ZC::PT_HITS, true));
}

void Screen_HintsOverlay::_takeHints() {
  // A refused sale leaves the buttons, the hand and the shown balance as they were.
  if (!_sell({ZC::PT_HITS, _cost(ZC::PT_HITS), true, true, "hint"})) return;
  _showBought(true);
  if (mIsTutorial) {
    // The close button was disabled while the hints could be taken, so the sale has to open the
    // way out.
    _enable(W_TutorialClose, true);
    _setLabelText(W_Caption, Orvane::TextManager::getString("HINTS_THIRD_TAP"));
    _placeHandOn(W_TutorialClose);
  }
  updateCoins();
  _showFreeButton();
}

void Screen_HintsOverlay::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                      Orvane::Widget* widget) {
  Orvane::SoundManager::getInstancePtr()->setAllPaused(false);
  // The two close buttons are tried first; what neither they nor the widgets below claim goes to
  // the audio toggles.
  if (_handleCommonEvent(widgetId, W_Close, W_TutorialClose)) return;
  if (widgetId == W_Icon || widgetId == W_Info)
    _showInfo(mPowerupName, mPowerupDescription, mPowerupIcon);
  else if (widgetId == W_Use)
    _takeHints();
  else
    Screen_Settings::_handleAudioToggles(widgetId, ret, widget, mWidgetMgr, false);
}

}  // namespace Zelvo
