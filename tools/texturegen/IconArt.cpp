/*
 * Builds small pictures from signed-distance shapes. Builder functions return a list of layers,
 * paint() samples every layer for each pixel and blends it over the earlier ones, and the result
 * is written as a PNG or handed back to the caller. Shapes are closures that capture by value, so
 * they can be combined and kept after their builder returns. Two tables tie file names to
 * builders: the icons have a fixed layout, while the interface pictures are laid out for the size
 * asked. Medals and hub cards arrive ready painted and are just written out here.
 */
#include "IconArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "GalleryArt.h"
#include "HubCardArt.h"
#include "LogoArt.h"
#include "Picture.h"

namespace ZelvoTools {

namespace {

constexpr int kSize = 64;
// Samples per pixel along each axis: 4 x 4 = 16 tests, so coverage moves in steps of 1/16.
constexpr int kSamples = 4;
// The ring grows outwards from a shape, so an outlined shape needs this much room to the picture's
// edge: the coin's radius 26 becomes 28.5 of the 32 available.
constexpr float kOutline = 2.5f;
constexpr float kPi = 3.14159265f;

struct Rgb {
  int r, g, b;
};

const Rgb kInk = {40, 30, 20};

// A shape as a signed distance in pixels: negative inside.
using Shape = std::function<float(float, float)>;

Shape circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape box(float x0, float y0, float x1, float y1, float round) {
  return [=](float x, float y) {
    // Half extents of the core left after taking the corner radius off. Keep `round` at or below
    // half the shorter side; beyond that an extent turns negative and the box no longer reaches
    // all its edges.
    const float hx = (x1 - x0) * 0.5f - round, hy = (y1 - y0) * 0.5f - round;
    const float dx = std::fabs(x - (x0 + x1) * 0.5f) - hx, dy = std::fabs(y - (y0 + y1) * 0.5f) - hy;
    // The first term measures outside the core, the second is the negative depth inside it, and at
    // least one of them is zero. For box(0, 0, 10, 10, 2) at (5, 5): dx = dy = -3, so 0 - 3 - 2 =
    // -5, five pixels from the nearest edge.
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
  };
}

Shape capsule(float ax, float ay, float bx, float by, float r) {
  return [=](float x, float y) {
    const float vx = bx - ax, vy = by - ay;
    // Position of the nearest point along the segment; the clamp to 0..1 is what rounds the ends.
    // The two end points must differ, or this divides by zero.
    const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(x - ax - vx * t, y - ay - vy * t) - r;
  };
}

// A convex polygon, points in either turning order.
Shape polygon(std::vector<float> xy) {
  return [=](float x, float y) {
    const size_t n = xy.size() / 2;
    // Twice the signed area. Just its sign is used: it tells the turning order, so that the
    // distance below comes out negative inside for both orders.
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      area += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
    }
    const float sign = area > 0 ? 1.0f : -1.0f;
    float d = -1e9f;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const float ex = xy[2 * j] - xy[2 * i], ey = xy[2 * j + 1] - xy[2 * i + 1];
      const float len = std::hypot(ex, ey);
      // The farthest edge line wins, which is why the polygon must be convex. For the duck's beak
      // (48,18 60,22 48,26) the point (50, 22) gives -3.16, -3.16 and -2, so -2: two pixels inside
      // the left edge. Beyond a corner the value is less than the true distance, so ink rings keep
      // pointed corners. Repeated neighbouring points would divide by a zero length.
      d = std::max(d, sign * ((x - xy[2 * i]) * ey - (y - xy[2 * i + 1]) * ex) / len);
    }
    return d;
  };
}

Shape unite(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// Negating b turns its outside into its inside, so the result is a without b. Growing the result
// also narrows the hole, which gives the hole an ink rim of its own.
Shape cut(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

struct Layer {
  Shape shape;
  Rgb colour;
  bool outlined;
};

// Source-over blending on colours that are not premultiplied by alpha. x and y must lie inside the
// picture, as the index is not checked.
void blend(Picture& p, int x, int y, const Rgb& c, float coverage) {
  // Skips untouched pixels and also keeps outA above zero for the division in mix.
  if (coverage <= 0) return;
  uint8_t* px = &p.rgba[(size_t(y) * p.width + x) * 4];
  const float a = px[3] / 255.0f;
  const float outA = coverage + a * (1 - coverage);
  auto mix = [&](int i, int v) {
    // Dividing by outA keeps edge colours undarkened: coverage 0.5 over an empty pixel stores the
    // full colour v with alpha 128, not half of v.
    px[i] = uint8_t((v * coverage + px[i] * a * (1 - coverage)) / outA + 0.5f);
  };
  mix(0, c.r);
  mix(1, c.g);
  mix(2, c.b);
  px[3] = uint8_t(outA * 255 + 0.5f);
}

// Coverage of one pixel by the region where the distance is below `grow`.
float coverage(const Shape& s, int x, int y, float grow) {
  int inside = 0;
  for (int i = 0; i < kSamples; ++i)
    for (int j = 0; j < kSamples; ++j)
      if (s(x + (i + 0.5f) / kSamples, y + (j + 0.5f) / kSamples) < grow) ++inside;
  return float(inside) / (kSamples * kSamples);
}

// Each layer over the ones before it; an outlined layer first lays its ink ring.
Picture paint(const std::vector<Layer>& layers, int width = kSize, int height = kSize) {
  Picture p(width, height);
  for (const Layer& layer : layers)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // The ring is the whole grown shape filled with ink, so it must go down before the colour,
        // which then covers all but the outer 2.5 pixels. A later layer's ring also runs over
        // earlier layers, as the duck's head does over its body.
        if (layer.outlined) blend(p, x, y, kInk, coverage(layer.shape, x, y, kOutline));
        blend(p, x, y, layer.colour, coverage(layer.shape, x, y, 0));
      }
  return p;
}

std::vector<Layer> coin() {
  return {{circle(32, 32, 26), {255, 200, 30}, true},
          {cut(circle(32, 32, 19), circle(32, 32, 16)), {205, 145, 20}, false},
          {capsule(24, 20, 20, 28, 2.5f), {255, 240, 170}, false}};
}

std::vector<Layer> duck() {
  // Body and tail are united in one layer so that a single outline runs round both, with no ink
  // seam between them.
  return {{unite(circle(28, 40, 18), polygon({10, 36, 20, 52, 4, 40})), {250, 220, 60}, true},
          {circle(40, 20, 11), {250, 220, 60}, true},
          {polygon({48, 18, 60, 22, 48, 26}), {250, 140, 30}, true},
          {circle(42, 17, 2.5f), kInk, false},
          {capsule(20, 40, 34, 44, 3), {230, 190, 40}, false}};
}

std::vector<Layer> boot() {
  // Leg and foot overlap and form one shape, so the ink follows the outside of the boot alone.
  const Shape shape = unite(box(18, 6, 38, 50, 4), box(18, 36, 58, 54, 6));
  return {{shape, {150, 100, 60}, true},
          {box(14, 50, 60, 58, 2), {80, 55, 35}, true},
          {box(18, 6, 38, 12, 3), {110, 75, 45}, false}};
}

std::vector<Layer> clock() {
  return {{circle(32, 32, 26), {200, 200, 220}, true},
          {circle(32, 32, 20), {250, 250, 245}, false},
          {capsule(32, 32, 32, 17, 2.5f), kInk, false},
          {capsule(32, 32, 43, 36, 2.5f), kInk, false},
          {circle(32, 32, 3), {178, 8, 21}, false}};
}

std::vector<Layer> gear() {
  Shape wheel = circle(32, 32, 19);
  for (int k = 0; k < 8; ++k) {
    const float a = k * kPi / 4;
    // Each tooth is a capsule from the centre, 45 degrees after the last. It reaches 25 + 4.5 =
    // 29.5 pixels, and with the ring 32, exactly the picture's edge, so longer teeth would be
    // clipped.
    wheel = unite(wheel, capsule(32, 32, 32 + 25 * std::cos(a), 32 + 25 * std::sin(a), 4.5f));
  }
  // The hole has radius 7, but its ink rim grows inwards by 2.5 and leaves 4.5 see-through.
  return {{cut(wheel, circle(32, 32, 7)), {160, 160, 170}, true},
          {cut(circle(32, 32, 12), circle(32, 32, 9)), {120, 120, 130}, false}};
}

// A five-pointed star: the inner pentagon and one triangle per point, each convex.
Shape star(float cx, float cy, float outer, float inner) {
  auto at = [=](int k, float r) {
    // Steps of 36 degrees from straight up: even k are tips, odd k the inner corners between them.
    const float a = -kPi / 2 + k * kPi / 5;
    return std::pair<float, float>(cx + r * std::cos(a), cy + r * std::sin(a));
  };
  std::vector<float> pentagon;
  for (int k = 1; k < 10; k += 2) {
    pentagon.push_back(at(k, inner).first);
    pentagon.push_back(at(k, inner).second);
  }
  Shape shape = polygon(pentagon);
  for (int k = 0; k < 10; k += 2) {
    // k + 9 is the corner before k, one full turn on, which avoids a negative index: for k = 0 the
    // neighbours are 9 and 1. Each triangle stands on a side of the pentagon, so the union closes
    // to a full star.
    const auto tip = at(k, outer), left = at(k + 9, inner), right = at(k + 1, inner);
    shape =
        unite(shape, polygon({tip.first, tip.second, left.first, left.second, right.first, right.second}));
  }
  return shape;
}

// The interface sheet's pictures, drawn to the size of their region.
std::vector<Layer> fullStar(float w, float h) {
  const float r = std::min(w, h) * 0.47f;
  // The centre sits a little low because a star reaches its full radius upwards but only about
  // 0.81 of it downwards. The radius gives up kOutline to make room for the ring.
  return {{star(w / 2, h / 2 + r * 0.06f, r - kOutline, (r - kOutline) * 0.45f), {250, 210, 30}, true},
          {circle(w / 2 - r * 0.2f, h / 2 - r * 0.15f, r * 0.09f), {255, 245, 190}, false}};
}

// Uses the same star geometry as fullStar, so one can replace the other without the outline
// shifting; change both together.
std::vector<Layer> emptyStar(float w, float h) {
  const float r = std::min(w, h) * 0.47f;
  return {{star(w / 2, h / 2 + r * 0.06f, r - kOutline, (r - kOutline) * 0.45f), {120, 120, 140}, true}};
}

std::vector<Layer> pauseButton(float w, float h) {
  // The inset of 3 pixels leaves room for the 2.5 pixel ring.
  return {{box(3, 3, w - 3, h - 3, w * 0.18f), {220, 180, 40}, true},
          {box(w * 0.12f, h * 0.1f, w * 0.88f, h * 0.42f, w * 0.12f), {236, 204, 90}, false},
          {box(w * 0.32f, h * 0.27f, w * 0.44f, h * 0.73f, 2), kInk, false},
          {box(w * 0.56f, h * 0.27f, w * 0.68f, h * 0.73f, 2), kInk, false}};
}

// The tutorial's pointing hand: a white glove, its index finger up, the fingertip at the top
// middle, where the tip's finger touches.
std::vector<Layer> pointingHand(float w, float h) {
  // The hand is laid out on a grid 32 units wide and scaled by width alone. The fingertip's top is
  // at 2.5 units, so its ring fits from a width of 32 pixels up.
  const float u = w / 32;
  const Shape glove = unite(
      unite(capsule(16 * u, 7 * u, 16 * u, 24 * u, 4.5f * u), box(7 * u, 20 * u, 27 * u, 40 * u, 6 * u)),
      capsule(8 * u, 30 * u, 4 * u, 22 * u, 3.5f * u));
  return {{glove, {250, 250, 245}, true},
          {capsule(12 * u, 26 * u, 12 * u, 32 * u, 1.2f * u), {200, 200, 210}, false},
          {capsule(17 * u, 26 * u, 17 * u, 32 * u, 1.2f * u), {200, 200, 210}, false},
          {capsule(22 * u, 26 * u, 22 * u, 32 * u, 1.2f * u), {200, 200, 210}, false},
          {box(9 * u, 40 * u, 25 * u, std::min(h - 3, 46 * u), 2 * u), {60, 150, 250}, true}};
}

// The overlays' second way to a description: a blue disc lit from the top left with a white i.
std::vector<Layer> infoButton(float w, float h) {
  // Leaves the ring and half a pixel more inside the shorter side: a 64 pixel region gives 32 -
  // 2.5 - 0.5 = 29.
  const float r = std::min(w, h) * 0.5f - kOutline - 0.5f, cx = w / 2, cy = h / 2;
  const Rgb white = {255, 255, 255};
  return {{circle(cx, cy, r), {50, 120, 215}, true},
          {circle(cx - r * 0.32f, cy - r * 0.36f, r * 0.3f), {110, 170, 240}, false},
          {circle(cx, cy - r * 0.48f, r * 0.16f), white, false},
          {box(cx - r * 0.14f, cy - r * 0.18f, cx + r * 0.14f, cy + r * 0.64f, r * 0.07f), white, false}};
}

struct InterfacePicture {
  const char* name;
  std::vector<Layer> (*layers)(float, float);
};

const InterfacePicture kInterfacePictures[] = {
    {"star_full.png", fullStar},
    {"star_empty.png", emptyStar},
    {"button_pause.png", pauseButton},
    {"hand.png", pointingHand},
    {"info.png", infoButton},
};

struct Icon {
  const char* name;
  std::vector<Layer> (*layers)();
};

const Icon kIcons[] = {
    {"coin_small.png", coin},
    {"collectible_duck_icon.png", duck},
    {"collectible_boot_icon.png", boot},
    {"collectible_clock_icon.png", clock},
    {"collectible_gear_icon.png", gear},
};

// The card picture of each language the game offers (simplified Chinese uses the row's own name).
bool writeHubCards(const std::string& out) {
  // Both cards are painted once and reused for every file below.
  const Picture hero = heroCardPicture(), villain = villainCardPicture();
  for (const char* iso : {"en", "zh-Hant"})
    if (!writePNG(out + "UI_Character_frame_brellow_" + iso + ".png", hero) ||
        !writePNG(out + "UI_Character_frame_grimbo_" + iso + ".png", villain))
      return false;
  return writePNG(out + "hub_main_zelvo.png", hero) && writePNG(out + "hub_main_vroon.png", villain) &&
         writePNG(out + "hub_title_zelvo.png", titlePlaque("Brellow", {250, 210, 60}, {80, 160, 250}, 256, 64)) &&
         writePNG(out + "hub_title_vroon.png", titlePlaque("Grimbo", {60, 130, 60}, {190, 110, 220}, 256, 64));
}

}  // namespace

bool paintInterfacePicture(const std::string& name, int width, int height, Picture& out) {
  // Names must match exactly, extension included. Without a match `out` is left as it was.
  for (const InterfacePicture& picture : kInterfacePictures)
    if (name == picture.name) {
      // The size goes in twice: as floats to lay out the layers, then as whole pixels for the
      // picture they are sampled into.
      out = paint(picture.layers(float(width), float(height)), width, height);
      return true;
    }
  return false;
}

// The power-ups' buttons in play: the medals the galleries show.
const char* const kPowerupMedals[][2] = {
    {"powerup_hits_icon.png", "hint"},
    {"powerup_metallic_icon.png", "magnet"},
    {"powerup_prefill_icon.png", "prefill"},
    {"powerup_immunity_icon.png", "immunity"},
};

// Stops at the first failed write; files written before it stay in the folder.
bool writeIcons(const std::string& out) {
  for (const auto& medal : kPowerupMedals)
    if (!writePNG(out + medal[0], medalPicture(medal[1], kSize))) return false;
  for (const Icon& icon : kIcons)
    if (!writePNG(out + icon.name, paint(icon.layers()))) return false;
  return writeHubCards(out);
}

}  // namespace ZelvoTools
