// The game's fixed numbers and tables: fluid kinds and their description records, the two
// palettes that decode level images, storylines, materials, power-ups, and the tuning constants
// of simulation, camera, scoring and sound. Scalars are compile-time constants; the tables and
// vectors are filled before the game starts, and only the fluid records' texture slots change
// later (set once by GameSettings::loadFluidTextures).
#pragma once

#include <string>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Math/Vector2.h"

#include "Graphics/Textures/Texture.h"

namespace ZC {

// Also the index of a fluid in FluidDescriptions and in the fluid simulation.
enum FluidType : int {
  FT_STEAM = 0,
  FT_WATER = 1,
  FT_BLACKOOZE = 2,
  FT_TOXICWATER = 3,
  FT_OIL = 4,
  FT_BURNINGOIL = 5,
};
constexpr int NUM_FLUID_TYPES = 6;

enum StorylineType : int {
  SL_BRELLOW = 0,
  SL_GRIMBO = 1,
  SL_ZELVO = 1000,
  SL_VROON = 1001,
};

// Lines of the level of the week.
enum LOWStorylineType : int {
  LOW_BRELLOW = 1,
  LOW_GRIMBO = 2,
};

// Level-image palette indices 0..7 are these materials; 8..15 are fluids placed at the start.
enum MaterialType : int {
  MT_EMPTY = 0,
  MT_DIRT = 1,
  MT_WOOD = 2,
  MT_ROCK = 3,
  MT_ICE = 4,
  MT_ALGAE = 5,
  MT_COAL = 6,
  MT_PORTAL = 7,
};

// Power-up kinds; the ID column of PowerUpInfo holds these numbers (its Type is 0 for the hint,
// 1 for the others).
enum PropsType : int {
  PT_HITS = 1,
  PT_METALLIC = 2,
  PT_PREFILL = 3,
  PT_IMMUNITY = 4,
};

// The hint book's tips, by its TipType; 1 and 4 also point the hand at a button in the level.
enum TutorialType : int {
  TT_POWERUPS = 0,
  TT_MAGNET = 1,
  TT_PREFILL = 2,
  TT_IMMUNITY = 3,
  TT_HINTS = 4,
};

struct FluidDescription {
  int type;
  Orvane::SharedPtr<Orvane::Texture> texture1;
  Orvane::SharedPtr<Orvane::Texture> texture2;
  Orvane::SharedPtr<Orvane::Texture> texture3;
  // color1/color2: first/second draw pass; for the specialDraw fluid 3/4 above and 5/6 below
  // temperature 0.
  Orvane::Color color1, color2, color3, color4, color5, color6;
  float densityLow, densityHigh;
  float particleSize;
  float param4;
  float interactionRadius, interactionRadiusSqr;
  float gravityScale;
  float mass;
  float stiffness, nearStiffness, restDensity;
  float viscosity;
  int specialDraw;
  float orphanParam1, orphanParam2, orphanLifetime;
  bool collisionSplash;
  float splashSpeed;
  float splashProbability;
  int splashTextureFirst, splashTextureLast;
  bool flagB;
  float effectSpeedMin, effectSpeedMax;
  float effectProbability;
  bool effectWobbles;
  float effectJitter, effectSway;
  int effectTextureFirst, effectTextureLast;
};

extern FluidDescription FluidDescriptions[NUM_FLUID_TYPES];

constexpr int NumColorsInLevelEditorPalette = 16;
constexpr int NumColorsInLevelEditorPalette2 = 16;
extern const Orvane::Color LevelEditorPalette[NumColorsInLevelEditorPalette];
extern const Orvane::Color LevelEditorPalette2[NumColorsInLevelEditorPalette2];

extern const Orvane::Vector2 GRAVITY;
extern const Orvane::Vector2 PORTAL_TOUCH_SIZE_IN_GRID_CELLS;
extern const Orvane::Vector2 VROON_PORTAL_TOUCH_SIZE_IN_GRID_CELLS;
extern const Orvane::Vector2 MUDLO_SPOUT_OFFSET;
extern const Orvane::Vector2 MUDLO_OFFSET;
extern const Orvane::Vector2 VROON_OFFSET;
extern const Orvane::Vector2 VROON_EVIL_OBJ_OFFSET;
extern const Orvane::Vector2 LINES_TILE_SPEED;
extern const Orvane::Vector2 TUBE_EXIT_OFFSET;
extern const Orvane::Vector2 TUBE_ENTER_OFFSET;
extern const Orvane::Vector2 WATER_VS_OIL_OFFSET_WATER;
extern const Orvane::Vector2 WATER_VS_OIL_OFFSET_OIL;
extern const Orvane::Vector2 CUTINPOS1;
extern const Orvane::Vector2 CUTINPOS2;
extern const Orvane::Vector2 CUTINPOS3;
extern const Orvane::Vector2 CUTINPOS4;

constexpr int NUM_PARTICLES = 400;
constexpr float GRAVITY_MAG = 10.0f;
constexpr float H_DISTANCE = 2.5f;
constexpr float H_DISTANCE_SQR = 6.25f;
constexpr float CONSTRAINT_DISTANCE_FACTOR = 0.5f;
constexpr float CONSTRAINT_RESOLUTION_FACTOR = 0.3f;
constexpr float PARTICLE_COLLISION_RADIUS = 0.1f;
constexpr float COLLISION_DISTANCE = 1.63f;
constexpr int ALGAE_GROW_COUNT = 1;
constexpr int WOOD_KILL_COUNT = 64;
constexpr float TOUCH_RADIUS = 3.0f;
constexpr float TOUCH_RADIUS_BONUS = 5.0f;
constexpr int GRID_NEAREST_SEARCH_MAX_RADIUS = 8;
constexpr int GRID_NEAREST_EDGE_SEARCH_MAX_RADIUS = 2;
constexpr int VIS_BLOCK_SHIFT_SIZE = 5;
constexpr int NUMBER_WATER_PARTICLES_FOR_SEED_HATCH = 5;
constexpr int NUMBER_WATER_PARTICLES_FOR_BOMB_HATCH = 0;
constexpr int WORLD_LAYER_BG = 0;
constexpr int WORLD_LAYER_GRID = 2;
constexpr int WORLD_LAYER_PARTICLES = 1;
constexpr int WORLD_LAYER_TOP_PARTICLES = 3;
constexpr int DEFAULT_COLLISION_RECORD_AMOUNT = 250;
constexpr int CELLS_PER_FROZEN_PARTICLE = 3;
constexpr int ROCK_CELLS_PER_LAVA_VS_ALGAE = 16;
constexpr float SEED_ABSORB_PERIOD = 0.15f;
constexpr float BOMB_ABSORB_PERIOD = 0.1f;
constexpr int RUBBER_DUCKY_CUT_RADIUS = 4;
constexpr int DRAIN_CUT_RADIUS = 4;
constexpr int SWITCH_CUT_RADIUS = 3;
constexpr int MATERIAL_EDGE_MAX_VERTS = 1200;
constexpr int MATERIAL_FILL_MAX_VERTS = 2000;
constexpr float INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS = 4.5f;
constexpr float INTERACTIVE_OBJECT_MAX_DRAG_VEL = 80.0f;
constexpr float SWITCH_MOMENTARY_DEFAULT_TIMEOUT = 0.5f;
constexpr float COLLECTIBLE_TAP_DURATION = 0.3f;
constexpr float CAMERA_SCROLL_EXTRA_BUFFER = -0.0f;
constexpr float KIV_InGameScale = 1.0f;
constexpr int SINGLECUT_ACHIEVEMENT_LEVEL_PACK_INDEX = 0;
constexpr int SINGLECUT_ACHIEVEMENT_LEVEL_INDEX = 0;
constexpr int RETRY_ACHIEVEMENT_PRESSED_COUNT = 7;
constexpr float MUDLO_FOCUS_ZOOM_FACTOR = 0.6f;
constexpr float MUDLO_FOCUS_ZOOM_DURATION = 0.5f;
constexpr float DEFAULT_TRANSITION_FADE_LENGTH = 0.5f;
constexpr float DEFAULT_TRANSITION_FADE_PAUSE_LENGTH = 0.1f;
constexpr int CompletionRatePromptIncrement = 10;
constexpr int VACUUM_UPDATES_PER_OCCLUSION_UPDATE = 4;
constexpr float FAN_ACTIVATE_LENGTH = 2.0f;
constexpr int FAN_OPACITY_BASE = 85;
constexpr float TEMP_THRESHOLD = 4.0f;
constexpr float DESIRED_TEXT_LINE_HEIGHT = 21.0f;
constexpr float MOMENTARY_DOOR_DURATION = 1.0f;
constexpr float POOL_H_SCALE_STANDARD = 1.5f;
constexpr float POOL_H_SCALE_GENEROUS = 2.0f;
constexpr int MIX_EXPLOSION_PARTICLES_MIN = 4;
constexpr int MIX_EXPLOSION_PARTICLES_MAX = 50;
constexpr float MIX_EXPLOSION_RADIUS_MIN = 4.0f;
constexpr float MIX_EXPLOSION_RADIUS_MAX = 15.0f;
constexpr float EXPLOSION_RADIUS_FACTOR = 20.0f;
constexpr float MIX_EXPLOSION_POWER_MIN = 50.0f;
constexpr float MIX_EXPLOSION_POWER_MAX = 1000.0f;
constexpr float MIX_EXPLOSION_POWER_FACTOR = 3.3f;
constexpr float MEGADUCK_ABSORB_PERIOD = 0.175f;
constexpr float JIGGLE_DURATION = 0.5f;
constexpr float JIGGLE_CURVE_FACTOR = 0.25f;
constexpr int NUM_FLASHES_ON_FAIL = 15;
constexpr float MUSIC_VOL = 0.5f;
constexpr float SFX_VOL = 1.0f;
constexpr float VOICE_VOL = 2.0f;
constexpr int RUBBERDUCKYDEATH_ACHIEVEMENT = 20;
constexpr int Times_failed_ACHIEVEMENT = 80;
constexpr int Star2Coin = 10;
// Compared as an unsigned number by the coin functions.
constexpr unsigned int maxCoins = 99999;
constexpr int POWERUP_COST = 100;
constexpr int PropsCostCoinCount = 10;

// Case-insensitive; any other name (also the empty one) is water.
FluidType stringToFluidType(const std::string& name);
// "Brellow", "Grimbo", "zelvo", "vroon"; any other value gives "zelvo".
std::string storyLineToStr(StorylineType storyline);

}  // namespace ZC

namespace Zelvo {

// The game's global zoom of screen-space pictures drawn over a level (the cut-ins).
constexpr float zoom = 0.82f;

}  // namespace Zelvo
