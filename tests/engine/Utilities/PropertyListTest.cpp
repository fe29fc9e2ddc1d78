/*
 * Checks the tagged value Property and the keyed PropertyList that holds such values. A Property
 * carries a type number and a text form; its typed readers answer for their own type or parse
 * plain text, and otherwise return a default. The first tests pin the type numbers and the written
 * text, the next ones the parsing rules, and the last ones how the list inserts, replaces, orders
 * and copies entries.
 */
#include "Utilities/PropertyList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Orvane::Color;
using Orvane::Property;
using Orvane::PropertyList;
using Orvane::Rect;
using Orvane::Vector2;

// Floats are written with six significant digits, so 1234567 becomes 1.23457e+06 and the last
// digit is lost.
TEST(Property, SetValueWritesTypeAndText) {
  struct Case {
    Property property;
    int type;
    const char* text;
  };
  const std::vector<Case> cases = {
      {Property(), 0, ""},
      {Property(std::string("a b")), 0, "a b"},
      {Property(-42), 2, "-42"},
      {Property(0.325f), 3, "0.325"},
      {Property(0.0000001f), 3, "1e-07"},
      {Property(1234567.0f), 3, "1.23457e+06"},
      {Property(Vector2(1.5f, -2.0f)), 4, "1.5 -2"},
      {Property(Rect(1.0f, 2.0f, 30.0f, 0.25f)), 5, "1 2 30 0.25"},
      {Property(Color(1, 2, 3, 255)), 6, "1 2 3 255"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.property.getType(), c.type) << c.text;
    EXPECT_EQ(c.property.asString(), c.text);
  }
}

// A mismatched type yields the reader's default instead of a conversion: the int 7 reads as 0.0f,
// while the text "7" reads as 7 through both number readers.
TEST(Property, TypedReadersAcceptOnlyTheirTypeAndText) {
  EXPECT_EQ(Property(7).asFloat(), 0.0f);
  EXPECT_EQ(Property(7).asInt(), 7);
  EXPECT_EQ(Property(2.5f).asInt(), 0);
  EXPECT_EQ(Property(2.5f).asFloat(), 2.5f);
  EXPECT_EQ(Property("7").asInt(), 7);
  EXPECT_EQ(Property("7").asFloat(), 7.0f);
  EXPECT_EQ(Property(7).asVector2(), Vector2::Zero);
  EXPECT_EQ(Property(Vector2(3, 4)).asVector2(), Vector2(3, 4));
  EXPECT_EQ(Property(Vector2(3, 4)).asRect(), Rect::UnitRect);
  EXPECT_EQ(Property(Rect(1, 2, 3, 4)).asRect(), Rect(1, 2, 3, 4));
  EXPECT_EQ(Property(5).asColor(), Color::White);
  EXPECT_EQ(Property(Color(9, 8, 7, 6)).asColor(), Color(9, 8, 7, 6));
}

TEST(Property, TextParsingReadsLeadingNumbers) {
  EXPECT_EQ(Property("12abc").asInt(), 12);
  EXPECT_EQ(Property("abc").asInt(), 0);
  EXPECT_EQ(Property("-3.5x").asFloat(), -3.5f);
  EXPECT_EQ(Property("").asVector2(), Vector2(0, 0));
  EXPECT_EQ(Property("8").asVector2(), Vector2(8, 0));
  // Missing numbers come from the unit rectangle, here its size of 1 by 1, and a fifth number is
  // ignored. In "x 6" reading stops at the first field, so the 6 is not used.
  EXPECT_EQ(Property("5 6").asRect(), Rect(5, 6, 1, 1));
  EXPECT_EQ(Property("5 6 7 8 9").asRect(), Rect(5, 6, 7, 8));
  EXPECT_EQ(Property("x 6").asRect(), Rect::UnitRect);
}

TEST(Property, AsBoolWords) {
  struct Case {
    Property property;
    bool expected;
  };
  // Words must match exactly: "TRUE" and "1 " with its space are false. The int 1 is true but the
  // float 1.0f is not.
  const std::vector<Case> cases = {
      {Property("1"), true},     {Property("true"), true}, {Property("True"), true},
      {Property("TRUE"), false}, {Property("yes"), false}, {Property("2"), false},
      {Property(""), false},     {Property("1 "), false},  {Property(1), true},
      {Property(0), false},      {Property(1.0f), false},  {Property(Color(1, 1, 1, 1)), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.property.asBool(), c.expected) << c.property.asString();

  Property reserved("true");
  reserved.mType = Property::PT_Reserved;
  EXPECT_TRUE(reserved.asBool());
}

TEST(Property, AsColorClampsAndFillsMissingChannelsWithOpaqueWhite) {
  EXPECT_EQ(Property("300 -4 12 255").asColor(), Color(255, 0, 12, 255));
  EXPECT_EQ(Property("10 20 30 40").asColor(), Color(10, 20, 30, 40));
  EXPECT_EQ(Property("10 20").asColor(), Color(10, 20, 255, 255));
  EXPECT_EQ(Property("10 20 30").asColor(), Color(10, 20, 30, 255));
  EXPECT_EQ(Property("").asColor(), Color::White);
}

TEST(PropertyList, SetGetRemove) {
  PropertyList list;
  EXPECT_FALSE(list.keyExists("a"));
  EXPECT_EQ(list.getValueForKey("a"), nullptr);

  list.setValueForKey("a", Property(3));
  list.setValueForKey("a", Property("text"));
  ASSERT_NE(list.getValueForKey("a"), nullptr);
  EXPECT_EQ(list.getValueForKey("a")->getType(), 0);
  EXPECT_EQ(list.getValueForKey("a")->asString(), "text");

  list.removeValueForKey("absent");
  EXPECT_EQ(list.size(), 1u);
  list.removeValueForKey("a");
  EXPECT_FALSE(list.keyExists("a"));

  // Indexing a non-const list inserts an empty text property for an absent key, which
  // getValueForKey does not do.
  Property& created = list["new"];
  EXPECT_EQ(created.getType(), 0);
  EXPECT_EQ(created.asString(), "");
  EXPECT_TRUE(list.keyExists("new"));
}

TEST(PropertyList, IteratesInByteOrderAndCopiesDeeply) {
  PropertyList list;
  list["b"] = Property(2);
  list["B"] = Property(1);
  list["a"] = Property(3);
  std::string keys;
  // 'B' is 0x42 and 'a' is 0x61, so the capital comes before both small letters.
  for (const auto& entry : list) keys += entry.first;
  EXPECT_EQ(keys, "Bab");

  PropertyList copy = list;
  copy["a"] = Property(9);
  EXPECT_EQ(list["a"].asInt(), 3);
  list = PropertyList();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(copy.size(), 3u);
}

TEST(PropertyListDeathTest, ConstIndexOfAbsentKeyStops) {
  const PropertyList list;
  // The const index cannot insert, so an absent key trips an assertion. The pattern has to match
  // the asserted expression as printed, hence the escaped parentheses.
  EXPECT_DEATH((void)list["missing"], "mPropertyMap.find\\(key\\) != mPropertyMap.end\\(\\)");
}

}  // namespace
