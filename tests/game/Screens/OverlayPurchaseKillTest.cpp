// A game killed while it sells a kind, hands it over or refunds it, before each write and sync
// SQLite makes: after the next start (which refunds what is left pending) the balance is the old
// one unless the hand-over had ended, and settling again changes nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "../../platform/FaultVfs.h"
#include "OverlayFixture.h"
#include "screens/ingame/Screen_MenuOverlay.h"

namespace ZelvoTest {

using Zelvo::Screen_Overlay;

namespace {
const char* const kKey = "purchase test key";
const int kBalance = 100;
const int kHintCost = 20;

// The balance and the pending rows after a start: the database opened under key 1000 and what a
// kill left pending refunded, twice.
struct AfterStart {
  int coins = -1;
  int pending = -1;
  int coinsAfterSecondSettle = -1;
};

AfterStart startAgain(const std::string& path) {
  AfterStart after;
  if (!Orvane::DatabaseManager::openDatabase(path, ZC::GAME_DB_ID)) return after;
  sqlite3_key(Orvane::DatabaseManager::getDatabase(ZC::GAME_DB_ID), kKey, static_cast<int>(std::strlen(kKey)));
  Screen_Overlay::refundPendingPurchases();
  after.coins = GameSettings::getCoins();
  after.pending = Orvane::DatabaseManager::numResults(ZC::GAME_DB_ID, "ID", "PendingPurchases", "");
  Screen_Overlay::refundPendingPurchases();
  after.coinsAfterSecondSettle = GameSettings::getCoins();
  Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  return after;
}
}  // namespace

// Named a death test so gtest runs it first in its process: no thread another case started can
// hold a lock across the fork.
class OverlayPurchaseKillDeathTest : public LevelOverlayTest {};

TEST_F(OverlayPurchaseKillDeathTest, AKilledSaleIsRefundedUnlessTheHandOverEnded) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    int leaveBy;    // the menu's widget that ends the visit
    bool handsOver;  // resuming hands the kind over; the others refund it
  };
  const Case cases[] = {{"resumed", Zelvo::Screen_MenuOverlay::W_Resume, true},
                        {"left by the level select", Zelvo::Screen_MenuOverlay::W_LevelSelect, false}};
  setCost(ZC::PT_HITS, std::to_string(kHintCost));
  ASSERT_TRUE(GameSettings::setCoins(kBalance));
  Orvane::GameScreen* menu = open<Orvane::GameScreen>(Zelvo::ST_MenuOverlay);
  ASSERT_NE(menu, nullptr);

  // The player's database is keyed: the pages written are the cipher's.
  Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  const std::string plain = mDir + "/game.db";
  const std::string pristine = mDir + "/pristine.db";
  const std::string live = mDir + "/keyed.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(plain.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    const std::string sql = "ATTACH DATABASE '" + pristine + "' AS keyed KEY '" + kKey +
                            "'; SELECT sqlcipher_export('keyed'); DETACH DATABASE keyed;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The child opens the database under the counting file system, buys the hints and leaves.
    // It marks the end of the sale and of the visit with an event of its own.
    auto runChild = [&](int killAt, bool saleOnly) {
      fs::remove(live + "-journal");
      fs::copy_file(pristine, live, fs::copy_options::overwrite_existing);
      return FaultVfs::runInChild(killAt, [&](FaultVfs& vfs) {
        if (!Orvane::DatabaseManager::openDatabase(live, ZC::GAME_DB_ID)) _exit(2);
        sqlite3_key(Orvane::DatabaseManager::getDatabase(ZC::GAME_DB_ID), kKey,
                    static_cast<int>(std::strlen(kKey)));
        press(menu, Zelvo::Screen_MenuOverlay::W_BuyFirst);
        if (GameSettings::getCoins() != kBalance - kHintCost) _exit(3);
        vfs.event();
        if (saleOnly) return;
        press(menu, c.leaveBy);
        settle();
        vfs.event();
      });
    };
    const int saleEnd = runChild(0, true);
    const int events = runChild(0, false);
    ASSERT_GT(saleEnd, 2);
    ASSERT_GT(events, saleEnd + 1);
    const int handedOver = c.handsOver ? kBalance - kHintCost : kBalance;
    const AfterStart clean = startAgain(live);
    EXPECT_EQ(clean.coins, handedOver);
    EXPECT_EQ(clean.pending, 0);
    for (int killAt = 1; killAt <= events; ++killAt) {
      SCOPED_TRACE("killed before event " + std::to_string(killAt) + " of " + std::to_string(events));
      ASSERT_EQ(runChild(killAt, false), 0);
      const AfterStart after = startAgain(live);
      EXPECT_EQ(after.pending, 0);
      EXPECT_EQ(after.coinsAfterSecondSettle, after.coins);
      // Until the sale has committed, and through the visit's end, the coins come back; only the
      // end of the hand-over keeps them taken.
      if (killAt <= saleEnd)
        EXPECT_EQ(after.coins, kBalance);
      else if (killAt == events)
        EXPECT_EQ(after.coins, handedOver);
      else
        EXPECT_TRUE(after.coins == kBalance || after.coins == handedOver) << after.coins;
    }
  }
  ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(plain, ZC::GAME_DB_ID));
}

}  // namespace ZelvoTest
