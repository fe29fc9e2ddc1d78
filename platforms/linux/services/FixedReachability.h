// The reachability of tests and tools: the status it is given, reported when it is changed.
#pragma once

#include <utility>

#include "foundation/ReachabilityClient.h"

namespace ZelvoPlatform {

class FixedReachability : public ReachabilityClient {
public:
  int internetConnectionStatus() const override { return mStatus; }
  void setChangeObserver(ChangeObserver observer) override { mObserver = std::move(observer); }

  // As the network service would: the new status, then its report.
  void report(int status) {
    const int previous = mStatus;
    mStatus = status;
    if (mObserver) mObserver(previous, status);
  }

  int mStatus = NotReachable;

private:
  ChangeObserver mObserver;
};

}  // namespace ZelvoPlatform
