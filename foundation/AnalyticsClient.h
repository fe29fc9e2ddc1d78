// The maker's analytics client as the message bridge calls it: one event kind with its fields
// as text, in the order the bridge put them. RecordingAnalytics stands in for it in tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ZelvoPlatform {

class AnalyticsClient {
public:
  typedef std::vector<std::pair<std::string, std::string>> Context;

  virtual ~AnalyticsClient() = default;

  virtual void logAnalyticsEvent(const std::string& kind, const Context& context) = 0;
};

}  // namespace ZelvoPlatform
