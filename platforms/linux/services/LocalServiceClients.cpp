/*
 * Stores the arguments of each call in members and passes through sayAbsent, which logs one line
 * per kind of service. Just the audience calls take the mutex, and they hold it for their whole
 * body.
 */
#include "services/LocalServiceClients.h"

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

// The kind indexes mSaid without a check, so it must stay within 0 to 3; a fifth service needs a
// larger array.
void LocalServiceClients::sayAbsent(int kind, const char* what) {
  if (mSaid[kind]) return;
  mSaid[kind] = true;
  Orvane::Logger::printf("SVC", Orvane::Logger::INFO, "no %s service on this platform: nothing is sent\n",
                         what);
}

void LocalServiceClients::startAttributionTracker(const std::string& appId, const std::string& currency,
                                                  const std::string& limitAdTracking,
                                                  const std::string& logging) {
  mAttributionAppId = appId;
  mCurrency = currency;
  mLimitAdTracking = limitAdTracking;
  mAttributionLogging = logging;
  sayAbsent(0, "install-attribution");
}

void LocalServiceClients::activateCampaignAnalytics(const std::string& appKey) {
  mCampaignAppKey = appKey;
  sayAbsent(1, "campaign-analytics");
}

void LocalServiceClients::enableCrashReporter(const std::string& appId, int maxOfflineReports) {
  mCrashAppId = appId;
  mMaxOfflineReports = maxOfflineReports;
  sayAbsent(2, "crash-reporting");
}

void LocalServiceClients::setAudienceAppName(const std::string& name) {
  std::lock_guard<std::mutex> lock(mAudienceMutex);
  mAudienceAppName = name;
}

void LocalServiceClients::notifyAudienceStart(const std::string& customerId, const std::string& secret) {
  std::lock_guard<std::mutex> lock(mAudienceMutex);
  mAudienceCustomerId = customerId;
  mAudienceSecret = secret;
  ++mAudienceStarts;
  // Called with the mutex held, which also guards slot 3 of mSaid; sayAbsent takes no lock itself,
  // so this cannot deadlock.
  sayAbsent(3, "audience-measurement");
}

}  // namespace ZelvoPlatform
