// Generators: what they take, what kills them, the kill faces, re-emission at their rate, the
// queue a full fluid set holds back, the meters, and the relay drain's generator link.
#include <gtest/gtest.h>

#include <string>

#include "Graphics/Particles/FluidParticleSet.h"
#include "world/objects/Door.h"
#include "world/objects/Generator.h"
#include "world/objects/Spout.h"
#include "ObjectStepFixture.h"
#include "WorldStepFixture.h"

using Orvane::Vector2;
using Zelvo::Generator;
using ZelvoTest::props;

namespace {

// Drives a generator through direct calls in a test world and reads its fields back. Particles go
// in through addParticles, which either counts them, kills the generator or leaves them alone, and
// getParticleData returns the count and resets it. The update steps of a sixtieth of a second move
// the on-timer, the gear and the emission queue, which puts fluid back into the world's sets. The
// relay fixture at the end places a spout in front of the same generator and checks what the link
// changes on both sides.
const float kGeneratorDt = 1.0f / 60.0f;

class GeneratorTest : public ZelvoTest::WorldStepTest {
protected:
  // Ties the object to the world by hand: mWorld is set and the raw pointer goes into mObjects.
  // The list holds pointers, so a returned reference stays good when later calls make the list
  // grow.
  template <class T>
  T& adopt(T* object, const char* name) {
    object->setName(name);
    object->mWorld = &world();
    world().mObjects.push_back(object);
    return *object;
  }
  // Skips init, so no object file is read and the generator has no sprites, gear or meters. What a
  // test sees comes from the constructor and the given list.
  Generator& generator(const Orvane::PropertyList& list) {
    Generator& g = adopt(new Generator(centre(32, 32), 0, Vector2(1, 1)), "generator");
    g.setProperties(list);
    return g;
  }
  // The shipped generator, with its gear and meters.
  Generator& loadedGenerator() {
    Generator& g = adopt(new Generator(centre(32, 32), 0, Vector2(1, 1)), "generator");
    g.init("/Zelvo/Objects/generator.hs", Orvane::PropertyList(), Orvane::SharedPtr<Orvane::Callback>());
    return g;
  }
  // A null sprite or one with no animation gives an empty string, so a comparison with a name
  // fails instead of crashing.
  static std::string playing(const Orvane::Sprite* sprite) {
    return sprite && sprite->getCurrentAnimation() ? sprite->getCurrentAnimation()->getName() : "";
  }
  // Walks the slots up to the highest live one and skips dead ones. The bound is read again on
  // each pass, so a removal that lowers it ends the loop without leaving a live particle behind.
  void clear(int fluid) {
    Orvane::FluidParticleSet* set = world().mFluids->getParticlesForFluid(fluid);
    for (int i = 0; i <= set->mHighestLiveIndex; ++i)
      if (set->mParticles[size_t(i)].mAlive)
        world().mFluids->removeParticle(Zelvo::ParticleDescription(fluid, i));
  }
  void step(Generator& g, int n) {
    for (int i = 0; i < n; ++i) g.update(kGeneratorDt);
  }
};

TEST_F(GeneratorTest, TakesRefusesOrDies) {
  struct Case {
    const char* what;
    const char* allowed;  // nullptr: no AllowedFluids key
    // Written straight into mTemperatureSetting after the properties; the rows use 0 for neutral,
    // 1 for hot, 2 for cold and 3 for any.
    unsigned setting;
    int fluid;
    float temperature;
    bool consumed, killed;
    // Carries the sign of the temperature that killed: oil at 0.5 leaves 1 and at -0.5 leaves -1.
    // Neutral oil under the cold setting is fatal too, but its temperature of 0 leaves 0, so
    // mKilled has to be read as well.
    float killValue;
    int counted;
  };
  const Case cases[] = {
      {"an empty set dies on anything", nullptr, 3, ZC::FT_WATER, 0, true, true, 0, 0},
      {"water at any temperature under neutral", "water", 0, ZC::FT_WATER, 3.5f, true, false, 0, 1},
      {"cold water under neutral", "water", 0, ZC::FT_WATER, -6, true, false, 0, 1},
      {"oil slightly warm under neutral", "oil", 0, ZC::FT_OIL, 0.5f, true, true, 1, 0},
      {"oil slightly cold under neutral", "oil", 0, ZC::FT_OIL, -0.5f, true, true, -1, 0},
      {"oil at exactly 0 under neutral", "oil", 0, ZC::FT_OIL, 0, true, false, 0, 1},
      {"hot oil under hot", "oil", 1, ZC::FT_OIL, 0.5f, true, false, 0, 1},
      {"neutral oil under cold", "oil", 2, ZC::FT_OIL, 0, true, true, 0, 0},
      {"oil under any", "oil water", 3, ZC::FT_OIL, -9, true, false, 0, 1},
      {"a word that names no fluid means water", "lava", 0, ZC::FT_WATER, 0, true, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new generator for each row, because a kill lasts and would spoil the rows after it.
    Generator& g = generator(c.allowed ? props({{"AllowedFluids", c.allowed}}) : Orvane::PropertyList());
    g.mTemperatureSetting = c.setting;
    // The result tells whether the particle is used up, not whether it was welcome: the killing
    // rows return true as well.
    EXPECT_EQ(c.consumed, g.addParticles(c.fluid, 1, c.temperature));
    EXPECT_EQ(c.killed, g.mKilled);
    EXPECT_EQ(c.killValue, g.mKillValue);
    // Reading has a side effect. This call returns the count and clears it, so the same call on
    // the next line must give 0.
    EXPECT_EQ(c.counted, g.getParticleData());
    EXPECT_EQ(0, g.getParticleData()) << "the count starts again";
    EXPECT_EQ(c.counted > 0, g.mIsOn);
  }
}

TEST_F(GeneratorTest, RefusedFluidsAreNeitherTakenNorFatal) {
  Generator& g = generator(props({{"AllowedFluids", "water"}}));
  // Steam is not among the accepted fluids, and a wrong fluid would normally kill. The entry in
  // the refused set turns that into a plain false that leaves the generator alive.
  g.mRefusedFluids.insert(ZC::FT_STEAM);
  EXPECT_FALSE(g.addParticles(ZC::FT_STEAM, 1, 0));
  EXPECT_FALSE(g.mKilled);
  // One below the first fluid and one past the last: numbers outside the range are turned down
  // without a kill.
  EXPECT_FALSE(g.addParticles(-1, 1, 0));
  EXPECT_FALSE(g.addParticles(ZC::NUM_FLUID_TYPES, 1, 0));
  EXPECT_FALSE(g.mKilled);
}

TEST_F(GeneratorTest, AfterTheKillTheRightFluidStaysAndTheWrongOneIsUsedUp) {
  Generator& g = generator(props({{"AllowedFluids", "water"}}));
  // Oil at temperature 0 is the wrong fluid for a water generator, so it is used up, kills, and
  // leaves a kill value of 0.
  ASSERT_TRUE(g.addParticles(ZC::FT_OIL, 1, 0));
  ASSERT_TRUE(g.mKilled);
  // After the kill the results swap round: accepted water is now left in the world, while toxic
  // water is still used up. Neither is counted.
  EXPECT_FALSE(g.addParticles(ZC::FT_WATER, 1, 0));
  EXPECT_TRUE(g.addParticles(ZC::FT_TOXICWATER, 1, 0));
  EXPECT_EQ(0, g.getParticleData());
  EXPECT_EQ(0.0f, g.mKillValue) << "a later hot particle does not change the kill";
  // The sign of 9 would give 1, so the 0 that remains shows that the first kill's value is kept.
  g.addParticles(ZC::FT_OIL, 1, 9);
  EXPECT_EQ(0.0f, g.mKillValue);
}

TEST_F(GeneratorTest, KillsShowOnEveryMeter) {
  struct Case {
    int fluid;
    float temperature;
    const char* face;
  };
  for (const Case& c : {Case{ZC::FT_OIL, 0.5f, "HEAT_KILL"}, Case{ZC::FT_OIL, -0.5f, "COLD_KILL"},
                        Case{ZC::FT_TOXICWATER, 0, "GOO_KILL"}}) {
    SCOPED_TRACE(c.face);
    Generator& g = loadedGenerator();
    // Guards the loop below, which would pass without checking a thing if the object file had
    // given no meters.
    ASSERT_EQ(2u, g.mMeterSprites.size());
    // With oil accepted at neutral only, the first two rows die of the temperature and the third
    // of the fluid itself, which picks the goo face although its temperature is 0.
    g.mAcceptedFluids = {ZC::FT_OIL};
    g.mTemperatureSetting = Generator::TS_Neutral;
    ASSERT_TRUE(g.addParticles(c.fluid, 1, c.temperature));
    // The meters are stored as indices into mSprites, not as pointers.
    for (int index : g.mMeterSprites) EXPECT_EQ(c.face, playing(g.mSprites[size_t(index)].sprite));
  }
}

TEST_F(GeneratorTest, MetersWiggleOneOfFourOrOneOfTwoWhenWon) {
  Generator& g = loadedGenerator();
  for (bool win : {false, true}) {
    // Collected afresh for each value of win, so a winning name that turns up in an ordinary
    // round, or the reverse, breaks the equality.
    std::set<std::string> seen;
    // The draw is random, so it is repeated until a missing name is no accident: with an even draw
    // among four, one name stays away for 200 calls with a chance of (3/4)^200, about 1e-25.
    for (int i = 0; i < 200; ++i) {
      g.playRandomMeterAnimation(win);
      for (int index : g.mMeterSprites) seen.insert(playing(g.mSprites[size_t(index)].sprite));
    }
    const std::set<std::string> expected =
        win ? std::set<std::string>{"WIGGLE_WIN_0", "WIGGLE_WIN_1"}
            : std::set<std::string>{"WIGGLE_0", "WIGGLE_1", "WIGGLE_2", "WIGGLE_3"};
    EXPECT_EQ(expected, seen);
  }
}

TEST_F(GeneratorTest, TheGearTurnsWhileFedAndStops) {
  Generator& g = loadedGenerator();
  Orvane::Sprite* gear = g.mSprites[size_t(g.mGearSpriteIndex)].sprite;
  const float rest = gear->getLocalAngle();
  step(g, 10);
  EXPECT_EQ(rest, gear->getLocalAngle()) << "an unfed gear stands";
  // One accepted particle is enough to switch the generator on for a limited time; the rest of the
  // test watches that time run out.
  ASSERT_TRUE(g.addParticles(ZC::FT_WATER, 1, 0));
  step(g, 1);
  // The gear turns at 5 radians a second, so one step adds 5/60, about 0.083.
  EXPECT_NEAR(rest + 5 * kGeneratorDt, gear->getLocalAngle(), 1e-5)
      << "full speed while the timer is above a second";
  // 125 more steps make 126 since the particle, or 2.1 seconds, by which time the generator has
  // switched itself off.
  step(g, 2 * 60 + 5);
  EXPECT_FALSE(g.mIsOn);
  // Taken after the switch-off, so that the angle covered while running does not matter and
  // further movement would show.
  const float stopped = gear->getLocalAngle();
  step(g, 10);
  EXPECT_EQ(stopped, gear->getLocalAngle());
}

TEST_F(GeneratorTest, ReEmitsAtItsTruncatedRate) {
  // The rate is cut to a whole number: 2.9 becomes 2, which makes a particle due every 30 steps.
  // SpawnOffset is what turns re-emission on.
  Generator& g = generator(props({{"AllowedFluids", "water"},
                                  {"SpawnOffset", "0 2"},
                                  {"ParticlesPerSecond", "2.9"},
                                  {"SpawnDirection", "0 1"},
                                  {"ParticleSpeed", "3"}}));
  ASSERT_TRUE(g.mReEmit);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(g.addParticles(ZC::FT_WATER, 1, 0));
  // Looks at the head without taking it; the queue still holds all five further down.
  EXPECT_EQ(ZC::FT_WATER, g.nextFluidInQueue());
  // The first due particle only finds the fluids.
  const int before = live(ZC::FT_WATER);
  // Just past the first due time at step 30. That turn is spent on finding the fluids, so the live
  // count and the queue stay as they were.
  step(g, 31);
  EXPECT_EQ(before, live(ZC::FT_WATER));
  EXPECT_EQ(world().mFluids, g.mFluids);
  EXPECT_EQ(5u, g.mEmissionQueue.size());
  step(g, 44);  // 75 steps: due at 30 and 60; 2.9 per second would have made three due
  EXPECT_EQ(before + 1, live(ZC::FT_WATER));
  // Of the four due times the first emitted nothing, so three particles are out and two of the
  // five are still queued.
  step(g, 45);  // 120 steps: due at 90 and 120 as well
  EXPECT_EQ(before + 3, live(ZC::FT_WATER));
  EXPECT_EQ(2u, g.mEmissionQueue.size());
}

TEST_F(GeneratorTest, ReEmittedParticlesLeaveAlongTheTurnedDirection) {
  Generator& g = generator(props({{"AllowedFluids", "oil"},
                                  {"SpawnOffset", "1 0"},
                                  {"ParticlesPerSecond", "60"},
                                  {"SpawnDirection", "1 0"},
                                  {"ParticleSpeed", "6"}}));
  // A quarter turn carries the local x axis onto the world's y axis, so both the offset (1, 0) and
  // the direction (1, 0) should come out as (0, 1).
  g.setLocalAngle(1.5707963f);
  // Set in advance, since otherwise the first due particle would only look up the fluids and the
  // single step below would emit nothing.
  g.mFluids = world().mFluids;
  ASSERT_TRUE(g.addParticles(ZC::FT_OIL, 1, 0));
  step(g, 1);
  Orvane::FluidParticleSet* set = world().mFluids->getParticlesForFluid(ZC::FT_OIL);
  // With exactly one live particle, the highest live index must be the one just emitted.
  ASSERT_EQ(1, set->mLiveCount);
  const Orvane::FluidParticle& p = set->mParticles[size_t(set->mHighestLiveIndex)];
  EXPECT_NEAR(g.getWorldPosition().x, p.mPosition.x, 1e-4);
  EXPECT_NEAR(g.getWorldPosition().y + 1, p.mPosition.y, 1e-4);
  // Speed is held as the distance between the current and previous positions: 6 units a second
  // over one step is 0.1.
  EXPECT_NEAR(6 * kGeneratorDt, p.mPosition.y - p.mPreviousPosition.y, 1e-4);
  EXPECT_EQ(0.0f, p.mTemperature);
}

TEST_F(GeneratorTest, WithoutSpawnOffsetNothingIsQueued) {
  // A rate without a SpawnOffset does not start re-emission. At 60 per second 120 steps would have
  // emptied a queue of five, and -1 means that there is no head.
  Generator& g = generator(props({{"AllowedFluids", "water"}, {"ParticlesPerSecond", "60"}}));
  const int before = live(ZC::FT_WATER);
  for (int i = 0; i < 5; ++i) g.addParticles(ZC::FT_WATER, 1, 0);
  step(g, 120);
  EXPECT_EQ(-1, g.nextFluidInQueue());
  EXPECT_EQ(before, live(ZC::FT_WATER));
}

TEST_F(GeneratorTest, AFullFluidSetKeepsTheQueueHead) {
  // An offset of "0 0" still counts as given, because the presence of the key decides and not its
  // value.
  Generator& g = generator(
      props({{"AllowedFluids", "toxicwater"}, {"SpawnOffset", "0 0"}, {"ParticlesPerSecond", "60"}}));
  g.mFluids = world().mFluids;
  // Fills the set until addParticle returns a negative index, its sign that there is no room.
  while (world().mFluids->addParticle(ZC::FT_TOXICWATER, 1, centre(10, 10), 0) >= 0) {
  }
  ASSERT_TRUE(g.addParticles(ZC::FT_TOXICWATER, 1, 0));
  // A particle falls due on each of these steps and finds the set full. The failed attempts must
  // leave the head in the queue, or the fluid would be lost.
  step(g, 3);
  EXPECT_EQ(ZC::FT_TOXICWATER, g.nextFluidInQueue()) << "the particle waits for room";
  clear(ZC::FT_TOXICWATER);
  step(g, 1);
  EXPECT_EQ(-1, g.nextFluidInQueue());
  // The set was emptied first, so the one live particle is the one that had been waiting.
  EXPECT_EQ(1, live(ZC::FT_TOXICWATER));
}

TEST_F(GeneratorTest, BadPropertiesAreRefused) {
  testing::internal::CaptureStderr();
  // Warnings have to pass the logger's threshold, or the captured text would hold no refusals to
  // count.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  // This generator has no sprites, so each index is out of range, even 0. The other values contain
  // a part that is not finite.
  Generator& g = generator(props({{"SpawnOffset", "nan 1"},
                                  {"ParticleSpeed", "inf"},
                                  {"SpawnDirection", "1 nan"},
                                  {"GearSpriteIndex", "4"},
                                  {"GeneratorSprites", "0 3"}}));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(g.mReEmit);
  // A refused value leaves the field as it was, here 1 and (1, 1), and the other keys are still
  // read.
  EXPECT_EQ(1.0f, g.mParticleSpeed);
  EXPECT_EQ(Vector2(1, 1), g.mSpawnDirection);
  EXPECT_EQ(-1, g.mGearSpriteIndex);
  EXPECT_TRUE(g.mMeterSprites.empty());
  // The two meter indices are refused one by one with a line each, while a bad vector gives a
  // single line for the whole key.
  for (const char* key : {"SpawnOffset", "ParticleSpeed", "SpawnDirection", "GearSpriteIndex 4",
                          "GeneratorSprites 0", "GeneratorSprites 3"})
    EXPECT_EQ(1u, countLines(log, key)) << key;
}

TEST_F(GeneratorTest, DoorsRegisterAndLeave) {
  Generator& g = generator(Orvane::PropertyList());
  Zelvo::Door& a = adopt(new Zelvo::Door(Vector2(), 0, Vector2(1, 1)), "a");
  Zelvo::Door& b = adopt(new Zelvo::Door(Vector2(), 0, Vector2(1, 1)), "b");
  // The link is made from the door's side but recorded on the generator's as well, in the order of
  // the calls.
  a.addGenerator(&g);
  b.addGenerator(&g);
  EXPECT_EQ((std::vector<Zelvo::Door*>{&a, &b}), g.mDoors);
  EXPECT_TRUE(b.removeGenerator(&g));
  // The second removal finds nothing and says so with false, without disturbing the link to the
  // other door.
  EXPECT_FALSE(b.removeGenerator(&g));
  EXPECT_EQ(std::vector<Zelvo::Door*>{&a}, g.mDoors);
  // The generator keeps raw door pointers, so the notice must drop the entry before the door goes
  // away.
  g.notifyObjectDestroyed(&a);
  EXPECT_TRUE(g.mDoors.empty());
}

class RelayToGeneratorTest : public GeneratorTest {
protected:
  // The spout gets the world's fluids in its constructor, unlike the generator, which looks them
  // up later.
  Zelvo::Spout& spout(const Orvane::PropertyList& list) {
    Zelvo::Spout& s = adopt(new Zelvo::Spout(centre(20, 20), 0, Vector2(1, 1), world().mFluids), "spout");
    s.setProperties(list);
    return s;
  }
};

TEST_F(RelayToGeneratorTest, SharedSettingsAndBlockedFluids) {
  struct Case {
    const char* what;
    const char* spoutAllowed;
    const char* spoutTemperature;
    const char* generatorAllowed;
    bool share;
    // Steam and water shut each other out at the link. In these rows a generator that accepts
    // steam leaves water both refused and blocked at the spout, while one that accepts water
    // leaves steam blocked at the spout and refuses nothing.
    std::set<ZC::FluidType> accepted, refused, blocked;
    unsigned setting;
  };
  const Case cases[] = {
      {"shared: the spout's fluids and temperature", "oil", "hot", nullptr, true, {ZC::FT_OIL}, {}, {}, 1},
      {"steam accepted blocks water",
       nullptr,
       nullptr,
       "steam",
       true,
       {ZC::FT_STEAM},
       {ZC::FT_WATER},
       {ZC::FT_WATER},
       3},
      {"water accepted blocks steam; not shared",
       nullptr,
       nullptr,
       "water",
       false,
       {ZC::FT_WATER},
       {},
       {ZC::FT_STEAM},
       3},
      {"the level's fluids are not overridden",
       "oil",
       "cold",
       "water",
       false,
       {ZC::FT_WATER},
       {},
       {ZC::FT_STEAM},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Orvane::PropertyList list = props({{"SpoutType", "relaydrain"}});
    // The keys are added only where the row names them, so that a missing key is tested and not an
    // empty value.
    if (c.spoutAllowed) list["AllowedFluids"] = Orvane::Property(c.spoutAllowed);
    if (c.spoutTemperature) list["FluidTemperature"] = Orvane::Property(c.spoutTemperature);
    Zelvo::Spout& s = spout(list);
    Generator& g = generator(c.generatorAllowed ? props({{"AllowedFluids", c.generatorAllowed}})
                                                : Orvane::PropertyList());
    // Both sides have their properties before they are linked, and the sets are checked straight
    // afterwards: the link itself does the work, with no update step needed.
    s.addGenerator(&g, c.share);
    EXPECT_TRUE(s.hasGenerator(&g));
    EXPECT_EQ(c.accepted, g.mAcceptedFluids);
    EXPECT_EQ(c.refused, g.mRefusedFluids);
    EXPECT_EQ(c.blocked, s.mBlockedFluids);
    EXPECT_EQ(c.setting, g.mTemperatureSetting);
  }
}

TEST_F(RelayToGeneratorTest, ARelayDrainFeedsItsFirstGenerator) {
  Zelvo::Spout& relay = spout(props({{"SpoutType", "relaydrain"}}));
  Zelvo::Spout& touch = spout(props({{"SpoutType", "touchspout"}}));
  Generator& first = generator(props({{"AllowedFluids", "water"}}));
  Generator& second = generator(props({{"AllowedFluids", "water"}}));
  relay.addGenerator(&first, false);
  relay.addGenerator(&second, false);
  bool remove = false;
  // The flag starts false here and true before the second collision, so in both cases the handler
  // has to write its answer.
  relay.particleHasCollided(world().mFluids, add(ZC::FT_WATER, centre(20, 20)), 0, remove);
  EXPECT_TRUE(remove) << "no connected spout: the generator alone decides";
  EXPECT_EQ(1, first.getParticleData());
  // The second generator accepts water too, yet gets nothing: a particle goes to the first one
  // linked.
  EXPECT_EQ(0, second.getParticleData());
  relay.addConnectedSpout(&touch, 1.0f);
  remove = true;
  relay.particleHasCollided(world().mFluids, add(ZC::FT_WATER, centre(20, 20)), 0, remove);
  EXPECT_FALSE(remove) << "a connected spout that refuses keeps it from the generator";
  // The read above had already cleared the count, so 0 means that this second particle did not
  // arrive.
  EXPECT_EQ(0, first.getParticleData());
  // The notice alone ends the link to the first generator, and the second stays linked until it is
  // removed.
  relay.notifyObjectDestroyed(&first);
  EXPECT_FALSE(relay.hasGenerator(&first));
  EXPECT_TRUE(relay.removeGenerator(&second));
  EXPECT_FALSE(relay.removeGenerator(&second));
}

}  // namespace
