// The bench of the level-results screen: a layout with every widget it knows, the shipped
// database, and probes for the menus it leaves for (every request is recorded) and for dialogues.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "GameResultsFixture.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/PlatformManager.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_Victory.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"

namespace ZelvoTest {

using Zelvo::Screen_Victory;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kLayoutPath = "/Zelvo/Data/SN_Victory_christmas.xml";

// Every widget the screen knows, unparented so that a local position is a screen position:
// replay on the left, next level on the right, the rest in the middle.
inline std::string layout() {
  std::string xml = "<Widgets>";
  auto label = [&xml](int id, float x, float y) {
    xml += "<Widget type=\"WT_LABEL\" id=\"" + std::to_string(id) + "\" pos=\"" + std::to_string(x) + " " +
           std::to_string(y) + "\" size=\"0.1 0.1\" layer=\"2\"/>";
  };
  auto button = [&xml](int id, float x, float y) {
    xml += "<Widget type=\"WT_PUSH_BUTTON\" id=\"" + std::to_string(id) + "\" pos=\"" + std::to_string(x) +
           " " + std::to_string(y) + "\" size=\"0.1 0.1\" layer=\"6\"/>";
  };
  label(10, 0.5f, 0.5f);
  button(30, 0.2f, 0.8f);
  for (int id : {100, 101, 113, 114}) label(id, 0.5f, 0.1f);
  for (int i = 0; i < 3; ++i) {
    label(110 + i, 0.3f + 0.2f * i, 0.3f);
    label(120 + i, 0.3f + 0.2f * i, 0.3f);
    label(130 + 2 * i, 0.3f + 0.2f * i, 0.4f);
    label(131 + 2 * i, 0.3f + 0.2f * i, 0.4f);
  }
  for (int id : {140, 141, 142, 143, 150, 151, 152, 153}) label(id, 0.5f, 0.5f + 0.02f * (id % 10));
  button(160, 0.6f, 0.7f);
  label(161, 0.8f, 0.7f);
  label(162, 0.8f, 0.7f);
  button(170, 0.8f, 0.05f);
  button(300, 0.1f, 0.9f);
  button(301, 0.5f, 0.85f);
  button(302, 0.9f, 0.9f);
  button(303, 0.4f, 0.95f);
  button(304, 0.6f, 0.95f);
  return xml + "</Widgets>";
}

class VictoryTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(loadShippedDatabase());
    using Zelvo::GameSettings;
    GameSettings::currentStoryline = ZC::SL_VROON;  // no character unless a test asks for one
    GameSettings::currentLevelPackName = "LP_ONE";
    GameSettings::currentLevelPackIndex = 0;
    GameSettings::currentLevelIndex = 1;
    GameSettings::currentLevelIsBonus = false;
    GameSettings::currentLevelIsLOTW = false;
    GameSettings::currentLevelIsSecret = false;
    GameSettings::currentLevelIsChallenge = false;
    GameSettings::setCoins(200);
    // A character another test made under the same id would answer with its own animations.
    Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(0);
    // Achievements another test earned would be published with this bench's results.
    Orvane::AchievementManager::getInstancePtr()->clearCompletedAchievementsToPublishToFacebook();
    serveLayout(kLayoutPath, layout());
    mMemoryClass = Orvane::PlatformManager::getInstancePtr()->mMemoryClass;
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 256;
    static bool loaderAdded = false;
    if (!loaderAdded) {
      Orvane::ScreenManager::addScreenLoader(
          Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(&recordMenus)), 2);
      loaderAdded = true;
    }
    sActive = this;
  }
  void TearDown() override {
    sActive = nullptr;
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
    Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(0);
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = mMemoryClass;
    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
    Zelvo::GameSettings::currentLevelPackName.clear();
    ScreenTest::TearDown();
  }

  static Orvane::PropertyList results(int stars, int coins, int prevStars = 0) {
    Orvane::PropertyList list;
    list.setValueForKey("Stars", Orvane::Property(stars));
    list.setValueForKey("Coins", Orvane::Property(coins));
    list.setValueForKey("PrevStars", Orvane::Property(prevStars));
    return list;
  }
  Screen_Victory& open(const Orvane::PropertyList& list) {
    push({Zelvo::ST_Victory}, list);
    Screen_Victory* victory = screen<Screen_Victory>(Zelvo::ST_Victory);
    EXPECT_NE(victory, nullptr);
    return *victory;
  }
  static Orvane::Widget* widget(Screen_Victory& v, int id) { return v.mWidgetMgr->getWidget(id); }
  static std::string counter(Screen_Victory& v) {
    return static_cast<Orvane::Widget_PushButton*>(widget(v, 170))->mText;
  }
  static void run(Screen_Victory& v, float seconds, float step = kFrame) {
    for (float t = 0; t < seconds - 1e-4f; t += step) v.update(step, true);
  }
  bool asked(unsigned int name) const { return std::count(mLoads.begin(), mLoads.end(), name) > 0; }

  std::vector<unsigned int> mLoads;
  int mMemoryClass = 0;
  // What each dialogue was opened with.
  std::vector<Orvane::PropertyList> mDialogues;

  Orvane::GameScreen* standIn(unsigned int name) override {
    if (name == Zelvo::ST_Dialogue) return new ResultsScreen(mLog, mDialogues, name);
    // The game makes the menus itself: asked for here, ahead of its loader, they stay recorded
    // probes.
    for (unsigned int menu : kMenus) {
      if (name != menu) continue;
      mLoads.push_back(name);
      return new ProbeScreen(name, mLog);
    }
    return nullptr;
  }

private:
  // The menus the screen leaves for.
  static constexpr unsigned int kMenus[] = {
      Zelvo::ST_Hub,         Zelvo::ST_LevelSelect,        Zelvo::ST_MainMenu,
      Zelvo::ST_WorldSelect, Zelvo::ST_SettingsBackground, Zelvo::ST_SettingsProfile,
      Zelvo::ST_Challenges,  Zelvo::ST_Collectibles};
  // Every request the game's loader did not answer is recorded too.
  static void recordMenus(void* record) {
    if (sActive == nullptr) return;
    sActive->mLoads.push_back(static_cast<Orvane::ScreenLoaderParameters*>(record)->screenName);
  }
  static inline VictoryTest* sActive = nullptr;
};

}  // namespace ZelvoTest
