// Portal doors: feeding from their generators, increments and overflow, firing through the
// release spout, finishing, and the light bank (fill order, shares, colours, flashing, the
// finished animation and the lights drawn).
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/SpriteBatch.h"
#include "world/objects/Door.h"
#include "world/objects/Generator.h"
#include "world/objects/Spout.h"
#include "ObjectStepFixture.h"
#include "WorldStepFixture.h"

using Orvane::Color;
using Orvane::Vector2;
using Zelvo::Door;
using Zelvo::Generator;
using ZelvoTest::props;

namespace {

// Follows a portal door from the particles its generators receive to the lights it shows.
// Particles are put into a generator, the door's next update collects them as increments, and
// firing hands those to the release spout. Once the requirement is met and nothing is left to
// pour, the door counts as finished and its lights change to an animation. The tests update the
// door alone, at a fixed sixtieth of a second, so timings can be counted in steps. Several of them
// set fields directly to start from a state that would take many steps to reach.
const float kDt = 1.0f / 60.0f;

class DoorTest : public ZelvoTest::WorldStepTest {
protected:
  template <class T>
  T& adopt(T* object, const std::string& name) {
    // The name, the world pointer and the entry in the object list are set by hand here, because
    // these objects do not come from a level.
    object->setName(name);
    object->mWorld = &world();
    world().mObjects.push_back(object);
    return *object;
  }
  Door& door(const Orvane::PropertyList& list = Orvane::PropertyList()) {
    Door& d = adopt(new Door(Vector2(), 0, Vector2(1, 1)), "door");
    d.setProperties(list);
    return d;
  }
  Generator& generator(const char* fluids = "water") {
    Generator& g = adopt(new Generator(Vector2(), 0, Vector2(1, 1)), "generator");
    g.setProperties(props({{"AllowedFluids", fluids}}));
    return g;
  }
  // A door fed by n generators of the given fluids.
  Door& fedDoor(int n, const char* fluids = "water") {
    Door& d = door();
    for (int i = 0; i < n; ++i) d.addGenerator(&generator(fluids));
    return d;
  }
  // Fills the generator only; the door learns of the particles in its next update. The fluid is
  // water, so the input's generator has to allow water.
  static void deliver(Door& d, size_t input, int count) {
    for (int i = 0; i < count; ++i) d.mInputs[input].generator->addParticles(ZC::FT_WATER, 1, 0);
  }
  // Updates the door and nothing else in the world, so generators and spouts do not advance by
  // themselves.
  static void step(Door& d, int n) {
    for (int i = 0; i < n; ++i) d.update(kDt);
  }
  Zelvo::Spout& releaseSpout() {
    Zelvo::Spout& s = adopt(new Zelvo::Spout(centre(32, 32), 0, Vector2(1, 1), world().mFluids), "release");
    s.setProperties(props({{"SpoutType", "portalspout"}}));
    return s;
  }
};

TEST_F(DoorTest, RequirementsShareTwentyBetweenTheInputs) {
  struct Case {
    int inputs, required;
  };
  // The division drops the remainder: 20 / 3 gives 6 per input, so three inputs need 18 particles
  // in all and not 20.
  for (const Case& c : {Case{1, 20}, Case{2, 10}, Case{3, 6}, Case{4, 5}, Case{5, 4}}) {
    Door& d = fedDoor(c.inputs);
    for (const Door::InputData& input : d.mInputs) EXPECT_EQ(c.required, input.required) << c.inputs;
  }
}

TEST_F(DoorTest, FeedingQueuesIncrementsUpToTheRequirement) {
  struct Case {
    const char* what;
    int inputs;
    std::vector<std::vector<int> > steps;  // per step, particles per input
    std::vector<int> increments;
    bool full;
    int overflow;
  };
  const Case cases[] = {
      {"25 in one step queue 20", 1, {{25}}, {20}, true, 5},
      {"two steps of five", 1, {{5}, {5}}, {5, 5}, false, 0},
      {"after the requirement only received grows", 1, {{20}, {3}, {2}}, {20}, true, 5},
      {"exactly the rest", 1, {{19}, {1}}, {19, 1}, true, 0},
      {"three inputs of six", 3, {{6, 6, 6}}, {6, 6, 6}, true, 0},
      {"the last input that delivers decides", 3, {{6, 2, 0}}, {6, 2}, false, 0},
  };
  // An increment holds what one input delivered in one step, capped at what is still required.
  // With 25 delivered against 20, the queue gets 20 and the other 5 count as overflow. After that,
  // further particles raise the overflow and queue nothing. An input that delivered nothing adds
  // no zero entry.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Door& d = fedDoor(c.inputs);
    for (const std::vector<int>& counts : c.steps) {
      for (size_t i = 0; i < counts.size(); ++i) deliver(d, i, counts[i]);
      step(d, 1);
    }
    EXPECT_EQ(c.increments, std::vector<int>(d.mIncrements.begin(), d.mIncrements.end()));
    EXPECT_EQ(c.full, d.isWaterFull());
    EXPECT_EQ(c.overflow, d.getOverflow());
    // getIncrement gives the front of the queue, which is the oldest increment.
    EXPECT_EQ(c.increments.empty() ? 0 : c.increments[0], d.getIncrement());
  }
}

TEST_F(DoorTest, AFinishedDoorStopsFeeding) {
  Door& d = fedDoor(1);
  // With the door already on, the particles stay uncollected: neither the queue nor the received
  // count changes.
  d.mIsOn = true;
  deliver(d, 0, 4);
  step(d, 1);
  EXPECT_TRUE(d.mIncrements.empty());
  EXPECT_EQ(0, d.mInputs[0].received);
}

TEST_F(DoorTest, OutFirePoursAtTheSupplyTemperatures) {
  struct Case {
    unsigned setting;
    float temperature;
  };
  for (const Case& c : {Case{Generator::TS_Hot, 4}, Case{Generator::TS_Cold, -4},
                        Case{Generator::TS_Neutral, 0}, Case{Generator::TS_Any, 0}}) {
    SCOPED_TRACE(c.setting);
    Door& d = fedDoor(1, "oil");
    d.mInputs[0].generator->mTemperatureSetting = c.setting;
    Zelvo::Spout& s = releaseSpout();
    d.addSpout(&s);
    d.mInputs[0].generator->addParticles(ZC::FT_OIL, 1, c.temperature == 0 ? 0.0f : c.temperature);
    // Lets the door collect the generator's particle, which queues an increment of 1.
    step(d, 1);
    d.mIncrements.push_back(3);
    d.outFire();
    EXPECT_TRUE(d.mIncrements.empty());
    // The whole queue goes out in one call: 1 from the generator and 3 pushed by hand make 4
    // particles.
    ASSERT_EQ(4u, s.mParticleQueue.size());
    EXPECT_EQ(ZC::FT_OIL, s.mParticleQueue.back().fluid);
    // The temperature follows the generator's setting: 4 for hot, -4 for cold, and 0 for both
    // neutral and any.
    EXPECT_EQ(c.temperature, s.mParticleQueue.back().temperature);
  }
}

TEST_F(DoorTest, OutFireWithoutASpoutEmptiesTheQueue) {
  Door& d = fedDoor(1);
  d.mIncrements = {5, 6};
  EXPECT_FALSE(d.isSpoutActive());
  // Without a release spout the increments are dropped, not kept for later; left in the queue they
  // would hold up checkFinish.
  d.outFire();
  EXPECT_TRUE(d.mIncrements.empty());
}

TEST_F(DoorTest, CheckFinish) {
  struct Case {
    const char* what;
    bool full;
    bool queued;
    int spout;  // 0 none, 1 idle, 2 pouring, 3 pouring but blocked
    bool finished;
    bool active;
  };
  const Case cases[] = {
      {"not full", false, false, 0, false, false},
      {"full, increments waiting", true, true, 1, false, true},
      {"full, no spout", true, false, 0, true, false},
      {"full, idle spout", true, false, 1, true, false},
      {"full, spout still pouring", true, false, 2, false, true},
      {"full, blocked spout", true, false, 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Door& d = fedDoor(1);
    // The flag is set directly and no update runs, so checkFinish alone decides the outcome.
    d.mWaterFull = c.full;
    if (c.queued) d.mIncrements.push_back(4);
    if (c.spout) {
      Zelvo::Spout& s = releaseSpout();
      d.addSpout(&s);
      // Three queued particles make the spout count as pouring.
      if (c.spout >= 2) s.addParticles(ZC::FT_WATER, 3, 0);
      // A blocked mouth makes the spout count as inactive although particles are still queued, so
      // the door can finish instead of waiting for a spout that cannot empty.
      s.mMouthBlocked = c.spout == 3;
    }
    d.checkFinish();
    EXPECT_EQ(c.finished, d.mIsOn);
    // Waiting increments count as activity even when the spout itself is idle, as in the second
    // case.
    EXPECT_EQ(c.active, d.isSpoutActive());
  }
}

TEST_F(DoorTest, ADoorForgetsWhatIsDestroyed) {
  Door& d = fedDoor(2);
  Zelvo::Spout& s = releaseSpout();
  d.addSpout(&s);
  // The pointer is taken first, because the input that holds it goes away with the generator.
  Generator* first = d.mInputs[0].generator;
  d.notifyObjectDestroyed(&s);
  EXPECT_EQ(nullptr, d.mReleaseSpout);
  d.notifyObjectDestroyed(first);
  EXPECT_FALSE(d.hasGenerator(first));
  EXPECT_EQ(1u, d.getGenerators().size());
  d.mIncrements = {3};
  // Firing after the spout is gone must take the path without a spout and not use the old pointer.
  d.outFire();
  EXPECT_TRUE(d.mIncrements.empty());
}

TEST_F(DoorTest, FillOrderOfBothLayouts) {
  Door& grid = door();
  Door& strips = door();
  // Filling in the strip corners is what selects the strip layout; their positions do not matter
  // to the fill order.
  strips.mStripCorners[0] = {Vector2(), Vector2()};
  strips.mStripCorners[1] = {Vector2(), Vector2()};
  struct Case {
    int position, grid, strips;
  };
  // The grid fills five lights at a time, starting with 15 to 19, then from 10 on, and reaches 4
  // at position 19. The strips run down from 9 to 0 and then down from 19 to 10. Position 20 lies
  // past the last light, yet both layouts still give a valid index for it.
  for (const Case& c : {Case{0, 15, 9}, Case{4, 19, 5}, Case{5, 10, 4}, Case{19, 4, 10}, Case{20, 5, 9}}) {
    EXPECT_EQ(c.grid, grid.lightForPosition(c.position)) << c.position;
    EXPECT_EQ(c.strips, strips.lightForPosition(c.position)) << c.position;
  }
}

TEST_F(DoorTest, SharesLightFloorFloorCeilAndAllOnceEveryInputIsComplete) {
  struct Case {
    const char* what;
    std::vector<int> delivered;
    int lit;
  };
  const Case cases[] = {
      {"5 of 6 each", {5, 5, 5}, 5 + 5 + 5},
      {"the last input's share is 7", {0, 0, 6}, 7},
      {"all complete", {6, 6, 6}, 20},
      {"two complete", {6, 6, 0}, 12},
  };
  // A third of 20 lights is 6.67, so the shares are 6, 6 and 7. With 5 of 6 delivered, the last
  // share shows 7 x 5 / 6 = 5.83, cut to 5. The shares add up to 19, so the full 20 come from a
  // separate rule that applies once the three inputs are complete.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Door& d = fedDoor(3);
    for (size_t i = 0; i < 3; ++i) deliver(d, i, c.delivered[i]);
    // Lights come on one after another, so the door gets ten seconds to catch up with its target.
    step(d, 600);
    EXPECT_EQ(c.lit, d.mLitCount);
  }
}

TEST_F(DoorTest, LightsComeOnOneEveryTwoSteps) {
  Door& d = fedDoor(1);
  deliver(d, 0, 20);
  step(d, 1);
  EXPECT_EQ(1, d.mLitCount);
  // Light 15 is the first position in the grid's fill order.
  EXPECT_TRUE(d.mLightStates[15]);
  step(d, 2);
  // One step is 0.0167 s and two are 0.033 s, so the timer is still running after the first and
  // has run out after the second; the light follows in the step after that.
  EXPECT_EQ(1, d.mLitCount) << "the step timer of 0.025 s runs out in the second step after";
  step(d, 1);
  EXPECT_EQ(2, d.mLitCount);
  step(d, 60);
  EXPECT_EQ(20, d.mLitCount);
  for (bool on : d.mLightStates) EXPECT_TRUE(on);
}

TEST_F(DoorTest, ColoursFollowTheLastInputsFluids) {
  struct Case {
    const char* fluids;
    Color bottom, top;
  };
  const Case cases[] = {
      {"water blackooze", Door::COLOR_BOTTOM_BLKOOZE, Door::COLOR_TOP_BLKOOZE},
      {"steam", Door::COLOR_BOTTOM_HEAT, Door::COLOR_TOP_HEAT},
      {"steam water", Door::COLOR_BOTTOM_COOL, Door::COLOR_TOP_COOL},
      {"oil", Door::COLOR_BOTTOM_COOL, Door::COLOR_TOP_COOL},
  };
  // Steam gives the heat colours on its own, but steam with water gives the cool ones, and black
  // ooze wins over water.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fluids);
    Door& d = door();
    // Colours that match no expected value, so a door that failed to set them could not pass.
    d.mBottomColor = d.mTopColor = Color(1, 2, 3, 4);
    d.addGenerator(&generator(c.fluids));
    EXPECT_EQ(c.bottom, d.mBottomColor);
    EXPECT_EQ(c.top, d.mTopColor);
  }
}

TEST_F(DoorTest, AFlashOfFifteenEndsWithTheFluidColours) {
  Door& d = fedDoor(1, "steam");
  const Color a(255, 32, 32, 255), b(128, 0, 0, 255);
  d.flashAllLights(a, b, ZC::NUM_FLASHES_ON_FAIL, true);
  step(d, 31);
  EXPECT_EQ(a, d.mBottomColor) << "the flash starts at its first colour";
  EXPECT_TRUE(d.mLightStates[0]);
  int offSwitches = 0;
  // The bound of 20 seconds ends the loop if the flash does not.
  for (int i = 0; i < 60 * 20 && d.mFlashesRemaining >= 1; ++i) {
    const bool wasOn = d.mLightStates[0];
    step(d, 1);
    // A flash is counted when light 0 goes from on to off; one light is enough, since the bank
    // flashes as a whole.
    offSwitches += wasOn && !d.mLightStates[0] ? 1 : 0;
  }
  EXPECT_EQ(15, offSwitches);
  EXPECT_EQ(Door::COLOR_BOTTOM_HEAT, d.mBottomColor);
  EXPECT_EQ(Door::COLOR_TOP_HEAT, d.mTopColor);
}

TEST_F(DoorTest, AFlashWithoutInputsKeepsItsColours) {
  Door& d = door();
  d.flashAllLights(Color(255, 32, 32, 255), Color(128, 0, 0, 255), 2, true);
  step(d, 60 * 5);
  EXPECT_EQ(0, d.mFlashesRemaining);
  // Green follows the same sum as red: 0 + 0.5 x 32 = 16. Without an input there is no fluid to
  // take a colour from, so the blend is left standing.
  EXPECT_EQ(Color(191, 16, 16, 255), d.mBottomColor) << "the last flash colour, 128 + trunc(0.5 x 127), stays";
}

TEST_F(DoorTest, TheNextLightBlinksAndLightFiveOnceAllAreLit) {
  Door& d = fedDoor(1);
  deliver(d, 0, 20);
  step(d, 60);
  ASSERT_EQ(20, d.mLitCount);
  std::vector<bool> seen;
  for (int i = 0; i < 4 * 31; ++i) {
    step(d, 1);
    // Light 5 is what the grid's fill order gives for position 20, the one after the last light.
    // The states are collected over about two seconds, and both on and off have to turn up.
    seen.push_back(d.mLightStates[5]);
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), false), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), true), seen.end());
}

TEST_F(DoorTest, DoorAnimationKeys) {
  struct Case {
    const char* value;
    int animation;
  };
  // The value is matched with its case, so "blink" is not "Blink"; unmatched values fall back to
  // 3, the same as Pulse.
  for (const Case& c :
       {Case{"Blink", 1}, Case{"BlinkAlt", 2}, Case{"Pulse", 3}, Case{"blink", 3}, Case{"", 3}}) {
    EXPECT_EQ(c.animation, door(props({{"DoorAnimation", c.value}})).mDoorAnimation) << c.value;
  }
}

TEST_F(DoorTest, FinishedAnimations) {
  struct Case {
    int animation;
    std::vector<int> afterOneTick;  // lights on after the first 0.15 s
  };
  // Start: 0-2, 6-8, 12-14, 18, 19 and 15.
  const Case cases[] = {
      {Door::LA_Blink, {}},
      {Door::LA_BlinkAlt, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}},
      {Door::LA_Pulse, {1, 2, 3, 7, 8, 9, 10, 13, 14, 15, 16, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation);
    Door& d = fedDoor(1);
    d.mDoorAnimation = c.animation;
    d.mIsOn = true;
    step(d, 9);  // 0.15 s: the first tick
    std::vector<int> on;
    for (int i = 0; i < Door::LIGHT_COUNT; ++i)
      if (d.mLightStates[size_t(i)]) on.push_back(i);
    // Blink turns the bank off, and the alternating kind leaves the odd lights on. The pulse moves
    // each lit light one place along within its group of five, wrapping at the end: 0-2 become
    // 1-3, 6-8 become 7-9, 12-14 become 13, 14 and 10, and 15, 18 and 19 become 16, 19 and 15.
    EXPECT_EQ(c.afterOneTick, on);
    EXPECT_EQ(2, d.mFinishedLightState);
  }
}

TEST_F(DoorTest, BadSpriteIndicesAreIgnored) {
  testing::internal::CaptureStderr();
  // The threshold is set to let warnings through, since the log is counted below.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  Door& d = door(props({{"DoorSpriteIndex", "3"}, {"LightUpperLeft", "0"}, {"LightLowerRight", "9"}}));
  const std::string log = testing::internal::GetCapturedStderr();
  // This door has no sprites, so an index of 0 is as much out of range as 3 or 9, and refused
  // indices read as -1.
  EXPECT_EQ(-1, d.mDoorSpriteIndex);
  EXPECT_EQ(-1, d.mLightLowerRightIndex);
  EXPECT_EQ(1u, countLines(log, "DoorSpriteIndex 3"));
  d.open();
  EXPECT_FALSE(d.mOpened) << "a door without a door sprite does not open";
}

// Drawn without a level, whose render targets would stand between the lights and the screen.
class DoorDrawTest : public ZelvoTest::ObjectStepTest {};

// The grid drawn headless: 4 pixels per unit, the rectangle from (-2, 2.5) to (2, -2.5).
TEST_F(DoorDrawTest, GridLightsAreDrawnInTheirRowColours) {
  Door& d = adopt(new Door(Vector2(), 0, Vector2(1, 1)));
  d.setProperties(Orvane::PropertyList());
  // The rectangle is 4 units wide and 5 high, so four columns of five lights get one square unit
  // each.
  d.mLightUpperLeft = Vector2(-2, 2.5f);
  d.mLightLowerRight = Vector2(2, -2.5f);
  for (int r = 0; r < 5; ++r) d.mLightStates[size_t(5 * 0 + r)] = true;  // column 0 lit
  Orvane::GraphicsGL::resetState();
  Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Orvane::SpriteBatch batch;
  batch.start();
  Vector2 centre(0, 0), size(16, 16);
  batch.setCameraProjectionMatrix(centre, size);
  d.drawLights(&batch, Zelvo::InteractiveObject::DL_Front);
  // The lights are only collected in the batch until the flush, so it has to come before the
  // pixels are read.
  batch.flush();
  const ZelvoTest::Image image = readBack();
  // Row r of column 0 has its centre at x = -1.5 and y = 2.5 - (r + 0.5); readBack rows go up.
  auto at = [&](float x, float y) { return image.at(int(32 + 4 * x), int(32 - 4 * y)); };
  const uint8_t* row1 = at(-1.5f, 1.0f);
  EXPECT_EQ(45, row1[0]);
  EXPECT_EQ(205, row1[1]) << "223 + trunc(0.25 x -74)";
  EXPECT_EQ(229, row1[2]);
  const uint8_t* row0 = at(-1.5f, 2.0f);
  // Row 0 shows the plain starting green of 223; row 1 is already a quarter of the way to the
  // other colour.
  EXPECT_EQ(223, row0[1]);
  // The last column, at x = 1.5, was not lit, so it has to show the off colour.
  const uint8_t* off = at(1.5f, 2.0f);
  EXPECT_EQ(Door::COLOR_OFF.g, off[1]);
  EXPECT_EQ(Door::COLOR_OFF.b, off[2]);
  Orvane::SpriteBatch back;
  back.start();
  d.drawLights(&back, Zelvo::InteractiveObject::DL_Back);
  // The layers are looked at before the flush, while anything added to the batch would still be in
  // them.
  for (const auto& layer : back.mLayers) EXPECT_TRUE(layer.second.empty()) << "nothing on the back layer";
  back.flush();
}

}  // namespace
