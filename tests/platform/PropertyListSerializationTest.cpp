/*
 * Checks reading and writing of property lists as XML, as the binary form and as JSON, in memory
 * and through files. Sound values go out and come back and must compare equal, which covers their
 * types as well. Unsound input is either written out by hand or made by damaging a good list, and
 * must be refused with false. The binary cases are built by assemble(), which adds the header, the
 * offset table and the trailer around raw objects.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "GLTestSupport.h"
#include "foundation/PropertyListSerialization.h"

namespace {

using namespace ZelvoPlatform;
namespace fs = std::filesystem;
typedef std::vector<uint8_t> Bytes;

bool readBytes(const Bytes& bytes, PlistValue& out, std::string& error) {
  return readPropertyList(bytes.data(), bytes.size(), out, error);
}

bool readText(const std::string& text, PlistValue& out, std::string& error) {
  return readPropertyList(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out, error);
}

// A binary list made by hand from its objects: the offset table and trailer as the form lays them out.
Bytes assemble(const std::vector<Bytes>& objects, uint64_t top = 0) {
  // The header takes 8 bytes, so object 0 starts at offset 8.
  Bytes out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
  std::vector<uint8_t> offsets;
  for (const Bytes& object : objects) {
    // Offsets are kept in one byte each, so a list made here has to stay below 256 bytes; a longer
    // one would get wrapped offsets.
    offsets.push_back(static_cast<uint8_t>(out.size()));
    out.insert(out.end(), object.begin(), object.end());
  }
  uint64_t table = out.size();
  out.insert(out.end(), offsets.begin(), offsets.end());
  // The trailer gives the width of an offset, the width of a reference, and then three eight-byte
  // numbers: object count, top object and position of the table. They are big-endian, so a small
  // number goes in the last byte, at 15, 23 and 31. For the single object 0x09 the count is 1 and
  // the table is at 9.
  Bytes trailer(32, 0);
  trailer[6] = 1;
  trailer[7] = 1;
  trailer[15] = static_cast<uint8_t>(objects.size());
  trailer[23] = static_cast<uint8_t>(top);
  trailer[31] = static_cast<uint8_t>(table);
  out.insert(out.end(), trailer.begin(), trailer.end());
  return out;
}

// Picks values at the limits of the formats, so that a round trip passes through the less common
// branches of reader and writer.
PlistValue sampleValue() {
  PlistValue value;
  value["flag"] = PlistValue(true);
  value["off"] = PlistValue(false);
  value["small"] = PlistValue(7);
  // 2^40 does not fit in four bytes, so the binary form has to use its eight-byte integer.
  value["wide"] = PlistValue(int64_t(1) << 40);
  value["negative"] = PlistValue(-123456);
  value["min"] = PlistValue(INT64_MIN);
  value["real"] = PlistValue(-0.125);
  value["pi"] = PlistValue(3.141592653589793);
  // The low half of a binary marker can state a length up to 14, so this one needs the extended
  // count. The & and the angle brackets have to be escaped in XML.
  value["ascii"] = PlistValue("a string longer than fifteen characters & <escaped>");
  // The last character lies outside the 16-bit range and takes two units in UTF-16, the form the
  // binary list uses for text that is not ASCII.
  value["unicode"] = PlistValue("Zelvo \xC3\xBC \xE6\xB0\xB4 \xF0\x9F\x98\x80");
  value["when"] = PlistValue::date(1300000000);
  // Binary dates count from the start of 2001, which is 978307200 in Unix time. This date
  // therefore becomes a negative number, 86400 - 978307200 = -978220800.
  value["before2001"] = PlistValue::date(86400);
  value["bytes"] = PlistValue::data({0, 1, 2, 253, 254, 255});
  value["empty"] = PlistValue(PlistValue::Dictionary{});
  value["none"] = PlistValue(PlistValue::Array{});
  value["emptyString"] = PlistValue("");
  // More than 255 objects, so that references need two bytes.
  PlistValue::Array& many = value["many"].array();
  for (int i = 0; i < 300; ++i) many.push_back(PlistValue(i));
  // Each step of the chain makes the missing dictionary on the way down.
  value["nested"]["deeper"]["deepest"] = PlistValue(PlistValue::Array{PlistValue("x"), PlistValue(2.5)});
  return value;
}

TEST(PropertyListSerialization, EveryTypeSurvivesBothFormats) {
  const PlistValue value = sampleValue();
  for (PlistFormat format : {PF_Xml, PF_Binary}) {
    SCOPED_TRACE(format == PF_Xml ? "xml" : "binary");
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(writePropertyList(value, format, bytes, error)) << error;
    // The two sides must agree: the binary form starts with its magic, and XML must not.
    EXPECT_EQ(bytes.size() >= 8 && std::string(bytes.begin(), bytes.begin() + 8) == "bplist00",
              format == PF_Binary);
    PlistValue back;
    ASSERT_TRUE(readBytes(bytes, back, error)) << error;
    EXPECT_EQ(back, value);
  }
}

TEST(PropertyListSerialization, XmlRefusesWhatItCannotCarryAndBinaryKeepsIt) {
  // XML has no way to write the bell character, and the XML reals here have to be decimal numbers.
  // The binary form stores raw bits and characters, so the same values pass through it unchanged.
  const struct {
    const char* name;
    PlistValue value;
  } cases[] = {
      {"infinite real", PlistValue(std::numeric_limits<double>::infinity())},
      {"control character", PlistValue(std::string("bell\x07"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Wrapping the value checks that a failure deep inside reaches the caller.
    PlistValue wrapped;
    wrapped["v"] = c.value;
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(writePropertyList(wrapped, PF_Xml, bytes, error));
    EXPECT_FALSE(error.empty());
    // Writes into the buffer the refused XML attempt was given; nothing from that attempt may
    // remain in front of the list.
    ASSERT_TRUE(writePropertyList(wrapped, PF_Binary, bytes, error)) << error;
    PlistValue back;
    ASSERT_TRUE(readBytes(bytes, back, error)) << error;
    EXPECT_EQ(back, wrapped);
  }
  // Keys are written by their own path, so they need the same check as values.
  PlistValue controlKey;
  controlKey[std::string("k\x01")] = PlistValue(1);
  Bytes bytes;
  std::string error;
  EXPECT_FALSE(writePropertyList(controlKey, PF_Xml, bytes, error));
}

// Both values sit inside a collection, so the writer meets them after it has already begun, and
// must still report failure in either format.
TEST(PropertyListSerialization, NullsAndObjectsHaveNoForm) {
  PlistValue withNull;
  withNull["a"] = PlistValue();
  PlistValue withObject(PlistValue::Array{PlistValue::object(std::make_shared<int>(1), "K")});
  for (const PlistValue* value : {&withNull, &withObject}) {
    for (PlistFormat format : {PF_Xml, PF_Binary}) {
      Bytes bytes;
      std::string error;
      EXPECT_FALSE(writePropertyList(*value, format, bytes, error));
      EXPECT_FALSE(error.empty());
    }
  }
}

// The upper half of a marker is the type and the lower half a count, except for numbers, where it
// is a power of two: 0x10 is an integer of 2^0 = 1 byte and 0x23 a real of 2^3 = 8 bytes. 0x63
// counts three UTF-16 units and so is followed by six bytes.
TEST(PropertyListSerialization, ReadsAHandMadeBinaryList) {
  // {"a": 1, "list": [true, "\u00e9t\u00e9", 1.5]} with a real and a UTF-16 string.
  const Bytes bytes = assemble({
      {0xD2, 1, 2, 3, 4},                                      // 0: dict, keys 1 2, values 3 4
      {0x51, 'a'},                                             // 1
      {0x54, 'l', 'i', 's', 't'},                              // 2
      {0x10, 0x01},                                            // 3
      {0xA3, 5, 6, 7},                                         // 4: array
      {0x09},                                                  // 5
      {0x63, 0x00, 0xE9, 0x00, 't', 0x00, 0xE9},               // 6: UTF-16BE
      {0x23, 0x3F, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 7: 1.5
  });
  PlistValue value;
  std::string error;
  ASSERT_TRUE(readBytes(bytes, value, error)) << error;
  EXPECT_EQ(value.find("a")->asInteger(), 1);
  const PlistValue::Array& list = value.find("list")->asArray();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], PlistValue(true));
  // The text comes back as UTF-8, where the unit 00E9 takes the two bytes C3 A9.
  EXPECT_EQ(list[1].asString(), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(list[2], PlistValue(1.5));
}

TEST(PropertyListSerialization, RefusesGarbledBinaryLists) {
  // The two loops among the arrays would recurse forever without a check. The marker 0x5E promises
  // 14 characters but one follows. Counting on from offset 9 would still stay within the data, as
  // the table and trailer come next, so an object's limit has to be the table and not the end of
  // the data. The count of eight 0xFF bytes would overflow if simply added to a position.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"top object out of range", assemble({{0x09}}, 1)},
      {"reference to a missing object", assemble({{0xA1, 9}})},
      {"array that contains itself", assemble({{0xA1, 0}})},
      {"cycle through two arrays", assemble({{0xA1, 1}, {0xA1, 0}})},
      {"string longer than the data", assemble({{0x5E, 'a'}})},
      {"extended count with a bad marker", assemble({{0x5F, 0x40, 1}})},
      {"extended count past the end",
       assemble({{0x4F, 0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}})},
      {"dictionary key not a string", assemble({{0xD1, 1, 1}, {0x10, 1}})},
      {"integer wider than 8 bytes", assemble({{0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}})},
      {"unknown marker", assemble({{0x70}})},
      {"magic only", Bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts out as 5, so the null check below shows that a failed read clears the result.
    PlistValue value(5);
    std::string error;
    EXPECT_FALSE(readBytes(c.bytes, value, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(value.isNull());
  }
}

// Each cut leaves some other bytes where the trailer is looked for, so the reader works with
// nonsense widths and positions. Steps of 7 keep the run short and still include size 0.
TEST(PropertyListSerialization, RefusesEveryTruncationAndBadTrailer) {
  Bytes whole;
  std::string error;
  ASSERT_TRUE(writePropertyList(sampleValue(), PF_Binary, whole, error));
  for (size_t size = 0; size < whole.size(); size += 7) {
    PlistValue value;
    EXPECT_FALSE(readPropertyList(whole.data(), size, value, error)) << size;
  }
  const size_t trailer = whole.size() - 32;
  // Each row changes one trailer byte. At +8 and +24 it is the highest byte of an eight-byte
  // number, so 0x7F makes a value near the top of the range, where a careless multiplication or
  // addition would wrap around.
  const struct {
    const char* name;
    size_t at;
    uint8_t byte;
  } corruptions[] = {
      {"offset width 0", trailer + 6, 0},        {"offset width 9", trailer + 6, 9},
      {"reference width 0", trailer + 7, 0},     {"object count huge", trailer + 8, 0x7F},
      {"table offset huge", trailer + 24, 0x7F}, {"table offset inside the header", trailer + 31, 0x02},
  };
  for (const auto& c : corruptions) {
    SCOPED_TRACE(c.name);
    Bytes bytes = whole;
    bytes[c.at] = c.byte;
    // The table of this long list lies beyond 255, so the higher bytes of its position are not all
    // zero. Clearing them makes the position exactly 2, which is inside the magic.
    if (c.at == trailer + 31)
      std::fill(bytes.begin() + static_cast<long>(trailer) + 24,
                bytes.begin() + static_cast<long>(trailer) + 31, 0);
    PlistValue value;
    EXPECT_FALSE(readBytes(bytes, value, error));
  }
}

// The plist element around the value is optional for the reader.
TEST(PropertyListSerialization, ReadsXmlWithOrWithoutThePlistElement) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      "<key>version</key><integer>-12</integer><key>ok</key><true/><key>ratio</key><real>0.5</real>"
      "<key>when</key><date>2001-01-01T00:00:00Z</date><key>blob</key><data>\n  AAEC\n  /w==\n</data>"
      "<key>list</key><array><string>a &amp; b</string><false/></array></dict></plist>";
  PlistValue value;
  std::string error;
  ASSERT_TRUE(readText(text, value, error)) << error;
  EXPECT_EQ(value.find("version")->asInteger(), -12);
  EXPECT_TRUE(value.find("version")->isInteger());
  EXPECT_EQ(value.find("ok")->asBool(), true);
  EXPECT_EQ(value.find("ratio")->asReal(), 0.5);
  // The start of 2001 in UTC, given in seconds since 1970.
  EXPECT_EQ(*value.find("when"), PlistValue::date(978307200));
  // The line breaks and spaces inside the data element must be skipped: AAEC gives 0, 1, 2 and
  // /w== gives 255.
  EXPECT_EQ(value.find("blob")->asData(), (Bytes{0, 1, 2, 255}));
  EXPECT_EQ(value.find("list")->asArray()[0].asString(), "a & b");

  // Reads into the value used above, so the old dictionary has to be replaced and not added to.
  ASSERT_TRUE(readText("<array><integer>3</integer></array>", value, error)) << error;
  EXPECT_EQ(value.asArray().at(0).asInteger(), 3);
}

TEST(PropertyListSerialization, RefusesBadXml) {
  // The tags are balanced, so the depth of 300 is the sole reason to refuse this text. A limit is
  // needed because nesting without one could use up the stack.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<array>";
  for (int i = 0; i < 300; ++i) deep += "</array>";
  // Some rows look almost right. The usual C conversion functions would accept nan and the 12 of
  // 12x, so the reader has to check the whole text. The date with month 13 has the correct shape
  // but is not a date.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"not XML", "this is not a property list"},
      {"unclosed", "<plist><dict><key>a</key>"},
      {"key without value", "<plist><dict><key>a</key></dict></plist>"},
      {"value without key", "<plist><dict><string>a</string></dict></plist>"},
      {"integer with junk", "<plist><integer>12x</integer></plist>"},
      {"empty integer", "<plist><integer></integer></plist>"},
      {"real that is a word", "<plist><real>nan</real></plist>"},
      {"unknown element", "<plist><thing/></plist>"},
      {"bad base64", "<plist><data>@@@@</data></plist>"},
      {"bad date", "<plist><date>yesterday</date></plist>"},
      {"date out of range", "<plist><date>2020-13-01T00:00:00Z</date></plist>"},
      {"empty plist", "<plist></plist>"},
      {"nested too deeply", deep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlistValue value;
    std::string error;
    EXPECT_FALSE(readText(c.text, value, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(PropertyListSerialization, ExternalEntitiesAreNeverRead) {
  const std::string text =
      "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
      "<plist><string>&secret;</string></plist>";
  PlistValue value;
  std::string error;
  // The result is left unchecked because refusing the text and reading it without the entity are
  // both acceptable. The file named has an entry for root on Unix systems, so that word would
  // appear if the entity had been filled in. After a refusal the string is simply empty.
  readText(text, value, error);
  EXPECT_EQ(value.asString().find("root"), std::string::npos);
}

TEST(PropertyListSerialization, FilesAreReplacedWhole) {
  const std::string folder = ZelvoTest::testOutputDir() + "/plist-files";
  // A folder left by an earlier run could hold other files and upset the count below.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = folder + "/settings.plist";
  std::string error;
  ASSERT_TRUE(writePropertyListFile(path, sampleValue(), PF_Binary, error)) << error;
  PlistValue small;
  small["only"] = PlistValue(1);
  // The second list is much shorter than the first and in another format, so bytes left over from
  // the old file would spoil it.
  ASSERT_TRUE(writePropertyListFile(path, small, PF_Xml, error)) << error;
  PlistValue back;
  ASSERT_TRUE(readPropertyListFile(path, back, error)) << error;
  EXPECT_EQ(back, small);
  // One entry means that writing left no helper file beside the list.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // A value with no form leaves the old file as it was.
  PlistValue bad;
  bad["null"] = PlistValue();
  EXPECT_FALSE(writePropertyListFile(path, bad, PF_Xml, error));
  ASSERT_TRUE(readPropertyListFile(path, back, error));
  EXPECT_EQ(back, small);

  // The writer does not create folders; it reports the failure.
  EXPECT_FALSE(writePropertyListFile(folder + "/missing/x.plist", small, PF_Xml, error));
  EXPECT_FALSE(readPropertyListFile(folder + "/absent.plist", back, error));
}

TEST(PropertyListSerialization, JsonKeepsIntegersIntegers) {
  PlistValue value;
  std::string error;
  ASSERT_TRUE(readJSON(R"({"count": 3, "ratio": 2.5, "big": 18446744073709551615, "neg": -4,
                           "list": [true, null, "x"], "inner": {"k": "v"}})",
                       value, error))
      << error;
  EXPECT_TRUE(value.find("count")->isInteger());
  EXPECT_EQ(value.find("count")->asInteger(), 3);
  EXPECT_TRUE(value.find("ratio")->isReal());
  // 18446744073709551615 is 2^64 - 1 and too large for int64_t, so it is kept as a real instead of
  // wrapping to -1.
  EXPECT_TRUE(value.find("big")->isReal());
  EXPECT_EQ(value.find("neg")->asInteger(), -4);
  // JSON has a null of its own, so here a null survives, unlike in the two property-list formats.
  EXPECT_TRUE(value.find("list")->asArray().at(1).isNull());
  EXPECT_EQ((*value.find("inner")->find("k")).asString(), "v");

  PlistValue back;
  ASSERT_TRUE(readJSON(writeJSON(value), back, error)) << error;
  EXPECT_EQ(back, value);

  PlistValue blob;
  // JSON has no form for raw bytes, so they are written as base64: FF 00 becomes "/wA=".
  blob["data"] = PlistValue::data({0xFF, 0x00});
  blob["bad"] = PlistValue("\xFF\xFE");
  // Each of the two bytes that are not valid UTF-8 becomes the replacement character U+FFFD. The
  // keys come out in sorted order, so "bad" stands before "data" although it was added later.
  EXPECT_EQ(writeJSON(blob), "{\"bad\":\"\xEF\xBF\xBD\xEF\xBF\xBD\",\"data\":\"/wA=\"}");

  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "nul"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(readJSON(bad, value, error));
    // The first bad text meets a value that still holds the object read above, so this also checks
    // that failure clears it.
    EXPECT_TRUE(value.isNull());
  }
  // A well-formed text, refused for its depth alone.
  std::string deep(1000, '[');
  deep += std::string(1000, ']');
  EXPECT_FALSE(readJSON(deep, value, error));
}

}  // namespace
