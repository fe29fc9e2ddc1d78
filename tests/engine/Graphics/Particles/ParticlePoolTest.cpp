// The slot bookkeeping every particle pool shares, run over the three kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Particles/RibbonParticleSet.h"
#include "ParticleTestSupport.h"
#include "Utilities/Logger.h"

namespace {

using Orvane::FluidParticleSet;
using Orvane::ParticleSet;
using Orvane::Vector2;
typedef Orvane::RibbonParticleSet<10> RibbonSet;

// How each kind adds a particle of the given mass at rest, and where its highest index starts.
template <typename Set>
struct Kind;
template <>
struct Kind<ParticleSet> {
  // The kinds differ before their first add: an empty ParticleSet reports -1, while the other two
  // report 0, the same value as a set whose slot 0 is live. mLiveCount tells those two states
  // apart.
  static constexpr int initialHighest = -1;
  static bool add(ParticleSet& s, float mass, const Vector2& pos, int& index) {
    // The position goes in as the previous position too, so the particle starts with no carried
    // motion. The lifetime of -1 keeps updates from ageing it out of its slot.
    return s.addParticle(mass, pos, pos, 0, Vector2(1, 1), Vector2(), Vector2(), -1, 0, 0, index);
  }
};
template <>
struct Kind<FluidParticleSet> {
  static constexpr int initialHighest = 0;
  static bool add(FluidParticleSet& s, float mass, const Vector2& pos, int& index) {
    return s.addParticle(mass, pos, Vector2(1, 1), index);
  }
};
template <>
struct Kind<RibbonSet> {
  static constexpr int initialHighest = 0;
  static bool add(RibbonSet& s, float mass, const Vector2& pos, int& index) {
    return s.addParticle(mass, pos, pos, 0, Vector2(1, 1), Vector2(), Vector2(), -1, 0, 0, index);
  }
};

template <typename Set>
class ParticlePoolTest : public ::testing::Test {
protected:
  // The index starts at -2, which is neither a slot nor the -1 of a refused add, so an add that
  // reports success without writing the index shows up in the caller's comparison.
  int add(Set& set, float mass = 1.0f, const Vector2& pos = Vector2()) {
    int index = -2;
    EXPECT_TRUE(Kind<Set>::add(set, mass, pos, index));
    return index;
  }
  // Holds only for a set that has had no removals, since it expects the i-th add to land in slot
  // i.
  void fill(Set& set, int n) {
    for (int i = 0; i < n; ++i) EXPECT_EQ(add(set), i);
  }
  // ParticleSet takes no particles on devices of a low memory class, so the fixture holds 512 for
  // the length of each test and puts the old value back afterwards.
  ZelvoTest::ScopedMemoryClass mMemory{512};
};

typedef ::testing::Types<ParticleSet, FluidParticleSet, RibbonSet> Kinds;
TYPED_TEST_SUITE(ParticlePoolTest, Kinds);

TYPED_TEST(ParticlePoolTest, FreshSlotsAreTakenInAscendingOrder) {
  TypeParam set(4);
  EXPECT_EQ(set.mHighestLiveIndex, Kind<TypeParam>::initialHighest);
  EXPECT_EQ(set.mCapacity, 4u);
  // The front of the free list is the next slot to be handed out.
  EXPECT_EQ(set.mFreeList.toVector(), (std::vector<int>{0, 1, 2, 3}));
  this->fill(set, 3);
  EXPECT_EQ(set.mLiveCount, 3);
  EXPECT_EQ(set.mHighestLiveIndex, 2);
  EXPECT_EQ(set.mFreeList.toVector(), (std::vector<int>{3}));
}

// The slots in removed are freed in the order listed, and that order matters to the walk: freeing
// 3 and then 4 out of five leaves the highest at 4 first, then takes it past the dead slot 3 down
// to 2.
struct RemovalCase {
  int added;
  std::vector<int> removed;
  int highest;
};

// Removing a lower slot leaves the highest index alone, even if that opens a gap. Once a set has
// been used and emptied it reads 0 for all three kinds, so ParticleSet does not return to its
// initial -1.
TYPED_TEST(ParticlePoolTest, HighestIndexWalksDownOnlyWhenTheHighestGoes) {
  const RemovalCase cases[] = {
      {3, {2}, 1},
      {3, {2, 1}, 0},
      {3, {2, 1, 0}, 0},
      {3, {1}, 2},
      {3, {0}, 2},
      {5, {3, 4}, 2},
      {5, {1, 2, 4}, 3},
      // Slot 0 dead: the walk still stops there.
      {4, {0, 1, 3}, 2},
      {4, {0, 1, 2, 3}, 0},
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.removed));
    TypeParam set(8);
    this->fill(set, c.added);
    for (int i : c.removed) set.removeParticle(i);
    EXPECT_EQ(set.mHighestLiveIndex, c.highest);
    EXPECT_EQ(set.mLiveCount, c.added - int(c.removed.size()));
  }
}

// Freed slots go to the front of the list. After 5 and then 3 are freed it reads 3, 5, 8, 9, so
// three adds take 3, 5 and 8, and the live count goes from 8 to 6 to 9.
TYPED_TEST(ParticlePoolTest, TheMostRecentlyFreedSlotIsReusedFirst) {
  TypeParam set(10);
  this->fill(set, 8);
  set.removeParticle(5);
  set.removeParticle(3);
  EXPECT_EQ(this->add(set), 3);
  EXPECT_EQ(this->add(set), 5);
  EXPECT_EQ(this->add(set), 8);
  EXPECT_EQ(set.mLiveCount, 9);
}

TYPED_TEST(ParticlePoolTest, RemovingADeadSlotChangesNothing) {
  TypeParam set(4);
  this->fill(set, 2);
  set.removeParticle(0);
  // The second call finds slot 0 already dead. It must neither lower the live count again nor list
  // the slot a second time.
  set.removeParticle(0);
  EXPECT_EQ(set.mLiveCount, 1);
  // Listed once, so two adds cannot share it.
  EXPECT_EQ(set.mFreeList.toVector(), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(this->add(set), 0);
  EXPECT_EQ(this->add(set), 2);
}

TYPED_TEST(ParticlePoolTest, AFullPoolRefusesWithALogLineAndStaysAsItWas) {
  const int savedSeverity = Orvane::Logger::mMinimalSeverityToLog;
  // The refusal is logged at INFO, so the threshold is lowered to let the line through. It is
  // shared by the whole process and is put back before the checks below.
  Orvane::Logger::mMinimalSeverityToLog = 0;
  TypeParam set(2);
  this->fill(set, 2);
  testing::internal::CaptureStderr();
  // A full pool overwrites the caller's index with -1, so the 7 must not survive.
  int index = 7;
  EXPECT_FALSE(Kind<TypeParam>::add(set, 1.0f, Vector2(), index));
  const std::string log = testing::internal::GetCapturedStderr();
  Orvane::Logger::mMinimalSeverityToLog = savedSeverity;
  EXPECT_EQ(index, -1);
  EXPECT_NE(log.find("[Orvane] INFO:No more free particles!!!"), std::string::npos) << log;
  EXPECT_EQ(set.mLiveCount, 2);
  EXPECT_EQ(set.mHighestLiveIndex, 1);
  // The refused add must not have damaged the free list: the one slot released here is the one
  // handed out next.
  set.removeParticle(1);
  EXPECT_EQ(this->add(set), 1);
}

TYPED_TEST(ParticlePoolTest, SlotsComeOnceFromInitParticlesOnAnEmptySet) {
  TypeParam set(0);
  set.initParticles(3);
  EXPECT_EQ(set.mCapacity, 3u);
  this->fill(set, 1);
  // The set already has its slots, so the second call is ignored: capacity stays 3, slot 0 stays
  // taken and the list still holds 1 and 2.
  set.initParticles(5);
  EXPECT_EQ(set.mParticles.size(), 3u);
  EXPECT_EQ(set.mFreeList.toVector(), (std::vector<int>{1, 2}));
  EXPECT_EQ(this->add(set), 1);
}

TYPED_TEST(ParticlePoolTest, SlotsBuiltOnReachComeOutAsSlotsBuiltAtOnce) {
  // Takes and returns in a mix, then refills past the highest slot reached.
  TypeParam atOnce(0), onReach(0);
  atOnce.initParticles(6);
  // With SB_OnReach the free list is complete from the start, but the slots themselves are built
  // only as adds reach them, so mParticles starts out empty.
  onReach.initParticles(6, Orvane::SB_OnReach);
  EXPECT_TRUE(onReach.mParticles.empty());
  EXPECT_EQ(onReach.mFreeList.toVector(), atOnce.mFreeList.toVector());
  // A positive step adds, and a step of -k removes slot k - 1, because slot 0 could not carry a
  // sign. The adds take 0, 1, 2, then 2, 0, 3 after slots 0 and 2 are freed, then 1, 4, 5 after
  // slot 1 is freed, which leaves all six in use.
  const int steps[] = {+1, +1, +1, -1, -3, +1, +1, +1, -2, +1, +1, +1};
  const void* first = nullptr;
  for (int step : steps) {
    if (step > 0) {
      const int index = this->add(atOnce, 2.0f, Vector2(1, 2));
      EXPECT_EQ(this->add(onReach, 2.0f, Vector2(1, 2)), index);
      // Noted after the first add, when there is a slot to point at. The same address at the end
      // means growth did not reallocate, so references to slots held across adds stay valid.
      if (!first) first = onReach.mParticles.data();
    } else {
      atOnce.removeParticle(-step - 1);
      onReach.removeParticle(-step - 1);
    }
    EXPECT_EQ(onReach.mFreeList.toVector(), atOnce.mFreeList.toVector());
    EXPECT_EQ(onReach.mLiveCount, atOnce.mLiveCount);
    EXPECT_EQ(onReach.mHighestLiveIndex, atOnce.mHighestLiveIndex);
  }
  EXPECT_EQ(static_cast<const void*>(onReach.mParticles.data()), first) << "slots never move";
  ASSERT_EQ(onReach.mParticles.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(onReach.mParticles[i].mAlive, atOnce.mParticles[i].mAlive) << i;
    EXPECT_EQ(onReach.mParticles[i].mPosition, atOnce.mParticles[i].mPosition) << i;
  }
  int index = 7;
  EXPECT_FALSE(Kind<TypeParam>::add(onReach, 1.0f, Vector2(), index)) << "full";
  EXPECT_EQ(index, -1);
}

// A mass of 0 is stored as an inverse mass of 0 instead of being divided by, so a force gives no
// acceleration. The force is still cleared by the step.
TYPED_TEST(ParticlePoolTest, AMasslessParticleIgnoresForces) {
  TypeParam set(2);
  const int i = this->add(set, 0.0f, Vector2(4, 4));
  EXPECT_EQ(set.mParticles[i].mInverseMass, 0.0f);
  set.mParticles[i].mForce = Vector2(0, -10);
  set.updateParticles(1.0f / 60);
  EXPECT_EQ(set.mParticles[i].mPosition, Vector2(4, 4));
  EXPECT_EQ(set.mParticles[i].mForce, Vector2());
  const int j = this->add(set, 4.0f, Vector2(0, 0));
  EXPECT_EQ(set.mParticles[j].mInverseMass, 0.25f);
}

// The force of -20 over mass 2 is an acceleration of -10. Times 0.5 squared, that moves the
// particle by -2.5, and -2.5 over 0.5 gives the velocity of -5.
TYPED_TEST(ParticlePoolTest, ForceIsDividedByMassForOneStepAndCleared) {
  TypeParam set(1);
  const int i = this->add(set, 2.0f, Vector2(0, 0));
  set.mParticles[i].mForce = Vector2(0, -20);
  set.updateParticles(0.5f);
  EXPECT_FLOAT_EQ(set.mParticles[i].mPosition.y, -2.5f);
  EXPECT_EQ(set.mParticles[i].mForce, Vector2());
  EXPECT_FLOAT_EQ(set.mParticles[i].mVelocity.y, -5.0f);
}

// Records each update's set.
template <typename Set>
struct UpdateRecorder {
  void updated(void* data) {
    sets.push_back(static_cast<typename Set::UpdateCallbackParameters*>(data)->particleSet);
  }
  std::vector<Set*> sets;
};

// The set holds no particles, yet both steps of 0.1 are reported. The step of 0 between them is
// not, which leaves two entries.
TYPED_TEST(ParticlePoolTest, TheUpdateCallbackHearsOfEveryStepButNotOfAnEmptyOne) {
  TypeParam set(1);
  UpdateRecorder<TypeParam> recorder;
  set.mUpdateCallback = Orvane::SharedPtr<Orvane::Callback>(
      new Orvane::MemberCallback<UpdateRecorder<TypeParam> >(&recorder, &UpdateRecorder<TypeParam>::updated));
  set.updateParticles(0.1f);
  set.updateParticles(0.0f);
  set.updateParticles(0.1f);
  EXPECT_EQ(recorder.sets, (std::vector<TypeParam*>{&set, &set}));
}

TYPED_TEST(ParticlePoolTest, AStepOfNoTimeLeavesParticlesAndForcesAlone) {
  TypeParam set(1);
  const int i = this->add(set, 1.0f, Vector2(1, 1));
  // One unit behind the position, so a step that did run would carry the particle along x.
  // Dividing that displacement by a time of 0 would also leave the velocity infinite.
  set.mParticles[i].mPreviousPosition = Vector2(0, 1);
  set.mParticles[i].mForce = Vector2(3, 0);
  set.updateParticles(0.0f);
  EXPECT_EQ(set.mParticles[i].mPosition, Vector2(1, 1));
  EXPECT_EQ(set.mParticles[i].mForce, Vector2(3, 0));
  EXPECT_TRUE(std::isfinite(set.mParticles[i].mVelocity.x));
}

}  // namespace
