/*
 * Checks the two steps of decoding a UTF-8 character: the lead byte gives the sequence length, and
 * that length with the bytes gives the code point. A result of 0 also stands for input that cannot
 * be decoded.
 */
#include "Utilities/UTF8Helper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Orvane::UTF8Helper;

TEST(UTF8Helper, LeadByteLengths) {
  struct Case {
    unsigned int lead;
    int bytes;
  };
  // 0x80 to 0xBF are continuation bytes and cannot start a character, so their length is 0, as it
  // is from 0xF8 up.
  const std::vector<Case> cases = {{0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 2}, {0xDF, 2},
                                   {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 0}, {0xFF, 0}};
  for (const Case& c : cases) EXPECT_EQ(UTF8Helper::getNumCodeBytes(c.lead), c.bytes) << std::hex << c.lead;
}

TEST(UTF8Helper, DecodesEachSequenceLength) {
  struct Case {
    std::string text;
    unsigned int codePoint;
  };
  // For C3 A9 the payload bits are 3 and 0x29, and 3 * 64 + 41 = 233, which is 0xE9.
  const std::vector<Case> cases = {
      {"A", 0x41}, {"\xC3\xA9", 0xE9}, {"\xE2\x82\xAC", 0x20AC}, {"\xF0\x9F\x98\x80", 0x1F600}};
  for (const Case& c : cases) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(c.text.data());
    const int count = UTF8Helper::getNumCodeBytes(bytes[0]);
    ASSERT_EQ(count, static_cast<int>(c.text.size()));
    EXPECT_EQ(UTF8Helper::decimalForUTF8Bytes(bytes, count), c.codePoint);
  }
  const unsigned char bytes[] = {0x41, 0x42, 0x43, 0x44, 0x45};
  // Lengths outside 1 to 4 and a null pointer yield 0.
  EXPECT_EQ(UTF8Helper::decimalForUTF8Bytes(bytes, 0), 0u);
  EXPECT_EQ(UTF8Helper::decimalForUTF8Bytes(bytes, 5), 0u);
  EXPECT_EQ(UTF8Helper::decimalForUTF8Bytes(nullptr, 1), 0u);
}

}  // namespace
