// The platform application's link services as the message bridge uses them: opening an address
// and asking whether one could be opened. XdgLinkOpener is the desktop's; RecordingLinkOpener
// stands in for it in tests and tools.
#pragma once

#include <string>

namespace ZelvoPlatform {

class LinkOpener {
public:
  virtual ~LinkOpener() = default;

  // True when the address was handed to a program that opens it.
  virtual bool openURL(const std::string& address) = 0;
  // True when something is there to open addresses of this one's scheme.
  virtual bool canOpenURL(const std::string& address) = 0;
};

}  // namespace ZelvoPlatform
