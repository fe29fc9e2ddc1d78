/*
 * Checks the player's progress as GameSettings keeps it in the game database: star and level
 * totals, the coin balance, level scores, the cloud sync rows and the chosen language. The fixture
 * supplies the database together with exec, textValue and intValue, so a test can call a setter
 * and then look with SQL at the row behind it, or plant a value in the row and see what the getter
 * makes of it. Coins pass through an encoding on the way in and out, and their range is kept on
 * both paths. The setters tested against a missing row leave it missing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/cryption/GameEncryptionManager.h"
#include "GameDataFixture.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/MessageReceiver.h"
#include "Text/TextManager.h"
#include "game/ZC.h"

using Zelvo::GameSettings;
using ZelvoTest::GameDataTest;

namespace {

class ProgressTest : public GameDataTest {
protected:
  // Writes the text straight into the row, past the clamp and the encoding of setCoins, so a test
  // can plant what the setter would not store. The text is pasted between single quotes and must
  // not contain one.
  void storeCoinText(const std::string& text) {
    exec("UPDATE CoinsInfo SET Coins='" + text + "' WHERE ID=0");
  }
};

}  // namespace

TEST_F(ProgressTest, StarAndLevelCounts) {
  EXPECT_EQ(7, GameSettings::getStarCount(ZC::SL_ZELVO));  // LP_ONE 6 (bonus included) + LP_TWO 1
  EXPECT_EQ(8, GameSettings::getTotalLevelCount(ZC::SL_ZELVO, false));
  EXPECT_EQ(8, GameSettings::getTotalLevelCount(ZC::SL_ZELVO, true));
  // Three stars to a level: 8 levels give 24, which is also the 15 of LP_ONE plus the 9 of LP_TWO
  // checked further down.
  EXPECT_EQ(24, GameSettings::getTotalStarCount(ZC::SL_ZELVO));
  EXPECT_EQ(2, GameSettings::getStarCount(ZC::SL_VROON));
  EXPECT_EQ(3, GameSettings::getTotalStarCount(ZC::SL_VROON));
  // A storyline without a level pack has nothing to count, not every storyline's levels.
  EXPECT_EQ(0, GameSettings::getStarCount(ZC::SL_BRELLOW));
  EXPECT_EQ(0, GameSettings::getTotalLevelCount(ZC::SL_BRELLOW, false));
  EXPECT_EQ(0, GameSettings::getTotalStarCount(ZC::SL_GRIMBO));

  EXPECT_EQ(1, GameSettings::getStarCountForChapter("LP_TWO"));
  EXPECT_EQ(3, GameSettings::getLevelCountForChapter("LP_TWO"));  // T4 is left out
  EXPECT_EQ(9, GameSettings::getTotalStarCountForChapter("LP_TWO"));
  EXPECT_EQ(15, GameSettings::getTotalStarCountForChapter("LP_ONE"));
  // The name has to be compared as plain text. Pasted into the SQL, its OR part would hold for
  // every row and the count would not be 0.
  EXPECT_EQ(0, GameSettings::getStarCountForChapter("LP_TWO' OR '1'='1"));
}

TEST_F(ProgressTest, CoinLimits) {
  EXPECT_EQ(0, GameSettings::getCoins());  // empty text
  // Each pair is the amount handed to setCoins and the amount that must be kept.
  const std::pair<int, int> stored[] = {{-5, 0}, {123456, 99999}, {500, 500}, {99999, 99999}, {0, 0}};
  for (const auto& s : stored) {
    // True even for -5 and 123456: the result tells that the row was written, not that the amount
    // was kept unchanged.
    EXPECT_TRUE(GameSettings::setCoins(s.first));
    EXPECT_EQ(s.second, GameSettings::getCoins()) << s.first;
    // Decoding the row itself shows that the clamp comes before storing; getCoins alone could not,
    // since it clamps as well.
    EXPECT_EQ(s.second,
              GameEncryptionManager::decrypToInt(textValue("SELECT Coins FROM CoinsInfo WHERE ID=0")));
  }
  // Takes negative numbers despite its name and hands back the clamped amount without touching the
  // stored balance.
  EXPECT_EQ(0, GameSettings::setMaxCoinsWithUInt(-1));
  EXPECT_EQ(99999, GameSettings::setMaxCoinsWithUInt(100000));
  EXPECT_EQ(42, GameSettings::setMaxCoinsWithUInt(42));

  GameSettings::setCoins(99990);
  // 99990 + 20 = 100010 is past the most, so the answer is false, yet the balance still goes up to
  // 99999. False therefore does not mean that nothing was added.
  EXPECT_FALSE(GameSettings::setAddCoins(20));
  EXPECT_EQ(99999, GameSettings::getCoins());
  GameSettings::setCoins(99990);
  // 99990 + 9 lands exactly on 99999, which still fits and so counts as a full success.
  EXPECT_TRUE(GameSettings::setAddCoins(9));
  EXPECT_EQ(99999, GameSettings::getCoins());
  GameSettings::setCoins(30);
  EXPECT_TRUE(GameSettings::setAddCoins(ZC::Star2Coin));
  EXPECT_EQ(40, GameSettings::getCoins());
}

TEST_F(ProgressTest, StoredBalanceIsEncodedAndOutOfRangeTextsAreClamped) {
  GameSettings::setCoins(1234);
  const std::string text = textValue("SELECT Coins FROM CoinsInfo WHERE ID=0");
  // The four digits become a text of 12 characters in which the plain number cannot be found.
  EXPECT_EQ(12u, text.size());
  EXPECT_EQ(std::string::npos, text.find("1234"));

  // Correctly encoded but out of range, so only the clamp in getCoins can bring these two down to
  // 99999 and up to 0.
  storeCoinText(GameEncryptionManager::encryptWithInt(5000000));
  EXPECT_EQ(99999, GameSettings::getCoins());
  storeCoinText(GameEncryptionManager::encryptWithInt(-7));
  EXPECT_EQ(0, GameSettings::getCoins());
  // A text that was never encoded reads as an empty balance.
  storeCoinText("not coins");
  EXPECT_EQ(0, GameSettings::getCoins());
}

// Values a hand edit or a broken copy leaves in the player's database read kept to their ranges,
// each column with one line however often it is read; sane values read as stored, without a word.
TEST_F(ProgressTest, OutOfRangeStoredValuesReadWithinTheirRangesWithOneLine) {
  // The limits are set on the database manager under the database's id and would stay for later
  // tests. The destructor takes them off on every way out, also when an ASSERT in the loop returns
  // early.
  struct LimitsInstalled {
    LimitsInstalled() { GameSettings::limitStoredValues(); }
    ~LimitsInstalled() { Orvane::DatabaseManager::setColumnLimits(ZC::GAME_DB_ID, {}); }
  } limits;
  // Case keeps only a reference to its reader, so these three have to live as long as the table.
  const std::function<int()> chapterStars = [] { return GameSettings::getStarCountForChapter("LP_ONE"); };
  const std::function<int()> timesPlayed = [] {
    return Orvane::DatabaseManager::getPlayerPlayedTime(ZC::GAME_DB_ID, "LevelInfo", "TimesPlayed",
                                                        "Filename=?", Orvane::SQLBindings{"one_1"});
  };
  const std::function<int()> coins = [] { return GameSettings::getCoins(); };
  struct Case {
    const char* name;
    std::string sql;
    Orvane::SQLBindings bindings;
    const std::function<int()>& read;
    int expected;
    const char* line;  // null: no line at all
  };
  // 10 << 20 is 10485760, the byte count the expected line names.
  const std::string tooLong(10 << 20, 'A');
  // For the star cases the other levels of LP_ONE add up to 3, so a first level read as 0 gives 3,
  // read as 3 gives 6, and the sane 2 gives 5.
  const Case cases[] = {
      // LP_ONE holds 3 + 2 + 1 stars besides the first level's.
      {"stars far below",
       "UPDATE LevelInfo SET Stars=-100000 WHERE ID=1",
       {},
       chapterStars,
       3,
       "LevelInfo.Stars holds -100000, outside 0..3: read as 0"},
      {"stars at the int limit",
       "UPDATE LevelInfo SET Stars=2147483647 WHERE ID=1",
       {},
       chapterStars,
       6,
       "LevelInfo.Stars holds 2147483647, outside 0..3: read as 3"},
      {"stars as a word",
       "UPDATE LevelInfo SET Stars='lots' WHERE ID=1",
       {},
       chapterStars,
       3,
       "LevelInfo.Stars holds 'lots', no number: read as 0"},
      {"stars as a fraction above",
       "UPDATE LevelInfo SET Stars=3.5 WHERE ID=1",
       {},
       chapterStars,
       6,
       "LevelInfo.Stars holds 3.5, outside 0..3: read as 3"},
      {"sane stars", "UPDATE LevelInfo SET Stars=2 WHERE ID=1", {}, chapterStars, 5, nullptr},
      {"plays at the 64-bit limit",
       "UPDATE LevelInfo SET TimesPlayed=9223372036854775807 WHERE ID=1",
       {},
       timesPlayed,
       GameSettings::maxStoredCount,
       "LevelInfo.TimesPlayed holds 9223372036854775807, outside 0..10000000: read as 10000000"},
      {"negative plays",
       "UPDATE LevelInfo SET TimesPlayed=-4 WHERE ID=1",
       {},
       timesPlayed,
       0,
       "LevelInfo.TimesPlayed holds -4, outside 0..10000000: read as 0"},
      {"sane plays", "UPDATE LevelInfo SET TimesPlayed=41 WHERE ID=1", {}, timesPlayed, 41, nullptr},
      {"a 10 MB coin text",
       "UPDATE CoinsInfo SET Coins=? WHERE ID=0",
       {tooLong},
       coins,
       0,
       "CoinsInfo.Coins holds a text of 10485760 bytes, longer than 64: read as empty"},
      {"a balance past the most",
       "UPDATE CoinsInfo SET Coins=? WHERE ID=0",
       {GameEncryptionManager::encryptWithInt(5000000)},
       coins,
       99999,
       "CoinsInfo.Coins holds a balance of 5000000, outside 0..99999: read as 99999"},
      {"a sane balance",
       "UPDATE CoinsInfo SET Coins=? WHERE ID=0",
       {GameEncryptionManager::encryptWithInt(640)},
       coins,
       640,
       nullptr},
  };
  const std::string path = mDir + "/game.db";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, c.sql, c.bindings));
    // Each opening of the database reports a column anew.
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(path, ZC::GAME_DB_ID));
    // Capturing starts after the reopening, so the log holds only what the two reads print.
    testing::internal::CaptureStderr();
    const int first = c.read();
    // The second read must return the same value but stay silent. The log is compared as a whole,
    // so a repeated line would fail the case.
    const int second = c.read();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.expected, first);
    EXPECT_EQ(c.expected, second);
    if (c.line == nullptr) {
      EXPECT_EQ("", log);
    } else {
      EXPECT_EQ("[Orvane] ERROR:" + std::string(c.line) + "\n", log);
    }
  }
}

TEST_F(ProgressTest, SetCoinsReportsAMissingRow) {
  exec("DELETE FROM CoinsInfo");
  // Both setters report the missing row through their result, and the balance then reads as 0.
  EXPECT_FALSE(GameSettings::setCoins(10));
  EXPECT_FALSE(GameSettings::setAddCoins(10));
  EXPECT_EQ(0, GameSettings::getCoins());
  EXPECT_EQ(0, intValue("SELECT COUNT(*) FROM CoinsInfo"));  // never created
}

TEST_F(ProgressTest, Scores) {
  struct Case {
    int playTime, parTime, stars, overflow;
    std::vector<int> scores;
  };
  // The scores are time, stars, overflow and their sum. Each second under par gives 20, each star
  // 500 and each unit of overflow 20: 45 s against 60 s gives 15 * 20 = 300, two stars 1000,
  // together 1300. Time at or over par gives 0, never a negative score.
  const Case cases[] = {
      {70, 60, 3, 2, {0, 1500, 40, 1540}},
      {45, 60, 2, 0, {300, 1000, 0, 1300}},
      {60, 60, 1, 1, {0, 500, 20, 520}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.scores, GameSettings::calculateScores(c.playTime, c.parTime, c.stars, c.overflow));
}

TEST_F(ProgressTest, CloudSyncRows) {
  EXPECT_FALSE(GameSettings::getCloudSyncSetting());
  GameSettings::setCloudSyncSetting(true);
  EXPECT_TRUE(GameSettings::getCloudSyncSetting());
  GameSettings::setCloudSyncSetting(false);
  EXPECT_FALSE(GameSettings::getCloudSyncSetting());

  EXPECT_FALSE(GameSettings::hasPromptedForCloudSync());
  GameSettings::setPromptedForCloudSync(true);
  EXPECT_TRUE(GameSettings::hasPromptedForCloudSync());

  exec("DELETE FROM Settings WHERE Name='CloudSync'");
  exec("DELETE FROM PlayerData WHERE EventName='CloudSyncPrompted'");
  // With its row deleted the setter has nothing to update. The switch keeps reading as off, and
  // the count below shows that no row was made.
  GameSettings::setCloudSyncSetting(true);
  EXPECT_FALSE(GameSettings::getCloudSyncSetting());
  EXPECT_FALSE(GameSettings::hasPromptedForCloudSync());
  EXPECT_EQ(0, intValue("SELECT COUNT(*) FROM Settings WHERE Name='CloudSync'"));
}

namespace {
// Counts the language change messages. Creating one is enough to receive them; the test registers
// nothing further.
class LanguageMessages : public Orvane::MessageReceiver {
public:
  LanguageMessages() : MessageReceiver(16) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId == Zelvo::MSG_LANGUAGE_CHANGED) ++mCount;
    return false;
  }
  int mCount = 0;
};
}  // namespace

TEST_F(ProgressTest, LanguageCycle) {
  LanguageMessages messages;
  // The current language is static and may hold anything from an earlier test, so the cycle gets a
  // fixed start.
  Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
  // The offered languages go round as 0, 11, 12 and back to 0; the fourth step shows that the
  // round starts again.
  const std::pair<int, const char*> cycle[] = {{11, "CHINESE - SIMPLIFIED"},
                                               {12, "CHINESE - TRADITIONAL"},
                                               {0, "ENGLISH_NTSC"},
                                               {11, "CHINESE - SIMPLIFIED"}};
  for (const auto& step : cycle) {
    GameSettings::nextLanguage();
    EXPECT_EQ(step.first, static_cast<int>(Orvane::TextManager::mCurrentLanguage));
    EXPECT_EQ(step.second,
              textValue("SELECT EventStringValue FROM PlayerData WHERE EventName='PreferredLanguage'"));
    // The choice is stored by name in EventStringValue, while the number column stays 0 and says
    // nothing about the language.
    EXPECT_EQ(0, intValue("SELECT EventValue FROM PlayerData WHERE EventName='PreferredLanguage'"));
  }
  EXPECT_EQ(4, messages.mCount);

  // From a language outside the round the next one is the first entry, 0.
  Orvane::TextManager::mCurrentLanguage = Orvane::FRENCH_NTSC;  // not offered
  GameSettings::nextLanguage();
  EXPECT_EQ(0, static_cast<int>(Orvane::TextManager::mCurrentLanguage));
  Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
}
