// The ad receiver's placement decisions and targeting text, through the real broadcast manager.
#include "screens/BurstlyMessageReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsReceiverScope.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/menus/Screen_MainMenu.h"
#include "Text/TextManager.h"

namespace {

// Keeps every message after the ad receiver.
class Recorder : public Orvane::MessageReceiver {
public:
  // Receivers are offered a message in the order they were registered, so building this one after
  // the ad receiver lets it see just what that receiver lets through.
  Recorder() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    mMessages.push_back(message);
    return false;
  }
  std::vector<Orvane::Message> mMessages;
};

class BurstlyMessageReceiverTest : public ::testing::Test {
protected:
  void SetUp() override {
    mAds = std::make_unique<ZelvoTest::AdsReceiverScope>();  // before the recorder, as at start-up
    mRecorder = std::make_unique<Recorder>();
    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
    // This entry supplies the LocalLanguage part of the targeting text.
    Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC]["LANGUAGE_TYPE"] = "English";
    // These statics outlive a test, so their values are kept here and put back in TearDown.
    mSavedInstall = Zelvo::GameSettings::firstInstallTime;
    mSavedPlay = Zelvo::GameSettings::totalPlayTimeInLevel_min;
    mSavedFirstLoad = Zelvo::Screen_MainMenu::mFirstLoadWidgets;
    // An install 1440 minutes ago makes InstalledTime come out as '1440', and the 95 below
    // reappears as TotalPlayTimeInLevel.
    Zelvo::GameSettings::firstInstallTime = Zelvo::GameSettings::getTimeNowMin() - 1440;
    Zelvo::GameSettings::totalPlayTimeInLevel_min = 95;
  }
  void TearDown() override {
    // The reverse of the order in SetUp: the recorder goes before the ad receiver.
    mRecorder.reset();
    mAds.reset();
    Orvane::TextManager::mDictionary.clear();
    Zelvo::GameSettings::firstInstallTime = mSavedInstall;
    Zelvo::GameSettings::totalPlayTimeInLevel_min = mSavedPlay;
    Zelvo::Screen_MainMenu::mFirstLoadWidgets = mSavedFirstLoad;
  }

  // The one 1180 the announcement brought; fails when there is not exactly one.
  const Orvane::Message* announce(const Orvane::PropertyList& list) {
    // Starts from an empty record, so a decision from an earlier announcement cannot be counted.
    // This also ends the life of the message that the previous call returned.
    mRecorder->mMessages.clear();
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_SCREEN_SHOWN, list));
    const Orvane::Message* answer = nullptr;
    for (const auto& message : mRecorder->mMessages) {
      // The ad receiver has to consume the announcement; if it let it pass, the recorder would
      // hold it.
      EXPECT_NE(message.mId, Zelvo::MSG_SCREEN_SHOWN) << "a screen saw the announcement";
      if (message.mId == Zelvo::MSG_SHOW_ADS) {
        EXPECT_EQ(answer, nullptr) << "more than one decision";
        // Points into mMessages, so it is valid until the next announcement or until another
        // message makes the vector grow.
        answer = &message;
      }
    }
    // Null when no decision came, which is why callers assert on it before reading properties.
    return answer;
  }

  static std::string text(const Orvane::Message& message, const char* key) {
    const Orvane::Property* value = message.mProperties.getValueForKey(key);
    // An absent key becomes a visible word, so a comparison fails with a readable text instead of
    // going through a null pointer.
    return value != nullptr ? value->asString() : "(missing)";
  }

  std::unique_ptr<ZelvoTest::AdsReceiverScope> mAds;
  std::unique_ptr<Recorder> mRecorder;
  int mSavedInstall = -1;
  int mSavedPlay = -1;
  bool mSavedFirstLoad = true;
};

// The two overlays get the bottom ad. The main menu gets the title ad once its first load is over,
// and the pre-game ad as well if the announcement asked for it with "1". A level gets none. An id
// that matches no screen is still answered, with an empty name and every placement off.
TEST_F(BurstlyMessageReceiverTest, EachScreenGetsItsPlacements) {
  struct Case {
    const char* what;
    const char* screen;
    const char* preAds;  // null: no key
    bool firstLoad;
    const char* name;
    const char *bottom, *title, *pre;
  };
  const Case cases[] = {
      {"in a level", "513", nullptr, false, "ST_Game", "0", "0", "0"},
      {"main menu loading", "518", "1", true, "ST_MainMenu", "0", "0", "0"},
      {"main menu loaded", "518", nullptr, false, "ST_MainMenu", "0", "1", "0"},
      {"main menu loaded, pre-game ad", "518", "1", false, "ST_MainMenu", "0", "1", "1"},
      {"main menu loaded, no pre-game ad", "518", "0", false, "ST_MainMenu", "0", "1", "0"},
      {"hints overlay", "542", "1", false, "ST_HintsOverlay", "1", "0", "0"},
      {"power-up overlay", "538", nullptr, false, "ST_PowerUpOverlay", "1", "0", "0"},
      {"no such screen", "600", nullptr, false, "", "0", "0", "0"},
      {"below the first screen", "499", nullptr, false, "", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The main menu rows depend on this static flag, so it is set again for each row.
    Zelvo::Screen_MainMenu::mFirstLoadWidgets = c.firstLoad;
    Orvane::PropertyList list;
    // The same key has two meanings: the announcement carries the screen's number under it, while
    // the answer carries the screen's name there and moves the number to KEY_SCREEN_ID.
    list.setValueForKey(Zelvo::KEY_SCREEN_NAME, Orvane::Property(std::atoi(c.screen)));
    if (c.preAds != nullptr) list.setValueForKey(Zelvo::KEY_PRE_ADS_SHOW, Orvane::Property(c.preAds));
    const Orvane::Message* answer = announce(list);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(text(*answer, Zelvo::KEY_SCREEN_ID), c.screen);
    EXPECT_EQ(text(*answer, Zelvo::KEY_SCREEN_NAME), c.name);
    EXPECT_EQ(text(*answer, Zelvo::KEY_ALL_MENUS_BOTTOM_SHOW_ADS), c.bottom);
    EXPECT_EQ(text(*answer, Zelvo::KEY_MAIN_TITLE_SHOW_ADS), c.title);
    EXPECT_EQ(text(*answer, Zelvo::KEY_PRE_SHOW_ADS), c.pre);
    EXPECT_EQ(text(*answer, Zelvo::KEY_GAME_LOADER_SHOW_ADS), "0");
    EXPECT_EQ(text(*answer, Zelvo::KEY_POST_SHOW_ADS), "0");
    // One targeting text is built per decision and repeated for the five placements, so the bottom
    // one serves as the reference for the other four.
    const std::string target = text(*answer, Zelvo::KEY_ALL_MENUS_BOTTOM_TARGET_PARAM);
    for (const char* key : {Zelvo::KEY_MAIN_TITLE_TARGET_PARAM, Zelvo::KEY_GAME_LOADER_TARGET_PARAM,
                            Zelvo::KEY_POST_TARGET_PARAM, Zelvo::KEY_PRE_TARGET_PARAM})
      EXPECT_EQ(text(*answer, key), target) << key;
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test. The closing comma shows that more pairs follow the name.
    EXPECT_EQ(target.rfind(std::string("ScreenName='") + c.name + "',", 0), 0u) << target;
  }
}

TEST_F(BurstlyMessageReceiverTest, TargetingTextOfTheMainMenu) {
  Zelvo::Screen_MainMenu::mFirstLoadWidgets = false;
  Orvane::PropertyList list;
  list.setValueForKey(Zelvo::KEY_SCREEN_NAME, Orvane::Property(518));
  const int before = Zelvo::GameSettings::getTimeNowMin();
  const Orvane::Message* answer = announce(list);
  // The clock counts whole minutes. If it moves from one minute to the next between the two
  // readings, the expected text holds 1441 instead of 1440.
  const int minutes = 1440 + (Zelvo::GameSettings::getTimeNowMin() - before);  // a minute may turn over
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(text(*answer, Zelvo::KEY_MAIN_TITLE_TARGET_PARAM),
            "ScreenName='ST_MainMenu',LocalLanguage='English',InstalledTime='" + std::to_string(minutes) +
                "',TotalPlayTimeInLevel='95'");
}

TEST_F(BurstlyMessageReceiverTest, TimesThatCannotBeLoadedAreLeftOut) {
  // No game database is open: neither time can be loaded when it is not known yet.
  struct Case {
    int install, play;
    const char* expected;
  };
  // -1 marks a time that is not known yet. In the second row the play time is known, so its pair
  // appears while the install time is still dropped, without leaving a stray comma.
  const Case cases[] = {
      {-1, -1, "ScreenName='ST_Game',LocalLanguage='English'"},
      {-1, 7, "ScreenName='ST_Game',LocalLanguage='English',TotalPlayTimeInLevel='7'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Replaces the valid times from SetUp, which would otherwise put both pairs into the text.
    Zelvo::GameSettings::firstInstallTime = c.install;
    Zelvo::GameSettings::totalPlayTimeInLevel_min = c.play;
    EXPECT_EQ(Zelvo::BurstlyMessageReceiver::targetingText("ST_Game"), c.expected);
  }
}

TEST_F(BurstlyMessageReceiverTest, PairsAreJoinedByCommasOnly) {
  struct Case {
    const char* start;
    const char* expected;
  };
  const Case cases[] = {{"", "Key='v'"}, {"A='1'", "A='1',Key='v'"}};
  for (const Case& c : cases) {
    std::string list = c.start;
    // Appends to the string it is given. The comma goes in front of the new pair only when the
    // list already holds something, so there is none at the start or the end.
    Zelvo::BurstlyMessageReceiver::addParam(list, "Key", "v");
    EXPECT_EQ(list, c.expected);
  }
}

TEST_F(BurstlyMessageReceiverTest, OtherMessagesPassOn) {
  mRecorder->mMessages.clear();
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_HIDE_ADS, Orvane::PropertyList()));
  // Exactly one message shows two things: the ad receiver did not consume the hide request, and it
  // did not answer it with a decision of its own.
  ASSERT_EQ(mRecorder->mMessages.size(), 1u);
  EXPECT_EQ(mRecorder->mMessages[0].mId, Zelvo::MSG_HIDE_ADS);
}

}  // namespace
