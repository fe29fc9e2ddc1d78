/*
 * Both public functions pass a byte range to one helper, which hashes it and appends two digits
 * for each digest byte.
 */
#include "NSStringMD5.h"

#include <cstdio>
#include <cstring>

#include "foundation/Crypto.h"

namespace {

std::string upperHexDigest(const void* data, size_t length) {
  const std::vector<uint8_t> digest = ZelvoPlatform::md5(data, length);
  std::string text;
  // Two digits and the terminator; the byte 10 gives "0A", so the length stays fixed.
  char digits[3];
  for (uint8_t byte : digest) {
    snprintf(digits, sizeof digits, "%02X", byte);
    text += digits;
  }
  return text;
}

}  // namespace

std::string NSStringAsMD5(const std::string& text) {
  // The search for a zero byte is bounded by the text's size.
  return upperHexDigest(text.data(), strnlen(text.data(), text.size()));
}

std::string NSDataAsMD5(const std::vector<uint8_t>& bytes) {
  return upperHexDigest(bytes.data(), bytes.size());
}
