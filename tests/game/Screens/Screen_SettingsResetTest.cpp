// The reset confirmation: the press order (right orders open the question, wrong ones start over
// with the sounds that say so), the reset the yes runs and its order, the notice's back key, the
// bounce of pressed buttons and the way back.
#include "screens/menus/Screen_SettingsReset.h"

#include <string>
#include <vector>

#include "Animation/CurveManager.h"
#include "settings/GameSettings.h"
#include "screens/Screen_Dialogue.h"
#include "SettingsFixture.h"
#include "Utilities/AchievementManager.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_SettingsReset;

// Right and wrong presses are both derived from the screen's own table, so the tests keep working
// when the order itself changes.
const int* const kOrder = Screen_SettingsReset::RESET_ORDER;

// Any button but the expected one.
int wrongFor(int index) {
  // Stays within 0 to 2 and never returns its argument: 0 gives 1, 2 gives 0.
  return (index + 1) % 3;
}

// Keeps, for each message the reset sends, the first achievement's progress when it arrived.
class ResetWatch : public Orvane::MessageReceiver {
public:
  ResetWatch() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    // The progress has to be read at the moment of arrival, because the reset changes it between
    // the two messages. Index 0 is read unchecked, so achievements must be loaded before a watch
    // is made.
    if (message.mId == Zelvo::MSG_RESET_DATABASE || message.mId == Zelvo::MSG_FACEBOOK_LOGOUT)
      mSeen.push_back(
          {message.mId, Orvane::AchievementManager::getInstancePtr()->mAchievements[0].percentComplete});
    // False leaves the message unconsumed: the watch observes the reset without taking part in it.
    return false;
  }
  // Message id and progress, in order of arrival.
  std::vector<std::pair<int, float> > mSeen;
};

class ResetTest : public SettingsTest {
protected:
  Screen_SettingsReset* reset() { return screen<Screen_SettingsReset>(Zelvo::ST_SettingsReset); }
  // The backdrop goes below the reset screen because the way back is expected to end on it.
  void open() {
    push({Zelvo::ST_SettingsBackground});
    push({Zelvo::ST_SettingsReset});
  }
  // The frame after the tap lets a question opened by it reach the stack before questionOpen()
  // looks there.
  void press(int index) {
    tap(reset(), Screen_SettingsReset::W_FirstOrderButton + index);
    frame();
  }
  static bool questionOpen() {
    return Orvane::ScreenManager::getScreenWithName(Zelvo::ST_Dialogue) != nullptr;
  }
  // Pops whatever is on top, so call it only while questionOpen() holds; otherwise the reset
  // screen itself would go.
  void closeQuestion() {
    Orvane::ScreenManager::popScreen(true);
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
};

TEST_F(ResetTest, OnlyTheWholeOrderOpensTheQuestion) {
  const std::vector<int> order(kOrder, kOrder + Screen_SettingsReset::kOrderLength);
  std::vector<int> lastWrong = order;
  lastWrong.back() = wrongFor(order.back());
  // Five presses: the first leaves the count at 0, so the four that follow still make a whole
  // order.
  std::vector<int> wrongThenOrder = {wrongFor(order[0])};
  wrongThenOrder.insert(wrongThenOrder.end(), order.begin(), order.end());
  // Seven presses, with the count running 1, 2, 0 and then through the whole order again. The
  // break has to drop the two right presses, or the full order after it would be out of step.
  std::vector<int> brokenThenOrder = {order[0], order[1], wrongFor(order[2])};
  brokenThenOrder.insert(brokenThenOrder.end(), order.begin(), order.end());
  const struct {
    const char* name;
    std::vector<int> presses;
    bool opens;
    // The count left when all presses are done. A completed order puts it back to 0, so one more
    // right press gives 1, while three right presses without the fourth stay at 3.
    int countAfter;
  } cases[] = {
      {"the order", order, true, 0},
      {"the order and one more",
       [&] {
         std::vector<int> p = order;
         p.push_back(order[0]);
         return p;
       }(),
       true, 1},
      {"last press wrong", lastWrong, false, 0},
      {"three of four", std::vector<int>(order.begin(), order.end() - 1), false, 3},
      {"a wrong first press changes nothing", wrongThenOrder, true, 0},
      {"a broken order starts over", brokenThenOrder, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    // Remembers that the question appeared at any point, since it is closed at once so that the
    // remaining presses reach the reset screen.
    bool opened = false;
    for (int index : c.presses) {
      press(index);
      if (questionOpen()) {
        opened = true;
        closeQuestion();
      }
    }
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(reset()->mCorrectPresses, c.countAfter);
    // Empties the stack so that the next case starts on a new reset screen with no presses
    // counted.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

// With the order's first two entries correct, a third press that is the order's first entry but
// not its third breaks the order and does not start a new one.
TEST_F(ResetTest, TheWrongPressIsNotTheFirstOfANewTry) {
  open();
  press(kOrder[0]);
  press(kOrder[1]);
  // An order starting 0, 1, 2 is broken with 0, which would count as 1 if the break also began a
  // new try. If the third entry equals the first, as in 0, 1, 0, pressing the first would be
  // right, so another wrong button stands in.
  const int third = kOrder[2] != kOrder[0] ? kOrder[0] : wrongFor(kOrder[2]);
  press(third);
  EXPECT_EQ(reset()->mCorrectPresses, 0);
}

TEST_F(ResetTest, PressesSoundAClickAndABrokenOrderTheSecondErrorSound) {
  open();
  // Music is stopped first so that effectHeard() has only the press sounds to report.
  manager()->stopMusic();
  play(0.2f);
  // The steps run on one screen and build on each other. The wrong press at count 0 only clicks;
  // the next two raise the count to 2, so the last one has something to break and gives 1012
  // instead of 10.
  const struct {
    const char* name;
    int index;
    int heard;
  } steps[] = {
      {"wrong first press", wrongFor(kOrder[0]), 10},
      {"first right press", kOrder[0], 10},
      {"second right press", kOrder[1], 10},
      {"broken order", wrongFor(kOrder[2]), 1012},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    tap(reset(), Screen_SettingsReset::W_FirstOrderButton + s.index);
    EXPECT_EQ(effectHeard(), s.heard);
  }
}

TEST_F(ResetTest, TheQuestionAsksWithItsTextsAndOnlyItsYesResets) {
  Orvane::AchievementManager* achievements = Orvane::AchievementManager::getInstancePtr();
  achievements->loadAchievements(ZC::GAME_DB_ID, "Achievements");
  ASSERT_FALSE(achievements->mAchievements.empty());
  const std::string first = achievements->mAchievements[0].id;
  // The shell confirms the new database with success 1, the answer that lets the rest of the reset
  // go ahead.
  mShell.answer(Zelvo::MSG_RESET_DATABASE, Zelvo::MSG_DATABASE_RESET, Zelvo::KEY_SUCCESS, 1);
  open();
  mShell.clear();
  for (int i = 0; i < Screen_SettingsReset::kOrderLength; ++i) press(kOrder[i]);
  ASSERT_TRUE(questionOpen());
  auto* question = screen<Zelvo::Screen_Dialogue>(Zelvo::ST_Dialogue);
  EXPECT_EQ(question->mDialogueType, Zelvo::DT_YesNo);
  // The id ties an answer to its dialogue: 0 is the question, 1 the notice shown after the reset.
  EXPECT_EQ(question->mID, 0);
  EXPECT_EQ(question->mHeader, "en ARE_YOU_SURE");
  EXPECT_EQ(question->mBody, "en CANNOT_BE_UNDONE");
  closeQuestion();

  // Answers that are not the yes of this question leave everything as it is.
  achievements->reportAchievement(first, 50.0f, false);
  // Each entry misses in one way: the wrong answer with the question's id, or a yes carrying
  // another id, including the notice's 1. Both message and id have to match before anything is
  // reset.
  const struct {
    int message;
    int id;
  } others[] = {{Zelvo::MSG_DIALOGUE_NO, 0},
                {Zelvo::MSG_DIALOGUE_YES, 4},
                {Zelvo::MSG_DIALOGUE_BACK, 0},
                {Zelvo::MSG_DIALOGUE_YES, 1}};
  for (const auto& o : others) {
    SCOPED_TRACE(std::to_string(o.message) + " " + std::to_string(o.id));
    // Counts the broadcast only if it got past the screen, so 1 means the screen left it alone and
    // 0 means it was consumed.
    MessageLog after(o.message);
    broadcast(o.message, Zelvo::KEY_DIALOGUE_ID, o.id);
    EXPECT_EQ(after.mCount, 1) << "not consumed";
    // Gives a dialogue pushed by mistake the chance to appear before the check that none is open.
    frame();
    EXPECT_FALSE(questionOpen());
    EXPECT_EQ(mShell.count(Zelvo::MSG_RESET_DATABASE), 0);
    EXPECT_FLOAT_EQ(achievements->mAchievements[0].percentComplete, 50.0f);
  }

  ResetWatch watch;
  MessageLog after(Zelvo::MSG_DIALOGUE_YES);
  broadcast(Zelvo::MSG_DIALOGUE_YES, Zelvo::KEY_DIALOGUE_ID, 0);
  EXPECT_EQ(after.mCount, 0) << "consumed";
  // Progress stood at 50 before the yes. Seeing 50 with the first message and 0 with the second
  // places the clearing between the database reset and the log-out.
  ASSERT_EQ(watch.mSeen.size(), 2u);
  EXPECT_EQ(watch.mSeen[0].first, Zelvo::MSG_RESET_DATABASE);
  EXPECT_FLOAT_EQ(watch.mSeen[0].second, 50.0f) << "the database goes first";
  EXPECT_EQ(watch.mSeen[1].first, Zelvo::MSG_FACEBOOK_LOGOUT);
  EXPECT_FLOAT_EQ(watch.mSeen[1].second, 0.0f) << "achievements cleared before the log-out";
  // Reads the row itself, because clearing the achievements must reach the database and not just
  // the list in memory.
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "PercentComplete", "Achievements", "ID = ?", "",
                               Orvane::SQLBindings{first});
  ASSERT_TRUE(row.next());
  EXPECT_EQ(row.getIntAtIndex(0), 0);
  frame();
  ASSERT_TRUE(questionOpen());
  auto* notice = screen<Zelvo::Screen_Dialogue>(Zelvo::ST_Dialogue);
  EXPECT_EQ(notice->mDialogueType, Zelvo::DT_Ok);
  EXPECT_EQ(notice->mID, 1);
  EXPECT_EQ(notice->mHeader, "en RESET");
  EXPECT_EQ(notice->mBody, "en GAME_IS_RESET");
}

// Unless the shell says the new database is in place, nothing else is reset: the achievements
// keep their progress in memory and in the database, the social network stays logged in, and the
// notice says that the game was not reset.
TEST_F(ResetTest, AResetTheShellCouldNotDoClearsNothingAndSaysSo) {
  // The last case sends a 1 under a different key: an answer counts as success only when the
  // outcome is stored under KEY_SUCCESS.
  const struct {
    const char* name;
    const char* key;  // of the shell's answer; null: no answer
    int value;
  } cases[] = {
      {"no answer", nullptr, 0},
      {"the copy failed", Zelvo::KEY_SUCCESS, 0},
      {"an answer without the outcome", "other", 1},
  };
  Orvane::AchievementManager* achievements = Orvane::AchievementManager::getInstancePtr();
  achievements->loadAchievements(ZC::GAME_DB_ID, "Achievements");
  ASSERT_FALSE(achievements->mAchievements.empty());
  const std::string first = achievements->mAchievements[0].id;
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case without an answer comes first, before this test has given the shell any answer to
    // send.
    if (c.key) mShell.answer(Zelvo::MSG_RESET_DATABASE, Zelvo::MSG_DATABASE_RESET, c.key, c.value);
    achievements->reportAchievement(first, 50.0f, false);
    mShell.clear();
    // The yes is broadcast directly, without entering the order, since the screen acts on the
    // message and its id.
    broadcast(Zelvo::MSG_DIALOGUE_YES, Zelvo::KEY_DIALOGUE_ID, 0);
    EXPECT_EQ(mShell.count(Zelvo::MSG_RESET_DATABASE), 1);
    EXPECT_EQ(mShell.count(Zelvo::MSG_FACEBOOK_LOGOUT), 0);
    EXPECT_FLOAT_EQ(achievements->mAchievements[0].percentComplete, 50.0f);
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "PercentComplete", "Achievements", "ID = ?", "",
                                 Orvane::SQLBindings{first});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.getIntAtIndex(0), 50);
    frame();
    ASSERT_TRUE(questionOpen());
    auto* notice = screen<Zelvo::Screen_Dialogue>(Zelvo::ST_Dialogue);
    EXPECT_EQ(notice->mDialogueType, Zelvo::DT_Ok);
    EXPECT_EQ(notice->mHeader, "en RESET");
    EXPECT_EQ(notice->mBody, Orvane::TextManager::getString("GAME_NOT_RESET"));
    // Its back key is not the reset notice's: nothing is stored for it.
    EXPECT_NE(notice->mID, Screen_SettingsReset::DI_Notice);
    closeQuestion();
  }
}

TEST_F(ResetTest, OnlyTheNoticesBackKeyStoresTheLanguageAgain) {
  // The first two cases each get one half right, the notice's id or the back message; only both
  // together store the language.
  const struct {
    int message;
    int id;
    bool stored;
  } cases[] = {
      {Zelvo::MSG_DIALOGUE_THIRD_BUTTON, 1, false},
      {Zelvo::MSG_DIALOGUE_BACK, 0, false},
      {Zelvo::MSG_DIALOGUE_BACK, 1, true},
  };
  open();
  // Set after opening and different from the row's ENGLISH_NTSC, so a store by the screen shows up
  // in the row.
  Orvane::TextManager::mCurrentLanguage = Orvane::CHINESE_TRADITIONAL;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.id));
    // Puts the row back before each case, so a change can only come from that case's broadcast.
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID,
        "UPDATE PlayerData SET EventStringValue = 'ENGLISH_NTSC' WHERE EventName = 'PreferredLanguage'"));
    MessageLog after(c.message);
    broadcast(c.message, Zelvo::KEY_DIALOGUE_ID, c.id);
    EXPECT_EQ(after.mCount, c.stored ? 0 : 1);
    EXPECT_EQ(preferredLanguage(), c.stored
                                       ? Orvane::TextManager::languageToString(Orvane::CHINESE_TRADITIONAL)
                                       : std::string("ENGLISH_NTSC"));
  }
}

TEST_F(ResetTest, APressedButtonBouncesAlongTheCurveForAShortWhile) {
  open();
  ASSERT_TRUE(reset()->mCurveLoaded);
  const Orvane::Curve* curve = reset()->mCurve.get();
  Orvane::Widget* button = reset()->mWidgetMgr->getWidget(31);
  ASSERT_NE(button, nullptr);
  tap(reset(), 31);
  const struct {
    // The last step would take the timer from 0.2 to 0.5, but it stops at 0.4, the end of the
    // bounce.
    float dt;
    float at;  // the timer after the step
  } steps[] = {{0.1f, 0.1f}, {0.1f, 0.2f}, {0.3f, 0.4f}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.at);
    reset()->update(s.dt, true);
    const float v = curve->evaluate(s.at / Screen_SettingsReset::kPressLength);
    // Width and height move against each other and add up to 2: a curve value of 0 gives 0.75 by
    // 1.25, and 1 gives the normal 1 by 1.
    EXPECT_NEAR(button->getLocalScale().x, 0.75f + 0.25f * v, 1e-4f);
    EXPECT_NEAR(button->getLocalScale().y, 0.75f + 0.25f * (2 - v), 1e-4f);
  }
  // No bounce yields 2 by 2, so this scale survives only if update() no longer writes to the
  // button.
  button->setLocalScale(Orvane::Vector2(2, 2));
  reset()->update(0.1f, true);
  EXPECT_EQ(button->getLocalScale(), Orvane::Vector2(2, 2)) << "a finished bounce is left alone";
  // The finished timer keeps its entry; it is not removed from the container.
  EXPECT_EQ(reset()->mPressTimers.size(), 1u);
}

TEST_F(ResetTest, LeavingPullsTheCloudCopyOnlyWithSyncOnAndBackLeadsToTheOptionsOnce) {
  // The setting's value doubles as the expected number of pull messages: none with sync off, one
  // with it on.
  for (int sync : {0, 1}) {
    SCOPED_TRACE(sync);
    setSetting("CloudSync", sync);
    open();
    // Drops what opening the screen sent, so the counts below cover only the way out.
    mShell.clear();
    tap(reset(), Screen_SettingsReset::W_Back);
    // A second request to leave, made before settle() finishes the first; it must not bring up
    // another options screen.
    reset()->backKeyPressed();
    settle();
    EXPECT_EQ(stackNames(), (std::vector<unsigned int>{Zelvo::ST_SettingsBackground, Zelvo::ST_Settings}));
    EXPECT_EQ(mShell.count(Zelvo::MSG_PULL_CLOUD_PLAYER_DATA), sync);
    EXPECT_EQ(mShell.count(Zelvo::MSG_SCREEN_SHOWN), 1) << "one options screen";
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

}  // namespace
}  // namespace ZelvoTest
