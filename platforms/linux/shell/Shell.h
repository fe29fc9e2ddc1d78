// The Linux shell: the process around the application delegate. It opens the surface, makes the
// platform's stand-ins (audio kit, cloud store, user defaults, run loop and clock), calls the
// launch and lifecycle in the platform's order and runs the main run loop until the window
// closes or the frames asked for are drawn.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "player/CloudSync.h"
#include "audio/OpenALAudioKit.h"
#include "cloud/FileKeyValueStore.h"
#include "services/LinuxPlatformServices.h"
#include "services/LinuxSocialNetworkClient.h"
#include "shell/Accelerometer.h"
#include "shell/AudioRoute.h"
#include "shell/CommandLine.h"
#include "shell/DataFolderLock.h"
#include "shell/EAGLView.h"
#include "shell/GLView.h"
#include "shell/HostClock.h"
#include "shell/HttpTransfers.h"
#include "shell/MainThreadTurns.h"
#include "shell/RunLoop.h"
#include "shell/SdlAlertPresenter.h"
#include "shell/UserDefaults.h"
#include "shell/ZelvoGameAppDelegate.h"

namespace ZelvoPlatform {

class Shell {
public:
  Shell() = default;
  ~Shell();

  // Returns the process exit status: 0 done, 1 the game could not start (content, data folder,
  // view size or context) or did not write the screenshot it was asked for.
  int run(const Options& options);

  static std::string defaultDataDir();

  // A program that plays the game as a player would (the playthrough) is called after every frame
  // drawn, with the view its fingers go to and the frames drawn so far; false ends the run.
  using FrameHook = std::function<bool(EAGLView& view, int frame)>;
  void setFrameHook(FrameHook hook) { mFrameHook = std::move(hook); }
  // Asked before each frame (its number, from 1) whether the program will read it: a frame it
  // will not read runs undrawn. drawLastFrame() draws the last frame after all.
  using DrawFilter = std::function<bool(int frame)>;
  void setDrawFilter(DrawFilter filter) { mDrawFilter = std::move(filter); }
  void drawLastFrame();
  // The alerts shown so far; null before the game starts.
  const SdlAlertPresenter* alerts() const { return mAlerts.get(); }

private:
  bool checkStartup(const Options& options);
  bool openView(const Options& options);
  bool reportRefusedSize(const Options& options);
  void launch(const Options& options);
  int runFrames(const Options& options);
  void pollCloudStore();
  void emptyScreenStack();
  void watchLifecycle();
  bool writeScreenshot(const std::string& path);

  DataFolderLock mDataFolderLock;  // first member: released last
  std::unique_ptr<GLView> mSurface;
  std::unique_ptr<OpenALAudioKit> mAudioKit;
  std::unique_ptr<FileKeyValueStore> mCloudStore;
  std::unique_ptr<Zelvo::CloudSync> mCloudSync;  // after the store it borrows
  uint64_t mLastCloudPoll = 0;
  LinuxPlatformServices mPlatformServices;
  MainThreadTurns mMainThreadTurns;  // outlives the run loop that polls it
  std::unique_ptr<HostClock> mClock;
  std::unique_ptr<RunLoop> mRunLoop;
  std::unique_ptr<HttpTransfers> mTransfers;                 // polled by the run loop
  std::unique_ptr<LinuxSocialNetworkClient> mSocialNetwork;  // answers on the run loop's turns
  std::unique_ptr<SdlAlertPresenter> mAlerts;
  std::unique_ptr<UserDefaults> mUserDefaults;
  std::unique_ptr<EAGLView> mView;
  SpeakerAudioRoute mAudioRoute;
  Accelerometer mAccelerometer;
  std::unique_ptr<ZelvoGameAppDelegate> mAppDelegate;  // after what its view controller borrows
  std::string mDataDir;
  std::string mContentDir;
  FrameHook mFrameHook;
  DrawFilter mDrawFilter;
};

}  // namespace ZelvoPlatform
