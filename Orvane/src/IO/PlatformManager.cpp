/*
 * Chooses which file name tags suit the device and adds them to names or takes them off. The
 * device flags decide the list and its order, from most specific to the plain name, and names with
 * an ignored extension are reported so that callers can leave them untagged.
 */
#include "IO/PlatformManager.h"

namespace Orvane {

// Indexed by PlatformStringNames, so the order must match that enum.
const std::string PlatformManager::PlatformStrings[4] = {"", "-HD", "-Tab", "-TabHD"};
PlatformManager* PlatformManager::instance = nullptr;

namespace {

// Index of the extension's dot, or npos when the name has none.
std::string::size_type extensionDot(const std::string& name) {
  return name.rfind('.');
}

}  // namespace

PlatformManager::PlatformManager()
    : mIgnoredExtensions{".wav"},
      mIsSimulator(false),
      mResolutionClass(kResolutionStandard),
      mDeviceType(kDevicePhone),
      mGPUClass(1),
      mMemoryClass(64),
      mScreenScale(1.0f),
      mPlatformFlags(0),
      mMaxTagLength(0) {
  for (const std::string& tag : PlatformStrings) {
    if (static_cast<int>(tag.size()) > mMaxTagLength) mMaxTagLength = static_cast<int>(tag.size());
  }
}

PlatformManager* PlatformManager::getInstancePtr() {
  if (instance == nullptr) instance = new PlatformManager();
  return instance;
}

// A high-resolution tablet gets "-TabHD", "-Tab", "-HD", ""; a plain tablet "-Tab", "-HD", ""; a
// high-resolution phone "-HD", "". With the initial flags of 0 only "" is offered.
std::vector<std::string> PlatformManager::getPrioritizedPlatformTags() const {
  const bool tablet = (mPlatformFlags & kDeviceTablet) != 0;
  const bool highRes = (mPlatformFlags & kResolutionHigh) != 0;
  std::vector<std::string> tags;
  if (tablet) {
    if (highRes) tags.push_back(PlatformStrings[PSN_TabHD]);
    tags.push_back(PlatformStrings[PSN_Tab]);
  }
  if (tablet || highRes) tags.push_back(PlatformStrings[PSN_HD]);
  tags.push_back(PlatformStrings[PSN_None]);
  return tags;
}

std::string PlatformManager::appendSpecificPlatformTagToFilename(const std::string& name,
                                                                 PlatformStringNames which) const {
  // An out-of-range value would index past the table, so the name comes back unchanged.
  if (which < PSN_None || which > PSN_TabHD) return name;
  const std::string::size_type dot = extensionDot(name);
  if (dot == std::string::npos) return name + PlatformStrings[which];
  return name.substr(0, dot) + PlatformStrings[which] + name.substr(dot);
}

std::string PlatformManager::stripPlatformSpecificFilename(const std::string& name) const {
  const std::string::size_type dot = extensionDot(name);
  if (dot == std::string::npos) return name;
  // Longest first, so that "-TabHD" is not mistaken for something shorter.
  static const PlatformStringNames order[] = {PSN_TabHD, PSN_Tab, PSN_HD};
  for (PlatformStringNames which : order) {
    const std::string& tag = PlatformStrings[which];
    // The size test keeps the subtraction from wrapping. In "icon-TabHD.png" the dot is at 10 and
    // the tag takes 6, so the match starts at 4 and leaves "icon.png".
    if (dot >= tag.size() && name.compare(dot - tag.size(), tag.size(), tag) == 0) {
      return name.substr(0, dot - tag.size()) + name.substr(dot);
    }
  }
  return name;
}

// The dot belongs to the key: "a.wav" is looked up as ".wav".
bool PlatformManager::extensionShouldBeIgnored(const std::string& name) const {
  const std::string::size_type dot = extensionDot(name);
  if (dot == std::string::npos) return false;
  return mIgnoredExtensions.count(name.substr(dot)) != 0;
}

}  // namespace Orvane
