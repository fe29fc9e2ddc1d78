/*
 * Defines the named colours and makes colours from hue, saturation and value, from a palette
 * search or from text. The functions keep no state and do not depend on each other. Parsing
 * reports no failure: a channel that the text does not supply stays 0.
 */
#include "Graphics/Color.h"

#include <cmath>
#include <cstdio>

namespace Orvane {

const Color Color::Red(255, 0, 0, 255);
const Color Color::Green(0, 255, 0, 255);
const Color Color::Blue(0, 0, 255, 255);
const Color Color::White(255, 255, 255, 255);
const Color Color::Black(0, 0, 0, 255);
const Color Color::Cyan(0, 255, 255, 255);
const Color Color::Yellow(255, 255, 0, 255);
const Color Color::Magenta(255, 0, 255, 255);
const Color Color::Grey(128, 128, 128, 255);
const Color Color::Purple(155, 0, 255, 255);

Color Color::fromHSV(float hueDegrees, float saturation, float value) {
  const float v = value;
  const float s = saturation;
  if (s == 0.0f) return Color(v, v, v, 1.0f);

  const float h = hueDegrees / 60.0f;
  const float i = std::floor(h);
  const float f = h - i;
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  // Hues outside 0..360 (and 360 itself) fall into the last sector.
  if (i == 0.0f) return Color(v, t, p, 1.0f);
  // For hue 90 with saturation and value 1, h is 1.5, so i is 1 and f is 0.5; q comes to 0.5 and p
  // to 0, giving red 0.5, green 1 and blue 0.
  if (i == 1.0f) return Color(q, v, p, 1.0f);
  if (i == 2.0f) return Color(p, v, t, 1.0f);
  if (i == 3.0f) return Color(p, q, v, 1.0f);
  if (i == 4.0f) return Color(t, p, v, 1.0f);
  return Color(v, p, q, 1.0f);
}

Color Color::getClosestColor(const Color& c, int& outIndex, const Color* palette, int count) {
  Color best;
  // Larger than the greatest possible squared distance, 3 * 255 * 255 = 195075, so the first
  // palette entry is taken whatever its colour. Alpha plays no part, and on a tie the earlier
  // entry stays. With a null palette or a count of 0, outIndex is left untouched.
  float bestDistance = 200000.0f;
  if (!palette) return best;
  for (int i = 0; i < count; ++i) {
    const float dr = static_cast<float>(c.r) - static_cast<float>(palette[i].r);
    const float dg = static_cast<float>(c.g) - static_cast<float>(palette[i].g);
    const float db = static_cast<float>(c.b) - static_cast<float>(palette[i].b);
    const float distance = dr * dr + dg * dg + db * db;
    if (distance == 0.0f) {
      outIndex = i;
      return palette[i];
    }
    if (distance < bestDistance) {
      best = palette[i];
      bestDistance = distance;
      outIndex = i;
    }
  }
  return best;
}

Color Color::parseColorFromString(std::string text) {
  int r = 0, g = 0, b = 0;
  std::sscanf(text.c_str(), "%d %d %d", &r, &g, &b);
  return Color(r, g, b, 255);
}

Color Color::parseColorFromStringRGBA(const std::string& text) {
  int r = 0, g = 0, b = 0, a = 0;
  // A missing fourth number leaves alpha at 0, whereas the three-number form fixes it at 255.
  std::sscanf(text.c_str(), "%d %d %d %d", &r, &g, &b, &a);
  return Color(r, g, b, a);
}

}  // namespace Orvane
