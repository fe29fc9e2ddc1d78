// The desktop's own stand-ins for the platform services the message bridge calls: links through
// xdg-open, a push client that always fails, the device, the build's bundle information, ads and
// outside service clients that send nothing, the photo album in the pictures folder, no Game
// Center, no microblog (made once the run loop is), and the network's reachability from
// NetworkManager.
// Owned by the shell; the bridge borrows them.
#pragma once

#include <memory>

#include "services/BundleInfo.h"
#include "services/LinuxDevice.h"
#include "services/LinuxGameCenterService.h"
#include "services/LinuxPushClient.h"
#include "services/LocalAdClient.h"
#include "services/LocalMicroblogService.h"
#include "services/LocalServiceClients.h"
#include "services/NetworkManagerReachability.h"
#include "services/XdgLinkOpener.h"
#include "services/XdgPhotoAlbum.h"

namespace ZelvoPlatform {

class LinuxPlatformServices {
public:
  LinuxPlatformServices() : mBundleInfo(BundleInfo::fromBuild()) {}

  XdgLinkOpener mLinkOpener;
  LinuxPushClient mPushClient;
  LinuxDevice mDevice;
  BundleInfo mBundleInfo;
  LocalAdClient mAdClient;
  LocalServiceClients mServiceClients;
  XdgPhotoAlbum mPhotoAlbum;
  LinuxGameCenterService mGameCenter;
  std::unique_ptr<LocalMicroblogService> mMicroblog;  // answers on the run loop's turns
  NetworkManagerReachability mReachability;           // the system bus; polled by the run loop once started
};

}  // namespace ZelvoPlatform
