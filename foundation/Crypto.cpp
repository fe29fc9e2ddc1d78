/*
 * Computes digests and a keyed SHA-1, runs AES over whole buffers in one call, and turns bytes
 * into base64 or hex and base64 back into bytes. The plain hashes share one helper, and hmacSha1
 * follows its pattern: a buffer of the largest digest size, trimmed to the length OpenSSL reports.
 * A failed hash is logged and comes back as an empty vector, while aesCrypt and base64Decode
 * return false and leave the output empty. Nothing is kept between calls, so they need no order.
 */
#include "foundation/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

const char* kTag = "Crypto";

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

// The key's length alone picks the AES variant; a null result for other lengths is what makes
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

}  // namespace

std::vector<uint8_t> md5(const void* data, size_t size) {
  return digest(EVP_md5(), data, size);
}

// Two hex digits for each of the 16 digest bytes, so 32 characters, or an empty string when the
// digest failed.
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
  // Emptied before the input is read, so out must be a different vector from in, key and iv.
  out.clear();
  const EVP_CIPHER* cipher = aesCipher(key.size(), cbc);
  if (!cipher || (!iv.empty() && iv.size() != 16)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "AES key of %zu bytes or iv of %zu bytes refused\n",
                           key.size(), iv.size());
    return false;
  }
  // Holds for both directions. With padding on, ciphertext that is not whole blocks passes here
  // and is refused by the final step instead.
  if (!pkcs7 && in.size() % 16 != 0) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "AES without padding needs whole blocks\n");
    return false;
  }
  std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(),
                                                                     EVP_CIPHER_CTX_free);
  const std::vector<uint8_t> zeros(16, 0);
  const uint8_t* ivBytes = iv.empty() ? zeros.data() : iv.data();
  // PKCS#7 adds up to one whole block: 16 bytes of input encrypt to 32.
  std::vector<uint8_t> buffer(in.size() + 16);
  int written = 0;
  int last = 0;
  // The chain stops at the first failure. Padding must be set before the data goes in, and the
  // final call writes its block after the bytes already written; when decrypting it is also where
  // bad padding shows.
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
  buffer.resize(static_cast<size_t>(written + last));
  out.swap(buffer);
  return true;
}

std::string base64Encode(const void* data, size_t size) {
  // Every started group of 3 bytes becomes 4 characters, plus one for the terminating NUL that
  // EVP_EncodeBlock writes but does not count: 5 bytes need 9, and the string is cut to 8.
  std::string out((size + 2) / 3 * 4 + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                                      static_cast<const unsigned char*>(data), static_cast<int>(size));
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

bool base64Decode(const std::string& text, std::vector<uint8_t>& out) {
  out.clear();
  std::string symbols;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) symbols += c;
  // Padding may be left off; only padding, two at the most, may follow padding.
  const size_t data = std::min(symbols.find('='), symbols.size());
  const size_t pads = symbols.size() - data;
  // One symbol over a whole block holds only 6 bits, too few for a byte. Padding, if present, must
  // complete the block: "QQ" and "QQ==" pass, "QQ=" does not. The size limit keeps the length
  // within an int after filling up.
  if (pads > 2 || symbols.find_first_not_of('=', data) != std::string::npos || data % 4 == 1 ||
      (pads > 0 && symbols.size() % 4 != 0) || data > static_cast<size_t>(INT32_MAX) - 4)
    return false;
  // Whole blocks for the block decoder: zero bits in place of the padding, cut off again after.
  symbols.resize(data);
  symbols.append((4 - data % 4) % 4, 'A');
  std::vector<uint8_t> bytes(symbols.size() / 4 * 3);
  if (EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(symbols.data()),
                      static_cast<int>(symbols.size())) < 0)
    return false;
  // Drops the bytes made by the filler: "QUI" has 3 symbols, is decoded as "QUIA" to 3 bytes, and
  // keeps 3 * 3 / 4 = 2.
  bytes.resize(data * 3 / 4);
  out.swap(bytes);
  return true;
}

std::string hexEncode(const void* data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // High half first, so 0x5a becomes "5a".
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

}  // namespace ZelvoPlatform
