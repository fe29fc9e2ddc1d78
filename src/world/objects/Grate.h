// A barrier that stops some fluids and lets the others through; while enough particles are stuck
// on it, it also blocks vacuum rays. The world owns it like every level object.
#pragma once

#include <set>
#include <vector>

#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class Grate : public InteractiveObject {
public:
  Grate(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);
  ~Grate() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  bool shouldOccludeVacuums() override;
  void _initFinished() override;

  // Fluid types (ZC::FluidType) the grate stops; black ooze always.
  std::set<int> mCollideFluids;
  int mHitsThisSample = 0;
  int mWindow = 5;
  // Particles stopped per sample period, a ring of mWindow entries; mSampleIndex was written last.
  std::vector<int> mSamples;
  int mSampleIndex = 0;
  int mSamplesFilled = 0;
  float mSampleTimer = 0.1f;
  float mOccludeCount = 4;
};

}  // namespace Zelvo
