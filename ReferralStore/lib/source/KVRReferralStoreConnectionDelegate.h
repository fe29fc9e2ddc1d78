// What the configuration fetch tells the referral store; both reports are optional.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/URLLoading.h"

class KVRReferralStoreConnectionManager;

class KVRReferralStoreConnectionDelegate {
public:
  virtual ~KVRReferralStoreConnectionDelegate() = default;
  // Any status: an error page's body arrives here too.
  virtual void storeConnectionDidSucceedWithData(KVRReferralStoreConnectionManager& /*manager*/,
                                                 const std::vector<uint8_t>& /*data*/) {}
  virtual void storeConnectionDidFailWithError(KVRReferralStoreConnectionManager& /*manager*/,
                                               const ZelvoPlatform::URLError& /*error*/) {}
};
