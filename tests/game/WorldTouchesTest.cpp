// Fingers on level objects: which object the owner search gives a finger, the touch slop, wood
// plugs answered by their parents, hand-over between objects, stale fingers, and fingers whose
// object goes away.
#include <gtest/gtest.h>

#include "world/objects/Collectible.h"
#include "world/objects/Spout.h"
#include "world/objects/StarSeed.h"
#include "WorldTouchFixture.h"

using Orvane::Vector2;
using ZelvoTest::TouchObject;

namespace {

// Every test starts on a grid filled with dirt, so any digging shows up as missing cells and an
// object that takes a finger shows up as dirt left alone.
class WorldTouchesTest : public ZelvoTest::WorldTouchTest {
protected:
  // A fatal assertion in the base SetUp only returns from that function, so the check stops here
  // before paint works on a world that may not have been set up.
  void SetUp() override {
    WorldTouchTest::SetUp();
    if (HasFatalFailure()) return;
    paint(0, 0, 63, 63, ZC::MT_DIRT);
  }

  // The out-parameter goes in holding a non-null pointer, the fixture itself. A search that finds
  // nothing must therefore write null on its own, and one that forgot to would return a pointer
  // unequal to nullptr. The finger calls are bypassed, so no owner is recorded.
  Zelvo::InteractiveObject* ownerAt(const Vector2& p, int& result) {
    void* found = reinterpret_cast<void*>(this);
    result = world()._getTouchOwnerForPos(p, found);
    return static_cast<Zelvo::InteractiveObject*>(found);
  }

  // Counts dirt in the 3 by 3 block around a cell: 9 means untouched, 0 means wholly dug. The cell
  // must lie at least one in from the grid's edge, since its neighbours are read without a bounds
  // check here.
  int dirtAround(int x, int y) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) n += at(x + dx, y + dy).material == ZC::MT_DIRT ? 1 : 0;
    return n;
  }
};

// object() appends to mObjects, so "second" stands later in the list. With both squares equal and
// the finger at distance zero from each, only the order can decide.
TEST_F(WorldTouchesTest, LaterOfTwoObjectsAtOneSpotTakesTheFinger) {
  const Vector2 p = centre(32, 32);
  object("first", p, 2.0f);
  object("second", p, 2.0f);
  down(1, p);
  up(1, p);
  EXPECT_EQ((std::vector<std::string>{"second down", "second up"}), mLog);
  EXPECT_EQ(9, dirtAround(32, 32)) << "an object finger digs nothing";
}

// One finger position against a square of half-side 2, with the gap measured outward from the
// right edge, so a negative gap is inside.
struct SlopCase {
  const char* name;
  float gap;   // from the square's right edge
  float slop;  // the object's own slop
  bool taken;
  bool onObject;  // mTouchOnObject afterwards, set before the search
};

// Two limits are at work. A gap of 4.6 is past the default slop of 4.5, so the object is not even
// a candidate and mTouchOnObject is cleared. A gap of 1.5 is within the default but past the
// object's own slop of 1.0, so the flag stays set although nobody takes the finger.
TEST_F(WorldTouchesTest, FingerNearAnObjectIsTakenWithinItsSlop) {
  const SlopCase cases[] = {{"inside", -0.5f, 4.5f, true, true},
                            {"just outside", 1.0f, 4.5f, true, true},
                            {"within the default slop", 4.4f, 4.5f, true, true},
                            {"beyond the default slop: no candidate", 4.6f, 4.5f, false, false},
                            {"beyond a small slop: a candidate too far", 1.5f, 1.0f, false, true}};
  for (const SlopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's object sits at the same spot and would answer too. Deleting it directly
    // is possible because this test only runs the search, so no finger owner points to it.
    for (Zelvo::InteractiveObject* o : world().mObjects) delete o;
    world().mObjects.clear();
    TouchObject& o = object("o", centre(20, 32), 2.0f);
    o.mSlop = c.slop;
    world().mTouchOnObject = true;
    int result = -1;
    // With a gap of 1.0 the finger is 3 units right of the centre: 2 for the half-side and 1
    // beyond the edge.
    Zelvo::InteractiveObject* owner = ownerAt(centre(20, 32) + Vector2(2.0f + c.gap, 0), result);
    EXPECT_EQ(c.taken ? 1 : 0, result);
    EXPECT_EQ(c.taken ? &o : nullptr, owner) << "the out-parameter starts null";
    EXPECT_EQ(c.onObject, world().mTouchOnObject);
  }
}

TEST_F(WorldTouchesTest, NothingNearLeavesTheSearchEmpty) {
  object("far", centre(5, 5), 1.0f);
  // The finger goes down on the very centre of this object, so only its being non-interactive can
  // rule it out.
  object("plain", centre(40, 40), 1.0f, false);
  world().mTouchOnObject = true;
  int result = -1;
  EXPECT_EQ(nullptr, ownerAt(centre(40, 40), result)) << "a plain object is no candidate";
  EXPECT_EQ(0, result);
  EXPECT_FALSE(world().mTouchOnObject);
}

// The plug is not interactive itself; mWoodPlug makes it a candidate and mParentName leads to the
// object that answers. The parent stands far from the finger at cell 10,10, so it can be found
// only through the name.
TEST_F(WorldTouchesTest, WoodPlugIsAnsweredByItsParent) {
  TouchObject& parent = object("valve", centre(10, 10), 1.0f);
  TouchObject& plug = object("plug", centre(32, 32), 2.0f, false);
  plug.mWoodPlug = true;
  plug.mParentName = "valve";
  int result = -1;
  EXPECT_EQ(&parent, ownerAt(centre(32, 32), result));
  EXPECT_EQ(1, result);
  // Near the plug but outside it: the nearest candidate is still answered by the parent.
  EXPECT_EQ(&parent, ownerAt(centre(32, 32) + Vector2(3.0f, 0), result));
  down(1, centre(32, 32));
  EXPECT_EQ((std::vector<std::string>{"valve down"}), mLog);
  EXPECT_EQ(&parent, world().mTouchOwners[1].object);
}

// A result of 1 with a null owner is a valid answer: the orphan plug claims the spot but nobody is
// there to hear the finger. The collectible is returned as its own owner. Either way the finger is
// recorded as digging, yet the down itself removes no dirt, and the first move then digs from its
// starting point on.
TEST_F(WorldTouchesTest, OrphanPlugOrPlainCollectibleTakesTheDownAndDigsFromTheFirstMove) {
  for (bool collectible : {false, true}) {
    SCOPED_TRACE(collectible);
    paint(0, 0, 63, 63, ZC::MT_DIRT);
    // The last pass lifted its finger, so no owner entry refers to the objects deleted here.
    for (Zelvo::InteractiveObject* o : world().mObjects) delete o;
    world().mObjects.clear();
    TouchObject& plug = object("plug", centre(32, 32), 2.0f, false);
    plug.mWoodPlug = !collectible;
    plug.mParentName = "nobody";
    if (collectible) plug.mType = Zelvo::IOT_Collectible;
    int result = -1;
    const Zelvo::InteractiveObject* owner = ownerAt(centre(32, 32), result);
    EXPECT_EQ(1, result);
    EXPECT_EQ(collectible ? &plug : nullptr, owner);
    down(1, centre(32, 32));
    EXPECT_EQ(9, dirtAround(32, 32)) << "nothing dug at the down";
    EXPECT_EQ(Zelvo::World::TO_Digging, world().mTouchOwners[1].kind);
    move(1, centre(32, 32), centre(32, 40));
    EXPECT_EQ(0, dirtAround(32, 32));
    up(1, centre(32, 40));
    EXPECT_TRUE(mLog.empty()) << "a non-interactive owner hears nothing";
  }
}

// One finger path starting on object "a", with the exact calls expected in order.
struct HandOverCase {
  const char* name;
  bool firstKeeps;
  bool toObject;  // the finger moves onto the second object, else onto open dirt
  std::vector<std::string> log;
};

// An object first hears the move that carries the finger away and then the lost call, whose return
// value decides. If it keeps the finger, each later move outside it asks again, hence the second
// "a lost". If it lets go over "b", that object takes over without a down and hears only the next
// move. Over dirt the finger turns to digging, and no object hears the rest.
TEST_F(WorldTouchesTest, FingerLeavingAnObjectIsHandedOverKeptOrDigs) {
  const HandOverCase cases[] = {
      {"to another object", false, true, {"a down", "a moved", "a lost", "b moved", "b up"}},
      {"kept by its object", true, true, {"a down", "a moved", "a lost", "a moved", "a lost", "a up"}},
      {"let go over dirt", false, false, {"a down", "a moved", "a lost"}}};
  for (const HandOverCase& c : cases) {
    SCOPED_TRACE(c.name);
    paint(0, 0, 63, 63, ZC::MT_DIRT);
    for (Zelvo::InteractiveObject* o : world().mObjects) delete o;
    world().mObjects.clear();
    mLog.clear();
    object("a", centre(10, 32), 2.0f).mKeeps = c.firstKeeps;
    object("b", centre(40, 32), 2.0f);
    // Cell 25,50 is well away from both objects and serves as the dirt target, so its block must
    // stay whole after the first move in all three cases.
    const Vector2 there = c.toObject ? centre(40, 32) : centre(25, 50);
    const Vector2 beyond = there + Vector2(0.5f, 0);
    down(1, centre(10, 32));
    move(1, centre(10, 32), there);
    EXPECT_EQ(9, dirtAround(25, 50)) << "the move that lets go digs nothing";
    move(1, there, beyond);
    up(1, beyond);
    EXPECT_EQ(c.log, mLog);
    if (!c.toObject) {
      EXPECT_EQ(0, dirtAround(25, 50)) << "digs from the next move";
    }
  }
}

// An up for finger 1 never arrives, so the second down must close the old ownership itself. The
// old owner hears its up before the new one hears its down, and the finger keeps a single entry
// instead of gaining another.
TEST_F(WorldTouchesTest, SecondDownOfAFingerNeverLiftedEndsTheStaleOwnerFirst) {
  object("a", centre(10, 32), 2.0f);
  object("b", centre(40, 32), 2.0f);
  down(1, centre(10, 32));
  down(1, centre(40, 32));
  EXPECT_EQ((std::vector<std::string>{"a down", "a up", "b down"}), mLog);
  EXPECT_EQ(1u, world().mTouchOwners.size());
  up(1, centre(40, 32));
  EXPECT_TRUE(world().mTouchOwners.empty());
}

// The finger is still down when its object leaves the level, so its entry has to survive without
// pointing to that object: the kind becomes digging and the pointer null. The object hears neither
// a lost nor an up call, and the following move and lift count as one dig stroke.
TEST_F(WorldTouchesTest, FingerOnARemovedObjectDigsFromItsNextMove) {
  TouchObject& o = object("going", centre(20, 32), 2.0f);
  down(1, centre(20, 32));
  o.mRemoveMe = true;
  world().update(rate());
  ASSERT_TRUE(world().mObjects.empty());
  EXPECT_EQ(Zelvo::World::TO_Digging, world().mTouchOwners[1].kind);
  EXPECT_EQ(nullptr, world().mTouchOwners[1].object);
  move(1, centre(20, 32), centre(20, 40));
  up(1, centre(20, 40));
  EXPECT_EQ(0, dirtAround(20, 36));
  EXPECT_EQ(1, world().mDigStrokeCount);
  EXPECT_EQ((std::vector<std::string>{"going down"}), mLog);
}

TEST_F(WorldTouchesTest, TouchSpoutTakesParticlesOnlyWhileAFingerHoldsIt) {
  // In a hole of its own, so that its mouth is open and the dirt beyond shows any digging.
  paint(27, 27, 37, 37, ZC::MT_EMPTY);
  // The hole spans cells 27 to 37 around this centre, while the block checked at the end covers
  // cells 41 to 43 and so starts out as dirt.
  const Vector2 p = centre(32, 32);
  auto* spout = new Zelvo::Spout(p, 0, Vector2(1, 1), world().mFluids);
  spout->mWorld = &world();
  world().mObjects.push_back(spout);
  // Finite and empty, so that every accepted particle shows in the queue.
  Orvane::PropertyList level;
  level.setValueForKey("FluidType", Orvane::Property(std::string("water")));
  level.setValueForKey("NumberParticles", Orvane::Property(0));
  spout->init("/Zelvo/Objects/touch_spout.hs", level, Orvane::SharedPtr<Orvane::Callback>());
  spout->update(rate());
  ASSERT_TRUE(spout->mInteractive);
  ASSERT_TRUE(spout->mParticleQueue.empty());
  const Vector2 off = centre(42, 32);
  // The steps are one finger's life and depend on running in this order. A sound of 0 means that
  // no sound is checked, not that silence is required.
  const struct {
    const char* what;
    int kind;  // 0 down on the spout, 1 slide off it onto dirt, 2 lift there
    bool accepts;
    int sound;
  } steps[] = {
      {"held", 0, true, 90}, {"the finger slid off: still held", 1, true, 0}, {"let go", 2, false, 91}};
  EXPECT_FALSE(spout->addParticles(ZC::FT_WATER, 1, 0)) << "closed";
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.kind == 0) down(1, p);
    if (step.kind == 1) move(1, p, off);
    if (step.kind == 2) up(1, off);
    EXPECT_EQ(step.accepts, spout->mIsOn);
    // Read after the finger call and just before the particle is offered, because the particle
    // accepted in an earlier step may still be queued. Only the difference made by addParticles
    // counts.
    const size_t queued = spout->mParticleQueue.size();
    EXPECT_EQ(step.accepts, spout->addParticles(ZC::FT_WATER, 1, 0));
    EXPECT_EQ(queued + (step.accepts ? 1 : 0), spout->mParticleQueue.size());
    if (step.sound) {
      EXPECT_TRUE(groupPlayed(step.sound));
    }
  }
  EXPECT_EQ(9, dirtAround(42, 32)) << "a finger held by the spout digs nothing";
}

// The spout's own polygons and the default slop decide: a finger 4.5 units past its outline still
// holds it, one a little further digs.
TEST_F(WorldTouchesTest, TouchSpoutTakesAFingerWithinTheSlopOfItsOutline) {
  const Vector2 p = centre(32, 32);
  auto* spout = new Zelvo::Spout(p, 0, Vector2(1, 1), world().mFluids);
  spout->mWorld = &world();
  world().mObjects.push_back(spout);
  Orvane::PropertyList level;
  level.setValueForKey("FluidType", Orvane::Property(std::string("water")));
  spout->init("/Zelvo/Objects/touch_spout.hs", level, Orvane::SharedPtr<Orvane::Callback>());
  spout->update(rate());
  ASSERT_TRUE(spout->mInteractive);
  // The cases below lie on either side of 4.5, at 4.4 and 4.6, so they prove the limit only while
  // the spout uses the default slop.
  ASSERT_FLOAT_EQ(ZC::INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS, spout->getTouchRadiusSlop());
  // Straight out from the side of the spout's outline.
  Vector2 edge, normal;
  // The outline comes from the spout's own data, so its nearest point is asked for from a spot 20
  // units to the right. The unit vector from that point back to the spot then gives the direction
  // in which a gap can be stepped off.
  spout->getClosestPoint(p + Vector2(20.0f, 0.0f), edge, normal);
  const Vector2 out = (p + Vector2(20.0f, 0.0f) - edge) / (p + Vector2(20.0f, 0.0f) - edge).length();
  const struct {
    float gap;
    bool taken;
  } cases[] = {{0.5f, true}, {4.4f, true}, {4.6f, false}, {6.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    const Vector2 finger = edge + out * c.gap;
    Vector2 point;
    // Confirms that no other part of the outline is nearer, so the finger really is c.gap away
    // before the slop is judged.
    ASSERT_NEAR(c.gap, spout->getClosestPoint(finger, point, normal), 1e-3f);
    int result = -1;
    Zelvo::InteractiveObject* owner = ownerAt(finger, result);
    EXPECT_EQ(c.taken ? 1 : 0, result);
    EXPECT_EQ(c.taken ? spout : nullptr, owner);
  }
}

// The handlers only append events; the dirt changes when preUpdate works through the queue. Both
// events are handled in the same frame, and the second block, beyond the end of the move, shows
// that the move was carried out too.
TEST_F(WorldTouchesTest, FingersWaitInTheQueueUntilTheFrame) {
  const Vector2 p = centre(32, 32);
  world().handleTouchDown(1, p);
  world().handleTouchMoved(1, p + Vector2(8, 0), p);
  EXPECT_EQ(9, dirtAround(32, 32));
  EXPECT_EQ(2u, world().mTouchEvents.size());
  world().preUpdate(rate());
  EXPECT_TRUE(world().mTouchEvents.empty());
  EXPECT_EQ(0, dirtAround(32, 32));
  EXPECT_EQ(0, dirtAround(42, 32));
}

// A collectible still under dirt is no candidate: the tap over it digs, and the dig tells it how
// much of it is uncovered. Wholly uncovered, it takes the finger and the tap digs nothing.
TEST_F(WorldTouchesTest, BuriedCollectibleIsDugOutAndOnlyAnUncoveredOneTakesTheFinger) {
  auto* item = new Zelvo::Collectible(centre(32, 32), 0.0f, Vector2(1, 1));
  item->addShape({Vector2(-1, -1), Vector2(-1, 1), Vector2(1, 1), Vector2(1, -1)});
  item->updateShapes();
  world().mObjects.push_back(item);
  world().mCollectibles.insert(item);
  int result = -1;
  EXPECT_EQ(nullptr, ownerAt(centre(32, 32), result));
  EXPECT_EQ(0, result) << "buried";
  down(1, centre(32, 32));
  up(1, centre(32, 32));
  EXPECT_EQ(0, dirtAround(32, 32)) << "the tap dug over the buried item";
  EXPECT_EQ(Zelvo::Collectible::ES_Fully, item->mExposedState) << "the dig measured what it uncovered";

  // Painting dirt back over the item does not change its mExposedState. The search still finds it,
  // which shows that it goes by the stored state and not by the cells on top.
  paint(20, 20, 44, 44, ZC::MT_DIRT);
  EXPECT_EQ(item, ownerAt(centre(32, 32), result));
  EXPECT_EQ(1, result);
  down(2, centre(32, 32));
  EXPECT_EQ(9, dirtAround(32, 32)) << "an uncovered item takes the down, nothing is dug";
  up(2, centre(32, 32));

  // With the dirt and the finger unchanged, only the state written by hand differs from the
  // accepted case, and partly uncovered counts as hidden.
  const Zelvo::Collectible::ExposedState hidden[] = {Zelvo::Collectible::ES_None,
                                                     Zelvo::Collectible::ES_Partly};
  for (Zelvo::Collectible::ExposedState state : hidden) {
    SCOPED_TRACE(state);
    item->mExposedState = state;
    EXPECT_EQ(nullptr, ownerAt(centre(32, 32), result));
    EXPECT_EQ(0, result);
  }
}

// Every seed's eyes follow a finger from its down through its moves, whatever the finger owns,
// and are let go at its up.
TEST_F(WorldTouchesTest, SeedsFollowFingersDownMovedAndUp) {
  auto* near = new Zelvo::StarSeed(centre(10, 10), 0, Vector2(1, 1), Zelvo::SS_Filling);
  auto* far = new Zelvo::StarSeed(centre(50, 50), 0, Vector2(1, 1), Zelvo::SS_Filling);
  world().mObjects.push_back(near);
  world().mObjects.push_back(far);
  world().mStarSeeds = {near, far};
  object("valve", centre(32, 32), 2.0f);
  struct Step {
    const char* name;
    int kind;  // 0 down, 1 moved, 2 up
    Vector2 at;
    bool tracking;
  };
  // The finger lives twice, once digging and once on an object. Each step relies on the one before
  // it, since a move starts from the last position.
  const Step steps[] = {{"down on dirt", 0, centre(20, 20), true},
                        {"moved digging", 1, centre(25, 22), true},
                        {"up", 2, centre(25, 22), false},
                        {"down on an object", 0, centre(32, 32), true},
                        {"moved on the object", 1, centre(32, 33), true},
                        {"up from the object", 2, centre(32, 33), false}};
  Vector2 last = steps[0].at;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.kind == 0) down(1, step.at);
    if (step.kind == 1) move(1, last, step.at);
    if (step.kind == 2) up(1, step.at);
    last = step.at;
    for (Zelvo::StarSeed* seed : {near, far}) {
      EXPECT_EQ(step.tracking, seed->mTrackingFinger);
      if (step.tracking) {
        EXPECT_FLOAT_EQ(step.at.x, seed->mFingerPosition.x);
        EXPECT_FLOAT_EQ(step.at.y, seed->mFingerPosition.y);
      }
    }
  }
  // A move of a finger that never came down is no finger of the level's.
  move(7, centre(5, 5), centre(6, 6));
  // The last step left tracking off, so a move of the unknown finger 7 that was wrongly passed on
  // would turn it on here.
  EXPECT_FALSE(near->mTrackingFinger);
}

}  // namespace
