/*
 * Builds a list screen from a shared layout by copying one template row for each row of each tab.
 * enter() starts the layout load, and _finishedLoadingWidgets then makes the rows, hands them to
 * the base class by tab and readies the transition. Taps come back through handleEvent, which
 * tells tabs from rows by widget id.
 */
#include "ListDemoScreen.h"

#include <algorithm>
#include <map>

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "settings/ScreenSettings.h"
#include "game/ZC.h"

namespace ZelvoTools {

const char* const ListDemoScreen::kLayout = "/Zelvo/Data/SN_ScrollGroup_List.xml";

ListDemoScreen::ListDemoScreen(unsigned int screenId, int tabs, int rowsPerTab)
    : Screen_ScrollGroup(static_cast<int>(screenId)),
      mRowStep(0, 0),
      mRowsPerTab(std::min(std::max(rowsPerTab, 0), kMaxRows)) {
  mTabCount = std::max(tabs, 0);
  for (int i = 0; i < mTabCount; ++i) mTabNames.push_back("Tab " + std::to_string(i + 1));
}

void ListDemoScreen::loadPropertyList(const Orvane::PropertyList& list) {
  if (list.keyExists("CurrentTabValue")) mCurrentTab = list["CurrentTabValue"].asInt();
}

void ListDemoScreen::enter() {
  Screen_ScrollGroup::enter();
  _loadLayout(kLayout);
}

int ListDemoScreen::rowId(int tab, int row) {
  // Tab 2, row 5 gives 12005; row 1000 would collide with the next tab's row 0.
  return 10000 + tab * 1000 + row;
}

float ListDemoScreen::_rowTop(int /*tab*/, int row) const {
  return row * mRowStep.y;
}

void ListDemoScreen::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  _setupWidgets(mTabCount, mRowStep);
  Orvane::Widget* area = _findWidget(W_ScrollArea);
  Orvane::Widget_PushButton* templ = _findButton(W_RowFirst);
  std::map<Orvane::Widget*, int> rows;
  if (area != nullptr && templ != nullptr) {
    // Positions are widget centres: an area centred at y 240 and 400 high has its top at 40. With
    // a step of 44 and rows 40 high, row 2 is centred at 40 + 88 + 20 = 148.
    const float areaTop = area->getLocalPosition().y - area->getSize().y / 2;
    const float half = templ->getSize().y / 2;
    for (int tab = 0; tab < mTabCount; ++tab) {
      for (int row = 0; row < mRowsPerTab; ++row) {
        Orvane::Widget_PushButton* copy = Zelvo::ScreenSettings::copyAndFormatButton(
            templ, rowId(tab, row), 0, Orvane::Vector2(0, 0), "Row " + std::to_string(row + 1), "", "", false,
            false);
        copy->setLocalPosition(
            Orvane::Vector2(area->getLocalPosition().x, areaTop + _rowTop(tab, row) + half));
        rows[copy] = tab;
        mRows[rowId(tab, row)] = ButtonInfo(row, false, false, copy->mText, "", "", "");
      }
    }
  }
  _finalizeWidgets(mTabCount, rows);
  _updateTabs();
  _readyTransition();
}

void ListDemoScreen::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget*) {
  if (!ret.flag) return;
  // Tab buttons' ids start one past W_TabButton, so the first gives 0; other widgets fall outside
  // the range and go on to the row test.
  const int tab = widgetId - (W_TabButton + 1);
  if (tab >= 0 && tab < mTabCount) {
    mCurrentTab = tab;
    _updateTabs();
    return;
  }
  if (widgetId >= rowId(0, 0)) mJiggles[widgetId] = ZC::JIGGLE_DURATION;
}

}  // namespace ZelvoTools
