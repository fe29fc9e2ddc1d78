// The coin balance as stored in the game database: the decimal text, XXTEA-encrypted under
// CEncryptionManager::DefaultEncryptKey and Base64-encoded. Tamper detection is not a goal.
#pragma once

#include <string>

class GameEncryptionManager {
public:
  static std::string encryptWithInt(int value);
  // The value of a stored text; 0 when it does not decode to a number.
  static int decrypToInt(std::string text);
};
