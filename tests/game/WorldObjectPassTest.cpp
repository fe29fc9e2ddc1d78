// The object pass: every object steps once, in creation order, and those that flag themselves for
// removal are noted by position for the step to remove.
#include <gtest/gtest.h>

#include <vector>

#include "Interactive/ObjectStepFixture.h"

using Orvane::Vector2;

namespace {

// Records the order of updates and flags itself on its n-th one.
class Stepper : public Zelvo::InteractiveObject {
public:
  Stepper(std::vector<Stepper*>& order, int flagOn)
      : InteractiveObject(Vector2(0, 0), 0, Vector2(1, 1), false, false), mOrder(order), mFlagOn(flagOn) {}
  void update(float dt) override {
    InteractiveObject::update(dt);
    mOrder.push_back(this);
    if (++mUpdates == mFlagOn) mFlaggedForRemoval = true;
  }
  std::vector<Stepper*>& mOrder;
  int mFlagOn;
  int mUpdates = 0;
};

class WorldObjectPassTest : public ZelvoTest::ObjectStepTest {};

TEST_F(WorldObjectPassTest, StepsInOrderAndNotesTheFlagged) {
  std::vector<Stepper*> order;
  Stepper& a = adopt(new Stepper(order, 0));
  Stepper& b = adopt(new Stepper(order, 2));
  Stepper& c = adopt(new Stepper(order, 1));
  std::vector<size_t> flagged = {7, 8};
  mWorld->_updateObjects(kDt, flagged);
  EXPECT_EQ((std::vector<Stepper*>{&a, &b, &c}), order);
  EXPECT_EQ(std::vector<size_t>{2}, flagged);
  mWorld->_updateObjects(kDt, flagged);
  EXPECT_EQ((std::vector<size_t>{1, 2}), flagged);
  EXPECT_EQ(2, a.mUpdates);
  EXPECT_FLOAT_EQ(2 * kDt, a.mAge);
}

TEST_F(WorldObjectPassTest, AWorldWithoutObjectsPassesQuietly) {
  std::vector<size_t> flagged = {3};
  mWorld->_updateObjects(kDt, flagged);
  EXPECT_TRUE(flagged.empty());
}

}  // namespace
