/*
 * Draws a film one frame at a time from a grid of cells that is filled once and then simulated.
 * The constructor seeds the speckles and carves the tunnel and pool out of dirt and rock; after
 * that nextFrame() paints the sky, advances the fluid, and blends ground and title over it. The
 * grid and the frame counter carry over between calls, so frames can only be had in order, and a
 * second film needs a new Scene. The same spec, size and rate give the same pictures again.
 */
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZelvoMovieGen {

namespace {

const int kCellPixels = 2;
// Fluid cells let in per simulation step, and steps per second of film.
const int kPourPerStep = 3;
const int kStepsPerSecond = 150;

// The tunnel, as a share of the ground's width and height: in at the top left, down to the right,
// back to the left and into the pool at the bottom right.
const float kTunnel[][2] = {{0.12f, -0.1f}, {0.12f, 0.18f}, {0.78f, 0.38f}, {0.8f, 0.5f},
                            {0.25f, 0.66f}, {0.22f, 0.8f},  {0.85f, 0.86f}};
// The tunnel is the chain of segments between neighbouring points, and the last point is also the
// centre of the pool.
const int kTunnelPoints = sizeof(kTunnel) / sizeof(kTunnel[0]);
const float kTunnelRadius = 0.045f;  // of the ground's width
const float kPoolRadius = 0.14f;

const uint8_t kSkyTop[3] = {20, 24, 56};
const uint8_t kSkyLow[3] = {120, 70, 80};
const uint8_t kDirtColour[3] = {150, 100, 55};
const uint8_t kDirtDark[3] = {120, 78, 40};
const uint8_t kRockColour[3] = {110, 110, 120};
const uint8_t kTunnelBack[3] = {60, 45, 35};
const uint8_t kTitleInk[3] = {250, 205, 40};

// Block letters, 5 dots wide and 7 high.
struct Letter {
  char c;
  const char* rows[7];
};
// A title may use just the characters listed here; others, lower case included, leave a gap of one
// letter's width.
const Letter kLetters[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
};

const Letter* letterFor(char c) {
  for (const Letter& letter : kLetters)
    if (letter.c == c) return &letter;
  return nullptr;
}

// Distance from a point to the nearest spot on the segment a-b. The clamp keeps that spot between
// the ends, which rounds off the tunnel's bends. The two ends must differ, or the division is by
// zero.
float segmentDistance(float px, float py, const float* a, const float* b) {
  const float ex = b[0] - a[0], ey = b[1] - a[1];
  const float t = std::clamp(((px - a[0]) * ex + (py - a[1]) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
  return std::hypot(px - (a[0] + t * ex), py - (a[1] + t * ey));
}

void put(std::vector<uint8_t>& rgb, size_t pixel, const uint8_t* c, float alpha = 1.0f) {
  for (int i = 0; i < 3; ++i) {
    uint8_t& v = rgb[pixel * 3 + i];
    v = uint8_t(v + (c[i] - v) * alpha + 0.5f);
  }
}

}  // namespace

// The later members are computed from mColumns and mRows, so those must stay declared ahead of
// them in the class. Width and height should be multiples of kCellPixels, because drawing divides
// pixel positions by it to find the cell.
Scene::Scene(const SceneSpec& spec, int width, int height, int fps)
    : mSpec(spec),
      mWidth(width),
      mHeight(height),
      mFps(fps),
      mColumns(width / kCellPixels),
      mRows(height / kCellPixels),
      mSkyRows(mRows / 4),
      mCells(size_t(mColumns) * mRows, kEmpty),
      mSpeckle(size_t(mColumns) * mRows) {
  unsigned state = spec.seed;
  for (uint8_t& s : mSpeckle) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after a short period.
    s = uint8_t(state >> 24);
  }
  _carve();
}

void Scene::_carve() {
  const float groundRows = float(mRows - mSkyRows);
  for (int y = mSkyRows; y < mRows; ++y)
    for (int x = 0; x < mColumns; ++x) {
      // Distances in shares of the ground's width, so the tunnel keeps its shape at any size.
      const float px = (x + 0.5f) / mColumns;
      const float py = (y - mSkyRows + 0.5f) / groundRows * groundRows / mColumns;
      float tunnel = 1e9f;
      for (int i = 0; i + 1 < kTunnelPoints; ++i) {
        // Heights are turned into shares of the width as well, so that distances are true in both
        // directions: with 160 columns and 180 ground rows, 0.5 of the height becomes 0.5625.
        const float a[2] = {kTunnel[i][0], kTunnel[i][1] * groundRows / mColumns};
        const float b[2] = {kTunnel[i + 1][0], kTunnel[i + 1][1] * groundRows / mColumns};
        tunnel = std::min(tunnel, segmentDistance(px, py, a, b));
      }
      const float pool[2] = {kTunnel[kTunnelPoints - 1][0],
                             kTunnel[kTunnelPoints - 1][1] * groundRows / mColumns};
      // The pool is a circle cut off flat a little below its centre, which gives it a level floor.
      const bool inPool = std::hypot(px - pool[0], py - pool[1]) < kPoolRadius && py < pool[1] + 0.06f;
      // Skipped cells keep the kEmpty they were created with, and that is what makes the tunnel.
      if (tunnel < kTunnelRadius || inPool) continue;
      // Rock in bands where a slow wave crosses the speckle, dirt elsewhere.
      const float band = std::sin(px * 9.0f + py * 4.0f) + std::sin(py * 13.0f - px * 3.0f);
      // Neither sine exceeds 1, so the sum passes 1.3 only where both are above 0.3, which keeps
      // the rock to patches.
      _at(x, y) = band > 1.3f ? kRock : kDirt;
    }
}

// Positions outside the grid count as taken, so its edges act as walls and callers need no bounds
// checks of their own.
bool Scene::_free(int x, int y) const {
  return x >= 0 && x < mColumns && y >= 0 && y < mRows && _at(x, y) == kEmpty;
}

// Fluid falls, else slides down a slope, else spreads sideways; rows are walked from the bottom
// and each row alternates its direction, so a pool levels out evenly.
void Scene::_step() {
  // The spout sits over the tunnel's mouth: with 160 columns it is column 19, and fluid enters at
  // 18, 19 and 20. A cell that is still occupied lets nothing in, so the flow stops by itself when
  // fluid backs up to the top.
  const int spout = int(kTunnel[1][0] * mColumns);
  for (int k = 0; k < kPourPerStep; ++k) {
    const int x = spout - kPourPerStep / 2 + k;
    if (_free(x, mSkyRows)) _at(x, mSkyRows) = kFluid;
  }
  // The bottom row is left out because nothing lies below it. Going upwards also means that a cell
  // which drops lands in a row already walked, so it falls one row a step.
  for (int y = mRows - 2; y >= 0; --y) {
    const bool rightward = ((y + mFrame) & 1) != 0;
    for (int i = 0; i < mColumns; ++i) {
      const int x = rightward ? i : mColumns - 1 - i;
      if (_at(x, y) != kFluid) continue;
      // The side tried first flips from cell to cell and from frame to frame, so the fluid has no
      // lasting drift. At x 10, y 20, frame 0 the sum is 330, which is even, so left comes first.
      const int side = ((x * 7 + y * 13 + mFrame) & 1) ? 1 : -1;
      int tx = x, ty = y;
      if (_free(x, y + 1)) {
        ty = y + 1;
      } else if (_free(x + side, y + 1)) {
        tx = x + side, ty = y + 1;
      } else if (_free(x - side, y + 1)) {
        tx = x - side, ty = y + 1;
      } else {
        // Spreading covers up to three cells but stops at the first one taken, so fluid does not
        // jump over a wall or other fluid.
        for (int reach = 1; reach <= 3 && _free(x + side * reach, y); ++reach) tx = x + side * reach;
        if (tx == x)
          for (int reach = 1; reach <= 3 && _free(x - side * reach, y); ++reach) tx = x - side * reach;
      }
      if (tx == x && ty == y) continue;
      _at(x, y) = kEmpty;
      _at(tx, ty) = kFluid;
    }
  }
}

void Scene::_drawGround(std::vector<uint8_t>& rgb, float reveal) const {
  for (int y = 0; y < mHeight; ++y)
    for (int x = 0; x < mWidth; ++x) {
      const int cx = x / kCellPixels, cy = y / kCellPixels;
      const size_t pixel = size_t(y) * mWidth + x;
      const size_t cell = size_t(cy) * mColumns + cx;
      const Cell c = mCells[cell];
      // Only empty cells above the ground are skipped; empty ones below it are the dug-out tunnel
      // and get its back colour.
      if (c == kEmpty && cy < mSkyRows) continue;  // the sky stays as drawn
      const uint8_t* colour = c == kFluid  ? mSpec.fluid
                              : c == kRock ? kRockColour
                              : c == kDirt ? kDirtColour
                                           : kTunnelBack;
      uint8_t shade[3];
      std::memcpy(shade, colour, 3);
      // Values 201 to 255 pass, so about a fifth of the dirt cells are dark.
      if (c == kDirt && mSpeckle[cell] > 200) std::memcpy(shade, kDirtDark, 3);
      // The fluid's top edge catches the light.
      if (c == kFluid && cy > 0 && mCells[cell - mColumns] != kFluid)
        for (int i = 0; i < 3; ++i) shade[i] = uint8_t(std::min(255, shade[i] + 70));
      put(rgb, pixel, shade, reveal);
    }
}

void Scene::_drawTitle(std::vector<uint8_t>& rgb, float alpha, int top, int dot) const {
  const int advance = 6 * dot;
  // The last letter has no gap after it, hence the dot taken off: five letters at dot 10 are 290
  // pixels wide and start at 15 in a 320-pixel picture.
  const int width = int(mSpec.title.size()) * advance - dot;
  const int left = (mWidth - width) / 2;
  for (size_t i = 0; i < mSpec.title.size(); ++i) {
    const Letter* letter = letterFor(mSpec.title[i]);
    if (letter == nullptr) continue;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col) {
        if (letter->rows[row][col] != '#') continue;
        for (int y = 0; y < dot; ++y)
          for (int x = 0; x < dot; ++x) {
            const int px = left + int(i) * advance + col * dot + x, py = top + row * dot + y;
            if (px < 0 || py < 0 || px >= mWidth || py >= mHeight) continue;
            // Each dot gets a dark lower-right rim, so the letters stand off the sky.
            const bool rim = x == dot - 1 || y == dot - 1;
            const uint8_t ink[3] = {uint8_t(rim ? kTitleInk[0] / 2 : kTitleInk[0]),
                                    uint8_t(rim ? kTitleInk[1] / 2 : kTitleInk[1]),
                                    uint8_t(rim ? kTitleInk[2] / 2 : kTitleInk[2])};
            put(rgb, size_t(py) * mWidth + px, ink, alpha);
          }
      }
  }
}

void Scene::nextFrame(std::vector<uint8_t>& rgb) {
  rgb.assign(size_t(mWidth) * mHeight * 3, 0);
  const float t = float(mFrame) / mFps;
  for (int y = 0; y < mHeight; ++y) {
    const float share = std::min(1.0f, float(y) / (mSkyRows * kCellPixels));
    const uint8_t sky[3] = {uint8_t(kSkyTop[0] + (kSkyLow[0] - kSkyTop[0]) * share),
                            uint8_t(kSkyTop[1] + (kSkyLow[1] - kSkyTop[1]) * share),
                            uint8_t(kSkyTop[2] + (kSkyLow[2] - kSkyTop[2]) * share)};
    for (int x = 0; x < mWidth; ++x) put(rgb, size_t(y) * mWidth + x, sky);
  }
  // The ground fades in over the half second after titleSeconds; with 2 seconds of title, reveal
  // is 0.5 at t = 2.25.
  const float reveal = std::clamp((t - mSpec.titleSeconds) / 0.5f, 0.0f, 1.0f);
  if (reveal > 0) {
    // The fluid stands still until the ground begins to show. The division is whole, so the speed
    // is the same only for rates that divide 150: 15 frames a second take 10 steps each.
    const int steps = kStepsPerSecond / mFps;
    for (int i = 0; i < steps; ++i) _step();
    _drawGround(rgb, reveal);
  }
  // The title fades in big in the middle, then stays small in the sky over the ground.
  const int bigDot = std::max(2, mWidth / (int(mSpec.title.size()) * 6 + 2));
  const int smallDot = std::max(1, bigDot / 2);
  const float fadeIn = std::clamp(t / 0.6f, 0.0f, 1.0f);
  // While reveal is between 0 and 1 both titles are drawn, one fading out as the other fades in.
  if (reveal < 1) _drawTitle(rgb, fadeIn * (1 - reveal), mHeight / 3, bigDot);
  if (reveal > 0) _drawTitle(rgb, reveal, smallDot * 3, smallDot);
  // Counted up last, since the time, the fluid's directions and the drawing above all belong to
  // the current frame.
  ++mFrame;
}

}  // namespace ZelvoMovieGen
