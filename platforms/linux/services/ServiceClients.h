// The outside service clients the application delegate starts at launch and at each activation:
// install attribution, campaign analytics, crash reporting and audience measurement. The
// audience calls come from a background thread and touch nothing else. LocalServiceClients is
// the desktop's; RecordingServiceClients stands in for it in tests and tools.
#pragma once

#include <string>

namespace ZelvoPlatform {

class ServiceClients {
public:
  virtual ~ServiceClients() = default;

  virtual void startAttributionTracker(const std::string& appId, const std::string& currency,
                                       const std::string& limitAdTracking, const std::string& logging) = 0;
  virtual void activateCampaignAnalytics(const std::string& appKey) = 0;
  virtual void enableCrashReporter(const std::string& appId, int maxOfflineReports) = 0;
  virtual void setAudienceAppName(const std::string& name) = 0;
  virtual void notifyAudienceStart(const std::string& customerId, const std::string& secret) = 0;
};

}  // namespace ZelvoPlatform
