/*
 * Puts size queries, null handling and a default key around the Base64 and XXTEA primitives. A
 * caller first passes null buffers to learn a size, reserves it, then calls again with real ones.
 * Encryption pads the bytes, packs them into little-endian words, runs btea and unpacks the
 * result; decryption does the reverse but leaves the padding in place. XXTEADecode has no size
 * query: it answers only 1 or 0.
 */
#include "settings/cryption/EncryptionManager.h"

#include <climits>
#include <cstring>
#include <vector>

#include "settings/cryption/BaseAlgorithm.h"

#ifndef ZELVO_COIN_KEY
#error "ZELVO_COIN_KEY (four 32-bit words) must come from the build"
#endif

// The macro must expand to a comma-separated list, as it fills the braces directly.
const unsigned int CEncryptionManager::DefaultEncryptKey[4] = {ZELVO_COIN_KEY};

unsigned long CEncryptionManager::Base64Encode(const unsigned char* data, unsigned char* out,
                                               unsigned long length) {
  // Nothing is written for zero bytes, not even a terminator.
  if (length == 0) return 0;
  // An upper bound with room for the zero byte: 8 bytes report 16, where 12 characters and the
  // terminator are needed.
  if (data == nullptr || out == nullptr) return 4 * (length / 3 + (length % 3 != 0 ? 2 : 1));
  return EnBase64(out, data, length);
}

unsigned long CEncryptionManager::Base64Decode(const unsigned char* text, unsigned char* out) {
  if (text == nullptr) return 0;
  const unsigned long n = std::strlen(reinterpret_cast<const char*>(text));
  // Also a bound: 12 characters report 12 bytes for at most 9 decoded and the zero.
  if (out == nullptr) return n == 0 ? 0 : 3 * (n / 4 + (n % 4 != 0 ? 2 : 1));
  if (n == 0) {
    out[0] = 0;
    return 0;
  }
  return UnBase64(out, text, n);
}

void CEncryptionManager::bytesToWords(const unsigned char* bytes, unsigned int* words,
                                      unsigned long wordCount) {
  for (unsigned long w = 0; w < wordCount; ++w) {
    const unsigned char* b = bytes + 4 * w;
    // Built by shifts, not by a cast, so bytes 01 02 03 04 give 0x04030201 on any host.
    words[w] = unsigned(b[0]) | (unsigned(b[1]) << 8) | (unsigned(b[2]) << 16) | (unsigned(b[3]) << 24);
  }
}

void CEncryptionManager::wordsToBytes(const unsigned int* words, unsigned char* bytes,
                                      unsigned long wordCount) {
  for (unsigned long w = 0; w < wordCount; ++w) {
    unsigned char* b = bytes + 4 * w;
    b[0] = static_cast<unsigned char>(words[w]);
    b[1] = static_cast<unsigned char>(words[w] >> 8);
    b[2] = static_cast<unsigned char>(words[w] >> 16);
    b[3] = static_cast<unsigned char>(words[w] >> 24);
  }
}

unsigned long CEncryptionManager::XXTEAEncode(const unsigned char* src, unsigned char* dst,
                                              unsigned long length, const unsigned int* key) {
  // Beyond what btea's int word count can take; also keeps the padding from wrapping.
  if (length == 0 || length > 4UL * INT_MAX - 8) return 0;
  // Lengths 1 to 8 give 8, and 9 gives 16. There are therefore at least two words, the fewest btea
  // will encrypt.
  const unsigned long padded = 8 * ((length + 7) / 8);
  if (src == nullptr || dst == nullptr) return padded;
  const unsigned long wordCount = padded / 4;
  // The zero fill is the padding. The true length is not stored, so a decrypting caller gets these
  // zeros back.
  std::vector<unsigned char> plain(padded, 0);
  std::memcpy(plain.data(), src, length);
  std::vector<unsigned int> words(wordCount);
  bytesToWords(plain.data(), words.data(), wordCount);
  btea(words.data(), static_cast<int>(wordCount), key != nullptr ? key : DefaultEncryptKey);
  // dst is written only after src was copied, so both may be the same buffer.
  wordsToBytes(words.data(), dst, wordCount);
  return padded;
}

unsigned long CEncryptionManager::XXTEADecode(const unsigned char* src, unsigned char* dst,
                                              unsigned long length, const unsigned int* key) {
  if (src == nullptr || dst == nullptr || length == 0 || length % 4 != 0) return 0;
  const unsigned long wordCount = length / 4;
  // Keeps the count within int before it is negated; the negative sign is what tells btea to
  // decrypt.
  if (wordCount > INT_MAX) return 0;
  std::vector<unsigned int> words(wordCount);
  bytesToWords(src, words.data(), wordCount);
  btea(words.data(), -static_cast<int>(wordCount), key != nullptr ? key : DefaultEncryptKey);
  wordsToBytes(words.data(), dst, wordCount);
  return 1;
}
