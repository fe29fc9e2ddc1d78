/*
 * Drives the level editor with simulated touches and checks what one or two fingers do to its
 * selection, its objects and its camera. SetUp opens the editor with a view in which one pixel
 * equals one world unit, so expected values can be read straight off the finger movements. The
 * helpers turn touches into down, move and up events in that order, and the tests then read the
 * editor's own fields. Screen y grows downwards and world y upwards, which is why vertical signs
 * flip between the two.
 */
#include <cmath>

#include "EditorFixture.h"
#include "Graphics/GUI/Widget_Label.h"
#include "world/World.h"

namespace ZelvoTest {
namespace {

const float kDegree = 0.017453292f;
const int kSecondFinger = 2;

class EditorGestureTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    mEditor = openLinked();
    ASSERT_NE(mEditor, nullptr);
    // One screen pixel is one world unit: the view is as wide as the screen in pixels.
    ASSERT_FLOAT_EQ(float(kWidth), mEditor->mCameraSize.x);
  }

  void tap(const Orvane::Vector2& world) {
    const Orvane::Vector2 at = pixelOf(*mEditor, world);
    fingerDown(at);
    fingerUp(at);
  }

  void drag(const Orvane::Vector2& world, const Orvane::Vector2& by) {
    const Orvane::Vector2 from = pixelOf(*mEditor, world);
    const Orvane::Vector2 to = from + Orvane::Vector2(by.x, -by.y);
    fingerDown(from);
    fingerMove(to, from);
    fingerUp(to);
  }

  // Two fingers down at a and b (pixels); the second then moves to c.
  void twoFingers(const Orvane::Vector2& a, const Orvane::Vector2& b, const Orvane::Vector2& c) {
    fingerDown(a);
    // ScreenManager takes this finger's positions as fractions of the screen, hence the division
    // by its size. A frame follows each event so that the editor meets them one at a time.
    Orvane::ScreenManager::touchDown(kSecondFinger, b / Orvane::ScreenCoord::sScreenSize);
    frame();
    Orvane::ScreenManager::touchMoved(kSecondFinger, c / Orvane::ScreenCoord::sScreenSize,
                                      b / Orvane::ScreenCoord::sScreenSize);
    frame();
    Orvane::ScreenManager::touchUp(kSecondFinger, c / Orvane::ScreenCoord::sScreenSize);
    frame();
    fingerUp(a);
  }

  std::string label() const {
    const Orvane::Widget* widget = mEditor->mWidgetMgr->getWidget(Screen_Editor::W_SelectionLabel);
    return widget ? static_cast<const Orvane::Widget_Label*>(widget)->mText : std::string("<none>");
  }

  Screen_Editor* mEditor = nullptr;
};

TEST_F(EditorGestureTest, TapsAddToTheSelectionAndEmptySpaceClearsIt) {
  tap(Orvane::Vector2(8, 10));
  ASSERT_EQ(1u, mEditor->mSelection.size());
  EXPECT_EQ(named(*mEditor, "spoutC"), mEditor->mSelection.begin()->first);
  EXPECT_EQ("spoutC [1]", label());
  EXPECT_TRUE(enabled(*mEditor, Screen_Editor::W_Delete));
  EXPECT_TRUE(enabled(*mEditor, Screen_Editor::W_ToFront));
  tap(Orvane::Vector2(-8, 10));
  EXPECT_EQ(2u, mEditor->mSelection.size());
  EXPECT_FALSE(enabled(*mEditor, Screen_Editor::W_ToFront)) << "order moves need exactly one";
  EXPECT_TRUE(enabled(*mEditor, Screen_Editor::W_Track));
  tap(Orvane::Vector2(-25, 40));
  EXPECT_TRUE(mEditor->mSelection.empty());
  EXPECT_EQ("No Selection [10]", label());
  EXPECT_FALSE(enabled(*mEditor, Screen_Editor::W_Delete));
}

TEST_F(EditorGestureTest, HiddenObjectsAndRunningBatchesIgnoreTaps) {
  selectOnly(*mEditor, {"spoutC"});
  press(*mEditor, Screen_Editor::W_Hide);
  tap(Orvane::Vector2(8, 10));
  EXPECT_TRUE(mEditor->mSelection.empty());
  press(*mEditor, Screen_Editor::W_Hide);
  mEditor->mBatchMode = Screen_Editor::BM_Track;
  tap(Orvane::Vector2(8, 10));
  EXPECT_TRUE(mEditor->mSelection.empty());
}

// Half a cell is 0.4. From x = 0 a drag of 1.1 is 2.75 steps and lands on the third, 1.2; -0.2 is
// exactly half a step and goes outwards to -0.4. Without snapping 1.1 stays 1.1.
TEST_F(EditorGestureTest, DragsMoveTheSelectionInHalfCellStepsWithSnap) {
  ASSERT_FLOAT_EQ(0.8f, mEditor->mWorld->mGrid->mAbsCellWidth);
  struct Case {
    bool snap;
    float by;
    float x;
  } const cases[] = {{true, 1.1f, 1.2f}, {true, -0.2f, -0.4f}, {false, 1.1f, 1.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by);
    InteractiveObject* spout = named(*mEditor, "spoutC");
    spout->setLocalPosition(Orvane::Vector2(0, 30));
    selectOnly(*mEditor, {"spoutC"});
    mEditor->mSnap = c.snap;
    drag(Orvane::Vector2(0, 30), Orvane::Vector2(c.by, 0));
    EXPECT_NEAR(c.x, spout->getWorldPosition().x, 1e-3f);
    EXPECT_EQ(1u, mEditor->mSelection.size()) << "the release over the object keeps it selected";
  }
}

TEST_F(EditorGestureTest, DragOnEmptySpacePansTheCamera) {
  // The camera moves against the finger, (5, -3) giving (-5, 3), so that the world appears to
  // stick to it.
  drag(Orvane::Vector2(-25, 40), Orvane::Vector2(5, -3));
  EXPECT_NEAR(-5, mEditor->mCameraPosition.x, 1e-3f);
  EXPECT_NEAR(3, mEditor->mCameraPosition.y, 1e-3f);
  EXPECT_TRUE(mEditor->mSelection.empty());
}

// The gap grows from 20 to 30 pixels, so the view narrows by 10 units, from 64 to 54. The midpoint
// moves from x = 32 to 37, and the camera shifts 5 the other way to keep the same world point
// beneath it.
TEST_F(EditorGestureTest, SpreadingTwoFingersZoomsInAboutThem) {
  twoFingers(Orvane::Vector2(22, 60), Orvane::Vector2(42, 60), Orvane::Vector2(52, 60));
  EXPECT_NEAR(54, mEditor->mCameraSize.x, 1e-3f);
  EXPECT_NEAR(54.0f * kHeight / kWidth, mEditor->mCameraSize.y, 1e-3f);
  EXPECT_NEAR(-5, mEditor->mCameraPosition.x, 1e-3f) << "the point between the fingers follows them";
}

// Going from (20, 0) to (-10, -1) relative to the first finger is about 174 degrees, which counts
// as 90. With a start of 3 and a twist of 4, a single object snaps its resulting angle, 7 to 5,
// while a group snaps the turn itself, 4 to 5, and adds it to the 3, giving 8.
TEST_F(EditorGestureTest, TwoFingersTurnTheSelection) {
  struct Case {
    const char* label;
    std::vector<const char*> selected;
    bool snap;
    float startDegrees;
    Orvane::Vector2 secondTo;  // the second finger starts 20 px right of the first
    float expectedDegrees;     // of the first selected object
  } const cases[] = {
      {"beyond a quarter turn counts a quarter", {"spoutC"}, false, 0, Orvane::Vector2(12, 59), 90},
      {"snapped single angle",
       {"spoutC"},
       true,
       3,
       Orvane::Vector2(22 + 20 * std::cos(4 * kDegree), 60 - 20 * std::sin(4 * kDegree)),
       5},
      {"snapped group step",
       {"spoutC", "spoutA"},
       true,
       3,
       Orvane::Vector2(22 + 20 * std::cos(4 * kDegree), 60 - 20 * std::sin(4 * kDegree)),
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    InteractiveObject* first = named(*mEditor, c.selected[0]);
    first->setLocalAngle(c.startDegrees * kDegree);
    selectOnly(*mEditor, c.selected);
    mEditor->mSnap = c.snap;
    twoFingers(Orvane::Vector2(22, 60), Orvane::Vector2(42, 60), c.secondTo);
    EXPECT_NEAR(c.expectedDegrees, first->getWorldAngle() / kDegree, 0.01f);
  }
}

// The centre is (0, 10). A quarter turn anticlockwise takes the offset (-10, 0) of spoutA to (0,
// -10), so it ends at (0, 0); spoutC's offset (10, 0) becomes (0, 10), so it ends at (0, 20).
TEST_F(EditorGestureTest, GroupRotationTurnsPositionsAboutTheirCentre) {
  InteractiveObject* a = named(*mEditor, "spoutA");
  InteractiveObject* c = named(*mEditor, "spoutC");
  a->setLocalPosition(Orvane::Vector2(-10, 10));
  c->setLocalPosition(Orvane::Vector2(10, 10));
  selectOnly(*mEditor, {"spoutA", "spoutC"});
  // Turning the fingers anticlockwise on the screen turns the objects anticlockwise in the world.
  twoFingers(Orvane::Vector2(22, 60), Orvane::Vector2(42, 60), Orvane::Vector2(12, 59));
  EXPECT_NEAR(0, a->getWorldPosition().distance(Orvane::Vector2(0, 0)), 1e-3f);
  EXPECT_NEAR(0, c->getWorldPosition().distance(Orvane::Vector2(0, 20)), 1e-3f);
  EXPECT_NEAR(90, a->getWorldAngle() / kDegree, 0.01f);
}

}  // namespace
}  // namespace ZelvoTest
