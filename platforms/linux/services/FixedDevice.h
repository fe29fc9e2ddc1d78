// The device of tests and tools: the version and identifier it is given.
#pragma once

#include "services/Device.h"

namespace ZelvoPlatform {

class FixedDevice : public Device {
public:
  std::string systemVersion() const override { return mSystemVersion; }
  bool identifierForVendor(std::string& identifier) const override;

  std::string mSystemVersion = "6.1";
  std::string mIdentifier;  // empty: the device has none
};

}  // namespace ZelvoPlatform
