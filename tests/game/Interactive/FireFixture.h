// Fire rays and fire walls in the stepped blank world, drawn into a batch whose queue the tests
// read; the device's memory class is set per test and restored afterwards. A ray is made as the
// world makes it (lit, with the level's fluids) and run frame by frame as the in-game screen
// runs it.
#pragma once

#include <vector>

#include "Graphics/SpriteBatch.h"
#include "IO/PlatformManager.h"
#include "world/objects/FireRay.h"
#include "ObjectStepFixture.h"
#include "WorldStepFixture.h"

namespace ZelvoTest {

class FireObjectTest : public WorldStepTest {
protected:
  void SetUp() override {
    WorldStepTest::SetUp();
    mMemoryClass = Orvane::PlatformManager::getInstancePtr()->mMemoryClass;
  }
  void TearDown() override {
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = mMemoryClass;
    WorldStepTest::TearDown();
  }

  // A new blank world for the next case of a table; the old one takes its objects with it.
  void fresh() {
    std::srand(7);
    steppedFixture("blank64");
  }

  static void setMemoryClass(int memoryClass) {
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = memoryClass;
  }

  // The centres of the quads queued, in order: all of them, or those of one texture.
  static std::vector<Orvane::Vector2> quadCentres(const Orvane::SpriteBatch& batch,
                                                  const unsigned* texture = nullptr) {
    std::vector<Orvane::Vector2> out;
    for (const auto& layer : batch.mLayers) {
      for (const Orvane::SpriteBatch::DrawAction* action : layer.second) {
        if (texture && action->textureName != *texture) continue;
        for (size_t i = 0; i + 6 <= action->verts.size(); i += 6)
          out.push_back(Orvane::Vector2((action->verts[i + 1].x + action->verts[i + 4].x) / 2,
                                        (action->verts[i + 1].y + action->verts[i + 4].y) / 2));
      }
    }
    return out;
  }

  // The flames step on once `first` has run out, then every period.
  template <class Fire>
  static void expectFrameClock(Fire& fire, float first, float period) {
    fire.update(first - 0.001f);
    EXPECT_FALSE(fire.mAdvanceFrame);
    fire.update(0.002f);
    EXPECT_TRUE(fire.mAdvanceFrame);
    EXPECT_FLOAT_EQ(fire.mFrameTimer, period);
    fire.mAdvanceFrame = false;
    fire.update(period - 0.001f);
    EXPECT_FALSE(fire.mAdvanceFrame);
    fire.update(0.002f);
    EXPECT_TRUE(fire.mAdvanceFrame);
  }

  // Whether the group was asked for since the last look; forgets it, so the next call counts anew.
  bool playedSinceLastLook(int group) {
    const bool played = groupPlayed(group);
    sounds()->freeGroup(group, true);
    return played;
  }

private:
  int mMemoryClass = 0;
};

class FireRayTest : public FireObjectTest {
protected:
  // The world owns the ray; it points along +x from the centre of cell (10, 32) unless told.
  Zelvo::FireRay& ray(const Orvane::PropertyList& properties, float angle = 0) {
    auto* r = new Zelvo::FireRay(root(), angle, Orvane::Vector2(1, 1), world().mFluids);
    r->mWorld = &world();
    world().mObjects.push_back(r);
    r->setProperties(properties);
    return *r;
  }

  // Spacing 1, so unit numbers are distances.
  static Orvane::PropertyList jet(float maxLength, float speed = 90) {
    return props({{"FireRayType", "fire"},
                  {"RaySize", "2 2"},
                  {"RayMaxLength", std::to_string(maxLength)},
                  {"RaySpeed", std::to_string(speed)}});
  }

  Orvane::Vector2 root() { return centre(10, 32); }

  // One frame of one fixed step, as the in-game screen runs it.
  void frame(Zelvo::FireRay& r) {
    r.preUpdate(rate());
    r.update(rate());
    r.postUpdate(rate());
  }
  void frames(Zelvo::FireRay& r, int n) {
    for (int i = 0; i < n; ++i) frame(r);
  }
};

}  // namespace ZelvoTest
