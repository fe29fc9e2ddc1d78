/*
 * Checks the string helpers that the other code uses to write and parse numbers, fill in format
 * strings, split text and take paths apart. Most tests run a table of inputs against expected
 * results, and the failure message or trace names the row. The integer parsers differ in how they
 * report bad input: parseInt returns false and leaves the output alone, while leadingInt returns
 * the fallback it was given. formatString takes its values from a PropertyList, so its results
 * depend on the order of that list's keys.
 */
#include "Utilities/StringHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utilities/PropertyList.h"

namespace {

using Orvane::PropertyList;
using Orvane::StringHelper;

TEST(StringHelper, NumberFormatting) {
  EXPECT_EQ(StringHelper::intToStr(-17), "-17");
  EXPECT_EQ(StringHelper::uIntToStr(4294967295u), "4294967295");
  EXPECT_EQ(StringHelper::longToStr(-9000000000L), "-9000000000");
  // The text has eight decimals even though 2 is passed as the second argument.
  EXPECT_EQ(StringHelper::floatToStr(0.5f, 2), "0.50000000");
  EXPECT_EQ(StringHelper::floatToStr(-3.0f), "-3.00000000");
  EXPECT_EQ(StringHelper::vector2ToStr(Orvane::Vector2(1.0f, 0.25f)), "1.00000000 0.25000000");
  // 3.4e38 has 39 digits before the point; with the point and eight decimals that makes 48
  // characters.
  EXPECT_EQ(StringHelper::floatToStr(3.4e38f).size(), 48u);
}

// With a null count pointer the whole text must be the number, so "42x" fails; with a pointer the
// parse stops at the x and reports 2 characters used. Leading space is accepted and counted,
// trailing space is refused. Base 0 takes the base from the prefix: "0x10" is 16 and "010" is 8.
TEST(StringHelper, ParseInt) {
  struct Case {
    const char* text;
    int base;
    bool prefixOnly;  // pass consumed, so text may follow the number
    bool ok;
    int value;
    size_t used;
  };
  const Case cases[] = {
      {"42", 10, false, true, 42, 2},
      {"-7", 10, false, true, -7, 2},
      {"42x", 10, false, false, 0, 0},
      {"42x", 10, true, true, 42, 2},
      {"", 10, false, false, 0, 0},
      {"x", 10, true, false, 0, 0},
      {"2147483647", 10, false, true, 2147483647, 10},
      {"2147483648", 10, false, false, 0, 0},
      {"-2147483649", 10, true, false, 0, 0},
      {"99999999999999999999", 10, true, false, 0, 0},
      {"0x10", 0, false, true, 16, 4},
      {"010", 0, false, true, 8, 3},
      {"010", 10, false, true, 10, 3},
      {" 5", 10, false, true, 5, 2},
      {"5 ", 10, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects -99, so finding it afterwards proves that a failed parse did not write to the
    // output.
    int value = -99;
    size_t used = 0;
    EXPECT_EQ(StringHelper::parseInt(c.text, value, c.base, c.prefixOnly ? &used : nullptr), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : -99);  // untouched on failure
    // The count exists only when a pointer was passed, so the used column of the whole-text rows
    // is not compared.
    if (c.ok && c.prefixOnly) {
      EXPECT_EQ(used, c.used);
    }
  }
}

// The bounds refuse a number outside them, or with clamp bring it to the nearer bound; the
// whole-text and prefix rules still hold, and a number past 64 bits is refused even when clamping.
TEST(StringHelper, ParseIntWithinBounds) {
  struct Case {
    const char* text;
    bool prefixOnly;
    int minimum;
    int maximum;
    bool clamp;
    bool ok;
    int value;
  };
  // 5000000000 does not fit an int but does fit 64 bits, so clamping brings it to 1000. Clamping
  // does not relax the text rules: "12x" still fails when the whole text must be a number, and
  // gives 10 when a prefix is enough.
  const Case cases[] = {
      {"5", false, 0, 10, false, true, 5},
      {"0", false, 0, 10, false, true, 0},
      {"10", false, 0, 10, false, true, 10},
      {"11", false, 0, 10, false, false, 0},
      {"-1", false, 0, 10, false, false, 0},
      {"11", false, 0, 10, true, true, 10},
      {"-1", false, 0, 10, true, true, 0},
      {"5000000000", false, -1000, 1000, true, true, 1000},
      {"-5000000000", false, -1000, 1000, true, true, -1000},
      {"99999999999999999999", false, -1000, 1000, true, false, 0},
      {"12x", false, 0, 10, true, false, 0},
      {"12x", true, 0, 10, true, true, 10},
      {"12x", true, 0, 10, false, false, 0},
      {"", false, 0, 10, true, false, 0},
      {"abc", true, 0, 10, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int value = -99;
    size_t used = 0;
    EXPECT_EQ(StringHelper::parseInt(c.text, value, 10, c.prefixOnly ? &used : nullptr, c.minimum, c.maximum,
                                     c.clamp),
              c.ok);
    EXPECT_EQ(value, c.ok ? c.value : -99);  // untouched on failure
  }
}

// Data readers take what a number starts with and fall back when nothing usable is there.
TEST(StringHelper, LeadingInt) {
  struct Case {
    const char* text;
    int base;
    int expected;
  };
  // The fallback is -1 in each row. "0x1f" in base 10 stops at the x and gives 0, not the
  // fallback, because a digit was read. 2147483648 is one past the largest int and falls back
  // instead of being clamped.
  const Case cases[] = {
      {"12", 10, 12},         {"12 apples", 10, 12},
      {"-3x", 10, -3},        {"x12", 10, -1},
      {"", 10, -1},           {"0x1f", 0, 31},
      {"0x1f", 10, 0},        {"017", 0, 15},
      {"2147483648", 10, -1}, {"-2147483648", 10, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringHelper::leadingInt(c.text, -1, c.base), c.expected);
  }
}

TEST(StringHelper, FormatString) {
  PropertyList gold;
  gold["s"] = Orvane::Property("Gold");
  const PropertyList empty;
  struct Case {
    const char* format;
    // The rows hold references, so gold and empty must be declared before the table and outlive
    // it.
    const PropertyList& list;
    const char* expected;
  };
  // The character after a percent sign picks the value. When no key starts with it, just the
  // percent sign is dropped and the character stays, so "50%off" becomes "50off"; a percent sign
  // at the end is dropped too. Before a space it is kept, as in "100% done".
  const std::vector<Case> cases = {
      {"Get %s now!", gold, "Get Gold now!"},
      {"100% done", gold, "100% done"},
      {"50%off", empty, "50off"},
      {"%%", gold, ""},
      {" lead", empty, " lead"},
      {"%s first", gold, "Gold first"},
      {"%q stays", gold, "q stays"},
      {"end%", gold, "end"},
      {"%s%s", gold, "GoldGold"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringHelper::formatString(c.format, c.list), c.expected) << c.format;
}

TEST(StringHelper, FormatStringTakesFirstKeyInOrderByFirstCharacter) {
  PropertyList list;
  list["sb"] = Orvane::Property("second");
  list["sa"] = Orvane::Property("first");
  list["t"] = Orvane::Property(5);
  // Both "sa" and "sb" start with s; the list iterates in byte order, so "sa" wins although "sb"
  // was inserted first.
  EXPECT_EQ(StringHelper::formatString("%s %t%x", list), "first 5x");
}

TEST(StringHelper, Split) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  // A separator ends a piece, so a trailing one adds no empty piece: "a,,b," gives three pieces
  // and "," gives one empty piece.
  const std::vector<Case> cases = {
      {"a,,b,", {"a", "", "b"}}, {"", {}}, {",a", {"", "a"}}, {",", {""}}, {"abc", {"abc"}},
      {"a,b", {"a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(StringHelper::split(c.text, ','), c.pieces) << c.text;

  std::vector<std::string> out = {"kept"};
  // The form with an output vector appends to it and keeps what was there.
  StringHelper::split("x;y", ';', out);
  EXPECT_EQ(out, (std::vector<std::string>{"kept", "x", "y"}));
}

TEST(StringHelper, CleanLineEnding) {
  EXPECT_EQ(StringHelper::cleanLineEnding("ab\r"), "ab");
  // The trailing carriage return stays when another one stands earlier in the text.
  EXPECT_EQ(StringHelper::cleanLineEnding("a\rb\r"), "a\rb\r");
  EXPECT_EQ(StringHelper::cleanLineEnding("ab"), "ab");
  EXPECT_EQ(StringHelper::cleanLineEnding("\r"), "");
  EXPECT_EQ(StringHelper::cleanLineEnding(""), "");
}

TEST(StringHelper, PathAndExtensionHelpers) {
  struct Case {
    // A plain function pointer lets one table cover all the helpers that take and return a single
    // string; the name column is there for the failure message.
    std::string (*op)(const std::string&);
    const char* name;
    const char* input;
    const char* expected;
  };
  // The last dot decides, and the extension includes it; without a dot getExtension returns the
  // whole name. removeLastPathComponent disregards one closing slash, so "a/b/" becomes "a/", and
  // text without a slash comes back unchanged.
  const std::vector<Case> cases = {
      {StringHelper::getExtension, "getExtension", "name", "name"},
      {StringHelper::getExtension, "getExtension", "x.tar.gz", ".gz"},
      {StringHelper::removeExtension, "removeExtension", "x.tar.gz", "x.tar"},
      {StringHelper::removeExtension, "removeExtension", "name", "name"},
      {StringHelper::getPath, "getPath", "/Zelvo/Data/x.xml", "/Zelvo/Data/"},
      {StringHelper::getPath, "getPath", "x.xml", ""},
      {StringHelper::removePath, "removePath", "/Zelvo/Data/x.xml", "x.xml"},
      {StringHelper::removePath, "removePath", "x.xml", "x.xml"},
      {StringHelper::removeLastPathComponent, "removeLastPathComponent", "a/b/c", "a/b/"},
      {StringHelper::removeLastPathComponent, "removeLastPathComponent", "a/b/", "a/"},
      {StringHelper::removeLastPathComponent, "removeLastPathComponent", "abc", "abc"},
      {StringHelper::removeLastPathComponent, "removeLastPathComponent", "/", ""},
      {StringHelper::toLower, "toLower", "MiXeD 12", "mixed 12"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.op(c.input), c.expected) << c.name << "(" << c.input << ")";

  EXPECT_EQ(StringHelper::changeExtension("a/b.png", ".webp"), "a/b.webp");
  EXPECT_EQ(StringHelper::appendPath("a/b/", "/c"), "a/b/c");
  EXPECT_EQ(StringHelper::appendPath("", "c"), "/c");
  // At most one slash is taken off each side before one is put between them: "a/" + "/" + "/c"
  // gives "a///c".
  EXPECT_EQ(StringHelper::appendPath("a//", "//c"), "a///c");
  EXPECT_TRUE(StringHelper::stringContains("Level12", "el1"));
  EXPECT_FALSE(StringHelper::stringContains("Level12", "13"));
}

}  // namespace
