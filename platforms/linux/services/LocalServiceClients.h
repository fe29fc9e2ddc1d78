// The desktop has none of the outside services: each client keeps what it is given, says once
// that its service is absent and sends nothing. Identifiers and keys are never logged.
#pragma once

#include <mutex>
#include <string>

#include "services/ServiceClients.h"

namespace ZelvoPlatform {

class LocalServiceClients : public ServiceClients {
public:
  void startAttributionTracker(const std::string& appId, const std::string& currency,
                               const std::string& limitAdTracking, const std::string& logging) override;
  void activateCampaignAnalytics(const std::string& appKey) override;
  void enableCrashReporter(const std::string& appId, int maxOfflineReports) override;
  void setAudienceAppName(const std::string& name) override;
  void notifyAudienceStart(const std::string& customerId, const std::string& secret) override;

  std::string mAttributionAppId, mCurrency, mLimitAdTracking, mAttributionLogging;
  std::string mCampaignAppKey;
  std::string mCrashAppId;
  int mMaxOfflineReports = 0;
  int mAudienceStarts = 0;

private:
  // Each kind says it is absent once: 0 attribution, 1 campaign, 2 crash, 3 audience.
  void sayAbsent(int kind, const char* what);
  bool mSaid[4] = {};
  std::mutex mAudienceMutex;  // the audience calls come from a background thread
  std::string mAudienceAppName, mAudienceCustomerId, mAudienceSecret;
};

}  // namespace ZelvoPlatform
