/*
 * Fills and runs the overlay in which the player spends coins on power-ups. Widgets are addressed
 * by arithmetic: a power-up's kind plus a KindOffset gives the widget id, and subtracting the
 * offset from a tapped id gives the kind back. _widgetsReady reads the rows from the database and
 * sets up the widgets, handleEvent routes taps, and _updateBuyButton makes the sale and switches
 * the widgets to their bought state. mIsTutorial comes from the property list and has to be set
 * before _widgetsReady, which uses it to decide whether the tutorial's close button shows.
 */
#include "screens/ingame/Screen_PowerUpOverlay.h"
#include "screens/menus/Screen_Settings.h"

#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "IO/DatabaseIterator.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"

namespace Zelvo {

namespace {
const char* const kPowerUpOverlayTag = "Screen_PowerUpOverlay";
const Screen_Overlay::Style kScreenPowerUpOverlayStyle = {"PowerUpOverlay", false, true, true};
const int kMagnetUse = ZC::PT_METALLIC + Screen_PowerUpOverlay::KO_Use;
// Pairs of widget id and layer, applied by _applyTutorail. The magnet's widgets share layer 12 and
// the background gets 10, with the magnet's third bought widget between them on 11.
const int kPowerUpTutorialLayers[][2] = {{Screen_PowerUpOverlay::W_Background, 10},
                                  {kMagnetUse, 12},
                                  {ZC::PT_METALLIC + Screen_PowerUpOverlay::KO_Icon, 12},
                                  {ZC::PT_METALLIC + Screen_PowerUpOverlay::KO_Info, 12},
                                  {ZC::PT_METALLIC + Screen_PowerUpOverlay::KO_Bought + 100, 12},
                                  {ZC::PT_METALLIC + Screen_PowerUpOverlay::KO_Name, 12},
                                  {ZC::PT_METALLIC + Screen_PowerUpOverlay::KO_Bought, 12},
                                  {ZC::PT_METALLIC + Screen_PowerUpOverlay::KO_Cost, 12},
                                  {ZC::PT_METALLIC + Screen_PowerUpOverlay::KO_Coin, 12},
                                  {ZC::PT_METALLIC + Screen_PowerUpOverlay::KO_Bought + 200, 11}};

// Names the sale for _sell. Any kind other than the two listed falls to the default, so a new
// power-up needs its own case here.
const char* spendSubtype(int kind) {
  switch (kind) {
    case ZC::PT_METALLIC:
      return "Vacuum";
    case ZC::PT_PREFILL:
      return "Dropper";
    default:
      return "Absorber";
  }
}

// Relies on the power-up kinds lying next to each other in the enum, from PT_METALLIC to
// PT_IMMUNITY. A kind placed between them would count as a power-up too.
bool isPowerUp(int kind) {
  return kind >= ZC::PT_METALLIC && kind <= ZC::PT_IMMUNITY;
}
}  // namespace

Screen_PowerUpOverlay::Screen_PowerUpOverlay()
    : Screen_Overlay(ST_PowerUpOverlay, kScreenPowerUpOverlayStyle) {}

// A missing key, or a value other than 1, turns the tutorial off, so the flag does not carry over
// from an earlier load.
void Screen_PowerUpOverlay::loadPropertyList(const Orvane::PropertyList& list) {
  mIsTutorial = list.keyExists("isTutorial") && list["isTutorial"].asInt() == 1;
}

void Screen_PowerUpOverlay::updateCoins() {
  _setCaption(W_Balance, std::to_string(_balance()));
}

// Price widgets and bought widgets exclude each other. The loop covers three bought widgets, at
// offsets 1499, 1599 and 1699.
void Screen_PowerUpOverlay::_showState(int kind, bool bought) {
  _show(kind + KO_Use, !bought);
  _show(kind + KO_Coin, !bought);
  _show(kind + KO_Cost, !bought);
  for (int step = 0; step < 3; ++step) _show(kind + KO_Bought + 100 * step, bought);
}

void Screen_PowerUpOverlay::_widgetsReady() {
  updateCoins();
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID, "ID, IconTexture, NameText, DiscribeText, CoinTexture, CostNum",
                              "PowerUpInfo", "Type=1");
  while (it.next()) {
    const int k = it.getIntAtIndex(0);
    if (!isPowerUp(k) || !_setCost(k, it.getStringAtIndex(5), kPowerUpOverlayTag)) continue;
    const ButtonInfo info = {k - 1, it.getStringAtIndex(2), it.getStringAtIndex(3), it.getStringAtIndex(1)};
    // Stored under both widget ids, so handleEvent can look up a tapped icon or info button
    // directly. For a kind of value 3 the keys are 1002 and 1102.
    mButtonInfos[k + KO_Icon] = info;
    mButtonInfos[k + KO_Info] = info;
    _setButtonTextures(k + KO_Icon, "/Zelvo/Textures/" + info.iconTexture);
    _setLabelText(k + KO_Name, Orvane::TextManager::getString(info.nameText));
    _setLabelTexture(k + KO_Coin, "/Zelvo/Textures/" + it.getStringAtIndex(4));
    _setLabelText(k + KO_Cost, it.getStringAtIndex(5));
    if (_widget(k + KO_Use) == nullptr) continue;
    const bool bought = _kindInUse(k);
    // Bought wins over locked: a power-up already in use shows as bought even if its kind is not
    // unlocked.
    const bool locked = !bought && !_kindUnlocked(k);
    _showState(k, bought);
    if (!bought && !locked) _setCaption(k + KO_Use, Orvane::TextManager::getString("HINTS_BTNNAME_USE"));
    // Must follow _showState, which has just shown the use button, coin and cost because the
    // power-up is not bought; here they are hidden again.
    if (locked) {
      _show(k + KO_Use, false);
      _show(k + KO_Coin, false);
      _show(k + KO_Cost, false);
      _enable(k + KO_Icon, false);
      _show(k + KO_Info, false);
      _show(k + KO_Locked, true);
      _show(k + KO_Locked + 100, true);
    }
    // A cost that cannot be paid is not offered.
    if (_cost(k) == kUnknownCost) _enable(k + KO_Use, false);
  }
  _show(kDeveloperButton, false);
  // Outside the tutorial the panel's own close is the way out: a second OK beside the balance
  // read as another choice.
  _show(W_TutorialClose, mIsTutorial);
}

// An empty textId keeps the caption's present text and only wraps and shows it, which is how
// _applyTutorail calls it.
void Screen_PowerUpOverlay::_setCaptionWrapped(const std::string& textId) {
  Orvane::Widget_Label* caption = _label(W_Caption);
  if (caption == nullptr) return;
  if (!textId.empty()) caption->setText(Orvane::TextManager::getString(textId));
  ScreenSettings::wrapTextInLabel(caption, 1.0f);
  caption->mVisible = true;
}

void Screen_PowerUpOverlay::_applyTutorail() {
  _enable(ZC::PT_PREFILL + KO_Use, false);
  _enable(ZC::PT_IMMUNITY + KO_Use, false);
  for (const auto& layer : kPowerUpTutorialLayers) _setLayer(layer[0], layer[1]);
  _setCaptionWrapped(std::string());
  mHandWidget = _widget(W_Hand);
  _placeHandOn(kMagnetUse);
  // The player must be able to leave when the magnet cannot be taken.
  _enable(W_TutorialClose, !_canTake(ZC::PT_METALLIC, _kindUnlocked(ZC::PT_METALLIC)));
}

// A refused sale returns before any widget changes. In the tutorial a successful one enables the
// close button and moves the hand there.
void Screen_PowerUpOverlay::_updateBuyButton(ZC::PropsType kind) {
  if (!_sell({kind, _cost(kind), _kindUnlocked(kind), false, spendSubtype(kind)})) return;
  _showState(kind, true);
  if (mIsTutorial) {
    _enable(W_TutorialClose, true);
    _setCaptionWrapped("POWERUP_THIRD_TAP");
    _placeHandOn(W_TutorialClose);
  }
  updateCoins();
}

void Screen_PowerUpOverlay::backKeyPressed() {
  if (mIsTutorial) return;
  Screen_Overlay::backKeyPressed();
}

void Screen_PowerUpOverlay::exit() {
  Screen_Overlay::exit();
  _show(W_Caption, false);
  _show(W_Hand, false);
}

void Screen_PowerUpOverlay::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                        Orvane::Widget* widget) {
  Orvane::SoundManager::getInstancePtr()->setAllPaused(false);
  // The range runs from the icon offset up to the coin offset, so it takes in both icon and info
  // buttons. These taps end here even in the tutorial, where no info is shown.
  if (widgetId >= ZC::PT_HITS + KO_Icon && widgetId < ZC::PT_HITS + KO_Coin) {
    const auto info = mButtonInfos.find(widgetId);
    if (!mIsTutorial && info != mButtonInfos.end())
      _showInfo(Orvane::TextManager::getString(info->second.nameText),
                Orvane::TextManager::getString(info->second.describeText), info->second.iconTexture);
    return;
  }
  if (isPowerUp(widgetId - KO_Use)) {
    _updateBuyButton(static_cast<ZC::PropsType>(widgetId - KO_Use));
    return;
  }
  if (!_handleCommonEvent(widgetId, W_Close, W_TutorialClose))
    Screen_Settings::_handleAudioToggles(widgetId, ret, widget, mWidgetMgr, false);
}

}  // namespace Zelvo
