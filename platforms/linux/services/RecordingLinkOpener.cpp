/*
 * Logs each address and answers true for an exact string match in mOpenable; nothing is launched.
 */
#include "services/RecordingLinkOpener.h"

namespace ZelvoPlatform {

bool RecordingLinkOpener::openURL(const std::string& address) {
  mLog.push_back("openURL " + address);
  return mOpenable.count(address) != 0;
}

bool RecordingLinkOpener::canOpenURL(const std::string& address) {
  mLog.push_back("canOpenURL " + address);
  return mOpenable.count(address) != 0;
}

}  // namespace ZelvoPlatform
