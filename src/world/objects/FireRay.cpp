/*
 * Grows, blocks and draws a row of equally spaced units; mUnitCount times mUnitSpacing is the
 * jet's length. preUpdate applies the timers, adds or retracts units and casts two side rays
 * against terrain and objects. update then tests the fluids, which may shorten the jet again, and
 * gathers growth for the next step. postUpdate acts on what is left: it ignites cells, kills a
 * star seed and runs the base update. Both checks can set mBlocked, which lets a growing jet push
 * one unit forward in the next preUpdate to probe the obstacle again.
 */
#include "world/objects/FireRay.h"

#include <algorithm>
#include <cmath>

#include "fluids/Fluids.h"
#include "Graphics/SpriteBatch.h"
#include "IO/PlatformManager.h"
#include "Math/VectorTools.h"
#include "world/objects/ObjectHelpers.h"
#include "fluids/ParticleDescription.h"
#include "fluids/RayParticleBins.h"
#include "world/objects/StarSeed.h"
#include "Utilities/Logger.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const int kLitSound = 650;
const int kBoilSound = 670;
const int kIgniteSound = 620;
const float kSideOffset = 0.8f;
const float kImpactPullBack = 2.0f;
const float kLowMemoryFrameTime = 0.3611f;
const float kFrameTime = 0.157f;
const Orvane::Vector2 kFlameSize(10.4f, -6.0f);
// 1.225 times kFlameSize on both axes.
const Orvane::Vector2 kFirstFlameSize(12.74f, -7.35f);
const float kImpactScaleX = 18.75f;
const float kImpactScaleY = 12.0f;
const float kImpactFrameShare = 0.75f;

// The jet as the fluid check sees it. Most particles lie outside its box widened by the reach,
// where none can be within reach, so they are passed over before the segment distance.
class JetReach {
public:
  JetReach(const Orvane::Vector2& start, const Orvane::Vector2& direction, float reach)
      : mStart(start), mDirection(direction), mAcross(-direction.y, direction.x), mReach(reach) {}

  // Has to run before the first call of reaches, because it sets the end point and the box, and
  // again whenever units are cut.
  void setLength(float length) {
    mLength = length;
    mEnd = mStart + mDirection * length;
    mMin = Orvane::Vector2(std::min(mStart.x, mEnd.x) - mReach, std::min(mStart.y, mEnd.y) - mReach);
    mMax = Orvane::Vector2(std::max(mStart.x, mEnd.x) + mReach, std::max(mStart.y, mEnd.y) + mReach);
  }

  bool reaches(const Orvane::Vector2& p) const {
    // For a jet from x 0 to 10 along the x axis and a reach of 0.8, a particle at x 11 is turned
    // away here.
    if (p.x < mMin.x || p.x > mMax.x || p.y < mMin.y || p.y > mMax.y) return false;
    float t = 0;
    return std::fabs(Orvane::VectorTools::distToLineSegment(mStart, mEnd, mDirection, mAcross, mLength, p,
                                                            t)) <= mReach;
  }

private:
  Orvane::Vector2 mStart, mEnd, mDirection, mAcross, mMin, mMax;
  float mReach;
  float mLength = 0;
};

bool finitePositive(float v) {
  return std::isfinite(v) && v > 0.0f;
}

}  // namespace

FireRay::FireRay(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, Fluids* fluids)
    : InteractiveObject(position, angle, scale, true, false),
      mFluids(fluids),
      mLowMemory(FlameFrames::lowMemory(Orvane::PlatformManager::getInstancePtr()->mMemoryClass)) {
  mType = IOT_FireRay;
  mFrameCount = FlameFrames::frameCount(mLowMemory);
  mUnits.reserve(size_t(mMaxUnits));
  mRaycastFilter = Orvane::SharedPtr<Orvane::Callback>(
      new Orvane::MemberCallback<FireRay>(this, &FireRay::_raycastFilter));
  mImpactReceiver = Orvane::SharedPtr<Orvane::Callback>(
      new Orvane::MemberCallback<FireRay>(this, &FireRay::_gotImpactSprite));
}

// The impact sprite dies with the ray; an answer to its load then reaches nobody.
FireRay::~FireRay() {
  delete mImpactSprite;
}

int FireRay::_wholeUnits(float count) {
  // The negated comparison sends NaN to 0 along with zero and negative counts. Infinity and huge
  // counts become kUnitLimit before the cast, since converting a float outside the range of int is
  // undefined.
  if (!(count > 0.0f)) return 0;
  return int(std::min(count, float(kUnitLimit)));
}

// The order matters. The fire type comes before StartActive because _setActive picks its sound by
// type, and RaySize comes before the spacing made from it. FireDensity is read after both and
// overrides them: a length of 100 with a width of 10 gives 20 units 5 apart, and a FireDensity of
// 2 turns that into 50 units 2 apart.
void FireRay::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  FlameFrames::readFireType(p, "FireRayType", mRayType, mFlameTextures, mLowMemory);
  if (const Orvane::Property* index = p.getValueForKey("RayIndex")) mRayIndex = index->asInt();
  _readImpactSprite(p);
  _readFiniteVector(p, "RaySize", mRaySize);
  _readSpacing(p);
  _readFiniteFloat(p, "RaySpeed", mRaySpeed);
  if (const Orvane::Property* start = p.getValueForKey("StartActive")) _setActive(start->asInt() == 1);
  _readFiniteFloat(p, "RayDuration", mRayDuration);
  _readFiniteFloat(p, "RayPeriod", mRayPeriod);
  float density = 0;
  if (_readFiniteFloat(p, "FireDensity", density)) {
    if (finitePositive(density)) {
      mUnitSpacing = density;
      mMaxUnits = _wholeUnits(mRayMaxLength / density);
    } else {
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "fire ray '%s': FireDensity %g leaves no jet\n",
                             getName(), double(density));
      mMaxUnits = 0;
    }
  }
  mUnits.reserve(size_t(mMaxUnits));
}

// A spacing that is not above 0 would put every unit at the root: the ray then makes none.
void FireRay::_readSpacing(const Orvane::PropertyList& p) {
  if (!_readFiniteFloat(p, "RayMaxLength", mRayMaxLength)) return;
  const float spacing = mRaySize.x * 0.5f;
  if (!finitePositive(spacing)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                           "fire ray '%s': RayMaxLength without a RaySize width leaves no jet\n", getName());
    mMaxUnits = 0;
    return;
  }
  mUnitSpacing = spacing;
  mMaxUnits = _wholeUnits(mRayMaxLength / spacing);
}

// A later ImpactSprite replaces the earlier one, whose load then reaches nobody.
void FireRay::_readImpactSprite(const Orvane::PropertyList& p) {
  const Orvane::Property* file = p.getValueForKey("ImpactSprite");
  if (!file) return;
  delete mImpactSprite;
  mImpactSprite = new Orvane::Sprite("IMPACT", getWorldPosition(), 0.0f, Orvane::Vector2(1, 1), 0);
  const Orvane::Vector2 scale = getWorldScale();
  mImpactSprite->setLocalScale(Orvane::Vector2(scale.x * kImpactScaleX, scale.y * kImpactScaleY));
  mImpactSprite->loadFromXML(file->asString(), mImpactReceiver);
}

void FireRay::_gotImpactSprite(void* record) {
  const auto* loaded = static_cast<Orvane::Sprite::SpriteLoadedCallbackParameters*>(record);
  if (!mImpactSprite || loaded->sprite != mImpactSprite) return;
  const Orvane::Vector2 frame = mImpactSprite->getCurrentSize();
  // A sprite without a frame size keeps the scale it has.
  if (finitePositive(frame.x) && finitePositive(frame.y)) {
    // Until now the scale held the wanted size; dividing by the frame size turns it into a factor.
    // At world scale 1 and a frame 50 wide, 18.75 / 50 * 0.75 is 0.28125, which makes the sprite
    // 14.0625 wide.
    const Orvane::Vector2 scale = mImpactSprite->getLocalScale();
    mImpactSprite->setLocalScale(
        Orvane::Vector2(scale.x / frame.x * kImpactFrameShare, scale.y / frame.y * kImpactFrameShare));
  }
  mImpactSprite->playAnimation("FULL");
}

// mIsOn changes before the callback runs, so a handler that reads it sees the new state. Asking
// for the state the ray already has plays no sound and reports nothing, which lets preUpdate call
// this on every step.
void FireRay::_setActive(bool on) {
  const bool was = mIsOn;
  if (!was && on && mRayType == RT_Fire) ObjectHelpers::playGroupSound(kLitSound);
  mIsOn = on;
  if (!mStateCallback || was == on) return;
  ActiveStateCallbackData data = {this, mRayType, on};
  const Orvane::SharedPtr<Orvane::Callback> callback = mStateCallback;
  callback->invoke(&data);
}

void FireRay::_initFinished() {
  InteractiveObject::_initFinished();
  if (mRayIndex >= 0)
    if (Orvane::Sprite* emitter = _foregroundSprite(mRayIndex)) emitter->playAnimation("IDLE");
  for (const SpriteInfo& info : mSprites)
    if (info.sprite) info.sprite->playAnimation(mIsOn ? "SHOOT" : "IDLE");
  // The starting state is reported even without a change, because _setActive reports changes only
  // and a callback attached after the properties were read would not have heard of it.
  if (!mStateCallback) return;
  ActiveStateCallbackData data = {this, mRayType, mIsOn};
  const Orvane::SharedPtr<Orvane::Callback> callback = mStateCallback;
  callback->invoke(&data);
}

void FireRay::handleTouchDown(const Orvane::Vector2&) {}

void FireRay::handleTouchUp(const Orvane::Vector2&) {}

void FireRay::notifyObjectDestroyed(InteractiveObject* other) {
  InteractiveObject::notifyObjectDestroyed(other);
  if (other != mStarSeed) return;
  // postUpdate calls killMe through this pointer, so it must not outlast the seed.
  mStarSeed = nullptr;
  mStarSeedHit = false;
}

// Takes the start afresh on every call but works out the direction only when the angle differs.
// The checks and the drawing call this before they use mRayStart or mRayDirection.
void FireRay::_moveWithParent() {
  mRayStart = getWorldPosition();
  const float angle = getWorldAngle();
  if (mDirectionKnown && angle == mDirectionAngle) return;
  mDirectionKnown = true;
  mDirectionAngle = angle;
  Orvane::Vector2 direction(std::cos(angle), std::sin(angle));
  const float length = direction.length();
  if (length > 1e-8f) direction = direction / length;
  mRayDirection = direction;
}

void FireRay::_raycastFilter(void* record) {
  auto* filter = static_cast<World::RaycastFilterData*>(record);
  if (filter->object == this) filter->skip = true;
}

// A blocked jet gets one unit at once, without waiting for the accumulator, so that the next check
// finds out whether the obstacle is still there. Otherwise the whole units are added and the
// fraction is dropped: 2.7 adds two units and leaves 0, not 0.7.
void FireRay::_addFireUnit() {
  if (!mIsOn || !mGrowing || mUnitCount >= mMaxUnits) return;
  int n = 1;
  if (mBlocked) {
    mBlocked = false;
  } else {
    n = _wholeUnits(mGrowAccumulator);
    if (n < 1) return;
  }
  for (; n >= 1 && mUnitCount < mMaxUnits; --n) {
    // Odd indices start on frame 0 and even ones on frame 2 or 4, so neighbouring flames do not
    // flicker in step.
    mUnits.push_back(FireUnit{mUnitCount % 2 == 1 ? 0 : (mLowMemory ? 2 : 4)});
    ++mUnitCount;
    mGrowAccumulator = 0;
  }
}

// Shortens mUnits and mUnitCount together, because draw indexes the one by the other. It never
// lengthens the jet, and a negative keep empties it.
void FireRay::_cutUnits(int keep) {
  keep = std::max(0, keep);
  if (keep >= mUnitCount) return;
  mUnits.resize(size_t(keep));
  mUnitCount = keep;
}

void FireRay::preUpdate(float dt) {
  if (!mTimers.empty())
    _setActive(mTimers[size_t(std::min(std::max(mTimerIndex, 0), int(mTimers.size()) - 1))].on);
  _addFireUnit();
  // A duration or period of -1 switches off that half of the cycle. With a duration of 3 and a
  // period of 2, the jet starts to shrink at 3; if it is empty at 3.5, the timer drops to 0.5 and
  // passes 2 at time 5. The shrinking is thus taken out of the dark time, and a full cycle lasts
  // 5.
  if (mRayDuration != -1.0f && mCycleTimer > mRayDuration && mIsOn) _retract();
  if (mRayPeriod != -1.0f && mCycleTimer > mRayPeriod && !mIsOn && mUnitCount <= 0) {
    _setActive(true);
    mGrowing = true;
    mCycleTimer -= mRayPeriod;
  }
  if (mImpactSprite) mImpactSprite->update(dt);
  // Comes after the growth, so a unit added in this step is tested in the same step.
  _checkMaterial();
}

// The jet shrinks from its tip at the growth rate; an empty jet goes out.
void FireRay::_retract() {
  // The first call removes a unit at once and clears mGrowing, which stops _addFireUnit. Later
  // calls wait until the accumulator holds a whole unit.
  for (int n = mGrowing ? 1 : _wholeUnits(mGrowAccumulator); n >= 1 && mUnitCount > 0; --n) {
    _cutUnits(mUnitCount - 1);
    mGrowAccumulator = 0;
    mGrowing = false;
  }
  if (mUnitCount > 0) return;
  _setActive(false);
  mCycleTimer -= mRayDuration;
}

void FireRay::update(float dt) {
  _checkFluids();
  if (mIsOn)
    mGrowAccumulator = std::min(mGrowAccumulator + mRaySpeed * dt, float(kUnitLimit));
  else
    mGrowAccumulator = 0;
  if (mRayDuration != -1.0f) mCycleTimer += dt;
  if (FlameFrames::tick(mFrameTimer, dt, mLowMemory ? kLowMemoryFrameTime : kFrameTime)) mAdvanceFrame = true;
}

bool FireRay::_castSide(float offset, const Orvane::Vector2& end, float& distance, InteractiveObject*& object,
                        int& material, GridCell& cell) {
  if (!mWorld) return false;
  const Orvane::Vector2 across = Orvane::Vector2(-mRayDirection.y, mRayDirection.x) * offset;
  static const std::vector<ZC::MaterialType> kNothingIgnored;
  World::RaycastResults hit;
  // The cast starts one unit spacing beyond the root and runs parallel to the jet, shifted
  // sideways by the offset.
  if (!mWorld->raycast(mRayStart + across + mRayDirection * mUnitSpacing, end + across, 0.0f, mRaycastFilter,
                       kNothingIgnored, hit, false))
    return false;
  distance = hit.distance;
  object = hit.hitObject;
  material = hit.hitMaterial;
  cell = GridCell(hit.hitCellX, hit.hitCellY);
  return true;
}

void FireRay::_noteObjectHit(InteractiveObject* object, float distance, int& unit) {
  if (object->mType == IOT_StarSeed && !object->mFlaggedForRemoval) {
    mStarSeedHit = true;
    mStarSeed = static_cast<StarSeed*>(object);
  }
  // With a reach of 0.8, a distance of 11 and a spacing of 2, the impact lies at 10.2 and the unit
  // is 5. When both sides hit objects, the values of the second call stand.
  mImpactDistance = std::max(0.0f, distance - mFireReach);
  unit = _wholeUnits(mImpactDistance / mUnitSpacing);
}

// Clears the results of the last step first, since postUpdate acts on them. Terrain outranks
// objects: if either side meets a cell, the unit and impact distance noted for an object are
// replaced, but a star seed that was found stays marked.
void FireRay::_checkMaterial() {
  if (mUnitCount < 1) return;
  mCellHitA = mCellHitB = false;
  mCellA = mCellB = GridCell(0, 0);
  mMaterialA = mMaterialB = 0;
  mHitUnitA = mHitUnitB = 0;
  mImpactVisible = false;
  mStarSeedHit = false;
  mStarSeed = nullptr;
  _moveWithParent();
  const Orvane::Vector2 end = mRayStart + mRayDirection * (float(mUnitCount) * mUnitSpacing);
  float dA = 0, dB = 0;
  InteractiveObject *objectA = nullptr, *objectB = nullptr;
  const bool hitA = _castSide(kSideOffset, end, dA, objectA, mMaterialA, mCellA);
  const bool hitB = _castSide(-kSideOffset, end, dB, objectB, mMaterialB, mCellB);
  int objectUnit = 0;
  if (hitA && objectA) _noteObjectHit(objectA, dA, objectUnit);
  if (hitA && !objectA) {
    mCellHitA = true;
    mHitUnitA = _wholeUnits(dA / mUnitSpacing);
  }
  if (hitB && objectB) _noteObjectHit(objectB, dB, objectUnit);
  if (hitB && !objectB) {
    mCellHitB = true;
    mHitUnitB = _wholeUnits(dB / mUnitSpacing);
  }
  if (!mCellHitA) mMaterialA = 0, mCellA = GridCell(0, 0);
  if (!mCellHitB) mMaterialB = 0, mCellB = GridCell(0, 0);
  mBlocked = hitA || hitB;
  if (!mBlocked) return;
  int keep = objectUnit;
  if (mCellHitA && mCellHitB) {
    // The nearer side decides the length, while the mean of both places the impact sprite:
    // distances of 12 and 16 put it at 14 - 2 = 12.
    keep = std::min(mHitUnitA, mHitUnitB);
    mImpactDistance = (dA + dB) * 0.5f - kImpactPullBack;
  } else if (mCellHitA) {
    keep = mHitUnitA;
    mImpactDistance = dA - kImpactPullBack;
  } else if (mCellHitB) {
    keep = mHitUnitB;
    mImpactDistance = dB - kImpactPullBack;
  }
  // The unit that touches the obstacle stays. A cell hit at 12 with a spacing of 2.5 gives unit 4
  // and keeps 5 units, a length of 12.5; 4 units would end at 10, short of it.
  _cutUnits(keep + 1);
  mImpactVisible = true;
}

// Looks for the particle in reach that is nearest the root and shortens the jet to it. Each nearer
// one cuts the jet again, so the remaining candidates are tested against the shorter jet. Only the
// last one chosen reacts, once, after the scan.
void FireRay::_checkFluids() {
  mChangedFluids = false;
  if (!mFluids) return;
  _moveWithParent();
  const float length = float(mUnitCount) * mUnitSpacing;
  // The jet only ever shortens below, so what it can reach lies near it as it stands. The
  // candidates come in the order of a walk over every fluid's slots, which decides between
  // particles at the same distance.
  mNearby.clear();
  const float unit = mRayDirection.x * mRayDirection.x + mRayDirection.y * mRayDirection.y;
  const bool trueDistance = mUnitCount == 0 || std::fabs(unit - 1.0f) < 1e-3f;
  // The world's lookup is used only when the ray works on the world's own fluids. Otherwise every
  // live particle is a candidate, and the reach test in the loop does all the sorting out.
  if (mWorld && mWorld->mFluids == mFluids)
    mWorld->particlesNearSegment(mRayStart, mRayStart + mRayDirection * length, mFireReach, trueDistance,
                                 true, mNearby);
  else
    RayParticleBins::everyLive(*mFluids, mNearby);
  if (mNearby.empty()) return;
  JetReach jet(mRayStart, mRayDirection, mFireReach);
  jet.setLength(length);
  bool taken = false;
  float best = 0;
  ParticleDescription chosen;
  int scanning = -1;
  const Orvane::FluidParticleSet* set = nullptr;
  for (const uint32_t key : mNearby) {
    const int fluid = RayParticleBins::fluidOf(key);
    // Once the jet is gone, the scan ends before the next fluid.
    if (fluid != scanning) {
      if (fluid > 0 && mUnitCount == 0) break;
      scanning = fluid;
      set = mFluids->getParticlesForFluid(fluid);
    }
    const int i = RayParticleBins::slotOf(key);
    if (!set || size_t(i) >= set->mParticles.size()) continue;
    const Orvane::FluidParticle& p = set->mParticles[size_t(i)];
    if (!p.mAlive || !jet.reaches(p.mPosition)) continue;
    const Orvane::Vector2 offset = p.mPosition - mRayStart;
    const float q = ObjectHelpers::approximateSqrt(offset.x * offset.x + offset.y * offset.y);
    if (taken && !(q < best)) continue;
    taken = true;
    best = q;
    chosen = ParticleDescription(fluid, i);
    // A particle at 9.8 with a reach of 0.8 and a spacing of 2 leaves 4 units: 9 / 2 is 4.5,
    // rounded down.
    _cutUnits(_wholeUnits(std::max(0.0f, q - mFireReach) / mUnitSpacing));
    mBlocked = true;
    jet.setLength(float(mUnitCount) * mUnitSpacing);
  }
  // A fluid that none of the branches below names still shortens the jet, but mChangedFluids stays
  // false.
  if (!taken || !mWorld) return;
  if (chosen.fluid == ZC::FT_WATER || chosen.fluid == ZC::FT_OIL) {
    mChangedFluids = true;
    mWorld->changePoolTemperature(chosen, World::TC_Heat, ZC::POOL_H_SCALE_GENEROUS, false);
    ObjectHelpers::playGroupSound(chosen.fluid == ZC::FT_WATER ? kBoilSound : kIgniteSound);
  } else if (chosen.fluid == ZC::FT_TOXICWATER) {
    mChangedFluids = true;
    mWorld->explodePool(chosen, ZC::POOL_H_SCALE_GENEROUS);
  }
}

void FireRay::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                  bool& removeParticle) {
  removeParticle = false;
  _handleCollision(fluids, particle, shapeIndex);
}

// Pushed out of the emitter (into shape 1's inside).
void FireRay::_handleCollision(Fluids* fluids, const ParticleDescription& particle, int shapeIndex) {
  ObjectHelpers::bounceOffShape(*this, fluids, particle, shapeIndex, false);
}

void FireRay::_playWantedAnimation() {
  const char* wanted = mIsOn ? "SHOOT" : "IDLE";
  for (const SpriteInfo& info : mSprites) {
    if (!info.sprite) continue;
    const Orvane::SharedPtr<Orvane::SpriteAnimation>& current = info.sprite->getCurrentAnimation();
    // Starting only when the name differs keeps a running animation from being restarted on every
    // call.
    if (!current || current->getName() != wanted) info.sprite->playAnimation(wanted);
  }
}

void FireRay::_igniteSide(bool hit, int material, const GridCell& cell, int unit, int wanted) {
  // The fluid check may have cut the jet since the cell was found: a wall hit at unit 4 does not
  // catch fire when water has left only 2 units.
  if (hit && material == wanted && mUnitCount >= unit && mWorld) mWorld->igniteCell(cell);
}

void FireRay::postUpdate(float dt) {
  _playWantedAnimation();
  if (mIsOn) {
    _igniteSide(mCellHitA, mMaterialA, mCellA, mHitUnitA, ZC::MT_ALGAE);
    _igniteSide(mCellHitB, mMaterialB, mCellB, mHitUnitB, ZC::MT_ALGAE);
    _igniteSide(mCellHitA, mMaterialA, mCellA, mHitUnitA, ZC::MT_WOOD);
    _igniteSide(mCellHitB, mMaterialB, mCellB, mHitUnitB, ZC::MT_WOOD);
  }
  if (mStarSeedHit && mIsOn && mStarSeed) mStarSeed->killMe();
  // update leaves the base version out, so this is where the base object gets its time step.
  InteractiveObject::update(dt);
}

void FireRay::draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  InteractiveObject::draw(batch, layer, debug, lineWidth);
  // The front pass leaves before the frame flag is cleared, so a tick is used up only by a pass
  // that gets as far as the flames.
  if (layer == DL_Front) return;
  batch->flush();
  batch->start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  if (mIsOn) {
    _moveWithParent();
    const float angle = getWorldAngle();
    const Orvane::Vector2 scale = getWorldScale();
    // One flame stands for two units, and there is none at the root: 7 units give 3 flames, at 2,
    // 4 and 6 spacings, while 1 or 2 units give none. The index stays below mUnitCount, so
    // mUnits[i] exists.
    const int flames = (mUnitCount + 1) / 2 - 1;
    for (int i = 1; i <= flames; ++i) {
      FireUnit& unit = mUnits[size_t(i)];
      const Orvane::SharedPtr<Orvane::Texture>& texture = mFlameTextures[unit.frame];
      const Orvane::Vector2 size = i == 1 && mUnitCount >= 6 ? kFirstFlameSize : kFlameSize;
      if (texture)
        batch->drawQuad(texture, mRayStart + mRayDirection * (2.0f * float(i) * mUnitSpacing), angle,
                        Orvane::Vector2(scale.x * size.x, scale.y * size.y), Orvane::Color::White,
                        Orvane::VCBM_MODULATE);
      if (mAdvanceFrame) unit.frame = (unit.frame + 1) % mFrameCount;
    }
  }
  mAdvanceFrame = false;
}

void FireRay::drawImpactSprites(Orvane::SpriteBatch* batch, DrawLayer) {
  if (!mImpactVisible || !mImpactSprite || !mIsOn || mUnitCount < 1) return;
  _moveWithParent();
  mImpactSprite->setLocalAngle(std::atan2(mRayDirection.y, mRayDirection.x));
  // The distance dates from the last material check, but the start and direction are fresh, so the
  // sprite follows a ray that has moved since.
  mImpactSprite->setLocalPosition(mRayStart + mRayDirection * mImpactDistance);
  mImpactSprite->draw(batch);
}

}  // namespace Zelvo
