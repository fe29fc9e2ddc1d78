// What the shell asks of the device: the system version and the vendor identifier, which a
// platform may not have. LinuxDevice is the desktop's; FixedDevice the tests'.
#pragma once

#include <string>

namespace ZelvoPlatform {

class Device {
public:
  virtual ~Device() = default;

  virtual std::string systemVersion() const = 0;
  // False, leaving identifier alone, when the platform has none.
  virtual bool identifierForVendor(std::string& identifier) const = 0;
};

}  // namespace ZelvoPlatform
