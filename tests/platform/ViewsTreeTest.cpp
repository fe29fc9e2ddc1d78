// The view tree: points through transforms, which view a viewsTreeFinger hits, and fingers delivered to
// the view they began on even when it goes away under them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "shell/GLView.h"
#include "views/Button.h"
#include "views/View.h"
#include "views/ViewWindow.h"

namespace {

using namespace ZelvoPlatform;

const float kViewsTreeQuarterTurn = static_cast<float>(M_PI / 2);

TouchPoint viewsTreeFinger(float x, float y, int64_t id = 1) {
  return {0, id, x, y, x, y};
}

TEST(ViewsTree, PointsGoThroughEveryAncestorsTransform) {
  View parent(ViewRect{100, 100, 100, 50});
  parent.setTransform({kViewsTreeQuarterTurn, 1, 1});
  auto child = std::make_shared<View>(ViewRect{10, 5, 20, 10});
  child->setTransform({0, 2, 2});
  parent.addSubview(child);

  // The parent turns a quarter clockwise about (150, 125): its top-left corner goes to the top right.
  const ViewPoint corner = parent.convertToWindow({0, 0});
  EXPECT_NEAR(corner.x, 175, 1e-3);
  EXPECT_NEAR(corner.y, 75, 1e-3);
  // The child's centre is (20, 10) in the parent: (-30, -15) from its centre, turned to (15, -30).
  const ViewPoint centre = child->convertToWindow({10, 5});
  EXPECT_NEAR(centre.x, 165, 1e-3);
  EXPECT_NEAR(centre.y, 95, 1e-3);
  // Doubled about its centre, the child's corner lies twice as far out: (-20, -10) turned.
  const ViewPoint childCorner = child->convertToWindow({0, 0});
  EXPECT_NEAR(childCorner.x, 175, 1e-3);
  EXPECT_NEAR(childCorner.y, 75, 1e-3);

  for (ViewPoint p : {ViewPoint{0, 0}, ViewPoint{3, 7}, ViewPoint{20, 10}}) {
    const ViewPoint back = child->convertFromWindow(child->convertToWindow(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
}

TEST(ViewsTree, SettingTheCentreKeepsTheSize) {
  View view(ViewRect{0, 0, 40, 20});
  view.setCenter({100, 50});
  EXPECT_FLOAT_EQ(view.frame().x, 80);
  EXPECT_FLOAT_EQ(view.frame().y, 40);
  EXPECT_FLOAT_EQ(view.frame().width, 40);
  EXPECT_FLOAT_EQ(view.frame().height, 20);
}

struct HitCase {
  const char* name;
  std::function<void(View& parent, View& child, Button& button)> setUp;
  ViewPoint point;
  const char* expected;  // "parent", "child", "button" or "none"
};

class ViewsHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(ViewsHitTest, FindsTheDeepestTouchableView) {
  const HitCase& c = GetParam();
  auto parent = std::make_shared<View>(ViewRect{100, 100, 100, 50});
  auto child = std::make_shared<View>(ViewRect{0, 0, 20, 10});
  auto button = std::make_shared<Button>();
  button->setFrame({60, 20, 30, 20});
  parent->addSubview(child);
  parent->addSubview(button);
  c.setUp(*parent, *child, *button);

  View* hit = parent->hitTest(c.point);
  const std::string got = hit == parent.get()   ? "parent"
                          : hit == child.get()  ? "child"
                          : hit == button.get() ? "button"
                          : hit                 ? "other"
                                                : "none";
  EXPECT_EQ(got, c.expected);
}

const HitCase kHitCases[] = {
    {"child", [](View&, View&, Button&) {}, {105, 105}, "child"},
    {"parentOutsideChildren", [](View&, View&, Button&) {}, {140, 140}, "parent"},
    {"outsideParent", [](View&, View&, Button&) {}, {90, 105}, "none"},
    {"button", [](View&, View&, Button&) {}, {170, 130}, "button"},
    {"laterSiblingFirst",
     [](View&, View& child, Button&) {
       child.setFrame({50, 10, 50, 40});
     },
     {170, 130},
     "button"},
    {"hiddenChild", [](View&, View& child, Button&) { child.setHidden(true); }, {105, 105}, "parent"},
    {"clearChild", [](View&, View& child, Button&) { child.setAlpha(0); }, {105, 105}, "parent"},
    {"untouchableChild",
     [](View&, View& child, Button&) { child.userInteractionEnabled = false; },
     {105, 105},
     "parent"},
    {"disabledButton", [](View&, View&, Button& button) { button.setEnabled(false); }, {170, 130}, "parent"},
    {"hiddenParent", [](View& parent, View&, Button&) { parent.setHidden(true); }, {105, 105}, "none"},
    {"clearParent", [](View& parent, View&, Button&) { parent.setAlpha(0); }, {105, 105}, "none"},
    {"untouchableParent",
     [](View& parent, View&, Button&) { parent.userInteractionEnabled = false; },
     {105, 105},
     "none"},
    // A child reaching past its parent is not hit there.
    {"childOutsideParent",
     [](View&, View& child, Button&) {
       child.setFrame({-20, 0, 40, 10});
     },
     {90, 105},
     "none"},
    // Turned a quarter about (150, 125), the parent spans x 125..175 and y 75..175; its local (10, 5)
    // (the child) is at window (170, 85).
    {"rotatedChild",
     [](View& parent, View&, Button&) {
       parent.setTransform({kViewsTreeQuarterTurn, 1, 1});
     },
     {170, 85},
     "child"},
    {"rotatedWhereChildWas",
     [](View& parent, View&, Button&) {
       parent.setTransform({kViewsTreeQuarterTurn, 1, 1});
     },
     {105, 105},
     "none"},
    // Halved about its centre the parent spans 125..175 by 112.5..137.5; its local corner is at (125, 112.5).
    {"scaledChild",
     [](View& parent, View&, Button&) {
       parent.setTransform({0, 0.5f, 0.5f});
     },
     {127, 114},
     "child"},
    {"scaledAwayFromChild",
     [](View& parent, View&, Button&) {
       parent.setTransform({0, 0.5f, 0.5f});
     },
     {110, 110},
     "none"},
    {"scaledToNothing",
     [](View& parent, View&, Button&) {
       parent.setTransform({0, 0, 0});
     },
     {150, 125},
     "none"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ViewsHitTest, ::testing::ValuesIn(kHitCases),
                         [](const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; });

TEST(ViewsTree, AddingMovesAViewAndRefusesCycles) {
  auto a = std::make_shared<View>();
  auto b = std::make_shared<View>();
  auto c = std::make_shared<View>();
  a->addSubview(b);
  b->addSubview(c);
  c->addSubview(a);  // would make a loop
  EXPECT_EQ(a->superview(), nullptr);
  b->addSubview(b);
  EXPECT_EQ(b->subviews().size(), 1u);

  a->addSubview(c);  // moves c from b to a
  EXPECT_EQ(c->superview(), a.get());
  EXPECT_TRUE(b->subviews().empty());
  ASSERT_EQ(a->subviews().size(), 2u);
  EXPECT_EQ(a->subviews()[1], c);
}

TEST(ViewsTree, WindowKnowsItsViewsUntilTheyLeave) {
  ViewWindow window({0, 0, 320, 480});
  auto root = std::make_shared<View>(ViewRect{0, 0, 320, 480});
  auto child = std::make_shared<View>(ViewRect{0, 0, 10, 10});
  root->addSubview(child);
  EXPECT_EQ(child->window(), nullptr);
  window.addSubview(root);
  EXPECT_EQ(child->window(), &window);
  child->removeFromSuperview();
  EXPECT_EQ(child->window(), nullptr);
  root->removeFromSuperview();
  EXPECT_TRUE(window.empty());
  EXPECT_EQ(root->window(), nullptr);

  // A view that outlives its window does not point at it.
  auto kept = std::make_shared<View>();
  {
    ViewWindow shortLived({0, 0, 320, 480});
    shortLived.addSubview(kept);
  }
  EXPECT_EQ(kept->window(), nullptr);
}

TEST(ViewsTree, FingersReachViewsBeforeTheGame) {
  ViewWindow window({0, 0, 320, 480});
  auto panel = std::make_shared<View>(ViewRect{100, 100, 50, 50});
  window.addSubview(panel);

  const TouchPoint outside = viewsTreeFinger(10, 10, 1);
  EXPECT_FALSE(window.touchesBegan(&outside, 1));
  EXPECT_FALSE(window.touchesMoved(&outside, 1));
  EXPECT_FALSE(window.touchesEnded(&outside, 1));

  const TouchPoint inside = viewsTreeFinger(120, 120, 2);
  EXPECT_TRUE(window.touchesBegan(&inside, 1));
  // The viewsTreeFinger stays with the view wherever it goes.
  const TouchPoint away = viewsTreeFinger(10, 10, 2);
  EXPECT_TRUE(window.touchesMoved(&away, 1));
  EXPECT_TRUE(window.touchesEnded(&away, 1));
  EXPECT_FALSE(window.touchesEnded(&away, 1));
}

TEST(ViewsTree, AButtonMayRemoveItselfWhileAFingerLiftsOnIt) {
  ViewWindow window({0, 0, 320, 480});
  auto root = std::make_shared<View>(ViewRect{0, 0, 320, 480});
  window.addSubview(root);
  int pressed = 0;
  {
    auto button = std::make_shared<Button>();
    button->setFrame({10, 10, 50, 30});
    button->addTarget(Button::E_TouchUpInside, [&pressed](Button& b) {
      b.removeFromSuperview();  // the parent held the last reference
      ++pressed;
      b.tag = 7;  // still alive until the action returns
    });
    root->addSubview(button);
  }
  const TouchPoint t = viewsTreeFinger(20, 20);
  ASSERT_TRUE(window.touchesBegan(&t, 1));
  EXPECT_TRUE(window.touchesEnded(&t, 1));
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(root->subviews().empty());
  EXPECT_TRUE(window.touchesBegan(&t, 1));  // the root takes it now
  EXPECT_TRUE(window.touchesEnded(&t, 1));
  EXPECT_EQ(pressed, 1);
}

TEST(ViewsTree, AViewRemovedDuringATouchHearsNoMoreOfIt) {
  ViewWindow window({0, 0, 320, 480});
  int pressed = 0;
  std::weak_ptr<Button> watch;
  {
    auto button = std::make_shared<Button>();
    button->setFrame({10, 10, 50, 30});
    button->addTarget(Button::E_TouchUpInside, [&pressed](Button&) { ++pressed; });
    window.addSubview(button);
    watch = button;
  }
  const TouchPoint t = viewsTreeFinger(20, 20);
  ASSERT_TRUE(window.touchesBegan(&t, 1));
  watch.lock()->removeFromSuperview();
  EXPECT_TRUE(window.touchesEnded(&t, 1));  // still the views' viewsTreeFinger, not the game's
  EXPECT_EQ(pressed, 0);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
