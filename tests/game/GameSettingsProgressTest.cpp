#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCryption/GameEncryptionManager.h"
#include "GameDataFixture.h"
#include "GameMessages.h"
#include "GameSettings.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/MessageReceiver.h"
#include "Text/TextManager.h"
#include "ZC.h"

using Zelvo::GameSettings;
using ZelvoTest::GameDataTest;

namespace {

class ProgressTest : public GameDataTest {
protected:
  void storeCoinText(const std::string& text) {
    exec("UPDATE CoinsInfo SET Coins='" + text + "' WHERE ID=0");
  }
};

}  // namespace

TEST_F(ProgressTest, StarAndLevelCounts) {
  EXPECT_EQ(7, GameSettings::getStarCount(ZC::SL_ZELVO));  // LP_ONE 6 (bonus included) + LP_TWO 1
  EXPECT_EQ(8, GameSettings::getTotalLevelCount(ZC::SL_ZELVO, false));
  EXPECT_EQ(8, GameSettings::getTotalLevelCount(ZC::SL_ZELVO, true));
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
  EXPECT_EQ(0, GameSettings::getStarCountForChapter("LP_TWO' OR '1'='1"));
}

TEST_F(ProgressTest, CoinLimits) {
  EXPECT_EQ(0, GameSettings::getCoins());  // empty text
  const std::pair<int, int> stored[] = {{-5, 0}, {123456, 99999}, {500, 500}, {99999, 99999}, {0, 0}};
  for (const auto& s : stored) {
    EXPECT_TRUE(GameSettings::setCoins(s.first));
    EXPECT_EQ(s.second, GameSettings::getCoins()) << s.first;
    EXPECT_EQ(s.second,
              GameEncryptionManager::decrypToInt(textValue("SELECT Coins FROM CoinsInfo WHERE ID=0")));
  }
  EXPECT_EQ(0, GameSettings::setMaxCoinsWithUInt(-1));
  EXPECT_EQ(99999, GameSettings::setMaxCoinsWithUInt(100000));
  EXPECT_EQ(42, GameSettings::setMaxCoinsWithUInt(42));

  GameSettings::setCoins(99990);
  EXPECT_FALSE(GameSettings::setAddCoins(20));
  EXPECT_EQ(99999, GameSettings::getCoins());
  GameSettings::setCoins(99990);
  EXPECT_TRUE(GameSettings::setAddCoins(9));
  EXPECT_EQ(99999, GameSettings::getCoins());
  GameSettings::setCoins(30);
  EXPECT_TRUE(GameSettings::setAddCoins(ZC::Star2Coin));
  EXPECT_EQ(40, GameSettings::getCoins());
}

TEST_F(ProgressTest, StoredBalanceIsEncodedAndOutOfRangeTextsAreClamped) {
  GameSettings::setCoins(1234);
  const std::string text = textValue("SELECT Coins FROM CoinsInfo WHERE ID=0");
  EXPECT_EQ(12u, text.size());
  EXPECT_EQ(std::string::npos, text.find("1234"));

  storeCoinText(GameEncryptionManager::encryptWithInt(5000000));
  EXPECT_EQ(99999, GameSettings::getCoins());
  storeCoinText(GameEncryptionManager::encryptWithInt(-7));
  EXPECT_EQ(0, GameSettings::getCoins());
  storeCoinText("not coins");
  EXPECT_EQ(0, GameSettings::getCoins());
}

TEST_F(ProgressTest, SetCoinsReportsAMissingRow) {
  exec("DELETE FROM CoinsInfo");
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
  GameSettings::setCloudSyncSetting(true);
  EXPECT_FALSE(GameSettings::getCloudSyncSetting());
  EXPECT_FALSE(GameSettings::hasPromptedForCloudSync());
  EXPECT_EQ(0, intValue("SELECT COUNT(*) FROM Settings WHERE Name='CloudSync'"));
}

namespace {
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
  Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
  const std::pair<int, const char*> cycle[] = {{11, "CHINESE - SIMPLIFIED"},
                                               {12, "CHINESE - TRADITIONAL"},
                                               {0, "ENGLISH_NTSC"},
                                               {11, "CHINESE - SIMPLIFIED"}};
  for (const auto& step : cycle) {
    GameSettings::nextLanguage();
    EXPECT_EQ(step.first, static_cast<int>(Orvane::TextManager::mCurrentLanguage));
    EXPECT_EQ(step.second,
              textValue("SELECT EventStringValue FROM PlayerData WHERE EventName='PreferredLanguage'"));
    EXPECT_EQ(0, intValue("SELECT EventValue FROM PlayerData WHERE EventName='PreferredLanguage'"));
  }
  EXPECT_EQ(4, messages.mCount);

  Orvane::TextManager::mCurrentLanguage = Orvane::FRENCH_NTSC;  // not offered
  GameSettings::nextLanguage();
  EXPECT_EQ(0, static_cast<int>(Orvane::TextManager::mCurrentLanguage));
  Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
}
