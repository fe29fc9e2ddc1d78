// The collectible: ownership from the game database, exposure and its one report, the fade of a
// normal item and of a ghost, and fluids passing through.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "IO/DatabaseManager.h"
#include "world/objects/Collectible.h"
#include "ObjectStepFixture.h"
#include "fluids/ParticleDescription.h"
#include "ReportRecorder.h"
#include "game/SharedConstants.h"

using Orvane::Vector2;
using Zelvo::Collectible;
using ZelvoTest::props;
using ZelvoTest::ReportRecorder;

namespace {

// Runs collectibles against a small game database made for each test, and follows them from
// ownership lookup to removal. Setup writes the tables through sqlite3 directly, closes that
// connection and opens the file again under the id of the game database, which has to happen
// before an item is initialised. An item that its table marks as unlocked becomes a ghost, which
// changes its tint and halves its fade. The recorder is attached after init and belongs to the
// latest item.
class CollectibleTest : public ZelvoTest::ObjectStepTest {
protected:
  void SetUp() override {
    ObjectStepTest::SetUp();
    // A fatal failure in the base setup ends that function but not this one, so it has to be asked
    // for.
    if (HasFatalFailure()) return;
    const std::string path = ZelvoTest::testOutputDir() + "/collectibles.db";
    // A file left by an earlier test would make CREATE TABLE fail.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK,
              sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    // The result is kept and checked after the close, because a failed assert returns at once and
    // would leave the connection open. The rows give col_boot opposite answers: locked in
    // CollectibleInfo, unlocked in EvilObjectInfo.
    const int made =
        sqlite3_exec(db,
                     "CREATE TABLE CollectibleInfo (ID INTEGER, Unlocked INTEGER, BaseName TEXT);"
                     "CREATE TABLE EvilObjectInfo (ID INTEGER, Unlocked INTEGER, Basename TEXT);"
                     "INSERT INTO CollectibleInfo VALUES (1, 1, 'col_duck'), (2, 0, 'col_boot');"
                     "INSERT INTO EvilObjectInfo VALUES (1, 1, 'col_boot');",
                     nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(SQLITE_OK, made);
    ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(path, ZC::GAME_DB_ID));
  }
  void TearDown() override {
    // The database is closed before the base fixture is taken down, in the reverse order of setup.
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    ObjectStepTest::TearDown();
  }

  Collectible& item(const Orvane::PropertyList& level) {
    Collectible& c = adopt(new Collectible(Vector2(0, 0), 0, Vector2(1, 1)));
    c.init("/Zelvo/Objects/col_gem.hs", level, Orvane::SharedPtr<Orvane::Callback>());
    mCollected = ReportRecorder<Collectible::CollectedCallbackData>::into(c.mCollectedCallback);
    return c;
  }

  ReportRecorder<Collectible::CollectedCallbackData>* mCollected = nullptr;
};

TEST_F(CollectibleTest, OwnedItemsAreGhosts) {
  struct Case {
    const char* name;
    Orvane::PropertyList level;
    bool ghost;
  } cases[] = {
      {"owned", props({{"CollectibleID", "col_duck"}}), true},
      {"not owned", props({{"CollectibleID", "col_boot"}}), false},
      {"no row", props({{"CollectibleID", "col_hat"}}), false},
      {"a quote in the id", props({{"CollectibleID", "x' OR '1'='1"}}), false},
      {"vroon table", props({{"VroonMode", "1"}, {"CollectibleID", "col_boot"}}), true},
      {"vroon, no row", props({{"VroonMode", "1"}, {"CollectibleID", "col_duck"}}), false},
  };
  // VroonMode swaps the table, so col_boot turns into a ghost and col_duck, which has no row
  // there, does not. The id with quotes has to be taken as a plain name without a row; pasted into
  // the query text, its OR would match rows that have nothing to do with it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Collectible& col = item(c.level);
    EXPECT_EQ(c.ghost, col.mGhost);
    const Orvane::Color expected = c.ghost ? Collectible::GHOST_COLOR : Collectible::NORMAL_COLOR;
    EXPECT_EQ(expected.r, col.mBackSprites[1].sprite->getTint().r);
    EXPECT_EQ(c.ghost ? 0.5f : 1.0f, col.mFadeFactor);
  }
}

TEST_F(CollectibleTest, FullyExposedTwiceReportsOnceAndFades) {
  struct Case {
    const char* id;
    int firstFade;
  } cases[] = {{"col_boot", 255}, {"col_duck", 127}};
  // The ghost's fade factor of 0.5 gives 0.5 x 255 = 127.5, cut to 127.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Collectible& col = item(props({{"CollectibleID", c.id}}));
    col.setExposed(Collectible::ES_Fully);
    col.setExposed(Collectible::ES_Fully);
    step(1);
    EXPECT_EQ(1u, mCollected->records.size());
    EXPECT_EQ(&col, mCollected->records[0].collectible);
    // An update of zero length lets the tints be read at the start of the fade without using up
    // its time.
    col.update(0);
    EXPECT_EQ(c.firstFade, col.mBackSprites[0].sprite->getTint().a);
    EXPECT_EQ(0, col.mBackSprites[1].sprite->getTint().a);
    // Exposure during the fade must not start a second report; the count is checked again after
    // the item is gone.
    col.setExposed(Collectible::ES_Fully);
    for (int i = 0; i < 62; ++i) step(1);
    EXPECT_TRUE(col.mCollected);
    EXPECT_TRUE(col.mFlaggedForRemoval);
    EXPECT_EQ(1u, mCollected->records.size());
  }
}

TEST_F(CollectibleTest, PartlyExposedItWobblesAndFluidsPassThrough) {
  Collectible& col = item(Orvane::PropertyList());
  col.setExposed(Collectible::ES_Partly);
  step(6);
  EXPECT_NE(0.0f, col.mBackSprites[1].sprite->getLocalAngle());
  EXPECT_TRUE(mCollected->records.empty());
  // The flag starts true, so the handler has to clear it. The fluids pointer is null, so this call
  // works as long as the handler leaves the fluids alone.
  bool remove = true;
  col.particleHasCollided(nullptr, Zelvo::ParticleDescription(ZC::FT_WATER, 0), 0, remove);
  EXPECT_FALSE(remove);
}

}  // namespace
