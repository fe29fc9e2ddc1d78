/*
 * Defines the game's shared data that needs real storage: the fluid table, the two level editor
 * palettes and a set of vector constants, along with two conversions between names and enum
 * values. The fluid table is built during static initialisation, one describeFluid call per fluid,
 * each picking its own column from rows that list all fluids side by side. Initialisers run from
 * top to bottom within this source, so the colours and helpers used by the table stand above it.
 * Code that runs during the static initialisation of another source cannot count on these objects
 * being ready.
 */
#include "game/ZC.h"

#include <algorithm>
#include <cctype>

#include "Utilities/Logger.h"

namespace ZC {

namespace {
const Orvane::Color kNone(0, 0, 0, 255);
const Orvane::Color kHot1(253, 108, 1, 255);
const Orvane::Color kHot2(250, 201, 2, 255);
// The two cold colours differ only in green, 30 against 40.
const Orvane::Color kCold1(22, 30, 26, 255);
const Orvane::Color kCold2(22, 40, 26, 255);
constexpr float kNever = 9999999.0f;  // orphans of fluids with this parameter never age

// A fluid's description from the table in describeFluid: one row per field, a column per fluid in
// FluidType order. The textures are left empty; the fluids load them.
template <class T, class... Values>
void setFluidField(FluidDescription& d, int fluid, T FluidDescription::*field, Values... perFluid) {
  // This catches a row with too few or too many values when compiling. Two values swapped within a
  // row pass unnoticed, so the column order needs care.
  static_assert(sizeof...(Values) == NUM_FLUID_TYPES, "a value for every fluid");
  // T comes from the field alone and each value is converted to it, which lets a row of plain
  // zeros fill an int or a float field. The conversion is explicit, so 0.5f given to an int field
  // would become 0 without an error.
  const T values[] = {T(perFluid)...};
  // The index is not checked here: fluid has to be from 0 to NUM_FLUID_TYPES - 1.
  d.*field = values[fluid];
}

Orvane::Color rgb(int r, int g, int b) { return Orvane::Color(r, g, b, 255); }

// Every call goes through all rows but keeps one column. For FT_OIL, the fifth column, restDensity
// becomes 22 and viscosity 0.6. A new fluid needs a value in each row, an enum value at the
// matching position and an entry in FluidDescriptions.
FluidDescription describeFluid(int fluid) {
  using F = FluidDescription;
  constexpr float h = H_DISTANCE, h2 = H_DISTANCE_SQR;
  FluidDescription d{};
  d.type = fluid;
  // Binds the description and the column, so a row names only the field and its six values.
  const auto row = [&](auto field, auto... perFluid) { setFluidField(d, fluid, field, perFluid...); };
  // clang-format off
  //                  steam               water               blackooze
  //                  toxicwater          oil                 burningoil
  row(&F::color1,     rgb(200, 214, 221), rgb(86, 192, 225),  rgb(180, 21, 47),
                      rgb(146, 38, 148),  rgb(0, 0, 0),       rgb(255, 66, 0));
  row(&F::color2,     rgb(170, 187, 197), rgb(190, 240, 255), rgb(133, 85, 185),
                      rgb(199, 121, 200), rgb(158, 134, 63),  rgb(255, 234, 0));
  row(&F::color3,     kNone,              kNone,              kHot1,
                      kHot1,              kHot1,              kHot1);
  row(&F::color4,     kNone,              kNone,              kHot2,
                      kHot2,              kHot2,              kHot2);
  row(&F::color5,     kNone,              kNone,              rgb(75, 117, 253),
                      kCold1,             kCold1,             kCold1);
  row(&F::color6,     kNone,              kNone,              rgb(58, 170, 254),
                      kCold2,             kCold2,             kCold2);

  //                              steam    water    blackooze toxicwater oil      burningoil
  row(&F::densityLow,            0.2f,    0.5f,    0.9f,     0.5f,      0.5f,    0.5f);
  row(&F::densityHigh,           0.8f,    3.0f,    1.3f,     3.0f,      1.0f,    3.0f);
  row(&F::particleSize,          3.0f,    0.2f,    0.8f,     0.2f,      0.2f,    0.2f);
  row(&F::param4,                4.5f,    4.0f,    2.5f,     4.0f,      5.0f,    4.0f);
  row(&F::interactionRadius,     h,       h,       h,        h,         h,       h);
  // This has to remain the square of the radius in the row above; changing one for a single fluid
  // means changing both.
  row(&F::interactionRadiusSqr,  h2,      h2,      h2,       h2,        h2,      h2);
  // Black ooze is the only fluid with a negative scale, opposite in sign to all the others.
  row(&F::gravityScale,          1.0f,    1.0f,    -2.7f,    1.0f,      1.0f,    1.0f);
  row(&F::mass,                  1.0f,    1.0f,    1.0f,     1.0f,      1.0f,    1.0f);
  row(&F::stiffness,             3.0f,    3.0f,    9.0f,     3.0f,      3.0f,    3.0f);
  row(&F::nearStiffness,         1000.0f, 1000.0f, 1000.0f,  1000.0f,   1000.0f, 1000.0f);
  row(&F::restDensity,           16.0f,   16.0f,   36.0f,    16.0f,     22.0f,   16.0f);
  row(&F::viscosity,             0.4f,    0.2f,    0.6f,     0.2f,      0.6f,    0.2f);
  row(&F::specialDraw,           0,       0,       1,        0,         0,       0);
  // Only black ooze has finite values in the three orphan rows; the others hold kNever.
  row(&F::orphanParam1,          kNever,  kNever,  0.5f,     kNever,    kNever,  kNever);
  row(&F::orphanParam2,          kNever,  kNever,  0.8f,     kNever,    kNever,  kNever);
  row(&F::orphanLifetime,        kNever,  kNever,  0.0001f,  kNever,    kNever,  kNever);
  // Steam and oil have this off, although oil still carries a splash speed of 6 and a probability
  // of 0.1 below.
  row(&F::collisionSplash,       false,   true,    true,     true,      false,   true);
  row(&F::splashSpeed,           0.0f,    6.0f,    6.0f,     6.0f,      6.0f,    6.0f);
  row(&F::splashProbability,     0.0f,    0.1f,    0.1f,     0.1f,      0.1f,    0.1f);
  row(&F::splashTextureFirst,    0,       0,       0,        0,         0,       0);
  row(&F::splashTextureLast,     0,       2,       1,        2,         2,       2);
  row(&F::flagB,                 false,   true,    true,     true,      false,   true);
  row(&F::effectSpeedMin,        0.0f,    0.6f,    1.2f,     2.2f,      1.2f,    5.2f);
  row(&F::effectSpeedMax,        0.0f,    2.0f,    2.5f,     5.0f,      1.5f,    6.5f);
  row(&F::effectProbability,     0.0f,    0.04f,   0.06f,    0.4f,      0.02f,   0.2f);
  row(&F::effectWobbles,         false,   true,    true,     false,     true,    true);
  row(&F::effectJitter,          1.0f,    8.0f,    0.0f,     8.0f,      1.0f,    8.0f);
  row(&F::effectSway,            1.0f,    12.0f,   2.0f,     6.0f,      3.0f,    16.0f);
  // First and last form a pair per fluid with first not above last, such as 2 and 4 for black
  // ooze.
  row(&F::effectTextureFirst,    0,       0,       2,        0,         2,       0);
  row(&F::effectTextureLast,     0,       2,       4,        4,         4,       4);
  // clang-format on
  return d;
}
}  // namespace

// The entries must follow the FluidType order, so that indexing with a type gives the description
// whose type field is that same value. The array is not const, as the textures are still empty at
// this point.
FluidDescription FluidDescriptions[NUM_FLUID_TYPES] = {
    describeFluid(FT_STEAM),      describeFluid(FT_WATER), describeFluid(FT_BLACKOOZE),
    describeFluid(FT_TOXICWATER), describeFluid(FT_OIL),   describeFluid(FT_BURNINGOIL)};

const Orvane::Color LevelEditorPalette[NumColorsInLevelEditorPalette] = {
    Orvane::Color(255, 255, 255, 255), Orvane::Color(112, 91, 49, 255),  Orvane::Color(241, 207, 122, 255),
    Orvane::Color(71, 71, 71, 255),    Orvane::Color(64, 208, 255, 255), Orvane::Color(25, 139, 38, 255),
    Orvane::Color(178, 8, 21, 255),    Orvane::Color(255, 234, 0, 255),  Orvane::Color(43, 33, 254, 255),
    Orvane::Color(0, 3, 143, 255),     Orvane::Color(20, 20, 20, 255),   Orvane::Color(126, 44, 0, 255),
    Orvane::Color(27, 72, 88, 255),    Orvane::Color(163, 74, 5, 255),   Orvane::Color(208, 8, 11, 255),
    Orvane::Color(80, 0, 71, 255),
};

// Runs parallel to LevelEditorPalette: positions 4 and 6 to 12 are equal in both, and the rest are
// slightly changed shades. Keep the order the same in both, so that a position means a related
// colour in either.
const Orvane::Color LevelEditorPalette2[NumColorsInLevelEditorPalette2] = {
    Orvane::Color(254, 254, 254, 255), Orvane::Color(92, 73, 37, 255),   Orvane::Color(237, 198, 103, 255),
    Orvane::Color(55, 55, 55, 255),    Orvane::Color(64, 208, 255, 255), Orvane::Color(34, 125, 30, 255),
    Orvane::Color(178, 8, 21, 255),    Orvane::Color(255, 234, 0, 255),  Orvane::Color(43, 33, 254, 255),
    Orvane::Color(0, 3, 143, 255),     Orvane::Color(20, 20, 20, 255),   Orvane::Color(126, 44, 0, 255),
    Orvane::Color(27, 72, 88, 255),    Orvane::Color(144, 56, 9, 255),   Orvane::Color(196, 3, 11, 255),
    Orvane::Color(62, 0, 54, 255),
};

const Orvane::Vector2 GRAVITY(-10.0f, -10.0f);
const Orvane::Vector2 PORTAL_TOUCH_SIZE_IN_GRID_CELLS(20.0f, 20.0f);
// Half as wide as the ordinary portal's touch area, with the same height.
const Orvane::Vector2 VROON_PORTAL_TOUCH_SIZE_IN_GRID_CELLS(10.0f, 20.0f);
const Orvane::Vector2 MUDLO_SPOUT_OFFSET(-4.0f, 8.0f);
const Orvane::Vector2 MUDLO_OFFSET(-3.68f, -5.15f);
const Orvane::Vector2 VROON_OFFSET(-8.0f, -1.2f);
const Orvane::Vector2 VROON_EVIL_OBJ_OFFSET(5.0f, 0.5f);
const Orvane::Vector2 LINES_TILE_SPEED(0.001f, -0.0005f);
const Orvane::Vector2 TUBE_EXIT_OFFSET(0.0f, 1.1f);
// Mirrors TUBE_EXIT_OFFSET, so the two points lie 2.2 apart vertically.
const Orvane::Vector2 TUBE_ENTER_OFFSET(0.0f, -1.1f);
const Orvane::Vector2 WATER_VS_OIL_OFFSET_WATER(0.0f, 50.0f);
const Orvane::Vector2 WATER_VS_OIL_OFFSET_OIL(0.0f, 70.0f);
const Orvane::Vector2 CUTINPOS1(1.0f, 1.0f);
const Orvane::Vector2 CUTINPOS2(1.0f, 1.0f);
const Orvane::Vector2 CUTINPOS3(1.0f, 1.0f);
const Orvane::Vector2 CUTINPOS4(1.0f, 1.0f);

// Compares whole names without regard to case, so "BurningOil" gives FT_BURNINGOIL and is never
// mistaken for oil. Spaces are not trimmed: "oil " and an empty name both end up as water with a
// warning.
FluidType stringToFluidType(const std::string& name) {
  std::string lower = name;
  // tolower is undefined for negative values other than EOF, hence the unsigned char parameter for
  // bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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

// The capitals are uneven, "Brellow" and "Grimbo" but "vroon" and "zelvo", so an exact comparison
// has to use these spellings. Any other value gives "zelvo" without a warning.
std::string storyLineToStr(StorylineType storyline) {
  switch (storyline) {
    case SL_BRELLOW:
      return "Brellow";
    case SL_GRIMBO:
      return "Grimbo";
    case SL_VROON:
      return "vroon";
    default:
      return "zelvo";
  }
}

}  // namespace ZC
