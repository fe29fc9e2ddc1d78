// Portals in a loaded level: doors numbered across portals, linked to the level's generators and
// portal spout, opened or closed by storyline, their frames faded; a door that cannot load, and
// doors of a portal whose definition arrives late; the characters; the portal's material stamp
// and the villain's door markers.
#include <gtest/gtest.h>

#include <string>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "settings/GameSettings.h"
#include "IO/PlatformManager.h"
#include "world/objects/Door.h"
#include "world/objects/Generator.h"
#include "world/objects/Portal.h"
#include "world/objects/Spout.h"
#include "LevelMetaText.h"
#include "WorldLevelFixture.h"

namespace ZelvoTest {

namespace {

const char* const kWorldPortalsImage = "/TestLevels/blank64.png";
const char* const kWorldPortalsMeta = "/TestLevels/blank64.xml";
const float kWorldPortalsDt = 1.0f / 60.0f;

std::string worldPortalsProp(const std::string& name, const std::string& value) {
  return metaProperty(name, value);
}

std::string object(const std::string& name, const std::string& at, const std::string& properties) {
  return metaObject(name, at, properties);
}

// The door count goes into the metadata as given, without a range check, so a test can ask for 0
// or -3 doors and see what the loader makes of it.
std::string portal(const std::string& name, const std::string& at, int doors) {
  return object(name, at,
                worldPortalsProp("Type", "portal") +
                    worldPortalsProp("Filename", "/Zelvo/Objects/portal.hs") +
                    worldPortalsProp("NumberDoors", std::to_string(doors)));
}

// A portal, a relay drain feeding a generator, a portal spout, and the goal drain.
std::string chain(int doors, const std::string& preset = "Zelvo") {
  // The parts find one another by name: the relay feeds "gen", and "gen" feeds PORTAL_DOOR_0. With
  // two doors the second therefore has no generator. The order matters as well, because a test
  // takes mObjects[1] to be the relay.
  return portal("portal", "32,40", doors) +
         object("relay", "20,20",
                worldPortalsProp("Type", "spout") +
                    worldPortalsProp("Filename", "/Zelvo/Objects/relay_spout.hs") +
                    worldPortalsProp("ConnectedGenerator0", "gen")) +
         object("gen", "20,30",
                worldPortalsProp("Type", "generator") +
                    worldPortalsProp("Filename", "/Zelvo/Objects/generator.hs") +
                    worldPortalsProp("ConnectedDoor0", "PORTAL_DOOR_0")) +
         object("out", "32,50",
                worldPortalsProp("Type", "portalspout") +
                    worldPortalsProp("Filename", "/Zelvo/Objects/portal_spout.hs")) +
         object("goal", "32,60",
                worldPortalsProp("Type", "spout") +
                    worldPortalsProp("Filename", "/Zelvo/Objects/basic_drain.hs") +
                    worldPortalsProp("SpoutType", "drain") + worldPortalsProp("Goal", "1") +
                    worldPortalsProp("GoalPreset", preset));
}

// The body is put straight inside the root element, so a caller may place a Properties block ahead
// of its objects.
std::string worldPortalsMeta(const std::string& body) {
  return "<?xml version=\"1.0\"?><Objects>" + body + "</Objects>";
}

}  // namespace

class WorldPortalsTest : public WorldLevelTest {
protected:
  void SetUp() override {
    WorldLevelTest::SetUp();
    // A fatal assertion in the base SetUp() leaves only that function, so without this check the
    // lines below would go on with a fixture that is half set up.
    if (HasFatalFailure()) return;
    Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;
    mFiles->mFiles[kWorldPortalsImage] = fixtureBytes("blank64");
    mImages.push_back(kWorldPortalsImage);
  }
  void TearDown() override {
    // The world goes first, while the character manager and the base fixture are still there. The
    // storyline is static and the manager a singleton, so both would otherwise carry this test's
    // state into the next one.
    mWorld.reset();
    Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;
    Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(0);
    WorldLevelTest::TearDown();
  }

  Zelvo::World& load(const std::string& body) {
    // The metadata has to be in place before loadLevel() asks for it. A second load() in the same
    // test overwrites the text of the first.
    mFiles->mFiles[kWorldPortalsMeta] = worldPortalsMeta(body);
    build();
    mWorld->loadLevel(kWorldPortalsImage, kWorldPortalsMeta, Orvane::SharedPtr<Orvane::Callback>());
    return *mWorld;
  }

  // Names come in the order of mObjects, which need not be the order of the door numbers, so
  // callers sort them before comparing.
  std::vector<std::string> doorNames() const {
    std::vector<std::string> out;
    for (Zelvo::InteractiveObject* o : mWorld->mObjects)
      if (o->mType == Zelvo::IOT_Door) out.push_back(o->getName());
    return out;
  }

  // at() throws when the level has no portal, which ends the test instead of reading past an empty
  // vector.
  Zelvo::Portal& firstPortal() { return *mWorld->mPortals.at(0); }

  // Fills the door's generator with what its door needs and steps the world's objects n times.
  void fill(Zelvo::Door& door) {
    // Particles are added singly until the required number is reached. A door without inputs is
    // left as it was, so a test that needs such a door full must set its flag itself.
    for (Zelvo::Door::InputData& input : door.mInputs)
      for (int i = 0; i < input.required; ++i) input.generator->addParticles(ZC::FT_WATER, 1, 0);
  }
  void step(int n) {
    for (int i = 0; i < n; ++i) {
      // The index and the size are read afresh on each pass, so the loop survives an update that
      // adds or removes objects, where an iterator could be invalidated.
      for (size_t k = 0; k < mWorld->mObjects.size(); ++k) mWorld->mObjects[k]->update(kWorldPortalsDt);
      // The portal checks its doors after the objects have moved on, and just the first portal is
      // checked. At 1/60 s a step, step(60) covers one second.
      if (!mWorld->mPortals.empty()) firstPortal().checkFinish();
    }
  }
};

TEST_F(WorldPortalsTest, DoorsAreNumberedAcrossPortals) {
  // Portal a takes numbers 0 and 1, so the doors of b must begin at 2 and end at 4, five names in
  // total.
  Zelvo::World& world = load(portal("a", "20,20", 2) + portal("b", "44,40", 3));
  ASSERT_EQ(2u, world.mPortals.size());
  std::vector<std::string> names = doorNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"PORTAL_DOOR_0", "PORTAL_DOOR_1", "PORTAL_DOOR_2", "PORTAL_DOOR_3",
                                      "PORTAL_DOOR_4"}),
            names);
  EXPECT_EQ("PORTAL_DOOR_0", std::string(world.mPortals[0]->mDoors[0]->getName()));
  EXPECT_EQ("PORTAL_DOOR_2", std::string(world.mPortals[1]->mDoors[0]->getName()));
  for (Zelvo::Door* door : world.mPortals[1]->mDoors) EXPECT_EQ("/Zelvo/Objects/door.hs", door->mFileName);
  EXPECT_EQ(0, world.mPendingLoads);
}

TEST_F(WorldPortalsTest, NumberDoorsBelowOneKeepsOne) {
  for (int n : {0, -3}) {
    load(portal("p", "32,40", n));
    EXPECT_EQ(1u, firstPortal().mDoors.size()) << n;
  }
}

TEST_F(WorldPortalsTest, TheFirstDoorGetsTheLevelsParts) {
  Zelvo::World& world = load(chain(2));
  Zelvo::Door& door = *firstPortal().mDoors[0];
  ASSERT_EQ(1u, door.mInputs.size());
  EXPECT_EQ("gen", std::string(door.mInputs[0].generator->getName()));
  ASSERT_NE(nullptr, door.mReleaseSpout);
  EXPECT_EQ("out", std::string(door.mReleaseSpout->getName()));
  EXPECT_TRUE(firstPortal().mDoors[1]->mInputs.empty());
  // The cast is unchecked and relies on chain() writing the relay as the second object.
  auto* relay = static_cast<Zelvo::Spout*>(world.mObjects[1]);
  EXPECT_TRUE(relay->hasGenerator(door.mInputs[0].generator));
  EXPECT_EQ(std::set<ZC::FluidType>{ZC::FT_WATER}, firstPortal().getAcceptableFluids());
}

// With a single door, finishing turns both door and portal on but leaves the door shut; it takes
// openAllDoors() to open it. Compare the next test, where the first of two doors opens by itself.
TEST_F(WorldPortalsTest, OneDoorOpensOnlyWhenAllAreOpened) {
  load(chain(1));
  Zelvo::Door& door = *firstPortal().mDoors[0];
  fill(door);
  step(120);
  EXPECT_TRUE(door.isWaterFull());
  EXPECT_EQ(20, firstPortal().getIncrement());
  firstPortal().outFire();
  // Two seconds of steps give the spout time to pour out the 20 particles counted above; the door
  // does not turn on before that.
  step(120);
  EXPECT_TRUE(door.mIsOn) << "finished once the spout has poured it all";
  EXPECT_TRUE(firstPortal().mIsOn);
  EXPECT_FALSE(door.mOpened);
  firstPortal().openAllDoors();
  EXPECT_TRUE(door.mOpened);
}

TEST_F(WorldPortalsTest, TwoDoorsTheFirstOpensAndFadesAfterASecond) {
  load(chain(2));
  Zelvo::Door& first = *firstPortal().mDoors[0];
  fill(first);
  step(2);
  // Clearing the increment replaces the wait for the spout to pour, so the door can finish within
  // the next two steps.
  firstPortal().clearIncrement();
  step(2);  // the door finishes at the end of one step, the portal sees it in the next
  ASSERT_TRUE(first.mIsOn);
  EXPECT_TRUE(first.mOpened);
  EXPECT_FALSE(firstPortal().mIsOn);
  // Opening does not start the fade at once: the direction is still unset here, and the fade
  // begins after the timer has run down.
  EXPECT_EQ(Zelvo::Door::FD_None, first.mFadeDirection);
  step(60);
  // The comparison is exact, so the timer has to end on zero itself and not on the small remainder
  // that sixty float subtractions of 1/60 could leave.
  EXPECT_EQ(0.0f, firstPortal().mDoorFadeTimer);
  EXPECT_NE(0.5f, first.mFrameFade) << "the frame fades out";
  step(60);
  EXPECT_EQ(0.0f, first.mFrameFade);
}

TEST_F(WorldPortalsTest, TheVillainsDoorsClose) {
  // Storyline and goal preset are both switched before loading, since the door's file and sprite
  // are already settled when load() returns.
  Zelvo::GameSettings::currentStoryline = ZC::SL_VROON;
  load(chain(1, "Vroon"));
  Zelvo::Door& door = *firstPortal().mDoors[0];
  EXPECT_EQ("/Zelvo/Objects/door_vroon.hs", door.mFileName);
  ASSERT_NE(nullptr, mWorld->getPortalDoorSprite());
  fill(door);
  step(2);
  firstPortal().clearIncrement();
  step(2);
  // The steps are those that open the first of two doors in the test above, but here the door ends
  // closed, and without a call to openAllDoors().
  EXPECT_TRUE(door.mClosed);
  EXPECT_FALSE(door.mOpened);
  EXPECT_EQ("CLOSED", mWorld->getPortalDoorSprite()->getCurrentAnimation()->getName());
  EXPECT_GE(mWorld->getPortalDoorSprite()->getCurrentAnimation()->getDuration(), 2.8f);
}

TEST_F(WorldPortalsTest, APortalWithoutDoorsAnswersNothing) {
  // Built directly, with no world and no definition, so mDoors is empty and the queries must
  // answer false or 0 without touching a first door.
  Zelvo::Portal empty(Orvane::Vector2(), 0, Orvane::Vector2(1, 1));
  EXPECT_FALSE(empty.isWaterFull());
  EXPECT_FALSE(empty.isSpoutActive());
  EXPECT_EQ(0, empty.getOverflow());
  EXPECT_EQ(0, empty.getIncrement());
}

TEST_F(WorldPortalsTest, ADoorThatCannotLoadLeavesEveryList) {
  useContent("");
  // One square shape, two units wide, is enough of a definition for the portal and the generator.
  // No text is supplied for the door, so the doors are what fails.
  mFiles->mFiles["/Zelvo/Objects/portal.hs"] =
      "<InteractiveObject><Shapes><Shape><Point pos=\"-1 -1\"/><Point pos=\"-1 1\"/><Point pos=\"1 1\"/>"
      "<Point pos=\"1 -1\"/></Shape></Shapes></InteractiveObject>";
  mFiles->mFiles["/Zelvo/Objects/generator.hs"] = mFiles->mFiles["/Zelvo/Objects/portal.hs"];
  mFiles->mFiles["/Zelvo/Objects/relay_spout.hs"] = mFiles->mFiles["/Zelvo/Objects/portal.hs"];
  Zelvo::World& world = load(portal("portal", "32,40", 2) +
                             object("gen", "20,30",
                                    worldPortalsProp("Type", "generator") +
                                        worldPortalsProp("Filename", "/Zelvo/Objects/generator.hs") +
                                        worldPortalsProp("ConnectedDoor0", "PORTAL_DOOR_0")));
  EXPECT_TRUE(doorNames().empty());
  EXPECT_TRUE(firstPortal().mDoors.empty());
  // The generator is the second object in the metadata, hence index 1 and the unchecked cast.
  auto* generator = static_cast<Zelvo::Generator*>(world.mObjects.at(1));
  EXPECT_TRUE(generator->mDoors.empty());
  EXPECT_EQ(nullptr, world.getPortalDoorSprite());
  // Without a door sprite there is no place for smoke, and the answer is the zero vector.
  EXPECT_EQ(Orvane::Vector2(0, 0), world.showSmoke());
  // No assertion follows: the steps are there to run the updates and checkFinish() after the
  // failed doors were dropped, where a pointer left in some list would be used.
  step(3);
}

TEST_F(WorldPortalsTest, DoorsOfALatePortalAreStillAdoptedAndLinked) {
  useFiles(true);
  mFiles->mFiles[kWorldPortalsImage] = fixtureBytes("blank64");
  mFiles->mFiles[kWorldPortalsMeta] = worldPortalsMeta(chain(2));
  build();
  int calls = 0;
  struct Count : Orvane::Callback {
    // The callback is handed over to a shared pointer, so it counts into a variable of the test,
    // which stays readable whatever becomes of the callback.
    explicit Count(int* n) : calls(n) {}
    void invoke(void*) override { ++*calls; }
    int* calls;
  };
  mWorld->loadLevel(kWorldPortalsImage, kWorldPortalsMeta,
                    Orvane::SharedPtr<Orvane::Callback>(new Count(&calls)));
  // An answered file can lead to further requests, such as the definitions named in the metadata,
  // so answering repeats until nothing is pending. The limit of 20 rounds keeps a load that never
  // settles from hanging the test.
  for (int i = 0; i < 20 && mFiles->pendingCount() > 0; ++i) mFiles->answerPending();
  EXPECT_EQ(1, calls);
  std::vector<std::string> names = doorNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"PORTAL_DOOR_0", "PORTAL_DOOR_1"}), names);
  Zelvo::Door& door = *firstPortal().mDoors.at(0);
  EXPECT_EQ(std::string("PORTAL_DOOR_0"), door.getName());
  ASSERT_EQ(1u, door.mInputs.size());
  EXPECT_NE(nullptr, door.mReleaseSpout);
  EXPECT_FALSE(door.mSprites.empty()) << "its definition loaded";
  for (Zelvo::Door* d : firstPortal().mDoors) {
    fill(*d);
    // The second door has no generator, so fill() did nothing for it. Without the flag it would
    // stay unfinished and the portal would not turn on, as in the two-door test.
    if (d->mInputs.empty()) d->mWaterFull = true;
  }
  step(3);
  firstPortal().clearIncrement();
  step(2);
  EXPECT_TRUE(firstPortal().mIsOn) << "the level can be won";
}

TEST_F(WorldPortalsTest, CharactersStandByTheFirstPortal) {
  struct Case {
    int storyline;
    bool bonus;
    bool hero, villain;
  };
  for (const Case& c : {Case{ZC::SL_ZELVO, false, true, false}, Case{ZC::SL_VROON, false, false, true},
                        Case{ZC::SL_ZELVO, true, false, false}}) {
    SCOPED_TRACE(c.storyline + (c.bonus ? 1 : 0));
    Zelvo::GameSettings::currentStoryline = c.storyline;
    Zelvo::World& world = load(
        (c.bonus ? std::string("<Properties>") + worldPortalsProp("BonusLevel", "1") + "</Properties>" : "") +
        portal("p", "32,40", 1));
    EXPECT_EQ(c.hero, world.mHeroActor != nullptr);
    EXPECT_EQ(c.villain, world.mVroonActor != nullptr);
    EXPECT_EQ(firstPortal().getWorldPosition(), world.mFirstPortalPos);
    // For the bonus level this picks the villain's pointer, which is expected to be null there,
    // hence the check before the animation is read.
    Orvane::SkeletonActor* actor = c.hero ? world.mHeroActor : world.mVroonActor;
    if (actor) {
      EXPECT_TRUE(actor->isCurrentAnimationMemberOfGroup("Idle"));
    }
  }
}

TEST_F(WorldPortalsTest, ThePortalStampsItsMaterial) {
  Zelvo::World& world = load(portal("p", "32,40", 1));
  const Zelvo::GridCell c = world.mGrid->getCellForPos(firstPortal().getWorldPosition());
  int portalCells = 0;
  // The stamp is counted over the whole grid, because its outline depends on the portal's shape;
  // the cell at the portal's own position must be empty again.
  for (size_t i = 0; i < world.mCells->size(); ++i)
    portalCells += (*world.mCells)[i].material == ZC::MT_PORTAL;
  EXPECT_GT(portalCells, 0);
  EXPECT_EQ(ZC::MT_EMPTY, cell(world, c.x, c.y).material) << "the inside is cleared";
}

TEST_F(WorldPortalsTest, TheVillainsDoorMarkers) {
  Zelvo::GameSettings::currentStoryline = ZC::SL_VROON;
  Zelvo::World& world = load(chain(1, "Vroon"));
  ASSERT_NE(nullptr, world.mPortalEmitter);
  Orvane::Sprite* door = world.getPortalDoorSprite();
  ASSERT_NE(nullptr, door);
  auto marker = [&](int value) {
    // The event is built by hand and passed straight to the handler, so no animation has to play
    // up to its marker. The current animation is read at each call, which is why playAnimation()
    // has to come before marker().
    Orvane::Sprite::SpriteEventCallbackParameters event = {door, door->getCurrentAnimation(),
                                                           Orvane::SpriteAnimation::EVENT_MARKER, value};
    world._portalDoorAnimCallback(&event);
  };
  door->playAnimation("CLOSED");
  ASSERT_NE(nullptr, world.mVroonActor);
  marker(499);
  EXPECT_TRUE(world.mVroonActor->isCurrentAnimationMemberOfGroup("Win"));
  door->playAnimation("OPEN");
  marker(500);
  EXPECT_FALSE(world.getPurpleSmokeSprite()->isVisible()) << "inert outside CLOSED";
  door->playAnimation("CLOSED");
  marker(500);
  EXPECT_TRUE(world.getPurpleSmokeSprite()->isVisible());
  struct Case {
    unsigned device;
    Orvane::Vector2 rect;
  };
  // This is a reference into the platform singleton, so assigning to it changes the device for the
  // whole process. The loop uses EXPECT and not ASSERT, because an early return would skip the
  // restore at the end.
  unsigned& device = Orvane::PlatformManager::getInstancePtr()->mDeviceType;
  const unsigned saved = device;
  for (const Case& c : {Case{Orvane::PlatformManager::kDeviceTablet, Orvane::Vector2(1.8f, 3.5f)},
                        Case{0, Orvane::Vector2(7, 14)}}) {
    device = c.device;
    // Read anew for each device, since the first round has already added its 60 particles to the
    // same emitter.
    const int left = world.mPortalEmitter->getParticlesLeft();
    marker(501);
    EXPECT_EQ(c.rect, world.mPortalEmitter->getZones().back().rect);
    EXPECT_EQ(left + 60, world.mPortalEmitter->getParticlesLeft());
    EXPECT_EQ(world.showSmoke(), world.mPortalEmitter->getLocalPosition());
  }
  device = saved;
}

}  // namespace ZelvoTest
