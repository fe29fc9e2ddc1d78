#include "shell/AnalyticsUserDefaults.h"

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

// The library's values are identifiers and flags; one the file cannot hold is dropped, with a line.
void AnalyticsUserDefaults::setString(const std::string& key, const std::string& value) {
  if (!mDefaults.setString(key, value))
    Orvane::Logger::printf("KVX", Orvane::Logger::WARN, "user default %s refused\n", key.c_str());
}

}  // namespace ZelvoPlatform
