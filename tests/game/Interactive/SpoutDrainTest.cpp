// The spout's receiving side: drains, relay drains with their share ranges and their breaking by
// black ooze, the links a destroyed object leaves, and the particlinator from its definition file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/objects/FluidConverter.h"
#include "world/objects/Spout.h"
#include "world/objects/WaterBalloon.h"
#include "ObjectStepFixture.h"
#include "WorldStepFixture.h"

using Orvane::Vector2;
using Zelvo::Spout;
using ZelvoTest::props;

namespace {

const float kSpoutDrainDt = 1.0f / 60.0f;

// The cast is unchecked, so Record has to be the very type that the owner of the callback sends.
// Records are copied, so a test can read them after the call that reported them has returned.
template <class Record>
class Recorder : public Orvane::Callback {
public:
  void invoke(void* data) override { mRecords.push_back(*static_cast<Record*>(data)); }
  std::vector<Record> mRecords;
};

// Most tests here drive a spout by direct calls to its collision, update and notify methods
// instead of stepping the world, so each expectation follows from one known event. The explosion
// test also runs whole world steps at its end.
class SpoutDrainTest : public ZelvoTest::WorldStepTest {
protected:
  Spout& spout(const Orvane::PropertyList& list, Vector2 at = Vector2(0, 0)) {
    auto* s = new Spout(at, 0, Vector2(1, 1), world().mFluids);
    // The spout gets its world and joins the object list before its properties are set, so
    // property handling already finds it in place.
    s->mWorld = &world();
    world().mObjects.push_back(s);
    s->setProperties(list);
    return *s;
  }

  // A spout made from a shipped definition file, as the world loads it.
  Spout& loaded(const std::string& file, Vector2 at = Vector2(0, 0)) {
    Spout& s = spout(Orvane::PropertyList(), at);
    // The definition file supplies everything here: the spout starts with no properties, and the
    // extra list and the callback passed to init are both empty.
    s.init(file, Orvane::PropertyList(), Orvane::SharedPtr<Orvane::Callback>());
    return s;
  }

  template <class Record>
  Recorder<Record>* record(Orvane::SharedPtr<Orvane::Callback>& slot) {
    auto* recorder = new Recorder<Record>();
    // The slot owns the recorder from here on. The returned pointer is for reading only and is
    // valid as long as the slot holds this recorder.
    slot = Orvane::SharedPtr<Orvane::Callback>(recorder);
    return recorder;
  }

  // Offers one particle of fluid to the spout's first shape; whether it was to be removed.
  bool offer(Spout& s, int fluid, float temperature = 0, Vector2* after = nullptr) {
    const Zelvo::ParticleDescription d = add(fluid, s.getWorldPosition() + Vector2(0.1f, 0.1f));
    slot(d).mTemperature = temperature;
    bool remove = false;
    // The handler is called directly and answers through remove, which starts false, so an
    // untouched flag means that the particle was refused.
    s.particleHasCollided(world().mFluids, d, 0, remove);
    // The position has to be read before the particle is removed on the next line. Removing it
    // whatever the answer was keeps one offer from leaving a particle behind for the next.
    if (after) *after = slot(d).mPosition;
    world().mFluids->removeParticle(d);
    return remove;
  }

  // Gives an empty string for a null sprite or one without a current animation, so a comparison
  // with a name fails instead of crashing.
  static std::string playing(const Orvane::Sprite* s) {
    return s && s->getCurrentAnimation() ? s->getCurrentAnimation()->getName() : "";
  }
};

// The names are matched without regard to case, and "bucket" is another word for a relay drain. Of
// these types the touch spout alone is interactive and starts switched off.
TEST_F(SpoutDrainTest, SpoutTypeSetsTheTouchAndOnFlags) {
  struct Case {
    const char* text;
    int type;
    bool interactive, on;
  } cases[] = {{"openspout", Spout::SPT_OpenSpout, false, true},
               {"TouchSpout", Spout::SPT_TouchSpout, true, false},
               {"drain", Spout::SPT_Drain, false, true},
               {"bucket", Spout::SPT_RelayDrain, false, true},
               {"PortalSpout", Spout::SPT_PortalSpout, false, true},
               {"particlinator", Spout::SPT_Particlinator, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Spout& s = spout(props({{"SpoutType", c.text}}));
    EXPECT_EQ(c.type, s.mSpoutType);
    EXPECT_EQ(c.interactive, s.mInteractive);
    EXPECT_EQ(c.on, s.mIsOn);
    EXPECT_EQ(Zelvo::IOT_Spout, s.mType);
  }
}

TEST_F(SpoutDrainTest, DrainSwallowsWhileOnAndDeflectsWhileOff) {
  Spout& drain = spout(props({{"SpoutType", "drain"}}));
  drain.addShape(ZelvoTest::box(-1, -1, 1, 1));
  drain.updateShapes();
  EXPECT_TRUE(offer(drain, ZC::FT_WATER));
  EXPECT_TRUE(offer(drain, ZC::FT_BLACKOOZE));
  EXPECT_EQ(2, drain.mAbsorbedCount);
  drain.mIsOn = false;
  Vector2 after;
  EXPECT_FALSE(offer(drain, ZC::FT_WATER, 0, &after));
  // A spout that is off leaves the particle alive but moves it, so the position must differ from
  // where offer placed it, while the absorbed count stays at 2.
  EXPECT_NE(drain.getWorldPosition() + Vector2(0.1f, 0.1f), after);
  EXPECT_EQ(2, drain.mAbsorbedCount);
}

// Both ends of a range are inclusive. The first runs from 0 to a hundred times its share less one;
// each later one starts after the previous end and runs a hundred times its share further. Shares
// 0.3, 0.3, 0.4 give 0-29, 30-60 and 61-101, and since draws stop at 99 they catch 30, 31 and 39
// of them.
TEST_F(SpoutDrainTest, SharesBecomeRangesOfTheHundredDraws) {
  struct Case {
    std::vector<float> shares;
    std::vector<std::pair<int, int> > ranges;
    std::vector<int> draws;
  } cases[] = {
      {{0.5f, 0.5f}, {{0, 49}, {50, 100}}, {50, 50}},
      {{0.3f, 0.3f, 0.4f}, {{0, 29}, {30, 60}, {61, 101}}, {30, 31, 39}},
      {{0.7f}, {{0, 69}}, {70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shares.size());
    Spout& relay = spout(props({{"SpoutType", "relaydrain"}}));
    for (float share : c.shares) relay.addConnectedSpout(&spout(props({{"SpoutType", "openspout"}})), share);
    EXPECT_EQ(c.ranges, relay.mShareRanges);
    std::vector<int> draws(c.shares.size(), 0);
    // Tries each possible draw once, and the first range that holds it wins. With the single share
    // 0.7, draws 70 to 99 match nothing and are not counted.
    for (int d = 0; d < 100; ++d)
      for (size_t i = 0; i < relay.mShareRanges.size(); ++i)
        if (relay.mShareRanges[i].first <= d && d <= relay.mShareRanges[i].second) {
          ++draws[i];
          break;
        }
    EXPECT_EQ(c.draws, draws);
  }
}

TEST_F(SpoutDrainTest, RelayIntoATouchSpoutPassesOnlyWhileItIsHeld) {
  Spout& relay = spout(props({{"SpoutType", "relaydrain"}}), Vector2(2, 3));
  relay.setLocalAngle(0.5f);
  relay.setLocalScale(Vector2(1, 2));
  Spout& touch = spout(props({{"SpoutType", "touchspout"}, {"FluidType", "oil"}}));
  ASSERT_TRUE(touch.mInfinite);
  relay.addConnectedSpout(&touch, 1.0f);
  // Connecting a relay ends the touch spout's endless supply and leaves its queue empty, so from
  // now on it can pour just what the relay hands it.
  EXPECT_FALSE(touch.mInfinite);
  EXPECT_TRUE(touch.mParticleQueue.empty());
  auto* reports = record<Spout::SpoutCallbackData>(relay.mActivityCallback);
  Vector2 after;
  // With the touch spout not held, the relay refuses the particle and leaves it exactly where it
  // was, unlike a drain that is off, which moves it. Nothing is queued or reported.
  EXPECT_FALSE(offer(relay, ZC::FT_WATER, 0, &after));
  EXPECT_EQ(relay.getWorldPosition() + Vector2(0.1f, 0.1f), after);
  EXPECT_TRUE(touch.mParticleQueue.empty());
  EXPECT_TRUE(reports->mRecords.empty());

  touch.handleTouchDown(touch.getWorldPosition());
  EXPECT_TRUE(offer(relay, ZC::FT_WATER, 3.5f));
  ASSERT_EQ(1u, touch.mParticleQueue.size());
  // The queue keeps the fluid and temperature of the swallowed particle, water at 3.5, and not the
  // oil that the touch spout was set up with.
  EXPECT_EQ(ZC::FT_WATER, touch.mParticleQueue.front().fluid);
  EXPECT_EQ(3.5f, touch.mParticleQueue.front().temperature);
  ASSERT_EQ(1u, reports->mRecords.size());
  EXPECT_EQ(-1, reports->mRecords[0].fluid);
  EXPECT_EQ(&relay, reports->mRecords[0].spout);
  // The reported point is the local offset (0, -1) scaled by the y scale of 2, turned by 0.5
  // radians and added to the relay's position: about (2 + 0.96, 3 - 1.76) = (2.96, 1.24). The x
  // scale plays no part because the offset has no x.
  const Vector2 expected = Vector2(2, 3) + Vector2(std::sin(0.5f), -std::cos(0.5f)) * 2.0f;
  EXPECT_NEAR(expected.x, reports->mRecords[0].position.x, 1e-5f);
  EXPECT_NEAR(expected.y, reports->mRecords[0].position.y, 1e-5f);
  EXPECT_EQ(1, relay.mAbsorbedCount);
}

TEST_F(SpoutDrainTest, RelayHandsOnTheConverterFluid) {
  Spout& relay = spout(props({{"SpoutType", "relaydrain"}}));
  Spout& out = spout(props({{"SpoutType", "openspout"}}));
  relay.addConnectedSpout(&out, 1.0f);
  Zelvo::FluidConverter converter(Vector2(), 0, Vector2(1, 1));
  converter.setProperties(props({{"FluidType", "steam"}}));
  relay.mConverter = &converter;
  EXPECT_TRUE(offer(relay, ZC::FT_OIL));
  ASSERT_EQ(1u, out.mParticleQueue.size());
  EXPECT_EQ(ZC::FT_STEAM, out.mParticleQueue.front().fluid);
  // The converter is a local that dies with this test body, while the relay lives on in the world,
  // so the link is cut first.
  relay.mConverter = nullptr;
}

TEST_F(SpoutDrainTest, DestroyedLinksLeaveGapsAndNullPointers) {
  Spout& relay = spout(props({{"SpoutType", "relaydrain"}}));
  Spout* out[3] = {&spout(props({{"SpoutType", "openspout"}})), &spout(props({{"SpoutType", "openspout"}})),
                   &spout(props({{"SpoutType", "openspout"}}))};
  const float shares[3] = {0.3f, 0.3f, 0.4f};
  for (int i = 0; i < 3; ++i) relay.addConnectedSpout(out[i], shares[i]);
  Zelvo::FluidConverter converter(Vector2(), 0, Vector2(1, 1));
  Zelvo::WaterBalloon balloon(Vector2(), 0, Vector2(1, 1));
  relay.mConverter = &converter;
  relay.mBalloon = &balloon;

  // An object the relay has no link to must change nothing, so all three connections remain.
  Zelvo::InteractiveObject plain(Vector2(), 0, Vector2(1, 1), true, false);
  relay.notifyObjectDestroyed(&plain);
  EXPECT_EQ(3u, relay.mConnectedSpouts.size());
  // This only tells the relay that the spout is gone. The spout itself still exists, which lets
  // the test check later that its queue stayed empty.
  relay.notifyObjectDestroyed(out[1]);
  EXPECT_EQ((std::vector<Spout*>{out[0], out[2]}), relay.mConnectedSpouts);
  // The remaining ranges keep their numbers and are not closed up, so draws 30 to 60 now belong to
  // nobody.
  EXPECT_EQ((std::vector<std::pair<int, int> >{{0, 29}, {61, 101}}), relay.mShareRanges);
  relay.notifyObjectDestroyed(&converter);
  EXPECT_EQ(nullptr, relay.mConverter);
  relay.notifyObjectDestroyed(&balloon);
  EXPECT_EQ(nullptr, relay.mBalloon);

  // The draws of the removed range relay nothing.
  std::srand(11);
  // Predicts the outcome by making the relay's draws in advance from the same seed. This works as
  // long as each offer takes exactly one number from rand; a further draw inside offer would shift
  // the sequence and break the counts.
  std::vector<int> expected(2, 0);
  int gap = 0;
  for (int i = 0; i < 200; ++i) {
    const int d = std::rand() % 100;
    if (d <= 29) ++expected[0];
    if (d >= 61) ++expected[1];
    if (d >= 30 && d <= 60) ++gap;
  }
  std::srand(11);
  int absorbed = 0;
  for (int i = 0; i < 200; ++i) absorbed += offer(relay, ZC::FT_WATER) ? 1 : 0;
  EXPECT_EQ(expected[0], int(out[0]->mParticleQueue.size()));
  EXPECT_EQ(expected[1], int(out[2]->mParticleQueue.size()));
  EXPECT_TRUE(out[1]->mParticleQueue.empty());
  // A particle whose draw falls in the gap is not absorbed, so the relay swallows 200 less those.
  // The next check makes sure that the gap was hit at all.
  EXPECT_EQ(200 - gap, absorbed);
  EXPECT_GT(gap, 0);
}

TEST_F(SpoutDrainTest, BlackOozeBreaksAVacuumRelayOnce) {
  Spout& relay = loaded("/Zelvo/Objects/relay_spout.hs");
  // The rest of the test means something only if the definition file gives the relay a vacuum and
  // that vacuum starts on.
  ASSERT_GE(relay.mVacuumShapeIndex, 0);
  ASSERT_TRUE(relay.mVacuumOn);
  Spout& out = spout(props({{"SpoutType", "openspout"}}));
  relay.addConnectedSpout(&out, 1.0f);
  auto* states = record<Zelvo::InteractiveObject::ActiveStateCallbackData>(relay.mVacuumStateCallback);
  EXPECT_TRUE(offer(relay, ZC::FT_BLACKOOZE));
  EXPECT_TRUE(relay.mMouthBlocked);
  EXPECT_FALSE(relay.mVacuumOn);
  ASSERT_EQ(1u, states->mRecords.size());
  EXPECT_EQ(&relay, states->mRecords[0].object);
  EXPECT_EQ(1, states->mRecords[0].kind);
  EXPECT_FALSE(states->mRecords[0].on);
  // The second ooze is still accepted, but the vacuum is already broken, so no further state is
  // reported.
  EXPECT_TRUE(offer(relay, ZC::FT_BLACKOOZE));
  EXPECT_EQ(1u, states->mRecords.size());
  // Broken, it still relays.
  EXPECT_TRUE(offer(relay, ZC::FT_WATER));
  // Both oozes and the water arrived: the ooze that breaks the vacuum is passed on too.
  EXPECT_EQ(3u, out.mParticleQueue.size());

  // A relay made from properties alone treats black ooze like other fluid: it hands it on and its
  // mouth stays open.
  Spout& plain = spout(props({{"SpoutType", "relaydrain"}}));
  Spout& next = spout(props({{"SpoutType", "openspout"}}));
  plain.addConnectedSpout(&next, 1.0f);
  EXPECT_TRUE(offer(plain, ZC::FT_BLACKOOZE));
  EXPECT_FALSE(plain.mMouthBlocked);
  ASSERT_EQ(1u, next.mParticleQueue.size());
  EXPECT_EQ(ZC::FT_BLACKOOZE, next.mParticleQueue.front().fluid);
}

TEST_F(SpoutDrainTest, ParticlinatorShootsWhileFedThenBreaksOnce) {
  Spout& p = loaded("/Zelvo/Objects/particlinator.hs");
  ASSERT_EQ(Spout::SPT_Particlinator, p.mSpoutType);
  ASSERT_EQ(3u, p.mParticlinatorPieces.size());
  ASSERT_NE(nullptr, p.mParticleEmitter);
  const Orvane::Sprite* piece = p.mSprites[size_t(p.mParticlinatorPieces[0].spriteIndex)].sprite;

  ASSERT_TRUE(p.addParticles(ZC::FT_WATER, 3, 0));
  EXPECT_TRUE(groupPlayed(350));
  EXPECT_EQ(3u, p.mParticleQueue.size());
  p.update(kSpoutDrainDt);
  EXPECT_EQ("SHOOT", playing(piece));
  EXPECT_TRUE(p.mParticleEmitter->isActive());
  // Three particles at thirty a second last about a tenth of a second, or six steps. Forty steps
  // leave ample time for the shooting to end and the idle animation to return.
  for (int i = 0; i < 40; ++i) p.update(kSpoutDrainDt);
  EXPECT_EQ("IDLE", playing(piece));
  EXPECT_FALSE(p.mParticleEmitter->isActive());
  // Eaten at thirty a second, never poured.
  EXPECT_TRUE(p.mParticleQueue.empty());
  EXPECT_EQ(0, live(ZC::FT_WATER));

  EXPECT_TRUE(p.addParticles(ZC::FT_BLACKOOZE, 1, 0));
  // The ooze is accepted but not queued. It switches the spout off and starts the break at once,
  // without waiting for an update.
  EXPECT_TRUE(p.mParticleQueue.empty());
  EXPECT_FALSE(p.mIsOn);
  EXPECT_EQ("BREAK", playing(piece));
  const Orvane::SpriteAnimation* breaking = piece->getCurrentAnimation().get();
  for (int i = 0; i < 10; ++i) p.update(kSpoutDrainDt);
  const float elapsed = breaking->getCurrentTime();
  EXPECT_GT(elapsed, 0);
  EXPECT_TRUE(p.addParticles(ZC::FT_BLACKOOZE, 1, 0));
  // No update runs between the two readings, so the times can be compared exactly. A restarted
  // animation would show an earlier time.
  EXPECT_EQ(elapsed, piece->getCurrentAnimation()->getCurrentTime());
  EXPECT_FALSE(p.mFlaggedForRemoval);
  // The step limit makes a spout that never finishes breaking fail the test instead of hanging it.
  for (int i = 0; i < 40 && !p.mFlaggedForRemoval; ++i) p.update(kSpoutDrainDt);
  EXPECT_TRUE(p.mFlaggedForRemoval);
  EXPECT_EQ("BREAK", playing(piece));
  EXPECT_FALSE(p.addParticles(ZC::FT_WATER, 1, 0));
}

TEST_F(SpoutDrainTest, ParticlinatorExplodesWhenItsBreakEnds) {
  Spout& p = loaded("/Zelvo/Objects/particlinator.hs", centre(32, 32));
  auto* blasts = record<int>(world().mExplosionCallback);
  paint(0, 0, 63, 63, ZC::MT_ROCK);
  p.update(kSpoutDrainDt);
  // The box is 4 x 2: the blast reaches 4 from the mouth.
  const Vector2 mouth = p.getWorldMouthPosition(0);
  // One particle lies 0.05 inside the blast's reach and the other 0.05 outside it, on opposite
  // sides of the mouth, so a small change in the radius shows up.
  const Zelvo::ParticleDescription near = add(ZC::FT_WATER, mouth + Vector2(3.95f, 0));
  const Zelvo::ParticleDescription far = add(ZC::FT_WATER, mouth - Vector2(4.05f, 0));
  ASSERT_TRUE(p.addParticles(ZC::FT_BLACKOOZE, 1, 0));
  for (int i = 0; i < 60 && !p.mFlaggedForRemoval; ++i) p.update(kSpoutDrainDt);
  ASSERT_TRUE(p.mFlaggedForRemoval);
  EXPECT_EQ(std::vector<int>{1}, blasts->mRecords);
  EXPECT_FALSE(slot(near).mAlive);
  EXPECT_TRUE(slot(far).mAlive);
  EXPECT_EQ(Vector2(0, 0), slot(far).mForce) << "a bomb blast pushes nothing";
  EXPECT_EQ(ZC::MT_EMPTY, world().getMaterialForPosition(mouth + Vector2(0, 3.9f)));
  // Terrain is kept in cells, so this probe stands half a unit beyond the reach, not just past it
  // as the far particle does.
  EXPECT_EQ(ZC::MT_ROCK, world().getMaterialForPosition(mouth + Vector2(0, 4.5f)));
  // The spout is gone at the end of the step, and explodes only once.
  for (int i = 0; i < 5; ++i) world().update(kSpoutDrainDt);
  // The world's slot holds the recorder, so it outlasts the spout. The reference p must not be
  // used after these steps.
  EXPECT_EQ(1u, blasts->mRecords.size());
}

TEST_F(SpoutDrainTest, SpriteIndicesOutsideTheSpritesAreIgnored) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  testing::internal::CaptureStderr();
  Spout& s = loaded("/Zelvo/Objects/particlinator.hs");
  s.setProperties(
      props({{"DrainSprite", "7"}, {"ParticlinatorSprites", "2 9 -1"}, {"BreakAnimation", "A B C"}}));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(1u, countLines(log, "DrainSprite 7"));
  EXPECT_EQ(1u, countLines(log, "ParticlinatorSprites 9"));
  EXPECT_EQ(1u, countLines(log, "ParticlinatorSprites -1"));
  EXPECT_EQ(0, s.mDrainSprite);
  // Three pieces come from the file and the new list is added after them. Of 2, 9 and -1 only 2
  // names a sprite, so it becomes the fourth piece and takes the first break name, A. The refused
  // DrainSprite 7 leaves that index at 0.
  ASSERT_EQ(4u, s.mParticlinatorPieces.size());
  EXPECT_EQ(2, s.mParticlinatorPieces[3].spriteIndex);
  EXPECT_EQ("A", s.mParticlinatorPieces[3].breakAnimation);
  EXPECT_EQ("", s.mParticlinatorPieces[3].idleAnimation);
}

}  // namespace
