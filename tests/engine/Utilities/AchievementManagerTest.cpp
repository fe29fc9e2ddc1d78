// Achievements over a table in a temporary database: loading, reports written back and
// broadcast to the shell, the notification and the sharing list.
#include "Utilities/AchievementManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "GLTestSupport.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/MessageReceiver.h"
#include "ScreenManagement/Message_AchievementUnlocked.h"
#include "Text/TextManager.h"

namespace {

using Orvane::AchievementManager;

// The key under which the database is opened, loaded from, queried and closed.
const int kAchievementManagerKey = 1000;

// The shell's side of the bridge: every message of category 16, and whether it was id 0.
class ShellRecorder : public Orvane::MessageReceiver {
public:
  ShellRecorder() : MessageReceiver(63) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mCategory == 16 && message.mId == 0) {
      const auto* id =
          message.mProperties.getValueForKey(Orvane::Message_AchievementUnlocked::kPropAchievementIdentifier);
      const auto* percent =
          message.mProperties.getValueForKey(Orvane::Message_AchievementUnlocked::kPropAchievementPercent);
      reports.push_back({id ? id->asString() : "<none>", percent ? percent->asFloat() : -1.0f});
    }
    return false;
  }
  struct Report {
    std::string id;
    float percent;
  };
  std::vector<Report> reports;
};

// The rows are inserted as LATE, FIRST, MID with the sorting groups 9, 1 and 5. Insertion order,
// id order and sorting order therefore all differ, and a load that used the wrong one would show.
class AchievementManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The CREATE TABLE below fails if the table exists, so the directory must not hold the
    // database of an earlier test or run.
    const std::string path = ZelvoTest::testOutputDir() + "/achievements.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    const char* sql =
        "CREATE TABLE Achievements (ID TEXT, Hidden INTEGER, PreEarnedDescription TEXT, EarnedDescription "
        "TEXT,"
        " FacebookDescription TEXT, Image TEXT, Points INTEGER, PercentComplete REAL, SortingGroup INTEGER);"
        "INSERT INTO Achievements VALUES ('ACH_LATE', 0, 'pre L', 'earned L', 'fb L', 'late.png', 5, 0, 9);"
        "INSERT INTO Achievements VALUES ('ACH_FIRST', 1, 'pre F', 'earned F', 'fb F', 'first.png', 10, 25, "
        "1);"
        "INSERT INTO Achievements VALUES ('ACH_MID', 0, 'pre M', 'earned M', 'fb M', 'mid.png', 20, 0, 5);";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // The direct connection is closed before the manager opens the same file.
    sqlite3_close(db);
    ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(path, kAchievementManagerKey));

    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
    // The notification is put together from this prefix and the text stored under the
    // achievement's id. Only ACH_MID gets a text here, so it is the one whose notification is
    // compared.
    Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC]["ACHIEVEMENT_UNLOCKED_PREFIX"] = "Unlocked:";
    Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC]["ACH_MID"] = "Halfway There";
    // Set before loading, since the path of each loaded image starts with it: first.png becomes
    // /Zelvo/Textures/Achievements/first.png.
    manager()->mTextureBasePath = "/Zelvo/Textures/Achievements/";
    manager()->mNotificationCallback = Orvane::SharedPtr<Orvane::Callback>(
        new Orvane::MemberCallback<AchievementManagerTest>(this, &AchievementManagerTest::notified));
    manager()->loadAchievements(kAchievementManagerKey, "Achievements");
  }
  void TearDown() override {
    // The callback holds the address of this fixture while the manager is shared by all tests, so
    // it must be dropped before the fixture is destroyed.
    manager()->mNotificationCallback = Orvane::SharedPtr<Orvane::Callback>();
    Orvane::TextManager::mDictionary.clear();
    Orvane::DatabaseManager::closeDatabase(kAchievementManagerKey);
  }
  static AchievementManager* manager() { return AchievementManager::getInstancePtr(); }
  // The parameters are copied, so the tests can read them after the callback has returned.
  void notified(void* data) {
    mNotifications.push_back(*static_cast<AchievementManager::NotificationParameters*>(data));
  }
  // Reads the percentage from the database and not from the manager's memory, which shows that a
  // report was really written back. An id without a row gives -1.
  static float stored(const std::string& id) {
    Orvane::DatabaseIterator it(kAchievementManagerKey, "PercentComplete", "Achievements", "ID=?", "", {id});
    return it.next() ? it.getFloatAtIndex(0) : -1.0f;
  }
  // The manager's list holds pointers; they are turned into ids so that tests can compare plain
  // strings.
  std::vector<std::string> sharingList() const {
    std::vector<std::string> ids;
    for (const Orvane::Achievement* a : manager()->mCompletedAchievementsToPublishToFacebook)
      ids.push_back(a->id);
    return ids;
  }

  // A member, so it exists before SetUp loads the table.
  ShellRecorder mShell;
  std::vector<AchievementManager::NotificationParameters> mNotifications;
};

TEST_F(AchievementManagerTest, LoadsEveryRowBySortingGroup) {
  const std::vector<Orvane::Achievement>& all = manager()->mAchievements;
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].id, "ACH_FIRST");
  EXPECT_EQ(all[1].id, "ACH_MID");
  EXPECT_EQ(all[2].id, "ACH_LATE");
  EXPECT_EQ(all[0].preEarnedDescription, "pre F");
  EXPECT_EQ(all[0].earnedDescription, "earned F");
  EXPECT_EQ(all[0].facebookDescription, "fb F");
  EXPECT_EQ(all[0].imagePath, "/Zelvo/Textures/Achievements/first.png");
  EXPECT_FLOAT_EQ(all[0].percentComplete, 25.0f);
  EXPECT_EQ(all[0].points, 10);
  EXPECT_TRUE(all[0].hidden);
  EXPECT_FALSE(all[1].hidden);
  ASSERT_EQ(manager()->mAchievementMap.size(), 3u);
  // The map points into the vector and holds no copies, so anything that moves the vector's
  // elements makes the map's pointers invalid.
  EXPECT_EQ(manager()->mAchievementMap["ACH_MID"], &all[1]);
}

TEST_F(AchievementManagerTest, AReportIsStoredBroadcastShownAndListedOnce) {
  EXPECT_TRUE(manager()->reportAchievement("ACH_MID", 50.0f, true));
  EXPECT_TRUE(manager()->reportAchievement("ACH_MID", 100.0f, true));
  // A report is accepted only if the id is known and the percentage differs from the present one.
  // Both refused calls leave no trace: the shell and the notifications below count two, for 50 and
  // 100.
  EXPECT_FALSE(manager()->reportAchievement("ACH_MID", 100.0f, true)) << "the same percentage again";
  EXPECT_FALSE(manager()->reportAchievement("ACH_NONE", 100.0f, true));

  EXPECT_FLOAT_EQ(stored("ACH_MID"), 100.0f);
  ASSERT_EQ(mShell.reports.size(), 2u);
  EXPECT_EQ(mShell.reports[0].id, "ACH_MID");
  EXPECT_FLOAT_EQ(mShell.reports[0].percent, 50.0f);
  EXPECT_FLOAT_EQ(mShell.reports[1].percent, 100.0f);
  ASSERT_EQ(mNotifications.size(), 2u);
  EXPECT_EQ(mNotifications[0].text, "Unlocked: Halfway There");
  EXPECT_FLOAT_EQ(mNotifications[0].duration, 3.0f);
  // Every accepted report adds an entry, the one at 50 percent as well as the one at 100.
  EXPECT_EQ(sharingList(), (std::vector<std::string>{"ACH_MID", "ACH_MID"}));

  manager()->clearCompletedAchievementsToPublishToFacebook();
  EXPECT_TRUE(sharingList().empty());
}

TEST_F(AchievementManagerTest, AQuietReportIsStillBroadcast) {
  // The last argument governs the notification alone. With false the report still reaches the
  // shell and the sharing list.
  EXPECT_TRUE(manager()->reportAchievement("ACH_LATE", 10.0f, false));
  EXPECT_EQ(mShell.reports.size(), 1u);
  EXPECT_TRUE(mNotifications.empty());
  EXPECT_EQ(sharingList(), std::vector<std::string>{"ACH_LATE"});

  // Without a callback nothing is shown, and the rest goes on.
  manager()->mNotificationCallback = Orvane::SharedPtr<Orvane::Callback>();
  EXPECT_TRUE(manager()->reportAchievement("ACH_LATE", 20.0f, true));
  EXPECT_EQ(mShell.reports.size(), 2u);
}

TEST_F(AchievementManagerTest, ThePlatformHearsOnlyOfStartedAchievements) {
  manager()->reportAchievement("ACH_LATE", 40.0f, false);
  // The report above was itself broadcast; it is removed so that only what the next call sends is
  // counted.
  mShell.reports.clear();
  manager()->sendAchievementsToPlatform();
  // ACH_FIRST has 25 from the table and ACH_LATE 40 from the report. ACH_MID is still at 0 and is
  // left out.
  ASSERT_EQ(mShell.reports.size(), 2u);
  EXPECT_EQ(mShell.reports[0].id, "ACH_FIRST") << "in id order";
  EXPECT_FLOAT_EQ(mShell.reports[0].percent, 25.0f);
  EXPECT_EQ(mShell.reports[1].id, "ACH_LATE");
}

TEST_F(AchievementManagerTest, ResetClearsTheTableQuietly) {
  manager()->reportAchievement("ACH_MID", 70.0f, false);
  mShell.reports.clear();
  manager()->resetAchievementProgress();
  // Progress must be gone from the database and from memory, whether it came from the table, like
  // the 25 of ACH_FIRST, or from a report, like the 70 of ACH_MID.
  for (const char* id : {"ACH_FIRST", "ACH_MID", "ACH_LATE"}) {
    EXPECT_FLOAT_EQ(stored(id), 0.0f) << id;
    EXPECT_FLOAT_EQ(manager()->mAchievementMap[id]->percentComplete, 0.0f) << id;
  }
  EXPECT_TRUE(mShell.reports.empty());
  // The reset leaves the sharing list alone; clearing that is a separate call.
  EXPECT_EQ(sharingList(), std::vector<std::string>{"ACH_MID"});
}

TEST_F(AchievementManagerTest, AFailedLoadLeavesNothingToReport) {
  // The fixture has already loaded three achievements. A load that fails drops them instead of
  // keeping the old ones, so even a valid id is refused afterwards.
  manager()->loadAchievements(kAchievementManagerKey, "NoSuchTable");
  EXPECT_TRUE(manager()->mAchievements.empty());
  EXPECT_TRUE(sharingList().empty());
  EXPECT_FALSE(manager()->reportAchievement("ACH_MID", 50.0f, true));
  EXPECT_TRUE(mShell.reports.empty());
}

}  // namespace
