// A hot or cold emitter, usually an icicle. Steam that touches it condenses: the particle leaves
// the simulation, the world is told, and later a water drop drips from one of its spawn points.
// It also breathes a glow and, as a cold icicle, idles and shines. The world owns it; it only
// points at the fluids.
#pragma once

#include <deque>
#include <vector>

#include "world/objects/InteractiveObject.h"
#include "world/objects/ObjectHelpers.h"
#include "fluids/ParticleDescription.h"
#include "Utilities/RingBuffer.h"

namespace Zelvo {

class IcyHot : public InteractiveObject {
public:
  enum TemperatureType { TT_Cold = 0, TT_Hot = 1 };
  // No ObjectType key leaves a plain emitter, which is never treated as an icicle.
  enum ObjectKind { OK_Icicle = 0, OK_Plain = 1 };

  struct CondenseData {
    int kind;
    Orvane::Vector2 position;
  };

  IcyHot(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, Fluids* fluids);

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  void _initFinished() override;

  void addOffsetToMouthWithProbability(const Orvane::Vector2& offset, float probability);
  bool isColdIcicle() const { return mTemperatureType == TT_Cold && mObjectKind == OK_Icicle; }

  std::vector<Orvane::Vector2> mSpawnOffsets;
  ObjectHelpers::ProbabilityRanges mSpawnRanges;
  Orvane::RingBuffer<ParticleDescription> mRecentParticles;
  float mOffsetVariation = 0;
  Fluids* mFluids;
  float mParticleSpeed = 1.0f;
  std::deque<int> mEmissionQueue;
  int mPendingCount = 0;
  int mParticlesPerSecond = 1;
  float mEmissionAccumulator = 0;
  int mTemperatureType = TT_Cold;
  int mObjectKind = OK_Plain;
  Orvane::SharedPtr<Orvane::Callback> mCondenseCallback;
  float mShineTimer = 0;
  bool mShowGlow = true;
  float mGlowPhase = 0;
  bool mGlowRising = true;

private:
  void _readSpawnOffsets(const Orvane::PropertyList& properties);
  void _glow(float dt);
  void _emit(float dt);
  // False when the fluid's set is full: the drop stays queued.
  bool _emitOne(int fluid, Orvane::Vector2& offset, float dt);
  void _makeRoom(const Orvane::Vector2& spawn, int fluid);
};

}  // namespace Zelvo
