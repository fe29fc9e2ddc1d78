// A tabbed list screen for developers, on the list layout the real list screens copy: tabs of
// numbered rows, a row that squashes when pressed and tab buttons that switch tabs. screenrun opens
// it over the in-between screen; tests and the benchmark use it as the list screen.
#pragma once

#include <string>

#include "Math/Vector2.h"
#include "screens/meta/Screen_ScrollGroup.h"

namespace ZelvoTools {

class ListDemoScreen : public Zelvo::Screen_ScrollGroup {
public:
  // Outside the game's screen ids.
  static constexpr unsigned int kScreenId = 990;
  static constexpr int kMaxRows = 999;
  static const char* const kLayout;

  ListDemoScreen(unsigned int screenId, int tabs, int rowsPerTab);

  void enter() override;
  // "CurrentTabValue" is the tab shown first.
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  static int rowId(int tab, int row);

  Orvane::Vector2 mRowStep;

protected:
  void _finishedLoadingWidgets(void* result) override;
  // A row's top edge below the scroll area's top edge.
  virtual float _rowTop(int tab, int row) const;

  int mRowsPerTab;
};

}  // namespace ZelvoTools
