// The base of the menu screens that show their choices in a tube and leave through a door (level
// select, chapter select). Each subclass says where its door leads in _nextScreen.
#pragma once

#include "game/ScreenTypes.h"
#include "screens/QSScreen.h"

namespace Orvane {
class Widget_Group;
}

namespace Zelvo {

class Screen_TubeScreen : public QSScreen {
public:
  explicit Screen_TubeScreen(ScreenTypes id);

  void enter() override {}
  void exit() override {}
  // Runs the widgets; subclasses call it from their own update.
  void update(float elapsedSeconds, bool isTopScreen) override;
  void loadPropertyList(const Orvane::PropertyList& /*list*/) override {}

  // Moves on to the subclass's next screen.
  void _openDoor();
  virtual void _nextScreen() = 0;
  // Refreshes the screen rectangles of the tube's widgets (ids from 26 up) once they are built.
  void _finalizeWidgets(Orvane::Widget_Group* group);

  static const int kFirstTubeWidgetId = 26;
};

}  // namespace Zelvo
