// The analytics client of tests and tools: logs each event as "kind key=value ...", in order.
#pragma once

#include "foundation/AnalyticsClient.h"
#include "services/CallLog.h"

namespace ZelvoPlatform {

class RecordingAnalytics : public AnalyticsClient {
public:
  explicit RecordingAnalytics(CallLog& log) : mLog(log) {}

  void logAnalyticsEvent(const std::string& kind, const Context& context) override;

private:
  CallLog& mLog;
};

}  // namespace ZelvoPlatform
