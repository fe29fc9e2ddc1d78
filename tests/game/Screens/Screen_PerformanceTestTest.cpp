// The frame-rate check fed with chosen frame times: which quality it settles on, what it stores in
// Settings, how it moves the platform's memory class and the level's graphics, and that it ends
// in the hub whatever the back key says.
#include "screens/meta/Screen_PerformanceTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GraphicsGL.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "IO/PlatformManager.h"
#include "MetaScreenFixture.h"
#include "settings/ScreenSettings.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_PerformanceTest;

const unsigned kGPU = 16;

class PerformanceCheckTest : public MetaScreenTest {
protected:
  void SetUp() override {
    MetaScreenTest::SetUp();
    loadShippedDatabase();
    Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
    mSaved = {platform->mMemoryClass, platform->mPlatformFlags, platform->mResolutionClass,
              platform->mDeviceType, platform->mGPUClass};
    platform->mResolutionClass = Orvane::PlatformManager::kResolutionStandard;
    platform->mDeviceType = Orvane::PlatformManager::kDevicePhone;
    platform->mGPUClass = kGPU;
    mTargetFramerate = Zelvo::GameSettings::TargetFramerate;
    mFramebuffers = Orvane::GraphicsGL::getExtensions().mFramebufferObject;
  }
  void TearDown() override {
    Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
    platform->mMemoryClass = mSaved.memory;
    platform->mPlatformFlags = mSaved.flags;
    platform->mResolutionClass = mSaved.resolution;
    platform->mDeviceType = mSaved.device;
    platform->mGPUClass = mSaved.gpu;
    Zelvo::GameSettings::TargetFramerate = mTargetFramerate;
    Orvane::GraphicsGL::getExtensions().mFramebufferObject = mFramebuffers;
    MetaScreenTest::TearDown();
  }
  // Over a recorded level, as the level pushes it; the level's graphics count starts at 0.
  Screen_PerformanceTest* start(int memoryClass) {
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = memoryClass;
    setSetting("Graphics", 9);
    setSetting("TargetFramerate", 9);
    push({Zelvo::ST_Game});
    Zelvo::ScreenSettings::goPerformanceTest();
    Orvane::ScreenManager::update(0);
    return check();
  }
  static Screen_PerformanceTest* check() { return screen<Screen_PerformanceTest>(Zelvo::ST_PerformanceTest); }
  // Frames whose time the level's memory class decides, until the check ends or 60 s have passed.
  static void runUntilDone(const std::function<float(int memoryClass)>& frameTime) {
    for (float t = 0; t < 60 && check() != nullptr && !check()->mDone;) {
      const float dt = frameTime(Orvane::PlatformManager::getInstancePtr()->mMemoryClass);
      frame(dt);
      t += dt;
    }
  }
  static void setSetting(const char* name, int value) {
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                                       "UPDATE Settings SET Value = ? WHERE Name = ?",
                                                       Orvane::SQLBindings{std::to_string(value), name}));
  }
  static int setting(const char* name) {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "Value", "Settings", "Name = ?", "",
                                 Orvane::SQLBindings{name});
    return row.next() ? row.getIntAtIndex(0) : -1;
  }
  static std::string label(int id) {
    return static_cast<Orvane::Widget_Label*>(check()->mWidgetMgr->getWidget(id))->mText;
  }

  struct Saved {
    int memory;
    unsigned flags;
    unsigned resolution;
    unsigned device;
    int gpu;
  } mSaved = {};
  int mTargetFramerate = 1;
  bool mFramebuffers = true;
};

// Frames per second at each memory class: 64, 128, 256, 512 and above.
float frameTimeFor(int memoryClass, const float (&rates)[4]) {
  const int index = memoryClass <= 64 ? 0 : memoryClass <= 128 ? 1 : memoryClass <= 256 ? 2 : 3;
  return 1.0f / rates[index];
}

TEST_F(PerformanceCheckTest, StepsTheQualityDownUntilTheRateIsEnough) {
  const struct {
    const char* name;
    int memoryClass;  // at the start
    float rates[4];   // frames per second at 64, 128, 256 and 512 or more
    int graphics;     // stored
    int targetRow;    // stored; 9: not written
    int finalClass;
    int rebuilds;  // of the level's graphics: one on enter, one per step down
  } cases[] = {
      {"fast at 4", 512, {64, 64, 64, 64}, 4, 1, 512, 1},
      {"fast at 5 is tested as 4", 1024, {64, 64, 64, 64}, 4, 1, 1024, 1},
      {"enough but not high", 512, {32, 32, 32, 32}, 4, 0, 512, 1},
      {"4 fails, 2 passes", 512, {32, 32, 16, 16}, 2, 0, 128, 2},
      {"3 is never tried on the way down", 512, {16, 64, 64, 16}, 2, 1, 128, 2},
      {"2 fails, 1 passes", 128, {64, 16, 16, 16}, 1, 1, 64, 2},
      {"a device at 3 starts there", 256, {16, 16, 32, 16}, 3, 0, 256, 1},
      {"even 1 fails", 512, {16, 16, 16, 16}, 0, 9, 64, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mMessages.clear();
    start(c.memoryClass);
    ASSERT_NE(check(), nullptr);
    RecordedScreen* level = recorded(Zelvo::ST_Game);
    runUntilDone([&c](int memoryClass) { return frameTimeFor(memoryClass, c.rates); });
    ASSERT_NE(check(), nullptr);
    EXPECT_TRUE(check()->mDone);
    EXPECT_EQ(level->mRecreated, c.rebuilds);
    EXPECT_EQ(setting("Graphics"), c.graphics);
    EXPECT_EQ(setting("TargetFramerate"), c.targetRow);
    Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
    EXPECT_EQ(platform->mMemoryClass, c.finalClass);
    EXPECT_EQ(platform->mPlatformFlags, Orvane::PlatformManager::kResolutionStandard |
                                            Orvane::PlatformManager::kDevicePhone | kGPU |
                                            static_cast<unsigned>(c.finalClass));
    if (c.targetRow != 9) {
      EXPECT_EQ(Zelvo::GameSettings::TargetFramerate, c.targetRow);
    }
    settle();
    EXPECT_EQ(stackNames(), (std::vector<unsigned>{Zelvo::ST_MenuBackground, Zelvo::ST_Hub}));
    EXPECT_EQ(mMessages.count(Zelvo::MSG_DISMISS_DOWNLOAD_BANNER), 1);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(PerformanceCheckTest, TheTwoLongestFramesOfAWindowDoNotCount) {
  start(512);
  // A stall in the warm-up second, then two in the window, among 40 frames a second: counted, they
  // would bring the window down to 30.5 frames a second.
  frame(0.5f);
  int n = 0;
  runUntilDone([&n](int) {
    ++n;
    return n == 40 || n == 90 ? 0.5f : 1.0f / 40;
  });
  EXPECT_EQ(setting("Graphics"), 4);
  EXPECT_EQ(setting("TargetFramerate"), 1);
}

TEST_F(PerformanceCheckTest, ShowsTheRunningRateAndEachStepDown) {
  start(512);
  const std::string first = label(Screen_PerformanceTest::W_Status);
  // The warm-up second and three quarters of a window at 16 frames a second.
  for (int i = 0; i < 16 + 48; ++i) frame(1.0f / 16);
  EXPECT_EQ(label(Screen_PerformanceTest::W_Rate), "16");
  EXPECT_EQ(Zelvo::GameSettings::TargetFramerate, 0);
  EXPECT_EQ(label(Screen_PerformanceTest::W_Status), first);
  for (int i = 0; i < 100 && check()->mLevel == 4; ++i) frame(1.0f / 16);
  EXPECT_EQ(check()->mLevel, 2);
  EXPECT_EQ(label(Screen_PerformanceTest::W_Status), Orvane::TextManager::getString("FRAMERATE_CHECK_0"));
  // The new window measures at once, without another warm-up.
  for (int i = 0; i < 10; ++i) frame(1.0f / 64);
  EXPECT_EQ(label(Screen_PerformanceTest::W_Rate), "64");
  EXPECT_EQ(Zelvo::GameSettings::TargetFramerate, 1);
}

TEST_F(PerformanceCheckTest, WithoutRenderToTextureOnlyLevelOneIsTried) {
  Orvane::GraphicsGL::getExtensions().mFramebufferObject = false;
  start(1024);
  EXPECT_EQ(check()->mLevel, 1);
  EXPECT_EQ(Orvane::PlatformManager::getInstancePtr()->mMemoryClass, 64);
  runUntilDone([](int) { return 1.0f / 60; });
  EXPECT_EQ(setting("Graphics"), 1);
}

TEST_F(PerformanceCheckTest, TheBackKeyDoesNotStopTheCheck) {
  start(512);
  run(2.0f, 1.0f / 60);
  backKey();
  backKey();
  EXPECT_EQ(top(), unsigned(Zelvo::ST_PerformanceTest));
  EXPECT_FALSE(check()->mDone);
  runUntilDone([](int) { return 1.0f / 60; });
  EXPECT_EQ(setting("Graphics"), 4);
}

// The next start reads back what the check chose: the same memory class and frame-rate flag on a
// device that starts from its own tier again.
TEST_F(PerformanceCheckTest, TheStoredResultChoosesTheQualityAtTheNextStart) {
  const struct {
    const char* name;
    int memoryClass;  // the device's own
    float rates[4];
  } cases[] = {
      {"a top-tier pass keeps its class", 1024, {64, 64, 64, 64}},
      {"a pass at 4 without the high rate", 512, {32, 32, 32, 32}},
      {"stepped down to 2", 1024, {32, 32, 16, 16}},
      {"stepped down to 1", 512, {64, 16, 16, 16}},
      {"a device at 3", 256, {16, 16, 40, 16}},
      {"even 1 fails", 1024, {16, 16, 16, 16}},
      {"no render-to-texture", 1024, {64, 64, 64, 64}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Orvane::GraphicsGL::getExtensions().mFramebufferObject = std::string(c.name) != "no render-to-texture";
    start(c.memoryClass);
    ASSERT_NE(check(), nullptr);
    runUntilDone([&c](int memoryClass) { return frameTimeFor(memoryClass, c.rates); });
    ASSERT_TRUE(check()->mDone);
    Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
    const int chosenClass = platform->mMemoryClass;
    const int chosenRate = Zelvo::GameSettings::TargetFramerate;
    settle();
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();

    platform->mMemoryClass = c.memoryClass;
    Zelvo::GameSettings::TargetFramerate = 1;
    EXPECT_FALSE(Zelvo::GameSettings::graphicsTestPending());
    EXPECT_TRUE(Zelvo::GameSettings::applyStoredGraphics());
    EXPECT_EQ(platform->mMemoryClass, chosenClass);
    EXPECT_EQ(platform->mPlatformFlags, Orvane::PlatformManager::kResolutionStandard |
                                            Orvane::PlatformManager::kDevicePhone | kGPU |
                                            static_cast<unsigned>(chosenClass));
    EXPECT_EQ(Zelvo::GameSettings::TargetFramerate, chosenRate);
  }
}

// A fresh install has no result yet: the device keeps its own tier and the check is due.
TEST_F(PerformanceCheckTest, AFreshInstallKeepsItsTierUntilTheCheckHasRun) {
  for (int memoryClass : {64, 128, 256, 512, 1024}) {
    SCOPED_TRACE(memoryClass);
    Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
    platform->mMemoryClass = memoryClass;
    platform->mPlatformFlags = 0;
    Zelvo::GameSettings::TargetFramerate = memoryClass <= 128 ? 0 : 1;
    EXPECT_TRUE(Zelvo::GameSettings::graphicsTestPending());
    EXPECT_FALSE(Zelvo::GameSettings::applyStoredGraphics());
    EXPECT_EQ(platform->mMemoryClass, memoryClass);
    EXPECT_EQ(platform->mPlatformFlags, 0u);
    EXPECT_EQ(Zelvo::GameSettings::TargetFramerate, memoryClass <= 128 ? 0 : 1);
  }
}

// Rows no check writes change nothing; a missing row never asks for a check it could not store.
TEST_F(PerformanceCheckTest, OnlyAResultTheCheckCanStoreIsApplied) {
  const struct {
    const char* name;
    bool row;
    int value;
  } cases[] = {{"above the top level", true, 6}, {"below untested", true, -2}, {"no row", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                                       "DELETE FROM Settings WHERE Name = 'Graphics'"));
    if (c.row) {
      ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
          ZC::GAME_DB_ID, "INSERT INTO Settings (Name, Value) VALUES ('Graphics', ?)",
          Orvane::SQLBindings{std::to_string(c.value)}));
    }
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
    Zelvo::GameSettings::TargetFramerate = 1;
    EXPECT_FALSE(Zelvo::GameSettings::graphicsTestPending());
    EXPECT_FALSE(Zelvo::GameSettings::applyStoredGraphics());
    EXPECT_EQ(Orvane::PlatformManager::getInstancePtr()->mMemoryClass, 512);
    EXPECT_EQ(Zelvo::GameSettings::TargetFramerate, 1);
  }
}

}  // namespace
}  // namespace ZelvoTest
