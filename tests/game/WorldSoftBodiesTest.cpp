// The soft bodies in the world's object pass: the face an algae cell shows them, the halved bounce
// off terrain, removal when they drift out sideways, contacts with objects (bombs light, nothing
// moves without a facing edge) and with each other once per pair; and whole levels in which a
// floater rises in water, rests on a floor, on algae, meets another, and presses a bomb and a
// momentary switch.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "world/objects/Bomb.h"
#include "Interactive/FloaterFixture.h"
#include "Interactive/ObjectStepFixture.h"
#include "world/objects/Switch.h"
#include "WorldStepFixture.h"

using Orvane::PropertyList;
using Orvane::Vector2;
using Zelvo::Floater;
using Zelvo::GridCell;
using Zelvo::InteractiveObject;
using ZelvoTest::box;
using ZelvoTest::props;

namespace {

// Counts who told it of a contact.
class Listener : public Floater {
public:
  Listener(Vector2 position, float angle, Vector2 scale) : Floater(position, angle, scale) {}
  void objectHasCollided(int, InteractiveObject* other) override { mHeard.push_back(other); }
  std::vector<InteractiveObject*> mHeard;
};

class WorldSoftBodiesTest : public ZelvoTest::WorldStepTest {
protected:
  template <class Kind = Floater>
  Kind& floater(const std::vector<Vector2>& outline, Vector2 at, const PropertyList& list = PropertyList()) {
    Kind* f = ZelvoTest::buildFloater<Kind>(outline, list, at);
    f->mWorld = &world();
    world().mObjects.push_back(f);
    return *f;
  }

  InteractiveObject& block(const std::vector<Vector2>& outline) {
    auto* o = new InteractiveObject(Vector2(0, 0), 0, Vector2(1, 1), false, false);
    o->addShape(outline);
    o->updateShapes();
    o->mWorld = &world();
    world().mObjects.push_back(o);
    return *o;
  }

  static Orvane::Particle& point(Floater& f, size_t i) { return f.mPointMasses->mParticles[i]; }
};

struct AlgaeCase {
  const char* name;
  int mask;
  Vector2 from;  // the body, from the cell centre
  Vector2 normal;
};

TEST_F(WorldSoftBodiesTest, AnAlgaeCellShowsTheFaceItsMaskAndTheBodyChoose) {
  const float s = 0.70710677f;
  const AlgaeCase cases[] = {
      {"up", 1, Vector2(0, -3), Vector2(0, 1)},
      {"right", 2, Vector2(-3, 0), Vector2(1, 0)},
      {"up right", 3, Vector2(0, 0), Vector2(s, s)},
      {"down", 4, Vector2(0, 3), Vector2(0, -1)},
      {"up and down, body below", 5, Vector2(0, -2), Vector2(0, -1)},
      {"up and down, body level", 5, Vector2(3, 0), Vector2(0, -1)},
      {"up and down, body above", 5, Vector2(0, 2), Vector2(0, 1)},
      {"down right", 6, Vector2(0, 0), Vector2(s, -s)},
      {"left", 8, Vector2(3, 0), Vector2(-1, 0)},
      {"up left", 9, Vector2(0, 0), Vector2(-s, s)},
      {"both sides, body left", 10, Vector2(-2, 0), Vector2(-1, 0)},
      {"both sides, body right", 10, Vector2(2, 0), Vector2(1, 0)},
      {"down left", 12, Vector2(0, 0), Vector2(-s, -s)},
      {"three sides, body behind", 7, Vector2(-3, 0), Vector2(1, 0)},
      {"three sides, body ahead", 7, Vector2(3, 3), Vector2(s, s)},
      {"left three, body ahead", 13, Vector2(-4, 3), Vector2(-0.8f, 0.6f)},
      {"bottom three, body behind", 14, Vector2(0, 3), Vector2(0, -1)},
      {"closed, body above and right", 15, Vector2(2, 2), Vector2(s, s)},
      {"none, body below", 0, Vector2(0, -2), Vector2(0, 1)},
  };
  const GridCell c(30, 30);
  paint(30, 30, 30, 30, ZC::MT_ALGAE);
  const Vector2 centre = this->centre(30, 30);
  const float h = world().mGrid->mAbsCellWidth * 0.5f;
  for (const AlgaeCase& k : cases) {
    SCOPED_TRACE(k.name);
    Floater& f = floater(box(-0.5f, -0.5f, 0.5f, 0.5f), centre + k.from);
    at(30, 30).outlineEdges = uint8_t(k.mask);
    Vector2 a, b;
    world()._algaeSegment(&f, c, a, b);
    // A segment of one cell length on the face, its left normal the face's.
    EXPECT_NEAR(h, (b - a).length(), 1e-5f);
    const Vector2 along = (b - a) / (b - a).length();
    EXPECT_NEAR(k.normal.x, -along.y, 1e-5f);
    EXPECT_NEAR(k.normal.y, along.x, 1e-5f);
    const Vector2 middle = (a + b) * 0.5f;
    EXPECT_NEAR(centre.x + h * k.normal.x, middle.x, 1e-5f);
    EXPECT_NEAR(centre.y + h * k.normal.y, middle.y, 1e-5f);
    EXPECT_FLOAT_EQ(a.x, at(30, 30).segmentStart.x);
    EXPECT_FLOAT_EQ(b.y, at(30, 30).segmentEnd.y);
  }
}

struct BounceCase {
  const char* name;
  Vector2 velocity;
  Vector2 after;
};

// A surface cell whose floor runs left to right at the cell centre: a point 0.05 above it is
// pushed out to 0.1, and one moving into it leaves with half its reflected velocity.
TEST_F(WorldSoftBodiesTest, TerrainHalvesTheReflectedVelocityOfAPoint) {
  const BounceCase cases[] = {
      {"falling", Vector2(0, -0.2f), Vector2(0, 0.1f)},
      {"sliding in", Vector2(0.3f, -0.1f), Vector2(0.15f, 0.05f)},
      {"lifting off", Vector2(0.1f, 0.2f), Vector2(0.1f, 0.2f)},
  };
  const Vector2 centre = this->centre(20, 20);
  Zelvo::World::MaterialInfo& info = at(20, 20);
  info.material = ZC::MT_ROCK;
  info.collisionStatus = Zelvo::World::CS_Surface;
  info.segmentStart = centre + Vector2(-1, 0);
  info.segmentEnd = centre + Vector2(1, 0);
  for (const BounceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Floater& f = floater(box(-0.5f, -0.5f, 0.5f, 0.5f), centre + Vector2(0, 3));
    Orvane::Particle& p = point(f, 0);
    p.mPosition = centre + Vector2(0.1f, 0.05f);
    p.mPreviousPosition = p.mPosition - c.velocity;
    world()._softBodyPointVsCell(&f, p);
    EXPECT_NEAR(centre.y + ZC::PARTICLE_COLLISION_RADIUS, p.mPosition.y, 1e-5f);
    EXPECT_NEAR(centre.x + 0.1f, p.mPosition.x, 1e-5f);
    EXPECT_NEAR(c.after.x, p.mPosition.x - p.mPreviousPosition.x, 1e-5f);
    EXPECT_NEAR(c.after.y, p.mPosition.y - p.mPreviousPosition.y, 1e-5f);
    // The shape follows the corrected point.
    EXPECT_FLOAT_EQ(p.mPosition.y, f.mGlobalShapes[0][0].y);
  }
}

struct DriftCase {
  const char* name;
  Vector2 offset;  // from the nearest level edge, outward
  bool body;
  bool removed;
};

TEST_F(WorldSoftBodiesTest, BodiesDriftingOutSidewaysAreRemovedButNotThoseBelow) {
  const DriftCase cases[] = {
      {"right", Vector2(3, 0), true, true},
      {"left", Vector2(-3, 0), true, true},
      {"below", Vector2(0, -3), true, false},
      {"above", Vector2(0, 3), true, false},
      {"half out to the right", Vector2(0.5f, 0), true, false},
      {"right, no point masses", Vector2(3, 0), false, true},
  };
  const Orvane::AABB& bounds = world().mWorldBounds;
  for (const DriftCase& c : cases) {
    SCOPED_TRACE(c.name);
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = c.body ? 512 : 64;
    Vector2 p((bounds.min.x + bounds.max.x) / 2, (bounds.min.y + bounds.max.y) / 2);
    if (c.offset.x > 0) p.x = bounds.max.x;
    if (c.offset.x < 0) p.x = bounds.min.x;
    if (c.offset.y > 0) p.y = bounds.max.y;
    if (c.offset.y < 0) p.y = bounds.min.y;
    Floater& f = floater(box(-1, -1, 1, 1), p + c.offset);
    ASSERT_EQ(c.body, f.hasBody());
    world()._resolveSoftBodies();
    EXPECT_EQ(c.removed, f.mFlaggedForRemoval);
  }
  Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
}

TEST_F(WorldSoftBodiesTest, TwoFloatersMeetOncePerPairEachWay) {
  // Massless points: nothing separates, so a second pass over the pair would be heard again.
  const PropertyList still = props({{"PointMass", "0"}, {"GravityScale", "0"}});
  const Vector2 middle = centre(32, 32);
  Listener& a = floater<Listener>(box(-1, -1, 1, 1), middle, still);
  Listener& b = floater<Listener>(box(-1, -1, 1, 1), middle + Vector2(1.5f, 0.5f), still);
  world()._resolveSoftBodies();
  EXPECT_EQ(std::vector<InteractiveObject*>{&b}, a.mHeard);
  EXPECT_EQ(std::vector<InteractiveObject*>{&a}, b.mHeard);
}

TEST_F(WorldSoftBodiesTest, AMovingFloaterIsPushedOutOfAnotherAndBothFeelIt) {
  const Vector2 middle = centre(32, 32);
  Floater& a = floater(box(-1, -1, 1, 1), middle, props({{"GravityScale", "0"}}));
  // Corners overlap strictly: b's lower left lies in a, a's upper right in b.
  Floater& b = floater(box(-1, -1, 1, 1), middle + Vector2(1.8f, 0.3f), props({{"GravityScale", "0"}}));
  const float before = b.getWorldPosition().x - a.getWorldPosition().x;
  for (int i = 0; i < 60; ++i) world().update(rate());
  // Pushed apart, not through each other.
  EXPECT_GT(b.getWorldPosition().x - a.getWorldPosition().x, before);
  for (size_t i = 0; i < 4; ++i) {
    int shape = -1;
    EXPECT_FALSE(a.contains(point(b, i).mPosition, shape));
  }
}

TEST_F(WorldSoftBodiesTest, APointInsideAnObjectGoesToItsSurfaceAndABombLights) {
  const Vector2 middle = centre(32, 32);
  auto* bomb = new Zelvo::Bomb(middle, 0, Vector2(1, 1));
  bomb->addShape(box(-1, -1, 1, 1));
  bomb->updateShapes();
  bomb->mWorld = &world();
  world().mObjects.push_back(bomb);
  Floater& f =
      floater(box(-0.5f, -0.5f, 0.5f, 0.5f), middle + Vector2(0, 1.3f), props({{"GravityScale", "0"}}));
  // Point 0 sits 0.2 inside the bomb's top, falling.
  point(f, 0).mPosition = middle + Vector2(-0.5f, 0.8f);
  point(f, 0).mPreviousPosition = middle + Vector2(-0.5f, 0.9f);
  f._updateGlobalShape(false);
  world()._handleFloaterVsObjectCollision(&f, bomb);
  EXPECT_NEAR(middle.y + 1, point(f, 0).mPosition.y, 1e-5f);
  EXPECT_NEAR(middle.x - 0.5f, point(f, 0).mPosition.x, 1e-5f);
  EXPECT_EQ(Zelvo::Bomb::BS_Lit, bomb->mState);
  // Reflected to 0.1 up, then scaled by 0.2 * 0.1 (elasticity times the normal part).
  EXPECT_NEAR(0.1f * 0.02f, point(f, 0).mPosition.y - point(f, 0).mPreviousPosition.y, 1e-6f);
  EXPECT_FLOAT_EQ(point(f, 0).mPosition.y, f.mGlobalShapes[0][0].y);
}

TEST_F(WorldSoftBodiesTest, ACornerThatFacesNoEdgeMovesNothing) {
  const Vector2 middle = centre(32, 32);
  Floater& f = floater(box(-1, -1, 1, 1), middle, props({{"GravityScale", "0"}}));
  // A one-point polygon has no direction at its corner.
  block({middle});
  std::vector<Vector2> before;
  for (size_t i = 0; i < 4; ++i) before.push_back(point(f, i).mPosition);
  world()._handleFloaterVsObjectCollision(&f, world().mObjects.back());
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(before[i].x, point(f, i).mPosition.x);
    EXPECT_FLOAT_EQ(before[i].y, point(f, i).mPosition.y);
  }
}

TEST_F(WorldSoftBodiesTest, AnObjectCornerInsidePushesTheFacingEdgeOut) {
  const Vector2 middle = centre(32, 32);
  Floater& f = floater(box(-1, -1, 1, 1), middle, props({{"GravityScale", "0"}}));
  // A wedge whose tip pokes 0.25 up through the floater's bottom edge.
  block({middle + Vector2(-0.5f, -2), middle + Vector2(0, -0.75f), middle + Vector2(0.5f, -2)});
  world()._handleFloaterVsObjectCollision(&f, world().mObjects.back());
  // Edge 3 (points 3 and 0) moved up past the tip; the top stayed.
  EXPECT_NEAR(middle.y - 0.75f, point(f, 3).mPosition.y, 1e-5f);
  EXPECT_NEAR(middle.y - 0.75f, point(f, 0).mPosition.y, 1e-5f);
  EXPECT_FLOAT_EQ(middle.y + 1, point(f, 1).mPosition.y);
}

// Whole levels of the shipped content, run as the in-game screen runs them.
class SoftBodyLevelTest : public WorldSoftBodiesTest {
protected:
  void run(const std::string& name, int steps) {
    const std::string image = "/Zelvo/Levels/zelvo/" + name + ".png";
    Zelvo::World& w = loadPath(image);
    w.loadLevel(image, "/Zelvo/Levels/zelvo/" + name + ".xml", Orvane::SharedPtr<Orvane::Callback>());
    ASSERT_TRUE(w.mLevelLoaded);
    algaeAtStart = count(ZC::MT_ALGAE);
    for (Zelvo::InteractiveObject* o : w.mObjects) ++typesAtStart[o->mType];
    for (Zelvo::InteractiveObject* o : w.mObjects)
      if (o->mType == Zelvo::IOT_Floater) floaters.push_back(static_cast<Floater*>(o));
    ASSERT_FALSE(floaters.empty());
    for (Floater* f : floaters) ASSERT_TRUE(f->hasBody());
    for (Floater* f : floaters) starts.push_back(f->getWorldPosition());
    for (int i = 0; i < steps; ++i) {
      if (i == steps - 60)
        for (Floater* f : floaters) late.push_back(f->getWorldPosition());
      w.preUpdate(rate());
      w.update(rate());
      w.postUpdate(rate());
    }
  }

  // Settled: hardly moved over the last second, and no point mass inside solid terrain.
  void expectSettledClearOfTerrain() {
    for (size_t k = 0; k < floaters.size(); ++k) {
      SCOPED_TRACE(floaters[k]->getName());
      EXPECT_LT((floaters[k]->getWorldPosition() - late[k]).length(), 0.3f);
      for (const Orvane::Particle& p : floaters[k]->mPointMasses->mParticles) {
        const GridCell c = world().mGrid->getCellForPos(p.mPosition);
        EXPECT_NE(ZC::MT_ROCK, int(at(c.x, c.y).material)) << c.x << "," << c.y;
      }
    }
  }

  float lowest(const Floater& f) const { return f.mAABB.min.y; }
  // The top of the lowest row of open cells above the basin floor of a 40-row level.
  float floorTop() { return centre(0, 36).y - world().mGrid->mAbsCellWidth * 0.5f; }

  std::vector<Floater*> floaters;
  std::vector<Vector2> starts, late;
  int algaeAtStart = 0;
  std::map<int, int> typesAtStart;
};

TEST_F(SoftBodyLevelTest, AFloaterRisesInWaterAndSettles) {
  run("extras-floater-water", 600);
  Floater& f = *floaters[0];
  EXPECT_GT(f.getWorldPosition().y, starts[0].y + 3.0f);
  expectSettledClearOfTerrain();
}

TEST_F(SoftBodyLevelTest, AFloaterRestsOnADryFloor) {
  run("extras-floater-dry", 600);
  EXPECT_NEAR(floorTop(), lowest(*floaters[0]), 0.3f);
  expectSettledClearOfTerrain();
}

TEST_F(SoftBodyLevelTest, AFloaterRestsOnAlgaeAndLeavesItThere) {
  run("extras-floater-algae", 600);
  ASSERT_GT(algaeAtStart, 0);
  // The bed is three rows deep: the body lies on its top, not in it.
  EXPECT_GT(lowest(*floaters[0]), floorTop() + 2 * world().mGrid->mAbsCellWidth);
  EXPECT_EQ(algaeAtStart, count(ZC::MT_ALGAE));
  expectSettledClearOfTerrain();
}

// The upper lands on the lower, and the two round bodies roll apart rather than through each
// other: both end on the floor, the lower pushed aside, neither inside the other.
TEST_F(SoftBodyLevelTest, TwoFloatersMeetAndRollApart) {
  run("extras-floater-pair", 600);
  ASSERT_EQ(2u, floaters.size());
  Floater& lower = *floaters[0];
  Floater& upper = *floaters[1];
  EXPECT_NEAR(floorTop(), lowest(lower), 0.3f);
  EXPECT_NEAR(floorTop(), lowest(upper), 0.3f);
  EXPECT_GT(std::fabs(lower.getWorldPosition().x - starts[0].x), 1.0f);
  for (const Orvane::Particle& p : upper.mPointMasses->mParticles) {
    int shape = -1;
    EXPECT_FALSE(lower.contains(p.mPosition, shape));
  }
  expectSettledClearOfTerrain();
}

TEST_F(SoftBodyLevelTest, FloatersLightABombAndPressAMomentarySwitch) {
  run("extras-floater-objects", 600);
  Zelvo::Bomb* bomb = nullptr;
  Zelvo::Switch* button = nullptr;
  for (Zelvo::InteractiveObject* o : world().mObjects) {
    if (o->mType == Zelvo::IOT_Bomb) bomb = static_cast<Zelvo::Bomb*>(o);
    if (o->mType == Zelvo::IOT_Switch) button = static_cast<Zelvo::Switch*>(o);
  }
  // Lit by the floater landing on it: by now it has blown and gone.
  EXPECT_EQ(1, typesAtStart[Zelvo::IOT_Bomb]);
  EXPECT_EQ(nullptr, bomb);
  ASSERT_NE(nullptr, button);
  // Held down by the floater once it has stopped bouncing on it.
  EXPECT_TRUE(button->mOn);
  int pressed = 0;
  for (bool down : button->mPressed) pressed += down ? 1 : 0;
  EXPECT_GE(pressed, 1);
}

TEST_F(SoftBodyLevelTest, ABombNothingTouchesStaysIdle) {
  run("extras-floater-dry", 1);
  auto* bomb = new Zelvo::Bomb(centre(5, 5), 0, Vector2(0.8f, 0.8f));
  bomb->addShape(box(-1, -1, 1, 1));
  bomb->updateShapes();
  bomb->mWorld = &world();
  world().mObjects.push_back(bomb);
  for (int i = 0; i < 120; ++i) world().update(rate());
  EXPECT_EQ(Zelvo::Bomb::BS_Idle, bomb->mState);
}

}  // namespace
