/*
 * Checks how GameSettings turns a level file into the current level and the screens that play it,
 * and what it then answers about labels, challenges, chapters, collectibles and the next level. A
 * typical test makes a request, lets settle() finish the screen change, and reads the stack and
 * the top screen's properties. The current level is held in static GameSettings members, so the
 * next-level tests first play a level and then ask. Rows come from the fixture's database, and
 * tests alter them with exec() to force a case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/MessageReceiver.h"
#include "game/ScreenTypes.h"
#include "Text/TextManager.h"

using Zelvo::GameSettings;
using ZelvoTest::GameDataTest;
using ZelvoTest::RecordingScreen;

namespace {

// Supplies the few texts the labels and titles are built from. A key missing here comes back with
// "*S*" behind it, which some tests use to see which key was asked for.
class LevelsTest : public GameDataTest {
protected:
  void SetUp() override {
    GameDataTest::SetUp();
    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
    Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC]["DASH"] = "-";
    Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC]["LEVEL"] = "Level";
    // CH_ONE is left without a text, so the chapter tests cover both a translated title and a
    // missing one.
    Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC]["CH_TWO"] = "The Second Chapter";
  }
  void TearDown() override {
    Orvane::TextManager::mDictionary.clear();
    GameDataTest::TearDown();
  }

  // Makes a level current the way the game does, without the pack film.
  static void playLevel(const std::string& file) {
    // With this flag set goPlayLevel() acts as if the pack's film had just ended, so even a first
    // level such as two_1 starts directly. It is cleared afterwards so that the next request
    // starts from a known state.
    GameSettings::mAtPreoff = true;
    // The true lets a locked level such as one_4 start, and -1 stands for no challenge.
    GameSettings::goPlayLevel(file, true, -1);
    GameSettings::mAtPreoff = false;
    settle();
  }
};

// Stores copies of all messages in order of arrival, so their properties can still be read after
// the sender is done.
class MessageRecorder : public Orvane::MessageReceiver {
public:
  MessageRecorder() : MessageReceiver(16) {}
  bool messageRx(const Orvane::Message& message) override {
    mMessages.push_back(message);
    return false;
  }
  std::vector<Orvane::Message> mMessages;
};

}  // namespace

TEST_F(LevelsTest, Labels) {
  // Both indexes count from zero: pack 2 and level 11 give "3-12". The last argument puts the word
  // for level in front; a negative pack index, or true as the fourth argument, gives an empty
  // label.
  EXPECT_EQ("3-12", GameSettings::levelShorthand(2, 11, 0, false, false));
  EXPECT_EQ("Level 3-12", GameSettings::levelShorthand(2, 11, 0, false, true));
  EXPECT_EQ("", GameSettings::levelShorthand(-1, 4, 0, false, true));
  EXPECT_EQ("", GameSettings::levelShorthand(1, 4, 0, true, false));

  // one_3 has index 3 in play order because a bonus level precedes it. Leaving that one out gives
  // 3 - 1 + 1 = 3, hence "1-3".
  const std::pair<const char*, const char*> files[] = {
      {"one_1", "1-1"},   {"one_3", "1-3"},                      // the bonus level before it takes no number
      {"two_4", "2-4"},   {"vroon_1", "1-1"}, {"secret_1", ""},  // a pack with a negative ID has no label
      {"nowhere", "ERR"},
  };
  for (const auto& f : files) EXPECT_EQ(f.second, GameSettings::levelShorthand(f.first, false)) << f.first;
  // The level row of two_1 is still there, but its pack can no longer be found, which gives the
  // same "ERR" as an unknown file.
  exec("DELETE FROM LevelPackInfo WHERE PackName='LP_TWO'");
  EXPECT_EQ("ERR", GameSettings::levelShorthand("two_1", false));
}

TEST_F(LevelsTest, PackAndLevelOfAFile) {
  // The odd starting values show which outputs were written: a known file replaces them, an
  // unknown one must leave them as they are.
  std::string pack = "keep", album = "keep", name = "keep";
  int packIndex = 42, levelIndex = 42, storyline = 42;
  bool bonus = false, secret = true, unlocked = false;
  GameSettings::packAndLevelInfoFromLevelFilename("one_3", pack, packIndex, album, name, levelIndex,
                                                  storyline, bonus, secret, unlocked);
  EXPECT_EQ("LP_ONE", pack);
  EXPECT_EQ(0, packIndex);
  EXPECT_EQ("Album One", album);
  EXPECT_EQ("L3", name);
  EXPECT_EQ(3, levelIndex);  // play order counts the bonus level
  EXPECT_EQ(1000, storyline);
  EXPECT_FALSE(bonus);
  EXPECT_FALSE(secret);
  EXPECT_FALSE(unlocked);

  pack = album = name = "keep";
  packIndex = levelIndex = storyline = 42;
  GameSettings::packAndLevelInfoFromLevelFilename("nowhere", pack, packIndex, album, name, levelIndex,
                                                  storyline, bonus, secret, unlocked);
  EXPECT_EQ("keep", pack);
  EXPECT_EQ(42, packIndex);
  EXPECT_EQ(42, levelIndex);
}

// A level file the database does not list is played unlocked, in no pack and no place in one, and
// the level before it is no longer the current one: the menus over it name no earlier level and
// open no pack's level select.
TEST_F(LevelsTest, UnknownLevelFilePlaysUnlockedInNoPackAndKeepsTheStoryline) {
  // Fills the current level members first, so the empty name and the -1 indexes below prove that
  // the next call cleared them.
  playLevel("two_2");
  GameSettings::goPlayLevel("nowhere", false, -1);
  settle();
  EXPECT_EQ(std::vector<unsigned int>{Zelvo::ST_Game}, stackNames());
  EXPECT_EQ("nowhere.png", topProperties().getValueForKey("Level")->asString());
  EXPECT_EQ("", GameSettings::currentLevelPackName);
  EXPECT_EQ(-1, GameSettings::currentLevelPackIndex);
  EXPECT_EQ(-1, GameSettings::currentLevelIndex);
  EXPECT_EQ("", GameSettings::currentLevelName);
  EXPECT_FALSE(GameSettings::currentLevelIsBonus);
  // The storyline still comes from two_2, since an unlisted file has none of its own to offer.
  EXPECT_EQ(1000, GameSettings::currentStoryline);
  EXPECT_EQ(1000, GameSettings::levelStartStoryline);
}

TEST_F(LevelsTest, SecretLevelHasNoPackOrLevelIndex) {
  GameSettings::goPlayLevel("secret_1", false, -1);
  settle();
  EXPECT_TRUE(GameSettings::currentLevelIsSecret);
  // The pack of a secret level has a negative ID, so neither index may point into the ordinary
  // order of packs and levels.
  EXPECT_EQ(-1, GameSettings::currentLevelPackIndex);
  EXPECT_EQ(-1, GameSettings::currentLevelIndex);
  EXPECT_EQ(std::vector<unsigned int>{Zelvo::ST_Game}, stackNames());
  const Orvane::PropertyList& props = topProperties();
  EXPECT_EQ("secret_1.png", props.getValueForKey("Level")->asString());
  EXPECT_EQ(Orvane::Vector2(64.0f, 96.0f), props.getValueForKey("CameraSize")->asVector2());
  EXPECT_EQ(Orvane::Vector2(0.0f, 0.0f), props.getValueForKey("CameraPos")->asVector2());
  // The key is absent, not merely empty, when the level is played as no challenge.
  EXPECT_FALSE(props.keyExists("LevelRequirements"));
}

TEST_F(LevelsTest, FirstLevelOfAPackPlaysTheIntroFilmThenTheLevel) {
  // The film plays only if its file exists; the test without this line goes straight to the game.
  // Pack index 0 belongs to film number 1.
  addContentFile("/Zelvo/Movies/1_pack_intro.mp4");
  startWith({Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect});
  GameSettings::goPlayLevel("one_1", false, -1);
  settle();
  // The flag and the stored file name carry the request across the film, until the level is asked
  // for a second time.
  EXPECT_TRUE(GameSettings::mAtPreoff);
  EXPECT_EQ("one_1", GameSettings::mLevelAfterPreoff);
  ASSERT_EQ(std::vector<unsigned int>{Zelvo::ST_Video}, stackNames());
  const Orvane::PropertyList& film = topProperties();
  EXPECT_EQ("/Zelvo/Movies/1_pack_intro.mp4", film.getValueForKey("MovieURL")->asString());
  EXPECT_EQ(0, film.getValueForKey("PackIndex")->asInt());
  EXPECT_EQ(Zelvo::ST_Game, film.getValueForKey("NextScreen")->asInt());
  EXPECT_EQ("one_1", film.getValueForKey("NextLevelName")->asString());
  EXPECT_TRUE(film.getValueForKey("Intro")->asBool());

  // The film screen asks again when it has ended.
  GameSettings::goPlayLevel("one_1", true, -1);
  settle();
  // The second request finds the flag set, so it clears it and opens the game. Without the flag
  // the film would start over.
  EXPECT_FALSE(GameSettings::mAtPreoff);
  EXPECT_EQ(std::vector<unsigned int>{Zelvo::ST_Game}, stackNames());
  EXPECT_EQ("one_1.png", topProperties().getValueForKey("Level")->asString());
}

TEST_F(LevelsTest, WithoutAFilmTheFirstLevelStartsAtOnce) {
  GameSettings::goPlayLevel("one_1", false, -1);
  settle();
  EXPECT_FALSE(GameSettings::mAtPreoff);
  EXPECT_EQ(std::vector<unsigned int>{Zelvo::ST_Game}, stackNames());
  EXPECT_EQ("one_1.png", topProperties().getValueForKey("Level")->asString());
}

TEST_F(LevelsTest, DuringTheIntroStoryOnlyAPacksFirstLevelStarts) {
  startWith({Zelvo::ST_Story});
  // While this is set, a request for a level other than a pack's first is dropped: one_3 has index
  // 3, so the stack and the flag stay as they were.
  GameSettings::mAtIntroStroy = true;
  GameSettings::goPlayLevel("one_3", true, -1);
  settle();
  EXPECT_EQ(std::vector<unsigned int>{Zelvo::ST_Story}, stackNames());
  EXPECT_TRUE(GameSettings::mAtIntroStroy);

  GameSettings::goPlayLevel("one_1", true, -1);
  settle();
  // one_1 has index 0, so it is let through, and starting it ends the intro state.
  EXPECT_FALSE(GameSettings::mAtIntroStroy);
  EXPECT_EQ(std::vector<unsigned int>{Zelvo::ST_Game}, stackNames());
}

TEST_F(LevelsTest, LockedLevelGoesToTheChapterSelect) {
  // one_4 is locked and the second argument is false, so the request leads to the chapter select
  // instead of the game.
  GameSettings::goPlayLevel("one_4", false, -1);
  settle();
  EXPECT_EQ((std::vector<unsigned int>{Zelvo::ST_MenuBackground, Zelvo::ST_WorldSelect}), stackNames());
}

TEST_F(LevelsTest, RunningGameScreenIsReplacedWithTheNewLevel) {
  startWith({Zelvo::ST_MenuBackground, Zelvo::ST_Game, Zelvo::ST_Victory});
  // Old and new game screens have the same name, so only the serial number can tell whether the
  // screen was really replaced. Index 1 is the game, just above the menu background.
  const unsigned int before = static_cast<RecordingScreen*>(Orvane::ScreenManager::getScreenAt(1))->mSerial;
  GameSettings::goPlayLevel("one_2", false, -1);
  settle();
  // The victory screen above the old game goes too, while the background below it stays.
  EXPECT_EQ((std::vector<unsigned int>{Zelvo::ST_MenuBackground, Zelvo::ST_Game}), stackNames());
  EXPECT_NE(before, static_cast<RecordingScreen*>(Orvane::ScreenManager::peekTop())->mSerial);
  EXPECT_EQ("one_2.png", topProperties().getValueForKey("Level")->asString());
}

TEST_F(LevelsTest, ChallengeCarriesItsRequirements) {
  // The caller must set this before goPlayLevel(); the ID 7 alone is not what marks the level as a
  // challenge.
  GameSettings::currentLevelIsChallenge = true;
  GameSettings::mAtPreoff = true;
  GameSettings::goPlayLevel("vroon_1", true, 7);
  settle();
  EXPECT_EQ(1001, GameSettings::currentStoryline);
  EXPECT_EQ(7, GameSettings::currentLevelChallengeID);
  EXPECT_EQ("nofail time 30", topProperties().getValueForKey("LevelRequirements")->asString());
}

// A challenge on a pack's first level starts at once, with its challenge: after the pack's film
// the level would start again as no challenge.
TEST_F(LevelsTest, AChallengeOnAPacksFirstLevelPlaysNoFilm) {
  // Films exist under both names, so a missing file cannot be the reason why none plays.
  for (const char* film : {"/Zelvo/Movies/vroon_1_pack_intro.mp4", "/Zelvo/Movies/vroon_2_pack_intro.mp4"})
    addContentFile(film);
  startWith({Zelvo::ST_MenuBackground, Zelvo::ST_Challenges});
  GameSettings::currentLevelIsChallenge = true;
  GameSettings::goPlayLevel("vroon_1", true, 7);
  settle();
  // Guards the test itself: if the level were not the first of its pack, no film would be due
  // anyway and the checks below would prove nothing.
  ASSERT_EQ(0, GameSettings::currentLevelIndex);
  EXPECT_FALSE(GameSettings::mAtPreoff);
  EXPECT_EQ(std::vector<unsigned int>{Zelvo::ST_Game}, stackNames());
  EXPECT_EQ(7, GameSettings::currentLevelChallengeID);
  EXPECT_EQ("nofail time 30", topProperties().getValueForKey("LevelRequirements")->asString());
  // The same level as no challenge is the pack's start: its film comes first.
  GameSettings::currentLevelIsChallenge = false;
  // The same level and films, now without the challenge, do lead to the video screen.
  GameSettings::goPlayLevel("vroon_1", true, -1);
  settle();
  EXPECT_TRUE(GameSettings::mAtPreoff);
  EXPECT_EQ(std::vector<unsigned int>{Zelvo::ST_Video}, stackNames());
}

TEST_F(LevelsTest, Challenges) {
  // An ID of -1 means that the challenge is looked up by level name. Any other ID decides alone:
  // 99 matches nothing, and the valid name beside it is not tried.
  EXPECT_EQ("nofail time 30", GameSettings::getChallengeRequirements(-1, "vroon_1"));
  EXPECT_EQ("losefluid water", GameSettings::getChallengeRequirements(8, ""));
  EXPECT_EQ("", GameSettings::getChallengeRequirements(-1, ""));
  EXPECT_EQ("", GameSettings::getChallengeRequirements(99, "vroon_1"));

  bool available = true;
  std::string level = "keep", requirements = "keep";
  GameSettings::getChallengeInfo(8, available, level, requirements);
  EXPECT_FALSE(available);
  EXPECT_EQ("two_1", level);
  EXPECT_EQ("losefluid water", requirements);
  // An unknown ID leaves the outputs untouched, so the level is still the one from challenge 8.
  GameSettings::getChallengeInfo(99, available, level, requirements);
  EXPECT_EQ("two_1", level);

  // Starts as false to show that the description lookup, unlike getChallengeInfo(), writes the
  // flag for an unknown ID: it reports true along with "ERR".
  available = false;
  EXPECT_EQ("ERR", GameSettings::getChallengeDescription(99, available));
  EXPECT_TRUE(available);
  EXPECT_EQ("CHALLENGE_8*S*", GameSettings::getChallengeDescription(8, available));
  EXPECT_FALSE(available);
}

TEST_F(LevelsTest, ChapterTitlesAndCollectibles) {
  // Index 1 and the pack name LP_TWO reach the same title. They fail differently: a bad index
  // gives "BAD INDEX!", an unknown name an empty string.
  EXPECT_EQ("The Second Chapter", GameSettings::getChapterTitle(1));
  EXPECT_EQ("The Second Chapter", GameSettings::getChapterTitle("LP_TWO"));
  EXPECT_EQ("CH_ONE*S*", GameSettings::getChapterTitle(0));
  EXPECT_EQ("BAD INDEX!", GameSettings::getChapterTitle(-1));
  EXPECT_EQ("BAD INDEX!", GameSettings::getChapterTitle(5));  // five packs with ID >= 0
  EXPECT_EQ("", GameSettings::getChapterTitle("LP_NONE"));

  EXPECT_EQ("duck_icon", GameSettings::getCollectibleTextureName("Duck"));
  EXPECT_EQ(3, GameSettings::getCollectibleTextureIndex("Duck"));
  EXPECT_EQ(-1, GameSettings::getCollectibleTextureIndex("Goose"));
  // Collectibles are looked up within the current storyline, so the Duck found a moment ago is
  // unknown after the switch to 1001.
  GameSettings::currentStoryline = 1001;
  EXPECT_EQ("", GameSettings::getCollectibleTextureName("Duck"));
  EXPECT_EQ(-1, GameSettings::getCollectibleTextureIndex("Duck"));
}

TEST_F(LevelsTest, PlayingAPackStartsItsFirstLevelOrOpensTheLevelSelect) {
  // Has to exist before the pack is played, or the analytics event would be missed.
  MessageRecorder messages;
  // Starts with the opposite of the expected result, so the check shows that the call wrote it.
  bool wentToLevelSelect = true;
  GameSettings::goPlayPack("LP_TWO", 1, wentToLevelSelect);
  settle();
  EXPECT_FALSE(wentToLevelSelect);
  EXPECT_EQ("two_1.png", topProperties().getValueForKey("Level")->asString());
  ASSERT_FALSE(messages.mMessages.empty());
  // The event must be the first message sent. Its context and type are stored as text, the level
  // as a number.
  const Orvane::Message& event = messages.mMessages.front();
  EXPECT_EQ(Zelvo::MSG_ANALYTICS_EVENT, event.mId);
  EXPECT_EQ("game_action", event.mProperties.getValueForKey("method")->asString());
  EXPECT_EQ("0", event.mProperties.getValueForKey("context")->asString());
  EXPECT_EQ("2", event.mProperties.getValueForKey("type")->asString());
  EXPECT_EQ(1, event.mProperties.getValueForKey("level")->asInt());

  // LP_EMPTY has no first level to start, so the level select is opened and the flag turns from
  // false to true.
  GameSettings::goPlayPack("LP_EMPTY", 4, wentToLevelSelect);
  settle();
  EXPECT_TRUE(wentToLevelSelect);
  EXPECT_EQ((std::vector<unsigned int>{Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect}), stackNames());
}

// The next level is the first ordinary level after the current one in ID order, whether or not a
// bonus level lies between them.
TEST_F(LevelsTest, NextLevelAroundABonusLevelAndAtTheEndOfAPack) {
  // One row for each level played: what the next path becomes, whether unlocking reports success,
  // which row it opens, and whether the pack ends there.
  struct Case {
    const char* current;
    const char* nextPath;  // "-" when the path is left as it was
    bool unlocks;
    const char* unlockedName;  // the row that becomes unlocked, or ""
    bool lastInPack;
  };
  const Case cases[] = {
      {"one_2", "one_3", true, "L3", false},  // before the bonus level
      {"one_3", "one_4", true, "L4", false},  // after it
      {"one_4", "", true, "", true},          // the pack's last level: nothing to unlock
      {"one_bonus", "-", false, "", false},
      {"two_1", "-", false, "", false},  // the next one is never offered
      {"two_2", "-", false, "", false},  // the next one is not available
      {"two_3", "two_4", true, "T4", false},
      {"secret_1", "-", false, "", false},  // a secret level stands outside any pack's order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    // Locks the three candidates again for each case. Otherwise L3, opened by the one_2 case,
    // would still count in the one_3 case and give 2 instead of 1.
    exec("UPDATE LevelInfo SET Unlocked=0 WHERE Name IN ('L3', 'L4', 'T4')");
    playLevel(c.current);
    // A path that is not written stays "-", which keeps it apart from the empty path given at the
    // end of a pack.
    std::string path = "-";
    GameSettings::getNextLevelPath(path);
    EXPECT_EQ(c.nextPath, path);
    EXPECT_EQ(c.unlocks, GameSettings::unlockNextLevel());
    // Counting all three rows also catches a wrong row being unlocked; the check after it confirms
    // that the one opened is the expected one.
    EXPECT_EQ(std::string(c.unlockedName).empty() ? 0 : 1,
              intValue("SELECT COUNT(*) FROM LevelInfo WHERE Unlocked=1 AND Name IN ('L3', 'L4', 'T4')"));
    if (*c.unlockedName) {
      EXPECT_EQ(1,
                intValue("SELECT Unlocked FROM LevelInfo WHERE Name='" + std::string(c.unlockedName) + "'"));
    }
    EXPECT_EQ(c.lastInPack, GameSettings::onLastLevelInPack());
  }
  EXPECT_EQ(1, intValue("SELECT Unlocked FROM LevelInfo WHERE Name='B1'"));
}

TEST_F(LevelsTest, NextLevelUnlockable) {
  playLevel("two_1");
  EXPECT_FALSE(GameSettings::nextLevelUnlockable());  // Type 2 and locked
  // The type of T2 stays the same, so the changed answer comes from the Unlocked column alone.
  exec("UPDATE LevelInfo SET Unlocked=1 WHERE Name='T2'");
  EXPECT_TRUE(GameSettings::nextLevelUnlockable());  // already unlocked wins
  playLevel("one_3");
  EXPECT_TRUE(GameSettings::nextLevelUnlockable());
  playLevel("one_4");
  EXPECT_TRUE(GameSettings::nextLevelUnlockable());  // last level
  playLevel("one_bonus");
  EXPECT_FALSE(GameSettings::nextLevelUnlockable());
  // Clears the bonus flag left by one_bonus, so the false below cannot come from it and has to
  // come from the level of the week.
  GameSettings::currentLevelIsBonus = false;
  GameSettings::currentLevelIsLOTW = true;
  EXPECT_FALSE(GameSettings::nextLevelUnlockable());
}

TEST_F(LevelsTest, UnlockingInChallengesAndTheLevelOfTheWeek) {
  playLevel("one_3");
  GameSettings::currentLevelIsChallenge = true;
  EXPECT_FALSE(GameSettings::unlockNextLevel());
  EXPECT_EQ(0, intValue("SELECT Unlocked FROM LevelInfo WHERE Name='L4'"));

  // L3 starts out locked. In the level of the week the call opens that current level, yet returns
  // false because the next one, L4, stays locked.
  GameSettings::currentLevelIsChallenge = false;
  GameSettings::currentLevelIsLOTW = true;
  EXPECT_FALSE(GameSettings::unlockNextLevel());
  EXPECT_EQ(1, intValue("SELECT Unlocked FROM LevelInfo WHERE Name='L3'"));  // the week's level itself
  EXPECT_EQ(0, intValue("SELECT Unlocked FROM LevelInfo WHERE Name='L4'"));
}

TEST_F(LevelsTest, OnLastLevelInPackNeedsAPack) {
  GameSettings::currentLevelPackName = "";
  // A level without a pack has index -1. Counting the levels of no pack gives 0, and 0 - 1 = -1
  // would match it by accident, so the empty name has to be ruled out whatever the index is.
  for (int index : {-1, 0, 3, 4}) {
    GameSettings::currentLevelIndex = index;
    EXPECT_FALSE(GameSettings::onLastLevelInPack()) << index;
  }
}
