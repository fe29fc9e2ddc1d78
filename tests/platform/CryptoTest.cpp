/*
 * Checks the digest, HMAC, AES, Base64 and hex helpers against fixed expected values, and checks
 * which AES and Base64 inputs are refused. Binary values are written as hex text: fromHex turns
 * them into bytes for a call, and hex turns the result back into text to compare. The tests share
 * no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Crypto.h"

namespace {

using namespace ZelvoPlatform;
typedef std::vector<uint8_t> Bytes;

Bytes fromHex(const std::string& hex) {
  Bytes out;
  // Testing i + 1 rather than size() - 1 avoids unsigned wrap-around on empty text: 1 < 0 is
  // false, so "" gives no bytes, which the ECB rows below use as their IV. An odd last digit is
  // dropped: "abc" gives just 0xab.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string hex(const Bytes& bytes) {
  return hexEncode(bytes.data(), bytes.size());
}

TEST(Crypto, HashesMatchKnownVectors) {
  EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // md5 returns the 16 raw bytes where md5Hex returns text, so both forms have to agree on the
  // same input.
  EXPECT_EQ(hex(md5("abc", 3)), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(hex(sha1("abc", 3)), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(hex(sha1("", 0)), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Crypto, HmacSha1MatchesTheRfcCases) {
  const std::string data1 = "Hi There";
  EXPECT_EQ(hex(hmacSha1(std::string(20, '\x0b'), data1.data(), data1.size())),
            "b617318655057264e28bc0b6fb378c8ef146be00");
  const std::string data2 = "what do ya want for nothing?";
  EXPECT_EQ(hex(hmacSha1("Jefe", data2.data(), data2.size())), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

TEST(Crypto, AesMatchesKnownVectorsBothWays) {
  const struct {
    const char* name;
    const char* key;
    const char* iv;
    bool cbc;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"AES-128 ECB", "000102030405060708090a0b0c0d0e0f", "", false, "00112233445566778899aabbccddeeff",
       "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"AES-192 ECB", "000102030405060708090a0b0c0d0e0f1011121314151617", "", false,
       "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"AES-256 ECB", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "", false,
       "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
      {"AES-128 CBC", "2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f", true,
       "6bc1bee22e409f96e93d7e117393172a", "7649abac8119b246cee98e9b12e9197d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    // Padding is off so that one 16-byte block gives exactly one block back; with it on, the
    // output would be 32 bytes and could not equal the expected text. The key's length selects the
    // AES variant: 16, 24 or 32 bytes.
    ASSERT_TRUE(aesCrypt(true, fromHex(c.key), fromHex(c.iv), c.cbc, false, fromHex(c.plain), out));
    EXPECT_EQ(hex(out), c.cipher);
    // The output vector still holds the cipher text here, so this also shows that a call replaces
    // its contents instead of appending.
    ASSERT_TRUE(aesCrypt(false, fromHex(c.key), fromHex(c.iv), c.cbc, false, fromHex(c.cipher), out));
    EXPECT_EQ(hex(out), c.plain);
  }
}

TEST(Crypto, AesPaddingRoundTripsAndRefusesBadInput) {
  const Bytes key(16, 7);
  for (size_t length : {0u, 1u, 15u, 16u, 17u, 100u}) {
    SCOPED_TRACE(length);
    Bytes plain(length, 0x5A), cipher, back;
    ASSERT_TRUE(aesCrypt(true, key, {}, true, true, plain, cipher));
    // Padding adds 1 to 16 bytes, so a whole number of blocks still grows by one: 15 gives 16, 16
    // gives 32 and 100 gives (6 + 1) * 16 = 112.
    EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16);
    ASSERT_TRUE(aesCrypt(false, key, {}, true, true, cipher, back));
    EXPECT_EQ(back, plain);
  }
  Bytes out;
  // Refused in turn: a 15-byte key, an IV of 8 bytes where CBC takes 16 or none, and 17 bytes
  // without padding, which is not a whole number of blocks.
  EXPECT_FALSE(aesCrypt(true, Bytes(15, 1), {}, false, true, Bytes(4), out));
  EXPECT_FALSE(aesCrypt(true, key, Bytes(8, 0), true, true, Bytes(4), out));
  EXPECT_FALSE(aesCrypt(true, key, {}, false, false, Bytes(17), out));
  // Garbage decrypted with padding checks fails rather than returning junk.
  Bytes cipher;
  // Other keys or plain text could by chance decrypt to valid padding, so changing these fixed
  // bytes can break the check below.
  ASSERT_TRUE(aesCrypt(true, key, {}, false, true, Bytes(5, 1), cipher));
  EXPECT_FALSE(aesCrypt(false, Bytes(16, 8), {}, false, true, cipher, out));
  EXPECT_TRUE(out.empty());
}

TEST(Crypto, Base64MatchesTheRfcAndRefusesStrayCharacters) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    const std::string plain = c.plain;
    EXPECT_EQ(base64Encode(plain.data(), plain.size()), c.encoded);
    Bytes decoded;
    ASSERT_TRUE(base64Decode(c.encoded, decoded));
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain);
  }
  Bytes decoded;
  EXPECT_TRUE(base64Decode(" Zm9v\n YmFy\t", decoded));
  EXPECT_EQ(std::string(decoded.begin(), decoded.end()), "foobar");
  // In turn: a character outside the alphabet, a lone character, padding inside a group, one
  // padding character too many, and a fifth character whose 6 bits cannot make a byte.
  for (const char* bad : {"Zm9v!", "Z", "Zm=v", "Zg===", "Zm9vY"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(base64Decode(bad, decoded));
  }
  const uint8_t bytes[] = {0x00, 0xAB, 0xFF};
  EXPECT_EQ(hexEncode(bytes, sizeof(bytes)), "00abff");
}

}  // namespace
