// Drawing through the widget manager: which widgets are drawn (visibility, layer ranges, culling,
// the customize wobble) and the finger dots, queued and rendered for real.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Graphics/GLTestFixture.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture.h"
#include "ScopedRestore.h"
#include "Utilities/ScreenCoord.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::SpriteBatch;
using Orvane::Vector2;
using namespace WidgetTest;

// Draws with a started batch and returns only the widgets' draw calls, in order.
Journal drawn(Rig& rig, const std::function<void(SpriteBatch&)>& draw) {
  // Adding widgets or earlier draws may have left entries, so the journal starts empty for each
  // call.
  rig.journal.clear();
  SpriteBatch batch;
  // The batch is started but never flushed here; the journal is filled by the widgets' draw calls
  // alone.
  batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
  draw(batch);
  return rig.journal;
}

TEST(WidgetManagerDrawTest, LayerRangesSelectWidgetsByTheirLayer) {
  Rig rig;
  // The ids are the layer plus 10, so "13.draw" stands for the widget on layer 3.
  for (int layer = 0; layer <= 3; ++layer)
    rig.add(WidgetSpec{layer + 10, Vector2(50, 50), Vector2(10, 10), 0, Script()}, layer);
  // Both ends are inclusive, and -1 leaves an end open. Higher layers are drawn first, and a range
  // above the highest layer draws nothing.
  const struct {
    int minLayer, maxLayer;
    Journal expected;
  } cases[] = {
      {2, -1, {"13.draw", "12.draw"}},
      {-1, -1, {"13.draw", "12.draw", "11.draw", "10.draw"}},
      {-1, 1, {"11.draw", "10.draw"}},
      {1, 2, {"12.draw", "11.draw"}},
      {5, -1, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drawn(rig, [&](SpriteBatch& b) { rig.manager.drawLayerRange(b, c.minLayer, c.maxLayer); }),
              c.expected)
        << c.minLayer << ".." << c.maxLayer;
  }
  EXPECT_EQ(drawn(rig, [&](SpriteBatch& b) { rig.manager.drawAll(b); }),
            Journal({"13.draw", "12.draw", "11.draw", "10.draw"}));
}

TEST(WidgetManagerDrawTest, InvisibleWidgetsAreNotDrawnButCountInTheBoundingArea) {
  Rig rig;
  rig.add(WidgetSpec{1, Vector2(50, 50), Vector2(20, 20), 0, Script()});
  rig.add(WidgetSpec{2, Vector2(300, 400), Vector2(40, 100), 0, Script(), false});
  EXPECT_EQ(drawn(rig, [&](SpriteBatch& b) { rig.manager.drawAll(b); }), Journal({"1.draw"}));
  // The first widget spans 40 to 60 both ways, the invisible one 280 to 320 by 350 to 450. The
  // area is their union, so its lower right corner comes from the widget that is not drawn.
  const Orvane::AABB area = rig.manager.getBoundingArea();
  EXPECT_EQ(area.min, Vector2(40, 40));
  EXPECT_EQ(area.max, Vector2(320, 450));
}

TEST(WidgetManagerDrawTest, CullsWidgetsEntirelyOffScreenOnly) {
  // Touching counts as on screen: a centre at -20 with half width 20 ends exactly at 0 and is
  // drawn, at -21 it ends at -1 and is culled. In the corner, 330 - 10 = 320 and 490 - 10 = 480
  // still touch.
  const struct {
    const char* name;
    Vector2 centre, size;
    Orvane::WidgetOrientation orientation;
    bool drawn;
  } cases[] = {
      {"touching the left edge", Vector2(-20, 100), Vector2(40, 40), Orvane::WO_PORTRAIT, true},
      {"a pixel past the left edge", Vector2(-21, 100), Vector2(40, 40), Orvane::WO_PORTRAIT, false},
      {"touching the bottom right corner", Vector2(330, 490), Vector2(20, 20), Orvane::WO_PORTRAIT, true},
      {"below the screen", Vector2(160, 500), Vector2(20, 20), Orvane::WO_PORTRAIT, false},
      // Culling uses the unswapped size: 100 wide reaches the screen though the turned widget would not.
      {"landscape, culled by its unturned size", Vector2(-30, 100), Vector2(100, 20), Orvane::WO_LANDSCAPE_UP,
       true},
  };
  for (const auto& c : cases) {
    Rig rig;
    ScriptedWidget* widget = rig.add(WidgetSpec{1, c.centre, c.size, 0, Script()});
    widget->mOrientation = c.orientation;
    EXPECT_EQ(drawn(rig, [&](SpriteBatch& b) { rig.manager.drawAll(b); }).size(), c.drawn ? 1u : 0u)
        << c.name;
  }
}

TEST(WidgetManagerDrawTest, CustomizeModeWobblesCustomizableWidgetsUntilOneIsGrabbed) {
  Rig rig;
  // Both widgets lie off screen, so whatever is drawn is drawn because of the wobble.
  ScriptedWidget* offScreen = rig.add(WidgetSpec{1, Vector2(-100, -100), Vector2(10, 10), 0, Script()});
  ScriptedWidget* fixed = rig.add(WidgetSpec{2, Vector2(-100, -100), Vector2(10, 10), 0, Script()});
  fixed->mCustomizable = false;
  rig.manager.mCustomizeMode = true;

  // The wobble uses std::rand, so its numbers are fetched in advance from a known seed. This
  // relies on the draw taking the distance first and the angle second.
  std::srand(1234);
  const int r1 = std::rand();
  const int r2 = std::rand();
  // This is a bitwise and, not a remainder, and must match the drawing code. 100 is 64 + 32 + 4,
  // so only eight distances between 0 and 1 can come out, such as 0.36 or 0.68.
  const float d = (r1 & 100) * 0.01f;
  // 0.06283186 is a hundredth of a full turn in radians, so the angle is one of a hundred even
  // steps.
  const float a = (r2 % 100) * 0.06283186f;
  // The same seed again, so that the draw gets the two numbers just used.
  std::srand(1234);
  // The wobbling widget is drawn even off screen; the fixed one is culled as usual.
  EXPECT_EQ(drawn(rig, [&](SpriteBatch& b) { rig.manager.drawAll(b); }), Journal({"1.draw"}));
  // The offset is the vector (0, d) turned by the angle a.
  EXPECT_FLOAT_EQ(offScreen->mDrawOffset.x, -d * std::sin(a));
  EXPECT_FLOAT_EQ(offScreen->mDrawOffset.y, d * std::cos(a));
  EXPECT_EQ(fixed->mDrawOffset, Vector2(0, 0));

  // Once a widget is grabbed the wobble stops, and with it the exemption from culling: the widget
  // is no longer drawn and its offset stays as reset.
  rig.manager.mCustomizeGrabbed = true;
  offScreen->mDrawOffset = Vector2(0, 0);
  EXPECT_TRUE(drawn(rig, [&](SpriteBatch& b) { rig.manager.drawAll(b); }).empty());
  EXPECT_EQ(offScreen->mDrawOffset, Vector2(0, 0));
}

class FingerDotTest : public ZelvoTest::GraphicsGLTestBase {
protected:
  void SetUp() override {
    GraphicsGLTestBase::SetUp();
    // A fatal failure in the base set-up only leaves that function, so without this check the code
    // below would run with no usable context.
    if (HasFatalFailure()) return;
    // Dots are 0.05 of the screen width: 3.2 pixels here.
    Orvane::ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
    mDot = Orvane::SharedPtr<Orvane::Texture>(new Orvane::Texture("dot", Orvane::TT_PROGRAMMATIC));
    // A single white pixel, so that a dot shows as plain white on the black background.
    mDot->mName = makeTexture(1, 1, {Orvane::Color::White});
    mDot->mMinUV = Vector2(0, 0);
    mDot->mMaxUV = Vector2(1, 1);
  }
  // Members are initialised before SetUp runs, so this holds the size from before the change and
  // puts it back when the fixture is destroyed.
  ZelvoTest::ScopedRestore<Orvane::Vector2> mScreenBefore{Orvane::ScreenCoord::sScreenSize};
  Orvane::SharedPtr<Orvane::Texture> mDot;
};

TEST_F(FingerDotTest, DotsAreDrawnAtEveryFingerOnlyWhenAskedForAndWithWidgets) {
  Rig rig;
  rig.manager.mMultiTouch = true;
  rig.manager.mShowFingerDots = true;
  rig.manager.touchDown(1, Vector2(10, 12));
  rig.manager.touchDown(2, Vector2(40, 30));

  SpriteBatch batch;
  batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
  rig.manager.drawAll(batch);  // no widgets: nothing at all, not even dots
  // The texture is set by hand, so the test needs no image file for the dots.
  rig.manager.mFingerDotTexture = mDot;
  rig.manager.drawAll(batch);
  EXPECT_TRUE(batch.mUsedActions.empty());

  // The widget is there only to satisfy the rule that dots need widgets. Being off screen it is
  // culled, so the actions counted below are the dots alone.
  rig.add(WidgetSpec{1, Vector2(-50, -50), Vector2(4, 4), 0, Script()});
  rig.manager.drawLayerRange(batch, -1, -1);  // never dots
  EXPECT_TRUE(batch.mUsedActions.empty());
  rig.manager.drawAll(batch);
  // One action for each of the two fingers.
  ASSERT_EQ(batch.mUsedActions.size(), 2u);

  // Blending and projection have to be set before the flush, which is what renders the queued
  // dots.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  batch.setDefaultProjectionMatrix();
  batch.flush();
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  const ZelvoTest::Image image = readBack();
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 10, 12, Orvane::Color::White));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 40, 30, Orvane::Color::White));
  // Four pixels beside the first finger is already outside a dot 3.2 pixels across, so this checks
  // the size; the next point lies between the two fingers.
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 14, 12, Orvane::Color::Black));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 25, 20, Orvane::Color::Black));
}

}  // namespace
