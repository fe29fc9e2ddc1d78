// The desktop's own stand-ins for the platform services the message bridge calls: links through
// xdg-open, a push client that always fails, the device, and the build's bundle information.
// Owned by the shell; the bridge borrows them.
#pragma once

#include "services/BundleInfo.h"
#include "services/LinuxDevice.h"
#include "services/LinuxPushClient.h"
#include "services/XdgLinkOpener.h"

namespace ZelvoPlatform {

class LinuxPlatformServices {
public:
  LinuxPlatformServices() : mBundleInfo(BundleInfo::fromBuild()) {}

  XdgLinkOpener mLinkOpener;
  LinuxPushClient mPushClient;
  LinuxDevice mDevice;
  BundleInfo mBundleInfo;
};

}  // namespace ZelvoPlatform
