// The bench for the cut-scene screens: the screens they lead to are stand-ins that keep the
// property list they were opened with, and the messages the screens send are kept by id.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "settings/GameSettings.h"
#include "ScreenFixture.h"
#include "ScreenManagement/BroadcastManager.h"
#include "game/ScreenTypes.h"

namespace ZelvoTest {

// A probe screen that keeps its opening list.
class LandingScreen : public ProbeScreen {
public:
  LandingScreen(unsigned int name, std::vector<std::string>& log) : ProbeScreen(name, log) {}
  void loadPropertyList(const Orvane::PropertyList& list) override { mProps = list; }
  Orvane::PropertyList mProps;
};

class CutsceneTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    mStory = {Zelvo::GameSettings::mAtIntroStroy, Zelvo::GameSettings::mAtPreoff,
              Zelvo::GameSettings::currentLevelPackIndex, Zelvo::GameSettings::currentLevelIndex};
    mLevelAfterPreoff = Zelvo::GameSettings::mLevelAfterPreoff;
    Zelvo::GameSettings::mAtIntroStroy = false;
    Zelvo::GameSettings::mAtPreoff = false;
    // Not a pack's first level, whose start would play the pack's intro first.
    Zelvo::GameSettings::currentLevelIndex = 5;
  }
  void TearDown() override {
    ScreenTest::TearDown();
    Zelvo::GameSettings::mAtIntroStroy = mStory[0] != 0;
    Zelvo::GameSettings::mAtPreoff = mStory[1] != 0;
    Zelvo::GameSettings::currentLevelPackIndex = mStory[2];
    Zelvo::GameSettings::currentLevelIndex = mStory[3];
    Zelvo::GameSettings::mLevelAfterPreoff = mLevelAfterPreoff;
  }

  Orvane::GameScreen* standIn(unsigned int name) override {
    if (mStandIns.count(name) == 0) return nullptr;
    return new LandingScreen(name, mLog);
  }
  unsigned int top() {
    const Orvane::GameScreen* screen = Orvane::ScreenManager::peekTop();
    return screen != nullptr ? screen->mName : 0;
  }
  const Orvane::PropertyList& propsOf(unsigned int name) { return screen<LandingScreen>(name)->mProps; }
  // A key the screen must have given; a failure and an empty text when it did not.
  static Orvane::Property value(const Orvane::PropertyList& list, const char* key) {
    const Orvane::Property* found = list.getValueForKey(key);
    if (found != nullptr) return *found;
    ADD_FAILURE() << "no key " << key;
    return Orvane::Property();
  }
  // Keeps the messages of id from now on.
  MessageLog& watch(int id) {
    mWatches.emplace_back(new MessageLog(id));
    return *mWatches.back();
  }
  static void send(int id) {
    Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(16, id, Orvane::PropertyList()));
  }
  // Empties the stack at once, as the next case starts from nothing.
  static void closeAll() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
  // Only music of group playing (none when negative) on; the channel it plays on.
  Orvane::SharedPtr<Orvane::AudioChannel> onlyMusic(int playing) {
    manager()->stopMusic();
    if (playing >= 0) {
      EXPECT_TRUE(manager()->playMusicFromGroup(playing, false));
    }
    return manager()->mMusicChannel;
  }
  // A quick tap in screen pixels: down and up one frame apart.
  void tap(const Orvane::Vector2& at) {
    fingerDown(at);
    fingerUp(at);
  }

  // The screens the cut-scenes lead to.
  std::set<unsigned int> mStandIns = {Zelvo::ST_MainMenu,    Zelvo::ST_Story, Zelvo::ST_WorldSelect,
                                      Zelvo::ST_LevelSelect, Zelvo::ST_Game,  Zelvo::ST_Video};
  std::vector<std::unique_ptr<MessageLog>> mWatches;

private:
  std::vector<int> mStory;
  std::string mLevelAfterPreoff;
};

}  // namespace ZelvoTest
