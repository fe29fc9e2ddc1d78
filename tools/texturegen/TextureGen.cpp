// Draws the game's generated textures and writes them into the folder given on the command line:
// fluid colour ramps (PNG and WebP, water and ooze), steam murk, the water alpha mask, the white
// and blurred-particle sprites, the interface atlas and the level objects' atlas with their ImageList
// descriptions, a frame that ships only as a "-HD" picture, the terrain's material outline textures
// and pictures, the level backdrop, the fluids' bubbles, the panels of the picture story, the menu
// tiles, the gadget transition's orb pieces, the overlay's busy indicator and voice-over bar, and
// a star seed's fill tile and light ring; and the shell's own interface art in "Shell/".
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CutsceneArt.h"
#include "EarthquakeArt.h"
#include "EditorArt.h"
#include "GalleryArt.h"
#include "IconArt.h"
#include "LevelEditorArt.h"
#include "LevelSelectArt.h"
#include "Picture.h"
#include "SettingsArt.h"
#include "ShellArt.h"

namespace {

using ZelvoTools::Picture;
using ZelvoTools::writePNG;

// Lossless, keeping the colour under transparent pixels (premultiplication happens at load).
bool writeWebP(const std::string& path, const Picture& p) {
  WebPConfig config;
  WebPPicture pic;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&pic)) return false;
  config.lossless = 1;
  config.exact = 1;
  pic.use_argb = 1;
  pic.width = p.width;
  pic.height = p.height;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  pic.writer = WebPMemoryWrite;
  pic.custom_ptr = &writer;
  bool ok = WebPPictureImportRGBA(&pic, p.rgba.data(), p.width * 4) && WebPEncode(&config, &pic);
  if (ok) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ok = f && std::fwrite(writer.mem, 1, writer.size, f) == writer.size;
    if (f) ok = std::fclose(f) == 0 && ok;
  }
  WebPPictureFree(&pic);
  WebPMemoryWriterClear(&writer);
  return ok;
}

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

Picture filled(int width, int height, int r, int g, int b, int a) {
  Picture p(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.set(x, y, r, g, b, a);
  return p;
}

Picture solid(int size, int r, int g, int b, int a) {
  return filled(size, size, r, g, b, a);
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
  int r, g, b;
};

// The interface art on one sheet; the regions are described in the ImageList file. The glyphs fill
// the left half, the screen layouts' panels, buttons, banners and bars the right half.
const Region kAtlasRegions[] = {
    {"button_play.png", 0, 0, 64, 64, 60, 180, 80},
    {"button_pause.png", 64, 0, 64, 64, 220, 180, 40},
    {"star_full.png", 0, 64, 48, 48, 250, 210, 30},
    {"star_empty.png", 48, 64, 48, 48, 120, 120, 140},
    {"panel.png", 128, 0, 64, 64, 230, 220, 190},
    {"button.png", 192, 0, 64, 32, 70, 160, 90},
    {"button_hilight.png", 192, 32, 64, 32, 130, 215, 150},
    {"banner.png", 128, 64, 64, 32, 40, 80, 150},
    {"picture_frame.png", 192, 64, 32, 32, 90, 90, 100},
    {"cover.png", 224, 64, 32, 32, 20, 30, 40},
    {"bar_back.png", 128, 96, 64, 16, 40, 40, 50},
    {"bar_fill.png", 128, 112, 64, 16, 240, 200, 40},
    {"hand.png", 96, 64, 32, 48, 250, 250, 245},
};
const int kAtlasWidth = 256;
const int kAtlasHeight = 128;

// The level objects' faces: a stone block, a wood plug touched and bumped, a machine's back plate
// and front, a motor with its gear and turning wheel, a vacuum, a grate and a trigger; spouts,
// drains, a valve, a particlinator with its pieces, a converter with its handle and fluids; a
// star seed's glass, fill, eye, light and film, a bomb and its flash, a switch off and on with
// its button, an icicle, the innocent looks of the villain's lamp and pipe (his valve is the
// valve), and the braced float's face (the plain float wears the wood plug's).
const Region kObjectRegions[] = {
    {"block.png", 0, 0, 64, 64, 130, 130, 140},
    {"wood_plug.png", 64, 0, 64, 32, 150, 100, 50},
    {"machine_back.png", 0, 64, 64, 64, 70, 80, 100},
    {"machine_front.png", 64, 64, 64, 32, 200, 170, 60},
    {"wood_plug_touched.png", 64, 32, 64, 32, 190, 140, 80},
    {"wood_plug_collide.png", 64, 96, 64, 32, 200, 60, 40},
    {"motor.png", 128, 0, 64, 64, 90, 90, 110},
    {"gear.png", 192, 0, 32, 32, 110, 110, 120},
    {"gear_on.png", 224, 0, 32, 32, 240, 220, 80},
    {"wheel.png", 192, 32, 32, 32, 160, 160, 170},
    {"vacuum.png", 128, 64, 64, 32, 80, 140, 160},
    {"grate.png", 192, 64, 64, 16, 60, 60, 60},
    {"trigger.png", 128, 96, 64, 32, 220, 120, 200},
    {"spout.png", 0, 128, 64, 32, 90, 120, 150},
    {"spout_touch.png", 64, 128, 64, 32, 110, 150, 110},
    {"valve.png", 128, 128, 32, 32, 200, 60, 60},
    {"relay_drain.png", 160, 128, 64, 32, 120, 100, 160},
    {"evil_lamp.png", 224, 128, 32, 32, 250, 210, 90},
    {"portal_spout.png", 0, 160, 64, 32, 160, 90, 200},
    {"drain.png", 64, 160, 64, 32, 60, 60, 80},
    {"particlinator.png", 128, 160, 64, 32, 170, 170, 60},
    {"piece_idle.png", 192, 160, 16, 16, 140, 140, 140},
    {"piece_shoot.png", 208, 160, 16, 16, 250, 230, 90},
    {"piece_broken.png", 224, 160, 16, 16, 90, 40, 30},
    {"evil_pipe.png", 240, 160, 16, 32, 110, 150, 120},
    {"floater_braced.png", 192, 176, 32, 16, 120, 150, 90},
    {"converter.png", 0, 192, 64, 64, 130, 110, 90},
    {"converter_handle.png", 64, 192, 32, 16, 210, 180, 60},
    {"fluid_water.png", 96, 192, 32, 32, 40, 90, 255},
    {"fluid_oil.png", 128, 192, 32, 32, 120, 70, 20},
    {"fluid_steam.png", 160, 192, 32, 32, 230, 230, 230},
    {"fluid_toxic.png", 192, 192, 32, 32, 60, 200, 60},
    {"seed_glass.png", 224, 192, 32, 32, 200, 230, 255},
    {"seed_fill.png", 0, 224, 32, 32, 60, 140, 255},
    {"seed_eye.png", 32, 224, 16, 16, 20, 20, 30},
    {"seed_light.png", 48, 224, 16, 16, 255, 250, 200},
    {"seed_film.png", 64, 224, 32, 32, 180, 255, 200},
    {"bomb.png", 96, 224, 32, 32, 40, 40, 45},
    {"bomb_flash.png", 128, 224, 32, 32, 255, 120, 40},
    {"switch.png", 160, 224, 32, 32, 120, 60, 60},
    {"switch_on.png", 192, 224, 32, 32, 60, 200, 90},
    {"button.png", 224, 224, 16, 16, 230, 200, 60},
    {"icicle.png", 240, 224, 16, 32, 200, 240, 255},
};

// The portal chain: the portal frame and its beam, a door's leaves and frame, the villain's door,
// the smokes, the light corners, a generator with its gear, meters and kill faces.
const Region kPortalRegions[] = {
    {"portal_frame.png", 0, 0, 128, 96, 90, 70, 130},
    {"portal_beam.png", 128, 0, 32, 96, 200, 240, 255},
    {"door_closed.png", 160, 0, 48, 64, 120, 110, 100},
    {"door_open.png", 208, 0, 48, 64, 40, 30, 30},
    {"door_frame.png", 0, 96, 64, 80, 170, 150, 90},
    {"door_vroon.png", 64, 96, 48, 64, 80, 110, 60},
    {"door_vroon_shut.png", 112, 96, 48, 64, 60, 80, 40},
    {"smoke.png", 160, 96, 32, 32, 220, 220, 220},
    {"smoke_purple.png", 192, 96, 32, 32, 160, 60, 200},
    {"corner.png", 224, 96, 8, 8, 255, 255, 255},
    {"generator.png", 0, 176, 64, 48, 100, 120, 140},
    {"generator_gear.png", 64, 176, 32, 32, 200, 200, 90},
    {"meter.png", 96, 176, 16, 32, 90, 200, 90},
    {"meter_wiggle.png", 112, 176, 16, 32, 150, 240, 150},
    {"meter_win.png", 128, 176, 16, 32, 250, 230, 90},
    {"meter_heat.png", 144, 176, 16, 32, 240, 80, 30},
    {"meter_cold.png", 160, 176, 16, 32, 80, 160, 250},
    {"meter_goo.png", 176, 176, 16, 32, 120, 40, 140},
};

// The hub's play buttons and the weekly buttons' star looks (0 to 3 stars). The card pictures and
// title strips are the icon painter's own files: a region of the same name would stand in for them.
const Region kHubRegions[] = {
    {"UI_Movies_btn_play_normal.png", 128, 192, 64, 24, 60, 170, 80},
    {"UI_Movies_btn_play_pressed.png", 192, 192, 64, 24, 120, 220, 140},
    {"lotw_stars_0.png", 0, 232, 64, 24, 110, 110, 120},
    {"lotw_stars_1.png", 64, 232, 64, 24, 180, 120, 60},
    {"lotw_stars_2.png", 128, 232, 64, 24, 190, 190, 200},
    {"lotw_stars_3.png", 192, 232, 64, 24, 250, 210, 40},
};

// The hub's torch flames, one frame each.
const Region kTorchRegions[] = {
    {"torch_1.png", 0, 0, 16, 32, 250, 150, 30},
    {"torch_2.png", 16, 0, 16, 32, 255, 190, 60},
    {"torch_3.png", 32, 0, 16, 32, 240, 120, 20},
    {"torch_4.png", 48, 0, 16, 32, 255, 210, 90},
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
    {"objects_atlas", "/Zelvo/Textures/Objects/", 256, 256, kObjectRegions,
     sizeof(kObjectRegions) / sizeof(kObjectRegions[0])},
    {"portal_atlas", "/Zelvo/Textures/Portal/", 256, 256, kPortalRegions,
     sizeof(kPortalRegions) / sizeof(kPortalRegions[0])},
    {"character_christmas", "/Zelvo/Textures/", 256, 256, kHubRegions,
     sizeof(kHubRegions) / sizeof(kHubRegions[0])},
    {"torch_character", "/Zelvo/Textures/Torch/", 64, 32, kTorchRegions,
     sizeof(kTorchRegions) / sizeof(kTorchRegions[0])},
};

Picture atlasSheet(const Atlas& atlas) {
  Picture p(atlas.width, atlas.height);
  for (size_t i = 0; i < atlas.count; ++i) {
    const Region& r = atlas.regions[i];
    Picture drawn(r.w, r.h);
    if (atlas.regions == kAtlasRegions && ZelvoTools::paintInterfacePicture(r.name, r.w, r.h, drawn)) {
      for (int y = 0; y < r.h; ++y)
        std::memcpy(&p.rgba[(size_t(r.y + y) * p.width + r.x) * 4], &drawn.rgba[size_t(y) * r.w * 4],
                    size_t(r.w) * 4);
      continue;
    }
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        const bool border = x < 2 || y < 2 || x >= r.w - 2 || y >= r.h - 2;
        p.set(r.x + x, r.y + y, border ? 255 : r.r, border ? 255 : r.g, border ? 255 : r.b, 255);
      }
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
  Picture p(128, 64);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const int edge = std::min(std::min(x, p.width - 1 - x), std::min(y, p.height - 1 - y));
      if (edge < 4)
        p.set(x, y, 240, 230, 200, 255);
      else
        p.set(x, y, 40, 50, 70, 200);
    }
  return p;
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

// The terrain's pictures and the level backdrop with its bright variant, one colour each, so
// that a drawn frame shows plainly which material lies where.
const Outline kMaterialPictures[] = {
    {"materials_dirt.webp", 150, 100, 55},
    {"materials_wood_normal.webp", 170, 110, 60},
    {"materials_stone_small.webp", 120, 120, 130},
    {"materials_ice.webp", 170, 215, 240},
    {"materials_rock_backdrop_p01.webp", 60, 45, 35},
    {"materials_rock_backdrop_p01-bright.webp", 95, 75, 60},
    {"bg_sewer.webp", 50, 60, 45},
    {"bg_sewer-bright.webp", 85, 100, 75},
    {"bg_pipes.webp", 45, 50, 60},
    {"bg_pipes-bright.webp", 80, 85, 100},
    {"bg_lair.webp", 55, 40, 55},
    {"bg_lair-bright.webp", 95, 70, 95},
    {"bg_factory.webp", 60, 55, 45},
    {"bg_factory-bright.webp", 100, 92, 75},
    {"obj_endcap.webp", 90, 70, 50},
};

// Square one-colour WebP pictures of the given side.
template <size_t N>
bool writeSolids(const std::string& out, const Outline (&list)[N], int side) {
  for (const Outline& o : list)
    if (!writeWebP(out + o.name, solid(side, o.r, o.g, o.b, 255))) return false;
  return true;
}

// A fluid's bubble: a ring with a small highlight, or a soft puff; each variant of a family is a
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
      p.set(x, y, family.r, family.g, family.b, int(255 * a));
    }
  return p;
}

// The menu backdrop's tiles: a two-colour checker per storyline, drawn repeated (they wrap, so they
// cannot live on the atlas).
struct Pattern {
  const char* name;
  int r1, g1, b1, r2, g2, b2;
};

const Pattern kMenuPatterns[] = {
    {"menu_pattern.png", 40, 90, 150, 55, 110, 175},
    {"menu_pattern_vroon.png", 70, 40, 90, 90, 55, 110},
};

Picture checker(const Pattern& pattern) {
  Picture p(32, 32);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const bool first = ((x / 16) + (y / 16)) % 2 == 0;
      p.set(x, y, first ? pattern.r1 : pattern.r2, first ? pattern.g1 : pattern.g2,
            first ? pattern.b1 : pattern.b2, 255);
    }
  return p;
}

bool writeBubbles(const std::string& out) {
  for (const BubbleFamily& family : kBubbleFamilies)
    for (int k = 1; k <= family.count; ++k)
      if (!writePNG(out + family.stem + std::to_string(k) + ".png", bubble(family, k - 1))) return false;
  return true;
}

// The picture story's panels: a plain picture with a band across its top quarter, so that a test
// sees which panel is on show and which way up.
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

// The hint book's pictures, one per tip, told apart the same way.
const ComicPanel kTutorialPictures[] = {
    {"UI_Powerup_Tut_Pic_Vacuum.png", 70, 90, 160, 200, 200, 220},
    {"UI_Powerup_Tut_Pic_Dropper.png", 40, 150, 200, 250, 250, 250},
    {"UI_Powerup_Tut_Pic_Absorber.png", 160, 70, 160, 250, 230, 120},
    {"UI_Powerup_Tut_Pic_hint.png", 220, 180, 40, 40, 40, 40},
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
    if (!writePNG(out + pattern.name, checker(pattern))) return false;
  return true;
}

// The level's effect sprites: a soft blob per file of each run, tinted per family; the fixed
// names are single files. Written as "<stem><n>.png" (two digits where the run says so).
struct EffectRun {
  const char* stem;
  int first, last, step;
  bool twoDigits;
  int r, g, b;
};

const EffectRun kEffectRuns[] = {
    {"part_dig_", 1, 13, 1, false, 120, 80, 40},
    {"part_rock_", 1, 10, 1, false, 110, 110, 120},
    {"part_pipe_", 1, 9, 1, false, 90, 100, 110},
    {"part_explode_", 1, 3, 1, false, 255, 150, 40},
    {"part_spray_", 1, 10, 1, false, 180, 220, 255},
    {"part_spray_sludge_", 1, 10, 1, false, 120, 140, 60},
    {"part_frost_", 1, 5, 1, false, 220, 240, 255},
    {"part_ice_shard_", 1, 2, 1, false, 200, 230, 255},
    {"part_sparkle_", 1, 3, 1, false, 255, 255, 220},
    {"part_Grow_light_", 1, 5, 1, false, 200, 255, 150},
    {"part_black2red_", 1, 3, 1, false, 150, 30, 20},
    {"part_purple2black_", 1, 3, 1, false, 90, 30, 100},
    {"part_blue2purple_", 1, 3, 1, false, 110, 80, 200},
    {"fall_leaf_", 1, 5, 1, false, 170, 120, 40},
    {"leaf_", 1, 3, 1, true, 80, 160, 60},
    {"wood_black_", 1, 6, 1, true, 40, 30, 25},
    {"fire_ani_", 2, 14, 2, true, 255, 140, 30},
    {"part_coal_smoke_", 1, 2, 1, false, 90, 90, 90},
    {"part_drop_", 1, 3, 1, false, 150, 200, 255},
};

struct EffectFile {
  const char* name;
  int r, g, b;
};

const EffectFile kEffectFiles[] = {
    {"part_exit.png", 255, 255, 255},
    {"part_smoke_white.png", 240, 240, 240},
    {"gnome_hud_skull_2.png", 230, 230, 210},
    {"part_sludge_gnome_dead.png", 100, 120, 50},
    {"part_gnome_dead_circle.png", 255, 255, 255},
    {"part_gnome_dead_spiral.png", 255, 255, 255},
    {"obj_pulse.png", 255, 255, 200},
    {"part_smoke.png", 120, 120, 120},
    {"part_smoke_2.png", 150, 150, 150},
    {"bell_lightRing.png", 255, 240, 180},
    {"bell_lightStar.png", 255, 250, 200},
    {"bell_blank.png", 110, 110, 120},
    {"bell_full.png", 250, 210, 40},
    {"bell_Destroyed.png", 120, 40, 30},
    {"fire_color_test.png", 255, 120, 20},
    {"part_icicle_drop_big.png", 170, 215, 255},
    {"part_icicle_drop.png", 170, 215, 255},
    {"part_icicle_glint.png", 255, 255, 255},
};

Picture tintedBlob(int r, int g, int b) {
  Picture p = blurredDisc(32);
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    p.rgba[i] = uint8_t(r);
    p.rgba[i + 1] = uint8_t(g);
    p.rgba[i + 2] = uint8_t(b);
  }
  return p;
}

bool writeEffectTextures(const std::string& out) {
  for (const EffectRun& run : kEffectRuns)
    for (int n = run.first; n <= run.last; n += run.step) {
      const std::string number = (run.twoDigits && n < 10 ? "0" : "") + std::to_string(n);
      if (!writePNG(out + run.stem + number + ".png", tintedBlob(run.r, run.g, run.b))) return false;
    }
  for (const EffectFile& file : kEffectFiles)
    if (!writePNG(out + file.name, tintedBlob(file.r, file.g, file.b))) return false;
  return writeWebP(out + "particle_wind_ribbon_4.webp", tintedBlob(255, 255, 255));
}

// The portal's two layers live outside the game's own folder, under the content root.
bool writePortalTextures(const std::string& contentRoot) {
  return writePNG(contentRoot + "portal_back_v3_01.png", tintedBlob(90, 60, 140)) &&
         writePNG(contentRoot + "portal_front_v3_01.png", tintedBlob(200, 170, 255));
}

// The gadget transition's pieces, each a plain shape in one colour, sized to the aspect the
// transition draws it at.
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
        const bool in = insideOrbShape(piece.shape, (x + 0.5f) / p.width, (y + 0.5f) / p.height);
        p.set(x, y, piece.r, piece.g, piece.b, in ? 255 : 0);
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
      p.set(x, y, 255, 255, 230, int(255 * ring));
    }
  return p;
}

bool writeSeedTextures(const std::string& out) {
  return writeWebP(out + "ducky_water_tile.webp", waterTile()) &&
         writePNG(out + "bell_lightRing.png", lightRing());
}

bool writeOverlayTextures(const std::string& out) {
  return writeWebP(out + "BUSY_INDICATOR.webp", busyRing()) &&
         writeWebP(out + "vo_download_bar.webp", filled(64, 8, 40, 40, 48, 255)) &&
         writeWebP(out + "vo_download_bar_full.webp", filled(64, 8, 120, 200, 255, 255));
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

Picture elbowRing(int r, int g, int b) {
  const int size = 32;
  Picture p(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x - size * 0.5f + 0.5f, dy = y - size * 0.5f + 0.5f;
      const float d = std::sqrt(dx * dx + dy * dy) / (size * 0.5f);
      p.set(x, y, r, g, b, d < 0.3f ? 255 : (d < 0.45f ? 160 : 0));
    }
  return p;
}

bool writePipeTextures(const std::string& out) {
  return writePNG(out + "pipes_texture.png", pipeBand(64, 16, 150, 160, 170)) &&
         writePNG(out + "pipe_smooth.png", pipeBand(64, 16, 120, 170, 120)) &&
         writePNG(out + "pipe_elbow_straight.png", elbowRing(170, 175, 180)) &&
         writePNG(out + "pipe_elbow_80.png", elbowRing(180, 160, 140)) &&
         writePNG(out + "pipe_elbow_90.png", elbowRing(190, 150, 120)) &&
         writePNG(out + "pipe_elbow_120.png", elbowRing(200, 140, 100)) &&
         writePNG(out + "pipe_marker.png", elbowRing(255, 255, 255));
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [ROOT_TEXTURE_FOLDER]\n", argv[0]);
    return 2;
  }
  const std::string out = std::string(argv[1]) + "/";
  const bool ok =
      writePNG(out + "water_color.png", dropBand()) && writeWebP(out + "water_color.webp", dropBand()) &&
      writePNG(out + "water_color_ooze.png", oozeRamp()) &&
      writeWebP(out + "water_color_ooze.webp", oozeRamp()) &&
      writeWebP(out + "steam_murk.webp", steamMurk()) &&
      writeWebP(out + "water_alpha.webp", blurredDisc(64)) &&
      writeWebP(out + "white.webp", solid(16, 255, 255, 255, 255)) &&
      writeWebP(out + "fluid_32x32_blur.webp", blurredDisc(32)) && writeAtlases(out) &&
      writeWebP(out + "panel_frame-HD.webp", panelFrame()) && writeSolids(out, kMaterialOutlines, 16) &&
      writeSolids(out, kMaterialPictures, 64) && writeBubbles(out) &&
      writeBandedPictures(out, kComicPanels) && writeBandedPictures(out, kTutorialPictures) &&
      writeMenuPatterns(out) && writeOrbPieces(out) && writeEffectTextures(out) &&
      ZelvoTools::writeIcons(out) && writeWebP(out + "pattern_wind_zone.webp", windZone()) &&
      writeOverlayTextures(out) && writeSeedTextures(out) && writePipeTextures(out) &&
      writeBeamTextures(out) && ZelvoTools::writeShellArt(out + "Shell") &&
      ZelvoTools::writeLevelSelectArt(out) && ZelvoTools::writeCutsceneArt(out, &writeWebP) &&
      ZelvoTools::writeSettingsArt(out) && ZelvoTools::writeGalleryArt(out, writeWebP) &&
      ZelvoTools::writeEditorArt(out, writeWebP) && ZelvoTools::writeLevelEditorArt(out, writeWebP) &&
      ZelvoTools::writeEarthquakeArt(out) && (argc < 3 || writePortalTextures(std::string(argv[2]) + "/"));
  if (!ok) {
    std::fprintf(stderr, "texturegen: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
