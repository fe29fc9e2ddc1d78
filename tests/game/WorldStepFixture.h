// A world stepped as the in-game screen steps it: the blank 64 x 64 fixture with its collision
// grid built and the effect sets made, on a device that has the effects (memory class 512), with
// rand() seeded. Tests paint cells and place particles, then run the passes or whole steps.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "IO/PlatformManager.h"
#include "world/objects/InteractiveObject.h"
#include "WorldLevelFixture.h"

namespace ZelvoTest {

class WorldStepTest : public WorldLevelTest {
protected:
  void SetUp() override {
    WorldLevelTest::SetUp();
    if (HasFatalFailure()) return;
    mSavedMemoryClass = Orvane::PlatformManager::getInstancePtr()->mMemoryClass;
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
    std::srand(7);
    Zelvo::World& w = steppedFixture("blank64");
    ASSERT_NE(w.mCells, nullptr);
    ASSERT_TRUE(w.mLevelLoaded);
  }

  void TearDown() override {
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = mSavedMemoryClass;
    WorldLevelTest::TearDown();
  }

  // A fixture map through the load sequence (no meta file: a level without entries), which builds
  // the collision grid and the effect sets; a world steps only once its level has called back.
  Zelvo::World& steppedFixture(const std::string& name) {
    Zelvo::World& w = loadFixture(name);
    w.loadLevel("/TestLevels/" + name + ".png", "/TestLevels/" + name + ".xml",
                Orvane::SharedPtr<Orvane::Callback>());
    return w;
  }

  Zelvo::World& world() { return *mWorld; }
  static float rate() { return Zelvo::GameSettings::PhysicsUpdateRate; }

  Orvane::Vector2 centre(int x, int y) { return world().mGrid->getCellPos(Zelvo::GridCell(x, y)); }
  Zelvo::World::MaterialInfo& at(int x, int y) { return cell(world(), x, y); }

  // A particle at p moving by velocity per step; its trail all at its previous position.
  Zelvo::ParticleDescription add(int fluid, const Orvane::Vector2& p,
                                 const Orvane::Vector2& velocity = Orvane::Vector2()) {
    const int index = world().mFluids->addParticle(fluid, 1.0f, p, p - velocity, 0.0f);
    EXPECT_GE(index, 0);
    Orvane::FluidParticle& particle = slot(Zelvo::ParticleDescription(fluid, index));
    for (Orvane::Vector2& t : particle.mTrail) t = p - velocity;
    return Zelvo::ParticleDescription(fluid, index);
  }

  Orvane::FluidParticle& slot(const Zelvo::ParticleDescription& d) {
    return world().mFluids->getParticlesForFluid(d.fluid)->mParticles[size_t(d.index)];
  }
  int live(int fluid) { return world().mFluids->getParticlesForFluid(fluid)->mLiveCount; }
  int effects() { return world().mEffectParticles->mLiveCount; }

  // Paints material m over the cells of the rectangle, each an algae dot or a wood record as the
  // level image would make it.
  void paint(int x0, int y0, int x1, int y1, ZC::MaterialType m) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        Zelvo::World::MaterialInfo& info = at(x, y);
        info.material = uint8_t(m);
        info.collisionStatus = uint8_t(m == ZC::MT_EMPTY ? 0 : 2);
        info.burnAmount = 0;
        info.charred = 0;
        if (m == ZC::MT_ALGAE) world()._addAlgaeDot(Zelvo::GridCell(x, y), true);
        if (m == ZC::MT_WOOD) world().mBurningCells[Zelvo::GridCell(x, y)] = info;
      }
    }
  }

  int count(ZC::MaterialType m) {
    int n = 0;
    for (size_t i = 0; i < world().mCells->size(); ++i) n += (*world().mCells)[i].material == m ? 1 : 0;
    return n;
  }

  // Whether a one-shot of the group has been asked for: its sound is loaded on first use.
  static bool groupPlayed(int group) {
    // Any of the group's sounds: a group of several picks one at random.
    const auto entry = sounds()->mSoundGroups.find(unsigned(group));
    if (entry == sounds()->mSoundGroups.end()) return false;
    for (const auto& sound : entry->second.mSounds)
      if (!sound.resource.isNull()) return true;
    return false;
  }

  // What RecordingObjects say; it outlives the world that deletes them.
  std::vector<std::string> mLog;

private:
  int mSavedMemoryClass = 0;
};

// A level object that flags itself for removal on request and records what it hears.
class RecordingObject : public Zelvo::InteractiveObject {
public:
  explicit RecordingObject(std::vector<std::string>* log, const char* name)
      : InteractiveObject(Orvane::Vector2(), 0.0f, Orvane::Vector2(1, 1), true, false), mLog(log) {
    setName(name);
  }
  ~RecordingObject() override { mLog->push_back(std::string("deleted ") + getName()); }

  void update(float) override { mFlaggedForRemoval = mRemoveMe; }
  void notifyObjectDestroyed(InteractiveObject* other) override {
    mLog->push_back(std::string(getName()) + " heard " + other->getName());
  }
  void particleHasCollided(Zelvo::Fluids*, const Zelvo::ParticleDescription&, int shape,
                           bool& remove) override {
    ++mCollisions;
    mLastShape = shape;
    remove = mRemoves;
  }

  std::vector<std::string>* mLog;
  bool mRemoveMe = false;
  bool mRemoves = false;
  int mCollisions = 0;
  int mLastShape = -1;
};

}  // namespace ZelvoTest
