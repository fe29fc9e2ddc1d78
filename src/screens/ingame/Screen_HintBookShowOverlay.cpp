/*
 * Fills a one-page overlay from a small table, picking caption and picture by the tip type in the
 * opener's property list. The list has to arrive before the widgets are ready, since the page is
 * chosen there. Confirming passes the same tip type on to the tutorial and closes the overlay.
 */
#include "screens/ingame/Screen_HintBookShowOverlay.h"

#include "Graphics/GUI/WidgetManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"

namespace Zelvo {

namespace {
const Screen_Overlay::Style kStyle = {"HintBookShowOverlay", false, false, true};

struct Page {
  const char* caption;
  const char* picture;
};
// By tip type; other types keep the layout's page.
const Page kPages[] = {
    {"POWERUPTIPS_AVAILABLE", "/Zelvo/Textures/UI_Powerup_Tut_Pic_Vacuum.png"},
    {"POWERUPTIPS_AVAILABLE", "/Zelvo/Textures/UI_Powerup_Tut_Pic_Vacuum.png"},
    {"PREFILLTIPS_AVAILABLE", "/Zelvo/Textures/UI_Powerup_Tut_Pic_Dropper.png"},
    {"IMMUNITYIPS_AVAILABLE", "/Zelvo/Textures/UI_Powerup_Tut_Pic_Absorber.png"},
    {"HINTSTIPS_AVAILABLE", "/Zelvo/Textures/UI_Powerup_Tut_Pic_hint.png"},
};
// Taken from the table, so the bounds test in _widgetsReady follows added rows.
const int kPageCount = static_cast<int>(sizeof(kPages) / sizeof(kPages[0]));
}  // namespace

Screen_HintBookShowOverlay::Screen_HintBookShowOverlay()
    : Screen_Overlay(ST_HintBookShowOverlay, kStyle), mTipType(0) {}

void Screen_HintBookShowOverlay::loadPropertyList(const Orvane::PropertyList& list) {
  if (list.keyExists("TipType")) mTipType = list["TipType"].asInt();
}

void Screen_HintBookShowOverlay::_widgetsReady() {
  // Types 0 and 1 show the same page. A type outside 0 to 4 must not index the table.
  if (mTipType >= 0 && mTipType < kPageCount) {
    _setLabelText(W_Caption, Orvane::TextManager::getString(kPages[mTipType].caption));
    _setLabelTexture(W_Picture, kPages[mTipType].picture);
    _show(W_Picture, true);
  }
  ScreenSettings::wrapTextInLabel(_label(W_Caption), 1.0f);
}

void Screen_HintBookShowOverlay::update(float elapsedSeconds, bool) {
  mWidgetMgr->update(elapsedSeconds);
}

void Screen_HintBookShowOverlay::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&,
                                             Orvane::Widget*) {
  // Comes before the widget test, so the sound returns on any widget event.
  Orvane::SoundManager::getInstancePtr()->setAllPaused(false);
  if (widgetId != W_Confirm) return;
  _showTutorial(mTipType);
  backKeyPressed();
}

}  // namespace Zelvo
