// The particle pass: steam goes at once, particles leave through the level's edges with a splash,
// act on algae, are pushed out of terrain along its surface, and fluid inside level objects is
// handed to them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WorldStepFixture.h"

using Orvane::Vector2;
using Zelvo::GridCell;
using Zelvo::ParticleDescription;
using Zelvo::World;

namespace {

class WorldParticleCollisionsTest : public ZelvoTest::WorldStepTest {};

TEST_F(WorldParticleCollisionsTest, SteamIsGoneAfterTheNextPassAndNeverSplashes) {
  add(ZC::FT_STEAM, centre(32, 32));
  // Outside the level too: steam never leaves with a splash.
  add(ZC::FT_STEAM, Vector2(world().mWorldBounds.max.x + 1.0f, 0.0f));
  world().mExitSplashClock = 5.0f;
  world().update(rate());
  EXPECT_EQ(live(ZC::FT_STEAM), 0);
  EXPECT_EQ(effects(), 0);
  EXPECT_EQ(world().mParticlesExited, 0);
}

struct ExitCase {
  const char* name;
  int fluid;
  Vector2 outside;  // from the matching edge
  Vector2 splashOffset;
  bool resetsClock;
  bool removed;
};
// Water leaving sideways restarts the splash clock first, so its own splash is left to chance.

TEST_F(WorldParticleCollisionsTest, ParticlesLeaveThroughTheSidesAndBottomButWaitAboveTheTop) {
  const ExitCase cases[] = {
      {"water right", ZC::FT_WATER, Vector2(0.5f, 0), Vector2(-3.5f, 1.5f), true, true},
      {"water left", ZC::FT_WATER, Vector2(-0.5f, 0), Vector2(3.5f, 1.5f), true, true},
      {"water bottom", ZC::FT_WATER, Vector2(0, -0.5f), Vector2(0, 3.5f), false, true},
      {"oil right", ZC::FT_OIL, Vector2(0.5f, 0), Vector2(-3.5f, 1.5f), false, true},
      {"oil left", ZC::FT_OIL, Vector2(-0.5f, 0), Vector2(3.5f, 1.5f), false, true},
      {"toxic water bottom", ZC::FT_TOXICWATER, Vector2(0, -0.5f), Vector2(0, 3.5f), false, true},
      {"water top", ZC::FT_WATER, Vector2(0, 0.5f), Vector2(), false, false},
  };
  const Orvane::AABB& bounds = world().mWorldBounds;
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Vector2 p;
    p.x = c.outside.x > 0 ? bounds.max.x : c.outside.x < 0 ? bounds.min.x : 0.0f;
    p.y = c.outside.y > 0 ? bounds.max.y : c.outside.y < 0 ? bounds.min.y : 0.0f;
    p = p + c.outside;
    const ParticleDescription d = add(c.fluid, p);
    world().mExitSplashClock = 2.0f;
    const int before = effects();
    world()._resolveParticleCollisions();
    EXPECT_EQ(slot(d).mAlive == 0, c.removed);
    EXPECT_FLOAT_EQ(world().mExitSplashClock, c.resetsClock ? 0.0f : 2.0f);
    if (!c.removed) {
      EXPECT_EQ(effects(), before);
      world().mFluids->removeParticle(d);
      continue;
    }
    if (c.resetsClock && effects() == before) continue;
    ASSERT_EQ(effects(), before + 1);
    // The newest splash took the first free slot; find it by its texture and age.
    const Orvane::Particle* splash = nullptr;
    for (const Orvane::Particle& e : world().mEffectParticles->mParticles)
      if (e.mAlive && e.mTextureIndex == 32 && e.mTotalLifetime == e.mLifetime) splash = &e;
    ASSERT_NE(splash, nullptr);
    EXPECT_LE(std::fabs(splash->mPosition.x - (p.x + c.splashOffset.x)), 3.0f);
    EXPECT_LE(std::fabs(splash->mPosition.y - (p.y + c.splashOffset.y)), 3.0f);
    EXPECT_FALSE(splash->mUserFlag);
    world().mEffectParticles->removeParticle(int(splash - world().mEffectParticles->mParticles.data()));
  }
}

TEST_F(WorldParticleCollisionsTest, EveryExitSplashesOnceNoWaterLeftSidewaysForASecond) {
  const Orvane::AABB& bounds = world().mWorldBounds;
  const auto dropBelow = [&](int n) {
    for (int i = 0; i < n; ++i)
      add(ZC::FT_OIL, Vector2(bounds.min.x + 1.0f + 0.5f * float(i), bounds.min.y - 0.5f));
    world()._resolveParticleCollisions();
  };
  world().mExitSplashClock = 1.5f;
  dropBelow(30);
  EXPECT_EQ(effects(), 30);
  for (size_t i = 0; i < world().mEffectParticles->mParticles.size(); ++i)
    world().mEffectParticles->removeParticle(int(i));
  // Within the second after a sideways exit only about a third splash.
  world().mExitSplashClock = 0.5f;
  dropBelow(60);
  EXPECT_GT(effects(), 5);
  EXPECT_LT(effects(), 40);
}

TEST_F(WorldParticleCollisionsTest, NonFiniteParticleIsRemovedAsLeaving) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ParticleDescription d = add(ZC::FT_WATER, centre(10, 10));
  slot(d).mPosition = Vector2(nan, 0.0f);
  world()._resolveParticleCollisions();
  EXPECT_FALSE(slot(d).mAlive);
  EXPECT_EQ(effects(), 0);
}

TEST_F(WorldParticleCollisionsTest, WaterGrowsAlgaeOneCellWithItsSound) {
  paint(30, 30, 30, 30, ZC::MT_ALGAE);
  const ParticleDescription d = add(ZC::FT_WATER, centre(30, 30));
  world()._resolveParticleCollisions();
  EXPECT_FALSE(slot(d).mAlive);
  EXPECT_EQ(world().mAlgaeDots.size(), 2u);
  EXPECT_EQ(count(ZC::MT_ALGAE), 2);
  EXPECT_EQ(at(30, 30).burnAmount, 0);
  EXPECT_FLOAT_EQ(world().mAlgaeDots[GridCell(30, 30)].baseSway, 0.0f);
  for (const auto& dot : world().mAlgaeDots) {
    if (dot.first == GridCell(30, 30)) continue;
    const World::MaterialInfo& grown = at(dot.first.x, dot.first.y);
    EXPECT_LE(std::abs(dot.first.x - 30), 1);
    EXPECT_LE(std::abs(dot.first.y - 30), 1);
    EXPECT_EQ(grown.collisionStatus, World::CS_Solid);
    EXPECT_EQ(grown.closestEdgeCell, 30 + 30 * 64);
  }
  EXPECT_EQ(effects(), 1);
  EXPECT_TRUE(groupPlayed(700));
}

TEST_F(WorldParticleCollisionsTest, WaterOnAlgaeWithNoRoomAddsNoSecondDot) {
  paint(20, 20, 40, 40, ZC::MT_ROCK);
  paint(30, 30, 30, 30, ZC::MT_ALGAE);
  world().mAlgaeDots[GridCell(30, 30)].baseSway = 1.25f;
  add(ZC::FT_WATER, centre(30, 30));
  world()._resolveParticleCollisions();
  EXPECT_EQ(world().mAlgaeDots.size(), 1u);
  EXPECT_FLOAT_EQ(world().mAlgaeDots[GridCell(30, 30)].baseSway, 1.25f);
  EXPECT_EQ(at(30, 30).collisionStatus, World::CS_Solid);
  EXPECT_EQ(effects(), 0);
  EXPECT_FALSE(groupPlayed(700));
}

TEST_F(WorldParticleCollisionsTest, ToxicWaterClearsAlgae) {
  paint(30, 30, 30, 30, ZC::MT_ALGAE);
  add(ZC::FT_TOXICWATER, centre(30, 30));
  world()._resolveParticleCollisions();
  EXPECT_EQ(at(30, 30).material, ZC::MT_EMPTY);
  EXPECT_TRUE(world().mAlgaeDots.empty());
  EXPECT_EQ(live(ZC::FT_TOXICWATER), 0);
  EXPECT_EQ(effects(), 4);  // the puff and three leaves
  EXPECT_TRUE(groupPlayed(690));
}

TEST_F(WorldParticleCollisionsTest, OilTurnsAtMostSeventeenAlgaeCellsToRock) {
  paint(20, 20, 34, 34, ZC::MT_ALGAE);
  add(ZC::FT_OIL, centre(27, 27));
  world()._resolveParticleCollisions();
  EXPECT_EQ(count(ZC::MT_ROCK), 1 + ZC::ROCK_CELLS_PER_LAVA_VS_ALGAE);
  EXPECT_EQ(at(27, 27).material, ZC::MT_ROCK);
  EXPECT_EQ(world().mAlgaeDots.size(), size_t(15 * 15 - 17));
  EXPECT_EQ(effects(), ZC::ROCK_CELLS_PER_LAVA_VS_ALGAE);
  EXPECT_TRUE(groupPlayed(680));
}

TEST_F(WorldParticleCollisionsTest, OilOnLoneAlgaeStopsWhenNoAlgaeIsNear) {
  paint(30, 30, 30, 30, ZC::MT_ALGAE);
  add(ZC::FT_OIL, centre(30, 30));
  world()._resolveParticleCollisions();
  EXPECT_EQ(count(ZC::MT_ROCK), 1);
  EXPECT_EQ(effects(), 0);
  EXPECT_FALSE(groupPlayed(680));
}

struct ContactCase {
  const char* name;
  Vector2 velocity;
  Vector2 expected;
};

// A horizontal surface whose open side is up: a particle just under the collision radius above it.
TEST_F(WorldParticleCollisionsTest, SurfaceContactKeepsTangentialAndAFifthOfNormalSpeed) {
  const ContactCase cases[] = {
      {"glancing", Vector2(0.3f, -0.2f), Vector2(0.3f, 0.04f)},
      {"head-on", Vector2(0.0f, -0.5f), Vector2(0.0f, 0.1f)},
      {"leaving", Vector2(0.1f, 0.2f), Vector2(0.1f, 0.2f)},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector2 mid = centre(32, 32);
    World::MaterialInfo& info = at(32, 32);
    info.collisionStatus = World::CS_Surface;
    info.segmentStart = Vector2(mid.x - 2.0f, mid.y);
    info.segmentEnd = Vector2(mid.x + 2.0f, mid.y);
    const ParticleDescription d = add(ZC::FT_WATER, Vector2(mid.x, mid.y + 0.05f), c.velocity);
    world()._resolveParticleCollisions();
    const Orvane::FluidParticle& p = slot(d);
    EXPECT_NEAR(p.mPosition.x, mid.x, 1e-4f);
    EXPECT_NEAR(p.mPosition.y, mid.y + ZC::PARTICLE_COLLISION_RADIUS, 1e-4f);
    EXPECT_NEAR(p.mPosition.x - p.mPreviousPosition.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.mPosition.y - p.mPreviousPosition.y, c.expected.y, 1e-4f);
    world().mFluids->removeParticle(d);
  }
}

struct DeepCase {
  const char* name;
  int closestEdgeCell;
};

TEST_F(WorldParticleCollisionsTest, ParticleDeepInRockIsSentBackAlongItsTrail) {
  // An index past the grid names no cell and counts as none.
  const DeepCase cases[] = {{"no edge cell", -1}, {"edge cell outside the grid", 64 * 64 + 5}};
  for (const DeepCase& c : cases) {
    SCOPED_TRACE(c.name);
    paint(10, 10, 30, 30, ZC::MT_ROCK);
    for (int y = 10; y <= 30; ++y)
      for (int x = 10; x <= 30; ++x) at(x, y).closestEdgeCell = c.closestEdgeCell;
    // The cell's own segment is degenerate, so only the trail decides.
    at(20, 20).segmentStart = at(20, 20).segmentEnd = centre(20, 20);
    const Vector2 p = centre(20, 20);
    const ParticleDescription d = add(ZC::FT_WATER, p);
    Orvane::FluidParticle& particle = slot(d);
    for (int k = 0; k < 4; ++k) particle.mTrail[k] = centre(20 - k - 1, 20);
    world()._resolveParticleCollisions();
    const Vector2 t = centre(16, 20);
    EXPECT_NEAR(particle.mPosition.x, t.x, 1e-4f);
    EXPECT_NEAR(particle.mPreviousPosition.x, 2 * t.x - p.x, 1e-4f);
    EXPECT_NEAR(particle.mPreviousPosition.y, 2 * t.y - p.y, 1e-4f);
    world().mFluids->removeParticle(d);
  }
}

TEST_F(WorldParticleCollisionsTest, ParticleInRockStopsAtItsFirstOpenTrailPosition) {
  paint(10, 10, 30, 30, ZC::MT_ROCK);
  const ParticleDescription d = add(ZC::FT_WATER, centre(20, 20));
  Orvane::FluidParticle& particle = slot(d);
  particle.mTrail[0] = centre(21, 20);
  particle.mTrail[1] = centre(40, 20);
  world()._resolveParticleCollisions();
  EXPECT_NEAR(particle.mPosition.x, centre(40, 20).x, 1e-4f);
  EXPECT_NEAR(particle.mPreviousPosition.x, particle.mPosition.x, 1e-6f);
  EXPECT_NEAR(particle.mPreviousPosition.y, particle.mPosition.y, 1e-6f);
}

TEST_F(WorldParticleCollisionsTest, WaterQuenchesBurningWoodAndToxicWaterBlowsItUp) {
  const struct {
    const char* name;
    int fluid;
    // Along the row of the burning cell: wood is gone up to lastCleared cells to the right.
    int lastCleared;
    bool exploded;
  } cases[] = {{"water washes the wood within 2 away", ZC::FT_WATER, 2, false},
               {"toxic water explodes its pool", ZC::FT_TOXICWATER, 9, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    steppedFixture("blank64");
    Zelvo::GameSettings::didExplode = false;
    paint(20, 20, 50, 40, ZC::MT_WOOD);
    at(30, 30).burnAmount = 1;
    const ParticleDescription d = add(c.fluid, centre(30, 30));
    world()._resolveParticleCollisions();
    EXPECT_FALSE(slot(d).mAlive);
    EXPECT_EQ(c.exploded, Zelvo::GameSettings::didExplode);
    for (int dx = 0; dx <= 12; ++dx) {
      SCOPED_TRACE(dx);
      EXPECT_EQ(dx <= c.lastCleared ? ZC::MT_EMPTY : ZC::MT_WOOD, at(30 + dx, 30).material);
    }
    // Put out: the wood around is charred and nothing burns.
    if (!c.exploded) {
      EXPECT_EQ(1, at(33, 30).charred);
      EXPECT_EQ(0, at(33, 30).burnAmount);
    }
  }
  Zelvo::GameSettings::didExplode = false;
}

TEST_F(WorldParticleCollisionsTest, ParticleNotedByTwoObjectsIsRemovedOnce) {
  const Vector2 p = centre(32, 32);
  for (const char* name : {"a", "b"}) {
    auto* o = new ZelvoTest::RecordingObject(&mLog, name);
    o->addShape({Vector2(p.x - 2, p.y - 2), Vector2(p.x - 2, p.y + 2), Vector2(p.x + 2, p.y + 2),
                 Vector2(p.x + 2, p.y - 2)});
    o->updateShapes();
    o->mRemoves = true;
    world().mObjects.push_back(o);
  }
  const ParticleDescription inside = add(ZC::FT_WATER, p);
  const ParticleDescription outside = add(ZC::FT_WATER, centre(5, 5));
  // The fluids' step files the particles into their cells.
  world().mFluids->update(rate());
  world()._resolveObjectCollisions();
  for (Zelvo::InteractiveObject* o : world().mObjects) {
    EXPECT_EQ(static_cast<ZelvoTest::RecordingObject*>(o)->mCollisions, 1);
    EXPECT_EQ(static_cast<ZelvoTest::RecordingObject*>(o)->mLastShape, 0);
  }
  EXPECT_FALSE(slot(inside).mAlive);
  EXPECT_TRUE(slot(outside).mAlive);
  EXPECT_EQ(live(ZC::FT_WATER), 1);
}

// Moves each particle it hears of to a set place.
class MovingObject : public ZelvoTest::RecordingObject {
public:
  MovingObject(std::vector<std::string>* log, const Vector2& to) : RecordingObject(log, "mover"), mTo(to) {}
  void particleHasCollided(Zelvo::Fluids* fluids, const ParticleDescription& d, int shape, bool& remove) override {
    RecordingObject::particleHasCollided(fluids, d, shape, remove);
    Orvane::FluidParticle& p = fluids->getParticlesForFluid(d.fluid)->mParticles[size_t(d.index)];
    p.mPosition = p.mPreviousPosition = mTo;
  }
  Vector2 mTo;
};

// Objects far from every particle are passed over, but an object that only a particle moved by an
// earlier object reaches still hears of it.
TEST_F(WorldParticleCollisionsTest, ObjectsHearOfParticlesMovedIntoThemByEarlierObjects) {
  const Vector2 p = centre(32, 32);
  const Zelvo::Grid& cells = *world().mFluids->mGrid;
  const Vector2 mid = cells.getCellPos(cells.getCellForPos(p));
  const float w = cells.mAbsCellWidth, h = cells.mAbsCellHeight;
  const float right = mid.x + 0.5f * w;
  const auto square = [](ZelvoTest::RecordingObject* o, float x0, float y0, float x1, float y1) {
    o->addShape({Vector2(x0, y0), Vector2(x0, y1), Vector2(x1, y1), Vector2(x1, y0)});
    o->updateShapes();
  };
  // The mover holds the particle and takes it to the right edge of its own fluid cell, into a box
  // that reaches into that cell but not as far as where the particle was.
  auto* mover = new MovingObject(&mLog, Vector2(right - 0.05f * w, mid.y));
  square(mover, p.x - 0.2f * w, p.y - 0.2f * h, p.x + 0.2f * w, p.y + 0.2f * h);
  auto* edge = new ZelvoTest::RecordingObject(&mLog, "edge");
  square(edge, right - 0.1f * w, mid.y - 0.4f * h, right + w, mid.y + 0.4f * h);
  auto* far = new ZelvoTest::RecordingObject(&mLog, "far");
  square(far, p.x + 20 * w, p.y - h, p.x + 21 * w, p.y + h);
  world().mObjects = {mover, edge, far};
  ASSERT_FALSE(edge->getColliedAABB()->contains(p));
  const ParticleDescription d = add(ZC::FT_WATER, p);
  // The fluids' step files the particle into its cell; it is put back where the mover holds it.
  world().mFluids->update(rate());
  slot(d).mPosition = p;
  world()._resolveObjectCollisions();
  EXPECT_EQ(1, mover->mCollisions);
  EXPECT_EQ(1, edge->mCollisions) << "the particle the mover put there";
  EXPECT_EQ(0, far->mCollisions);
  // Where it is now, only the edge object holds it.
  world()._resolveObjectCollisions();
  EXPECT_EQ(1, mover->mCollisions);
  EXPECT_EQ(2, edge->mCollisions);
  EXPECT_EQ(0, far->mCollisions);
}

}  // namespace

// The object pass straight after the particle pass takes the particles where that pass left them:
// one sent back along its trail into an object's box is heard there, though its fluid cell's
// list still files it where it was. A later object pass on its own looks at them afresh.
TEST_F(WorldParticleCollisionsTest, ObjectsHearOfParticlesWhereTheParticlePassLeftThem) {
  const Zelvo::Grid& fluidCells = *world().mFluids->mGrid;
  const Vector2 p = centre(20, 20);
  const GridCell home = fluidCells.getCellForPos(p);
  // An open terrain cell in the same fluid cell, one or two cells along the row.
  Vector2 back;
  bool found = false;
  for (int dx : {1, -1, 2, -2}) {
    if (found || !(fluidCells.getCellForPos(centre(20 + dx, 20)) == home)) continue;
    back = centre(20 + dx, 20);
    found = true;
  }
  ASSERT_TRUE(found) << "fluid cells no larger than terrain cells";
  paint(20, 20, 20, 20, ZC::MT_ROCK);
  const float w = fluidCells.mAbsCellWidth * 0.05f;
  const auto square = [](ZelvoTest::RecordingObject* o, const Vector2& c, float r) {
    o->addShape({Vector2(c.x - r, c.y - r), Vector2(c.x - r, c.y + r), Vector2(c.x + r, c.y + r),
                 Vector2(c.x + r, c.y - r)});
    o->updateShapes();
  };
  auto* there = new ZelvoTest::RecordingObject(&mLog, "there");
  square(there, back, w);
  auto* later = new ZelvoTest::RecordingObject(&mLog, "later");
  const Vector2 elsewhere = fluidCells.getCellPos(home) + Vector2(0.0f, fluidCells.mAbsCellHeight * 0.3f);
  square(later, elsewhere, w);
  world().mObjects = {there, later};
  ASSERT_FALSE(there->getColliedAABB()->contains(p));
  const ParticleDescription d = add(ZC::FT_WATER, p);
  // The fluids' step files the particle into its cell; it is put back in the rock, with its trail
  // leading out to the open cell.
  world().mFluids->update(rate());
  Orvane::FluidParticle& particle = slot(d);
  particle.mPosition = particle.mPreviousPosition = p;
  for (Vector2& t : particle.mTrail) t = back;
  world()._resolveParticleCollisions();
  ASSERT_NEAR(particle.mPosition.x, back.x, 1e-4f);
  world()._resolveObjectCollisions();
  EXPECT_EQ(1, there->mCollisions);
  EXPECT_EQ(0, later->mCollisions);
  // Moved by hand since: the next object pass finds it where it is now.
  slot(d).mPosition = elsewhere;
  world()._resolveObjectCollisions();
  EXPECT_EQ(1, there->mCollisions);
  EXPECT_EQ(1, later->mCollisions);
}
