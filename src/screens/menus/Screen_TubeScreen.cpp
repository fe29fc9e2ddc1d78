/*
 * Updates the widgets, passes the door on to the subclass's _nextScreen and refreshes widget
 * bounds.
 */
#include "screens/menus/Screen_TubeScreen.h"

#include "Graphics/GUI/WidgetManager.h"

namespace Zelvo {

Screen_TubeScreen::Screen_TubeScreen(ScreenTypes id) : QSScreen(id) {}

void Screen_TubeScreen::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
}

void Screen_TubeScreen::_openDoor() {
  _nextScreen();
}

void Screen_TubeScreen::_finalizeWidgets(Orvane::Widget_Group* /*group*/) {
  // The highest id is itself included; ids without a widget are skipped.
  const int highest = mWidgetMgr->getHighestId();
  for (int id = kFirstTubeWidgetId; id <= highest; ++id) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget != nullptr) widget->_updateAABB();
  }
}

}  // namespace Zelvo
