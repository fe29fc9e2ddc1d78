// The desktop as a device: its kernel release as the system version, and no vendor identifier
// (Linux has no such thing, and the shell makes none up).
#pragma once

#include "services/Device.h"

namespace ZelvoPlatform {

class LinuxDevice : public Device {
public:
  std::string systemVersion() const override;
  bool identifierForVendor(std::string& identifier) const override;
};

}  // namespace ZelvoPlatform
