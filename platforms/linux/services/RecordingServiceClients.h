// The service clients of tests and tools: log each call with what it was given.
#pragma once

#include "services/CallLog.h"
#include "services/ServiceClients.h"

namespace ZelvoPlatform {

class RecordingServiceClients : public ServiceClients {
public:
  explicit RecordingServiceClients(CallLog& log) : mLog(log) {}

  void startAttributionTracker(const std::string& appId, const std::string& currency,
                               const std::string& limitAdTracking, const std::string& logging) override {
    mLog.push_back("startAttributionTracker " + appId + " " + currency + " " + limitAdTracking + " " +
                   logging);
  }
  void activateCampaignAnalytics(const std::string& appKey) override {
    mLog.push_back("activateCampaignAnalytics " + appKey);
  }
  void enableCrashReporter(const std::string& appId, int maxOfflineReports) override {
    mLog.push_back("enableCrashReporter " + appId + " " + std::to_string(maxOfflineReports));
  }
  // The audience calls come from the background thread: the caller joins it before reading.
  void setAudienceAppName(const std::string& name) override { mLog.push_back("setAudienceAppName " + name); }
  void notifyAudienceStart(const std::string& customerId, const std::string& secret) override {
    mLog.push_back("notifyAudienceStart " + customerId + " " + secret);
  }

private:
  CallLog& mLog;
};

}  // namespace ZelvoPlatform
