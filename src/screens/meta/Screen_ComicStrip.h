// The picture-story cut-scene: eight panels played by the engine's panel player, each a camera
// pan and zoom across one image. New fingers advance the strip; at its end the screen opens the
// level select. The screen owns the strip.
#pragma once

#include "ScreenManagement/ComicStrip.h"
#include "screens/QSScreen.h"

namespace Zelvo {

class Screen_ComicStrip : public QSScreen {
public:
  enum WidgetId { W_Fingers = 0, W_Restart = 1 };

  Screen_ComicStrip();
  ~Screen_ComicStrip() override;

  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void backKeyPressed() override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  void _buildUI();

  Orvane::ComicStrip* mComicStrip;
  bool mDone;
  bool mLeaving;

private:
  void _addPanels();
  void _leave();
};

}  // namespace Zelvo
