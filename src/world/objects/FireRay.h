// A jet of flame along the object's x axis: a row of fire units that grows at a set speed up to
// a maximum length and is cut back where it meets terrain, an object or fluid. What it reaches
// burns or changes: wood and algae catch fire, a star seed dies, water boils, oil ignites, toxic
// water explodes. A duration and period cycle, the on/off timer and StartActive light and put it
// out; each change is reported through mStateCallback. The world owns the ray; the ray owns its
// impact sprite and only points at the fluids and the star seed it found.
#pragma once

#include <cstdint>
#include <vector>

#include "world/objects/FlameFrames.h"
#include "grid/GridCell.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class StarSeed;

class FireRay : public InteractiveObject {
public:
  enum RayType { RT_Fire = 0 };

  struct FireUnit {
    int frame;
  };

  // Units beyond this are never made, whatever the length and spacing say.
  static constexpr int kUnitLimit = 4096;

  FireRay(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, Fluids* fluids);
  ~FireRay() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void preUpdate(float dt) override;
  void update(float dt) override;
  void draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  void handleTouchDown(const Orvane::Vector2& position) override;
  void handleTouchUp(const Orvane::Vector2& position) override;
  void notifyObjectDestroyed(InteractiveObject* other) override;
  void _initFinished() override;

  // Once per frame, after the physics steps.
  void postUpdate(float dt);
  void drawImpactSprites(Orvane::SpriteBatch* batch, DrawLayer layer);

  void _setActive(bool on);
  void _addFireUnit();
  void _checkMaterial();
  void _checkFluids();
  void _handleCollision(Fluids* fluids, const ParticleDescription& particle, int shapeIndex);
  void _moveWithParent();
  // Receives World::RaycastFilterData.
  void _raycastFilter(void* record);
  // Receives Orvane::Sprite::SpriteLoadedCallbackParameters.
  void _gotImpactSprite(void* record);

  Fluids* mFluids;
  int mRayType = RT_Fire;
  int mRayIndex = -1;
  Orvane::SharedPtr<Orvane::Callback> mStateCallback;
  float mFireReach = 0.8f;
  Orvane::Sprite* mImpactSprite = nullptr;
  bool mCellHitA = false, mCellHitB = false;
  int mMaterialA = 0, mMaterialB = 0;
  GridCell mCellA, mCellB;
  int mHitUnitA = 0, mHitUnitB = 0;
  bool mStarSeedHit = false;
  StarSeed* mStarSeed = nullptr;
  std::vector<FireUnit> mUnits;
  FlameFrames::Frames mFlameTextures;
  Orvane::Vector2 mRayStart;
  Orvane::Vector2 mRayDirection;
  Orvane::Vector2 mRaySize;
  float mRaySpeed = 1;
  float mRayMaxLength = 0;
  float mGrowAccumulator = 0;
  int mMaxUnits = 500;
  int mUnitCount = 0;
  float mCycleTimer = 0;
  float mRayDuration = -1;
  float mRayPeriod = -1;
  bool mGrowing = true;
  bool mBlocked = false;
  float mImpactDistance = 0;
  bool mImpactVisible = false;
  bool mAdvanceFrame = false;
  float mFrameTimer = 0.157f;
  int mFrameCount = FlameFrames::kMaxFrames;
  float mUnitSpacing = 1;
  // Copied from the platform when the ray is made.
  bool mLowMemory;
  // Set by the last fluid check when it boiled, lit or exploded what it took.
  bool mChangedFluids = false;

private:
  // The whole units of a non-negative count, limited before it becomes an int.
  static int _wholeUnits(float count);
  // Keeps the first keep units.
  void _cutUnits(int keep);
  void _readSpacing(const Orvane::PropertyList& properties);
  void _readImpactSprite(const Orvane::PropertyList& properties);
  void _retract();
  // The side ray at offset (0.8 or -0.8) across the jet; what it hit, if anything.
  bool _castSide(float offset, const Orvane::Vector2& end, float& distance, InteractiveObject*& object,
                 int& material, GridCell& cell);
  void _noteObjectHit(InteractiveObject* object, float distance, int& unit);
  void _playWantedAnimation();
  void _igniteSide(bool hit, int material, const GridCell& cell, int unit, int wanted);

  // The fluid check's candidates, kept so that a steady step allocates nothing.
  std::vector<uint32_t> mNearby;
  // The world angle the direction was last worked out for: most rays never turn, and the
  // direction of the same angle is the same.
  float mDirectionAngle = 0;
  bool mDirectionKnown = false;
  Orvane::SharedPtr<Orvane::Callback> mRaycastFilter;
  Orvane::SharedPtr<Orvane::Callback> mImpactReceiver;
};

}  // namespace Zelvo
