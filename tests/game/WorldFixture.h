// A world test runs in a headless GL context (the world loads textures as it is built) and with
// the real sound manager over the loopback audio kit, reading the game's sound list (the world
// asks for its sounds as it is built). The build's content tree stands behind the standard file
// handler, and an in-memory handler in front of it can hold reads back; the log minimum is the
// game's (errors only), so a test can count the lines a failure writes. The world's textures are
// dropped from the texture cache around each test so that every test loads them in its own
// context.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "DeferredFileHandler.h"
#include "GLTestSupport.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "world/World.h"
#include "audio/LoopbackAudioKit.h"

namespace ZelvoTest {

class WorldTest : public HeadlessGLTest {
protected:
  static constexpr float kCellSize = 0.8f;
  static constexpr int kGridWidth = 90;

  void SetUp() override {
    HeadlessGLTest::SetUp();
    if (HasFatalFailure()) return;
    Orvane::GraphicsGL::resetState();
    mSavedSeverity = Orvane::Logger::mMinimalSeverityToLog;
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    forgetWorldTextures();
    useContent(std::string(ZELVO_BUILD_CONTENT_DIR));
    useFiles(false);
    ASSERT_TRUE(startSound(""));
  }

  void TearDown() override {
    mWorld.reset();
    Orvane::SoundManager::teardown();
    Orvane::SoundManager::setAudioKit(nullptr);
    Orvane::FileManager::getInstancePtr()->removeFileHandler(mFiles.get());
    useContent("");
    forgetWorldTextures();
    Orvane::Logger::mMinimalSeverityToLog = mSavedSeverity;
    HeadlessGLTest::TearDown();
  }

  // Serves "/Zelvo/..." from folder (none when empty) instead of the build's content tree.
  void useContent(const std::string& folder) {
    auto& paths = Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths;
    for (auto it = paths.begin(); it != paths.end();)
      it = it->second == mContentDir ? paths.erase(it) : std::next(it);
    mContentDir = folder;
    if (!folder.empty()) Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(folder, 0);
  }

  // A fresh in-memory handler ahead of the chain; a deferred one answers only when told to.
  void useFiles(bool deferred) {
    if (mFiles) Orvane::FileManager::getInstancePtr()->removeFileHandler(mFiles.get());
    mFiles.reset(new DeferredFileHandler(deferred, "MEMORY"));
    Orvane::FileManager::getInstancePtr()->addFileHandler(10, mFiles.get());
  }

  // Restarts the sound manager on a fresh loopback kit with the given sound list text, or with
  // the game's own list when it is empty.
  bool startSound(const std::string& soundList) {
    Orvane::SoundManager::teardown();
    mAudioKit.reset(new ZelvoPlatform::LoopbackAudioKit());
    Orvane::SoundManager::setAudioKit(mAudioKit.get());
    std::string path = "/Zelvo/Audio/sounds.xml";
    if (soundList.empty()) {
      mFiles->mFiles.erase(path);
    } else {
      mFiles->mFiles[path] = soundList;
    }
    return sounds()->init(path, 16000);
  }

  static Orvane::SoundManager* sounds() { return Orvane::SoundManager::getInstancePtr(); }

  Zelvo::World& build() {
    mWorld.reset(new Zelvo::World(kCellSize, kGridWidth));
    return *mWorld;
  }

  static size_t countLines(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    size_t n = 0;
    for (std::string line; std::getline(lines, line);)
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }

  static const char* const kOutlineTextures[4];

  std::unique_ptr<Zelvo::World> mWorld;
  std::unique_ptr<ZelvoPlatform::LoopbackAudioKit> mAudioKit;
  std::unique_ptr<DeferredFileHandler> mFiles;

private:
  static void forgetWorldTextures() {
    for (const char* name : kOutlineTextures) Orvane::TextureManager::getManager()->clearTexture(name);
  }

  std::string mContentDir;
  int mSavedSeverity = 0;
};

inline const char* const WorldTest::kOutlineTextures[4] = {
    "/Zelvo/Textures/material_outline_dirt.webp", "/Zelvo/Textures/material_outline_wood.webp",
    "/Zelvo/Textures/material_outline_rock.webp", "/Zelvo/Textures/material_outline_ice.webp"};

}  // namespace ZelvoTest
