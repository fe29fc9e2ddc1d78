// Level objects stepped as the world's fixed step steps them: update(1/60) per step, in creation
// order. A world without a level holds the objects so that plug collisions can find each other;
// the world deletes them. The bump sound (group 111) can be counted: the sound list then holds
// only that group, and every bump stays on its channel because nothing mixes.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fluids/Fluids.h"
#include "world/objects/InteractiveObject.h"
#include "fluids/ParticleDescription.h"
#include "WorldFixture.h"
#include "audio/OpenALAudioSystem.h"

namespace ZelvoTest {

inline Orvane::PropertyList props(std::initializer_list<std::pair<const char*, std::string> > pairs) {
  Orvane::PropertyList list;
  for (const auto& pair : pairs) list[pair.first] = Orvane::Property(pair.second);
  return list;
}

// Clockwise with y up, so edge normals point out.
inline std::vector<Orvane::Vector2> box(float x0, float y0, float x1, float y1) {
  return {Orvane::Vector2(x0, y0), Orvane::Vector2(x0, y1), Orvane::Vector2(x1, y1), Orvane::Vector2(x1, y0)};
}

class ObjectStepTest : public WorldTest {
protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    WorldTest::SetUp();
    if (HasFatalFailure()) return;
    build();
  }

  // The world owns what it adopts.
  template <class T>
  T& adopt(T* object) {
    object->mWorld = mWorld.get();
    mWorld->mObjects.push_back(object);
    return *object;
  }

  Zelvo::InteractiveObject& add(Orvane::Vector2 position = Orvane::Vector2(0, 0),
                                Orvane::Vector2 scale = Orvane::Vector2(1, 1), float angle = 0) {
    return adopt(new Zelvo::InteractiveObject(position, angle, scale, false, true));
  }

  void step(int steps) {
    for (int i = 0; i < steps; ++i)
      for (Zelvo::InteractiveObject* o : mWorld->mObjects) o->update(kDt);
  }

  // Restarts sound with only the bump group, then counts bumps.
  void countBumps() {
    ASSERT_TRUE(
        startSound("<?xml version=\"1.0\"?><SoundList><Group id=\"111\"><Sound "
                   "filename=\"/Zelvo/Audio/object_bump.wav\"/></Group></SoundList>"));
  }
  int bumps() const {
    auto* system = mAudioKit ? mAudioKit->system() : nullptr;
    return system ? system->activeChannelCount() : -1;
  }
};

// Objects stepped beside a small fluid simulation, with particles reported against them one at
// a time.
class FluidObjectTest : public ObjectStepTest {
protected:
  void SetUp() override {
    ObjectStepTest::SetUp();
    if (HasFatalFailure()) return;
    makeFluids(64);
  }
  void TearDown() override {
    mFluids.reset();
    ObjectStepTest::TearDown();
  }

  void makeFluids(int capacity) {
    mFluids.reset(
        new Zelvo::Fluids(capacity, Orvane::AABB(Orvane::Vector2(-50, -50), Orvane::Vector2(50, 50))));
  }

  // One particle of fluid at p reported against shape of o; whether o took it. The particle is
  // gone afterwards either way.
  bool report(Zelvo::InteractiveObject& o, int fluid, Orvane::Vector2 p = Orvane::Vector2(0, 0.5f),
              float temperature = 0, int shape = 0) {
    const Zelvo::ParticleDescription d(fluid, mFluids->addParticle(fluid, 1.0f, p, temperature));
    bool remove = false;
    o.particleHasCollided(mFluids.get(), d, shape, remove);
    mFluids->removeParticle(d);
    return remove;
  }

  std::unique_ptr<Zelvo::Fluids> mFluids;
};

}  // namespace ZelvoTest
