/*
 * Pins down how colours are built, stored, converted, matched and parsed. Channels are whole
 * numbers from 0 to 255, and the expected values depend on fractions being cut off, not rounded.
 * Each test stands alone and shares nothing but the channel comparison.
 */
#include "Graphics/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Orvane::Color;

void expectColor(const Color& c, int r, int g, int b, int a) {
  EXPECT_EQ(c.r, r);
  EXPECT_EQ(c.g, g);
  EXPECT_EQ(c.b, b);
  EXPECT_EQ(c.a, a);
}

TEST(Color, ConstructorsClampAndTruncate) {
  expectColor(Color(), 0, 0, 0, 255);
  expectColor(Color(1.0f, 0.5f, 0.0f, 1.0f), 255, 127, 0, 255);
  // Cut off, not rounded: 0.999 * 255 is 254.7 and becomes 254. Values outside 0 to 1 are clamped.
  expectColor(Color(0.999f, -0.5f, 2.0f, 0.0f), 254, 0, 255, 0);
  expectColor(Color(300, -4, 12, 255), 255, 0, 12, 255);
  // Converting NaN to an integer is undefined in C++, so it has to be caught before the cast.
  expectColor(Color(NAN, 0.5f, 0.5f, 0.5f), 0, 127, 127, 127);
}

TEST(Color, ChannelsAreOneWordInRgbaOrder) {
  const Color c(1, 2, 3, 4);
  unsigned char bytes[4];
  std::memcpy(bytes, &c, sizeof bytes);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[3], 4);
}

TEST(Color, NamedConstants) {
  expectColor(Color::Grey, 128, 128, 128, 255);
  expectColor(Color::Purple, 155, 0, 255, 255);
  expectColor(Color::Magenta, 255, 0, 255, 255);
  expectColor(Color::Cyan, 0, 255, 255, 255);
}

TEST(Color, FromHSV) {
  struct Case {
    float h, s, v;
    Color expected;
  };
  // In the last case v gives 204 and the smallest channel is 0.8 * (1 - 0.5) * 255 = 102. Hue 90
  // lies halfway from yellow to green, which puts red between them at 153.
  const std::vector<Case> cases = {
      {0, 1, 1, Color::Red},
      {120, 1, 1, Color::Green},
      {240, 1, 1, Color::Blue},
      {360, 1, 1, Color(255, 0, 255, 255)},
      {60, 1, 1, Color::Yellow},
      {180, 1, 1, Color::Cyan},
      {300, 1, 1, Color::Magenta},
      {30, 1, 1, Color(255, 127, 0, 255)},
      {-30, 1, 1, Color(255, 0, 127, 255)},
      {77, 0, 0.5f, Color(127, 127, 127, 255)},
      {90, 0.5f, 0.8f, Color(153, 204, 102, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(Color::fromHSV(c.h, c.s, c.v), c.expected) << c.h << " " << c.s;
}

TEST(Color, ClosestColor) {
  // The differing alphas show which entry came back; they play no part in the distance.
  const Color palette[] = {Color(0, 0, 0, 10), Color(200, 0, 0, 20), Color(200, 0, 0, 30),
                           Color(10, 200, 10, 40)};
  int index = -1;
  EXPECT_EQ(Color::getClosestColor(Color(190, 10, 0, 255), index, palette, 4), palette[1]);
  EXPECT_EQ(index, 1);
  // Entries 1 and 2 match equally well, and the first wins.
  EXPECT_EQ(Color::getClosestColor(Color(200, 0, 0, 255), index, palette, 4).a, 20);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(Color::getClosestColor(Color(0, 255, 0, 0), index, palette, 4), palette[3]);
  EXPECT_EQ(index, 3);

  // An empty palette gives black and leaves the index untouched.
  index = 7;
  EXPECT_EQ(Color::getClosestColor(Color::Red, index, palette, 0), Color::Black);
  EXPECT_EQ(index, 7);
}

TEST(Color, ParseFromText) {
  EXPECT_EQ(Color::parseColorFromString("10 20 30"), Color(10, 20, 30, 255));
  EXPECT_EQ(Color::parseColorFromString("999 -1 30 7"), Color(255, 0, 30, 255));
  EXPECT_EQ(Color::parseColorFromString("10"), Color(10, 0, 0, 255));
  EXPECT_EQ(Color::parseColorFromStringRGBA("10 20 30 40"), Color(10, 20, 30, 40));
  // A missing channel reads as 0, so here the colour is fully transparent, while the RGB parser
  // sets alpha to 255 and ignores a fourth number.
  EXPECT_EQ(Color::parseColorFromStringRGBA("10 20 30"), Color(10, 20, 30, 0));
  EXPECT_EQ(Color::parseColorFromStringRGBA("junk"), Color(0, 0, 0, 0));
}

}  // namespace
