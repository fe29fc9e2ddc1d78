/*
 * Checks the base Widget by itself: the id kept in its name, the rectangle worked out from
 * position, size, scale and orientation, the draw angle, and the default answers to fingers. A
 * WidgetManager joins in where a widget reports back to it, as with layers, or has to be owned and
 * destroyed. The font tests share the one FontManager instance and empty it before and after each
 * test. Most widgets come from plainWidget, so the expected rectangles start from the same 100 x
 * 40 box around (50, 50).
 */
#include "Graphics/GUI/Widget.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/FontManager.h"
#include "Graphics/GUI/WidgetManager.h"
#include "WidgetTestSupport.h"

namespace {

using Orvane::AABB;
using Orvane::Vector2;
using Orvane::Widget;
using Orvane::WidgetManager;
using Orvane::WidgetOrientation;
using Orvane::WidgetType;

// Pi / 180: setRotation takes degrees, while the angles read back are in radians.
const float kDegreesToRadians = 0.017453292f;

::testing::AssertionResult boxIs(const AABB& box, Vector2 min, Vector2 max) {
  // A box that is not valid fails even when its corners match.
  if (box.valid && box.min == min && box.max == max) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "box (" << box.min.x << ", " << box.min.y << ")-(" << box.max.x << ", " << box.max.y << ") valid "
         << box.valid << ", expected (" << min.x << ", " << min.y << ")-(" << max.x << ", " << max.y << ")";
}

// Unscaled and in portrait it covers 0..100 by 30..70. The temporary is returned directly so that
// it is built in place: a copied widget has an empty name, and the id tests need the name.
Widget plainWidget(int id, WidgetOrientation orientation = Orvane::WO_PORTRAIT) {
  return Widget(id, Orvane::WT_LABEL, Vector2(50, 50), Vector2(100, 40), orientation, 1);
}

TEST(WidgetTest, ConstructionSetsNameLayerDefaultsAndRectangle) {
  Widget widget(220, Orvane::WT_FINGER_CATCHER, Vector2(160, 240), Vector2(320, 480), Orvane::WO_PORTRAIT, 4);
  EXPECT_STREQ(widget.getName(), "220");
  // Stays -1 until addWidget stores a priority here.
  EXPECT_EQ(widget.getKind(), -1);
  EXPECT_EQ(widget.getLayer(), 4);
  EXPECT_EQ(widget.mWidgetType, unsigned(Orvane::WT_FINGER_CATCHER));
  EXPECT_TRUE(widget.mVisible);
  EXPECT_TRUE(widget.mEnabled);
  EXPECT_TRUE(widget.mCustomizable);
  EXPECT_FALSE(widget.mCustomizeBounds.valid);
  EXPECT_EQ(widget.mManager, nullptr);
  EXPECT_EQ(widget.mFont, nullptr);
  EXPECT_EQ(widget.mFade, 1.0f);
  EXPECT_EQ(widget.getLocalScale(), Vector2(1, 1));
  // Already set by the constructor: 160 ± 160 by 240 ± 240.
  EXPECT_TRUE(boxIs(widget.mAABB, Vector2(0, 0), Vector2(320, 480)));
}

TEST(WidgetTest, IdIsReadBackFromTheNodeName) {
  // Leading digits count and the rest is ignored, so "12abc" gives 12. Text without leading digits
  // gives 0, the same as a real id 0, and a number too large for an int ends at INT32_MAX.
  const struct {
    const char* name;
    int id;
  } cases[] = {
      {"-1", -1}, {"0", 0}, {"220", 220}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"99999999999", INT32_MAX}};
  for (const auto& c : cases) {
    Widget widget = plainWidget(5);
    widget.setName(c.name);
    EXPECT_EQ(widget.getWidgetNameAsInt(), c.id) << "name \"" << c.name << "\"";
  }
  EXPECT_EQ(plainWidget(-1).getWidgetNameAsInt(), -1);
  EXPECT_EQ(plainWidget(0).getWidgetNameAsInt(), 0);
}

TEST(WidgetTest, TypeNamesAreFoundExactlyAndOnlyExactly) {
  WidgetType type = Orvane::WT_GROUP;
  EXPECT_TRUE(Widget::getWidgetTypeFromString("WT_LABEL", type));
  EXPECT_EQ(type, Orvane::WT_LABEL);
  EXPECT_EQ(int(type), 10);
  for (const char* wrong : {"wt_label", "WT_LABEL ", " WT_LABEL", "WT_Label", ""}) {
    // Reset before every try, so the check after the call shows that a failed lookup leaves the
    // output untouched.
    type = Orvane::WT_GROUP;
    EXPECT_FALSE(Widget::getWidgetTypeFromString(wrong, type)) << wrong;
    EXPECT_EQ(type, Orvane::WT_GROUP) << wrong;
  }
  // The layout files name every type: each code has exactly one name.
  ASSERT_EQ(Widget::widgetEnumMap.size(), 20u);
  // With 20 names and 20 slots, a count of one in every slot means that the codes are exactly
  // 0..19 with no repeats. A code outside that range makes at() throw.
  std::vector<int> seen(20, 0);
  for (const auto& entry : Widget::widgetEnumMap) ++seen.at(entry.second);
  EXPECT_EQ(seen, std::vector<int>(20, 1));
  // Pins the numbers at both ends, since the count above would also pass if two names had swapped
  // codes.
  EXPECT_EQ(Widget::widgetEnumMap.at("WT_SCROLLABLE_CAMERA"), 19);
  EXPECT_EQ(Widget::widgetEnumMap.at("WT_CLASSIC_CONTROLS"), 0);
}

TEST(WidgetTest, RectangleFollowsScaleAndSwapsForLandscape) {
  // Scaling by (2, 1) makes the box 200 x 40. Portrait keeps that: 50 ± 100 by 50 ± 20. Both
  // landscape orientations swap width and height: 50 ± 20 by 50 ± 100.
  const struct {
    WidgetOrientation orientation;
    Vector2 min, max;
  } cases[] = {
      {Orvane::WO_LANDSCAPE_UP, Vector2(30, -50), Vector2(70, 150)},
      {Orvane::WO_LANDSCAPE_DOWN, Vector2(30, -50), Vector2(70, 150)},
      {Orvane::WO_PORTRAIT, Vector2(-50, 30), Vector2(150, 70)},
      {Orvane::WO_PORTRAIT_DOWN, Vector2(-50, 30), Vector2(150, 70)},
  };
  for (const auto& c : cases) {
    Widget widget = plainWidget(1, c.orientation);
    widget.setLocalScale(Vector2(2, 1));
    EXPECT_TRUE(boxIs(widget.mAABB, c.min, c.max)) << "orientation " << c.orientation;
    // The node angle is not part of the rectangle.
    widget.setRotation(45);
    // Recomputed explicitly, so that a rectangle left over from before the rotation cannot pass
    // the check.
    widget._updateAABB();
    EXPECT_TRUE(boxIs(widget.mAABB, c.min, c.max)) << "orientation " << c.orientation;
  }
}

// No _updateAABB() call appears here, because each setter has to refresh the rectangle itself.
// Half of 100 x 40 around (10, 20) gives -40..60 by 0..40; the offset shifts x by 10, and the 20 x
// 20 size around (20, 20) gives 10..30.
TEST(WidgetTest, MovingAndResizingSettersRefreshTheRectangle) {
  Widget widget = plainWidget(1);
  widget.setLocalPosition(Vector2(10, 20));
  EXPECT_TRUE(boxIs(widget.mAABB, Vector2(-40, 0), Vector2(60, 40)));
  widget.applyPositionOffset(Vector2(10, 0));
  EXPECT_TRUE(boxIs(widget.mAABB, Vector2(-30, 0), Vector2(70, 40)));
  widget.setBaseSize(Vector2(20, 20));
  EXPECT_TRUE(boxIs(widget.mAABB, Vector2(10, 10), Vector2(30, 30)));
  widget.setRotation(90);
  EXPECT_FLOAT_EQ(widget.getLocalAngle(), 90 * kDegreesToRadians);
}

TEST(WidgetTest, SizeIsBaseSizeTimesWorldScale) {
  Widget parent = plainWidget(1);
  Widget child = plainWidget(2);
  parent.addChild(&child);
  parent.setLocalScale(Vector2(2, 3));
  child.setLocalScale(Vector2(0.5f, 2));
  // The scales multiply along the parent chain: 100 * 2 * 0.5 = 100 and 40 * 3 * 2 = 240.
  EXPECT_EQ(child.getSize(), Vector2(100, 240));
  // The child is declared last and so destroyed first; detaching it leaves the parent no pointer
  // to a destroyed widget.
  parent.removeChild(&child);
}

TEST(WidgetTest, DrawAngleAddsOrientationAndWrapsOnce) {
  // The orientation adds 0, 90, 180 or 270 degrees, then a single full turn is added or taken off.
  // Landscape down turned by 100 makes 370 and wraps to 10; -400 gains one turn and stays negative
  // at -40.
  const struct {
    WidgetOrientation orientation;
    float turnDegrees;
    float expectedDegrees;
  } cases[] = {
      {Orvane::WO_LANDSCAPE_DOWN, 100, 10}, {Orvane::WO_PORTRAIT, -30, 330},
      {Orvane::WO_PORTRAIT_DOWN, 0, 180},   {Orvane::WO_LANDSCAPE_UP, 0, 90},
      {Orvane::WO_PORTRAIT, -400, -40},  // wrapped once only
  };
  for (const auto& c : cases) {
    Widget widget = plainWidget(1, c.orientation);
    widget.setRotation(c.turnDegrees);
    EXPECT_NEAR(widget._getAngle(), c.expectedDegrees * kDegreesToRadians, 1e-4)
        << "orientation " << c.orientation << " turned " << c.turnDegrees;
  }
}

// The count only grows: layer 2 gives 3, layer 5 gives 6, and going back to layer 1 leaves it at
// 6.
TEST(WidgetTest, SetLayerRaisesTheManagersLayerCountOnly) {
  WidgetManager manager(nullptr, Vector2(320, 480));
  Widget* widget = new Widget(1, Orvane::WT_LABEL, Vector2(0, 0), Vector2(1, 1), Orvane::WO_PORTRAIT, 2);
  manager.addWidget(widget, 0);
  EXPECT_EQ(manager.getLayerCount(), 3);
  widget->setLayer(5);
  EXPECT_EQ(widget->getLayer(), 5);
  EXPECT_EQ(manager.getLayerCount(), 6);
  widget->setLayer(1);
  EXPECT_EQ(widget->getLayer(), 1);
  EXPECT_EQ(manager.getLayerCount(), 6);
  manager.clearAndDestroyAllWidgets();
}

// Types that want fingers have to override the accept methods. The release methods agree by
// default, so a widget that overrides accepting alone loses the finger as soon as it is asked to
// release it.
TEST(WidgetTest, BaseWidgetRefusesFingersAndLetsThemGo) {
  Widget widget = plainWidget(1);
  Orvane::FingerInfo finger{Orvane::FingerInfo::FS_NEW, Vector2(50, 50), Vector2(50, 50), nullptr};
  Widget::WidgetActionRet ret = {false, 0, 0, 0, 0};
  EXPECT_FALSE(widget.acceptNewFingerDown(1, &finger));
  EXPECT_FALSE(widget.acceptNewFingerEntered(1, &finger));
  EXPECT_TRUE(widget.releaseFingerMoved(1, &finger));
  EXPECT_TRUE(widget.releaseFingerStayed(1, &finger));
  EXPECT_TRUE(widget.releaseFingerLeft(1, &finger));
  EXPECT_FALSE(widget.update(0.016f, ret));
}

TEST(WidgetTest, DrawWithOffsetKeepsTheOffsetAndCallsTheTypesDraw) {
  WidgetTest::Journal journal;
  WidgetTest::ScriptedWidget widget(&journal, 3, Vector2(10, 10), Vector2(4, 4));
  // Called through the base type so that the overload with the offset is found even if the derived
  // class's own draw hides it.
  Widget* asBase = &widget;
  asBase->draw(nullptr, Vector2(7, -2));
  EXPECT_EQ(widget.mDrawOffset, Vector2(7, -2));
  EXPECT_EQ(journal, WidgetTest::Journal({"3.draw"}));
}

class WidgetFontTest : public ::testing::Test {
protected:
  // The font manager is one shared instance, so names registered by another test could otherwise
  // be found here, and ours elsewhere.
  void SetUp() override { fonts()->removeAllFonts(); }
  void TearDown() override { fonts()->removeAllFonts(); }
  static Orvane::FontManager* fonts() { return Orvane::FontManager::getInstancePtr(); }
};

TEST_F(WidgetFontTest, FontIsLookedUpByNameAndAgainOnReload) {
  Widget widget = plainWidget(1);
  widget.setFont("normal");
  EXPECT_EQ(widget.mFontName, "normal");
  // An unknown font is no error: the name is kept for a later reloadFont() and the pointer stays
  // null.
  EXPECT_EQ(widget.mFont, nullptr);
  // Registration is immediate; the layout need not exist for the name to be found.
  fonts()->addFont("normal", "/no/such/font.fnt");
  Orvane::BitmapFont* first = fonts()->getFont("normal");
  ASSERT_NE(first, nullptr);
  // Registering a font does not reach widgets that already asked for it; each has to look its name
  // up again.
  EXPECT_EQ(widget.mFont, nullptr);
  widget.reloadFont();
  EXPECT_EQ(widget.mFont, first);
  fonts()->removeAllFonts();
  // The reload must follow the manager's current list and end at null, not keep the earlier
  // pointer.
  widget.reloadFont();
  EXPECT_EQ(widget.mFont, nullptr);
}

TEST_F(WidgetFontTest, CopySharesFontAndFieldsButNotTheName) {
  fonts()->addFont("normal", "/no/such/font.fnt");
  WidgetManager manager(nullptr, Vector2(320, 480));
  Widget* original =
      new Widget(42, Orvane::WT_PUSH_BUTTON, Vector2(30, 40), Vector2(10, 20), Orvane::WO_LANDSCAPE_UP, 3);
  manager.addWidget(original, 7);
  original->setFont("normal");
  original->mFade = 0.5f;
  original->mDrawOffset = Vector2(1, 2);
  original->setLocalScale(Vector2(2, 2));

  Widget copy(*original);
  // The name holds the id, so a copy has none until setName is called.
  EXPECT_STREQ(copy.getName(), "");
  EXPECT_EQ(copy.getKind(), 7);
  EXPECT_EQ(copy.getLayer(), 3);
  EXPECT_EQ(copy.mFont, original->mFont);
  EXPECT_EQ(copy.mFontName, "normal");
  EXPECT_EQ(copy.mManager, &manager);
  EXPECT_EQ(copy.mOrientation, Orvane::WO_LANDSCAPE_UP);
  EXPECT_EQ(copy.mFade, 0.5f);
  EXPECT_EQ(copy.mDrawOffset, Vector2(1, 2));
  EXPECT_EQ(copy.getLocalPosition(), Vector2(30, 40));
  // Base size 10 x 20 times the copied scale of 2.
  EXPECT_EQ(copy.getSize(), Vector2(20, 40));
  EXPECT_TRUE(boxIs(copy.mAABB, original->mAABB.min, original->mAABB.max));

  // Unlike the copy constructor, which leaves the name empty, assignment keeps the name the target
  // already had.
  Widget assigned = plainWidget(9);
  assigned = *original;
  EXPECT_STREQ(assigned.getName(), "9");
  EXPECT_EQ(assigned.mFont, original->mFont);
  manager.clearAndDestroyAllWidgets();
}

}  // namespace
