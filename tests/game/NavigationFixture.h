// Navigation checked by what reaches the screen stack: a loader ahead of the game-data fixture's
// records every screen it is asked for, and a receiver keeps the broadcasts with the stack's state
// when each arrived.
#pragma once

#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "game/GameMessages.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/NotificationSingleton.h"

namespace ZelvoTest {

class BroadcastLog : public Orvane::MessageReceiver {
public:
  BroadcastLog() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    mIds.push_back(message.mId);
    mWhileTransitioning.push_back(Orvane::ScreenManager::isTransitioning());
    mLists.push_back(message.mProperties);
    return false;
  }
  int count(int id) const {
    int n = 0;
    for (int seen : mIds) n += seen == id ? 1 : 0;
    return n;
  }
  std::vector<int> mIds;
  std::vector<bool> mWhileTransitioning;
  std::vector<Orvane::PropertyList> mLists;
};

class NavigationTest : public GameDataTest {
protected:
  void SetUp() override {
    GameDataTest::SetUp();
    static bool installed = false;
    if (!installed) {
      installed = true;
      Orvane::ScreenManager::addScreenLoader(
          Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(&NavigationTest::record)), 10);
    }
    sActive = this;
  }
  void TearDown() override {
    // The default fade makes the overlay to hide its subtitle.
    Zelvo::NotificationSingleton::releaseInstance();
    GameDataTest::TearDown();
    sActive = nullptr;
  }

  // Screens asked for so far, in order; each was made afresh and entered.
  std::vector<unsigned int> mLoads;
  BroadcastLog mBroadcasts;

private:
  static void record(void* data) {
    if (sActive == nullptr) return;
    auto* request = static_cast<Orvane::ScreenLoaderParameters*>(data);
    sActive->mLoads.push_back(request->screenName);
    request->screen = new RecordingScreen(request->screenName);
  }
  static inline NavigationTest* sActive = nullptr;
};

}  // namespace ZelvoTest
