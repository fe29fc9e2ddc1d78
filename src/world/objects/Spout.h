// Where fluid enters and leaves a level: open and touch spouts pour from their queue at the mouth,
// drains swallow what touches them, relay drains hand it on to linked spouts, portal spouts pour
// what a door releases, and particlinators eat it with an animated effect. The world owns every
// spout; a spout owns its particle emitter, not the fluids, converter, balloon or linked spouts.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Containers/MemberCallback.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/ObjectHelpers.h"
#include "fluids/ParticleDescription.h"
#include "Utilities/RingBuffer.h"

namespace Zelvo {

class FluidConverter;
class Generator;
class WaterBalloon;

class Spout : public InteractiveObject {
public:
  enum SpoutType {
    SPT_OpenSpout = 0,
    SPT_TouchSpout = 1,
    SPT_Drain = 2,
    SPT_RelayDrain = 3,
    SPT_PortalSpout = 4,
    SPT_Particlinator = 5,
  };

  // What the activity callback is given. fluid is -1 when a relay drain reports a particle it
  // passed on; temperature is then not filled.
  struct SpoutCallbackData {
    Spout* spout;
    int event;
    Orvane::Vector2 position;
    int fluid;
    float temperature;
    bool mute;
    FluidConverter* converter;
    bool hasVacuum;
  };

  // What the intake callback is given; it may lower count, which the spout reads back.
  struct ParticleIntakeData {
    Spout* spout;
    int fluid;
    int count;
  };

  // Animation names are empty where their list was too short.
  struct ParticlinatorPiece {
    int spriteIndex;
    std::string idleAnimation;
    std::string shootAnimation;
    std::string breakAnimation;
  };

  struct QueuedParticle {
    int fluid;
    float temperature;
  };

  Spout(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, Fluids* fluids);
  ~Spout() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  void handleTouchDown(const Orvane::Vector2& position) override;
  void handleTouchMoved(const Orvane::Vector2& position, const Orvane::Vector2& previous) override;
  void handleTouchUp(const Orvane::Vector2& position) override;
  bool handleLostTouch() override;
  void notifyObjectDestroyed(InteractiveObject* other) override;
  void _initFinished() override;

  // False when refused: flagged for removal; for types other than the particlinator also off,
  // blocked or with a full queue; an unknown fluid; or the intake callback lowered the count to 0.
  bool addParticles(int fluid, int count, float temperature);
  void setInfiniteParticles(int fluid, bool infinite, float temperature);
  // The mouth in world space, pushed distance further outward.
  Orvane::Vector2 getWorldMouthPosition(float distance);
  void addConnectedSpout(Spout* downstream, float share);
  // With shareSettings the generator takes this spout's allowed fluids, temperature setting and
  // blocked fluids; either way a generator's accepted fluids rebuild the blocked set.
  void addGenerator(Generator* generator, bool shareSettings);
  bool hasGenerator(Generator* generator) const;
  bool removeGenerator(Generator* generator);
  // Receives Orvane::Sprite::SpriteEventCallbackParameters from the pieces and the drain sprite.
  void _particlinatorSpriteCallback(void* params);

  // The fluid a particle of fluid f leaves as: the converter's, when one is connected.
  int emittedFluid(int f) const;
  bool hasVacuum() const { return mVacuumShapeIndex >= 0; }
  // The fluid this spout marks in the world's touch-spout or endless-spout table: the queue
  // front of an unblocked touch spout or infinite open spout; -1 for any other.
  int tableFluid() const;

  Orvane::Vector2 mMouthOffset;
  Orvane::RingBuffer<ParticleDescription> mRecentParticles;
  float mOffsetVariation = 0;
  int mSpoutType = SPT_OpenSpout;
  Fluids* mFluids;
  float mExpulsionAngle = 0;
  float mExpulsionAngleVariation = 0;
  float mParticleSpeed = 1.0f;
  float mSprinklerWidth = 0;
  int mSprinklerSteps = 5;
  int mSprinklerStep = 0;
  bool mLegacySprinkler = false;
  // Terrain covers the mouth; for a relay drain also: broken by black ooze.
  bool mMouthBlocked = false;
  // 0 neutral, 1 hot, 2 cold, 3 any.
  int mFluidTemperature = 0;
  int mFluidType = -1;
  std::deque<QueuedParticle> mParticleQueue;
  int mParticleQueueThreshold = 1000000;
  int mParticlesPerSecond = 1;
  float mEmissionAccumulator = 0;
  Orvane::SharedPtr<Orvane::Callback> mActivityCallback;
  Orvane::SharedPtr<Orvane::Callback> mIntakeCallback;
  std::vector<Spout*> mConnectedSpouts;
  // Only the first one is offered what a relay drain catches.
  std::vector<Generator*> mGenerators;
  // Inclusive ranges of the draws 0 to 99, one per connected spout.
  ObjectHelpers::ProbabilityRanges mShareRanges;
  int mValveIndex = -1;
  FluidConverter* mConverter = nullptr;
  // Set by the water balloon that hangs on this spout; while set, it takes what the spout pours.
  WaterBalloon* mBalloon = nullptr;
  bool mInfinite = false;
  bool mCutHole = true;
  bool mGoal = false;
  std::string mGoalPreset;
  int mDrainSprite = -1;
  Orvane::ParticleEmitter* mParticleEmitter = nullptr;
  std::vector<ParticlinatorPiece> mParticlinatorPieces;
  bool mParticlinatorSoundPlayed = false;
  std::set<ZC::FluidType> mAllowedFluids;
  std::set<ZC::FluidType> mBlockedFluids;
  float mShootTimer = 0;
  // Particles this spout put into the level and took out of it, for the developer tools.
  int mEmittedCount = 0;
  int mAbsorbedCount = 0;

private:
  void _readSupply(const Orvane::PropertyList& properties);
  void _readEmitter(const Orvane::PropertyList& properties);
  void _readParticlinator(const Orvane::PropertyList& properties);
  void _deleteEmitter();
  void _updateBlocked();
  void _reportSpoutFluid();
  void _rebuildSpoutFluids(bool* table, int type);
  void _emit(float dt);
  bool _emitParticle(const QueuedParticle& entry, float dt);
  bool _fillBalloon(const QueuedParticle& entry);
  float _randomSpread(float range) const;
  float _sprinklerOffset();
  void _makeRoom(const Orvane::Vector2& p, const Orvane::Vector2& direction);
  void _report(const Orvane::Vector2& position, int fluid, float temperature);
  void _relay(const ParticleDescription& particle, bool& removeParticle);
  void _reportRelay();
  void _breakPieces();
  void _updateParticlinator(float dt);
  void _updateValve(float dt);
  Orvane::SharedPtr<Orvane::Callback> _spriteEventReceiver();

  // Unbound by the destructor: the sprites holding it go later, with the base.
  Orvane::SharedPtr<Orvane::MemberCallback<Spout> > mSpriteEventReceiver;
};

}  // namespace Zelvo
