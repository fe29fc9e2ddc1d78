/*
 * Checks how a property-list value behaves in memory: which type it takes when made, how it reads
 * as another type, and when two values are equal. Read access is forgiving, giving a zero, an
 * empty value or null where the type does not fit. Write access is not neutral: it turns the value
 * into the collection that was asked for and drops what was there before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/PlistValue.h"

namespace {

using ZelvoPlatform::PlistValue;

// One value and what its three numeric readings must give.
struct Conversion {
  const char* name;
  PlistValue value;
  bool asBool;
  int64_t asInteger;
  double asReal;
};

TEST(PlistValue, ScalarsConvertAmongThemselvesAndOnlyWholeDecimalStrings) {
  // A string converts only if its whole text is a decimal number, so "12px", " 12", "0x1f" and
  // "inf" all read as zero. Reals are cut towards zero, as "-3.5" gives -3, and 1e300 stops at
  // INT64_MAX because casting it would be undefined. 9007199254740993 is 2^53 + 1, which a double
  // cannot hold, so the integer reading must not go through one.
  const Conversion cases[] = {
      {"true", PlistValue(true), true, 1, 1.0},
      {"false", PlistValue(false), false, 0, 0.0},
      {"int", PlistValue(42), true, 42, 42.0},
      {"negative int64", PlistValue(int64_t(-9000000000LL)), true, -9000000000LL, -9000000000.0},
      {"real truncates", PlistValue(2.75), true, 2, 2.75},
      {"huge real saturates", PlistValue(1e300), true, INT64_MAX, 1e300},
      {"decimal string", PlistValue("17"), true, 17, 17.0},
      {"real string", PlistValue("-3.5"), true, -3, -3.5},
      {"big integer string stays exact", PlistValue("9007199254740993"), true, 9007199254740993LL,
       9007199254740992.0},
      {"zero string", PlistValue("0"), false, 0, 0.0},
      {"trailing junk", PlistValue("12px"), false, 0, 0.0},
      {"leading space", PlistValue(" 12"), false, 0, 0.0},
      {"hexadecimal", PlistValue("0x1f"), false, 0, 0.0},
      {"infinity word", PlistValue("inf"), false, 0, 0.0},
      {"empty string", PlistValue(""), false, 0, 0.0},
      {"null", PlistValue(), false, 0, 0.0},
      {"data", PlistValue::data({1, 2}), false, 0, 0.0},
      {"date", PlistValue::date(100.5), true, 100, 100.5},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asInteger(), c.asInteger);
    EXPECT_DOUBLE_EQ(c.value.asReal(), c.asReal);
  }
}

TEST(PlistValue, ConstructorsPickTheirTypes) {
  // The literal "text" needs a constructor of its own: C++ prefers turning a pointer into bool
  // over building a std::string. The size_t and uint8_t rows make sure that the other integer
  // widths also end up as integers.
  const struct {
    PlistValue value;
    PlistValue::Type type;
  } cases[] = {
      {PlistValue(), PlistValue::PV_Null},
      {PlistValue(true), PlistValue::PV_Bool},
      {PlistValue(size_t(3)), PlistValue::PV_Integer},
      {PlistValue(uint8_t(3)), PlistValue::PV_Integer},
      {PlistValue(3.0), PlistValue::PV_Real},
      {PlistValue("text"), PlistValue::PV_String},
      {PlistValue(std::string("text")), PlistValue::PV_String},
      {PlistValue::date(0), PlistValue::PV_Date},
      {PlistValue::data({}), PlistValue::PV_Data},
      {PlistValue(PlistValue::Array{}), PlistValue::PV_Array},
      {PlistValue(PlistValue::Dictionary{}), PlistValue::PV_Dictionary},
      {PlistValue::object(std::make_shared<int>(1), "Counter"), PlistValue::PV_Object},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.type(), c.type);
}

TEST(PlistValue, OtherTypesReadAsEmptyValues) {
  PlistValue number(5);
  EXPECT_TRUE(number.asString().empty());
  EXPECT_TRUE(number.asData().empty());
  EXPECT_TRUE(number.asArray().empty());
  EXPECT_TRUE(number.asDictionary().empty());
  // A lookup in something that is not a dictionary is an ordinary miss.
  EXPECT_EQ(number.find("key"), nullptr);
}

TEST(PlistValue, MutableAccessTurnsTheValueIntoTheCollection) {
  PlistValue value;
  // The value starts as null and becomes a dictionary through this access.
  value["name"] = PlistValue("level");
  value["list"].array().push_back(PlistValue(1));
  // The second access finds the array already there and must add to it, not start a new one.
  value["list"].array().push_back(PlistValue(2));
  ASSERT_TRUE(value.isDictionary());
  ASSERT_NE(value.find("name"), nullptr);
  EXPECT_EQ(value.find("name")->asString(), "level");
  EXPECT_EQ(value.find("list")->asArray().size(), 2u);
  EXPECT_EQ(value.find("missing"), nullptr);

  PlistValue text("old");
  // The old text is lost here, as a value holds one type at a time.
  text.array().push_back(PlistValue(true));
  EXPECT_TRUE(text.isArray());
  EXPECT_TRUE(text.asString().empty());
  ASSERT_EQ(text.asArray().size(), 1u);
}

// The kind is compared by its text and not by its address, and it must match before the pointer is
// handed out. A null kind matches nothing, and a plain string with the same text is not an object.
TEST(PlistValue, ObjectsComeBackOnlyForTheirKind) {
  auto shared = std::make_shared<std::string>("asset");
  PlistValue value = PlistValue::object(shared, "KVXAsset");
  std::string otherKind = std::string("KVX") + "Asset";  // the same text from another place
  EXPECT_EQ(value.objectAs<std::string>("KVXAsset"), shared);
  EXPECT_EQ(value.objectAs<std::string>(otherKind.c_str()), shared);
  EXPECT_EQ(value.objectAs<std::string>("Other"), nullptr);
  EXPECT_EQ(value.objectAs<std::string>(nullptr), nullptr);
  EXPECT_EQ(PlistValue("KVXAsset").objectAs<std::string>("KVXAsset"), nullptr);
}

TEST(PlistValue, EqualityComparesTypeAndValueDeeply) {
  PlistValue a;
  a["x"] = PlistValue(PlistValue::Array{PlistValue(1), PlistValue("two")});
  // Must be a copy of its own at every level: if the inner array were shared, the change to b
  // below would also change a, and the two would still be equal.
  PlistValue b = a;
  EXPECT_EQ(a, b);
  b["x"].array()[1] = PlistValue("three");
  EXPECT_NE(a, b);
  // Equality does not convert, so 1, 1.0 and true differ although they read as the same number.
  EXPECT_NE(PlistValue(1), PlistValue(1.0));
  EXPECT_NE(PlistValue(1), PlistValue(true));
  EXPECT_NE(PlistValue::date(5), PlistValue(5.0));
  auto object = std::make_shared<int>(1);
  EXPECT_EQ(PlistValue::object(object, "K"), PlistValue::object(object, "K"));
  // Both integers are 1, but objects are equal by being the same object, not by their contents.
  EXPECT_NE(PlistValue::object(object, "K"), PlistValue::object(std::make_shared<int>(1), "K"));
}

}  // namespace
