/*
 * Pins down the game's shared constants and lookups: fluid and storyline names, the fluid records,
 * single values and the editor palettes. The checks are mostly tables of input and expected result
 * and need no world. The logging test alone changes shared state, the logger's minimum severity,
 * and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "Utilities/Logger.h"
#include "game/ZC.h"

// Case is ignored but nothing else is: "oil " with its trailing space is unknown. Unknown and
// empty names fall back to water, so the result alone cannot tell them from a real "water".
TEST(ZC, FluidNamesAnyCase) {
  const std::pair<const char*, ZC::FluidType> cases[] = {
      {"water", ZC::FT_WATER},
      {"BurningOil", ZC::FT_BURNINGOIL},
      {"BURNINGOIL", ZC::FT_BURNINGOIL},
      {"bUrNiNgOiL", ZC::FT_BURNINGOIL},
      {"oil", ZC::FT_OIL},
      {"Steam", ZC::FT_STEAM},
      {"ToxicWater", ZC::FT_TOXICWATER},
      {"blackooze", ZC::FT_BLACKOOZE},
      {"", ZC::FT_WATER},
      {"lava", ZC::FT_WATER},
      {"oil ", ZC::FT_WATER},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, ZC::stringToFluidType(c.first)) << '"' << c.first << '"';
}

TEST(ZC, UnknownFluidNameIsLogged) {
  const int savedMinimum = Orvane::Logger::mMinimalSeverityToLog;
  // Set explicitly so that the warning gets through whatever level was in force before.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  const struct {
    const char* name;
    bool logged;
  } cases[] = {{"lava", true}, {"", true}, {"oil ", true}, {"Steam", false}, {"water", false}};
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    ZC::stringToFluidType(c.name);
    const std::string log = testing::internal::GetCapturedStderr();
    // The closing quote is part of the search, so the trailing space in "oil " has to appear in
    // the log as well.
    const std::string line = std::string("unknown fluid '") + c.name + "'";
    EXPECT_EQ(log.find(line) != std::string::npos, c.logged) << '"' << c.name << "\" " << log;
  }
  // The expectations above do not return on failure, so this line is reached. A fatal assertion in
  // the loop would skip it and leave the level changed for later tests.
  Orvane::Logger::mMinimalSeverityToLog = savedMinimum;
}

TEST(ZC, StorylineNames) {
  EXPECT_EQ("Brellow", ZC::storyLineToStr(ZC::SL_BRELLOW));
  EXPECT_EQ("Grimbo", ZC::storyLineToStr(ZC::SL_GRIMBO));
  EXPECT_EQ("zelvo", ZC::storyLineToStr(ZC::SL_ZELVO));
  EXPECT_EQ("vroon", ZC::storyLineToStr(ZC::SL_VROON));
  EXPECT_EQ("zelvo", ZC::storyLineToStr(static_cast<ZC::StorylineType>(2)));
}

// Each record sits at the index of its own fluid type, and the neighbour radius is the grid's.
TEST(ZC, FluidRecordsAreIndexedByTypeAndShareTheRadius) {
  for (int i = 0; i < ZC::NUM_FLUID_TYPES; ++i) {
    const ZC::FluidDescription& d = ZC::FluidDescriptions[i];
    EXPECT_EQ(i, d.type);
    EXPECT_EQ(ZC::H_DISTANCE, d.interactionRadius);
    EXPECT_FLOAT_EQ(d.interactionRadius * d.interactionRadius, d.interactionRadiusSqr);
    EXPECT_EQ(i == ZC::FT_BLACKOOZE, d.specialDraw == 1) << i;
    // Only black ooze ages its orphans.
    EXPECT_EQ(i != ZC::FT_BLACKOOZE, d.orphanParam1 > 999.0f) << i;
  }
  const ZC::FluidDescription& ooze = ZC::FluidDescriptions[ZC::FT_BLACKOOZE];
  EXPECT_EQ(-2.7f, ooze.gravityScale);
  EXPECT_EQ(36.0f, ooze.restDensity);
  EXPECT_EQ(Orvane::Color(58, 170, 254, 255), ooze.color6);
  EXPECT_EQ(22.0f, ZC::FluidDescriptions[ZC::FT_OIL].restDensity);
}

TEST(ZC, ConstantsWithExactMeaning) {
  // In a comparison with an unsigned limit a negative int is converted first, so -1 counts as
  // larger than 99999.
  static_assert(std::is_unsigned<decltype(ZC::maxCoins)>::value, "coins compare unsigned");
  EXPECT_EQ(99999u, ZC::maxCoins);
  EXPECT_EQ(10, ZC::Star2Coin);
  // Negative zero equals 0.0f, so the comparison below cannot see the sign; the two checks
  // together admit only -0.0f.
  EXPECT_TRUE(std::signbit(ZC::CAMERA_SCROLL_EXTRA_BUFFER));
  EXPECT_EQ(0.0f, ZC::CAMERA_SCROLL_EXTRA_BUFFER);
  EXPECT_EQ(ZC::H_DISTANCE * ZC::H_DISTANCE, ZC::H_DISTANCE_SQR);
  EXPECT_EQ(Orvane::Vector2(-10.0f, -10.0f), ZC::GRAVITY);
  EXPECT_EQ(Orvane::Color(255, 255, 255, 255), ZC::LevelEditorPalette[0]);
  EXPECT_EQ(Orvane::Color(254, 254, 254, 255), ZC::LevelEditorPalette2[0]);
  EXPECT_EQ(Orvane::Color(62, 0, 54, 255), ZC::LevelEditorPalette2[15]);
}

// A pixel of either palette decodes to its own index against that palette.
TEST(ZC, PalettesDecodeTheirOwnColours) {
  const Orvane::Color* palettes[] = {ZC::LevelEditorPalette, ZC::LevelEditorPalette2};
  for (const Orvane::Color* palette : palettes) {
    for (int i = 0; i < ZC::NumColorsInLevelEditorPalette; ++i) {
      // Starts outside the valid range so that an index left unwritten fails. Two equal colours in
      // a palette would fail too, as both would decode to one index.
      int index = -1;
      Orvane::Color::getClosestColor(palette[i], index, palette, ZC::NumColorsInLevelEditorPalette);
      EXPECT_EQ(i, index);
    }
  }
}
