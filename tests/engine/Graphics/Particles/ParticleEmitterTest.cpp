// The particle emitter: its file, the spawn clock, the particle limit, ring layout and gravity.
#include "Graphics/Particles/ParticleEmitter.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Containers/MemberCallback.h"
#include "DeferredFileHandler.h"
#include "IO/FileManager.h"
#include "ParticleTestSupport.h"

using namespace Orvane;

namespace {

// Puts an in-memory file handler into the shared FileManager for the length of a test, and offers
// helpers that build a spawning emitter, load one from a file and list its live particles.
class ParticleEmitterTest : public ::testing::Test {
protected:
  void SetUp() override { FileManager::getInstancePtr()->addFileHandler(10, &mFiles); }
  // The FileManager was given a pointer to a member of this fixture, so the handler must come off
  // before the fixture is destroyed.
  void TearDown() override { FileManager::getInstancePtr()->removeFileHandler(&mFiles); }

  // An emitter of n slots with one (empty) texture, spawning at rate per second.
  std::unique_ptr<ParticleEmitter> emitter(float rate, unsigned n = 64) {
    std::unique_ptr<ParticleEmitter> e(new ParticleEmitter(int(n)));
    // An emitter without a texture spawns nothing; an empty pointer is enough to count as one.
    e->addTexture(SharedPtr<Texture>());
    // Equal limits fix the spawn interval at 1 / rate, so tests can count events exactly.
    e->setParticlesPerSecond(rate, rate);
    e->setActive(true);
    return e;
  }
  // The result arrives through a callback that writes into a local, which is read as soon as
  // loadFromXML returns. This works only while the handler answers within the call; a later answer
  // would write to a dead stack frame.
  int loadResult(ParticleEmitter& e, const std::string& path) {
    struct Result {
      int value = 0;
      void on(void* p) { value = *static_cast<int*>(p); }
    } result;
    e.loadFromXML(path, SharedPtr<Callback>(new MemberCallback<Result>(&result, &Result::on)));
    return result.value;
  }
  // Returns pointers into the set's own slots, in slot order. They show later changes to a
  // particle, but a reused slot would show its new occupant.
  std::vector<const Particle*> alive(ParticleEmitter& e) {
    std::vector<const Particle*> out;
    for (const Particle& p : e.getParticleSet().mParticles)
      if (p.mAlive) out.push_back(&p);
    return out;
  }

  ZelvoTest::ScopedMemoryClass mMemory{256};
  ZelvoTest::DeferredFileHandler mFiles{false, "MEMORY"};
};

TEST_F(ParticleEmitterTest, TheRateSetsTheSpawnEventsAndTheRemainderCarriesOver) {
  std::unique_ptr<ParticleEmitter> e = emitter(10);
  // At 10 per second the interval is 0.1, so 0.25 gives two events and leaves 0.05. Adding 0.04
  // makes 0.09, still too little; 0.02 more makes 0.11 and the third event.
  e->update(0.25f);
  EXPECT_EQ(e->getParticleSet().mLiveCount, 2);
  EXPECT_NEAR(e->getSpawnAccumulator(), 0.05f, 1e-6);
  e->update(0.04f);
  EXPECT_EQ(e->getParticleSet().mLiveCount, 2);
  e->update(0.02f);
  EXPECT_EQ(e->getParticleSet().mLiveCount, 3) << "the remainder counts towards the next event";
}

TEST_F(ParticleEmitterTest, TheNumberLimitsSpawnEventsForGood) {
  std::unique_ptr<ParticleEmitter> e = emitter(100);
  e->setParticlesLeft(3);
  e->update(1.0f);
  EXPECT_EQ(e->getParticleSet().mLiveCount, 3);
  EXPECT_EQ(e->getParticlesLeft(), 0);
  // A limit that has run down to 0 means used up, not unlimited: five more seconds at 100 per
  // second add nothing.
  for (int i = 0; i < 5; ++i) e->update(1.0f);
  EXPECT_EQ(e->getParticleSet().mLiveCount, 3);
}

TEST_F(ParticleEmitterTest, NothingSpawnsWhenInactiveOrWithoutATexture) {
  std::unique_ptr<ParticleEmitter> e = emitter(100);
  e->setActive(false);
  e->update(1.0f);
  EXPECT_EQ(e->getParticleSet().mLiveCount, 0);
  // Built without the helper, which would add a texture. An update that cannot spawn must leave
  // the limit alone too, so it stays at 5.
  ParticleEmitter bare(16);
  bare.setParticlesPerSecond(100, 100);
  bare.setActive(true);
  bare.setParticlesLeft(5);
  bare.update(1.0f);
  EXPECT_EQ(bare.getParticleSet().mLiveCount, 0);
  EXPECT_EQ(bare.getParticlesLeft(), 5);
}

TEST_F(ParticleEmitterTest, ARingSpreadsAroundTheZoneAndMovesOutward) {
  std::unique_ptr<ParticleEmitter> e = emitter(1);
  ParticleEmitter::EmitterZone zone;
  // One spawn event places the whole ring: four particles a quarter turn apart, starting on the
  // positive x axis.
  zone.ringParticles = 4;
  zone.ringRadius = 2;
  e->addZone(zone);
  e->setSpeedRange(0.5f, 0.5f);
  e->update(1.0f);
  const std::vector<const Particle*> particles = alive(*e);
  ASSERT_EQ(particles.size(), 4u);
  const Vector2 expected[] = {Vector2(2, 0), Vector2(0, 2), Vector2(-2, 0), Vector2(0, -2)};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The spawning update has already moved each by one step of its velocity.
    const Vector2 spawn = particles[i]->mPreviousPosition;
    // Speed 0.5 over one second is a step of 0.5 straight outward, a quarter of the ring's radius
    // of 2, hence expected / 4 below.
    const Vector2 step = particles[i]->mPosition - spawn;
    EXPECT_NEAR(spawn.x, expected[i].x, 1e-5);
    EXPECT_NEAR(spawn.y, expected[i].y, 1e-5);
    EXPECT_NEAR(step.x, expected[i].x / 4, 1e-4);
    EXPECT_NEAR(step.y, expected[i].y / 4, 1e-4);
  }
}

TEST_F(ParticleEmitterTest, GravityActsFromTheUpdateAfterTheSpawn) {
  std::unique_ptr<ParticleEmitter> e = emitter(10);
  e->setGravity(Vector2(0, -10));
  // With a limit of 1 the second update spawns nothing, so the particle found after the first is
  // the one that gravity moves.
  e->setParticlesLeft(1);
  e->update(0.1f);
  std::vector<const Particle*> particles = alive(*e);
  ASSERT_EQ(particles.size(), 1u);
  EXPECT_EQ(particles[0]->mPosition, Vector2(0, 0));
  e->update(0.1f);
  // Gravity changes the velocity by -10 x 0.1 = -1, and the same update moves the particle by -1 x
  // 0.1 = -0.1.
  EXPECT_NEAR(particles[0]->mPosition.y, -0.1f, 1e-5);
  EXPECT_NEAR(particles[0]->mPosition.x, 0.0f, 1e-6);
}

TEST_F(ParticleEmitterTest, SpawnsFollowTheNodeAndTheSeed) {
  std::unique_ptr<ParticleEmitter> a = emitter(1), b = emitter(1);
  for (ParticleEmitter* e : {a.get(), b.get()}) {
    ParticleEmitter::EmitterZone zone;
    zone.radius = 3;
    zone.rect = Vector2(2, 2);
    e->addZone(zone);
    e->setLocalPosition(Vector2(10, 20));
    e->setSizeRange(Vector2(1, 1), Vector2(5, 5));
    e->setLifeTimeRange(1, 2);
  }
  // Reseeding before each update gives both emitters the same random sequence. The results are
  // compared with each other because the numbers std::rand returns for a seed differ between C
  // libraries.
  std::srand(99);
  a->update(1.0f);
  std::srand(99);
  b->update(1.0f);
  // The vector is a temporary, but the particle it points to lives in the emitter's set, so the
  // reference stays valid.
  const Particle& pa = *alive(*a)[0];
  const Particle& pb = *alive(*b)[0];
  EXPECT_EQ(pa.mPosition, pb.mPosition);
  EXPECT_EQ(pa.mSize, pb.mSize);
  EXPECT_EQ(pa.mTotalLifetime, pb.mTotalLifetime);
  // The farthest spawn is 3 from the radius plus half the diagonal of the 2 by 2 rect, sqrt(2),
  // about 4.41 from the node.
  EXPECT_LE(pa.mPosition.distance(Vector2(10, 20)), 3 + std::sqrt(2.0f) + 1e-4f);
  EXPECT_GE(pa.mSize.x, 1.0f);
  EXPECT_LE(pa.mSize.x, 5.0f);
}

// Events that meet a full set spawn nothing, and must draw just what events that spawn nothing
// always drew (a zone with a ring of none): the shared sequence, the next rate and the limit
// come out the same.
TEST_F(ParticleEmitterTest, AFullSetDrawsWhatEventsThatSpawnNothingDraw) {
  struct Case {
    const char* what;
    bool direction;
    int limit;
  };
  const Case cases[] = {{"a zone", false, -1}, {"a zone and a direction", true, -1}, {"a limit", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same slots, so that both meet the same events; only the full one has no free slot.
    std::unique_ptr<ParticleEmitter> full = emitter(10, 3), none = emitter(10, 3);
    ParticleEmitter::EmitterZone zone;
    zone.radius = 2;
    zone.rect = Vector2(1, 3);
    full->addZone(zone);
    // A ring of 0 lets events happen without adding particles, which makes this emitter the
    // yardstick for the full one.
    zone.ringParticles = 0;
    none->addZone(zone);
    for (ParticleEmitter* e : {full.get(), none.get()}) {
      // Unequal limits make the rate itself random, so the intervals compared below depend on the
      // draws as well.
      e->setParticlesPerSecond(10, 40);
      e->setParticlesLeft(c.limit);
      if (c.direction) e->addDirectionRangeDegrees(10, 80);
    }
    int index = -1;
    // Takes the three slots there are, so each later spawn attempt finds the set full.
    for (int i = 0; i < 3; ++i) full->getParticleSet().addParticle(1, Vector2(), 0, Vector2(1, 1), index);
    int next[2] = {};
    ParticleEmitter* both[2] = {full.get(), none.get()};
    for (int k = 0; k < 2; ++k) {
      std::srand(5);
      both[k]->update(1.0f);
      both[k]->update(0.5f);
      // One more draw after the updates reveals how far the sequence has advanced; a skipped or
      // extra draw in either emitter would make the two values differ.
      next[k] = std::rand();
    }
    EXPECT_EQ(none->getParticleSet().mLiveCount, 0);
    EXPECT_EQ(full->getParticleSet().mLiveCount, 3);
    EXPECT_EQ(next[0], next[1]);
    // Exact equality is fair here, as both emitters start from the same values and should do the
    // same arithmetic.
    EXPECT_EQ(full->getSpawnInterval(), none->getSpawnInterval());
    EXPECT_EQ(full->getSpawnAccumulator(), none->getSpawnAccumulator());
    EXPECT_EQ(full->getParticlesLeft(), none->getParticlesLeft());
  }
}

TEST_F(ParticleEmitterTest, LoadsEveryPartOfItsFile) {
  // The order of the elements matters: GrowToSize stands before Size so that the reset is seen.
  // The second zone, Speed and Texture have no attributes, and Unknown is an element the loader
  // must pass over and still report success.
  mFiles.mFiles["/Test/e.emitter"] =
      "<Emitter name=\"sparks\" maxParticles=\"12\" active=\"1\">"
      "<EmitterZones><EmitterZone position=\"1 2\" radius=\"3\" rect=\"4 5\" ringparticles=\"6\" "
      "ringradius=\"7\"/>"
      "<EmitterZone/></EmitterZones><Textures><Texture/></Textures><Gravity force=\"0 -9\"/>"
      "<Particles number=\"8\"><GrowToSize min=\"9 9\"/><Size min=\"2 3\" max=\"4 5\"/><Speed/>"
      "<ParticlesPerSecond min=\"4\" max=\"8\"/><Directions><Direction min=\"90\" max=\"180\"/></Directions>"
      "<Unknown min=\"1\"/></Particles></Emitter>";
  ParticleEmitter e(0);
  EXPECT_EQ(loadResult(e, "/Test/e.emitter"), ParticleEmitter::ELR_Loaded);
  EXPECT_STREQ(e.getName(), "sparks");
  EXPECT_EQ(e.getParticleSet().mCapacity, 12u);
  EXPECT_TRUE(e.isActive());
  ASSERT_EQ(e.getZones().size(), 2u);
  EXPECT_EQ(e.getZones()[0].position, Vector2(1, 2));
  EXPECT_EQ(e.getZones()[0].rect, Vector2(4, 5));
  EXPECT_EQ(e.getZones()[0].ringParticles, 6);
  EXPECT_FLOAT_EQ(e.getZones()[0].ringRadius, 7);
  // The empty zone element falls back to a ring of one particle.
  EXPECT_EQ(e.getZones()[1].ringParticles, 1);
  EXPECT_TRUE(e.getTextures().empty()) << "a texture without a path is left out";
  EXPECT_TRUE(e.isGravityEnabled());
  EXPECT_EQ(e.getGravityForce(), Vector2(0, -9));
  EXPECT_EQ(e.getParticlesLeft(), 8);
  EXPECT_EQ(e.getGrowToSizeRange().min, Vector2(2, 3)) << "Size after GrowToSize resets it";
  EXPECT_EQ(e.getGrowToSizeRange().max, Vector2(4, 5));
  // Before any spawn event the interval comes from the minimum rate: 1 / 4 = 0.25, not 1 / 8.
  EXPECT_FLOAT_EQ(e.getSpawnInterval(), 0.25f);
  ASSERT_EQ(e.getDirectionRanges().size(), 1u);
  // The file gives degrees and the emitter keeps radians, so 180 becomes about 3.14159.
  EXPECT_FLOAT_EQ(e.getDirectionRanges()[0].max, 180 * 0.017453292f);
}

TEST_F(ParticleEmitterTest, AMissingOrForeignFileSetsNothing) {
  // The root carries a maxParticles attribute that an emitter would accept, so a capacity still at
  // 0 shows that the root's name is checked before anything is applied.
  mFiles.mFiles["/Test/sprite.xml"] = "<Sprite maxParticles=\"4\"/>";
  ParticleEmitter e(0);
  EXPECT_EQ(loadResult(e, "/Test/none.emitter"), ParticleEmitter::ELR_Unreadable);
  EXPECT_EQ(loadResult(e, "/Test/sprite.xml"), ParticleEmitter::ELR_NotAnEmitter);
  EXPECT_EQ(e.getParticleSet().mCapacity, 0u);
  EXPECT_FALSE(e.isActive());
}

TEST_F(ParticleEmitterTest, TheDestructorTakesTheEmitterOffItsParent) {
  Node parent("parent", -1);
  ParticleEmitter* e = new ParticleEmitter(4);
  parent.addChild(e);
  // The parent holds a plain pointer to the child, so a destructor that did not detach it would
  // leave the parent pointing at freed memory.
  delete e;
  EXPECT_EQ(parent.getFirstChild(), nullptr);
}

}  // namespace
