/*
 * Encrypts text in two separate ways. One picks a 16-byte key out of a process-wide table, which
 * setKeyTable must fill first, and turns text into lower-case hex; the other wraps the same cipher
 * call for keys the caller passes, with base64 variants on top. Only the first way touches the
 * shared table, whose lock is held for each read and write of it.
 */
#include "Network/classes/utility/DataChangeHelper.h"

#include <algorithm>
#include <mutex>

#include "Utilities/Logger.h"
#include "foundation/Crypto.h"

namespace {

const char* const kTag = "KVX";
const size_t kBlock = 16;
const size_t kScrambleKeySize = 16;
const size_t kGeneralKeySize = 32;
// The crypto library reports no status of its own; this is the one the log line carries.
const int kCipherFailed = -1;

// The two vectors run in parallel, one mark per table byte. Both are set and emptied together
// under lock, so an empty table means no key.
struct KeyTable {
  std::mutex lock;
  std::vector<uint8_t> table;
  std::vector<bool> skipped;
};

KeyTable& keyTable() {
  static KeyTable sTable;
  return sTable;
}

// Longer input is cut and shorter input padded with zeros: at size 32, a 5-byte key gains 27 zeros
// and a 40-byte one loses its last 8.
std::vector<uint8_t> fitted(const std::vector<uint8_t>& bytes, size_t size) {
  std::vector<uint8_t> out(size, 0);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size())),
            out.begin());
  return out;
}

// The key exists only for the one encryption that needs it.
bool scrambleKey(std::vector<uint8_t>& key) {
  KeyTable& keys = keyTable();
  std::lock_guard<std::mutex> hold(keys.lock);
  if (keys.table.empty()) return false;
  key.clear();
  // Kept bytes stay in table order; 20 entries less 4 marked ones leave the 16 that the cipher key
  // needs.
  for (size_t i = 0; i < keys.table.size(); ++i)
    if (!keys.skipped[i]) key.push_back(keys.table[i]);
  return key.size() == kScrambleKeySize;
}

}  // namespace

bool DataChangeHelper::setKeyTable(const std::vector<uint8_t>& table, const std::vector<size_t>& skipped) {
  if (table.size() != kKeyTableSize || skipped.size() != kSkippedPositions) return false;
  std::vector<bool> marks(kKeyTableSize, false);
  for (size_t position : skipped) {
    // A repeated position would pass the count check yet mark only three bytes, leaving a 17-byte
    // key.
    if (position >= kKeyTableSize || marks[position]) return false;
    marks[position] = true;
  }
  // The checks are all done by now, so a rejected call leaves an earlier table in force.
  KeyTable& keys = keyTable();
  std::lock_guard<std::mutex> hold(keys.lock);
  keys.table = table;
  keys.skipped = marks;
  return true;
}

void DataChangeHelper::clearKeyTable() {
  KeyTable& keys = keyTable();
  std::lock_guard<std::mutex> hold(keys.lock);
  // clear() alone would leave the key bytes in the vector's buffer, so they are overwritten first.
  std::fill(keys.table.begin(), keys.table.end(), 0);
  keys.table.clear();
  keys.skipped.clear();
}

bool DataChangeHelper::KVXChange(const std::string& text, std::string& scrambled) {
  std::vector<uint8_t> key;
  if (!scrambleKey(key)) return false;
  std::vector<uint8_t> plain(text.begin(), text.end());
  // Rounds up to whole blocks: 17 bytes become 32, 16 stay 16 and empty text stays empty.
  plain.resize((plain.size() + kBlock - 1) / kBlock * kBlock, 0);
  std::vector<uint8_t> cipher;
  const bool ok = ZelvoPlatform::aesCrypt(true, key, std::vector<uint8_t>(), false, false, plain, cipher);
  // Wiped before the result is looked at, so the failure path clears the key too.
  std::fill(key.begin(), key.end(), 0);
  if (!ok) return false;
  scrambled = ZelvoPlatform::hexEncode(cipher.data(), cipher.size());
  std::transform(scrambled.begin(), scrambled.end(), scrambled.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c); });
  return true;
}

bool DataChangeHelper::crypt(bool encrypt, const std::vector<uint8_t>& data, const std::vector<uint8_t>& key,
                             const std::vector<uint8_t>& iv, std::vector<uint8_t>& out) {
  if (ZelvoPlatform::aesCrypt(encrypt, fitted(key, kGeneralKeySize), fitted(iv, kBlock), true, true, data,
                              out))
    return true;
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "[ERROR] failed to %s|CCCryptoStatus: %d\n",
                         encrypt ? "encrypt" : "decrypt", kCipherFailed);
  return false;
}

bool DataChangeHelper::changeData(const std::vector<uint8_t>& data, const std::vector<uint8_t>& key,
                                  const std::vector<uint8_t>& iv, std::vector<uint8_t>& out) {
  return crypt(true, data, key, iv, out);
}

bool DataChangeHelper::revertData(const std::vector<uint8_t>& data, const std::vector<uint8_t>& key,
                                  const std::vector<uint8_t>& iv, std::vector<uint8_t>& out) {
  return crypt(false, data, key, iv, out);
}

bool DataChangeHelper::changeBase64String(const std::string& text, const std::string& keyText,
                                          std::string& out) {
  std::vector<uint8_t> cipher;
  if (!changeData(std::vector<uint8_t>(text.begin(), text.end()),
                  std::vector<uint8_t>(keyText.begin(), keyText.end()), std::vector<uint8_t>(), cipher))
    return false;
  out = ZelvoPlatform::base64Encode(cipher.data(), cipher.size());
  return true;
}

bool DataChangeHelper::revertBase64String(const std::string& base64, const std::string& keyText,
                                          std::string& out) {
  std::vector<uint8_t> cipher;
  std::vector<uint8_t> plain;
  // Undecodable base64 stops here, before crypt and its log line; out is written only after both
  // steps succeed.
  if (!ZelvoPlatform::base64Decode(base64, cipher) ||
      !revertData(cipher, std::vector<uint8_t>(keyText.begin(), keyText.end()), std::vector<uint8_t>(),
                  plain))
    return false;
  out.assign(plain.begin(), plain.end());
  return true;
}
