// The engine's one description of the device it runs on, and the owner of the filename tags
// that tell device-specific variants of a content file apart ("rock-HD.png"). The application
// fills the description once at start-up; everything else only reads it.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace Orvane {

class PlatformManager {
public:
  enum PlatformStringNames { PSN_None = 0, PSN_HD = 1, PSN_Tab = 2, PSN_TabHD = 3 };
  static const std::string PlatformStrings[4];

  // Created on first use, never destroyed.
  static PlatformManager* getInstancePtr();

  // Tags to try for this device, best first; always ends with the plain tag "".
  std::vector<std::string> getPrioritizedPlatformTags() const;
  std::string appendSpecificPlatformTagToFilename(const std::string& name, PlatformStringNames which) const;
  // Removes a tag only where it ends right at the extension: "my-Tablet.png" keeps its name.
  std::string stripPlatformSpecificFilename(const std::string& name) const;
  bool extensionShouldBeIgnored(const std::string& name) const;

  std::set<std::string> mIgnoredExtensions;
  bool mIsSimulator;
  unsigned mResolutionClass;
  unsigned mDeviceType;
  int mGPUClass;
  int mMemoryClass;
  float mScreenScale;
  unsigned mPlatformFlags;
  int mMaxTagLength;

  static const unsigned kResolutionStandard = 0x800;
  static const unsigned kResolutionHigh = 0x1000;
  static const unsigned kDevicePhone = 0x2000;
  static const unsigned kDeviceTablet = 0x4000;

private:
  PlatformManager();
  PlatformManager(const PlatformManager&) = delete;
  PlatformManager& operator=(const PlatformManager&) = delete;

  static PlatformManager* instance;
};

}  // namespace Orvane
