#include "settings/cryption/GameEncryptionManager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "settings/cryption/BaseAlgorithm.h"
#include "settings/cryption/EncryptionManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

std::string GameEncryptionManager::encryptWithInt(int value) {
  const std::string plain = Orvane::StringHelper::intToStr(value);
  const auto* bytes = reinterpret_cast<const unsigned char*>(plain.data());
  const unsigned long encryptedSize =
      CEncryptionManager::XXTEAEncode(nullptr, nullptr, plain.size(), nullptr);
  std::vector<unsigned char> encrypted(encryptedSize);
  CEncryptionManager::XXTEAEncode(bytes, encrypted.data(), plain.size(), nullptr);
  std::vector<unsigned char> text(CEncryptionManager::Base64Encode(nullptr, nullptr, encryptedSize));
  const unsigned long written =
      CEncryptionManager::Base64Encode(encrypted.data(), text.data(), encryptedSize);
  return std::string(reinterpret_cast<const char*>(text.data()), written);
}

int GameEncryptionManager::decrypToInt(std::string text) {
  const auto* chars = reinterpret_cast<const unsigned char*>(text.c_str());
  const unsigned long reserve = CEncryptionManager::Base64Decode(chars, nullptr);
  if (reserve == 0) return 0;
  std::vector<unsigned char> decoded(reserve);
  const unsigned long n = CEncryptionManager::Base64Decode(chars, decoded.data());
  if (n == 0) return 0;
  // The game writes whole cipher blocks only. Anything else is no balance of the game's: a text of
  // less than a block would otherwise be read as plain digits, with no key.
  if (n % 8 != 0) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                           "the coin balance is no whole number of cipher blocks (%lu bytes); no balance\n", n);
    return 0;
  }

  // The 16 spare zero bytes keep the plain text terminated whatever the decrypted bytes are.
  const unsigned long blocks = n / 8;
  std::vector<unsigned char> plain(n + 16, 0);
  std::memcpy(plain.data(), decoded.data(), n);
  const unsigned long wordCount = 2 * blocks;
  if (wordCount > INT_MAX) return 0;
  std::vector<unsigned int> words(wordCount);
  CEncryptionManager::bytesToWords(plain.data(), words.data(), wordCount);
  btea(words.data(), -static_cast<int>(wordCount), CEncryptionManager::DefaultEncryptKey);
  CEncryptionManager::wordsToBytes(words.data(), plain.data(), wordCount);

  // "%i" semantics (sign, 0x and leading-0 prefixes), but out-of-range numbers saturate instead
  // of being undefined.
  const char* start = reinterpret_cast<const char*>(plain.data());
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(start, &end, 0);
  if (end == start) return 0;
  if (parsed > INT_MAX) return INT_MAX;
  if (parsed < INT_MIN) return INT_MIN;
  return static_cast<int>(parsed);
}
