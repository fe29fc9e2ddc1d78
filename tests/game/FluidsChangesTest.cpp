// Changes of fluid and the contact behaviours.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "fluids/Fluids.h"
#include "FluidsFixture.h"

using Orvane::Vector2;
using Zelvo::Fluids;
using Zelvo::ParticleDescription;
using ZelvoTest::FluidsTest;

namespace {

using Records = std::vector<Fluids::FluidCollisionRecord>;

// Hands every list it is given to a test's function.
class RecordingCallback : public Orvane::Callback {
public:
  // The function gets the caller's own list by reference, not a copy.
  explicit RecordingCallback(std::function<void(Records&)> onContacts) : mOnContacts(onContacts) {}
  // The cast is unchecked, so data must point to a Records. The call is counted before the
  // function runs, and an empty list counts too.
  void invoke(void* data) override {
    ++mCalls;
    mOnContacts(*static_cast<Records*>(data));
  }
  int mCalls = 0;

private:
  std::function<void(Records&)> mOnContacts;
};

// Adds two helpers to the shared fixture. Tests must call build() before either one, since both
// work on mFluids.
class FluidsChangeTest : public FluidsTest {
protected:
  // A listed water particle in motion, warm, with densities from a neighbour.
  ParticleDescription movingWater() {
    // The previous position differs from the position, so a test can tell which of them a change
    // copied. The last argument is the temperature, 2, which no gradual change below gives to its
    // result.
    const int index =
        mFluids->addParticle(ZC::FT_WATER, 1.0f, Vector2(10.0f, 5.0f), Vector2(9.8f, 5.1f), 2.0f);
    const ParticleDescription d(ZC::FT_WATER, index);
    add(ZC::FT_WATER, 11.0f, 5.0f);
    // Files both particles in their cells and gives them densities, so that the tests can see
    // whether a change keeps or clears these.
    findPairs();
    // Set after the search, so that it neither acts on these values nor alters them.
    particle(d).mVelocity = Vector2(12.0f, -6.0f);
    particle(d).mForce = Vector2(3.0f, -4.0f);
    particle(d).mSize = Vector2(1.5f, 1.5f);
    return d;
  }

  // Behaviour on (a, b) whose callback keeps what it is given.
  RecordingCallback* record(int a, int b, std::vector<Records>& heard) {
    auto* behaviour = new Fluids::CollisionBehavior();
    // The list is copied because the behaviour's contacts are emptied once the step is over. The
    // vector is held by reference and must outlive every update that can invoke the callback.
    auto* callback = new RecordingCallback([&heard](Records& r) { heard.push_back(r); });
    behaviour->callback = Orvane::SharedPtr<Orvane::Callback>(callback);
    mFluids->addCollisionBehavior(a, b, behaviour);
    // The SharedPtr in the behaviour owns the callback; this plain pointer is only for reading
    // mCalls while the behaviour exists.
    return callback;
  }
};

TEST_F(FluidsChangeTest, AGradualChangeToOilKeepsMotionAndCellAndComesOutCold) {
  build();
  const ParticleDescription water = movingWater();
  // A copy, not a reference: the change ends the life of the source particle, so its slot can't be
  // relied on afterwards.
  const Orvane::FluidParticle before = particle(water);
  const int cell = particle(water).mCellIndex;
  const int index = mFluids->changeGradualParticleToFluidType(ZC::FT_OIL, water);
  ASSERT_GE(index, 0);
  const ParticleDescription oil(ZC::FT_OIL, index);
  const Orvane::FluidParticle& p = particle(oil);
  EXPECT_EQ(p.mTemperature, -4.0f);
  EXPECT_EQ(p.mPosition, before.mPosition);
  EXPECT_EQ(p.mPreviousPosition, before.mPreviousPosition);
  EXPECT_EQ(p.mVelocity, before.mVelocity);
  EXPECT_EQ(p.mForce, before.mForce);
  EXPECT_EQ(p.mSize, before.mSize);
  EXPECT_EQ(p.mCellIndex, before.mCellIndex);
  // The densities belong to the old fluid's last search, so a gradual change starts again from 0,
  // while an immediate one keeps them.
  EXPECT_EQ(p.mDensity, 0.0f);
  EXPECT_EQ(p.mLifetime, -1.0f);
  EXPECT_EQ(p.mMass, ZC::FluidDescriptions[ZC::FT_OIL].mass);
  EXPECT_TRUE(mFluids->mFluids[ZC::FT_OIL].hasParticles);
  EXPECT_FALSE(particle(water).mAlive);
  const std::vector<ParticleDescription>& list = listAt(cell);
  // The cell's list must hold the new particle once and the old one not at all; a stale entry
  // would lead a search to a dead particle.
  EXPECT_EQ(std::count(list.begin(), list.end(), oil), 1);
  EXPECT_EQ(std::count(list.begin(), list.end(), water), 0);
}

TEST_F(FluidsChangeTest, TheGradualTemperatureComesFromTheTarget) {
  struct Case {
    int target;
    float temperature;
  };
  // The source has temperature 2 in every case, so 4, -4 and 0 can only come from the target
  // fluid.
  for (const Case& c : {Case{ZC::FT_BURNINGOIL, 4.0f}, Case{ZC::FT_OIL, -4.0f}, Case{ZC::FT_STEAM, 0.0f},
                        Case{ZC::FT_TOXICWATER, 0.0f}}) {
    build();
    const ParticleDescription water = movingWater();
    // The source here is water: despite its name, the method does not insist on toxic water.
    const int index = mFluids->changeGradualToxicWaterParticleToOilFluidType(c.target, water);
    ASSERT_GE(index, 0);
    EXPECT_EQ(particle(ParticleDescription(c.target, index)).mTemperature, c.temperature) << c.target;
  }
}

TEST_F(FluidsChangeTest, AnImmediateChangeKeepsTemperatureDensitiesAndItsListEntry) {
  build();
  const ParticleDescription water = movingWater();
  // Relies on the neighbour, added right after the moving particle, taking the next slot. The list
  // check below would stop the test if it did not.
  const ParticleDescription neighbour(ZC::FT_WATER, water.index + 1);
  const Orvane::FluidParticle before = particle(water);
  ASSERT_EQ(listOf(water), (std::vector<ParticleDescription>{water, neighbour}));
  const int index = mFluids->changeParticleToFluidType(ZC::FT_TOXICWATER, water);
  ASSERT_GE(index, 0);
  const ParticleDescription toxic(ZC::FT_TOXICWATER, index);
  const Orvane::FluidParticle& p = particle(toxic);
  EXPECT_EQ(p.mTemperature, 2.0f);
  // With one neighbour at distance 1 the densities are 0.6 squared, 0.36, and 0.6 cubed, 0.216. No
  // search has run since the change, so they were carried over.
  EXPECT_FLOAT_EQ(p.mDensity, 0.36f);
  EXPECT_FLOAT_EQ(p.mNearDensity, 0.216f);
  EXPECT_EQ(p.mVelocity, before.mVelocity);
  EXPECT_EQ(p.mCellIndex, before.mCellIndex);
  EXPECT_EQ(p.mLifetime, -1.0f);
  // The old entry removed, the new one appended at the end.
  EXPECT_EQ(listAt(before.mCellIndex), (std::vector<ParticleDescription>{neighbour, toxic}));
}

TEST_F(FluidsChangeTest, WaterTurnsToSteamAtRestWithANudgeInNoList) {
  build();
  const ParticleDescription water = movingWater();
  const Orvane::FluidParticle before = particle(water);
  const int index = mFluids->changeGradualWaterParticleToSteamFluidType(ZC::FT_STEAM, water);
  ASSERT_GE(index, 0);
  const ParticleDescription steam(ZC::FT_STEAM, index);
  const Orvane::FluidParticle& p = particle(steam);
  EXPECT_EQ(p.mPosition, before.mPosition);
  // Both positions are the source's current one, so none of its motion is left in their
  // difference; the old previous position (9.8, 5.1) is dropped.
  EXPECT_EQ(p.mPreviousPosition, before.mPosition);
  EXPECT_EQ(p.mVelocity, Vector2(0.1f, 0.1f));
  EXPECT_EQ(p.mForce, Vector2(0.1f, 0.1f));
  EXPECT_EQ(p.mSize, before.mSize);
  EXPECT_EQ(p.mTemperature, 0.0f);
  EXPECT_EQ(p.mDensity, 0.0f);
  EXPECT_EQ(p.mLifetime, -1.0f);
  // Steam belongs to no cell until the next grid update, so code that runs before it must not use
  // this index to look up a list.
  EXPECT_EQ(p.mCellIndex, -1);
  EXPECT_FALSE(particle(water).mAlive);
  const std::vector<ParticleDescription>& list = listAt(before.mCellIndex);
  EXPECT_EQ(std::count(list.begin(), list.end(), water), 0);
  EXPECT_EQ(std::count(list.begin(), list.end(), steam), 0);
  // The grid update files the new particle, and exactly once.
  mFluids->_updateFluidGrid();
  EXPECT_EQ(std::count(listOf(steam).begin(), listOf(steam).end(), steam), 1);
}

// Every change, so that each is held to the same failure rules.
using Change = int (Fluids::*)(int, const ParticleDescription&);
// A new change method with this signature should be added here, so that the two tests below cover
// it too.
const Change kChanges[] = {&Fluids::changeParticleToFluidType, &Fluids::changeGradualParticleToFluidType,
                           &Fluids::changeGradualToxicWaterParticleToOilFluidType,
                           &Fluids::changeGradualWaterParticleToSteamFluidType};

TEST_F(FluidsChangeTest, AChangeIntoAFullSetLeavesTheSourceAsItWas) {
  for (Change change : kChanges) {
    Fluids& fluids = build();
    // Fills every steam slot, 30 to a row and one unit apart: i = 65 lands at (6, 12). The rows
    // start at y = 10, away from the water at y = 5.
    for (int i = 0; i < ZC::NUM_PARTICLES; ++i) add(ZC::FT_STEAM, 1.0f + i % 30, 10.0f + i / 30);
    const ParticleDescription water = movingWater();
    const Orvane::FluidParticle before = particle(water);
    // With no free slot the change must fail before it touches the source; otherwise the water
    // would be lost with nothing in its place.
    EXPECT_EQ((fluids.*change)(ZC::FT_STEAM, water), -1);
    const Orvane::FluidParticle& p = particle(water);
    EXPECT_TRUE(p.mAlive);
    EXPECT_EQ(p.mPosition, before.mPosition);
    EXPECT_EQ(p.mVelocity, before.mVelocity);
    EXPECT_EQ(p.mCellIndex, before.mCellIndex);
    EXPECT_EQ(std::count(listOf(water).begin(), listOf(water).end(), water), 1);
    // The two are the moving particle and its neighbour.
    EXPECT_EQ(fluids.getParticlesForFluid(ZC::FT_WATER)->mLiveCount, 2);
  }
}

TEST_F(FluidsChangeTest, ASourceThatDoesNotLiveOrATargetThatIsNoFluidChangesNothing) {
  for (Change change : kChanges) {
    Fluids& fluids = build();
    const ParticleDescription water = movingWater();
    const ParticleDescription gone = add(ZC::FT_WATER, 20.0f, 5.0f);
    // The description still names a valid slot, but the particle in it is dead.
    fluids.removeParticle(gone);
    EXPECT_EQ((fluids.*change)(ZC::FT_OIL, gone), -1);
    // This index is one past the last slot, so it has to be refused before the particle is looked
    // up.
    EXPECT_EQ((fluids.*change)(ZC::FT_OIL, ParticleDescription(ZC::FT_WATER, ZC::NUM_PARTICLES)), -1);
    EXPECT_EQ((fluids.*change)(ZC::FT_OIL, ParticleDescription(9, 0)), -1);
    EXPECT_EQ((fluids.*change)(-1, water), -1);
    EXPECT_EQ((fluids.*change)(6, water), -1);
    // A refused change must not even mark the target fluid as having particles.
    EXPECT_FALSE(fluids.mFluids[ZC::FT_OIL].hasParticles);
    EXPECT_EQ(fluids.getParticlesForFluid(ZC::FT_OIL)->mLiveCount, 0);
    EXPECT_TRUE(particle(water).mAlive);
  }
}

TEST_F(FluidsChangeTest, ContactsGoToTheLastBehaviourOfAPair) {
  Fluids& fluids = build();
  std::vector<Records> first, second;
  RecordingCallback* earlier = record(ZC::FT_WATER, ZC::FT_TOXICWATER, first);
  // The same pair with its fluids swapped: the order of the two arguments makes no difference, so
  // this one takes the contacts over from the earlier behaviour.
  RecordingCallback* later = record(ZC::FT_TOXICWATER, ZC::FT_WATER, second);
  const ParticleDescription water = add(ZC::FT_WATER, 10.0f, 5.0f);
  const ParticleDescription toxic = add(ZC::FT_TOXICWATER, 11.0f, 5.0f);
  fluids.update(kDt);
  EXPECT_EQ(earlier->mCalls, 0);
  ASSERT_EQ(later->mCalls, 1);
  ASSERT_EQ(second[0].size(), size_t(1));
  const Fluids::FluidCollisionRecord& r = second[0][0];
  // The record has water first although the later behaviour was added with toxic water first, so a
  // callback can't rely on the order it was registered with.
  EXPECT_EQ(r.first, water);
  EXPECT_EQ(r.second, toxic);
  EXPECT_FLOAT_EQ(r.midpoint.x, 10.5f);
  EXPECT_FLOAT_EQ(r.midpoint.y, 5.0f);
  // The replaced behaviour stays in the list; it just hears of no more contacts.
  EXPECT_EQ(fluids.mBehaviors.size(), size_t(2));
  for (Fluids::CollisionBehavior* b : fluids.mBehaviors) EXPECT_TRUE(b->contacts.empty());
}

TEST_F(FluidsChangeTest, OnlyCloseContactsAreReportedAndOneBySearcher) {
  struct Case {
    std::vector<Vector2> toxic;
    size_t contacts;
  };
  // The distances are 1.7, 1.5 and 1.3, so the contact distance is at least 1.5 and below 1.7,
  // shorter than the reach of a pair.
  const Case cases[] = {
      {{Vector2(11.7f, 5.0f)}, 0},                       // a pair, but beyond the contact distance
      {{Vector2(11.5f, 5.0f)}, 1},                       // close
      {{Vector2(11.3f, 5.0f), Vector2(8.7f, 5.0f)}, 1},  // two close: the water reports one
  };
  for (const Case& c : cases) {
    Fluids& fluids = build();
    std::vector<Records> heard;
    record(ZC::FT_WATER, ZC::FT_TOXICWATER, heard);
    add(ZC::FT_WATER, 10.0f, 5.0f);
    for (const Vector2& at : c.toxic) add(ZC::FT_TOXICWATER, at.x, at.y);
    fluids.update(kDt);
    // Every toxic particle pairs with the water, even the one too far off for a contact. In the
    // last case the two toxic ones are 2.6 apart and make no third pair.
    EXPECT_EQ(fluids.mPairCount, unsigned(c.toxic.size()));
    // Without contacts the callback is not invoked and heard stays empty, so heard[0] may be read
    // only after this check.
    EXPECT_EQ(heard.empty() ? size_t(0) : heard[0].size(), c.contacts) << c.toxic[0].x;
  }
}

TEST_F(FluidsChangeTest, AStepWithoutContactsInvokesNoBehaviour) {
  Fluids& fluids = build();
  std::vector<Records> heard, general;
  RecordingCallback* callback = record(ZC::FT_WATER, ZC::FT_TOXICWATER, heard);
  auto* everything = new RecordingCallback([&general](Records& r) { general.push_back(r); });
  fluids.mGeneralContactCallback = Orvane::SharedPtr<Orvane::Callback>(everything);
  add(ZC::FT_WATER, 10.0f, 5.0f);
  // Two waters one unit apart are near enough for a contact, but they are not the pair the
  // behaviour is for; the toxic particle is 19 away from the nearer one.
  add(ZC::FT_WATER, 11.0f, 5.0f);
  add(ZC::FT_TOXICWATER, 30.0f, 5.0f);
  fluids.update(kDt);
  EXPECT_EQ(callback->mCalls, 0);
  // The general list is never filled, so its callback always hears of nothing.
  ASSERT_EQ(everything->mCalls, 1);
  EXPECT_TRUE(general[0].empty());
}

TEST_F(FluidsChangeTest, ACallbackMayChangeTheParticlesItHearsOf) {
  Fluids& fluids = build();
  int changed = -1;
  auto* behaviour = new Fluids::CollisionBehavior();
  behaviour->callback = Orvane::SharedPtr<Orvane::Callback>(new RecordingCallback([&](Records& r) {
    // The change runs inside update, while the list is being handed out, and takes away a particle
    // that the list names.
    for (const Fluids::FluidCollisionRecord& c : r)
      changed = fluids.changeGradualToxicWaterParticleToOilFluidType(ZC::FT_OIL, c.second);
  }));
  fluids.addCollisionBehavior(ZC::FT_WATER, ZC::FT_TOXICWATER, behaviour);
  add(ZC::FT_WATER, 10.0f, 5.0f);
  const ParticleDescription toxic = add(ZC::FT_TOXICWATER, 11.0f, 5.0f);
  fluids.update(kDt);
  // Run after the change because pairs found earlier in the step may still name the dead toxic
  // particle.
  fluids.applyParticleConstraints();
  ASSERT_GE(changed, 0);
  EXPECT_FALSE(particle(toxic).mAlive);
  const ParticleDescription oil(ZC::FT_OIL, changed);
  EXPECT_TRUE(particle(oil).mAlive);
  fluids.update(kDt);
  EXPECT_EQ(fluids.mPairCount, 1u);
  // The second step searches afresh and finds the oil where the toxic particle was, so the changed
  // particle takes part like any other.
  EXPECT_EQ(fluids.mPairs[0].second, oil);
}

TEST_F(FluidsChangeTest, ABehaviourForNoFluidPairIsKeptButNeverFilled) {
  Fluids& fluids = build();
  // Capturing has to start before the call, or its error line would be missed.
  testing::internal::CaptureStderr();
  fluids.addCollisionBehavior(1, 6, new Fluids::CollisionBehavior());
  EXPECT_EQ(countLines(testing::internal::GetCapturedStderr(), "ERROR"), size_t(1));
  EXPECT_EQ(fluids.mBehaviors.size(), size_t(1));
  // No slot of the table points to the behaviour, so no contact can reach it, though the list
  // above still holds it.
  for (Fluids::CollisionBehavior* b : fluids.mBehaviorTable) EXPECT_EQ(b, nullptr);
  // A null behaviour is not added, so the list keeps its one entry.
  fluids.addCollisionBehavior(1, 1, nullptr);
  EXPECT_EQ(fluids.mBehaviors.size(), size_t(1));
}

}  // namespace
