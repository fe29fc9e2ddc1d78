/*
 * Holds the constant data the game reads by name: a parameter row per fluid, two editor palettes,
 * gravity and a set of offsets, plus two conversions between names and enum values. Fluids copies
 * row f into its fluid f when it is built, and also indexes its fluids by FluidType, so each row
 * must stand at the position of its own type. Because that is a copy, a later write to
 * FluidDescriptions reaches Fluids objects built afterwards and not those already running. The
 * rows are filled by position, so a value added or dropped in the middle shifts the meaning of
 * those after it.
 */
#include "ZC.h"

#include <algorithm>
#include <cctype>

#include "Utilities/Logger.h"

namespace ZC {

namespace {
// Fills the last four colour fields of steam and water. It is opaque black, alpha 255, so its
// value cannot be told from a real black such as oil's first colour.
const Orvane::Color kNone(0, 0, 0, 255);
// The third and fourth colours of black ooze, toxic water, oil and burning oil alike: a change
// here shows in four rows.
const Orvane::Color kHot1(253, 108, 1, 255);
const Orvane::Color kHot2(250, 201, 2, 255);
// The last two colours of toxic water, oil and burning oil; black ooze has blues of its own there.
// The two differ in green alone, 30 against 40.
const Orvane::Color kCold1(22, 30, 26, 255);
const Orvane::Color kCold2(22, 40, 26, 255);
// Black ooze is the one row without it: its three orphan values are 0.5, 0.8 and 0.0001.
constexpr float kNever = 9999999.0f;  // orphans of fluids with this parameter never age
}  // namespace

// Fields in declaration order: type, three textures, six colours, densityLow, densityHigh,
// particleSize, param4, interactionRadius(Sqr), gravityScale, mass, stiffness, nearStiffness,
// restDensity, viscosity, specialDraw, three orphan values, splash (flag, speed, probability,
// texture range), flagB, effect (speed range, probability, wobbles, jitter, sway, texture range).
FluidDescription FluidDescriptions[NUM_FLUID_TYPES] = {
    {FT_STEAM,
     {},
     {},
     {},
     Orvane::Color(200, 214, 221, 255),
     Orvane::Color(170, 187, 197, 255),
     kNone,
     kNone,
     kNone,
     kNone,
     0.2f,
     0.8f,
     3.0f,
     4.5f,
     H_DISTANCE,
     H_DISTANCE_SQR,
     1.0f,
     1.0f,
     3.0f,
     1000.0f,
     16.0f,
     0.4f,
     0,
     kNever,
     kNever,
     kNever,
     false,
     0.0f,
     0.0f,
     0,
     0,
     false,
     0.0f,
     0.0f,
     0.0f,
     false,
     1.0f,
     1.0f,
     0,
     0},
    {FT_WATER,
     {},
     {},
     {},
     Orvane::Color(86, 192, 225, 255),
     Orvane::Color(190, 240, 255, 255),
     kNone,
     kNone,
     kNone,
     kNone,
     0.5f,
     3.0f,
     0.2f,
     4.0f,
     H_DISTANCE,
     H_DISTANCE_SQR,
     1.0f,
     1.0f,
     3.0f,
     1000.0f,
     16.0f,
     0.2f,
     0,
     kNever,
     kNever,
     kNever,
     true,
     6.0f,
     0.1f,
     0,
     2,
     true,
     0.6f,
     2.0f,
     0.04f,
     true,
     8.0f,
     12.0f,
     0,
     2},
    {FT_BLACKOOZE,
     {},
     {},
     {},
     Orvane::Color(180, 21, 47, 255),
     Orvane::Color(133, 85, 185, 255),
     kHot1,
     kHot2,
     Orvane::Color(75, 117, 253, 255),
     Orvane::Color(58, 170, 254, 255),
     0.9f,
     1.3f,
     0.8f,
     2.5f,
     H_DISTANCE,
     H_DISTANCE_SQR,
     -2.7f,
     1.0f,
     9.0f,
     1000.0f,
     36.0f,
     0.6f,
     1,
     0.5f,
     0.8f,
     0.0001f,
     true,
     6.0f,
     0.1f,
     0,
     1,
     true,
     1.2f,
     2.5f,
     0.06f,
     true,
     0.0f,
     2.0f,
     2,
     4},
    {FT_TOXICWATER,
     {},
     {},
     {},
     Orvane::Color(146, 38, 148, 255),
     Orvane::Color(199, 121, 200, 255),
     kHot1,
     kHot2,
     kCold1,
     kCold2,
     0.5f,
     3.0f,
     0.2f,
     4.0f,
     H_DISTANCE,
     H_DISTANCE_SQR,
     1.0f,
     1.0f,
     3.0f,
     1000.0f,
     16.0f,
     0.2f,
     0,
     kNever,
     kNever,
     kNever,
     true,
     6.0f,
     0.1f,
     0,
     2,
     true,
     2.2f,
     5.0f,
     0.4f,
     false,
     8.0f,
     6.0f,
     0,
     4},
    {FT_OIL,
     {},
     {},
     {},
     Orvane::Color(0, 0, 0, 255),
     Orvane::Color(158, 134, 63, 255),
     kHot1,
     kHot2,
     kCold1,
     kCold2,
     0.5f,
     1.0f,
     0.2f,
     5.0f,
     H_DISTANCE,
     H_DISTANCE_SQR,
     1.0f,
     1.0f,
     3.0f,
     1000.0f,
     22.0f,
     0.6f,
     0,
     kNever,
     kNever,
     kNever,
     false,
     6.0f,
     0.1f,
     0,
     2,
     false,
     1.2f,
     1.5f,
     0.02f,
     true,
     1.0f,
     3.0f,
     2,
     4},
    {FT_BURNINGOIL,
     {},
     {},
     {},
     Orvane::Color(255, 66, 0, 255),
     Orvane::Color(255, 234, 0, 255),
     kHot1,
     kHot2,
     kCold1,
     kCold2,
     0.5f,
     3.0f,
     0.2f,
     4.0f,
     H_DISTANCE,
     H_DISTANCE_SQR,
     1.0f,
     1.0f,
     3.0f,
     1000.0f,
     16.0f,
     0.2f,
     0,
     kNever,
     kNever,
     kNever,
     true,
     6.0f,
     0.1f,
     0,
     2,
     true,
     5.2f,
     6.5f,
     0.2f,
     true,
     8.0f,
     16.0f,
     0,
     4},
};

// Sixteen colours, matched by index with the second palette below, so an entry inserted or moved
// in one must be inserted or moved in the other. A list longer than the declared count does not
// compile, but a shorter one need not be reported.
const Orvane::Color LevelEditorPalette[NumColorsInLevelEditorPalette] = {
    Orvane::Color(255, 255, 255, 255), Orvane::Color(112, 91, 49, 255),  Orvane::Color(241, 207, 122, 255),
    Orvane::Color(71, 71, 71, 255),    Orvane::Color(64, 208, 255, 255), Orvane::Color(25, 139, 38, 255),
    Orvane::Color(178, 8, 21, 255),    Orvane::Color(255, 234, 0, 255),  Orvane::Color(43, 33, 254, 255),
    Orvane::Color(0, 3, 143, 255),     Orvane::Color(20, 20, 20, 255),   Orvane::Color(126, 44, 0, 255),
    Orvane::Color(27, 72, 88, 255),    Orvane::Color(163, 74, 5, 255),   Orvane::Color(208, 8, 11, 255),
    Orvane::Color(80, 0, 71, 255),
};

// Entries 4 and 6 to 12 equal those of the first palette; the other eight are close variants, such
// as index 1, which goes from (112, 91, 49) to (92, 73, 37).
const Orvane::Color LevelEditorPalette2[NumColorsInLevelEditorPalette2] = {
    Orvane::Color(254, 254, 254, 255), Orvane::Color(92, 73, 37, 255),   Orvane::Color(237, 198, 103, 255),
    Orvane::Color(55, 55, 55, 255),    Orvane::Color(64, 208, 255, 255), Orvane::Color(34, 125, 30, 255),
    Orvane::Color(178, 8, 21, 255),    Orvane::Color(255, 234, 0, 255),  Orvane::Color(43, 33, 254, 255),
    Orvane::Color(0, 3, 143, 255),     Orvane::Color(20, 20, 20, 255),   Orvane::Color(126, 44, 0, 255),
    Orvane::Color(27, 72, 88, 255),    Orvane::Color(144, 56, 9, 255),   Orvane::Color(196, 3, 11, 255),
    Orvane::Color(62, 0, 54, 255),
};

// Fluids copies this into a member and gives the tweak table the address of that copy, so tweaking
// GRAVITY there leaves this constant as written.
const Orvane::Vector2 GRAVITY(-10.0f, -10.0f);
const Orvane::Vector2 PORTAL_TOUCH_SIZE_IN_GRID_CELLS(20.0f, 20.0f);
const Orvane::Vector2 VROON_PORTAL_TOUCH_SIZE_IN_GRID_CELLS(10.0f, 20.0f);
const Orvane::Vector2 MUDLO_SPOUT_OFFSET(-4.0f, 8.0f);
const Orvane::Vector2 MUDLO_OFFSET(-3.68f, -5.15f);
const Orvane::Vector2 VROON_OFFSET(-8.0f, -1.2f);
const Orvane::Vector2 VROON_EVIL_OBJ_OFFSET(5.0f, 0.5f);
const Orvane::Vector2 LINES_TILE_SPEED(0.001f, -0.0005f);
// Equal and opposite along y to the enter offset below, 1.1 against -1.1, so the two points lie
// 2.2 apart when both are added to the same position.
const Orvane::Vector2 TUBE_EXIT_OFFSET(0.0f, 1.1f);
const Orvane::Vector2 TUBE_ENTER_OFFSET(0.0f, -1.1f);
// The water and oil offsets share x and keep 20 units between them in y, 50 against 70.
const Orvane::Vector2 WATER_VS_OIL_OFFSET_WATER(0.0f, 50.0f);
const Orvane::Vector2 WATER_VS_OIL_OFFSET_OIL(0.0f, 70.0f);
const Orvane::Vector2 CUTINPOS1(1.0f, 1.0f);
const Orvane::Vector2 CUTINPOS2(1.0f, 1.0f);
const Orvane::Vector2 CUTINPOS3(1.0f, 1.0f);
const Orvane::Vector2 CUTINPOS4(1.0f, 1.0f);

// Matches the whole name without regard to case, so "BurningOil" gives FT_BURNINGOIL. Nothing is
// trimmed: a trailing space or an empty name ends in the fallback, and the caller cannot tell that
// result from a real "water" except by the log.
FluidType stringToFluidType(const std::string& name) {
  std::string lower = name;
  // std::tolower is undefined for negative values other than EOF, and a plain char may be negative
  // for bytes above 127, hence the unsigned char parameter.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Each test compares the full string, so "oil" does not catch "burningoil" and the order of the
  // tests is free.
  if (lower == "water") return FT_WATER;
  if (lower == "blackooze") return FT_BLACKOOZE;
  if (lower == "burningoil") return FT_BURNINGOIL;
  if (lower == "oil") return FT_OIL;
  if (lower == "steam") return FT_STEAM;
  if (lower == "toxicwater") return FT_TOXICWATER;
  // Callers need a valid type, so a misspelt name in a level still flows, as water.
  Orvane::Logger::printf("ZC", Orvane::Logger::WARN, "unknown fluid '%s', taken as water\n", name.c_str());
  return FT_WATER;
}

// The spelling, capitals included, is part of the result: two names begin with a capital and two
// do not, which matters to a caller that compares or builds names by case.
std::string storyLineToStr(StorylineType storyline) {
  switch (storyline) {
    case SL_BRELLOW:
      return "Brellow";
    case SL_GRIMBO:
      return "Grimbo";
    case SL_VROON:
      return "vroon";
    // Takes every value not named above, even one outside the enum, so the result is never empty.
    default:
      return "zelvo";
  }
}

}  // namespace ZC
