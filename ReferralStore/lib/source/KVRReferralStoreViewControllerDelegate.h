// Told when the player closes the referral store; optional.
#pragma once

class KVRReferralStoreViewController;

class KVRReferralStoreViewControllerDelegate {
public:
  virtual ~KVRReferralStoreViewControllerDelegate() = default;
  virtual void referralStoreViewControllerDidFinish(KVRReferralStoreViewController& /*store*/) {}
};
