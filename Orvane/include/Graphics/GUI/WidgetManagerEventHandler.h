// What a widget manager reports to its screen (or banner): widget events and focus changes, both from
// inside the manager's calls. Not deleted through this interface, so it has no virtual destructor.
#pragma once

#include "Graphics/GUI/FocusEvent.h"
#include "Graphics/GUI/Widget.h"

namespace Orvane {

class WidgetManagerEventHandler {
public:
  // widgetId is 0 for a widget whose name is not a number.
  virtual void handleEvent(int /*widgetId*/, const Widget::WidgetActionRet& /*ret*/, Widget* /*widget*/) {}
  virtual void handleFocus(Widget* /*widget*/, FocusEvent /*event*/) {}

protected:
  ~WidgetManagerEventHandler() {}
};

}  // namespace Orvane
