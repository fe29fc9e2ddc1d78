// Hashes, HMAC, AES and the text encodings of bytes, over OpenSSL's libcrypto.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZelvoPlatform {

std::vector<uint8_t> md5(const void* data, size_t size);
// Lower-case hex of the MD5 of the text's bytes.
std::string md5Hex(const std::string& text);
std::vector<uint8_t> sha1(const void* data, size_t size);
std::vector<uint8_t> hmacSha1(const std::string& key, const void* data, size_t size);

// AES with a key of 16, 24 or 32 bytes; iv of 16 bytes (empty: zeros; ignored by ECB). Without
// PKCS#7 padding the input must be whole blocks. False (logged) on a bad key, iv, length or padding.
bool aesCrypt(bool encrypt, const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv, bool cbc,
              bool pkcs7, const std::vector<uint8_t>& in, std::vector<uint8_t>& out);

// Standard alphabet with padding, no line breaks.
std::string base64Encode(const void* data, size_t size);
// Whitespace is skipped (property lists wrap their data); any other stray character fails.
bool base64Decode(const std::string& text, std::vector<uint8_t>& out);
std::string hexEncode(const void* data, size_t size);

}  // namespace ZelvoPlatform
