/*
 * Reads the running kernel's release through uname, giving an empty string on failure; the
 * identifier argument stays untouched.
 */
#include "services/LinuxDevice.h"

#include <sys/utsname.h>

namespace ZelvoPlatform {

std::string LinuxDevice::systemVersion() const {
  struct utsname name;
  if (uname(&name) != 0) return std::string();
  return name.release;
}

bool LinuxDevice::identifierForVendor(std::string& /*identifier*/) const {
  return false;
}

}  // namespace ZelvoPlatform
