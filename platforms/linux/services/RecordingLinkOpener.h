// The link opener of tests and tools: logs each call and opens exactly the addresses it is told
// can be opened.
#pragma once

#include <set>
#include <string>

#include "services/CallLog.h"
#include "foundation/LinkOpener.h"

namespace ZelvoPlatform {

class RecordingLinkOpener : public LinkOpener {
public:
  explicit RecordingLinkOpener(CallLog& log) : mLog(log) {}

  bool openURL(const std::string& address) override;
  bool canOpenURL(const std::string& address) override;

  std::set<std::string> mOpenable;

private:
  CallLog& mLog;
};

}  // namespace ZelvoPlatform
