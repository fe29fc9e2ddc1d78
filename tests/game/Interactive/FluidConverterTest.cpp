// The fluid converter: its keys and fluid list, taps on static and dynamic converters, and the
// handle and sign animations of a switch as the shipped dynamic converter plays them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/objects/FluidConverter.h"
#include "Math/VectorTools.h"
#include "ObjectStepFixture.h"

using Orvane::Vector2;
using Zelvo::FluidConverter;
using ZelvoTest::props;

namespace {

// Two kinds of converter are used: one given only keys, for checking how they are read and how a
// static one behaves, and one loaded from the shipped dynamic definition, whose handle and sign
// sprites the switching tests need. Time moves only through step(), and untilIdle() records the
// route a switch takes.
class FluidConverterTest : public ZelvoTest::ObjectStepTest {
protected:
  FluidConverter& converter(const Orvane::PropertyList& list) {
    FluidConverter& c = adopt(new FluidConverter(Vector2(0, 0), 0, Vector2(1, 1)));
    c.setProperties(list);
    return c;
  }

  // The level list is applied over the definition's own keys, which lets a test take away a
  // fluid's sign by setting its sprite index to -1.
  FluidConverter& loaded(const Orvane::PropertyList& level = Orvane::PropertyList()) {
    FluidConverter& c = adopt(new FluidConverter(Vector2(0, 0), 0, Vector2(1, 1)));
    c.init("/Zelvo/Objects/converter_dynamic.hs", level, Orvane::SharedPtr<Orvane::Callback>());
    return c;
  }

  // Steps until the converter is idle (at most 300 steps); the states it went through.
  std::vector<int> untilIdle(FluidConverter& c, std::vector<int>* fluids = nullptr) {
    // Consecutive repeats are folded, so this holds the order of states and not their length. The
    // state at the time of the call is seen only if it lasts through the first step. When fluids
    // is given, it gets one entry for each state, read at the first step that shows it.
    std::vector<int> states;
    // The limit makes a converter that never settles fail the caller's comparison instead of
    // hanging the test.
    for (int i = 0; i < 300; ++i) {
      step(1);
      if (states.empty() || states.back() != c.mSwitchState) {
        states.push_back(c.mSwitchState);
        if (fluids) fluids->push_back(c.getCurrentFluid());
      }
      if (c.mSwitchState == FluidConverter::SS_Idle) break;
    }
    return states;
  }

  static bool shows(const FluidConverter& c, int fluid) {
    // Works only for a fluid that has a sign: an index of -1 would become a huge subscript here,
    // so the tests that remove signs do not call this.
    const Orvane::Sprite* s = c.mSprites[size_t(c.mFluidSpriteIndices[fluid])].sprite;
    return s->isVisible();
  }
};

// Without keys the converter is static and holds water. Numbered fluids replace the single key and
// are read up to the first gap, so FluidType2 without FluidType1 is ignored. A starting fluid
// outside the list falls back to the first entry, and an unknown type to static.
TEST_F(FluidConverterTest, KeysGiveTheListTypeAndStartingFluid) {
  struct Case {
    const char* name;
    Orvane::PropertyList list;
    std::vector<ZC::FluidType> fluids;
    int current;
    int type;
  } cases[] = {
      {"no keys", Orvane::PropertyList(), {ZC::FT_WATER}, ZC::FT_WATER, FluidConverter::CT_Static},
      {"one fluid", props({{"FluidType", "oil"}}), {ZC::FT_OIL}, ZC::FT_OIL, FluidConverter::CT_Static},
      {"numbered with a start",
       props({{"FluidType0", "oil"},
              {"FluidType1", "steam"},
              {"StartingFluidType", "steam"},
              {"ConverterType", "Dynamic"}}),
       {ZC::FT_OIL, ZC::FT_STEAM},
       ZC::FT_STEAM,
       FluidConverter::CT_Dynamic},
      {"start not in the list",
       props({{"FluidType0", "oil"}, {"FluidType1", "steam"}, {"StartingFluidType", "toxicwater"}}),
       {ZC::FT_OIL, ZC::FT_STEAM},
       ZC::FT_OIL,
       FluidConverter::CT_Static},
      {"gap after the first",
       props({{"FluidType0", "blackooze"}, {"FluidType2", "oil"}}),
       {ZC::FT_BLACKOOZE},
       ZC::FT_BLACKOOZE,
       FluidConverter::CT_Static},
      {"numbered replace the single",
       props({{"FluidType", "oil"}, {"FluidType0", "steam"}}),
       {ZC::FT_STEAM},
       ZC::FT_STEAM,
       FluidConverter::CT_Static},
      {"unknown type",
       props({{"ConverterType", "spinning"}}),
       {ZC::FT_WATER},
       ZC::FT_WATER,
       FluidConverter::CT_Static},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FluidConverter& f = converter(c.list);
    EXPECT_EQ(c.fluids, f.mFluidTypes);
    EXPECT_EQ(c.current, f.getCurrentFluid());
    EXPECT_EQ(c.type, f.mConverterType);
    // Only a dynamic converter can be tapped, so the flag has to follow the type read from the
    // keys.
    EXPECT_EQ(c.type == FluidConverter::CT_Dynamic, f.mInteractive);
    EXPECT_EQ(Zelvo::IOT_FluidConverter, f.mType);
  }
}

TEST_F(FluidConverterTest, StoredPropertiesKeepOnlyTheNewNumberedFluids) {
  FluidConverter& f =
      converter(props({{"FluidType0", "oil"}, {"FluidType1", "steam"}, {"FluidType2", "water"}}));
  // The new list is shorter than the old one. If the old FluidType1 and FluidType2 stayed stored,
  // a later reading would find toxicwater, steam and water instead of toxicwater alone.
  f.setProperties(props({{"FluidType0", "toxicwater"}, {"StartingFluidType", "toxicwater"}}));
  EXPECT_EQ("toxicwater", f.mProperties.getValueForKey("FluidType0")->asString());
  EXPECT_FALSE(f.mProperties.keyExists("FluidType1"));
  EXPECT_FALSE(f.mProperties.keyExists("FluidType2"));
  EXPECT_EQ(std::vector<ZC::FluidType>{ZC::FT_TOXICWATER}, f.mFluidTypes);
}

TEST_F(FluidConverterTest, StaticConverterIgnoresTaps) {
  // Two fluids are listed so that a tap wrongly taken would have somewhere to go and would show as
  // steam.
  FluidConverter& f = converter(props({{"FluidType0", "oil"}, {"FluidType1", "steam"}}));
  f.handleTouchDown(Vector2(0, 0));
  step(120);
  EXPECT_EQ(FluidConverter::SS_Idle, f.mSwitchState);
  EXPECT_EQ(ZC::FT_OIL, f.getCurrentFluid());
  EXPECT_EQ(0, f.mHandleAngle);
}

TEST_F(FluidConverterTest, TapSwitchesThroughTheSignAnimations) {
  FluidConverter& f = loaded();
  ASSERT_EQ(FluidConverter::CT_Dynamic, f.mConverterType);
  ASSERT_TRUE(f.mInteractive);
  // The first sign comes in before the converter takes taps.
  EXPECT_EQ(FluidConverter::SS_Appearing, f.mSwitchState);
  // This tap falls while the first sign is still coming in and must be dropped, not kept for
  // later: the converter then settles with water still showing.
  f.handleTouchDown(Vector2(0, 0));
  EXPECT_EQ(FluidConverter::SS_Appearing, f.mSwitchState);
  EXPECT_EQ((std::vector<int>{FluidConverter::SS_Appearing, FluidConverter::SS_Idle}), untilIdle(f));
  EXPECT_TRUE(shows(f, ZC::FT_WATER));
  EXPECT_FALSE(shows(f, ZC::FT_OIL));

  const Orvane::Sprite* handle = f.mSprites[size_t(f.mHandleSpriteIndex)].sprite;
  // Read while the handle is at rest, as the base from which its turned positions are worked out.
  const Vector2 rest = f.mHandleRestPosition;
  // Starting from water, three taps go through the whole list and wrap round to water again.
  const ZC::FluidType order[] = {ZC::FT_OIL, ZC::FT_STEAM, ZC::FT_WATER};
  for (ZC::FluidType next : order) {
    SCOPED_TRACE(next);
    const int before = f.getCurrentFluid();
    f.handleTouchDown(Vector2(0, 0));
    step(20);
    // The handle turns 2.5 degrees a step in the negative direction, so 20 steps give -50 degrees,
    // about -0.873 radians.
    EXPECT_NEAR(-20 * 2.5f * 0.017453292f, f.mHandleAngle, 1e-4f);
    EXPECT_NEAR(f.mHandleAngle, handle->getLocalAngle(), 1e-6f);
    // The handle's position turns with its angle about the converter's origin, so it swings like a
    // lever instead of spinning in place.
    const Vector2 turned = Orvane::VectorTools::rotate(rest, f.mHandleAngle);
    EXPECT_NEAR(turned.x, handle->getLocalPosition().x, 1e-5f);
    EXPECT_NEAR(turned.y, handle->getLocalPosition().y, 1e-5f);
    std::vector<int> fluids;
    // Recording begins 20 steps into the turn, so the first state listed is the one still under
    // way.
    const std::vector<int> states = untilIdle(f, &fluids);
    EXPECT_EQ((std::vector<int>{FluidConverter::SS_TurningBack, FluidConverter::SS_Returning,
                                FluidConverter::SS_Appearing, FluidConverter::SS_Idle}),
              states);
    // The fluid changes when "OUT" ends.
    EXPECT_EQ((std::vector<int>{before, before, next, next}), fluids);
    EXPECT_TRUE(shows(f, next));
    EXPECT_FALSE(shows(f, before));
    EXPECT_EQ(0, f.mHandleAngle);
  }
}

TEST_F(FluidConverterTest, FluidWithoutASignSwitchesAtTheTurnAndGoesIdle) {
  struct Case {
    const char* name;
    Orvane::PropertyList level;
  } cases[] = {
      {"no signs at all",
       props({{"SpriteIndexWater", "-1"}, {"SpriteIndexOil", "-1"}, {"SpriteIndexSteam", "-1"}})},
      {"old fluid has none", props({{"SpriteIndexWater", "-1"}})},
      {"new fluid has none", props({{"SpriteIndexOil", "-1"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FluidConverter& f = loaded(c.level);
    // Lets any opening sign animation finish, since a tap before that would be ignored.
    untilIdle(f);
    ASSERT_EQ(FluidConverter::SS_Idle, f.mSwitchState);
    f.handleTouchDown(Vector2(0, 0));
    const std::vector<int> states = untilIdle(f);
    // Just the last state is compared, because the states passed through may differ with which of
    // the two fluids lacks a sign.
    EXPECT_EQ(FluidConverter::SS_Idle, states.back());
    EXPECT_EQ(ZC::FT_OIL, f.getCurrentFluid());
    EXPECT_EQ(0, f.mHandleAngle);
    // A second tap proves that the converter did not get stuck: it starts to turn at once and goes
    // on from oil to steam.
    f.handleTouchDown(Vector2(0, 0));
    EXPECT_EQ(FluidConverter::SS_TurningBack, f.mSwitchState);
    untilIdle(f);
    EXPECT_EQ(ZC::FT_STEAM, f.getCurrentFluid());
  }
}

}  // namespace
