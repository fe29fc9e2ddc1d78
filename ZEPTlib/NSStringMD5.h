// MD5 digests as the content library prints them: 32 upper-case hexadecimal digits. The response
// cache keys its entries with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The digest of the text's bytes up to its first zero byte.
std::string NSStringAsMD5(const std::string& text);
std::string NSDataAsMD5(const std::vector<uint8_t>& bytes);
