// The engine's colour: four 8-bit channels stored r, g, b, a so that one Color is one 32-bit word of
// vertex data. Also the static helpers for HSV, palette matching and parsing from text.
#pragma once

#include <cstdint>
#include <string>

namespace Orvane {

class Color {
public:
  // Opaque black.
  constexpr Color() : r(0), g(0), b(0), a(255) {}
  // Each channel clamped to 0..255.
  constexpr Color(int r_, int g_, int b_, int a_)
      : r(clampChannel(r_)), g(clampChannel(g_)), b(clampChannel(b_)), a(clampChannel(a_)) {}
  // Channels in 0..1: scaled by 255, truncated toward zero, then clamped.
  constexpr Color(float r_, float g_, float b_, float a_)
      : r(clampChannel(fromUnit(r_))),
        g(clampChannel(fromUnit(g_))),
        b(clampChannel(fromUnit(b_))),
        a(clampChannel(fromUnit(a_))) {}

  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color& o) const { return !(*this == o); }

  // Opaque; hue in degrees, saturation and value in 0..1.
  static Color fromHSV(float hueDegrees, float saturation, float value);
  // The palette entry nearest to c in r, g, b (alpha ignored); the first of equal entries wins.
  // outIndex is left alone when the palette is empty, and the result is then opaque black.
  static Color getClosestColor(const Color& c, int& outIndex, const Color* palette, int count);
  // "r g b", alpha 255; channels the text does not supply are 0.
  static Color parseColorFromString(std::string text);
  // "r g b a"; channels the text does not supply are 0.
  static Color parseColorFromStringRGBA(const std::string& text);

  static const Color Red;
  static const Color Green;
  static const Color Blue;
  static const Color White;
  static const Color Black;
  static const Color Cyan;
  static const Color Yellow;
  static const Color Magenta;
  static const Color Grey;
  static const Color Purple;

  uint8_t r;
  uint8_t g;
  uint8_t b;
  uint8_t a;

private:
  static constexpr uint8_t clampChannel(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
  }
  // Out-of-range and NaN inputs are settled here, before the integer conversion could overflow.
  static constexpr int fromUnit(float v) {
    return !(v > 0.0f) ? 0 : (v >= 1.0f ? 255 : static_cast<int>(v * 255.0f));
  }
};

static_assert(sizeof(Color) == 4, "a Color must stay one 32-bit word");

}  // namespace Orvane
