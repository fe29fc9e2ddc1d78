// The villain's evil-object row: the first level's radio, the last collected object, or a draw
// among the unlocked rows that does not repeat the current agent. Names reach SQL bound. The
// evil object it names hovers by the portal and turns evil when the portal door has closed.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "GLTestSupport.h"
#include "settings/GameSettings.h"
#include "Graphics/Sprite.h"
#include "IO/DatabaseManager.h"
#include "world/objects/EvilObject.h"
#include "game/SharedConstants.h"
#include "WorldLevelFixture.h"

namespace ZelvoTest {

// Checks how the world picks the villain's row from a throwaway SQLite database, then loads a
// small level to follow the evil object which that row names. Each test starts with an empty table
// and inserts its own rows. The choice reads the level, the last collected name and the current
// agent from static game settings, and writes the settings back, so SetUp gives them known values
// before each test. The level tests build on the same fixture and send the door's markers by hand
// instead of waiting for its animation.
class WorldEvilObjectTest : public WorldLevelTest {
protected:
  void SetUp() override {
    WorldLevelTest::SetUp();
    if (HasFatalFailure()) return;
    mPath = testOutputDir() + "/evil.db";
    // A file left by an interrupted run would already hold the table, and CREATE TABLE would fail.
    std::remove(mPath.c_str());
    sqlite3* db = nullptr;
    // Opening creates the database file if it is absent, so the manager finds one at this path.
    ASSERT_EQ(sqlite3_open(mPath.c_str(), &db), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(mPath, ZC::GAME_DB_ID));
    exec(
        "CREATE TABLE EvilObjectInfo (ID INTEGER PRIMARY KEY, Basename TEXT NOT NULL UNIQUE, ObjectName "
        "TEXT, "
        "GroupName TEXT, Unlocked INTEGER NOT NULL DEFAULT 0, HasViewed INTEGER NOT NULL DEFAULT 0, "
        "Transformed INTEGER NOT NULL DEFAULT 0)");
    // Neither the first level nor a collected name applies with these values, so a test that
    // changes nothing gets the draw among unlocked rows.
    Zelvo::GameSettings::currentLevelIndex = 3;
    Zelvo::GameSettings::currentLevelPackIndex = 1;
    Zelvo::GameSettings::currentAgentIndex = -1;
    Zelvo::GameSettings::lastCollectedObjName.clear();
  }
  void TearDown() override {
    // The connection is closed before its file is removed.
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    std::remove(mPath.c_str());
    // The level tests switch the storyline, and the setting is static, so it would otherwise carry
    // over into later tests.
    Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;
    WorldLevelTest::TearDown();
  }
  // Returns void because ASSERT_TRUE needs that. A failure leaves this helper but not its caller,
  // which runs on with the test marked as failed.
  static void exec(const std::string& sql) {
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, sql)) << sql;
  }
  std::string mPath;
};

TEST_F(WorldEvilObjectTest, RowsByLevelCollectedNameOrDraw) {
  // Only LAMP is unlocked, so the other rows can be reached by level or by name but not by the
  // draw. The doubled quote is SQL's way to store O'BRIEN.
  exec(
      "INSERT INTO EvilObjectInfo (ID, Basename, ObjectName, Unlocked) VALUES (4, 'RADIO', 'evil_radio', 0), "
      "(7, 'TEDDY_BEAR', 'evil_teddy', 0), (9, 'O''BRIEN', 'evil_quote', 0), (12, 'LAMP', 'evil_lamp', 1)");
  struct Case {
    const char* what;
    int level, pack;
    const char* collected;
    int agentIndex;
    bool chosen;
    const char* object;
    const char* agent;
    int id;
  };
  // The first level takes the radio even though a collected name and an agent are set. A sole
  // unlocked row is chosen although it is the current agent. The last name would match all rows if
  // it were pasted into the SQL; bound as a value it matches none, and the choice does not fall
  // back to LAMP.
  const Case cases[] = {
      {"first level", 0, 0, "TEDDY_BEAR", 12, true, "evil_radio", "radio", 4},
      {"collected name in capitals", 2, 0, "TEDDY_BEAR", -1, true, "evil_teddy", "teddy_bear", 7},
      {"a quote in the name", 2, 0, "O'BRIEN", -1, true, "evil_quote", "o'brien", 9},
      {"one unlocked row that is the current agent", 2, 0, "", 12, true, "evil_lamp", "lamp", 12},
      {"a collected name with no row", 2, 0, "x' OR '1'='1", -1, false, "", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Zelvo::GameSettings::currentLevelIndex = c.level;
    Zelvo::GameSettings::currentLevelPackIndex = c.pack;
    Zelvo::GameSettings::lastCollectedObjName = c.collected;
    Zelvo::GameSettings::currentAgentIndex = c.agentIndex;
    std::string object, agent;
    EXPECT_EQ(build()._chooseEvilObjectRow(object, agent), c.chosen);
    EXPECT_EQ(object, c.object);
    EXPECT_EQ(agent, c.agent);
    if (c.chosen) {
      EXPECT_EQ(Zelvo::GameSettings::currentAgentIndex, c.id);
    }
    // Past the first level the collected name is used up, even when no row matched it.
    if (c.level != 0) {
      EXPECT_TRUE(Zelvo::GameSettings::lastCollectedObjName.empty());
    }
  }
}

TEST_F(WorldEvilObjectTest, TheDrawNeverRepeatsTheCurrentAgentsRow) {
  exec(
      "INSERT INTO EvilObjectInfo (ID, Basename, ObjectName, Unlocked) VALUES (5, 'A', 'evil_a', 1), "
      "(8, 'B', 'evil_b', 1)");
  // The first draw starts from -1 and can give either row; from then on the two must alternate. A
  // fair draw that ignored the current agent would pass the other 19 with a chance of 1 in 2^19,
  // or 524288.
  for (int i = 0; i < 20; ++i) {
    const int before = Zelvo::GameSettings::currentAgentIndex;
    std::string object, agent;
    ASSERT_TRUE(build()._chooseEvilObjectRow(object, agent));
    EXPECT_NE(Zelvo::GameSettings::currentAgentIndex, before);
    EXPECT_EQ(object, Zelvo::GameSettings::currentAgentIndex == 5 ? "evil_a" : "evil_b");
  }
}

// The single row is locked, so the choice fails and must leave the agent index at 3.
TEST_F(WorldEvilObjectTest, NoQualifyingRowChoosesNothing) {
  exec("INSERT INTO EvilObjectInfo (ID, Basename, ObjectName, Unlocked) VALUES (5, 'A', 'evil_a', 0)");
  Zelvo::GameSettings::currentAgentIndex = 3;
  std::string object, agent;
  EXPECT_FALSE(build()._chooseEvilObjectRow(object, agent));
  EXPECT_EQ(Zelvo::GameSettings::currentAgentIndex, 3);
}

namespace {

// Name and value go in unescaped, so they must not hold quotes or other XML markup.
std::string levelProp(const std::string& name, const std::string& value) {
  return "<Property name=\"" + name + "\" value=\"" + value + "\"/>";
}

// A portal with one door and the goal drain that makes it the villain's level.
std::string villainsLevel() {
  return "<?xml version=\"1.0\"?><Objects><Object name=\"portal\"><GridLocation "
         "value=\"32,40\"/><Properties>" +
         levelProp("Type", "portal") + levelProp("Filename", "/Zelvo/Objects/portal.hs") +
         levelProp("NumberDoors", "1") +
         "</Properties></Object><Object name=\"goal\"><GridLocation "
         "value=\"32,60\"/><Properties>" +
         levelProp("Type", "spout") + levelProp("Filename", "/Zelvo/Objects/basic_drain.hs") +
         levelProp("SpoutType", "drain") + levelProp("Goal", "1") + levelProp("GoalPreset", "Vroon") +
         "</Properties></Object></Objects>";
}

}  // namespace

// The villain's level, with one unlocked row naming the evil object's definition.
class WorldEvilObjectLevelTest : public WorldEvilObjectTest {
protected:
  // The object name is pasted into the SQL, so it must not contain a quote. With one unlocked row
  // and no collected name the draw has a single possible outcome.
  Zelvo::World& loadVillainsLevel(const std::string& objectName) {
    exec("INSERT INTO EvilObjectInfo (ID, Basename, ObjectName, Unlocked) VALUES (1, 'evil_pipe', '" +
         objectName + "', 1)");
    Zelvo::GameSettings::currentStoryline = ZC::SL_VROON;
    const std::string image = "/TestLevels/blank64.png";
    // The image and the XML are entered in the test's file table before loadLevel asks for them by
    // path.
    mFiles->mFiles[image] = fixtureBytes("blank64");
    mImages.push_back(image);
    mFiles->mFiles["/TestLevels/blank64.xml"] = villainsLevel();
    Zelvo::World& world = build();
    world.loadLevel(image, "/TestLevels/blank64.xml", Orvane::SharedPtr<Orvane::Callback>());
    return world;
  }

  // A marker of the first door's current animation.
  static void marker(Zelvo::World& world, int value) {
    // The event carries whichever animation the door is playing, so callers start the one they
    // want first.
    Orvane::Sprite* door = world.getPortalDoorSprite();
    Orvane::Sprite::SpriteEventCallbackParameters event = {door, door->getCurrentAnimation(),
                                                           Orvane::SpriteAnimation::EVENT_MARKER, value};
    world._portalDoorAnimCallback(&event);
  }
};

TEST_F(WorldEvilObjectLevelTest, TheEvilObjectHoversByThePortalUntilItsDoorCloses) {
  Zelvo::World& world = loadVillainsLevel("EVIL_PIPE_NAME");
  Zelvo::EvilObject* evil = world.mEvilObject;
  ASSERT_NE(nullptr, evil);
  EXPECT_STREQ("VROON_EVIL_OBJ", evil->getName());
  EXPECT_EQ(Zelvo::IOT_EvilObject, evil->mType);
  EXPECT_EQ(world.mFirstPortalPos + Orvane::Vector2(5, 0.5f), evil->getWorldPosition());
  ASSERT_EQ(2u, evil->mSprites.size());
  ASSERT_NE(nullptr, world.mEvilAgentActor);
  Orvane::Skeleton* agent = world.mEvilAgentActor->getSkeleton();
  ASSERT_NE(nullptr, agent) << "the agent's skeleton loads";
  EXPECT_EQ(Orvane::Vector2(-100, -100), agent->getLocalPosition());
  Orvane::Sprite* door = world.getPortalDoorSprite();
  ASSERT_NE(nullptr, door);
  struct Case {
    const char* animation;
    int value;
    bool evil;
  } cases[] = {{"OPEN", 500, false}, {"CLOSED", 499, false}, {"CLOSED", 500, true}};
  // The turn needs both the CLOSED animation and the value 500; the first two cases each miss one
  // of them. The case that turns the object comes last because the earlier ones expect it
  // unturned.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.animation) + " " + std::to_string(c.value));
    door->playAnimation(c.animation);
    marker(world, c.value);
    // The first sprite is hidden by the turn while the second stays. The agent waits at (-100,
    // -100) until then and is moved to its offset from the portal.
    EXPECT_EQ(!c.evil, evil->mSprites[0].sprite->isVisible());
    EXPECT_TRUE(evil->mSprites[1].sprite->isVisible());
    EXPECT_EQ(c.evil ? world.mFirstPortalPos + ZC::VROON_EVIL_OBJ_OFFSET : Orvane::Vector2(-100, -100),
              agent->getLocalPosition());
  }
  // Once it has gone, the marker reaches only what is left.
  evil->mFlaggedForRemoval = true;
  world.update(1.0f / 60.0f);
  EXPECT_EQ(nullptr, world.mEvilObject);
  // Nothing is checked afterwards: the point is that the callback copes with a null mEvilObject.
  // The local pointer is not used again after the update.
  marker(world, 500);
}

// Two worlds alive at once (the editor's under the level it plays) share the villain's actors by
// id: the first world to go leaves them to the other, and they go with the last.
TEST_F(WorldEvilObjectLevelTest, TheVillainsActorsGoWithTheLastWorldThatHoldsThem) {
  Zelvo::World& first = loadVillainsLevel("EVIL_PIPE_NAME");
  ASSERT_NE(nullptr, first.mEvilAgentActor);
  ASSERT_NE(nullptr, first.mVroonActor);
  std::unique_ptr<Zelvo::World> second(new Zelvo::World(kCellSize, kGridWidth));
  // The first load made row 1 the current agent, but as the sole unlocked row it is chosen again,
  // so both worlds ask for the same agent.
  second->loadLevel("/TestLevels/blank64.png", "/TestLevels/blank64.xml", Orvane::SharedPtr<Orvane::Callback>());
  EXPECT_EQ(first.mEvilAgentActor, second->mEvilAgentActor);
  EXPECT_EQ(first.mVroonActor, second->mVroonActor);
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  // Destroys the first world, so its reference is dead from here on and the checks compare with
  // the second world's pointers.
  mWorld.reset();
  EXPECT_EQ(characters->getSkeletonActorWithID(1006), second->mEvilAgentActor);
  EXPECT_EQ(characters->getSkeletonActorWithID(1001), second->mVroonActor);
  second.reset();
  EXPECT_EQ(characters->getSkeletonActorWithID(1006), nullptr);
  EXPECT_EQ(characters->getSkeletonActorWithID(1001), nullptr);
}

// The failed object must be gone from the object list as well as from mEvilObject. The marker is
// then sent with the door closed, the state that would turn an object if there were one.
TEST_F(WorldEvilObjectLevelTest, AnEvilObjectWhoseDefinitionFailsIsForgotten) {
  Zelvo::World& world = loadVillainsLevel("NO_SUCH_FILE");
  EXPECT_EQ(nullptr, world.mEvilObject);
  for (Zelvo::InteractiveObject* o : world.mObjects) EXPECT_STRNE("VROON_EVIL_OBJ", o->getName());
  ASSERT_NE(nullptr, world.getPortalDoorSprite());
  world.getPortalDoorSprite()->playAnimation("CLOSED");
  marker(world, 500);
}

}  // namespace ZelvoTest
