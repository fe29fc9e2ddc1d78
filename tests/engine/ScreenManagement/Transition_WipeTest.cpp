/*
 * Checks where the wipe's quad starts, ends and stands in between, on a 320 x 480 view. The first
 * test sets up a wipe from property keys and reads the resulting points; the second steps one wipe
 * through covering and uncovering the view. Both read the transition's fields directly after
 * setup() or update().
 */
#include "ScreenManagement/Transition_Wipe.h"

#include <gtest/gtest.h>

#include "TransitionTestSupport.h"

using namespace Orvane;

namespace {

class WipeTest : public TransitionTest::ViewSizeTest {};

// The start and end lie outside the view: direction 1 enters from x = 160 - 320 = -160 and leaves
// at 160 + 320 = 480. The In key changes only the start and the Out key only the end. A value of 9
// gives the same points as no key.
TEST_F(WipeTest, DirectionKeysSetWhereTheQuadEntersAndLeaves) {
  const struct {
    const char* key;  // null: no key
    int value;
    Vector2 start, end;  // view points on a 320 x 480 view
  } cases[] = {
      {nullptr, 0, Vector2(160, 720), Vector2(160, -720)},
      {"wipeDirection", 0, Vector2(480, 240), Vector2(-160, 240)},
      {"wipeDirection", 1, Vector2(-160, 240), Vector2(480, 240)},
      {"wipeDirection", 2, Vector2(160, 720), Vector2(160, -240)},
      {"wipeDirection", 3, Vector2(160, -240), Vector2(160, 720)},
      {"wipeDirection", 9, Vector2(160, 720), Vector2(160, -720)},
      {"wipeDirectionIn", 1, Vector2(-160, 240), Vector2(160, -720)},
      {"wipeDirectionOut", 3, Vector2(160, 720), Vector2(160, 720)},
  };
  for (const auto& c : cases) {
    PropertyList list;
    if (c.key) list.setValueForKey(c.key, Property(c.value));
    Transition_Wipe wipe;
    wipe.setup(1.0f, list);
    SCOPED_TRACE(c.key ? c.key : "none");
    SCOPED_TRACE(c.value);
    EXPECT_EQ(wipe.mStartPosition, c.start);
    EXPECT_EQ(wipe.mEndPosition, c.end);
    EXPECT_EQ(wipe.mCurrentPosition, c.start);
    EXPECT_EQ(wipe.mQuadColor, Color(0, 0, 0, 255));
  }
}

TEST_F(WipeTest, TheQuadEasesInAndOut) {
  PropertyList list;
  list.setValueForKey("wipeDirection", Property(1));
  Transition_Wipe wipe;
  // Each half takes 0.5 of the 1 second, so 0.25 is half way in.
  wipe.setup(1.0f, list);
  wipe.update(0.25f);  // half way in: eased to the middle of the way
  EXPECT_NEAR(wipe.mCurrentPosition.x, 0, 1e-3f);
  wipe.update(0.125f);  // three quarters: 0.5 - 0.5 cos(0.75 pi) of the way
  EXPECT_NEAR(wipe.mCurrentPosition.x, -160 + 320 * 0.8535534f, 1e-2f);
  wipe.update(0.125f);
  EXPECT_EQ(wipe.mCurrentPosition, Vector2(160, 240));  // covering the view
  wipe.update(0.01f);
  wipe.update(0.24f);  // half way out, towards the right
  EXPECT_NEAR(wipe.mCurrentPosition.x, 320, 1e-3f);
  // The 0.1 steps overshoot the remaining 0.25, yet the quad must stop exactly at its end.
  while (wipe.update(0.1f) != Transition::TP_Done) {
  }
  EXPECT_EQ(wipe.mCurrentPosition, Vector2(480, 240));
}

}  // namespace
