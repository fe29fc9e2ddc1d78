// The base object's construction defaults and the keys setProperties reads.
#include <gtest/gtest.h>

#include <cmath>

#include "InteractiveObjectFixture.h"

using Orvane::PropertyList;
using Orvane::Vector2;
using Zelvo::InteractiveObject;

namespace {

// Factor from degrees to radians, pi / 180. Turn speeds, pin limits and relative limits are given
// in degrees and held in radians, so "90" must come out as 90 * kRad. The vacuum angles are
// compared without it: they stay in degrees.
const float kRad = 0.017453292f;

// Builds the list setProperties takes from key and text pairs. Each value goes in as text, even
// numbers and flags, so the tests also cover how setProperties parses them.
PropertyList interactiveObjectPropertiesProps(
    std::initializer_list<std::pair<const char*, const char*> > pairs) {
  PropertyList list;
  for (const auto& pair : pairs) list[pair.first] = Orvane::Property(pair.second);
  return list;
}

// Copies the fields of the last payload instead of keeping the data pointer, so a test can check
// them after the call that raised the callback has returned.
class StateRecorder : public Orvane::Callback {
public:
  void invoke(void* data) override {
    // A void pointer carries no type, so the recorder may be attached only to callbacks that pass
    // an ActiveStateCallbackData, as mVacuumStateCallback does.
    const auto* got = static_cast<InteractiveObject::ActiveStateCallbackData*>(data);
    ++mCalls;
    mObject = got->object;
    mKind = got->kind;
    mOn = got->on;
  }
  // The count tells "not called again" apart from "called again with the same values", which the
  // copied fields alone can't show.
  int mCalls = 0;
  InteractiveObject* mObject = nullptr;
  int mKind = 0;
  bool mOn = false;
};

class InteractiveObjectPropertiesTest : public ZelvoTest::InteractiveObjectTest {};

TEST_F(InteractiveObjectPropertiesTest, APlainObjectStartsStillAndTouchable) {
  InteractiveObject& o = make(Vector2(3, 4), Vector2(1, 1), 0.5f);
  EXPECT_EQ(Zelvo::IOT_Object, o.mType);
  EXPECT_TRUE(o.mInteractive);
  EXPECT_FALSE(o.mIsOn);
  EXPECT_FALSE(o.mDraggable);
  EXPECT_FLOAT_EQ(0.99f, o.mVelDamping);
  EXPECT_FLOAT_EQ(0.99f, o.mOmegaDamping);
  EXPECT_EQ(Vector2(0, -1), o.mGravityDirection);
  EXPECT_EQ(0.0f, o.mGravityScale);
  // The initial and the previous position both copy the constructor's position, so the distance
  // moved since the previous position starts at zero, wherever the object is placed.
  EXPECT_EQ(Vector2(3, 4), o.mInitialPosition);
  EXPECT_EQ(Vector2(3, 4), o.mPrevPosition);
  EXPECT_FLOAT_EQ(0.5f, o.mInitialAngle);
  EXPECT_FLOAT_EQ(0.5f, o.mStartAngle);
  EXPECT_FLOAT_EQ(80.0f, o.mMaxDragVelocity);
  EXPECT_TRUE(o.mPulse);
  EXPECT_TRUE(o.mFluidsCollide);
  // -1 stands for "no vacuum polygon", because 0 is already a valid index into mShapes.
  EXPECT_EQ(-1, o.mVacuumShapeIndex);
  EXPECT_FLOAT_EQ(4.5f, o.getTouchRadiusSlop());
  EXPECT_TRUE(o.handleLostTouch());
  EXPECT_TRUE(o.shouldOccludeVacuums());
}

// Only the entry that goes into an empty queue sets mIsOn. Later entries are appended without
// touching it, whether they come from addTimeQueueEntry or from a Timer key.
TEST_F(InteractiveObjectPropertiesTest, TheFirstTimerEntrySetsTheOnState) {
  InteractiveObject& o = make();
  o.addTimeQueueEntry(true, 2);
  o.addTimeQueueEntry(false, 1);
  EXPECT_TRUE(o.mIsOn);
  ASSERT_EQ(2u, o.mTimers.size());
  // Timer0 doesn't replace the queue here: it becomes the third entry. Its "0" would switch the
  // object off if it counted as the first.
  o.setProperties(interactiveObjectPropertiesProps({{"Timer0", "0 5"}}));
  EXPECT_TRUE(o.mIsOn);
  EXPECT_EQ(3u, o.mTimers.size());

  // Timer keys are read upward from 0 until a number is missing. Timer2 is absent, so Timer3 is
  // not reached and two entries remain. The text is the on flag followed by the duration.
  InteractiveObject& fresh = make();
  fresh.setProperties(
      interactiveObjectPropertiesProps({{"Timer0", "1 2"}, {"Timer1", "0 3"}, {"Timer3", "1 9"}}));
  EXPECT_TRUE(fresh.mIsOn);
  ASSERT_EQ(2u, fresh.mTimers.size());
  EXPECT_TRUE(fresh.mTimers[0].on);
  EXPECT_FLOAT_EQ(2, fresh.mTimers[0].duration);
  EXPECT_FALSE(fresh.mTimers[1].on);
  EXPECT_FLOAT_EQ(3, fresh.mTimers[1].duration);
}

// The pin is the object's position plus the offset times the scale: (10, 10) + (2 * 2, 0 * 2) =
// (14, 10). The object's angle of 0.3 doesn't turn the offset; it is only kept as the base angle.
// The arm runs from the pin back to the object, (10, 10) - (14, 10) = (-4, 0). Without limit keys
// the swing is 90 degrees to either side.
TEST_F(InteractiveObjectPropertiesTest, APinIsSetFromTheScaledOffset) {
  InteractiveObject& o = make(Vector2(10, 10), Vector2(2, 2), 0.3f);
  o.setProperties(interactiveObjectPropertiesProps({{"PinOffset", "2 0"}}));
  EXPECT_EQ(2, o.mConstraintType);
  EXPECT_EQ(Vector2(14, 10), o.mPinPoint);
  EXPECT_EQ(Vector2(-4, 0), o.mPinArm);
  EXPECT_FLOAT_EQ(0.3f, o.mPinBaseAngle);
  EXPECT_FLOAT_EQ(-1.5707963f, o.mPinMinAngle);
  EXPECT_FLOAT_EQ(1.5707963f, o.mPinMaxAngle);
  // A second offset replaces the pin and is measured from the object again, not from the old pin:
  // (10, 10) + (0, 1 * 2) = (10, 12).
  o.setProperties(interactiveObjectPropertiesProps(
      {{"PinOffset", "0 1"}, {"PinMinAngle", "-30"}, {"PinMaxAngle", "60"}}));
  EXPECT_EQ(Vector2(10, 12), o.mPinPoint);
  EXPECT_FLOAT_EQ(-30 * kRad, o.mPinMinAngle);
  EXPECT_FLOAT_EQ(60 * kRad, o.mPinMaxAngle);
}

TEST_F(InteractiveObjectPropertiesTest, PathPointsStopAtTheFirstMissingNumber) {
  struct Case {
    const char* name;
    PropertyList list;
    std::vector<Vector2> points;
  };
  // Offsets are scaled and then added to the object's position: "1 0" gives (10 + 1 * 2, 10) =
  // (12, 10). PathPos2 is missing, so PathPos3 is ignored. A global path leaves out the position
  // but still takes the scale, hence (2, 2) for "1 1". PathIsGlobal must be on for that; its mere
  // presence with "0" changes nothing.
  const Case cases[] = {
      {"offsets",
       interactiveObjectPropertiesProps({{"PathPos0", "1 0"}, {"PathPos1", "0 1"}, {"PathPos3", "5 5"}}),
       {Vector2(12, 10), Vector2(10, 12)}},
      {"global",
       interactiveObjectPropertiesProps({{"PathIsGlobal", "1"}, {"PathPos0", "1 1"}}),
       {Vector2(2, 2)}},
      {"global off",
       interactiveObjectPropertiesProps({{"PathIsGlobal", "0"}, {"PathPos0", "1 1"}}),
       {Vector2(12, 12)}},
      {"no first point", interactiveObjectPropertiesProps({{"PathPos1", "1 1"}}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InteractiveObject& o = make(Vector2(10, 10), Vector2(2, 2));
    o.setProperties(c.list);
    EXPECT_EQ(c.points, o.mPathPoints);
    // A path sets constraint type 1, where a pin sets 2. Without a first point the type stays 0.
    EXPECT_EQ(c.points.empty() ? 0 : 1, o.mConstraintType);
    std::vector<Vector2> got;
    // Starts as true so that both outcomes show: getMotorPath must write false when there is a
    // path.
    bool closed = true;
    EXPECT_EQ(!c.points.empty(), o.getMotorPath(got, closed));
    EXPECT_EQ(c.points.empty(), closed);  // untouched without a path
  }
}

// With three path points each table has four entries, one more than the path. The key without a
// number fills the whole table, then the numbered keys overwrite entries from 0 up to the first
// gap. For the speeds that is 3 everywhere, then 3 and 5 at entries 0 and 1.
TEST_F(InteractiveObjectPropertiesTest, MotorTablesAreRebuiltOnEveryCall) {
  InteractiveObject& o = make();
  o.setProperties(interactiveObjectPropertiesProps({{"PathPos0", "0 0"},
                                                    {"PathPos1", "1 0"},
                                                    {"PathPos2", "2 0"},
                                                    {"MotorMoveSpeed", "3"},
                                                    {"MotorMoveSpeed0", "3"},
                                                    {"MotorMoveSpeed1", "5"},
                                                    {"MotorMoveSpeed4", "7"},
                                                    {"MotorTurnSpeed", "90"},
                                                    {"MotorWaitTime2", "4"},
                                                    {"MotorWaitTime5", "8"}}));
  EXPECT_EQ(std::vector<float>({3, 5, 3, 3}), o.mMotorMoveSpeeds);  // number 4 is past the path
  EXPECT_EQ(std::vector<float>({0, 0, 0, 0}), o.mMotorWaitTimes);   // number 0 missing: none read
  for (float turn : o.mMotorTurnSpeeds) EXPECT_FLOAT_EQ(90 * kRad, turn);
  EXPECT_EQ(std::vector<float>({0, 0, 0, 0}), o.mMotorWaitTurns);
  // The tables are refilled from this list alone, so a speed set by the earlier call is lost and
  // the default 1 returns. The path itself is kept, which is why there are still four entries.
  o.setProperties(interactiveObjectPropertiesProps({{"Mute", "1"}}));
  EXPECT_EQ(std::vector<float>({1, 1, 1, 1}), o.mMotorMoveSpeeds);

  // Without a path the table shrinks to one entry, and for this draggable plug the default speed
  // is 10 instead of 1.
  InteractiveObject& plug = make();
  plug.setProperties(interactiveObjectPropertiesProps({{"WoodPlug", "1"}, {"Draggable", "1"}}));
  EXPECT_EQ(std::vector<float>({10}), plug.mMotorMoveSpeeds);
  EXPECT_TRUE(plug.mKeepsExpandedShapes);
}

// The behavior words map to 4, 3 and 2, and each of them also starts the motor. Gravity alone
// turns the speed factor to -1. An unknown word leaves everything at rest, and MaxRelativeAngle is
// then not taken over either.
TEST_F(InteractiveObjectPropertiesTest, SwitchBehaviors) {
  struct Case {
    const char* name;
    PropertyList list;
    int behavior;
    bool running;
    float factor;
    float maxRelative;
  };
  // The limit takes the sign of the turning: 45 with a speed of -30 becomes -45 degrees, while a
  // motor that doesn't turn keeps +45.
  const Case cases[] = {
      {"gravity, turning backward",
       interactiveObjectPropertiesProps(
           {{"SwitchBehavior", "Gravity"}, {"DegreesPerSecond", "-30"}, {"MaxRelativeAngle", "45"}}),
       4, true, -1, -45 * kRad},
      {"gravity, not turning",
       interactiveObjectPropertiesProps({{"SwitchBehavior", "Gravity"}, {"MaxRelativeAngle", "45"}}), 4, true,
       -1, 45 * kRad},
      {"gravity without a limit", interactiveObjectPropertiesProps({{"SwitchBehavior", "Gravity"}}), 4, true,
       -1, 0},
      {"reverse", interactiveObjectPropertiesProps({{"SwitchBehavior", "ReverseDirection"}}), 3, true, 1, 0},
      {"pause", interactiveObjectPropertiesProps({{"SwitchBehavior", "Pause"}}), 2, true, 1, 0},
      {"unknown", interactiveObjectPropertiesProps({{"SwitchBehavior", "Spin"}, {"MaxRelativeAngle", "45"}}),
       0, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InteractiveObject& o = make();
    o.setProperties(c.list);
    EXPECT_EQ(c.behavior, o.mSwitchBehavior);
    EXPECT_EQ(c.running, o.mMotorRunning);
    EXPECT_EQ(c.factor, o.mMotorSpeedFactor);
    EXPECT_FLOAT_EQ(c.maxRelative, o.mMaxRelativeAngle);
    // Guards the case without a turn speed: a sign worked out as speed over its own size would be
    // 0 / 0 there and make the limit NaN.
    EXPECT_TRUE(std::isfinite(o.mMaxRelativeAngle));
  }
}

// Covers both states of a vacuum: requested but not built, where no polygon may be removed, and
// built, where its polygon must go.
TEST_F(InteractiveObjectPropertiesTest, IgnoreVacuumCancelsTheVacuumAndKeepsOwnPolygons) {
  InteractiveObject& o = make();
  o.addShape({Vector2(0, 0), Vector2(0, 1), Vector2(1, 1)});
  o.setProperties(interactiveObjectPropertiesProps({{"VacuumForce", "30"}, {"VacuumBlows", "1"}}));
  // 999 marks a vacuum that is requested but has no polygon yet. _buildVaccuum later puts the real
  // index in its place, so the value must not be used to index mShapes.
  EXPECT_EQ(999, o.mVacuumShapeIndex);
  EXPECT_FLOAT_EQ(30, o.mVacuumForce);
  EXPECT_TRUE(o.mVacuumBlows);
  // IgnoreVacuum wins over the other vacuum keys in the same list: the force of 5 is not read and
  // the old 30 stays.
  o.setProperties(interactiveObjectPropertiesProps({{"IgnoreVacuum", "1"}, {"VacuumForce", "5"}}));
  EXPECT_EQ(-1, o.mVacuumShapeIndex);
  EXPECT_FLOAT_EQ(30, o.mVacuumForce);
  EXPECT_EQ(1u, o.mShapes.size());

  // A built vacuum polygon is the last one, and only it goes.
  o.addShape({Vector2(0, 0), Vector2(0, 5), Vector2(5, 5)});
  // Stands in for _buildVaccuum: the polygon just added at index 1 now counts as the vacuum's.
  o.mVacuumShapeIndex = 1;
  o.setProperties(interactiveObjectPropertiesProps({{"IgnoreVacuum", "1"}}));
  EXPECT_EQ(-1, o.mVacuumShapeIndex);
  EXPECT_EQ(1u, o.mShapes.size());
  // The local, world and expanded lists run in parallel by index, so removing a polygon has to
  // shorten all three.
  EXPECT_EQ(1u, o.mGlobalShapes.size());
  EXPECT_EQ(1u, o.mExpandedShapes.size());
  EXPECT_EQ(3u, o.mShapes[0].size());
}

TEST_F(InteractiveObjectPropertiesTest, OnlyTriggerKeysRequestAVacuum) {
  InteractiveObject& o = make();
  // None of these keys requests a vacuum, and without a request their values aren't stored: the
  // members keep their defaults although the keys are present.
  o.setProperties(interactiveObjectPropertiesProps(
      {{"VacuumBlows", "1"}, {"VacuumBaseAngle", "30"}, {"VacuumCenterOffsetA", "1 2"}}));
  EXPECT_EQ(-1, o.mVacuumShapeIndex);
  EXPECT_FALSE(o.mVacuumBlows);
  EXPECT_EQ(0.0f, o.mVacuumBaseAngle);

  // The shared pointer owns the recorder, so the test doesn't delete it and may use the raw
  // pointer while the object holds the callback.
  auto* recorder = new StateRecorder();
  o.mVacuumStateCallback = Orvane::SharedPtr<Orvane::Callback>(recorder);
  // VacuumOn is the request, so the other keys are read too. Offset B has no key of its own here
  // and takes the value of A.
  o.setProperties(interactiveObjectPropertiesProps(
      {{"VacuumOn", "1"}, {"VacuumCenterOffsetA", "1 2"}, {"VacuumMaxAngle", "30"}}));
  EXPECT_EQ(999, o.mVacuumShapeIndex);
  EXPECT_TRUE(o.mVacuumOn);
  EXPECT_EQ(Vector2(1, 2), o.mVacuumCenterOffsetA);
  EXPECT_EQ(Vector2(1, 2), o.mVacuumCenterOffsetB);
  EXPECT_FLOAT_EQ(30, o.mVacuumMaxAngle);
  EXPECT_EQ(1, recorder->mCalls);
  EXPECT_EQ(&o, recorder->mObject);
  EXPECT_EQ(1, recorder->mKind);
  EXPECT_TRUE(recorder->mOn);
  // "2" counts as off, so the flag is more than a test for non-zero. Switching off this way
  // doesn't raise the callback, and the count stays at 1.
  o.setProperties(interactiveObjectPropertiesProps({{"VacuumOn", "2"}}));
  EXPECT_FALSE(o.mVacuumOn);
  EXPECT_EQ(1, recorder->mCalls);
}

TEST_F(InteractiveObjectPropertiesTest, FlagsAndNumbers) {
  InteractiveObject& o = make();
  o.setProperties(interactiveObjectPropertiesProps({{"Parent", "plug1"},
                                                    {"Interactive", "0"},
                                                    {"NoPulse", "1"},
                                                    {"GravityScale", "2.5"},
                                                    {"PopsBalloons", "1"},
                                                    {"FluidsCollide", "0"},
                                                    {"GearIndex", "2"},
                                                    {"BgRotateIndex", "1"},
                                                    {"MaxAlpha", "0.5"},
                                                    {"DegreesPerSecond", "90"},
                                                    {"ClearMaterialGrid", "1"},
                                                    {"IgnoreInEditorObjectSelect", "1"},
                                                    {"PathSegment", "3"},
                                                    {"TouchSprites", "1 3 x"},
                                                    {"VelDamping", "nan"},
                                                    {"OmegaDamping", "zero"}}));
  EXPECT_EQ("plug1", o.mParentName);
  EXPECT_FALSE(o.mInteractive);
  EXPECT_FALSE(o.mPulse);
  EXPECT_FLOAT_EQ(2.5f, o.mGravityScale);
  EXPECT_TRUE(o.mPopsBalloons);
  EXPECT_FALSE(o.mFluidsCollide);
  EXPECT_EQ(2, o.mGearIndex);
  EXPECT_EQ(1, o.mBgRotateIndex);
  EXPECT_FLOAT_EQ(0.5f, o.mMaxAlpha);
  EXPECT_FLOAT_EQ(90 * kRad, o.mRotateSpeed);
  EXPECT_TRUE(o.mClearMaterialGrid);
  EXPECT_TRUE(o.mIgnoreInEditorObjectSelect);
  EXPECT_EQ(3, o.mPathSegments);
  // The word "x" has no number in it and is read as 0, like "zero" for OmegaDamping, which is how
  // 0 gets into the set.
  EXPECT_EQ(std::set<int>({0, 1, 3}), o.mTouchSprites);
  EXPECT_EQ(0.0f, o.mVelDamping);  // not finite: 0
  EXPECT_EQ(0.0f, o.mOmegaDamping);
  // Only the member is forced to a finite number. mProperties keeps the text as it was given.
  EXPECT_EQ("nan", o.mProperties["VelDamping"].asString());
}

// Position in PumpIndices and the value there mean different things: entry n names a sprite index,
// and PumpOffsetn and PumpIsBGn belong to entry n. In "0 4 -1 0", entry 0 takes foreground sprite
// 0, entries 1 and 2 name no existing sprite and are dropped, and entry 3 takes background sprite
// 0 because of PumpIsBG3. That leaves one pivot in each list.
TEST_F(InteractiveObjectPropertiesTest, APumpPivotGoesBetweenObjectAndSpriteWithoutMovingIt) {
  InteractiveObject& o = make(Vector2(5, 5), Vector2(2, 2));
  auto* front = new Orvane::Sprite("IO_Sprite", Vector2(0, 0), 0, Vector2(1, 1), 0);
  auto* back = new Orvane::Sprite("IO_Sprite", Vector2(0, 0), 0, Vector2(1, 1), 0);
  o.addSprite(front, Vector2(1, 0), 0, Vector2(1, 1), true, InteractiveObject::DL_Back);
  o.addSprite(back, Vector2(0, 1), 0, Vector2(1, 1), false, InteractiveObject::DL_Back);
  // Taken before setProperties, which moves the sprites under their pivots.
  const Vector2 frontWorld = front->getWorldPosition();
  const Vector2 backWorld = back->getWorldPosition();
  o.setProperties(interactiveObjectPropertiesProps(
      {{"PumpIndices", "0 4 -1 0"}, {"PumpOffset0", "0.5 0"}, {"PumpIsBG3", "1"}}));
  ASSERT_EQ(1u, o.mPumpNodes.size());
  ASSERT_EQ(1u, o.mBackPumpNodes.size());
  Orvane::Node* pivot = o.mPumpNodes[0].node;
  EXPECT_STREQ("PumpOffsetNode", pivot->getName());
  EXPECT_EQ(&o, pivot->getParent());
  EXPECT_EQ(Vector2(0.5f, 0), pivot->getLocalPosition());
  EXPECT_EQ(pivot, front->getParent());
  EXPECT_EQ(o.mBackPumpNodes[0].node, back->getParent());
  // The front sprite sits at (1, 0) in the object and its pivot at (0.5, 0). Its own offset must
  // shrink to (0.5, 0), or it would jump by the length of the pivot's offset.
  EXPECT_NEAR(frontWorld.x, front->getWorldPosition().x, 1e-5f);
  EXPECT_NEAR(frontWorld.y, front->getWorldPosition().y, 1e-5f);
  EXPECT_NEAR(backWorld.x, back->getWorldPosition().x, 1e-5f);
  EXPECT_NEAR(backWorld.y, back->getWorldPosition().y, 1e-5f);
}

TEST_F(InteractiveObjectPropertiesTest, RemoveAllSpritesDeletesThemWhereverTheyHang) {
  InteractiveObject& o = make();
  for (bool foreground : {true, false, true})
    o.addSprite(new Orvane::Sprite("IO_Sprite", Vector2(0, 0), 0, Vector2(1, 1), 0), Vector2(0, 0), 0,
                Vector2(1, 1), foreground, InteractiveObject::DL_Back);
  // Puts the second foreground sprite under a pivot while the others stay direct children, so
  // removeAllSprites has to find sprites at two depths.
  o.setProperties(interactiveObjectPropertiesProps({{"PumpIndices", "1"}}));
  o.removeAllSprites();
  EXPECT_TRUE(o.mSprites.empty());
  EXPECT_TRUE(o.mBackSprites.empty());
  ASSERT_EQ(1u, o.mPumpNodes.size());
  EXPECT_EQ(o.mPumpNodes[0].node, o.getFirstChild());  // only the pivot is left
  EXPECT_EQ(nullptr, o.mPumpNodes[0].node->getFirstChild());
  EXPECT_EQ(nullptr, o.getFirstChild()->getNextSibling());
}

// addChildObject takes only objects marked as wood plugs and ignores one it already has: of three
// calls, one entry remains.
TEST_F(InteractiveObjectPropertiesTest, ChildrenAreWoodPlugsKeptOnce) {
  InteractiveObject& parent = make();
  InteractiveObject plug(Vector2(0, 0), 0, Vector2(1, 1), false, true);
  plug.setName("plug");
  plug.setProperties(interactiveObjectPropertiesProps({{"WoodPlug", "1"}}));
  InteractiveObject block(Vector2(0, 0), 0, Vector2(1, 1), false, true);
  block.setName("block");
  InteractiveObject* p = &plug;
  InteractiveObject* b = &block;
  parent.addChildObject(p);
  parent.addChildObject(p);
  parent.addChildObject(b);
  EXPECT_EQ(1u, parent.mChildren.size());
  EXPECT_TRUE(parent.isChildren(p));
  EXPECT_FALSE(parent.isChildren(b));
  // A null pipe is enough, since only the list sizes are checked. The plug does store it, which
  // shows that the parent refuses the pipe because it is no plug, not because the pointer is null.
  Zelvo::Pipe* pipe = nullptr;
  parent.addPipeObject(pipe);
  EXPECT_TRUE(parent.mPipes.empty());
  plug.addPipeObject(pipe);
  EXPECT_EQ(1u, plug.mPipes.size());
}

TEST_F(InteractiveObjectPropertiesTest, MoveEaseWords) {
  // Matching is case-sensitive, so "In" falls back to 0 just like an empty word.
  const std::pair<const char*, int> cases[] = {{"in", 1}, {"out", 2}, {"both", 3}, {"In", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(c.second, InteractiveObject::strToMoveEase(c.first)) << c.first;
}

}  // namespace
