/*
 * Turns the single status of a ReachabilityClient into flag words for numbered references. A
 * client report arrives through the observer set in the constructor, is converted by
 * flagsForStatus and goes to the references that have both a callback and a positive schedule
 * count. getFlags reads the client at the time of the call instead. A reference has to be created
 * first: reading, setting a callback or scheduling on an unknown one returns false.
 */
#include "services/ReachabilityFlagService.h"

#include <utility>
#include <vector>

namespace ZelvoPlatform {

ReachabilityFlagService::ReachabilityFlagService(ReachabilityClient& client) : mClient(client) {
  mClient.setChangeObserver([this](int, int) { statusChanged(); });
}

// Clears the observer because its lambda holds this; the client must still be alive here.
ReachabilityFlagService::~ReachabilityFlagService() { mClient.setChangeObserver(nullptr); }

uint32_t ReachabilityFlagService::flagsForStatus(int status) {
  switch (status) {
    case ReachabilityClient::ReachableViaWiFi:
      return RF_Reachable;
    case ReachabilityClient::ReachableViaCarrier:
      return RF_Reachable | RF_TransientConnection | RF_IsWWAN;
    default:
      return 0;
  }
}

NetworkReachabilityService::Ref ReachabilityFlagService::createWithName(const std::string& hostName) {
  // 0 is the failure value, which is why mNext starts at 1.
  if (hostName.empty()) return 0;
  mRefs[mNext] = Reference();
  return mNext++;
}

NetworkReachabilityService::Ref ReachabilityFlagService::createWithAddress(uint32_t) {
  mRefs[mNext] = Reference();
  return mNext++;
}

void ReachabilityFlagService::release(Ref ref) { mRefs.erase(ref); }

bool ReachabilityFlagService::getFlags(Ref ref, uint32_t& flags) {
  if (mRefs.count(ref) == 0) return false;
  flags = flagsForStatus(mClient.internetConnectionStatus());
  return true;
}

bool ReachabilityFlagService::setCallback(Ref ref, Callback callback) {
  auto found = mRefs.find(ref);
  if (found == mRefs.end()) return false;
  found->second.callback = std::move(callback);
  return true;
}

bool ReachabilityFlagService::scheduleWithRunLoop(Ref ref, RunLoopToken runLoop) {
  auto found = mRefs.find(ref);
  if (found == mRefs.end() || runLoop == nullptr) return false;
  // A count, not a flag: after two schedules, one unschedule leaves 1 and reports still come.
  ++found->second.scheduled;
  return true;
}

bool ReachabilityFlagService::unscheduleFromRunLoop(Ref ref, RunLoopToken runLoop) {
  auto found = mRefs.find(ref);
  if (found == mRefs.end() || runLoop == nullptr || found->second.scheduled == 0) return false;
  --found->second.scheduled;
  return true;
}

// The reports come on the main thread's run loop turn, which is the only run loop scheduled on.
void ReachabilityFlagService::statusChanged() {
  const uint32_t flags = flagsForStatus(mClient.internetConnectionStatus());
  // The copies let a callback create or release references without invalidating the walk over
  // mRefs.
  std::vector<std::pair<Ref, Callback>> due;
  for (const auto& entry : mRefs)
    if (entry.second.scheduled > 0 && entry.second.callback) due.emplace_back(entry.first, entry.second.callback);
  for (const auto& call : due) call.second(call.first, flags);
}

}  // namespace ZelvoPlatform
