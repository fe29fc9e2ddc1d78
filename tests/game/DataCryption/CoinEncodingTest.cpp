/*
 * Checks how a whole number is stored as text and read back: its decimal digits are encrypted with
 * XXTEA in eight-byte steps and the result is written as Base64. The early tests go through
 * GameEncryptionManager from end to end, and the later ones take the Base64, XXTEA and btea layers
 * one by one. Two helpers wrap the calling order of the Base64 functions: a first call with a null
 * output asks for the room needed, a second fills the buffer and returns the real length.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "settings/cryption/BaseAlgorithm.h"
#include "settings/cryption/EncryptionManager.h"
#include "settings/cryption/GameEncryptionManager.h"

namespace {

// The extra byte keeps the vector from being empty when bytes is empty. Otherwise data() could be
// null and the second call would be one more size query.
std::string base64(const std::string& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::vector<unsigned char> out(CEncryptionManager::Base64Encode(data, nullptr, bytes.size()) + 1);
  const unsigned long n = CEncryptionManager::Base64Encode(data, out.data(), bytes.size());
  return std::string(reinterpret_cast<const char*>(out.data()), n);
}

// Decode takes no length, so the text ends at its zero terminator. The size query can be larger
// than the result, so the string is cut to the count the second call returns.
std::string unbase64(const std::string& text) {
  const auto* chars = reinterpret_cast<const unsigned char*>(text.c_str());
  std::vector<unsigned char> out(CEncryptionManager::Base64Decode(chars, nullptr) + 1);
  const unsigned long n = CEncryptionManager::Base64Decode(chars, out.data());
  return std::string(reinterpret_cast<const char*>(out.data()), n);
}

}  // namespace

TEST(CoinEncoding, RoundTripsAndStoredLength) {
  struct Case {
    int value;
    size_t length;
  };
  // Up to eight digits fill one block (12 characters, one pad); nine or more take two.
  const Case cases[] = {{0, 12},        {1, 12},         {99999, 12},   {-1, 12},
                        {12345678, 12}, {123456789, 24}, {INT_MAX, 24}, {INT_MIN, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string text = GameEncryptionManager::encryptWithInt(c.value);
    // Must stop the test on failure, because the index size() - 2 below would wrap around on a
    // text shorter than two characters.
    ASSERT_EQ(c.length, text.size()) << text;
    // Eight cipher bytes are two groups of three and two bytes over, which gives 12 characters
    // with one pad. Sixteen are five groups and one byte over, which gives 24 with two pads.
    const bool twoPads = c.length == 24;
    EXPECT_EQ('=', text.back());
    EXPECT_EQ(twoPads, text[text.size() - 2] == '=') << text;
    EXPECT_EQ(c.value, GameEncryptionManager::decrypToInt(text));
    // The plain digits never show through the encoding.
    EXPECT_EQ(std::string::npos, unbase64(text).find(std::to_string(c.value)));
  }
}

// Zero is also what a stored 0 reads as, so a caller can't tell a bad text from an empty balance
// by the result.
TEST(CoinEncoding, TextsThatDoNotDecodeGiveZero) {
  const char* texts[] = {
      "",              // no CoinsInfo row, or an empty Coins value
      "====",          // one byte decoded
      "AAAAAAA",       // seven characters: five bytes
      "AAAAAA==",      // four bytes: too short to decrypt, reads as no number
      "!!!!!!!!!!!!",  // nothing of the alphabet
      "12345",         // plain digits are not an encoded balance
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(0, GameEncryptionManager::decrypToInt(text));
  }
}

// A stored text that is no whole number of cipher blocks is none the game wrote: it reads as no
// balance, rather than as plain digits or as a block followed by plain bytes.
TEST(CoinEncoding, TextsOfPartBlocksAreNoBalance) {
  const std::string five = unbase64(GameEncryptionManager::encryptWithInt(5));
  // The cases below count on one block of exactly eight bytes: with four more they make twelve, a
  // block and a half.
  ASSERT_EQ(five.size(), 8u);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"four plain digits", base64("9999")},
      {"a plain negative", base64("-42")},
      {"plain digits of five bytes", base64("99999")},
      {"a block and four plain bytes", base64(five + "7777")},
      {"a block and a half", base64(five + std::string(4, '\0'))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(0, GameEncryptionManager::decrypToInt(c.text));
  }
  // The same block alone still reads as 5, so the zeros above come from the lengths and not from
  // encoding it again.
  EXPECT_EQ(5, GameEncryptionManager::decrypToInt(base64(five)));
}

TEST(CoinEncoding, BalanceUnderAnotherKeyDoesNotReadBack) {
  const unsigned int otherKey[4] = {1, 2, 3, 4};
  const std::string plain = "4321";
  unsigned char encrypted[8];
  ASSERT_EQ(8u, CEncryptionManager::XXTEAEncode(reinterpret_cast<const unsigned char*>(plain.data()),
                                                encrypted, plain.size(), otherKey));
  const std::string text = base64(std::string(reinterpret_cast<char*>(encrypted), 8));
  // Only the old value is ruled out. What the wrong key turns the block into is not fixed, so no
  // particular result is expected.
  EXPECT_NE(4321, GameEncryptionManager::decrypToInt(text));
}

TEST(CoinEncoding, SizeQueries) {
  // The answer is room to allocate, not the final length: eight bytes encode to 12 characters, yet
  // 16 are asked for. The input is not needed for it and may be null.
  EXPECT_EQ(16u, CEncryptionManager::Base64Encode(nullptr, nullptr, 8));
  EXPECT_EQ(8u, CEncryptionManager::Base64Encode(nullptr, nullptr, 3));
  EXPECT_EQ(0u, CEncryptionManager::Base64Encode(nullptr, nullptr, 0));
  const auto* twelve = reinterpret_cast<const unsigned char*>("AAAAAAAAAAAA");
  EXPECT_EQ(12u, CEncryptionManager::Base64Decode(twelve, nullptr));
  EXPECT_EQ(9u, CEncryptionManager::Base64Decode(reinterpret_cast<const unsigned char*>("AAAAA"), nullptr));
  EXPECT_EQ(0u, CEncryptionManager::Base64Decode(reinterpret_cast<const unsigned char*>(""), nullptr));
  EXPECT_EQ(0u, CEncryptionManager::Base64Decode(nullptr, nullptr));
  // Sizes go up in steps of eight bytes, so 5 needs 8 and 9 needs 16.
  EXPECT_EQ(8u, CEncryptionManager::XXTEAEncode(nullptr, nullptr, 5, nullptr));
  EXPECT_EQ(16u, CEncryptionManager::XXTEAEncode(nullptr, nullptr, 9, nullptr));
  EXPECT_EQ(0u, CEncryptionManager::XXTEAEncode(nullptr, nullptr, 0, nullptr));
}

TEST(CoinEncoding, XXTEADecodeRefusesBadLengths) {
  unsigned char buffer[16] = {};
  unsigned char out[16] = {};
  EXPECT_EQ(0u, CEncryptionManager::XXTEADecode(buffer, out, 0, nullptr));
  EXPECT_EQ(0u, CEncryptionManager::XXTEADecode(buffer, out, 6, nullptr));
  EXPECT_EQ(0u, CEncryptionManager::XXTEADecode(nullptr, out, 8, nullptr));
  // Unlike the encoders, decoding treats a null output as a refusal and not as a size query.
  EXPECT_EQ(0u, CEncryptionManager::XXTEADecode(buffer, nullptr, 8, nullptr));

  const unsigned char plain[13] = "twelve bytes";
  unsigned char encrypted[16];
  ASSERT_EQ(16u, CEncryptionManager::XXTEAEncode(plain, encrypted, 12, nullptr));
  EXPECT_NE(0, std::memcmp(plain, encrypted, 12));
  // The 1 means success and is not a length. The plain length of 12 is not given back, so a caller
  // has to find the end of the data by itself.
  ASSERT_EQ(1u, CEncryptionManager::XXTEADecode(encrypted, out, 16, nullptr));
  EXPECT_EQ(0, std::memcmp(plain, out, 12));
  EXPECT_EQ(0, out[12]);  // the padding comes back as zeros
}

TEST(CoinEncoding, Base64MatchesTheStandardAlphabet) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff", "+/8="},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.first);
    EXPECT_EQ(v.second, base64(v.first));
    EXPECT_EQ(v.first, unbase64(v.second));
  }
}

TEST(CoinEncoding, Base64DecodeGroupsAndLineBreaks) {
  EXPECT_EQ("foobar", unbase64("Zm9v\r\nYmFy"));
  // Y has the value 24 in the alphabet; its six bits become the top of a byte, 24 * 4 = 96, which
  // is the character `.
  EXPECT_EQ("foo`", unbase64("Zm9vY"));               // a lone last character still yields one byte
  EXPECT_EQ(std::string(3, '\0'), unbase64("!AAA"));  // an unknown first character counts as 0
  EXPECT_EQ("f", unbase64("Zg=A"));                   // a pad ends decoding
  EXPECT_EQ("f", unbase64("Zg==Zm9v"));
}

TEST(CoinEncoding, BteaIsThePublishedRoutine) {
  // Published XXTEA vector: the zero key over two zero words.
  unsigned int words[2] = {0, 0};
  const unsigned int zeroKey[4] = {0, 0, 0, 0};
  btea(words, 2, zeroKey);
  EXPECT_EQ(0x053704abu, words[0]);
  EXPECT_EQ(0x575d8c80u, words[1]);
  // A negative count decrypts that many words in place, a positive one encrypts them.
  btea(words, -2, zeroKey);
  EXPECT_EQ(0u, words[0]);
  EXPECT_EQ(0u, words[1]);

  // The routine needs at least two words; with fewer it must leave the data alone.
  for (int n : {-1, 0, 1}) {
    unsigned int one[1] = {0xdeadbeef};
    btea(one, n, CEncryptionManager::DefaultEncryptKey);
    EXPECT_EQ(0xdeadbeefu, one[0]) << n;
  }

  for (int n = 2; n <= 7; ++n) {
    std::vector<unsigned int> data(n), original(n);
    for (int i = 0; i < n; ++i) data[i] = original[i] = 0x01010101u * unsigned(i + n);
    btea(data.data(), n, CEncryptionManager::DefaultEncryptKey);
    // Without this check a btea that did nothing would pass the round trip.
    EXPECT_NE(original, data);
    btea(data.data(), -n, CEncryptionManager::DefaultEncryptKey);
    EXPECT_EQ(original, data) << n;
  }
}
