// The Linux shell: opens the view, paces frames, forwards input and runs the game's frame.
#pragma once

#include <memory>
#include <string>

#include "IO/FileManager.h"
#include "IO/FH_ZipFileSystem.h"
#include "audio/OpenALAudioKit.h"
#include "shell/CommandLine.h"
#include "shell/FrameDriver.h"
#include "shell/GLView.h"

namespace ZelvoPlatform {

class Shell : public InputSink {
public:
  Shell() = default;
  ~Shell() override;

  // Returns the process exit status: 0 done, 1 the view or its context could not be made.
  int run(const Options& options);

  void touchDown(void* touchId, float x, float y) override;
  void touchMoved(void* touchId, float x, float y, float previousX, float previousY) override;
  void touchUp(void* touchId, float x, float y) override;
  void backKey() override;
  void quit() override { mQuit = true; }

  static std::string defaultDataDir();

private:
  bool openView(const Options& options);
  void initializeGame();
  void setPlatformConstants();
  void setUpContent();
  void loadLocalizationScript();
  void drawFrame(float frameTime);
  bool writeScreenshot(const std::string& path);

  std::unique_ptr<GLView> mView;
  std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem> mTexturePack;
  std::unique_ptr<OpenALAudioKit> mAudioKit;
  std::string mDataDir;
  std::string mContentDir;
  bool mQuit = false;
};

}  // namespace ZelvoPlatform
