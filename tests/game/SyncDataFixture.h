// The game-data fixture with the rows progress sync reads (achievements, collectibles, evil
// objects, a level name with a quote), the serialiser's maps empty and the achievement manager
// loaded from the fixture's table.
#pragma once

#include <string>

#include "GameDataFixture.h"
#include "player/PlayerDataSerializer.h"
#include "Utilities/AchievementManager.h"

namespace ZelvoTest {

const char* const kSyncFixtureSql[] = {
    "INSERT INTO Achievements (ID, PercentComplete, SortingGroup) VALUES "
    "('ACH_DONE', 100, 1), ('ACH_HALF', 50, 2), ('ACH_ONE', 1, 3), ('ACH_NONE', 0, 4)",
    "INSERT INTO CollectibleInfo (ID, Type, BaseName, Unlocked, HasViewed) VALUES (5, 0, 'Boot', 1, 0)",
    "INSERT INTO EvilObjectInfo (ID, Basename, Unlocked, HasViewed) VALUES "
    "(1, 'evil_pipe', 0, 0), (2, 'evil_lamp', 1, 1)",
    "UPDATE LevelInfo SET TimesFinished=2, BestScore=1500, CollectibleFound='Duck' WHERE Name='L2'",
    "INSERT INTO LevelInfo (ID, Name, Filename, PackName) VALUES (14, 'O''Hare', 'one_quote', 'LP_ONE')",
};

class SyncDataTest : public GameDataTest {
protected:
  void SetUp() override {
    GameDataTest::SetUp();
    for (const char* sql : kSyncFixtureSql) exec(sql);
    Zelvo::PlayerDataSerializer::resetAll();
    Orvane::AchievementManager::getInstancePtr()->loadAchievements(ZC::GAME_DB_ID, "Achievements");
  }

  void TearDown() override {
    Zelvo::PlayerDataSerializer::resetAll();
    GameDataTest::TearDown();
  }

  static std::string level(const std::string& name, const char* column) {
    return textValue(std::string("SELECT ") + column + " FROM LevelInfo WHERE Name='" + name + "'");
  }
};

}  // namespace ZelvoTest
