/*
 * Checks the scrambling that uses the installed key table, and the change and revert pairs that
 * take their key from the caller. The table is static state in DataChangeHelper, so SetUp installs
 * it again before each test, and a test may replace or clear it without restoring it. KVXChange is
 * checked through its output's length, alphabet and repeatability, the pairs mainly by reading
 * back what they wrote.
 */
#include "Network/classes/utility/DataChangeHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> table() {
  std::vector<uint8_t> bytes;
  // The values fall by 7 from 200, so neighbouring entries differ. The test that skips position 18
  // instead of 17 needs this: entry 17 is 200 - 119 = 81 and entry 18 is 200 - 126 = 74, while a
  // table of equal bytes would give the same key both times.
  for (uint8_t i = 0; i < DataChangeHelper::kKeyTableSize; ++i)
    bytes.push_back(static_cast<uint8_t>(200 - i * 7));
  return bytes;
}

class DataChangeHelperTest : public ::testing::Test {
protected:
  // A failed ASSERT here keeps the test body from running without a table.
  void SetUp() override { ASSERT_TRUE(DataChangeHelper::setKeyTable(table(), {0, 4, 9, 17})); }
};

// Uses EXPECT because ASSERT needs a function that returns void. After a failure the test goes on
// with whatever out holds.
std::string scramble(const std::string& text) {
  std::string out;
  EXPECT_TRUE(DataChangeHelper::KVXChange(text, out)) << text;
  return out;
}

TEST_F(DataChangeHelperTest, ScrambledIdentifiersFillWholeBlocksInLowerCaseHex) {
  const struct {
    std::string text;
    size_t digits;
  } kCases[] = {
      {"A1:B2:C3:D4:E5:F6", 64},                     // 17 bytes, filled to 32
      {"6F9619FF-8B86-D011-B42D-00C04FC964FF", 96},  // 36 bytes, filled to 48
      {std::string(32, 'x'), 64},                    // exactly 32: no filling
      {std::string(16, 'y'), 32},
      {"", 0},
  };
  for (const auto& c : kCases) {
    const std::string out = scramble(c.text);
    // Two digits for each byte once the text is filled to a multiple of 16: 17 bytes become 32 and
    // give 64 digits. Unlike changeData's padding, a text that already fits gains no block, and an
    // empty one gives no output.
    EXPECT_EQ(out.size(), c.digits) << c.text;
    EXPECT_EQ(out.find_first_not_of("0123456789abcdef"), std::string::npos) << out;
  }
}

TEST_F(DataChangeHelperTest, SameTextSameOutputAndSharedBlocksAgree) {
  const std::string first = "0123456789ABCDEF-first-identifier";
  const std::string second = "0123456789ABCDEF-other-identifier";
  EXPECT_EQ(scramble(first), scramble(first));
  const std::string a = scramble(first);
  const std::string b = scramble(second);
  // The texts share their first 16 characters, which is one block or 32 hex digits; they differ
  // from the 18th character on.
  EXPECT_EQ(a.substr(0, 32), b.substr(0, 32));
  EXPECT_NE(a.substr(32), b.substr(32));
  // A zero-filled text is the same plain block as its filling written out.
  EXPECT_EQ(scramble("abc"), scramble(std::string("abc") + std::string(13, '\0')));
}

TEST_F(DataChangeHelperTest, KeyDependsOnTheTableAndTheSkippedPositions) {
  const std::string before = scramble("identifier");
  ASSERT_TRUE(DataChangeHelper::setKeyTable(table(), {0, 4, 9, 18}));
  EXPECT_NE(scramble("identifier"), before);
}

TEST_F(DataChangeHelperTest, NoTableOrABadOneScramblesNothing) {
  // Each row breaks one rule: a table one byte short, three positions instead of four, a repeated
  // position, and a position past the table's end.
  const struct {
    std::vector<uint8_t> table;
    std::vector<size_t> skipped;
  } kRefused[] = {
      {std::vector<uint8_t>(19, 1), {0, 1, 2, 3}},
      {table(), {0, 1, 2}},
      {table(), {0, 1, 2, 2}},
      {table(), {0, 1, 2, 20}},
  };
  for (const auto& c : kRefused) EXPECT_FALSE(DataChangeHelper::setKeyTable(c.table, c.skipped));
  // Clearing makes the next check independent of what the refused calls left installed; SetUp had
  // already put in a good table.
  DataChangeHelper::clearKeyTable();
  std::string out = "untouched";
  EXPECT_FALSE(DataChangeHelper::KVXChange("identifier", out));
  // A refused call leaves the caller's output as it was.
  EXPECT_EQ(out, "untouched");
}

TEST_F(DataChangeHelperTest, Base64ChangeRevertsUnderTheSameKey) {
  const struct {
    std::string text;
    std::string key;
  } kCases[] = {
      {"player 7", "short key"},
      {"", "k"},
      {std::string(100, 'q'), std::string(32, 'K')},
      {"\xE7\x8E\xA9\xE5\xAE\xB6", ""},
  };
  // Only the round trip is checked, so these rows do not pin the changed text itself. The last row
  // holds bytes above 0x7F, which must survive unaltered.
  for (const auto& c : kCases) {
    std::string changed;
    ASSERT_TRUE(DataChangeHelper::changeBase64String(c.text, c.key, changed));
    std::string back;
    ASSERT_TRUE(DataChangeHelper::revertBase64String(changed, c.key, back));
    EXPECT_EQ(back, c.text);
  }
}

TEST_F(DataChangeHelperTest, GeneralKeyIsCutAt32AndZeroFilled) {
  const std::vector<uint8_t> data(40, 0x5A);
  const std::vector<uint8_t> longKey(40, 0x33);
  std::vector<uint8_t> shortKey(5, 0x44);
  std::vector<uint8_t> a, b;
  ASSERT_TRUE(DataChangeHelper::changeData(data, longKey, {}, a));
  ASSERT_TRUE(DataChangeHelper::changeData(data, std::vector<uint8_t>(32, 0x33), {}, b));
  EXPECT_EQ(a, b);
  // This call must come before the resize below, which changes the same vector from 5 bytes to 32.
  // The two results agree only if a short key is filled with zeros.
  ASSERT_TRUE(DataChangeHelper::changeData(data, shortKey, {}, a));
  shortKey.resize(32, 0);
  ASSERT_TRUE(DataChangeHelper::changeData(data, shortKey, {}, b));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.size(), 48u);  // PKCS#7 adds a block to 40 bytes' two and a half
  std::vector<uint8_t> plain;
  // The data was changed under the 5-byte key and is read back here with its 32-byte form.
  ASSERT_TRUE(DataChangeHelper::revertData(a, shortKey, {}, plain));
  EXPECT_EQ(plain, data);
  // An IV changes the output; a missing one is zeros.
  std::vector<uint8_t> withIV, withZeros;
  ASSERT_TRUE(DataChangeHelper::changeData(data, shortKey, std::vector<uint8_t>(16, 1), withIV));
  ASSERT_TRUE(DataChangeHelper::changeData(data, shortKey, std::vector<uint8_t>(16, 0), withZeros));
  EXPECT_NE(withIV, a);
  EXPECT_EQ(withZeros, a);
}

}  // namespace
