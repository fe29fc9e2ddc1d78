// Progress records: loading from the game database, the record text, and merging remote texts
// back without ever lowering what the database holds.
#include "player/PlayerDataSerializer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "game/GameMessages.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/MessageReceiver.h"
#include "ScreenManagement/Message_AchievementUnlocked.h"
#include "SyncDataFixture.h"

using Zelvo::PlayerDataSerializer;
typedef PlayerDataSerializer PDS;

namespace ZelvoTest {
namespace {

// The serializer keeps its records in static maps that outlive a test, so these tests count on the
// fixture to begin with empty ones, as the first test shows.
class RecordTest : public SyncDataTest {};

// Remembers every achievement message the shell would relay to the platform.
class AchievementListener : public Orvane::MessageReceiver {
public:
  AchievementListener() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    // Id 0 stands for the achievement message here; other messages of the category are passed over
    // before their properties are read.
    if (message.mId != 0) return false;
    ids.push_back(
        message.mProperties[Orvane::Message_AchievementUnlocked::kPropAchievementIdentifier].asString());
    percents.push_back(
        message.mProperties[Orvane::Message_AchievementUnlocked::kPropAchievementPercent].asFloat());
    return false;
  }
  // Filled together, so the same index in both lists belongs to the same message.
  std::vector<std::string> ids;
  std::vector<float> percents;
};

// The false from the merge is the point: it means that no map entry changed.
TEST_F(RecordTest, EmptyMapsGiveEmptyTextsAndEmptyTextsChangeNothing) {
  EXPECT_EQ("", PDS::serializeLevelPackInfo());
  EXPECT_EQ("", PDS::serializeLevelInfo());
  EXPECT_EQ("", PDS::serializeAchievementInfo());
  EXPECT_EQ("", PDS::serializeCollectibleInfo());
  EXPECT_EQ("", PDS::serializeChallengeInfo());
  EXPECT_EQ("", PDS::serializeEvilObjectInfo());
  EXPECT_FALSE(PDS::mergeRemoteInfo("", "", "", "", "", ""));
}

// The load's return value tells whether the maps gained anything, so a second load of an unchanged
// database gives false. Records come out sorted by key, which lets the tests compare whole texts.
TEST_F(RecordTest, LoadingTheDatabaseGivesTheRecordTextsInKeyOrder) {
  EXPECT_TRUE(PDS::initAndMergeLocalInfo());
  EXPECT_FALSE(PDS::initAndMergeLocalInfo());  // nothing new the second time

  EXPECT_EQ("LP_BRELLOW:u;LP_GALLERY:u;LP_ONE:u;LP_SECRET:u;LP_TWO:u;LP_VROON:u;",
            PDS::serializeLevelPackInfo());
  // A capital letter is a set flag and a small one a clear flag; the first letter is for found,
  // the second for viewed.
  EXPECT_EQ("Boot:Uv;Duck:uv;", PDS::serializeCollectibleInfo());
  // 100, 50 and 1 percent, scaled by 2.55 and truncated.
  EXPECT_EQ("ACH_DONE:255;ACH_HALF:127;ACH_NONE:0;ACH_ONE:2;", PDS::serializeAchievementInfo());
  // The fields after the name are stars, unlocked, times finished, best score and the collectible
  // found, with "0" for none.
  const std::string levels = PDS::serializeLevelInfo();
  EXPECT_EQ(0u, levels.find("B1:1,U,0,0,0;BR1:3,U,0,0,0;G1:3,U,0,0,0;L1:3,U,0,0,0;L2:2,U,2,1500,Duck;"))
      << levels;
  EXPECT_NE(std::string::npos, levels.find("L3:0,u,0,0,0;L4:0,u,0,0,0;O'Hare:0,u,0,0,0;S1:0,U,0,0,0;"));
  // The last record is 13 characters long, so finding it at size - 13 proves that nothing follows
  // it.
  EXPECT_EQ(levels.size() - 13, levels.rfind("V1:2,U,0,0,0;")) << levels;
  // Challenges and evil objects only ever come from remote texts.
  EXPECT_EQ("", PDS::serializeChallengeInfo());
  EXPECT_EQ("", PDS::serializeEvilObjectInfo());

  // Progress made since the last load shows as a change, and only the best value is kept.
  exec("UPDATE LevelInfo SET Stars=3 WHERE Name='L2'");
  EXPECT_TRUE(PDS::initAndMergeLocalInfo());
  exec("UPDATE LevelInfo SET Stars=1 WHERE Name='L2'");
  EXPECT_FALSE(PDS::initAndMergeLocalInfo());
  // The row now says 1 star, but the map keeps the 3 it saw before: a load merges into the map and
  // does not replace it.
  EXPECT_EQ(3, PDS::mLevelInfo["L2"].stars);
}

TEST_F(RecordTest, PackRecordsReadTheFirstLetterOnly) {
  // The merge runs before any load, so the pack is unknown to the map. It returns true for the new
  // entry even though no row is written.
  EXPECT_TRUE(PDS::deserializeAndMergeLevelPackInfo("LP_SECRET:U;"));
  EXPECT_TRUE(PDS::mLevelPackInfo["LP_SECRET"].unlocked);
  // Not in the map before: it only enters the map, the database row stays locked.
  EXPECT_EQ(0, intValue("SELECT Unlocked FROM LevelPackInfo WHERE PackName='LP_SECRET'"));
  // A small letter means "not unlocked here" and must not take back what is already unlocked.
  EXPECT_FALSE(PDS::deserializeAndMergeLevelPackInfo("LP_SECRET:u;"));
  EXPECT_TRUE(PDS::mLevelPackInfo["LP_SECRET"].unlocked);

  // This load puts every pack row into the map. From here on a record meets a known pack, and the
  // unlock reaches the database too.
  PDS::initAndMergeLocalInfo();
  EXPECT_TRUE(PDS::deserializeAndMergeLevelPackInfo("LP_TWO:Ux;"));
  EXPECT_EQ(1, intValue("SELECT Unlocked FROM LevelPackInfo WHERE PackName='LP_TWO'"));
  // The capital U stands second and is not looked at, so LP_ONE stays locked.
  EXPECT_FALSE(PDS::deserializeAndMergeLevelPackInfo("LP_ONE:xU;LP_VROON:u;"));
  EXPECT_EQ(0, intValue("SELECT Unlocked FROM LevelPackInfo WHERE PackName='LP_ONE'"));
}

// The first record is better than the local one in just one column. Stars go from 2 to 3, while 1
// finish, 1400 points and an empty collectible lose against 2, 1500 and the duck. Taking the
// record as a whole would lose progress.
TEST_F(RecordTest, LevelRecordsRaiseEachColumnOnItsOwn) {
  PDS::initAndMergeLocalInfo();
  // L2 holds 2 stars, finished twice, best 1500, the duck found.
  EXPECT_TRUE(PDS::deserializeAndMergeLevelInfo("L2:3,U,1,1400,;"));
  EXPECT_EQ("3", level("L2", "Stars"));
  EXPECT_EQ("2", level("L2", "TimesFinished"));
  EXPECT_EQ("1500", level("L2", "BestScore"));
  EXPECT_EQ("Duck", level("L2", "CollectibleFound"));

  // L3 starts out with nothing, so here all five columns take the remote values.
  EXPECT_TRUE(PDS::deserializeAndMergeLevelInfo("L3:1,U,4,900,Boot;"));
  EXPECT_EQ("1|1|4|900|Boot",
            textValue("SELECT Stars || '|' || Unlocked || '|' || TimesFinished || '|' || "
                      "BestScore || '|' || CollectibleFound FROM LevelInfo WHERE Name='L3'"));
  // "0" is no collectible and never replaces one.
  EXPECT_FALSE(PDS::deserializeAndMergeLevelInfo("L3:0,u,0,0,0;"));
  EXPECT_EQ("Boot", level("L3", "CollectibleFound"));
  EXPECT_EQ("1", level("L3", "Unlocked"));

  // The name is a bound value: a quote in it finds its own row and no other.
  EXPECT_TRUE(PDS::deserializeAndMergeLevelInfo("O'Hare:2,U,1,10,0;L4' OR '1'='1:3,U,9,9,0;"));
  // The quote is doubled because this helper, unlike the merge, places the name in the SQL text
  // itself.
  EXPECT_EQ("2", level("O''Hare", "Stars"));
  EXPECT_EQ("0", level("L4", "Stars"));
  EXPECT_EQ(0, intValue("SELECT COUNT(*) FROM LevelInfo WHERE TimesFinished=9"));
}

// Five fields are needed. A shorter record is not read as far as it goes; all its values are
// dropped. For a known level that changes nothing. An unknown name still enters the map with
// default values, and that new entry is why the second merge returns true.
TEST_F(RecordTest, LevelRecordsWithThreeFieldsCountAsNothing) {
  PDS::initAndMergeLocalInfo();
  EXPECT_FALSE(PDS::deserializeAndMergeLevelInfo("L1:2,U,5;"));
  EXPECT_EQ(3, PDS::mLevelInfo["L1"].stars);
  EXPECT_TRUE(PDS::deserializeAndMergeLevelInfo("NEW:3,U,5;"));
  const PDS::LevelInfo& added = PDS::mLevelInfo["NEW"];
  EXPECT_EQ(0, added.stars);
  EXPECT_FALSE(added.unlocked);
  EXPECT_EQ(0u, added.timesFinished);
  EXPECT_EQ("", added.collectibleFound);
  // The collectible of a default entry is an empty text, so its field is written empty and not as
  // the "0" that a loaded row gives.
  EXPECT_NE(std::string::npos, PDS::serializeLevelInfo().find("NEW:0,u,0,0,;"));
}

TEST_F(RecordTest, StarsAboveThreeAreLimitedToThree) {
  PDS::initAndMergeLocalInfo();
  // The limit applies to the map as well as to the row, and to a level that the map did not know
  // before.
  EXPECT_TRUE(PDS::deserializeAndMergeLevelInfo("L3:200,U,1,1,0;NEW:4,u,0,0,0;"));
  EXPECT_EQ("3", level("L3", "Stars"));
  EXPECT_EQ(3, PDS::mLevelInfo["L3"].stars);
  EXPECT_EQ(3, PDS::mLevelInfo["NEW"].stars);
  // 259 would have wrapped to 3 and 260 to 4 in eight bits.
  EXPECT_TRUE(PDS::deserializeAndMergeLevelInfo("L4:260,U,0,0,0;"));
  EXPECT_EQ("3", level("L4", "Stars"));
}

// Numbers that can be read but lie outside their range make the whole record invalid; they are not
// clamped the way too many stars are.
TEST_F(RecordTest, RecordsOutOfRangeOrMalformedAreSkippedAndTheRestMerges) {
  PDS::initAndMergeLocalInfo();
  struct Case {
    const char* text;
    const char* why;
  };
  // Each text has one defect, and the other fields would raise L3 if they were taken. L3 holds
  // zeros after the load, so any value that slips through shows in the row.
  const Case skipped[] = {
      {"L3:-1,U,1,1,0;", "negative stars"},
      {"L3:1,U,-5,1,0;", "negative finish count"},
      {"L3:1,U,1,-1,0;", "negative score would become four billion"},
      {"L3:1,U,1,99999999999,0;", "score past 32 bits"},
      {"L3:1,U,1:1,0;", "a colon in the fields"},
      {"L3;", "no field part"},
      {"L3:;", "empty field part"},
      {":1,U,1,1,0;", "empty key"},
  };
  for (const Case& c : skipped) {
    EXPECT_FALSE(PDS::deserializeAndMergeLevelInfo(c.text)) << c.why;
    EXPECT_EQ("0", level("L3", "Stars")) << c.why;
    EXPECT_EQ("0", level("L3", "TimesFinished")) << c.why;
    EXPECT_EQ("0", level("L3", "BestScore")) << c.why;
  }
  // Looked up with count, because the index operator would create the very entry that must not
  // exist.
  EXPECT_EQ(0u, PDS::mLevelInfo.count(""));
  // A bad record among good ones costs only itself.
  EXPECT_TRUE(PDS::deserializeAndMergeLevelInfo("L3:-1,U,1,1,0;L4:2,U,1,700,0;;junk;"));
  EXPECT_EQ("2", level("L4", "Stars"));
  EXPECT_EQ("0", level("L3", "Stars"));

  // Progress is a value from 0 to 255, so 256 and -1 are just outside at either end; the third
  // record has one colon too many.
  EXPECT_FALSE(PDS::deserializeAndMergeAchievementInfo("ACH_NONE:256;ACH_ONE:-1;ACH_HALF:1:2;"));
  EXPECT_EQ(0, PDS::mAchievementInfo["ACH_NONE"].progress);
  // 4294967303 is 2^32 + 7. Cut to 32 bits it would become 7 and complete a real challenge.
  EXPECT_FALSE(PDS::deserializeAndMergeChallengeInfo("-3:C;4294967303:C;"));
  EXPECT_TRUE(PDS::mChallengeInfo.empty());
}

TEST_F(RecordTest, NumbersReadAsTheRecordFormatWritesThem) {
  PDS::initAndMergeLocalInfo();
  // Hexadecimal and octal as "%i" reads them; a field that does not start with a number is 0.
  EXPECT_TRUE(PDS::deserializeAndMergeLevelInfo("L3:0x2,U,010,0x10,0;L4:two,U,3x,+12,0;"));
  EXPECT_EQ("2|8|16", textValue("SELECT Stars || '|' || TimesFinished || '|' || BestScore FROM LevelInfo "
                                "WHERE Name='L3'"));
  EXPECT_EQ("0|3|12", textValue("SELECT Stars || '|' || TimesFinished || '|' || BestScore FROM LevelInfo "
                                "WHERE Name='L4'"));
}

// Each remote text here is worse than or equal to the local state, so the merge must report no
// change, and both the maps and the rows must stay as they are.
TEST_F(RecordTest, MergesNeverLowerLocalProgress) {
  PDS::initAndMergeLocalInfo();
  PDS::deserializeAndMergeEvilObjectInfo("evil_lamp:uv;");  // known from now on, flags clear
  // Taken after the load and joined in the same order as in the comparison below, since the two
  // long texts are compared as they stand.
  const std::string before = PDS::serializeLevelInfo() + PDS::serializeLevelPackInfo() +
                             PDS::serializeAchievementInfo() + PDS::serializeCollectibleInfo();
  EXPECT_FALSE(PDS::mergeRemoteInfo("LP_ONE:u;", "L1:0,u,0,0,0;L2:1,u,0,0,0;", "ACH_DONE:0;ACH_HALF:3;",
                                    "Boot:uv;", "", "evil_lamp:uv;"));
  EXPECT_EQ(before, PDS::serializeLevelInfo() + PDS::serializeLevelPackInfo() +
                        PDS::serializeAchievementInfo() + PDS::serializeCollectibleInfo());
  EXPECT_EQ("3|1", textValue("SELECT Stars || '|' || Unlocked FROM LevelInfo WHERE Name='L1'"));
  EXPECT_EQ("2|2|1500|Duck", textValue("SELECT Stars || '|' || TimesFinished || '|' || BestScore || '|' || "
                                       "CollectibleFound FROM LevelInfo WHERE Name='L2'"));
  EXPECT_EQ("100.0", textValue("SELECT PercentComplete FROM Achievements WHERE ID='ACH_DONE'"));
  EXPECT_EQ(1, intValue("SELECT Unlocked FROM CollectibleInfo WHERE BaseName='Boot'"));
  // For this object the map holds less than the database: its flags are clear while the row says
  // viewed. The row must win, so the write itself has to keep the higher value; comparing with the
  // map would not be enough.
  EXPECT_EQ(1, intValue("SELECT HasViewed FROM EvilObjectInfo WHERE Basename='evil_lamp'"));
}

// One remote record has to reach four places: the row, the listener, the achievement manager's own
// copy and the map. Progress 128 becomes 128 * 0.3921569, about 50.196 percent.
TEST_F(RecordTest, AchievementProgressIsWrittenAsAPercentageAndReported) {
  PDS::initAndMergeLocalInfo();
  // Created after the load, so that what it records comes from the merges.
  AchievementListener listener;
  EXPECT_TRUE(PDS::deserializeAndMergeAchievementInfo("ACH_NONE:128;"));
  EXPECT_EQ("50.19608307", textValue("SELECT PercentComplete FROM Achievements WHERE ID='ACH_NONE'"));
  ASSERT_EQ(std::vector<std::string>{"ACH_NONE"}, listener.ids);
  EXPECT_FLOAT_EQ(128 * 0.3921569f, listener.percents[0]);
  EXPECT_FLOAT_EQ(50.19608307f,
                  Orvane::AchievementManager::getInstancePtr()->mAchievementMap["ACH_NONE"]->percentComplete);
  EXPECT_EQ("ACH_DONE:255;ACH_HALF:127;ACH_NONE:128;ACH_ONE:2;", PDS::serializeAchievementInfo());

  // A record no better than the stored percentage writes and reports nothing.
  listener.ids.clear();
  // Going through the record text loses precision: 50 percent is written as 127, and 127 *
  // 0.3921569 is about 49.8. Writing that back would lower the stored 50 a little with every
  // round.
  EXPECT_FALSE(PDS::deserializeAndMergeAchievementInfo("ACH_HALF:127;"));
  EXPECT_TRUE(listener.ids.empty());
  EXPECT_EQ("50.0", textValue("SELECT PercentComplete FROM Achievements WHERE ID='ACH_HALF'"));

  // A full achievement from elsewhere.
  EXPECT_TRUE(PDS::deserializeAndMergeAchievementInfo("ACH_ONE:255;"));
  // The result of 255 * 0.3921569 in single precision is the next float above 100, hence the
  // digits. Code that asks for a complete achievement must not compare with exactly 100.
  EXPECT_EQ("100.00000763", textValue("SELECT PercentComplete FROM Achievements WHERE ID='ACH_ONE'"));
}

TEST_F(RecordTest, AchievementsUnknownLocallyAreWrittenOnceTheMapKnowsThem) {
  // The map is empty: the record enters it and the row, which exists, is brought up as well.
  EXPECT_TRUE(PDS::deserializeAndMergeAchievementInfo("ACH_NONE:255;GHOST:10;"));
  EXPECT_EQ("100.00000763", textValue("SELECT PercentComplete FROM Achievements WHERE ID='ACH_NONE'"));
  EXPECT_EQ(0, intValue("SELECT COUNT(*) FROM Achievements WHERE ID='GHOST'"));
  EXPECT_EQ(10, PDS::mAchievementInfo["GHOST"].progress);
}

TEST_F(RecordTest, ChallengesAreKeyedByNumber) {
  // The key is read as a number, and "abc" gives 0, so that record lands under challenge 0. The
  // small c for 8 adds an entry that is not completed. The text lists the keys in numeric order.
  EXPECT_TRUE(PDS::deserializeAndMergeChallengeInfo("7:C;abc:C;8:c;"));
  EXPECT_EQ("0:C;7:C;8:c;", PDS::serializeChallengeInfo());
  EXPECT_EQ(1, intValue("SELECT Completed FROM VroonChallengeInfo WHERE ID=7"));
  EXPECT_EQ(0, intValue("SELECT Completed FROM VroonChallengeInfo WHERE ID=8"));
  // A small c does not take a completion back, neither in the map nor in the row.
  EXPECT_FALSE(PDS::deserializeAndMergeChallengeInfo("7:c;"));
  EXPECT_EQ(1, intValue("SELECT Completed FROM VroonChallengeInfo WHERE ID=7"));
  // Known in the map, but the row was reset: every record writes its merged entry again.
  exec("UPDATE VroonChallengeInfo SET Completed=0 WHERE ID=7");
  // False speaks for the map alone; the row was repaired by the same call.
  EXPECT_FALSE(PDS::deserializeAndMergeChallengeInfo("7:c;"));
  EXPECT_EQ(1, intValue("SELECT Completed FROM VroonChallengeInfo WHERE ID=7"));
}

TEST_F(RecordTest, CollectibleAndEvilObjectFlagsAreReadByPosition) {
  PDS::initAndMergeLocalInfo();
  // One letter: found, not viewed.
  EXPECT_TRUE(PDS::deserializeAndMergeCollectibleInfo("Duck:U;"));
  EXPECT_EQ("1|0",
            textValue("SELECT Unlocked || '|' || HasViewed FROM CollectibleInfo WHERE BaseName='Duck'"));
  // In "vV" the first position holds no U, so it adds nothing, but the duck stays found from the
  // record before and the second letter adds viewed. What follows the second letter, as in
  // "UVextra", is ignored.
  EXPECT_TRUE(PDS::deserializeAndMergeCollectibleInfo("Duck:vV;Boot:UVextra;"));
  EXPECT_EQ("1|1",
            textValue("SELECT Unlocked || '|' || HasViewed FROM CollectibleInfo WHERE BaseName='Duck'"));
  EXPECT_EQ("1|1",
            textValue("SELECT Unlocked || '|' || HasViewed FROM CollectibleInfo WHERE BaseName='Boot'"));
  EXPECT_EQ("Boot:UV;Duck:UV;", PDS::serializeCollectibleInfo());

  // Evil objects arrive only from remote texts; a first record only enters the map.
  EXPECT_TRUE(PDS::deserializeAndMergeEvilObjectInfo("evil_pipe:Uv;"));
  EXPECT_EQ(0, intValue("SELECT Unlocked FROM EvilObjectInfo WHERE Basename='evil_pipe'"));
  // The first record already set the found flag in the map, so just the viewed flag is new here.
  // Yet the row receives both, because the merged entry is written and not the difference.
  EXPECT_TRUE(PDS::deserializeAndMergeEvilObjectInfo("evil_pipe:UV;"));
  EXPECT_EQ("1|1",
            textValue("SELECT Unlocked || '|' || HasViewed FROM EvilObjectInfo WHERE Basename='evil_pipe'"));
  EXPECT_EQ("evil_pipe:UV;", PDS::serializeEvilObjectInfo());
  // The collectibles' table is a different one.
  EXPECT_EQ(0, intValue("SELECT COUNT(*) FROM CollectibleInfo WHERE BaseName='evil_pipe'"));
}

TEST_F(RecordTest, ARoundTripThroughTheTextKeepsEveryEntry) {
  PDS::initAndMergeLocalInfo();
  // Adds what the database does not supply: a level without a row, a challenge and an evil object.
  // Without them two of the six texts would be empty and their round trip would prove nothing.
  PDS::mergeRemoteInfo("", "NEW:1,U,2,3,Gem;", "", "", "5:C;", "evil_pipe:uV;");
  const std::string texts[] = {PDS::serializeLevelPackInfo(),   PDS::serializeLevelInfo(),
                               PDS::serializeAchievementInfo(), PDS::serializeCollectibleInfo(),
                               PDS::serializeChallengeInfo(),   PDS::serializeEvilObjectInfo()};
  // The maps must be emptied and not loaded again, so that everything in the second set of texts
  // can come from the first set alone.
  PDS::resetAll();
  EXPECT_TRUE(PDS::mergeRemoteInfo(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]));
  EXPECT_EQ(texts[0], PDS::serializeLevelPackInfo());
  EXPECT_EQ(texts[1], PDS::serializeLevelInfo());
  EXPECT_EQ(texts[2], PDS::serializeAchievementInfo());
  EXPECT_EQ(texts[3], PDS::serializeCollectibleInfo());
  EXPECT_EQ(texts[4], PDS::serializeChallengeInfo());
  EXPECT_EQ(texts[5], PDS::serializeEvilObjectInfo());
}

TEST_F(RecordTest, NoTwoLevelsShareAName) {
  // Records name a level alone; a second pack's level of the same name would share its progress.
  sqlite3* db = Orvane::DatabaseManager::getDatabase(ZC::GAME_DB_ID);
  // Any error code passes this check, so the count below confirms that the table still has one L1.
  EXPECT_NE(SQLITE_OK, sqlite3_exec(db,
                                    "INSERT INTO LevelInfo (ID, Name, Filename, PackName) VALUES "
                                    "(99, 'L1', 'two_copy', 'LP_TWO')",
                                    nullptr, nullptr, nullptr));
  EXPECT_EQ(1, intValue("SELECT COUNT(*) FROM LevelInfo WHERE Name='L1'"));
}

}  // namespace
}  // namespace ZelvoTest
