// The stored coin balance is read from the game database, which a player can edit: any text
// must decode to a number without reading or writing outside its buffers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/cryption/EncryptionManager.h"
#include "settings/cryption/GameEncryptionManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  GameEncryptionManager::decrypToInt(text);

  const auto* chars = reinterpret_cast<const unsigned char*>(text.c_str());
  std::vector<unsigned char> decoded(CEncryptionManager::Base64Decode(chars, nullptr) + 1);
  const unsigned long n = CEncryptionManager::Base64Decode(chars, decoded.data());
  if (n % 4 == 0 && n > 0) CEncryptionManager::XXTEADecode(decoded.data(), decoded.data(), n, nullptr);
  return 0;
}
