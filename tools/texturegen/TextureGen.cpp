// Draws the game's generated textures and writes them into the folder given on the command line:
// fluid colour ramps (PNG and WebP, water and ooze), steam murk, the water alpha mask, the white
// and blurred-particle sprites, the interface atlas and the level objects' atlas with their ImageList
// descriptions, a frame that ships only as a "-HD" picture, the terrain's material outline textures
// and pictures, the level backdrop, the fluids' bubbles, the panels of the picture story, the menu
// tiles, the gadget transition's orb pieces, the overlay's busy indicator and voice-over bar, and
// a star seed's fill tile and light ring; and the shell's own interface art in "Shell/".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include "ChapterArt.h"
#include "CutinArt.h"
#include "CutsceneArt.h"
#include "Draw.h"
#include "EarthquakeArt.h"
#include "EffectArt.h"
#include "EditorArt.h"
#include "GalleryArt.h"
#include "IconArt.h"
#include "LevelEditorArt.h"
#include "LevelSelectArt.h"
#include "LogoArt.h"
#include "ObjectArt.h"
#include "Review.h"
#include "Picture.h"
#include "SettingsArt.h"
#include "StoryArt.h"
#include "TerrainArt.h"
#include "ShellArt.h"

namespace {

using ZelvoTools::Picture;
using ZelvoTools::writePNG;
using ZelvoTools::writeWebP;

// A fluid drop's cross-section: white, so the drop shows its fluid's colour, opaque across the
// middle and fading out at both sides so that neighbouring drops melt into one body.
Picture dropBand() {
  Picture p(64, 4);
  for (int x = 0; x < p.width; ++x) {
    const float d = std::fabs(2 * x / float(p.width - 1) - 1);
    const float a = d < 0.6f ? 1.0f : 1 - (d - 0.6f) / 0.4f;
    for (int y = 0; y < p.height; ++y) p.set(x, y, 255, 255, 255, int(255 * a));
  }
  return p;
}

// Murky green-brown ooze, deep to shallow.
Picture oozeRamp() {
  Picture p(64, 4);
  for (int x = 0; x < p.width; ++x) {
    const float t = x / float(p.width - 1);
    for (int y = 0; y < p.height; ++y)
      p.set(x, y, int(40 + 50 * t), int(45 + 70 * t), int(20 + 25 * t), int(220 + 35 * t));
  }
  return p;
}

// Soft grey streaks of steam: brightness waves across, alpha rising towards the middle rows.
Picture steamMurk() {
  Picture p(32, 32);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const float wave = 0.5f + 0.5f * std::sin((x + 2 * y) * 0.4f);
      const float edge = 1 - std::fabs(y - 15.5f) / 16;
      p.set(x, y, int(190 + 50 * wave), int(200 + 45 * wave), int(210 + 40 * wave), int(255 * edge));
    }
  return p;
}

// A white disc whose alpha falls off smoothly: the sprite each fluid particle is drawn with.
Picture blurredDisc(int size) {
  Picture p(size, size);
  const float c = (size - 1) / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / (size / 2.0f);
      const float a = d >= 1 ? 0 : (1 - d * d) * (1 - d * d);
      p.set(x, y, 255, 255, 255, int(255 * a));
    }
  return p;
}

struct Region {
  const char* name;
  int x, y, w, h;
};

// The interface art on one sheet; the regions are described in the ImageList file. The glyphs fill
// the left half, the screen layouts' panels, buttons, banners and bars the right half, the logo,
// padlock, coin and information sign the bottom; a panel drawn large for the overlays fills the right square.
const Region kAtlasRegions[] = {
    {"button_play.png", 0, 0, 64, 64},
    {"button_pause.png", 64, 0, 64, 64},
    {"star_full.png", 0, 64, 48, 48},
    {"star_empty.png", 48, 64, 48, 48},
    {"panel.png", 128, 0, 64, 64},
    {"button.png", 192, 0, 64, 32},
    {"button_hilight.png", 192, 32, 64, 32},
    {"banner.png", 128, 64, 64, 32},
    {"picture_frame.png", 192, 64, 32, 32},
    {"cover.png", 224, 64, 32, 32},
    {"bar_back.png", 128, 96, 64, 16},
    {"bar_fill.png", 128, 112, 64, 16},
    {"hand.png", 96, 64, 32, 48},
    {"logo.png", 0, 128, 256, 64},
    {"padlock.png", 0, 192, 48, 64},
    {"locked_cover.png", 48, 192, 64, 64},
    {"coin.png", 112, 192, 48, 48},
    {"info.png", 160, 192, 48, 48},
    {"panel_large.png", 256, 0, 256, 256},
};
const int kAtlasWidth = 512;
const int kAtlasHeight = 256;

// The level objects' faces: a stone block, a wood plug touched and bumped, a machine's back plate
// and front, a motor with its gear and turning wheel, a vacuum, a grate and a trigger; spouts,
// drains, a valve, a particlinator with its pieces, a converter with its handle and fluids; a
// star seed's glass, fill, eye, light and film, a bomb and its flash, a switch off and on with
// its button, and an icicle; then a fan's blades, a floater, a water balloon, hot and cold balls,
// a temperature ray's emitter, an algae hider, the evil lamp and its smoke, and a carrier; the
// collectibles' medals with the light behind them, and a fan's housing.
const Region kObjectRegions[] = {
    {"block.png", 0, 0, 64, 64},
    {"wood_plug.png", 64, 0, 64, 32},
    {"machine_back.png", 0, 64, 64, 64},
    {"machine_front.png", 64, 64, 64, 32},
    {"wood_plug_touched.png", 64, 32, 64, 32},
    {"wood_plug_collide.png", 64, 96, 64, 32},
    {"motor.png", 128, 0, 64, 64},
    {"gear.png", 192, 0, 32, 32},
    {"gear_on.png", 224, 0, 32, 32},
    {"wheel.png", 192, 32, 32, 32},
    {"vacuum.png", 128, 64, 64, 32},
    {"grate.png", 192, 64, 64, 16},
    {"trigger.png", 128, 96, 64, 32},
    {"spout.png", 0, 128, 64, 32},
    {"spout_touch.png", 64, 128, 64, 32},
    {"valve.png", 128, 128, 32, 32},
    {"relay_drain.png", 160, 128, 64, 32},
    {"portal_spout.png", 0, 160, 64, 32},
    {"drain.png", 64, 160, 64, 32},
    {"particlinator.png", 128, 160, 64, 32},
    {"piece_idle.png", 192, 160, 16, 16},
    {"piece_shoot.png", 208, 160, 16, 16},
    {"piece_broken.png", 224, 160, 16, 16},
    {"converter.png", 0, 192, 64, 64},
    {"converter_handle.png", 64, 192, 32, 16},
    {"fluid_water.png", 96, 192, 32, 32},
    {"fluid_oil.png", 128, 192, 32, 32},
    {"fluid_steam.png", 160, 192, 32, 32},
    {"fluid_toxic.png", 192, 192, 32, 32},
    {"seed_glass.png", 224, 192, 32, 32},
    {"seed_fill.png", 0, 224, 32, 32},
    {"seed_eye.png", 32, 224, 16, 16},
    {"seed_light.png", 48, 224, 16, 16},
    {"seed_film.png", 64, 224, 32, 32},
    {"bomb.png", 96, 224, 32, 32},
    {"bomb_flash.png", 128, 224, 32, 32},
    {"switch.png", 160, 224, 32, 32},
    {"switch_on.png", 192, 224, 32, 32},
    {"button.png", 224, 224, 16, 16},
    {"icicle.png", 240, 224, 16, 32},
    {"fan_blade.png", 256, 0, 64, 64},
    {"floater.png", 320, 0, 64, 64},
    {"balloon.png", 384, 0, 64, 64},
    {"ball_hot.png", 448, 0, 32, 32},
    {"ball_cold.png", 480, 0, 32, 32},
    {"ray_emitter.png", 448, 32, 32, 32},
    {"hider.png", 256, 64, 96, 64},
    {"evil_lamp.png", 352, 64, 64, 64},
    {"evil_form.png", 416, 64, 64, 64},
    {"carrier.png", 256, 128, 192, 32},
    {"ray_emitter_on.png", 480, 32, 32, 32},
    {"evil_form_2.png", 256, 160, 64, 64},
    {"fan_blade_2.png", 320, 160, 64, 64},
    {"evil_pipe.png", 384, 160, 64, 64},
    {"floater_braced.png", 448, 160, 64, 64},
    {"col_duck.png", 0, 256, 64, 64},
    {"col_boot.png", 64, 256, 64, 64},
    {"col_clock.png", 128, 256, 64, 64},
    {"col_gear.png", 192, 256, 64, 64},
    {"col_gem.png", 256, 256, 64, 64},
    {"collectible_ring.png", 320, 256, 64, 64},
    {"fan_housing.png", 0, 320, 96, 64},
};

// The portal chain: the portal frame and its beam, a door's leaves and frame, the villain's door,
// the smokes, the light corners, a generator with its gear, meters and kill faces.
const Region kPortalRegions[] = {
    {"portal_frame.png", 0, 0, 128, 96},
    {"portal_beam.png", 128, 0, 32, 96},
    {"door_closed.png", 160, 0, 48, 64},
    {"door_open.png", 208, 0, 48, 64},
    {"door_frame.png", 0, 96, 64, 80},
    {"door_vroon.png", 64, 96, 48, 64},
    {"door_vroon_shut.png", 112, 96, 48, 64},
    {"smoke.png", 160, 96, 32, 32},
    {"smoke_purple.png", 192, 96, 32, 32},
    {"corner.png", 224, 96, 8, 8},
    {"generator.png", 0, 176, 64, 48},
    {"generator_gear.png", 64, 176, 32, 32},
    {"meter.png", 96, 176, 16, 32},
    {"meter_wiggle.png", 112, 176, 16, 32},
    {"meter_win.png", 128, 176, 16, 32},
    {"meter_heat.png", 144, 176, 16, 32},
    {"meter_cold.png", 160, 176, 16, 32},
    {"meter_goo.png", 176, 176, 16, 32},
    {"mirror.png", 0, 224, 192, 32},
};

// The hub's play buttons and the weekly buttons' star looks (0 to 3 stars). The card pictures and
// title strips are the icon painter's own files: a region of the same name would stand in for them.
const Region kHubRegions[] = {
    {"UI_Movies_btn_play_normal.png", 128, 192, 64, 24},
    {"UI_Movies_btn_play_pressed.png", 192, 192, 64, 24},
    {"lotw_stars_0.png", 0, 232, 64, 24},
    {"lotw_stars_1.png", 64, 232, 64, 24},
    {"lotw_stars_2.png", 128, 232, 64, 24},
    {"lotw_stars_3.png", 192, 232, 64, 24},
};

// The puppets' bodies and gloves.
const Region kCharacterRegions[] = {
    {"hero.png", 0, 0, 64, 64},         {"villain.png", 64, 0, 64, 64},     {"snail.png", 128, 0, 64, 64},
    {"spider.png", 192, 0, 64, 64},     {"bird.png", 256, 0, 64, 64},       {"volcano.png", 320, 0, 64, 64},
    {"bloatle.png", 384, 0, 64, 64},    {"evil_lamp.png", 448, 0, 64, 64},  {"evil_pipe.png", 0, 64, 64, 64},
    {"evil_valve.png", 64, 64, 64, 64}, {"glove_open.png", 128, 64, 48, 48}, {"glove_closed.png", 176, 64, 48, 48},
};

// The cut-ins' band and the pictures of the power-ups and hints they announce, and each one's
// band with its word.
const Region kCutinRegions[] = {
    {"cutin_band.png", 0, 0, 160, 48},         {"cutin_prefill.png", 160, 0, 48, 48},
    {"cutin_magnet.png", 208, 0, 48, 48},      {"cutin_immunity.png", 160, 48, 48, 48},
    {"cutin_hint.png", 208, 48, 48, 48},       {"cutin_replay.png", 0, 48, 48, 48},
    {"cutin_band_prefill.png", 0, 128, 160, 48},  {"cutin_band_magnet.png", 0, 176, 160, 48},
    {"cutin_band_immunity.png", 0, 224, 160, 48}, {"cutin_band_hint.png", 0, 272, 160, 48},
    {"cutin_band_replay.png", 0, 320, 160, 48},
};

// The chapter select's pictures, one per chapter.
const Region kChapterRegions[] = {
    {"chapter_zelvo_1.png", 0, 0, 144, 120},   {"chapter_zelvo_2.png", 144, 0, 144, 120},
    {"chapter_zelvo_3.png", 288, 0, 144, 120}, {"chapter_zelvo_4.png", 0, 120, 144, 120},
    {"chapter_vroon_1.png", 144, 120, 144, 120}, {"chapter_vroon_2.png", 288, 120, 144, 120},
    {"chapter_vroon_3.png", 0, 240, 144, 120}, {"chapter_vroon_4.png", 144, 240, 144, 120},
};

// The hub's torch flames, one frame each.
const Region kTorchRegions[] = {
    {"torch_1.png", 0, 0, 16, 32},
    {"torch_2.png", 16, 0, 16, 32},
    {"torch_3.png", 32, 0, 16, 32},
    {"torch_4.png", 48, 0, 16, 32},
};

struct Atlas {
  const char* name;  // the sheet is <name>.png, its description <name>.imagelist
  const char* basePath;
  int width, height;
  const Region* regions;
  size_t count;
};

const Atlas kAtlases[] = {
    {"ui_atlas", "/Zelvo/Textures/UI/", kAtlasWidth, kAtlasHeight, kAtlasRegions,
     sizeof(kAtlasRegions) / sizeof(kAtlasRegions[0])},
    {"objects_atlas", "/Zelvo/Textures/Objects/", 512, 512, kObjectRegions,
     sizeof(kObjectRegions) / sizeof(kObjectRegions[0])},
    {"portal_atlas", "/Zelvo/Textures/Portal/", 256, 256, kPortalRegions,
     sizeof(kPortalRegions) / sizeof(kPortalRegions[0])},
    {"character_christmas", "/Zelvo/Textures/", 256, 256, kHubRegions,
     sizeof(kHubRegions) / sizeof(kHubRegions[0])},
    {"characters_atlas", "/Zelvo/Textures/Characters/", 512, 128, kCharacterRegions,
     sizeof(kCharacterRegions) / sizeof(kCharacterRegions[0])},
    {"cutins_atlas", "/Zelvo/Textures/Cutins/", 256, 512, kCutinRegions,
     sizeof(kCutinRegions) / sizeof(kCutinRegions[0])},
    {"chapters_atlas", "/Zelvo/Textures/Chapters/", 512, 512, kChapterRegions,
     sizeof(kChapterRegions) / sizeof(kChapterRegions[0])},
    {"torch_character", "/Zelvo/Textures/Torch/", 64, 32, kTorchRegions,
     sizeof(kTorchRegions) / sizeof(kTorchRegions[0])},
};

Picture atlasSheet(const Atlas& atlas) {
  Picture p(atlas.width, atlas.height);
  const bool interface = atlas.regions == kAtlasRegions;
  for (size_t i = 0; i < atlas.count; ++i) {
    const Region& r = atlas.regions[i];
    Picture drawn(r.w, r.h);
    if (!interface || !ZelvoTools::paintInterfacePicture(r.name, r.w, r.h, drawn)) {
      ZelvoTools::Canvas canvas(r.w, r.h);
      const bool painted = atlas.regions == kCharacterRegions ? ZelvoTools::paintCharacter(r.name, canvas)
                           : atlas.regions == kCutinRegions
                               ? ZelvoTools::paintCutin(r.name, canvas)
                           : atlas.regions == kChapterRegions
                               ? ZelvoTools::paintChapter(r.name, canvas)
                               : ZelvoTools::paintAtlasPicture(interface ? "ui" : "level", r.name, canvas);
      if (!painted)
        std::fprintf(stderr, "texturegen: no painter for %s in %s\n", r.name, atlas.name);
      drawn = canvas.picture();
    }
    ZelvoTools::noteWritten(std::string(atlas.name) + ":" + r.name, drawn);
    for (int y = 0; y < r.h; ++y)
      std::memcpy(&p.rgba[(size_t(r.y + y) * p.width + r.x) * 4], &drawn.rgba[size_t(y) * r.w * 4],
                  size_t(r.w) * 4);
  }
  return p;
}

bool writeImageList(const std::string& path, const Atlas& atlas) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  std::fprintf(f,
               "<ImageList imgSize=\"%d %d\" file=\"/Zelvo/Textures/%s.png\" "
               "textureBasePath=\"%s\" drawScale=\"1\">\n",
               atlas.width, atlas.height, atlas.name, atlas.basePath);
  for (size_t i = 0; i < atlas.count; ++i) {
    const Region& r = atlas.regions[i];
    std::fprintf(f, "  <Image name=\"%s\" rect=\"%d %d %d %d\" offset=\"0 0\"/>\n", r.name, r.x, r.y, r.w,
                 r.h);
  }
  std::fprintf(f, "</ImageList>\n");
  return std::fclose(f) == 0;
}

bool writeAtlases(const std::string& out) {
  for (const Atlas& atlas : kAtlases)
    if (!writePNG(out + atlas.name + ".png", atlasSheet(atlas)) ||
        !writeImageList(out + atlas.name + ".imagelist", atlas))
      return false;
  return true;
}

// A rounded frame drawn at the high resolution only; standard screens decode it at half size.
Picture panelFrame() {
  ZelvoTools::Canvas c(128, 64);
  cairo_t* cr = c.cr();
  ZelvoTools::roundRect(cr, 1, 1, 126, 62, 10);
  ZelvoTools::colour(cr, {40, 50, 70}, 0.8);
  cairo_fill(cr);
  ZelvoTools::roundRect(cr, 3, 3, 122, 58, 8);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 128, 64);
  cairo_pattern_add_color_stop_rgb(rim, 0, 1, 0.97, 0.88);
  cairo_pattern_add_color_stop_rgb(rim, 1, 0.72, 0.66, 0.52);
  cairo_set_source(cr, rim);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  return c.picture();
}

// The vacuum's wind: soft white streaks along v that tile in both directions, so the pattern can
// scroll and repeat across the cone.
Picture windZone() {
  const int size = 64;
  Picture p(size, size);
  const float twoPi = 6.2831853f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float streak =
          0.5f + 0.5f * std::sin(twoPi * (x * 4.0f / size + 0.5f * std::sin(twoPi * y / size)));
      const float gust = 0.6f + 0.4f * std::sin(twoPi * y * 2.0f / size);
      p.set(x, y, 255, 255, 255, int(255 * streak * gust));
    }
  return p;
}

// The terrain's outline band samples only the centre of its texture, so each is one colour.
struct Outline {
  const char* name;
  int r, g, b;
};

const Outline kMaterialOutlines[] = {
    {"material_outline_dirt.webp", 74, 48, 26},
    {"material_outline_wood.webp", 96, 62, 30},
    {"material_outline_rock.webp", 64, 66, 74},
    {"material_outline_ice.webp", 196, 232, 250},
};

// Square one-colour WebP pictures of the given side.
template <size_t N>
bool writeSolids(const std::string& out, const Outline (&list)[N], int side) {
  for (const Outline& o : list)
    if (!writeWebP(out + o.name, ZelvoTools::flat(side, side, {o.r, o.g, o.b}))) return false;
  return true;
}

// A fluid's bubble, premultiplied like the other effects: a ring with a small highlight, or a soft puff; each variant of a family is a
// little smaller and thinner so that a spray of bubbles does not look stamped.
struct BubbleFamily {
  const char* stem;
  int count;
  int r, g, b;
  bool puff;
};

const BubbleFamily kBubbleFamilies[] = {
    {"part_water_bubble_", 3, 200, 240, 255, false}, {"part_steam_", 4, 235, 240, 245, true},
    {"part_sludge_bubble_", 6, 158, 134, 63, false}, {"part_hot_bubble_", 5, 255, 200, 40, false},
    {"part_cold_bubble_", 5, 200, 120, 210, false},
};

Picture bubble(const BubbleFamily& family, int variant) {
  const int size = 32;
  Picture p(size, size);
  const float c = (size - 1) / 2.0f;
  const float outer = size / 2.0f - 1.0f - variant;
  const float ring = 2.0f + (variant % 3);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
      const float hx = x - c + outer * 0.4f, hy = y - c + outer * 0.4f;
      const bool highlight = !family.puff && hx * hx + hy * hy < outer * outer * 0.04f;
      float a = 0;
      if (family.puff)
        a = d >= outer ? 0 : 0.8f * (1 - d / outer);
      else if (d < outer)
        a = d > outer - ring ? 1.0f : 0.15f;
      if (highlight) {
        p.set(x, y, 255, 255, 255, 255);
        continue;
      }
      p.set(x, y, int(family.r * a), int(family.g * a), int(family.b * a), int(255 * a));
    }
  return p;
}

// The menu backdrop's tiles, one per storyline, drawn repeated (they wrap, so they cannot live on
// the atlas).
struct Pattern {
  const char* name;
  int r1, g1, b1, r2, g2, b2;
};

const Pattern kMenuPatterns[] = {
    {"menu_pattern.png", 40, 90, 150, 55, 110, 175},
    {"menu_pattern_vroon.png", 70, 40, 90, 90, 55, 110},
};

// A tile of the storyline's ground: bubbles (or ooze blobs) rising over a soft two-tone weave;
// shapes that cross an edge are drawn again across the other, so the tile repeats seamlessly.
Picture menuTile(const Pattern& pattern, bool ooze) {
  const int side = 128;
  ZelvoTools::Canvas c(side, side);
  cairo_t* cr = c.cr();
  const ZelvoTools::Rgb a = {pattern.r1, pattern.g1, pattern.b1}, b = {pattern.r2, pattern.g2, pattern.b2};
  ZelvoTools::colour(cr, a);
  cairo_paint(cr);
  for (int k = 0; k < 2; ++k) {
    cairo_move_to(cr, 0, side * (0.25 + 0.5 * k));
    for (int x = 0; x <= side; x += 4)
      cairo_line_to(cr, x, side * (0.25 + 0.5 * k) + 10 * std::sin(x * 2 * M_PI / side));
    ZelvoTools::colour(cr, b);
    cairo_set_line_width(cr, side * 0.18);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 9; ++i) {
    const double x = side * ZelvoTools::hash01(i, 1, ooze ? 5 : 3), y = side * ZelvoTools::hash01(i, 2, ooze ? 5 : 3);
    const double r = 4 + 8 * ZelvoTools::hash01(i, 3, 7);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        ZelvoTools::ellipse(cr, x + dx * side, y + dy * side, r, r);
        if (ooze)
          ZelvoTools::ball(cr, {120, 190, 60}, 1, x + dx * side, y + dy * side, r);
        else {
          ZelvoTools::colour(cr, {255, 255, 255}, 0.3);
          cairo_set_line_width(cr, 1.5);
          cairo_stroke(cr);
          ZelvoTools::gleam(cr, x + dx * side - r * 0.35, y + dy * side - r * 0.35, r * 0.3, r * 0.25, 0.7);
        }
      }
  }
  c.grain(0.04, ooze ? 9 : 8);
  return c.picture();
}

bool writeBubbles(const std::string& out) {
  for (const BubbleFamily& family : kBubbleFamilies)
    for (int k = 1; k <= family.count; ++k)
      if (!writePNG(out + family.stem + std::to_string(k) + ".png", bubble(family, k - 1))) return false;
  return true;
}

// Test patterns for the picture story's own tests, written apart from the game's pictures: a plain
// picture with a band across its top quarter, so that a test sees which panel is on show and
// which way up.
struct ComicPanel {
  const char* name;
  int r, g, b;
  int bandR, bandG, bandB;
};
const ComicPanel kComicPanels[] = {
    {"comic_panel_1.png", 200, 60, 40, 250, 220, 80},
    {"comic_panel_2.png", 40, 120, 200, 250, 250, 250},
    {"comic_panel_3.png", 50, 160, 70, 20, 20, 20},
};

template <size_t N>
bool writeBandedPictures(const std::string& out, const ComicPanel (&list)[N]) {
  for (const ComicPanel& c : list) {
    Picture p(64, 96);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const bool band = y < p.height / 4;
        p.set(x, y, band ? c.bandR : c.r, band ? c.bandG : c.g, band ? c.bandB : c.b, 255);
      }
    if (!writePNG(out + c.name, p)) return false;
  }
  return true;
}

bool writeMenuPatterns(const std::string& out) {
  for (const Pattern& pattern : kMenuPatterns)
    if (!writePNG(out + pattern.name, menuTile(pattern, &pattern != &kMenuPatterns[0]))) return false;
  return true;
}

// The level's effect sprites, a picture per frame of each run; the fixed names are single files.
// Written as "<stem><n>.png" (two digits where the run says so).
struct EffectRun {
  const char* stem;
  int first, last, step;
  bool twoDigits;
};

const EffectRun kEffectRuns[] = {
    {"part_dig_", 1, 13, 1, false},         {"part_rock_", 1, 10, 1, false},
    {"part_pipe_", 1, 9, 1, false},         {"part_explode_", 1, 3, 1, false},
    {"part_spray_", 1, 10, 1, false},       {"part_spray_sludge_", 1, 10, 1, false},
    {"part_frost_", 1, 5, 1, false},        {"part_ice_shard_", 1, 2, 1, false},
    {"part_sparkle_", 1, 3, 1, false},      {"part_Grow_light_", 1, 5, 1, false},
    {"part_black2red_", 1, 3, 1, false},    {"part_purple2black_", 1, 3, 1, false},
    {"part_blue2purple_", 1, 3, 1, false},  {"fall_leaf_", 1, 5, 1, false},
    {"leaf_", 1, 3, 1, true},               {"wood_black_", 1, 6, 1, true},
    {"fire_ani_", 2, 14, 2, true},          {"part_coal_smoke_", 1, 2, 1, false},
    {"part_drop_", 1, 3, 1, false},
};

const char* const kEffectFiles[] = {
    "part_exit.png",          "part_smoke_white.png",       "gnome_hud_skull_2.png",
    "part_sludge_gnome_dead.png", "part_gnome_dead_circle.png", "part_gnome_dead_spiral.png",
    "obj_pulse.png",          "part_smoke.png",             "part_smoke_2.png",
    "bell_lightStar.png",     "fire_color_test.png",        "part_icicle_drop_big.png",
    "part_icicle_drop.png",   "part_icicle_glint.png",
};

// Premultiplied: the world draws its effects with (one, one minus source alpha), and a colour left
// under the clear corners would light the whole square.
Picture tintedBlob(int r, int g, int b) {
  Picture p = blurredDisc(32);
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    const int a = p.rgba[i + 3];
    p.rgba[i] = uint8_t(r * a / 255);
    p.rgba[i + 1] = uint8_t(g * a / 255);
    p.rgba[i + 2] = uint8_t(b * a / 255);
  }
  return p;
}

bool writeEffectTextures(const std::string& out) {
  for (const char* bell : {"bell_blank.png", "bell_full.png", "bell_Destroyed.png"})
    if (!writePNG(out + bell, ZelvoTools::paintedPicture(bell, 32, 32))) return false;
  Picture drawn(32, 32);
  for (const EffectRun& run : kEffectRuns)
    for (int n = run.first; n <= run.last; n += run.step) {
      const std::string number = (run.twoDigits && n < 10 ? "0" : "") + std::to_string(n);
      const int count = (run.last - run.first) / run.step + 1;
      if (!ZelvoTools::paintEffect(run.stem, n, count, drawn) ||
          !writePNG(out + run.stem + number + ".png", drawn))
        return false;
    }
  for (const char* file : kEffectFiles)
    if (!ZelvoTools::paintEffect(file, 0, 1, drawn) || !writePNG(out + file, drawn)) return false;
  return writeWebP(out + "particle_wind_ribbon_4.webp", tintedBlob(255, 255, 255));
}

// The portal's two layers live outside the game's own folder, under the content root.
bool writePortalTextures(const std::string& contentRoot) {
  for (const char* layer : {"portal_back_v3_01.png", "portal_front_v3_01.png"})
    if (!writePNG(contentRoot + layer, ZelvoTools::paintedPicture(layer, 128, 128))) return false;
  return true;
}

// The gadget transition's pieces, each a shape lit from the top left and ringed in ink, sized to
// the aspect the transition draws it at.
enum OrbShape { OS_UpperHalfDisc, OS_LowerHalfDisc, OS_Bar, OS_Keyhole };
struct OrbPiece {
  const char* name;
  int width, height;
  OrbShape shape;
  int r, g, b;
};
const OrbPiece kOrbPieces[] = {
    {"ui_orb_top.png", 64, 64, OS_UpperHalfDisc, 90, 170, 200},
    {"ui_orb_bottom.png", 64, 64, OS_LowerHalfDisc, 60, 120, 160},
    {"ui_orb_arm.png", 52, 11, OS_Bar, 150, 150, 165},
    {"ui_orb_arm_top_2_left.png", 80, 11, OS_Bar, 120, 125, 140},
    {"ui_orb_arm_bottom_2_left.png", 80, 11, OS_Bar, 100, 105, 120},
    {"ui_orb_icon_secret.png", 21, 25, OS_Keyhole, 250, 210, 60},
};

bool insideOrbShape(OrbShape shape, float u, float v) {
  const float du = u - 0.5f, dv = v - 0.5f;
  const bool inDisc = du * du + dv * dv <= 0.25f;
  switch (shape) {
    case OS_UpperHalfDisc:
      return inDisc && v <= 0.5f;
    case OS_LowerHalfDisc:
      return inDisc && v >= 0.5f;
    case OS_Bar:
      return v >= 0.15f && v <= 0.85f;
    case OS_Keyhole:
      return (du * du + (v - 0.35f) * (v - 0.35f) <= 0.09f) || (v >= 0.35f && std::fabs(du) <= 0.15f);
  }
  return false;
}

bool writeOrbPieces(const std::string& out) {
  for (const OrbPiece& piece : kOrbPieces) {
    Picture p(piece.width, piece.height);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const float u = (x + 0.5f) / p.width, v = (y + 0.5f) / p.height;
        const bool in = insideOrbShape(piece.shape, u, v);
        // Ink where a neighbour lies outside, the lit ramp inside.
        const float du = 1.5f / p.width, dv = 1.5f / p.height;
        const bool rim = !insideOrbShape(piece.shape, u - du, v) || !insideOrbShape(piece.shape, u + du, v) ||
                         !insideOrbShape(piece.shape, u, v - dv) || !insideOrbShape(piece.shape, u, v + dv);
        const ZelvoTools::Rgb c = rim ? ZelvoTools::kInk
                                      : ZelvoTools::shade({piece.r, piece.g, piece.b}, 1.3 - 0.6 * (u + v) / 2);
        p.set(x, y, c.r, c.g, c.b, in ? 255 : 0);
      }
    if (!writePNG(out + piece.name, p)) return false;
  }
  return true;
}

// The overlay's busy indicator, a ring with a gap so that its turning shows, and the voice-over
// download bar's two strips.
Picture busyRing() {
  Picture p(64, 64);
  const float c = 31.5f;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
      const bool gap = x > c && std::fabs(y - c) < 8;
      p.set(x, y, 255, 255, 255, d >= 20 && d <= 30 && !gap ? 255 : 0);
    }
  return p;
}

// The fluid a seed's glass shows, tiling in both directions so that it can scroll.
// Clamped in v, so its clear first and last rows stand for everything outside v in (0, 1): the
// seed's fill quad spans one unit from its level, and only its share inside shows fluid.
Picture waterTile() {
  const int size = 32;
  Picture p(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float wave = 0.5f + 0.5f * std::sin(6.2831853f * (x + 2 * y) / size);
      const int alpha = y == 0 || y == size - 1 ? 0 : 255;
      p.set(x, y, 30 + int(40 * wave), 110 + int(60 * wave), 255, alpha);
    }
  return p;
}

// A soft ring of light, clear in the middle and at the rim.
Picture lightRing() {
  const int size = 64;
  Picture p(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x - size * 0.5f + 0.5f, dy = y - size * 0.5f + 0.5f;
      const float d = std::sqrt(dx * dx + dy * dy) / (size * 0.5f);
      const float ring = std::max(0.0f, 1.0f - std::fabs(d - 0.75f) * 5.0f);
      p.set(x, y, int(255 * ring), int(255 * ring), int(230 * ring), int(255 * ring));  // premultiplied
    }
  return p;
}

bool writeSeedTextures(const std::string& out) {
  return writeWebP(out + "ducky_water_tile.webp", waterTile()) &&
         writePNG(out + "bell_lightRing.png", lightRing());
}

bool writeOverlayTextures(const std::string& out) {
  return writeWebP(out + "BUSY_INDICATOR.webp", busyRing()) &&
         writeWebP(out + "vo_download_bar.webp", ZelvoTools::flat(64, 8, {40, 40, 48})) &&
         writeWebP(out + "vo_download_bar_full.webp", ZelvoTools::flat(64, 8, {120, 200, 255}));
}

// Pipes: the straight piece banded across its width and the smooth strip's texture repeat along
// the pipe, so their rows run the other way from the elbows' rings.
Picture pipeBand(int width, int height, int r, int g, int b) {
  Picture p(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float across = std::fabs((y + 0.5f) / height - 0.5f) * 2;
      const int shade = int(255 * (1.0f - 0.6f * across * across));
      const bool seam = x < width / 4;
      p.set(x, y, r * shade / 255, g * shade / 255, seam ? 40 : b * shade / 255, 255);
    }
  return p;
}

bool writePipeTextures(const std::string& out) {
  return writePNG(out + "pipes_texture.png", pipeBand(64, 16, 150, 160, 170)) &&
         writePNG(out + "pipe_smooth.png", pipeBand(64, 16, 120, 170, 120)) &&
         writePNG(out + "pipe_elbow_straight.png", ZelvoTools::paintedPicture("pipe_elbow_straight.png", 32, 32)) &&
         writePNG(out + "pipe_elbow_80.png", ZelvoTools::paintedPicture("pipe_elbow_80.png", 32, 32)) &&
         writePNG(out + "pipe_elbow_90.png", ZelvoTools::paintedPicture("pipe_elbow_90.png", 32, 32)) &&
         writePNG(out + "pipe_elbow_120.png", ZelvoTools::paintedPicture("pipe_elbow_120.png", 32, 32)) &&
         writePNG(out + "pipe_marker.png", ZelvoTools::paintedPicture("pipe_marker.png", 32, 32));
}

// Temperature beams: a shaded band across the beam, one colour per kind, and the emitter's glow.
bool writeBeamTextures(const std::string& out) {
  return writeWebP(out + "part_freeze_texture.webp", pipeBand(64, 16, 150, 210, 255)) &&
         writeWebP(out + "part_heat_texture.webp", pipeBand(64, 16, 255, 120, 40)) &&
         writeWebP(out + "part_matter_texture.webp", pipeBand(64, 16, 170, 170, 190)) &&
         writeWebP(out + "part_sludge_texture.webp", pipeBand(64, 16, 120, 140, 40)) &&
         writeWebP(out + "part_turf_texture.webp", pipeBand(64, 16, 120, 90, 50)) &&
         writeWebP(out + "ray_heat_glow.webp", tintedBlob(255, 180, 80));
}

// Writes every texture into `folder` (and the portal's into `root` when given).
bool writeAll(const std::string& folder, const char* root) {
  const std::string out = folder + "/";
  return
      writePNG(out + "water_color.png", dropBand()) && writeWebP(out + "water_color.webp", dropBand()) &&
      writePNG(out + "water_color_ooze.png", oozeRamp()) &&
      writeWebP(out + "water_color_ooze.webp", oozeRamp()) &&
      writeWebP(out + "steam_murk.webp", steamMurk()) &&
      writeWebP(out + "water_alpha.webp", blurredDisc(64)) &&
      writeWebP(out + "white.webp", ZelvoTools::flat(16, 16, {255, 255, 255})) &&
      writeWebP(out + "fluid_32x32_blur.webp", blurredDisc(32)) && writeAtlases(out) &&
      writeWebP(out + "panel_frame-HD.webp", panelFrame()) && writeSolids(out, kMaterialOutlines, 16) &&
      ZelvoTools::writeTerrainArt(out) && writeBubbles(out) &&
      writeMenuPatterns(out) && writeOrbPieces(out) && writeEffectTextures(out) &&
      ZelvoTools::writeIcons(out) && writeWebP(out + "pattern_wind_zone.webp", windZone()) &&
      writeOverlayTextures(out) && writeSeedTextures(out) && writePipeTextures(out) &&
      writeBeamTextures(out) && ZelvoTools::writeShellArt(out + "Shell") &&
      ZelvoTools::writeLevelSelectArt(out) && ZelvoTools::writeCutsceneArt(out) &&
      ZelvoTools::writeSettingsArt(out) && ZelvoTools::writeGalleryArt(out) &&
      ZelvoTools::writeEditorArt(out) && ZelvoTools::writeLevelEditorArt(out) &&
      ZelvoTools::writeEarthquakeArt(out) && ZelvoTools::writeLogoArt(out) && (root == nullptr || writePortalTextures(std::string(root) + "/"));
}

}  // namespace

// The lettering's fonts come through fontconfig, whose caches live until they are let go.
static void releaseFonts() {
  cairo_debug_reset_static_data();
  FcFini();
}

static int run(int argc, char** argv);

int main(int argc, char** argv) {
  const int status = run(argc, argv);
  releaseFonts();
  return status;
}

static int run(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (argc == 3 && mode == "--check") return ZelvoTools::checkContent(argv[2]) == 0 ? 0 : 1;
  if (argc == 3 && mode == "--test-pictures") {
    if (writeBandedPictures(std::string(argv[2]) + "/", kComicPanels)) return 0;
    std::fprintf(stderr, "texturegen: cannot write into %s\n", argv[2]);
    return 1;
  }
  if (argc >= 3 && mode == "--sheet") {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path scratch = fs::temp_directory_path(error) / ("zelvo_texturegen_sheet_" + std::to_string(getpid()));
    fs::create_directories(scratch / "Shell", error);
    if (!error) fs::create_directories(scratch / "root", error);
    ZelvoTools::recordWritten(true);
    const bool ok = !error && writeAll(scratch.string(), (scratch / "root").string().c_str()) &&
                    ZelvoTools::writeContactSheet(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    fs::remove_all(scratch, error);
    if (!ok) std::fprintf(stderr, "texturegen: cannot draw the contact sheet into %s\n", argv[2]);
    return ok ? 0 : 1;
  }
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [ROOT_TEXTURE_FOLDER]\n       %s --sheet OUT.png [NAME_PART...]\n       %s --check TEXTURE_FOLDER\n       %s --test-pictures FOLDER\n", argv[0], argv[0], argv[0], argv[0]);
    return 2;
  }
  if (!writeAll(argv[1], argc == 3 ? argv[2] : nullptr)) {
    std::fprintf(stderr, "texturegen: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
