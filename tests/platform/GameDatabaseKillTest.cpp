// A game killed in the middle of its database work: a child process runs a first run, an upgrade,
// a replacement or a reset and is SIGKILLed just before each of its writes and syncs and at each
// moment around the copy and the rename; the next start must find a readable database of the old
// or the new version, with the player's progress where it should be.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "FaultVfs.h"
#include "GameDatabaseFixture.h"
#include "IO/DatabaseManager.h"
#include "game/SharedConstants.h"
#include "shell/GameDatabaseOperations.h"

namespace {

namespace fs = std::filesystem;
using ZelvoPlatform::GameDatabaseOperations;

// The suite name ends in DeathTest so gtest runs it first in its process: no thread another case
// started can hold a lock across the fork.
class GameDatabaseKillDeathTest : public ZelvoTest::GameDatabaseFixture {
protected:
  typedef std::function<void(GameDatabaseOperations&)> Work;

  void SetUp() override {
    GameDatabaseFixture::SetUp();
    makeBundle(3);
    writeShippedScripts();
  }

  // Runs the work in a child that dies at event killAt (0: never); returns the events counted
  // when it was not killed, 0 when it was, -1 when it ended some other way.
  int runChild(const Work& work, int killAt) {
    return ZelvoTest::FaultVfs::runInChild(killAt, [&work](ZelvoTest::FaultVfs& vfs) {
      GameDatabaseOperations operations;
      operations.mFileStageHook = [&vfs](GameDatabaseOperations::FileStage) { vfs.event(); };
      work(operations);
    });
  }

  // Kills the work at every one of its events; `prepare` makes the starting files each time and
  // `check` judges what a kill left, before and after the next start.
  void killAtEveryEvent(const std::function<void()>& prepare, const Work& work,
                        const std::function<void()>& check) {
    prepare();
    const int events = runChild(work, 0);
    ASSERT_GT(events, 0);
    for (int killAt = 1; killAt <= events; ++killAt) {
      SCOPED_TRACE("killed before event " + std::to_string(killAt) + " of " + std::to_string(events));
      fs::remove_all(mLibrary);
      fs::create_directories(mLibrary);
      prepare();
      ASSERT_EQ(0, runChild(work, killAt));
      check();
      upgrade();
      EXPECT_EQ(3, versionOf(mUser, mUserKey));
      EXPECT_FALSE(fs::exists(mUser + "-journal"));
    }
  }

  void expectVersionIn(int low, int high) {
    const int version = versionOf(mUser, mUserKey);
    EXPECT_TRUE(version >= low && version <= high) << "version " << version;
  }
};

TEST_F(GameDatabaseKillDeathTest, AFirstRunLeavesNoDatabaseOrTheWholeCopy) {
  killAtEveryEvent(
      [] {}, [this](GameDatabaseOperations& operations) { operations.updateDatabaseAt(mUser, mBundle); },
      [this]() { EXPECT_TRUE(!fs::exists(mUser) || versionOf(mUser, mUserKey) == 3); });
}

TEST_F(GameDatabaseKillDeathTest, AnUpgradeLeavesTheOldOrTheNewVersionWithTheProgress) {
  killAtEveryEvent([this] { makeUser(1); },
                   [this](GameDatabaseOperations& operations) { upgrade(operations); },
                   [this]() {
                     expectVersionIn(1, 3);
                     EXPECT_EQ(kProgressStars, starsOfLevelOne(mUser));
                   });
  EXPECT_EQ(kProgressStars, starsOfLevelOne(mUser));
}

TEST_F(GameDatabaseKillDeathTest, AReplacementKeepsTheUnreadableFileAside) {
  const std::string garbage(4096, '\x5a');
  killAtEveryEvent(
      [this, &garbage] { writeFile(mUser, garbage); },
      [this](GameDatabaseOperations& operations) { operations.updateDatabaseAt(mUser, mBundle); },
      [this, &garbage]() {
        // The garbage is still at P, or aside, or both have gone by a complete rename.
        const bool atUser = readBytes(mUser) == garbage;
        const bool aside =
            fs::exists(mUser + ".unreadable-1") && readBytes(mUser + ".unreadable-1") == garbage;
        EXPECT_TRUE(atUser || aside);
      });
}

TEST_F(GameDatabaseKillDeathTest, AResetLeavesTheOldProgressOrTheFreshCopy) {
  killAtEveryEvent([this] { makeUser(3); },
                   [this](GameDatabaseOperations& operations) {
                     operations.resetDatabaseAt(mUser, mBundle);
                     Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
                   },
                   [this]() {
                     EXPECT_EQ(3, versionOf(mUser, mUserKey));
                     const int stars = starsOfLevelOne(mUser);
                     EXPECT_TRUE(stars == kProgressStars || stars == 0) << stars;
                   });
}

}  // namespace
