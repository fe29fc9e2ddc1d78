// The Linux shell: opens the view, paces frames, forwards input and runs the game's frame.
#pragma once

#include <memory>
#include <string>

#include "CloudSync.h"
#include "Containers/MemberCallback.h"
#include "Containers/SharedPtr.h"
#include "IO/FH_ZipFileSystem.h"
#include "IO/FileManager.h"
#include "Screens/ScreenLoader.h"
#include "audio/OpenALAudioKit.h"
#include "cloud/FileKeyValueStore.h"
#include "services/LinuxPlatformServices.h"
#include "shell/CommandLine.h"
#include "shell/DataFolderLock.h"
#include "shell/FrameDriver.h"
#include "shell/GLView.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

class Shell : public InputSink {
public:
  Shell() = default;
  ~Shell() override;

  // Returns the process exit status: 0 done, 1 the game could not start (content, data folder,
  // view size or context) or did not write the screenshot it was asked for.
  int run(const Options& options);

  void touchDown(void* touchId, float x, float y) override;
  void touchMoved(void* touchId, float x, float y, float previousX, float previousY) override;
  void touchUp(void* touchId, float x, float y) override;
  void backKey() override;
  void quit() override { mQuit = true; }

  static std::string defaultDataDir();

private:
  bool checkStartup(const Options& options);
  bool openView(const Options& options);
  bool reportRefusedSize(const Options& options);
  void initializeGame();
  void setPlatformConstants();
  void setUpContent();
  void loadLocalizationScript();
  void initCloudStore();
  void createMessageBridge();
  void registerScreenLoader();
  void loadLocalizationScriptCallback(void*) { loadLocalizationScript(); }
  void drawFrame(float frameTime);
  bool writeScreenshot(const std::string& path);

  DataFolderLock mDataFolderLock;  // first member: released last
  std::unique_ptr<GLView> mView;
  std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem> mTexturePack;
  std::unique_ptr<OpenALAudioKit> mAudioKit;
  std::unique_ptr<FileKeyValueStore> mCloudStore;
  std::unique_ptr<Zelvo::CloudSync> mCloudSync;  // after the store it borrows
  float mSinceCloudPoll = 0.0f;
  LinuxPlatformServices mPlatformServices;
  std::unique_ptr<ZelvoGameViewController> mViewController;  // after what its bridge borrows
  Zelvo::ScreenLoader mScreenLoader;
  // Unbound when the shell goes: the stack keeps its loaders to the end of the program.
  Orvane::SharedPtr<Orvane::MemberCallback<Zelvo::ScreenLoader>> mScreenLoaderCallback;
  std::string mDataDir;
  std::string mContentDir;
  bool mQuit = false;
};

}  // namespace ZelvoPlatform
