// The results screen's sharing on the screen bench: the publishing queue and the answers that
// walk or discard it, the like messages and the publishing prompt, the microblog button and the
// achievement of a post sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/DialogueID.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/Message.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "VictoryFixture.h"

namespace ZelvoTest {
namespace {

using Zelvo::GameSettings;

// Doubles as the row's ID in Achievements, the key of its title text and, with "_FB" added, of its
// published text.
const char* const kShared = "ACH_SHARE_WEIBO_CHINA";

// Values are integers only; without keys the message has an empty list, which the cases marked 99
// use.
Orvane::Message message(int id, std::initializer_list<std::pair<const char*, int>> keys = {}) {
  Orvane::PropertyList list;
  for (const auto& key : keys) list.setValueForKey(key.first, Orvane::Property(key.second));
  return Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, list);
}

Orvane::Message answer(bool yes, int dialogue = Zelvo::DID_FacebookPublish) {
  return message(yes ? Zelvo::MSG_DIALOGUE_YES : Zelvo::MSG_DIALOGUE_NO,
                 {{Zelvo::KEY_DIALOGUE_ID, dialogue}});
}

// Tests open a result with won() or open(), feed messages straight into messageRx and read the
// queue, the index and the return value. In mFacebookActionIndex -2 is idle, and 0 and up is the
// action being published. A return of true means the screen consumed the message.
class VictorySharingTest : public VictoryTest {
protected:
  void SetUp() override {
    VictoryTest::SetUp();
    // Most expected strings come from the same script through getString, so they follow the
    // shipped English text.
    std::vector<Orvane::Language> english{Orvane::ENGLISH_NTSC};
    Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", english);
    GameSettings::currentLevelName = "LEVEL";
    GameSettings::currentLevelPackFacebookName = "Zelvo Pack One";
    achievements()->loadAchievements(ZC::GAME_DB_ID, "Achievements");
    sNotifications.clear();
    // The old callback is kept so that TearDown can put it back; until then notices land in
    // sNotifications.
    mNotification = achievements()->mNotificationCallback;
    achievements()->mNotificationCallback =
        Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(&notified));
  }
  // The manager outlives the fixture: a callback or waiting achievement left behind would reach
  // the next test.
  void TearDown() override {
    achievements()->mNotificationCallback = mNotification;
    achievements()->clearCompletedAchievementsToPublishToFacebook();
    GameSettings::currentLevelName.clear();
    GameSettings::currentLevelPackFacebookName.clear();
    VictoryTest::TearDown();
  }

  static Orvane::AchievementManager* achievements() { return Orvane::AchievementManager::getInstancePtr(); }
  // Static because the callback takes a plain function pointer, which is also why sNotifications
  // is static.
  static void notified(void* data) {
    sNotifications.push_back(static_cast<Orvane::AchievementManager::NotificationParameters*>(data)->text);
  }

  // Every achievement back to none done, and none waiting for publishing.
  static void resetAchievements() {
    // The table comes first, since the load then reads the zeros back into the manager.
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                                       "UPDATE Achievements SET PercentComplete = 0"));
    achievements()->loadAchievements(ZC::GAME_DB_ID, "Achievements");
  }

  // A won result with publishing set to choice; completed names the achievements done in it.
  Screen_Victory& won(int choice, int stars, bool firstThreeStars,
                      const std::vector<std::string>& completed) {
    // The choice and the finished achievements have to be in place before open(), since the screen
    // builds its queue while it opens.
    GameSettings::setAllowFacebookPublishing(choice);
    resetAchievements();
    for (const std::string& id : completed) achievements()->reportAchievement(id, 100, false);
    Orvane::PropertyList list = results(stars, 0);
    list.setValueForKey("IsFirstTrignome", Orvane::Property(firstThreeStars ? 1 : 0));
    return open(list);
  }

  // Loops that open a screen for each case call this at the end, so the next one starts on an
  // empty stack and takes a fresh reference.
  void leave() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }

  // A missing row gives -100, not the -1 the queue uses for an achievement without one, so the two
  // can't be mistaken for a match.
  static int rowidOf(const std::string& id) {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "rowid", "Achievements", "ID=?", "",
                                 Orvane::SQLBindings{id});
    return row.next() ? row.getIntAtIndex(0) : -100;
  }

  // One queued action as "ActionType|ObjectType|ObjectTitle|AlbumName|PhotoCaption|Locale".
  static std::string action(const Orvane::PropertyList& a) {
    std::string text;
    for (const char* key :
         {Zelvo::KEY_ACTION_TYPE, Zelvo::KEY_OBJECT_TYPE, Zelvo::KEY_OBJECT_TITLE, Zelvo::KEY_ALBUM_NAME})
      text += a[key].asString() + "|";
    return text + std::to_string(a[Zelvo::KEY_PHOTO_CAPTION].asInt()) + "|" + a[Zelvo::KEY_LOCALE].asString();
  }
  static std::vector<std::string> queue(const Screen_Victory& v) {
    std::vector<std::string> all;
    for (const Orvane::PropertyList& a : v.mFacebookActions) all.push_back(action(a));
    return all;
  }
  // The photo number is the level index counted from 1: index 4 is published as 5.
  static std::string levelAction() {
    return "tri_gnome|level|" + Orvane::TextManager::getString("LEVEL") + "|Zelvo Pack One|" +
           std::to_string(GameSettings::currentLevelIndex + 1) + "|" + locale();
  }
  // The caption is passed in because it is the rowid for a known achievement and -1 for one
  // without a row.
  static std::string achievementAction(const std::string& id, int caption) {
    return "succeed_in|achievement|" + Orvane::TextManager::getString(id + "_FB") + "|Zelvo Achievements|" +
           std::to_string(caption) + "|" + locale();
  }
  static std::string locale() { return Orvane::TextManager::getISOLanguageCountryCodeForCurrentLanguage(); }

  static inline std::vector<std::string> sNotifications;
  Orvane::SharedPtr<Orvane::Callback> mNotification;
};

// Only a player who said yes gets a queue and a network question; the list of achievements to
// publish is emptied only then.
TEST_F(VictorySharingTest, OnlyAllowedPublishingQueuesAndAsksTheNetwork) {
  // -1 is a choice not made yet, 0 no and 1 yes. 2 shows that only exactly 1 counts, not every
  // value other than 0.
  for (int choice : {-1, 0, 1, 2}) {
    SCOPED_TRACE("choice " + std::to_string(choice));
    // Has to exist before won(), since the question goes out while the screen opens.
    MessageLog network(Zelvo::MSG_QUERY_NETWORK);
    Screen_Victory& v = won(choice, 3, true, {kShared});
    const bool allowed = choice == 1;
    EXPECT_EQ(network.mCount, allowed ? 1 : 0);
    const std::vector<std::string> expected = {levelAction(), achievementAction(kShared, rowidOf(kShared))};
    EXPECT_EQ(queue(v), allowed ? expected : std::vector<std::string>());
    // Without permission kShared must still be waiting, so a later yes can publish it.
    EXPECT_EQ(achievements()->mCompletedAchievementsToPublishToFacebook.empty(), allowed);
    // Even a filled queue stays idle until the network or login answer comes.
    EXPECT_EQ(v.mFacebookActionIndex, -2);
    leave();
  }
}

// The level is published for its first three-star result only; an achievement without a row
// keeps its place in the queue with -1 as its photo number.
TEST_F(VictorySharingTest, TheQueueHoldsAFirstThreeStarResultAndTheAchievementsInOrder) {
  // Static because the manager's list takes the bare pointer and is cleared only in TearDown,
  // after the test body has ended.
  static Orvane::Achievement unknown;
  unknown.id = "ACH_NOT_IN_THE_TABLE";
  unknown.facebookDescription = "ACH_NOT_IN_THE_TABLE_FB";
  const std::string second = "ACH_PERSISTENCE_CHINA";
  struct Case {
    int stars;
    bool first;
    bool unknownToo;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {3, true, false, {levelAction()}},
      {3, false, false, {}},
      {2, true, false, {}},
      {3,
       true,
       true,
       {levelAction(), achievementAction(kShared, rowidOf(kShared)),
        achievementAction("ACH_NOT_IN_THE_TABLE", -1), achievementAction(second, rowidOf(second))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stars) + " stars, first " + std::to_string(c.first) + ", achievements " +
                 std::to_string(c.unknownToo));
    // won() is not used here, as the unknown achievement has to go in between the two reported
    // ones.
    GameSettings::setAllowFacebookPublishing(1);
    resetAchievements();
    if (c.unknownToo) {
      achievements()->reportAchievement(kShared, 100, false);
      // Pushed into the list by hand, since it isn't in the table the manager loaded.
      achievements()->mCompletedAchievementsToPublishToFacebook.push_back(&unknown);
      achievements()->reportAchievement(second, 100, false);
    }
    Orvane::PropertyList list = results(c.stars, 0);
    list.setValueForKey("IsFirstTrignome", Orvane::Property(c.first ? 1 : 0));
    EXPECT_EQ(queue(open(list)), c.expected);
    leave();
  }
}

// Yes to the prompt builds again behind what is queued: the achievements went with the first
// build, so only the level repeats. Other dialogues are not this screen's.
TEST_F(VictorySharingTest, ASecondBuildAppendsOnlyTheLevelAgain) {
  MessageLog network(Zelvo::MSG_QUERY_NETWORK);
  Screen_Victory& v = won(1, 3, true, {kShared});
  // Yes to another dialogue is not consumed and leaves the queue at its two actions.
  EXPECT_FALSE(v.messageRx(answer(true, Zelvo::DID_CloudSync)));
  EXPECT_EQ(queue(v).size(), 2u);
  EXPECT_TRUE(v.messageRx(answer(true)));
  EXPECT_EQ(queue(v), (std::vector<std::string>{levelAction(), achievementAction(kShared, rowidOf(kShared)),
                                                levelAction()}));
  // One question from opening the screen, one from the second build.
  EXPECT_EQ(network.mCount, 2);
  EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), 1);
}

// Connected and logged in, the queue is worked through on each action done; down, it is dropped.
// Either way the screen is idle after, and a later build starts again.
TEST_F(VictorySharingTest, TheNetworkAndLoginAnswersWalkOrDiscardTheQueue) {
  using Zelvo::KEY_IS_CONNECTED;
  using Zelvo::KEY_IS_LOGGED_IN;
  Screen_Victory& v = won(1, 3, true, {kShared});
  ASSERT_EQ(v.mFacebookActions.size(), 2u);
  // The network answer starts the walk at index 0 but is not consumed: messageRx returns false.
  EXPECT_FALSE(v.messageRx(message(Zelvo::MSG_NETWORK_STATUS, {{KEY_IS_CONNECTED, 1}})));
  EXPECT_EQ(v.mFacebookActionIndex, 0);
  // Each action done moves one on: 0 to 1, then past the last of two, which empties the queue and
  // returns the index to -2.
  EXPECT_FALSE(v.messageRx(message(Zelvo::MSG_FACEBOOK_ACTION_DONE)));
  EXPECT_EQ(v.mFacebookActionIndex, 1);
  EXPECT_FALSE(v.messageRx(message(Zelvo::MSG_NETWORK_STATUS, {{KEY_IS_CONNECTED, 1}})));
  EXPECT_EQ(v.mFacebookActionIndex, 1) << "a walk under way goes on where it is";
  EXPECT_FALSE(v.messageRx(message(Zelvo::MSG_FACEBOOK_ACTION_DONE)));
  EXPECT_EQ(v.mFacebookActionIndex, -2);
  EXPECT_TRUE(v.mFacebookActions.empty());
  EXPECT_FALSE(v.messageRx(message(Zelvo::MSG_FACEBOOK_ACTION_DONE)));
  EXPECT_EQ(v.mFacebookActionIndex, -2) << "an action done while idle starts nothing";
  EXPECT_FALSE(v.messageRx(message(Zelvo::MSG_NETWORK_STATUS, {{KEY_IS_CONNECTED, 0}})))
      << "with nothing queued the network answer is not this screen's";

  // This queue has one action, the level, since the achievement went with the first build.
  ASSERT_TRUE(v.messageRx(answer(true)));
  // The login state is remembered: after this answer a connected network alone can't start the
  // queue, and the later login can.
  EXPECT_FALSE(v.messageRx(message(Zelvo::MSG_FACEBOOK_LOGIN_STATE, {{KEY_IS_LOGGED_IN, 0}})));
  EXPECT_FALSE(v.messageRx(message(Zelvo::MSG_NETWORK_STATUS, {{KEY_IS_CONNECTED, 1}})));
  EXPECT_EQ(v.mFacebookActionIndex, -2) << "not logged in: nothing starts";
  EXPECT_FALSE(v.messageRx(message(Zelvo::MSG_FACEBOOK_LOGIN_STATE, {{KEY_IS_LOGGED_IN, 1}})));
  EXPECT_EQ(v.mFacebookActionIndex, 0);
  // Losing the network in mid-walk is consumed, unlike the other network answers in this test.
  EXPECT_TRUE(v.messageRx(message(Zelvo::MSG_NETWORK_STATUS, {{KEY_IS_CONNECTED, 0}})));
  EXPECT_TRUE(v.mFacebookActions.empty());
  EXPECT_EQ(v.mFacebookActionIndex, -2) << "a dropped queue leaves the screen idle";

  ASSERT_TRUE(v.messageRx(answer(true)));
  v.messageRx(message(Zelvo::MSG_NETWORK_STATUS, {{KEY_IS_CONNECTED, 1}}));
  EXPECT_EQ(v.mFacebookActionIndex, 0) << "a build after a drop is worked through again";
}

TEST_F(VictorySharingTest, TheLoginAnswerStartsAQueueAndKeepsTheLoginState) {
  struct Case {
    int loggedIn;  // 99: no key
    bool queued;
    int index;
    bool notLoggedIn;
  };
  // Only a value above 0 counts as logged in, so -1 and a missing key act like 0. The queue starts
  // at 0 only with both a login and something queued; the login state is kept even with no queue,
  // as the last two cases show.
  const std::vector<Case> cases = {
      {1, true, 0, false},  {2, true, 0, false},   {0, true, -2, true},  {-1, true, -2, true},
      {99, true, -2, true}, {1, false, -2, false}, {0, false, -2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("logged in " + std::to_string(c.loggedIn) + ", queued " + std::to_string(c.queued));
    Screen_Victory& v = won(c.queued ? 1 : 0, 3, true, {});
    const Orvane::Message state =
        c.loggedIn == 99 ? message(Zelvo::MSG_FACEBOOK_LOGIN_STATE)
                         : message(Zelvo::MSG_FACEBOOK_LOGIN_STATE, {{Zelvo::KEY_IS_LOGGED_IN, c.loggedIn}});
    EXPECT_FALSE(v.messageRx(state));
    EXPECT_EQ(v.mFacebookActionIndex, c.index);
    EXPECT_EQ(v.mNotLoggedIn, c.notLoggedIn);
    leave();
  }
}

// The count leaves out the player's own like; a count below zero, or one that comes while the
// screen leaves, is ignored.
TEST_F(VictorySharingTest, TheLikeCountLeavesOutThePlayersOwnLike) {
  struct Case {
    int likes, userLikes;
    bool leaving;
    int count;
    bool userLikesAfter;
  };
  const std::vector<Case> cases = {
      {5, 0, false, 5, false}, {5, 1, false, 4, true},  {0, 1, false, 7, true},
      {1, 1, false, 0, true},  {3, 2, false, 3, false}, {3, 0, true, 7, false},
  };
  Screen_Victory& v = won(0, 1, false, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.likes) + " likes, user " + std::to_string(c.userLikes));
    // 7 is none of the computed counts, so finding it afterwards means the new count was ignored.
    // 0 likes with the player's own gives -1, which is dropped while the player's like is still
    // noted. A user value of 2 is not 1, so 3 stays 3.
    v.mLikeCount = 7;
    v.mLeaving = c.leaving;
    EXPECT_TRUE(v.messageRx(message(Zelvo::MSG_FACEBOOK_LIKES, {{Zelvo::KEY_NUMBER_LIKES, c.likes},
                                                                {Zelvo::KEY_USER_LIKES, c.userLikes}})));
    EXPECT_EQ(v.mLikeCount, c.count);
    EXPECT_EQ(v.mUserLikes, c.userLikesAfter);
  }
  // Set by hand in the last case, so taken back before the screen is closed.
  v.mLeaving = false;
}

// A first like asks before anything is published: the choice is stored only by the answer, yes
// publishes, no opens the profile settings a moment later.
TEST_F(VictorySharingTest, AFirstLikeAsksAndOnlyTheAnswerStoresTheChoice) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    mDialogues.clear();
    mLoads.clear();
    MessageLog network(Zelvo::MSG_QUERY_NETWORK);
    Screen_Victory& v = won(-1, 3, true, {});
    EXPECT_FALSE(v.messageRx(message(Zelvo::MSG_FACEBOOK_LIKE_RESULT, {{Zelvo::KEY_LIKE_SUCCESSFUL, 1}})));
    frame();
    ASSERT_EQ(mDialogues.size(), 1u);
    EXPECT_EQ(mDialogues[0]["ID"].asInt(), 19);
    EXPECT_EQ(mDialogues[0]["Header"].asString(), Orvane::TextManager::getString("FB_POST_PROMPT_TITLE"));
    EXPECT_EQ(mDialogues[0]["Body"].asString(), Orvane::TextManager::getString("FB_POST_PROMPT_BODY"));
    EXPECT_EQ(mDialogues[0]["Header"].asString().find("*S*"), std::string::npos)
        << "the prompt has its texts";
    EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), -1) << "nothing is stored before the answer";
    EXPECT_TRUE(v.messageRx(answer(yes)));
    EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), yes ? 1 : 0);
    // Opening with no choice made asks nothing, so this one question comes from the yes.
    EXPECT_EQ(network.mCount, yes ? 1 : 0);
    EXPECT_EQ(queue(v), yes ? std::vector<std::string>(1, levelAction()) : std::vector<std::string>());
    // The settings open between 0.05 and 0.15 seconds after a no; after a yes they must not open
    // at all.
    run(v, 0.05f);
    EXPECT_FALSE(asked(Zelvo::ST_SettingsProfile));
    run(v, 0.1f);
    settle();
    EXPECT_EQ(asked(Zelvo::ST_SettingsProfile), !yes);
    leave();
  }
}

// Once the choice is made a like asks nothing; a failed like gives the share button back.
TEST_F(VictorySharingTest, ALikeResultAsksOnlyOnceAndAFailureShowsTheShareButton) {
  struct Case {
    int choice;
    int success;  // 99: no key
    bool asks;
    bool buttonBack;
  };
  // Success asks only while the choice is still -1. An explicit 0 brings the button back; a
  // missing key does neither.
  const std::vector<Case> cases = {
      {0, 1, false, false}, {1, 1, false, false},   {-1, 0, false, true},
      {1, 0, false, true},  {-1, 99, false, false}, {-1, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("choice " + std::to_string(c.choice) + ", success " + std::to_string(c.success));
    mDialogues.clear();
    Screen_Victory& v = won(c.choice, 1, false, {});
    // Sharing first hides the button, so a visible one later can only come from the like result.
    v.handleEvent(160, Orvane::Widget::WidgetActionRet(), widget(v, 160));
    ASSERT_FALSE(widget(v, 160)->mVisible);
    const Orvane::Message result =
        c.success == 99 ? message(Zelvo::MSG_FACEBOOK_LIKE_RESULT)
                        : message(Zelvo::MSG_FACEBOOK_LIKE_RESULT, {{Zelvo::KEY_LIKE_SUCCESSFUL, c.success}});
    EXPECT_FALSE(v.messageRx(result));
    frame();
    EXPECT_EQ(mDialogues.size(), c.asks ? 1u : 0u);
    EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), c.choice);
    EXPECT_EQ(widget(v, 160)->mVisible, c.buttonBack);
    EXPECT_EQ(widget(v, 160)->mEnabled, c.buttonBack);
    leave();
  }
}

// The button sends the capture request with the level's name in the shipped text, and stays
// away while the share is under way.
TEST_F(VictorySharingTest, TheShareButtonAsksForACaptureWithTheTwoTexts) {
  MessageLog captures(Zelvo::MSG_SAVE_SCREENSHOT);
  Screen_Victory& v = won(0, 2, false, {});
  v.handleEvent(160, Orvane::Widget::WidgetActionRet(), widget(v, 160));
  ASSERT_EQ(captures.mLists.size(), 1u);
  // Written out rather than looked up, so a lost placeholder or a changed script text fails here.
  EXPECT_EQ(captures.mLists[0][Zelvo::KEY_TITLE].asString(), "Share this level");
  EXPECT_EQ(captures.mLists[0][Zelvo::KEY_SHARE_MESSAGE].asString(),
            "I am playing " + Orvane::TextManager::getString("LEVEL") + ". Can you dig it?");
  EXPECT_FALSE(widget(v, 160)->mVisible);
  EXPECT_FALSE(widget(v, 160)->mEnabled);
}

TEST_F(VictorySharingTest, APostSentOrAShareDoneEarnsTheSharingAchievement) {
  for (int id : {Zelvo::MSG_WEIBO_SENT, Zelvo::MSG_SHARE_DONE}) {
    SCOPED_TRACE(id);
    // won() puts every achievement back to 0, so the second message has to earn it anew.
    Screen_Victory& v = won(0, 1, false, {});
    // Cleared after the screen opens, so that the one notice counted below comes from the message.
    sNotifications.clear();
    EXPECT_FALSE(v.messageRx(message(id)));
    EXPECT_EQ(achievements()->mAchievementMap.at(kShared)->percentComplete, 100);
    ASSERT_EQ(sNotifications.size(), 1u);
    EXPECT_NE(sNotifications[0].find(Orvane::TextManager::getString(kShared)), std::string::npos);
    leave();
  }
}

}  // namespace
}  // namespace ZelvoTest
