/*
 * Writes an analytics event as one log line, the context fields following in the Context's own
 * iteration order.
 */
#include "services/RecordingAnalytics.h"

namespace ZelvoPlatform {

void RecordingAnalytics::logAnalyticsEvent(const std::string& kind, const Context& context) {
  std::string line = "logAnalyticsEvent " + kind;
  for (const auto& field : context) line += " " + field.first + "=" + field.second;
  mLog.push_back(line);
}

}  // namespace ZelvoPlatform
