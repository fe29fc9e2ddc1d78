// Scrambles device identifiers before they leave the device, and offers a pair of general AES
// helpers. The scrambling key is never stored whole: it is picked at run time out of a 20-byte
// table that the build supplies (a setting, like every key of the maker's services).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DataChangeHelper {
public:
  static const size_t kKeyTableSize = 20;
  static const size_t kSkippedPositions = 4;

  // The build's table and the four positions of it that take no part in the key. False (and
  // nothing kept) unless the table has 20 bytes and the positions are four distinct ones inside it.
  static bool setKeyTable(const std::vector<uint8_t>& table, const std::vector<size_t>& skipped);
  static void clearKeyTable();

  // Lower-case hex of AES-128 ECB over the text zero-filled to whole blocks; false when no key
  // table is set or the cipher fails, and the identifier is then left out.
  static bool KVXChange(const std::string& text, std::string& scrambled);

  // AES-256 CBC with PKCS#7 under the first 32 bytes of key (zero-filled), IV the first 16 of iv
  // (zero-filled; zeros when empty). False, logged, on failure.
  static bool changeData(const std::vector<uint8_t>& data, const std::vector<uint8_t>& key,
                         const std::vector<uint8_t>& iv, std::vector<uint8_t>& out);
  static bool revertData(const std::vector<uint8_t>& data, const std::vector<uint8_t>& key,
                         const std::vector<uint8_t>& iv, std::vector<uint8_t>& out);
  static bool changeBase64String(const std::string& text, const std::string& keyText, std::string& out);
  static bool revertBase64String(const std::string& base64, const std::string& keyText, std::string& out);

private:
  static bool crypt(bool encrypt, const std::vector<uint8_t>& data, const std::vector<uint8_t>& key,
                    const std::vector<uint8_t>& iv, std::vector<uint8_t>& out);
};
