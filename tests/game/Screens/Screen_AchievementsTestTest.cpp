// The achievements test screen: stepping through the table both ways with wrap-around, the
// labels of the shown achievement, and the unlock notification that leaves nothing earned.
#include "screens/editor/Screen_AchievementsTest.h"

#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "Graphics/GUI/Widget_Label.h"
#include "SettingsFixture.h"
#include "Utilities/AchievementManager.h"

namespace ZelvoTest {
namespace {

using Orvane::AchievementManager;
using Zelvo::Screen_AchievementsTest;

// Each test runs on the achievements loaded from the game database, with the fixture's own
// callback in place of the manager's, so every notification lands in mDurations. The manager is
// reached through a single shared instance, so whatever SetUp replaces there has to be put back by
// TearDown.
class AchievementsTestScreenTest : public SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    manager()->loadAchievements(ZC::GAME_DB_ID, "Achievements");
    // Keep the old callback before overwriting it; the new one holds a pointer to this fixture and
    // must not stay installed after the test.
    mSavedCallback = manager()->mNotificationCallback;
    manager()->mNotificationCallback = Orvane::SharedPtr<Orvane::Callback>(
        new Orvane::MemberCallback<AchievementsTestScreenTest>(this, &AchievementsTestScreenTest::notified));
  }
  void TearDown() override {
    manager()->mNotificationCallback = mSavedCallback;
    SettingsTest::TearDown();
  }
  static AchievementManager* manager() { return AchievementManager::getInstancePtr(); }
  // The manager hands over its parameters as an untyped pointer, so the cast must match the type
  // it sends. One entry is added per notification, which lets the tests check both how many came
  // and how long each lasts.
  void notified(void* data) {
    mDurations.push_back(static_cast<AchievementManager::NotificationParameters*>(data)->duration);
  }
  void open() {
    // The main menu goes underneath so that leaving the test screen has something to return to. A
    // failed assertion here ends only open(), not the test that called it.
    push({Zelvo::ST_MainMenu});
    push({Zelvo::ST_AchievementsTest});
    ASSERT_NE(testScreen(), nullptr);
  }
  static void clearStack() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
  Screen_AchievementsTest* testScreen() {
    return screen<Screen_AchievementsTest>(Zelvo::ST_AchievementsTest);
  }
  std::string shownTitle() {
    // A missing label gives a readable mismatch instead of a null dereference.
    return testScreen()->mTitle != nullptr ? testScreen()->mTitle->mText : "no label";
  }

  std::vector<float> mDurations;
  Orvane::SharedPtr<Orvane::Callback> mSavedCallback;
};

TEST_F(AchievementsTestScreenTest, StepsThroughEveryAchievementAndWrapsBothWays) {
  const std::vector<Orvane::Achievement>& table = manager()->mAchievements;
  // With fewer than two entries there would be no index 1 for the "next" case to land on.
  ASSERT_GE(table.size(), 2u);
  const size_t last = table.size() - 1;
  // Expected indexes follow the table size: with 10 achievements, one step back from 0 shows 9,
  // and 10 steps forward end at 0 again. The ids 42 and 5 must leave the index alone.
  const struct {
    const char* name;
    std::vector<int> presses;
    size_t shown;
  } cases[] = {
      {"fresh", {}, 0},
      {"previous from the first", {Screen_AchievementsTest::W_Previous}, last},
      {"next", {Screen_AchievementsTest::W_Next}, 1},
      {"round the table", std::vector<int>(table.size(), Screen_AchievementsTest::W_Next), 0},
      {"next from the last", {Screen_AchievementsTest::W_Previous, Screen_AchievementsTest::W_Next}, 0},
      {"other ids do nothing", {42, 5}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    for (int id : c.presses) tap(testScreen(), id);
    EXPECT_EQ(testScreen()->mCurrent, c.shown);
    // The achievement's id is also the key of its title text.
    EXPECT_EQ(shownTitle(), Orvane::TextManager::getString(table[c.shown].id));
    ASSERT_NE(testScreen()->mPreEarned, nullptr);
    EXPECT_FLOAT_EQ(testScreen()->mPreEarned->mTextScale, Screen_AchievementsTest::kDescriptionScale);
    EXPECT_FLOAT_EQ(testScreen()->mEarned->mTextScale, Screen_AchievementsTest::kDescriptionScale);
    EXPECT_TRUE(testScreen()->mIcon->mBGTexture);
    clearStack();
  }
}

TEST_F(AchievementsTestScreenTest, UnlockShowsTheNotificationLongAndLeavesNothingEarned) {
  // Earned in play before the screen opened: cleared as well.
  manager()->reportAchievement(manager()->mAchievements.back().id, 100.0f, false);
  // Reported with false as the last argument, like the one before; the empty mDurations checked
  // below shows that neither report announced anything.
  manager()->reportAchievement(manager()->mAchievements.front().id, 100.0f, false);
  open();
  // The first is already earned: unlocking it again announces nothing.
  tap(testScreen(), Screen_AchievementsTest::W_Unlock);
  EXPECT_TRUE(mDurations.empty());
  // Partial progress on the second achievement: unlocking from 40 percent must still announce it.
  manager()->reportAchievement(manager()->mAchievements[1].id, 40.0f, false);
  tap(testScreen(), Screen_AchievementsTest::W_Next);
  // The long duration is already in force while the screen is open, before anything is unlocked.
  EXPECT_FLOAT_EQ(manager()->mNotificationDuration, Screen_AchievementsTest::kNotificationSeconds);
  // Drop earlier messages so that the count below covers this unlock alone.
  mShell.clear();
  tap(testScreen(), Screen_AchievementsTest::W_Unlock);
  EXPECT_EQ(mDurations, std::vector<float>{Screen_AchievementsTest::kNotificationSeconds});
  EXPECT_EQ(mShell.count(Zelvo::MSG_ACHIEVEMENT_UNLOCKED), 1);
  for (const Orvane::Achievement& achievement : manager()->mAchievements)
    EXPECT_EQ(achievement.percentComplete, 0.0f) << achievement.id;
  // Progress is held in memory and in the database, so both are checked. COUNT gives a row even
  // when nothing matches, hence next() must succeed.
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "SELECT COUNT(*) FROM Achievements WHERE PercentComplete > 0");
  ASSERT_TRUE(row.next());
  EXPECT_EQ(row.getIntAtIndex(0), 0);

  // Progress made while the screen is open must also be gone after leaving it.
  manager()->reportAchievement(manager()->mAchievements[0].id, 50.0f, false);
  // Two presses before a frame runs: the second must not take the main menu off the stack as well.
  testScreen()->backKeyPressed();
  testScreen()->backKeyPressed();
  frame();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_MainMenu});
  EXPECT_FLOAT_EQ(manager()->mNotificationDuration, Screen_AchievementsTest::kDefaultNotificationSeconds);
  EXPECT_EQ(manager()->mAchievements[0].percentComplete, 0.0f);
}

TEST_F(AchievementsTestScreenTest, ALayoutThatDoesNotLoadLeavesTheScreenBare) {
  // The replacement layout has to be in place before the screen opens. Without widgets, stepping
  // still moves the index from 0 to 1, and drawing must cope with the null labels.
  serveLayout(Screen_AchievementsTest::kLayout, "<NotWidgets/>");
  open();
  EXPECT_EQ(testScreen()->mTitle, nullptr);
  tap(testScreen(), Screen_AchievementsTest::W_Next);
  EXPECT_EQ(testScreen()->mCurrent, 1u);
  drawFrame();
}

}  // namespace
}  // namespace ZelvoTest
