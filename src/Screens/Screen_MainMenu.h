// The main menu. What other parts read of it before its screen exists: whether its first layout
// load is still running, which keeps the title banner hidden until the menu is on screen.
#pragma once

namespace Zelvo {

class Screen_MainMenu {
public:
  // True while the main menu's first layout load has not finished.
  static bool mFirstLoadWidgets;
};

}  // namespace Zelvo
