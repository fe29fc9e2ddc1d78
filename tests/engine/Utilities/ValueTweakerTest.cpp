/*
 * Checks a static table of named, typed values that are loaded from semicolon-separated text and
 * can be bound to program variables. Loading and setTweakableValue both store text under a name;
 * readers convert that text on request, and bound variables are rewritten when the value changes.
 * The first type stored for a name stays in force, so later input of another type is ignored. The
 * table is shared by the whole process, which is why the fixture empties it before and after each
 * test.
 */
#include "Utilities/ValueTweaker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Orvane::Color;
using Orvane::Rect;
using Orvane::ValueTweaker;
using Orvane::Vector2;

class ValueTweakerTest : public ::testing::Test {
protected:
  void SetUp() override { ValueTweaker::mTweakables.clear(); }
  void TearDown() override { ValueTweaker::mTweakables.clear(); }
  void load(const std::string& text) { ValueTweaker::_loadFromBuffer(text.data(), text.size()); }
  const ValueTweaker::TweakableValue& value(const std::string& name) {
    // at() throws when the name is absent, so a missing entry fails the test instead of being
    // created by the lookup.
    return ValueTweaker::mTweakables.at(name);
  }
};

TEST_F(ValueTweakerTest, FileLines) {
  // This row is well formed and would be stored on any later line, so the empty table shows that
  // the first line is skipped.
  load("GRAVITY;vector2;1 2\n");
  EXPECT_TRUE(ValueTweaker::mTweakables.empty()) << "the first line is a header, whatever it holds";

  // A row needs exactly three fields. "Extra" has four, "TooFew" has two, and the closing
  // separator of "Trailing" adds no third field, which leaves GRAVITY, Radius and Label.
  load(
      "name;type;value\n"
      "GRAVITY;Vector2;0 -9.8\n"
      "GRAVITY;float;3\n"
      "Extra;float;1;2\n"
      "TooFew;float\n"
      "Trailing;float;\n"
      "\n"
      "Radius;FLOAT;1.5\r\n"
      "Label;text;a b c\n");
  EXPECT_EQ(ValueTweaker::mTweakables.size(), 3u);
  EXPECT_EQ(value("GRAVITY").type, ValueTweaker::VDT_Vector2) << "a later line of another type is ignored";
  EXPECT_EQ(value("GRAVITY").asVector2(), Vector2(0.0f, -9.8f));
  // The carriage return of a Windows line ending stays in the text; the float reader stops before
  // it.
  EXPECT_EQ(value("Radius").value, "1.5\r") << "fields are kept as written";
  EXPECT_FLOAT_EQ(value("Radius").asFloat(), 1.5f);
  EXPECT_EQ(value("Label").type, ValueTweaker::VDT_String);
  EXPECT_EQ(value("Label").value, "a b c");
}

TEST_F(ValueTweakerTest, Conversions) {
  struct Case {
    const char* type;
    const char* text;
    int asInt;
    float asFloat;
    Vector2 asVector2;
    Rect asRect;
    Color asColor;
  } cases[] = {
      {"int", "42", 42, 0.0f, Vector2(0, 0), Rect(0, 0, 1, 1), Color::White},
      {"float", "2.5", 0, 2.5f, Vector2(0, 0), Rect(0, 0, 1, 1), Color::White},
      {"vector2", "2.5", 0, 0.0f, Vector2(2.5f, 0), Rect(0, 0, 1, 1), Color::White},
      {"rect", "5 6", 0, 0.0f, Vector2(0, 0), Rect(5, 6, 1, 1), Color::White},
      {"rect", "1 2 3 4", 0, 0.0f, Vector2(0, 0), Rect(1, 2, 3, 4), Color::White},
      {"color", "10 20 30 40", 0, 0.0f, Vector2(0, 0), Rect(0, 0, 1, 1), Color(10, 20, 30, 40)},
      {"color", "10 20", 0, 0.0f, Vector2(0, 0), Rect(0, 0, 1, 1), Color(10, 20, 255, 255)},
      {"color", "300 -5 0 0", 0, 0.0f, Vector2(0, 0), Rect(0, 0, 1, 1), Color(255, 0, 0, 0)},
      {"int", "abc", 0, 0.0f, Vector2(0, 0), Rect(0, 0, 1, 1), Color::White},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.text);
    // Without this the name V would keep the type of the first row, and rows of another type would
    // be ignored.
    ValueTweaker::mTweakables.clear();
    ValueTweaker::setTweakableValue("V", c.text, ValueTweaker::dataTypeFromString(c.type));
    EXPECT_EQ(value("V").asInt(), c.asInt);
    EXPECT_FLOAT_EQ(value("V").asFloat(), c.asFloat);
    EXPECT_EQ(value("V").asVector2(), c.asVector2);
    EXPECT_EQ(value("V").asRect(), c.asRect);
    EXPECT_EQ(value("V").asColor(), c.asColor);
  }
}

TEST_F(ValueTweakerTest, BindingsFollowTheValue) {
  load("header\nGRAVITY;vector2;0 -9.8\nSPEED;float;2\n");
  Vector2 gravity(7, 7), otherGravity;
  // 123 is a marker: it must survive both a binding of the wrong type and a binding to an unknown
  // name.
  float speed = 0.0f, wrong = 123.0f;
  int owner = 0, otherOwner = 0;
  ValueTweaker::mapTweakableValue("GRAVITY", &gravity, &owner);
  // Two variables may follow the same name; the owner pointer tells their bindings apart when one
  // side is removed.
  ValueTweaker::mapTweakableValue("GRAVITY", &otherGravity, &otherOwner);
  ValueTweaker::mapTweakableValue("SPEED", &speed, &owner);
  EXPECT_EQ(gravity, Vector2(0.0f, -9.8f)) << "binding writes the current value at once";
  EXPECT_FLOAT_EQ(speed, 2.0f);

  testing::internal::CaptureStderr();
  ValueTweaker::mapTweakableValue("GRAVITY", &wrong, &owner);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Error!  trying to map a float to a tweakable (GRAVITY) with mismatched type: 3"),
            std::string::npos);
  EXPECT_FLOAT_EQ(wrong, 123.0f);
  ValueTweaker::mapTweakableValue("UNKNOWN", &wrong, &owner);
  EXPECT_FLOAT_EQ(wrong, 123.0f);

  // GRAVITY keeps its type and is updated, while SPEED arrives as an int and is rejected, so its
  // variable stays at 2.
  load("header\nGRAVITY;vector2;1 -1\nSPEED;int;9\n");
  EXPECT_EQ(gravity, Vector2(1, -1)) << "a reload rewrites every bound variable";
  EXPECT_EQ(otherGravity, Vector2(1, -1));
  EXPECT_FLOAT_EQ(speed, 2.0f) << "a reload of another type changes nothing";

  ValueTweaker::removeMappingsForOwner(&owner);
  ValueTweaker::setTweakableValue("GRAVITY", "5 5", ValueTweaker::VDT_Vector2);
  // A variable whose binding was removed keeps the last value written to it, while the other
  // owner's variable goes on following.
  EXPECT_EQ(gravity, Vector2(1, -1));
  EXPECT_EQ(otherGravity, Vector2(5, 5));
}

TEST_F(ValueTweakerTest, ShippedFileAndMissingFile) {
  ValueTweaker::loadFromFile(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Data/missing.csv");
  EXPECT_TRUE(ValueTweaker::mTweakables.empty());
  ValueTweaker::loadFromFile(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Data/tweakables.csv");
  // Asserted first because value() throws on an absent name. The expected values below must match
  // the data file in the build's content directory.
  ASSERT_EQ(ValueTweaker::mTweakables.count("FluidGravity"), 1u);
  EXPECT_EQ(value("FluidGravity").asVector2(), Vector2(0.0f, -9.8f));
  EXPECT_EQ(value("FluidDebugColor").asColor(), Color(40, 120, 255, 200));
}

}  // namespace
