// Pipes in a loaded level: the track under a wood plug on a closed motor path, numbered for the
// whole run, highlighted while the plug is held, bursting at its origin and leaving the plug's
// list when it goes; a track whose definition fails; a level pipe a blast bursts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "world/objects/InteractiveObject.h"
#include "world/objects/Pipe.h"
#include "LevelMetaText.h"
#include "WorldLevelFixture.h"

namespace ZelvoTest {

namespace {

// Loads small levels from meta text written by the tests, then touches, bursts and steps the pipes
// in them. Each load stores the text, builds the world and starts loading with a fresh counting
// callback, in that order. A second counter, put in place just before a burst is stepped, counts
// the explosions. Pipes that burst leave the world's object list, so after stepping the tests look
// them up by name again instead of using the pointer they had.
const char* const kWorldPipesImage = "/TestLevels/blank64.png";
const char* const kWorldPipesMeta = "/TestLevels/blank64.xml";
const float kDt = 1.0f / 60.0f;

std::string pipesProp(const std::string& name, const std::string& value) {
  return metaProperty(name, value);
}

// A wood plug at cell 30,30 on a closed square path, in four segments.
std::string plugOnSquare() {
  // Four corners are enough for four sides: PathIsClosed adds the one from 0 10 back to 0 0.
  return "<?xml version=\"1.0\"?><Objects><Object name=\"plug\"><GridLocation value=\"30,30\"/><Properties>" +
         pipesProp("Filename", "/Zelvo/Objects/woodplug.hs") + pipesProp("PathPos0", "0 0") +
         pipesProp("PathPos1", "10 0") + pipesProp("PathPos2", "10 10") + pipesProp("PathPos3", "0 10") +
         pipesProp("PathIsClosed", "1") + pipesProp("PathSegment", "4") + "</Properties></Object></Objects>";
}

// Tests read the count through a raw pointer while a SharedPtr owns the object, so the pointer is
// good only as long as some SharedPtr still holds it.
class WorldPipesCountCalls : public Orvane::Callback {
public:
  void invoke(void*) override { ++mCalls; }
  int mCalls = 0;
};

// Exact on all four channels, since the held tint 255 255 180 and the released 255 255 255 differ
// in blue alone.
bool sameColour(const Orvane::Color& a, const Orvane::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

class WorldPipesTest : public WorldLevelTest {
protected:
  void SetUp() override {
    WorldLevelTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so this one has to stop
    // by itself.
    if (HasFatalFailure()) return;
    mFiles->mFiles[kWorldPipesImage] = fixtureBytes("blank64");
    mImages.push_back(kWorldPipesImage);
  }

  // Each call makes a new counter, so mLoaded covers the latest load alone.
  Zelvo::World& load(const std::string& metaText) {
    mFiles->mFiles[kWorldPipesMeta] = metaText;
    build();
    mLoaded = new WorldPipesCountCalls();
    mWorld->loadLevel(kWorldPipesImage, kWorldPipesMeta, Orvane::SharedPtr<Orvane::Callback>(mLoaded));
    return *mWorld;
  }

  Zelvo::InteractiveObject* named(const std::string& name) const {
    for (Zelvo::InteractiveObject* o : mWorld->mObjects)
      if (name == o->getName()) return o;
    return nullptr;
  }

  // rfind from position 0 is a prefix test. It returns the first match in list order, and the cast
  // relies on that name prefix being used for pipes only.
  Zelvo::Pipe* track() const {
    for (Zelvo::InteractiveObject* o : mWorld->mObjects)
      if (std::string(o->getName()).rfind("_autotrack", 0) == 0) return static_cast<Zelvo::Pipe*>(o);
    return nullptr;
  }

  // Matching at the start of the name keeps "WoodplugElbowSprite" out of the count for
  // "ElbowSprite".
  static int countNamed(const std::vector<Zelvo::InteractiveObject::SpriteInfo>& list,
                        const std::string& part) {
    int n = 0;
    for (const auto& info : list) n += std::string(info.sprite->getName()).rfind(part, 0) == 0;
    return n;
  }

  WorldPipesCountCalls* mLoaded = nullptr;
};

TEST_F(WorldPipesTest, APlugOnAClosedPathGetsATrack) {
  Zelvo::World& world = load(plugOnSquare());
  EXPECT_EQ(1, mLoaded->mCalls);
  Zelvo::InteractiveObject* plug = named("plug");
  Zelvo::Pipe* laid = track();
  ASSERT_NE(nullptr, plug);
  ASSERT_NE(nullptr, laid);
  EXPECT_EQ(Zelvo::IOT_Pipe, laid->mType);
  ASSERT_EQ(1u, plug->mPipes.size());
  EXPECT_EQ(laid, plug->mPipes[0]);
  EXPECT_EQ(plug->getWorldPosition(), laid->getWorldPosition());
  // The track goes behind the plug; the first point is repeated to close the square.
  EXPECT_TRUE(laid->mSprites.empty());
  // With the first point repeated the path has five points: four straight stretches and three
  // inner corners. The corner where the path starts and ends gets no elbow, hence 3 and not 4.
  EXPECT_EQ(4, countNamed(laid->mBackSprites, "PipeSprite"));
  EXPECT_EQ(3, countNamed(laid->mBackSprites, "ElbowSprite"));
  EXPECT_EQ(3, countNamed(laid->mBackSprites, "WoodplugElbowSprite"));
  EXPECT_TRUE(laid->mShapes.empty()) << "a track has no collision";
  for (const auto& info : laid->mBackSprites) {
    if (std::string(info.sprite->getName()).rfind("Woodplug", 0) != 0) continue;
    EXPECT_TRUE(sameColour(Orvane::Color(255, 0, 255, 255), info.sprite->getTint()));
  }
  // Held, the plug lights its track; let go, the track takes its own colour again.
  plug->handleTouchDown(plug->getWorldPosition());
  for (const auto& info : laid->mBackSprites)
    EXPECT_TRUE(sameColour(Orvane::Color(255, 255, 180, 255), info.sprite->getTint()))
        << info.sprite->getName();
  plug->handleTouchUp(plug->getWorldPosition());
  // This covers the woodplug elbows too: they were 255 0 255 after loading and are white after the
  // release, so the first tint does not come back.
  for (const auto& info : laid->mBackSprites)
    EXPECT_TRUE(sameColour(Orvane::Color(255, 255, 255, 255), info.sprite->getTint()))
        << info.sprite->getName();
  // Its own path is empty: a burst is one explosion at its origin, and then it goes.
  WorldPipesCountCalls* blasts = new WorldPipesCountCalls();
  world.mExplosionCallback = Orvane::SharedPtr<Orvane::Callback>(blasts);
  laid->explode(laid->getWorldPosition());
  EXPECT_EQ(1, laid->mBurstTotal);
  // Ten steps are a sixth of a second, enough for the single explosion and the removal. The pipe
  // is gone afterwards, so laid must not be used below this loop.
  for (int i = 0; i < 10; ++i) world.update(kDt);
  EXPECT_EQ(1, blasts->mCalls);
  EXPECT_EQ(nullptr, track());
  EXPECT_TRUE(plug->mPipes.empty()) << "the plug forgets the pipe that went";
  // Touching the plug again shows that highlighting copes with an empty pipe list.
  plug->handleTouchDown(plug->getWorldPosition());
  plug->handleTouchUp(plug->getWorldPosition());
}

TEST_F(WorldPipesTest, TracksAreNumberedForTheWholeRun) {
  load(plugOnSquare());
  ASSERT_NE(nullptr, track());
  // Copied into a string because the name belongs to an object of the first level, which the
  // second load replaces.
  const std::string first = track()->getName();
  load(plugOnSquare());
  ASSERT_NE(nullptr, track());
  // The prefix "_autotrack" is 10 characters long, so the number starts at offset 10:
  // "_autotrack7" gives 7. Only the difference is checked, as tracks laid by earlier tests in the
  // same run also move the counter on.
  const int a = std::atoi(first.c_str() + 10), b = std::atoi(track()->getName() + 10);
  EXPECT_EQ(a + 1, b) << first << " then " << track()->getName();
}

TEST_F(WorldPipesTest, ATrackWhoseDefinitionFailsLeavesTheLevelLoading) {
  // The first text does not parse at all; the second is well-formed XML without the expected
  // content.
  for (const char* text : {"not xml at all", "<?xml version=\"1.0\"?><Nothing/>"}) {
    SCOPED_TRACE(text);
    mFiles->mFiles["/Zelvo/Objects/obj_tracks.hs"] = text;
    Zelvo::World& world = load(plugOnSquare());
    EXPECT_EQ(1, mLoaded->mCalls);
    // A failed definition must still count as a finished load, or the level would wait for it for
    // good.
    EXPECT_EQ(0, world.mPendingLoads);
    ASSERT_NE(nullptr, track());
    for (int i = 0; i < 3; ++i) world.update(kDt);
  }
  mFiles->mFiles.erase("/Zelvo/Objects/obj_tracks.hs");
}

TEST_F(WorldPipesTest, ALevelPipeBurstsFromTheEndABlastReaches) {
  Zelvo::World& world = load(
      "<?xml version=\"1.0\"?><Objects><Object name=\"p\"><AbsoluteLocation value=\"0 0\"/><Properties>" +
      pipesProp("Type", "pipe") + pipesProp("Filename", "/Zelvo/Objects/pipe_segmented.hs") +
      pipesProp("PathPoints", "0 0, 20 0, 20 12") + "</Properties></Object></Objects>");
  auto* p = static_cast<Zelvo::Pipe*>(named("p"));
  ASSERT_NE(nullptr, p);
  ASSERT_EQ(Zelvo::IOT_Pipe, p->mType);
  EXPECT_EQ(1u, p->mShapes.size());
  // Three points make two stretches with a single bend between them, so one elbow.
  EXPECT_EQ(1, countNamed(p->mSprites, "ElbowSprite"));
  const Orvane::Vector2 end = p->transformPoint(Orvane::Vector2(20, 12));
  world.goExplosion(end + Orvane::Vector2(0, 2), 3, 1000, false, false);
  EXPECT_FALSE(p->mBursting) << "only blasts that may burst pipes";
  // Same blast as before except for the fourth argument, which is what allows it to burst the
  // pipe.
  world.goExplosion(end + Orvane::Vector2(0, 2), 3, 1000, true, false);
  EXPECT_TRUE(p->mBursting);
  // The blast sits 2 above the last path point, so the burst runs from that end; -1 marks this
  // direction.
  EXPECT_EQ(-1, p->mBurstFromStart);
  WorldPipesCountCalls* blasts = new WorldPipesCountCalls();
  world.mExplosionCallback = Orvane::SharedPtr<Orvane::Callback>(blasts);
  // Read now because the pipe is removed during the loop. The loop runs for at most 120 steps, two
  // seconds, and ends early once the name is no longer found.
  const int total = p->mBurstTotal;
  for (int i = 0; i < 60 * 2 && named("p"); ++i) world.update(kDt);
  EXPECT_EQ(nullptr, named("p"));
  EXPECT_EQ(total, blasts->mCalls);
}

}  // namespace ZelvoTest
