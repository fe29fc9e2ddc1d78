// The tube screens' base: its door runs the subclass's own step, and the rectangles refreshed once
// the widgets are built are those of the tube's ids only.
#include "screens/menus/Screen_TubeScreen.h"

#include <string>
#include <vector>

#include "Graphics/GUI/Widget_Label.h"
#include "ScreenFixture.h"

namespace ZelvoTest {
namespace {

// A concrete tube screen whose next step only writes its name to the caller's log, which must
// outlive it.
class DoorLog : public Zelvo::Screen_TubeScreen {
public:
  DoorLog(Zelvo::ScreenTypes id, const char* next, std::vector<std::string>& log)
      : Screen_TubeScreen(id), mNext(next), mLog(log) {}
  void draw(int) override {}
  void _nextScreen() override { mLog.push_back(mNext); }

private:
  const char* mNext;
  std::vector<std::string>& mLog;
};

class TubeScreenTest : public ScreenTest {};

TEST_F(TubeScreenTest, TheDoorRunsTheSubclassesOwnNextScreen) {
  DoorLog levels(Zelvo::ST_LevelSelect, "level select's next", mLog);
  DoorLog chapters(Zelvo::ST_WorldSelect, "chapter select's next", mLog);
  // Two screens share one log: the order and the names show that each door reached its own
  // override.
  levels._openDoor();
  chapters._openDoor();
  EXPECT_EQ(mLog, (std::vector<std::string>{"level select's next", "chapter select's next"}));
}

TEST_F(TubeScreenTest, FinalizingRefreshesTheRectanglesOfIdsFromTwentySixOnly) {
  // A box no label here can really have: centre (20, 30) and size (10, 8) give x 15 to 25 and y 26
  // to 34.
  const Orvane::AABB stale(Orvane::Vector2(-5, -5), Orvane::Vector2(-4, -4));
  // 25 and 26 sit on either side of the boundary; the first layout leaves nothing to refresh.
  const struct {
    const char* name;
    std::vector<int> ids;
  } layouts[] = {
      {"below the tube only", {3, 25}},
      {"both sides", {3, 25, 26, 40}},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    DoorLog screen(Zelvo::ST_LevelSelect, "next", mLog);
    std::vector<Orvane::Widget*> widgets;
    for (int id : layout.ids) {
      Orvane::Widget* label = new Orvane::Widget_Label(id, Orvane::Vector2(20, 30), Orvane::Vector2(10, 8));
      screen.mWidgetMgr->addWidget(label, 1);
      // Set after addWidget, so that only _finalizeWidgets can have replaced it.
      label->mAABB = stale;
      widgets.push_back(label);
    }
    screen._finalizeWidgets(nullptr);
    for (Orvane::Widget* widget : widgets) {
      const bool refreshed = widget->mAABB.min.x == 15 && widget->mAABB.max.y == 34;
      // Checks both directions: ids from 26 have the real box, lower ids still have the stale one.
      EXPECT_EQ(refreshed, widget->getWidgetNameAsInt() >= 26) << widget->getWidgetNameAsInt();
    }
  }
}

}  // namespace
}  // namespace ZelvoTest
