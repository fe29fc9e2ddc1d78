// Fire rays and fire walls in a loaded level: the keywords that make them, the last wall drawn
// before the fluids and linked to the first portal door, a wall whose definition fails leaving
// both, the rays' on/off reports counted once per ray on the beam counters, and the rays'
// per-frame stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/objects/Door.h"
#include "world/objects/FireRay.h"
#include "world/objects/FireWall.h"
#include "WorldLevelFixture.h"

using Zelvo::FireRay;
using Zelvo::FireWall;
using Zelvo::InteractiveObject;

namespace {

// Loads levels written as XML text and checks how fire rays, fire walls and the first portal door
// are created, linked and counted. The load helper stores the text in the in-memory file handler,
// builds a world and loads the level, using the blank image that SetUp has put there first. Tests
// then find objects by name and cast them to the class that their keyword should have made. Ray
// reports end up in mLaserSoundFlags, which holds a count of lit rays for each kind.
const char* const kImage = "/TestLevels/blank64.png";
const char* const kMeta = "/TestLevels/blank64.xml";

// The arguments are pasted in unescaped, so they must not contain quotes, ampersands or angle
// brackets. The cell is given as column and row, as in "10,10".
std::string object(const std::string& name, const std::string& type, const std::string& file,
                   const std::string& cell) {
  return "<Object name=\"" + name + "\"><GridLocation value=\"" + cell +
         "\"/><Properties><Property name=\"Type\" value=\"" + type +
         "\"/><Property name=\"Filename\" value=\"" + file + "\"/></Properties></Object>";
}

const std::string kPortal = object("portal", "portal", "/Zelvo/Objects/portal.hs", "32,50");

class WorldFireObjectsTest : public ZelvoTest::WorldLevelTest {
protected:
  void SetUp() override {
    WorldLevelTest::SetUp();
    mFiles->mFiles[kImage] = fixtureBytes("blank64");
    mImages.push_back(kImage);
  }

  // Building replaces the world, so object pointers taken before a second load must not be used
  // again.
  Zelvo::World& load(const std::string& objects) {
    mFiles->mFiles[kMeta] = "<?xml version=\"1.0\"?><Objects>" + objects + "</Objects>";
    build();
    mWorld->loadLevel(kImage, kMeta, Orvane::SharedPtr<Orvane::Callback>());
    // This is an EXPECT because a fatal ASSERT returns void and cannot be used in a function that
    // returns a reference.
    EXPECT_TRUE(mWorld->mLevelLoaded);
    return *mWorld;
  }

  // Returns the first match in list order, or null when the object was never made or was dropped,
  // so callers test the result before using it.
  InteractiveObject* named(const std::string& name) {
    for (InteractiveObject* o : mWorld->mObjects)
      if (name == o->getName()) return o;
    return nullptr;
  }

  // The cast leaves null as null, so a level without a portal can be detected by the caller.
  Zelvo::Door* firstDoor() { return static_cast<Zelvo::Door*>(named("PORTAL_DOOR_0")); }
};

// The three spellings of the keywords show that case is ignored. Both walls load properly, and the
// later one must take over both the world's pointer and the door's.
TEST_F(WorldFireObjectsTest, KeywordsMakeRaysAndWallsAndTheLastWallIsTheOneDrawnAndLinked) {
  Zelvo::World& w = load(kPortal + object("jet", "FireRay", "/Zelvo/Objects/fire_ray.hs", "10,10") +
                         object("wall1", "firewall", "/Zelvo/Objects/fire_wall.hs", "20,30") +
                         object("wall2", "FIREWALL", "/Zelvo/Objects/fire_wall.hs", "40,30"));
  InteractiveObject* jet = named("jet");
  ASSERT_NE(jet, nullptr);
  EXPECT_EQ(jet->mType, Zelvo::IOT_FireRay);
  auto* ray = static_cast<FireRay*>(jet);
  EXPECT_EQ(ray->mFluids, w.mFluids);
  EXPECT_TRUE(ray->mStateCallback);
  InteractiveObject* wall2 = named("wall2");
  ASSERT_NE(wall2, nullptr);
  EXPECT_EQ(named("wall1")->mType, Zelvo::IOT_FireWall);
  EXPECT_EQ(static_cast<FireWall*>(wall2)->mFlames.size(), 10u);
  EXPECT_EQ(w.mPortalFireWall, wall2);
  ASSERT_NE(firstDoor(), nullptr);
  EXPECT_EQ(firstDoor()->mFireWall, wall2);
  // The lit ray reported itself once its definition had loaded.
  ASSERT_FALSE(w.mLaserSoundFlags.empty());
  EXPECT_EQ(w.mLaserSoundFlags[0], 1);
}

// The failing wall comes last, so it is the one that would have replaced the good wall. The world
// ends with no wall to draw rather than falling back to the first, while the door keeps its link
// to the good one.
TEST_F(WorldFireObjectsTest, AWallWhoseDefinitionFailsLeavesTheWorldAndTheDoor) {
  Zelvo::World& w = load(kPortal + object("wall", "firewall", "/Zelvo/Objects/fire_wall.hs", "20,30") +
                         object("ghost", "firewall", "/Zelvo/Objects/no_such_wall.hs", "40,30"));
  EXPECT_EQ(named("ghost"), nullptr);
  EXPECT_EQ(w.mPortalFireWall, nullptr);
  ASSERT_NE(firstDoor(), nullptr);
  EXPECT_EQ(firstDoor()->mFireWall, named("wall"));
  // Drawing and stepping reach no freed wall.
  w.preUpdate(1.0f / 60);
  w.update(1.0f / 60);
  w.postUpdate(1.0f / 60);
}

TEST_F(WorldFireObjectsTest, EachRayCountsOnceOnItsBeamCounter) {
  load("");
  Zelvo::World& w = *mWorld;
  ASSERT_GE(w.mLaserSoundFlags.size(), 1u);
  // Rays made straight from the keyword have loaded no definition and reported nothing, so the
  // counter starts at zero.
  InteractiveObject* a = Zelvo::World::findObjectKeyword("fireray")->create(w, Orvane::Vector2(), 0);
  InteractiveObject* b = Zelvo::World::findObjectKeyword("fireray")->create(w, Orvane::Vector2(), 0);
  w.mObjects.push_back(a);
  w.mObjects.push_back(b);
  struct Report {
    InteractiveObject* ray;
    bool on;
    int count;
  };
  // Repeated reports must change nothing: a on twice gives 1, b on gives 2, a off twice gives 1,
  // and b off twice gives 0 without going below it. The last entry leaves a lit for the checks
  // that follow.
  const Report reports[] = {{a, true, 1},  {a, true, 1},  {b, true, 2},  {a, false, 1},
                            {a, false, 1}, {b, false, 0}, {b, false, 0}, {a, true, 1}};
  for (size_t i = 0; i < sizeof(reports) / sizeof(reports[0]); ++i) {
    SCOPED_TRACE(i);
    InteractiveObject::ActiveStateCallbackData data = {reports[i].ray, 0, reports[i].on};
    // The report goes through the ray's own callback, so the link made at creation is tested along
    // with the counting.
    static_cast<FireRay*>(reports[i].ray)->mStateCallback->invoke(&data);
    EXPECT_EQ(w.mLaserSoundFlags[0], reports[i].count);
  }
  // A kind outside the counters is not counted.
  InteractiveObject::ActiveStateCallbackData odd = {b, 99, true};
  // Kind 99 would index past the counters. Ray b is off at this point, so a report that was
  // wrongly counted could not be mistaken for a repeat.
  w._fireRayStateChangeCallback(&odd);
  EXPECT_EQ(w.mLaserSoundFlags[0], 1);
  // A ray that goes takes its count with it.
  a->mFlaggedForRemoval = true;
  // Ray a is still on and never reports off, so its removal alone must bring the count from 1 to
  // 0.
  w.update(1.0f / 60);
  EXPECT_EQ(w.mLaserSoundFlags[0], 0);
}

TEST_F(WorldFireObjectsTest, RaysRunTheirObjectStepOncePerFrameInPostUpdate) {
  load(object("jet", "fireray", "/Zelvo/Objects/fire_ray.hs", "10,10"));
  InteractiveObject* jet = named("jet");
  ASSERT_NE(jet, nullptr);
  const float age = jet->mAge;
  mWorld->update(1.0f / 60);
  mWorld->update(1.0f / 60);
  // Exact equality is right here, since two updates must not touch the age at all. The later step
  // of 0.05 differs from 1/60, so the growth can only come from postUpdate.
  EXPECT_EQ(jet->mAge, age);
  mWorld->postUpdate(0.05f);
  EXPECT_FLOAT_EQ(jet->mAge, age + 0.05f);
}

}  // namespace
