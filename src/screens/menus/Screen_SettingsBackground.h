// The backdrop beneath every settings screen (options, profile, reset, languages, credits): the
// settings navigation keeps it at the bottom of their stack and the way back to the main menu pops
// it with the rest. It has no controls; it starts the menu music into silence and draws its layout
// in three bands: layer 0 with the blending in force, layer 1 multiplied over it, layers 2 and up
// with premultiplied alpha.
#pragma once

#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"

namespace Zelvo {

class Screen_SettingsBackground : public QSScreen, public Orvane::MessageReceiver {
public:
  Screen_SettingsBackground();

  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  // The backdrop never navigates: the screen above it owns the back key.
  void backKeyPressed() override;
  void handleEvent(int, const Orvane::Widget::WidgetActionRet&, Orvane::Widget*) override {}
  bool messageRx(const Orvane::Message& /*message*/) override { return false; }

  bool mLeaving;

private:
  // One band of layers, drawn and flushed with its blending; -1 leaves the top open.
  void _drawBand(int minLayer, int maxLayer);
};

}  // namespace Zelvo
