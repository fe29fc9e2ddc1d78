/*
 * Turns bytes into Base64 text and back, and encrypts or decrypts an array of words in place. The
 * three public functions hold no state and do not call each other; a caller chains them,
 * encrypting before encoding and decoding before decrypting. None of them checks its buffers, so
 * sizes and non-null pointers are the caller's duty. The encoder's table and the decoder's sextet
 * must agree on the order of the alphabet.
 */
#include "settings/cryption/BaseAlgorithm.h"

#include <cstdint>

namespace {

// A character's position is its six-bit value. The & 63 at each use keeps the index off the
// string's terminator.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The six-bit value of a Base64 character, or -1 for anything outside the alphabet.
int sextet(unsigned char c) {
  // The ranges mirror kAlphabet: letters start at 0 and 26, digits at 52. '=' falls through to -1,
  // which is how padding ends a decode.
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

unsigned long EnBase64(unsigned char* out, const unsigned char* data, unsigned long length) {
  unsigned long written = 0;
  unsigned long i = 0;
  for (; i + 3 <= length; i += 3) {
    // Three bytes form 24 bits, read as four six-bit values from the top: "Man" gives 19, 22, 5
    // and 46, hence "TWFu".
    const uint32_t group = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
    out[written++] = kAlphabet[(group >> 18) & 63];
    out[written++] = kAlphabet[(group >> 12) & 63];
    out[written++] = kAlphabet[(group >> 6) & 63];
    out[written++] = kAlphabet[group & 63];
  }
  // One or two bytes are left over. "M" becomes "TQ==" and "Ma" becomes "TWE="; the missing bits
  // are zero.
  const unsigned long rest = length - i;
  if (rest > 0) {
    uint32_t group = uint32_t(data[i]) << 16;
    if (rest == 2) group |= uint32_t(data[i + 1]) << 8;
    out[written++] = kAlphabet[(group >> 18) & 63];
    out[written++] = kAlphabet[(group >> 12) & 63];
    out[written++] = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out[written++] = '=';
  }
  out[written] = 0;
  return written;
}

unsigned long UnBase64(unsigned char* out, const unsigned char* text, unsigned long length) {
  unsigned long written = 0;
  unsigned long i = 0;
  // A character past `length` or past the terminator reads as the end of the text.
  auto at = [&](unsigned long k) -> int {
    if (k >= length || text[k] == 0) return -2;
    return text[k];
  };
  while (at(i) != -2) {
    const int c0 = at(i);
    const int v0 = sextet(static_cast<unsigned char>(c0));
    const uint32_t b0 = v0 < 0 ? 0 : uint32_t(v0);
    const int c1 = at(i + 1);
    const int v1 = c1 == -2 ? -1 : sextet(static_cast<unsigned char>(c1));
    if (v1 < 0) {
      out[written++] = static_cast<unsigned char>(b0 << 2);
      break;
    }
    // Going back from "TWFu", 19 and 22 give 76 | 1 = 77, the "M". The casts here and below drop
    // the bits that belong to the byte before.
    out[written++] = static_cast<unsigned char>((b0 << 2) | (uint32_t(v1) >> 4));
    const int c2 = at(i + 2);
    const int v2 = c2 == -2 ? -1 : sextet(static_cast<unsigned char>(c2));
    if (v2 < 0) break;
    out[written++] = static_cast<unsigned char>((uint32_t(v1) << 4) | (uint32_t(v2) >> 2));
    const int c3 = at(i + 3);
    const int v3 = c3 == -2 ? -1 : sextet(static_cast<unsigned char>(c3));
    if (v3 < 0) break;
    out[written++] = static_cast<unsigned char>((uint32_t(v2) << 6) | uint32_t(v3));
    i += 4;
    while (at(i) == '\r' || at(i) == '\n') ++i;
  }
  out[written] = 0;
  return written;
}

#define XXTEA_DELTA 0x9e3779b9u
// Reads y, z, sum, key, p and e from the function around it. The value of p after each inner loop
// matters too: it picks the key word for the word handled outside the loop.
#define XXTEA_MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)))

void btea(unsigned int* v, int n, const unsigned int* key) {
  unsigned int y, z, sum;
  unsigned int p, rounds, e;
  if (n > 1) {
    const unsigned int count = static_cast<unsigned int>(n);
    // Short arrays get more rounds: 2 words take 32, 52 take 7, and anything longer takes 6.
    rounds = 6 + 52 / count;
    sum = 0;
    // The words form a ring, so the first is mixed with the last as its left neighbour.
    z = v[count - 1];
    do {
      sum += XXTEA_DELTA;
      e = (sum >> 2) & 3;
      for (p = 0; p < count - 1; p++) {
        y = v[p + 1];
        z = v[p] += XXTEA_MX;
      }
      y = v[0];
      z = v[count - 1] += XXTEA_MX;
    } while (--rounds);
  } else if (n < -1) {
    // Widened before negating, because the lowest int has no positive counterpart.
    const unsigned int count = static_cast<unsigned int>(-static_cast<long long>(n));
    rounds = 6 + 52 / count;
    // Starts from the sum encryption ended with, then walks rounds and words backwards so each
    // step undoes its twin.
    sum = rounds * XXTEA_DELTA;
    y = v[0];
    do {
      e = (sum >> 2) & 3;
      for (p = count - 1; p > 0; p--) {
        z = v[p - 1];
        y = v[p] -= XXTEA_MX;
      }
      z = v[count - 1];
      y = v[0] -= XXTEA_MX;
      sum -= XXTEA_DELTA;
    } while (--rounds);
  }
}

#undef XXTEA_MX
#undef XXTEA_DELTA
