// Screens for the lifecycle tests: a level that never loads (only its results flag matters), and
// a plain screen under any id that keeps the property list it was pushed with and the readings
// it was given. A loader makes them for 513 and for every other id.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenManagement/ScreenManager.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "Utilities/PropertyList.h"
#include "shell/BlankScreen.h"

namespace ZelvoTest {

class IdleLevel : public Zelvo::Screen_Game_ZelvoStory {
public:
  void enter() override {}
  void exit() override {}
  void beingStacked() override {}
  void update(float, bool) override {}
  void draw(int) override {}
};

class PlainScreen : public ZelvoPlatform::BlankScreen {
public:
  explicit PlainScreen(unsigned name) : BlankScreen(name) {}
  void loadPropertyList(const Orvane::PropertyList& list) override { mPushedWith = list; }
  void accelerometerChanged(float x, float y, float z) override { mReadings.push_back({x, y, z}); }

  Orvane::PropertyList mPushedWith;
  std::vector<std::vector<float>> mReadings;
};

// The test the loader answers for: the stack keeps its loaders to the end of the process.
inline const ::testing::TestInfo*& lifecycleScreensTest() {
  static const ::testing::TestInfo* test = nullptr;
  return test;
}

inline void lifecycleScreenLoader(void* data) {
  if (::testing::UnitTest::GetInstance()->current_test_info() != lifecycleScreensTest()) return;
  auto* params = static_cast<Orvane::ScreenLoaderParameters*>(data);
  if (params->screenName == 513)
    params->screen = new IdleLevel();
  else
    params->screen = new PlainScreen(params->screenName);
}

// Registers the loader once per process; it answers only in the test that installed it last,
// and leaves the screens of later tests to their own loaders.
inline void installLifecycleScreens() {
  lifecycleScreensTest() = ::testing::UnitTest::GetInstance()->current_test_info();
  static bool installed = false;
  if (installed) return;
  installed = true;
  Orvane::ScreenManager::addScreenLoader(
      Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(&lifecycleScreenLoader)), 0);
}

inline void pushAndApply(unsigned id, const Orvane::PropertyList& list = Orvane::PropertyList()) {
  Orvane::ScreenManager::pushScreen(id, list);
  Orvane::ScreenManager::commitScreenChanges();
  Orvane::ScreenManager::update(0);
}

inline void emptyStack() {
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::commitScreenChanges();
  Orvane::ScreenManager::update(0);
}

}  // namespace ZelvoTest
