/*
 * Hands out the stored identifier, treating an empty one as none.
 */
#include "services/FixedDevice.h"

namespace ZelvoPlatform {

bool FixedDevice::identifierForVendor(std::string& identifier) const {
  if (mIdentifier.empty()) return false;
  identifier = mIdentifier;
  return true;
}

}  // namespace ZelvoPlatform
