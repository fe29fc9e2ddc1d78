// The referral store's deployment values: its two hosts and the configuration API's credential.
// Settings of the build, handed in by the shell; never logged.
#pragma once

#include <string>

struct KVRReferralStoreSettings {
  std::string contentHost;
  std::string apiHost;
  // A UUID in upper-case hexadecimal (36 characters) and 48 upper-case hexadecimal digits.
  std::string credentialUser;
  std::string credentialPassword;

  bool credentialWellFormed() const;
};
