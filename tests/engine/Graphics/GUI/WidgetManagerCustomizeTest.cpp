// Customize mode (fingers drag widgets, snapping to the edges) and font reloading over the tree.
#include <gtest/gtest.h>

#include "Graphics/FontManager.h"
#include "Graphics/GUI/WidgetManager.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::AABB;
using Orvane::Vector2;
using namespace WidgetTest;

// Snapping takes its bounds as an argument; this is the whole 320 x 480 screen.
const AABB kScreenBounds(Vector2(0, 0), Vector2(320, 480));

TEST(WidgetManagerCustomizeTest, SnapsWithinTwelvePixelsOfAnEdgeAndKeepsTheCentreInside) {
  // A margin is half the widget plus 4: 20 + 4 = 24 across and 30 + 4 = 34 down, so the far
  // margins are 320 - 24 = 296 and 480 - 34 = 446. At (36, 47) x is 12 from its margin and snaps,
  // while y is 13 away and stays. Cut to whole pixels, 46.9 becomes 46, which is 12 away again.
  const struct {
    const char* name;
    int snapToCentre;
    Vector2 p;
    Vector2 expected;
  } cases[] = {
      // 40 x 60 widget: margins 24 and 34.
      {"near the left edge snaps to the margin", 0, Vector2(30, 200), Vector2(24, 200)},
      {"near the right and bottom edges", 0, Vector2(290, 440), Vector2(296, 446)},
      {"twelve away still snaps, thirteen does not", 0, Vector2(36, 47), Vector2(24, 47)},
      {"fractions are cut before the test", 0, Vector2(36.9f, 46.9f), Vector2(24, 34)},
      {"far from every edge stays", 0, Vector2(160, 240), Vector2(160, 240)},
      {"snap to centre: no margin, 30 is too far", 1, Vector2(30, 200), Vector2(30, 200)},
      {"snap to centre: onto the edge itself", 1, Vector2(-5, 475), Vector2(0, 480)},
      {"the centre is clamped, not the edges", 1, Vector2(-50, 900), Vector2(0, 480)},
  };
  Rig rig;
  ScriptedWidget* widget = rig.add(WidgetSpec{1, Vector2(100, 100), Vector2(40, 60), 0, Script()});
  for (const auto& c : cases) {
    // Only this flag changes between cases. The widget's own position plays no part, as the point
    // to snap is passed in.
    widget->mSnapToCentre = c.snapToCentre;
    const Vector2 snapped = rig.manager._snapWidget(widget, c.p, kScreenBounds);
    EXPECT_EQ(snapped, c.expected) << c.name << ": got (" << snapped.x << ", " << snapped.y << ")";
  }
}

TEST(WidgetManagerCustomizeTest, FingersDragCustomizableWidgetsAndNothingElseHappens) {
  Rig rig;
  ScriptedWidget* fixed = rig.add(WidgetSpec{1, Vector2(200, 200), Vector2(40, 40), 0, button()});
  fixed->mCustomizable = false;
  ScriptedWidget* movable = rig.add(WidgetSpec{2, Vector2(100, 100), Vector2(40, 40), 0, button()});
  movable->mOnUpdate = [](Orvane::Widget::WidgetActionRet&) { return true; };
  rig.manager.mCustomizeMode = true;
  rig.manager.mMultiTouch = true;

  // Finger 1 lands inside the movable widget, which covers 80 to 120 both ways; finger 2 lands on
  // the centre of the fixed one.
  rig.run({down(1, 110, 95), down(2, 200, 200), update()});
  EXPECT_TRUE(rig.manager.mCustomizeGrabbed);
  EXPECT_EQ(rig.manager.getFingers().at(1)->owner, movable);
  EXPECT_EQ(rig.manager.getFingers().at(1)->state, Orvane::FingerInfo::FS_HELD);
  // A widget that may not be customized is not grabbed; the finger waits as new.
  EXPECT_EQ(rig.manager.getFingers().at(2)->owner, nullptr);
  EXPECT_EQ(rig.manager.getFingers().at(2)->state, Orvane::FingerInfo::FS_NEW);

  // Grabbed 10 right of and 5 above the centre: the centre follows at that offset.
  rig.run({move(1, 170, 305), update()});
  EXPECT_EQ(movable->getLocalPosition(), Vector2(160, 310));
  // The rectangle has to move along with the position: 160 - 20 and 310 - 20.
  EXPECT_EQ(movable->mAABB.min, Vector2(140, 290));
  EXPECT_EQ(rig.manager.getFingers().at(1)->state, Orvane::FingerInfo::FS_MOVED);
  // 40 less the grab offset of 10 is 30, within twelve of the margin at 24, so the widget snaps.
  rig.run({move(1, 40, 305), update()});
  EXPECT_EQ(movable->getLocalPosition(), Vector2(24, 310));

  // A widget's own bounds replace the screen, which moves the left margin to 100 + 24 = 124. The
  // finger at 125 asks for 115 and snaps to it.
  movable->mCustomizeBounds = AABB(Vector2(100, 100), Vector2(200, 400));
  rig.run({move(1, 125, 305), update()});
  EXPECT_EQ(movable->getLocalPosition(), Vector2(124, 310));
  // The centre would be at 0, too far from 124 to snap, so it is only clamped to the bound at 100.
  rig.run({move(1, 10, 305), update()});
  EXPECT_EQ(movable->getLocalPosition(), Vector2(100, 310));

  // No widget was asked about fingers, updated, or reported anything.
  EXPECT_TRUE(rig.journal.empty());
}

TEST(WidgetManagerCustomizeTest, ReloadFontsReachesEveryWidget) {
  Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
  // The font manager is shared by the whole process, so fonts left by other tests are removed
  // first.
  fonts->removeAllFonts();
  Rig rig;
  ScriptedWidget* a = rig.add(WidgetSpec{1, Vector2(10, 10), Vector2(4, 4), 0, Script()});
  // This widget is invisible and must be reached all the same.
  ScriptedWidget* b = rig.add(WidgetSpec{2, Vector2(10, 10), Vector2(4, 4), 0, Script(), false});
  // The names are set before any such font exists; the reload is what turns them into font
  // pointers.
  a->setFont("normal");
  b->setFont("title");
  fonts->addFont("normal", "/no/such/normal.fnt");
  fonts->addFont("title", "/no/such/title.fnt");
  rig.manager.reloadFonts();
  EXPECT_EQ(a->mFont, fonts->getFont("normal"));
  EXPECT_EQ(b->mFont, fonts->getFont("title"));
  // Without this, the comparisons above would also pass if both sides were null.
  EXPECT_NE(a->mFont, nullptr);
  // With the fonts gone, a reload must clear the pointers and not leave them at removed fonts.
  fonts->removeAllFonts();
  rig.manager.reloadFonts();
  EXPECT_EQ(a->mFont, nullptr);
  EXPECT_EQ(b->mFont, nullptr);
}

}  // namespace
