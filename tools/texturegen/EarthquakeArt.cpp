/*
 * Draws an eight-frame crack animation into one 256 × 256 sheet and writes it with the XML list
 * that names its rectangles. Each frame is computed pixel by pixel: the distance to the crack's
 * zigzag gives the rim and ink, and a table of puffs adds dust on top, all blended by over.
 * drawFrame and writeImageList work out a frame's place with the same column and row formula, so
 * the two must change together.
 */
#include "EarthquakeArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Picture.h"

namespace ZelvoTools {

namespace {

const int kFrameWidth = 128;
const int kFrameHeight = 64;
const int kColumns = 2;
const int kFrames = 8;
// Must hold 2 columns of 128 and 4 rows of 64, since over writes without a bounds check.
const int kSheetSize = 256;
// The crack has opened fully by this frame; from then on the dust settles and it all fades.
const int kOpenFrame = 4;

struct Rgba {
  float r, g, b, a;
};

const Rgba kCrackInk = {40, 30, 20, 1};
const Rgba kCrackRim = {150, 100, 55, 1};
const Rgba kDust = {190, 160, 120, 1};

// The crack's zigzag across the frame, left to right, in frame pixels.
const float kCrack[][2] = {{4, 34},  {14, 30}, {24, 37}, {36, 31},  {46, 36},  {56, 29}, {64, 33},
                           {72, 28}, {82, 35}, {92, 30}, {104, 37}, {114, 31}, {124, 35}};
const int kCrackPoints = sizeof(kCrack) / sizeof(kCrack[0]);

// Where dust bursts from the crack: x along it, how far it rises and how big it grows.
struct Puff {
  float x, rise, radius;
};
const Puff kPuffs[] = {{64, 14, 10}, {46, 12, 9}, {82, 13, 9}, {24, 10, 8},
                       {104, 11, 8}, {8, 8, 6},   {120, 8, 6}};

float segmentDistance(float px, float py, const float* a, const float* b) {
  const float ex = b[0] - a[0], ey = b[1] - a[1];
  // Divides by the squared length, so two neighbouring points of the crack may not coincide.
  const float t = std::clamp(((px - a[0]) * ex + (py - a[1]) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
  return std::hypot(px - (a[0] + t * ex), py - (a[1] + t * ey));
}

// Distance to the part of the crack within `reach` of the middle, clipped there.
float crackDistance(float px, float py, float reach) {
  const float middle = kFrameWidth / 2.0f;
  if (std::fabs(px - middle) > reach) return 1e9f;
  float best = 1e9f;
  for (int i = 0; i + 1 < kCrackPoints; ++i)
    best = std::min(best, segmentDistance(px, py, kCrack[i], kCrack[i + 1]));
  return best;
}

float crackYAt(float x) {
  for (int i = 0; i + 1 < kCrackPoints; ++i)
    if (x <= kCrack[i + 1][0]) {
      // x = 8 lies 0.4 along the first piece, giving 34 - 0.4 × 4 = 32.4.
      const float t = (x - kCrack[i][0]) / (kCrack[i + 1][0] - kCrack[i][0]);
      return kCrack[i][1] + t * (kCrack[i + 1][1] - kCrack[i][1]);
    }
  return kCrack[kCrackPoints - 1][1];
}

// Soft edge: full inside `radius`, gone one pixel beyond.
float edge(float distance, float radius) {
  // For radius 2.6 the value is 1 up to 2.1, 0.5 at 2.6 and 0 from 3.1.
  return std::clamp(radius + 0.5f - distance, 0.0f, 1.0f);
}

void over(Picture& p, int x, int y, const Rgba& c, float alpha) {
  if (alpha <= 0) return;
  uint8_t* px = &p.rgba[(size_t(y) * p.width + x) * 4];
  const float below = px[3] / 255.0f;
  // Straight-alpha blending: the return above keeps out over zero, so the division by it holds.
  // 0.5 over a clear pixel keeps the full colour and stores alpha 128.
  const float out = alpha + below * (1 - alpha);
  auto mix = [&](int i, float v) { px[i] = uint8_t((v * alpha + px[i] * below * (1 - alpha)) / out + 0.5f); };
  mix(0, c.r);
  mix(1, c.g);
  mix(2, c.b);
  px[3] = uint8_t(out * 255 + 0.5f);
}

void drawFrame(Picture& sheet, int frame) {
  const int left = (frame % kColumns) * kFrameWidth;
  const int top = (frame / kColumns) * kFrameHeight;
  // Frame 0 opens a fifth, 12.8 pixels each side; frame 4 opens all 64.
  const float opened = std::min(1.0f, float(frame + 1) / (kOpenFrame + 1));
  const float reach = opened * kFrameWidth / 2.0f;
  // Frames 5, 6 and 7 stand at 0.75, 0.5 and 0.25; the dust does not use this and thins by its own
  // age.
  const float fade = frame <= kOpenFrame ? 1.0f : 1.0f - float(frame - kOpenFrame) / (kFrames - kOpenFrame);
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = crackDistance(px, py, reach);
      over(sheet, left + x, top + y, kCrackRim, fade * edge(d, 2.6f));
      over(sheet, left + x, top + y, kCrackInk, fade * edge(d, 1.2f));
      for (const Puff& puff : kPuffs) {
        // A puff starts when the crack reaches it and rises and spreads for three frames after.
        const float startFrame = std::fabs(puff.x - kFrameWidth / 2.0f) / (kFrameWidth / 2.0f) * kOpenFrame;
        // The middle puff has age 0.25 in frame 0 and 1.5 in frame 5, then is dropped; the one at
        // x = 8 starts at 3.5 and first shows in frame 3.
        const float age = (frame - startFrame + 1) / 4.0f;
        if (age <= 0 || age > 1.6f) continue;
        const float cx = puff.x, cy = crackYAt(puff.x) - puff.rise * std::min(age, 1.0f);
        const float r = puff.radius * (0.4f + 0.6f * std::min(age, 1.0f));
        const float dist = std::hypot(px - cx, py - cy);
        const float body = std::clamp(1.0f - dist / r, 0.0f, 1.0f);
        over(sheet, left + x, top + y, kDust, 0.75f * body * std::clamp(1.6f - age, 0.0f, 1.0f));
      }
    }
}

bool writeImageList(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  std::fprintf(f,
               "<ImageList imgSize=\"%d %d\" file=\"/Zelvo/Textures/ui_earthquake.png\" "
               "textureBasePath=\"/Zelvo/Textures/Earthquake/\" drawScale=\"1\">\n",
               kSheetSize, kSheetSize);
  for (int i = 0; i < kFrames; ++i)
    std::fprintf(f, "  <Image name=\"quake_%d.png\" rect=\"%d %d %d %d\" offset=\"0 0\"/>\n", i + 1,
                 (i % kColumns) * kFrameWidth, (i / kColumns) * kFrameHeight, kFrameWidth, kFrameHeight);
  std::fprintf(f, "</ImageList>\n");
  // fclose flushes the buffer, so a full disk shows up here.
  return std::fclose(f) == 0;
}

}  // namespace

bool writeEarthquakeArt(const std::string& out) {
  Picture sheet(kSheetSize, kSheetSize);
  for (int frame = 0; frame < kFrames; ++frame) drawFrame(sheet, frame);
  return writePNG(out + "ui_earthquake.png", sheet) && writeImageList(out + "ui_earthquake.imagelist");
}

}  // namespace ZelvoTools
