// A world test runs in a headless GL context (the world loads textures as it is built) with the
// build's content tree behind the standard file handler and the game's log minimum (errors
// only), so a test can count the lines a failure writes. The world's textures are dropped from
// the texture cache around each test so that every test loads them in its own context.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "GLTestSupport.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"
#include "World.h"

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
  }

  void TearDown() override {
    mWorld.reset();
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
