// The hint book page (539): a caption and a picture chosen by the tip type, shown over the level
// when a power-up or the hints become available. Its confirm button hands the tip type to the
// level, which starts the button tutorial for the magnet and the hints; the back key hands nothing.
#pragma once

#include "screens/ingame/Screen_Overlay.h"

namespace Zelvo {

class Screen_HintBookShowOverlay : public Screen_Overlay {
public:
  enum WidgetId { W_Caption = 101, W_Picture = 102, W_Confirm = 500 };

  Screen_HintBookShowOverlay();

  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  int mTipType;

protected:
  void _widgetsReady() override;
};

}  // namespace Zelvo
