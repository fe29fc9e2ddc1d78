// The recording doubles of the platform services write one line per call into a shared log, so
// that a test or a tool sees the calls of every service in the order they were made.
#pragma once

#include <string>
#include <vector>

namespace ZelvoPlatform {

typedef std::vector<std::string> CallLog;

}  // namespace ZelvoPlatform
