/*
 * Checks the form of the credential, not whether the service accepts it.
 */
#include "KVRReferralStoreSettings.h"

namespace {

bool upperHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

}  // namespace

bool KVRReferralStoreSettings::credentialWellFormed() const {
  if (credentialUser.size() != 36 || credentialPassword.size() != 48) return false;
  for (size_t i = 0; i < credentialUser.size(); ++i) {
    // The dashes split the text into groups of 8, 4, 4, 4 and 12 digits, 36 characters with the
    // dashes.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? credentialUser[i] != '-' : !upperHex(credentialUser[i])) return false;
  }
  for (char c : credentialPassword) {
    if (!upperHex(c)) return false;
  }
  return true;
}
