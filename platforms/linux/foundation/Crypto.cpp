/*
 * Wraps OpenSSL's digests, HMAC and AES, and adds Base64 and hex text coding written by hand. The
 * hash functions hand back a vector cut to the length OpenSSL reports, so a failure shows as an
 * empty result and a log line. The AES and Base64 decoding functions return a bool instead and
 * fill an output vector, which is left empty whenever they return false. No state is kept between
 * calls.
 */
#include "foundation/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cctype>
#include <memory>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

const char* kTag = "Crypto";
const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The buffer starts at OpenSSL's largest digest size and is cut to the reported length, 16 bytes
// for MD5 and 20 for SHA-1. On failure the length is forced to 0, so callers get an empty vector.
std::vector<uint8_t> digest(const EVP_MD* type, const void* data, size_t size) {
  std::vector<uint8_t> out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (!EVP_Digest(data, size, out.data(), &length, type, nullptr)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "digest failed\n");
    length = 0;
  }
  out.resize(length);
  return out;
}

// The key's length in bytes picks the AES variant; the null for any other length is what makes
// aesCrypt refuse the key.
const EVP_CIPHER* aesCipher(size_t keySize, bool cbc) {
  switch (keySize) {
    case 16:
      return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24:
      return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32:
      return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default:
      return nullptr;
  }
}

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::vector<uint8_t> md5(const void* data, size_t size) {
  return digest(EVP_md5(), data, size);
}

std::string md5Hex(const std::string& text) {
  std::vector<uint8_t> hash = md5(text.data(), text.size());
  return hexEncode(hash.data(), hash.size());
}

std::vector<uint8_t> sha1(const void* data, size_t size) {
  return digest(EVP_sha1(), data, size);
}

std::vector<uint8_t> hmacSha1(const std::string& key, const void* data, size_t size) {
  std::vector<uint8_t> out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  // The key goes in with its explicit length, so zero bytes inside the string count as part of it.
  if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), static_cast<const unsigned char*>(data),
            size, out.data(), &length)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "HMAC failed\n");
    length = 0;
  }
  out.resize(length);
  return out;
}

bool aesCrypt(bool encrypt, const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv, bool cbc,
              bool pkcs7, const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  // Cleared before the input is read, so in and out must be different vectors.
  out.clear();
  const EVP_CIPHER* cipher = aesCipher(key.size(), cbc);
  // An iv is either empty or exactly one 16-byte block; the length is checked in ECB mode too,
  // though ECB does not use it.
  if (!cipher || (!iv.empty() && iv.size() != 16)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "AES key of %zu bytes or iv of %zu bytes refused\n",
                           key.size(), iv.size());
    return false;
  }
  if (!pkcs7 && in.size() % 16 != 0) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "AES without padding needs whole blocks\n");
    return false;
  }
  std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(),
                                                                     EVP_CIPHER_CTX_free);
  const std::vector<uint8_t> zeros(16, 0);
  const uint8_t* ivBytes = iv.empty() ? zeros.data() : iv.data();
  // PKCS7 adds 1 to 16 bytes, so one spare block is enough: 16 bytes of input encrypt to 32.
  std::vector<uint8_t> buffer(in.size() + 16);
  int written = 0;
  int last = 0;
  // The && chain stops at the first failing step. The final call writes behind what the update
  // wrote, hence the offset by written.
  bool ok =
      context && EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), ivBytes, encrypt ? 1 : 0) &&
      EVP_CIPHER_CTX_set_padding(context.get(), pkcs7 ? 1 : 0) &&
      EVP_CipherUpdate(context.get(), buffer.data(), &written, in.data(), static_cast<int>(in.size())) &&
      EVP_CipherFinal_ex(context.get(), buffer.data() + written, &last);
  if (!ok) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "AES %s failed (bad padding or key)\n",
                           encrypt ? "encryption" : "decryption");
    return false;
  }
  // Only now is the true length known; decryption drops the padding, so it may be shorter than the
  // input.
  buffer.resize(static_cast<size_t>(written + last));
  out.swap(buffer);
  return true;
}

std::string base64Encode(const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  // Three bytes become four symbols, and missing bytes count as zero bits with '=' in their place.
  // The single byte 0x4D gives the chunk 0x4D0000, whose top two groups are 19 and 16, so the text
  // is "TQ==".
  for (size_t i = 0; i < size; i += 3) {
    uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
    if (i + 1 < size) chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < size) chunk |= bytes[i + 2];
    out += kBase64Alphabet[(chunk >> 18) & 63];
    out += kBase64Alphabet[(chunk >> 12) & 63];
    out += i + 1 < size ? kBase64Alphabet[(chunk >> 6) & 63] : '=';
    out += i + 2 < size ? kBase64Alphabet[chunk & 63] : '=';
  }
  return out;
}

bool base64Decode(const std::string& text, std::vector<uint8_t>& out) {
  out.clear();
  uint32_t chunk = 0;
  int bits = 0;
  size_t padding = 0;
  size_t symbols = 0;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (c == '=') {
      ++padding;
      ++symbols;
      continue;
    }
    int value = base64Value(c);
    // Nothing but padding may follow padding.
    if (value < 0 || padding > 0) return false;
    ++symbols;
    // Bits already written out stay in the upper part of chunk and fall off the top; the 0xFF mask
    // below keeps them out of later bytes.
    chunk = (chunk << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((chunk >> bits) & 0xFF));
    }
  }
  // Padding may be left out, but if present it must complete a group of four. One symbol over a
  // multiple of four holds just 6 bits, too few for a byte, so it is refused. "TQ" and "TQ==" both
  // decode to one byte.
  if (padding > 2 || (padding > 0 && symbols % 4 != 0) || symbols % 4 == 1) {
    out.clear();
    return false;
  }
  return true;
}

std::string hexEncode(const void* data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

}  // namespace ZelvoPlatform
