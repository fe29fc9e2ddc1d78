/*
 * Keeps a balloon's contents as a list of fluid types and derives its size, neck radius and
 * bursting limit from how many it holds. Settings are read first, then checked against the
 * finished shape, and each update lifts the body, places the mouth, tests the stretch and moves
 * the string. A spout and its balloon point at each other, so attaching and detaching change both
 * sides. Popping happens in two stages: doPop reports the contents and flags the balloon, while
 * the release and convert functions empty it and let go of the spout.
 */
#include "world/objects/WaterBalloon.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "fluids/Fluids.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/VectorTools.h"
#include "world/objects/ObjectHelpers.h"
#include "fluids/ParticleDescription.h"
#include "world/objects/SeaweedStrand.h"
#include "world/objects/Spout.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const float kPi = 3.14159265f;
const float kTapSeconds = 0.5f;
const float kHoldSlopSeconds = 0.33f;
const float kRiseSpeed = 8.0f;
// This share of the gap to kRiseSpeed is made up by each step's lift in update.
const float kLiftGain = 0.01f;
const float kNeckOut = 0.4f;
const float kStringPull = 60.0f;
const float kStringShrink = 0.95f;
const float kStringGravityShare = -0.2f;
const float kStringSway = 10.0f;
const float kStringDamping = 0.992f;
const float kGridShare = 0.95f;
const float kWaterLift = 5.0f;
const float kReleaseSlowFactor = 0.1f;
const int kReleaseSlowSteps = 8;

// A quarter turn that keeps the length: (1, 0) gives (0, 1). The attach strip uses it to find its
// two edges.
Orvane::Vector2 perp(const Orvane::Vector2& d) {
  return Orvane::Vector2(-d.y, d.x);
}

// Into (-pi, pi] by whole turns.
float wrapAngle(float a) {
  // The remainder lies between -pi and pi with both ends possible, so the next line turns -pi into
  // pi. For example, 3pi/2 becomes -pi/2.
  a = std::remainder(a, 2 * kPi);
  return a <= -kPi ? a + 2 * kPi : a;
}

// A count as "%i" reads it; false for text that is no whole number. Past the int range it is
// clamped, so a huge count fills what fits.
bool parseCount(const std::string& token, long long& out) {
  errno = 0;
  char* end = nullptr;
  // Base 0 lets the prefix choose the base: "0x10" is 16 and "010" is 8.
  out = std::strtoll(token.c_str(), &end, 0);
  // The first test catches text without a number, the second catches leftovers, as in "12a".
  // Negative numbers pass, and _readContent refuses them.
  if (end == token.c_str() || *end != '\0') return false;
  out = std::min<long long>(out, INT_MAX);
  return true;
}

}  // namespace

WaterBalloon::WaterBalloon(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : Floater(position, angle, scale) {
  // TemperatureRay::_actOnHit picks its cast to WaterBalloon by this value, so it must match the
  // class.
  mType = IOT_WaterBalloon;
}

// The spout is not followed: at teardown it may already be gone.
WaterBalloon::~WaterBalloon() {
  // The string belongs to the balloon, which creates it in _makeString.
  delete mString;
}

void WaterBalloon::setProperties(const Orvane::PropertyList& p) {
  Floater::setProperties(p);
  const char* owner = "waterballoon";
  ObjectHelpers::readInt(p, "MinParticles", mMinParticles);
  // Read into a copy, so that a refused value leaves the earlier capacity in place. Later code
  // casts the capacity to unsigned types, where a negative one would become a huge limit.
  int max = mMaxParticles;
  if (ObjectHelpers::readInt(p, "MaxParticles", max)) {
    if (max < 0)
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "waterballoon '%s': MaxParticles %d refused\n",
                             getName(), max);
    else
      mMaxParticles = max;
  }
  _readFiniteVector(p, "MinScale", mMinScale);
  _readFiniteVector(p, "MaxScale", mMaxScale);
  ObjectHelpers::readInt(p, "AttachVertIndex", mAttachVertIndex);
  ObjectHelpers::readInt(p, "MouthSpriteIndex", mMouthSpriteIndex);
  ObjectHelpers::readFiniteFloat(p, "MouthSpriteAttachScaleFactor", mMouthSpriteAttachScaleFactor, owner);
  ObjectHelpers::readFiniteFloat(p, "StretchPopThresholdMin", mStretchPopThresholdMin, owner);
  ObjectHelpers::readFiniteFloat(p, "StretchPopThresholdMax", mStretchPopThresholdMax, owner);
  ObjectHelpers::readInt(p, "StretchPopVertThreshold", mStretchPopVertThreshold);
  if (const Orvane::Property* poppable = p.getValueForKey("FingerPoppable"))
    mFingerPoppable = poppable->asInt() == 1;
  _readStringSettings(p);
  // Read after the capacity so that the level's content meets the level's capacity.
  if (const Orvane::Property* initial = p.getValueForKey("InitialParticles"))
    _readContent(initial->asString());
  // addFluidParticles already stops at the capacity, so this catches contents held from before
  // when a new, smaller MaxParticles arrives. With 30 held and a new limit of 20, the last 10 go.
  if (mContents.size() > size_t(mMaxParticles)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                           "waterballoon '%s': holds %zu, more than MaxParticles %d; the rest dropped\n",
                           getName(), mContents.size(), mMaxParticles);
    mContents.resize(size_t(mMaxParticles));
  }
  _updateScale();
}

// Reads pairs of name and count split by white space, replacing what was held. A bad count skips
// just its own pair: "a 3 b x c 2" asks for 3 of a and 2 of c. A last name without a count is
// dropped, and counts beyond the free room are cut by addFluidParticles.
void WaterBalloon::_readContent(const std::string& text) {
  mContents.clear();
  std::istringstream in(text);
  std::string name, count;
  while (in >> name && in >> count) {
    long long n = 0;
    if (!parseCount(count, n) || n < 0) {
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                             "waterballoon '%s': InitialParticles count '%s' for %s ignored\n", getName(),
                             count.c_str(), name.c_str());
      continue;
    }
    addFluidParticles(ZC::stringToFluidType(name), unsigned(n));
  }
}

// Only collects the values; the string itself is built in _initFinished, once the mouth is known.
// A missing key leaves its setting as it was, while any HasString other than 1 turns the string
// off.
void WaterBalloon::_readStringSettings(const Orvane::PropertyList& p) {
  StringSettings& s = mStringSettings;
  const char* owner = "waterballoon";
  if (const Orvane::Property* has = p.getValueForKey("HasString")) s.wanted = has->asInt() == 1;
  ObjectHelpers::readFiniteFloat(p, "StringWidth", s.width, owner);
  ObjectHelpers::readFiniteFloat(p, "StringLength", s.length, owner);
  ObjectHelpers::readInt(p, "StringSegments", s.segments);
  ObjectHelpers::readFiniteFloat(p, "StringParticleMass", s.particleMass, owner);
  if (const Orvane::Property* texture = p.getValueForKey("StringTexture")) s.texture = texture->asString();
}

void WaterBalloon::_initFinished() {
  Floater::_initFinished();
  mGravityScale = 0;
  if (mMouthSpriteIndex >= 0 && !_foregroundSprite(mMouthSpriteIndex)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                           "waterballoon '%s': MouthSpriteIndex %d names no sprite; no mouth\n", getName(),
                           mMouthSpriteIndex);
    // With -1, _mouth returns null, and the code that places, shows or draws the mouth skips its
    // work.
    mMouthSpriteIndex = -1;
  }
  const size_t outline = mShapes.empty() ? 0 : mShapes[0].size();
  // The sign is tested before the cast, since a negative index would turn into a huge size_t. With
  // an empty outline even the fallback 0 names no point, which is why _updateScale tests the index
  // again.
  if (mAttachVertIndex < 0 || size_t(mAttachVertIndex) >= outline) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                           "waterballoon '%s': AttachVertIndex %d is not one of its %zu points; 0 used\n",
                           getName(), mAttachVertIndex, outline);
    mAttachVertIndex = 0;
  }
  // Repeated here because the neck index may just have changed, and the neck radius depends on it.
  _updateScale();
  _updateMass();
  setLocalPosition(getLocalPosition());
  _applyConstraints();
  _updateGlobalShape(false);
  // The untouched look is saved before any placing changes it. _placeMouth multiplies the base
  // scale afresh at each update, and _detachFromSpout returns to the base angle.
  if (Orvane::Sprite* mouth = _mouth()) {
    mMouthBaseScale = mouth->getLocalScale();
    mMouthBaseAngle = mouth->getLocalAngle();
  }
  // Written as a negated comparison so that a NaN radius is reported too. _overstretched uses the
  // same test and gives up, since it divides by this radius.
  if (!(mAttachRadius > 0))
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                           "waterballoon '%s': its neck lies at its origin; it cannot overstretch\n",
                           getName());
  if (mStringSettings.wanted) _makeString();
}

void WaterBalloon::_makeString() {
  const StringSettings& s = mStringSettings;
  // Besides refusing a string too short to bend, this keeps the division by the segment count
  // below away from zero.
  if (s.segments < 2) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                           "waterballoon '%s': a string of %d segments; none made\n", getName(), s.segments);
    return;
  }
  Orvane::Sprite* mouth = _mouth();
  // A repeated call replaces the earlier string instead of leaking it.
  delete mString;
  mString = new SeaweedStrand();
  mString->init(s.width, s.length, s.segments, mouth ? mouth->getWorldPosition() : getWorldPosition(),
                s.particleMass, 0, Orvane::Vector2(0, -1));
  mString->setTexture(Orvane::TextureManager::getManager()->getTexture(
      s.texture, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false));
  // The negative share turns a fifth of the gravity magnitude the other way round for the string.
  mString->mGravity = ZC::GRAVITY_MAG * kStringGravityShare * Orvane::ScreenCoord::sResConvert.y;
  mString->mSwayAmplitude = kStringSway;
  mString->mDamping = kStringDamping;
  // The full segment length is kept as the base for shrinking, so each step computes from it and
  // errors don't add up. A length of 60 in 6 segments gives 10.
  mStringSegmentLength = s.length / float(s.segments);
}

Orvane::Sprite* WaterBalloon::_mouth() const {
  return mMouthSpriteIndex >= 0 ? _foregroundSprite(mMouthSpriteIndex) : nullptr;
}

// The share of the way from the minimum to the maximum count, held within 0 to 1. With limits 10
// and 30, 20 particles give 0.5, and 5 give -0.25, which becomes 0. When both limits equal the
// count, 0/0 is NaN, fails the comparison and gives 0.
float WaterBalloon::_fill() const {
  const float f = float(int(mContents.size()) - mMinParticles) / float(mMaxParticles - mMinParticles);
  return f > 0 ? std::min(f, 1.0f) : 0.0f;
}

// Must run after each change of the contents, the limits or the shrinking, as the neck radius and
// the pop threshold are refreshed here as well.
void WaterBalloon::_updateScale() {
  float shrink = 1;
  if (mScalingDown) {
    // A duration of zero or less counts as finished at once. With a factor of 0.2, half the
    // duration gives 1 - 0.8 * 0.5 = 0.6.
    const float t = mScaleDownDuration > 0 ? mScaleDownElapsed / mScaleDownDuration : 1.0f;
    shrink = 1 + (mScaleDownFactor - 1) * std::min(1.0f, std::max(0.0f, t));
  }
  const float fill = _fill();
  setLocalScale((mMinScale + (mMaxScale - mMinScale) * fill) * shrink);
  _updateSpringDs();
  const bool hasNeck =
      !mShapes.empty() && mAttachVertIndex >= 0 && size_t(mAttachVertIndex) < mShapes[0].size();
  // Measured with the scale just set, so this has to follow setLocalScale. A neck point at (0,
  // -10) under a scale of 1.5 gives 15.
  mAttachRadius = hasNeck ? (mShapes[0][size_t(mAttachVertIndex)] * getLocalScale()).length() : 0.0f;
  mStretchPopThreshold = mStretchPopThresholdMin + fill * (mStretchPopThresholdMax - mStretchPopThresholdMin);
}

// Each point weighs 1 whatever the balloon holds, so filling it changes its size but not these
// masses.
void WaterBalloon::_updateMass() {
  mPointMass = 1;
  if (!mPointMasses) return;
  for (Orvane::Particle& p : mPointMasses->mParticles) p.mMass = 1;
}

// Takes as many as fit and returns that number: with a capacity of 20 and 18 held, asking for 5
// adds 2. A flagged balloon takes none, because its contents have already been reported.
unsigned WaterBalloon::addFluidParticles(ZC::FluidType type, unsigned n) {
  if (mFlaggedForRemoval || mContents.size() >= size_t(std::max(mMaxParticles, 0))) return 0;
  const unsigned k = std::min<unsigned>(n, unsigned(mMaxParticles) - unsigned(mContents.size()));
  if (k == 0) return 0;
  mContents.insert(mContents.end(), k, type);
  _updateScale();
  if (mCallback) {
    // Kept between calls: a spout filling the balloon allocates nothing per particle.
    mAddedReport.balloon = this;
    // The same report object is refilled at each call, so a receiver that keeps the pointer will
    // find later values in it.
    mAddedReport.reason = mAttachedSpout ? WBR_ParticlesAddedOnSpout : WBR_ParticlesAdded;
    mAddedReport.fluids.assign(k, type);
    mAddedReport.added = type;
    mCallback->invoke(&mAddedReport);
  }
  // Comes after the report, so the batch that fills the balloon still counts as added on the
  // spout, and the detachment is reported after it.
  if (mContents.size() == size_t(mMaxParticles) && mAttachedSpout) _detachFromSpout();
  return k;
}

int WaterBalloon::numParticlesOfFluidType(int fluid) const {
  return int(std::count(mContents.begin(), mContents.end(), fluid));
}

bool WaterBalloon::containsFluidType(int fluid) const {
  return numParticlesOfFluidType(fluid) > 0;
}

void WaterBalloon::_report(WaterBalloonCallbackReason reason, const std::vector<ZC::FluidType>& fluids) {
  if (!mCallback) return;
  // The record lives only for the duration of the call. Its last field is steam for any reason
  // sent from here and says nothing about the contents.
  WaterBalloonCallbackData data = {this, reason, fluids, ZC::FT_STEAM};
  mCallback->invoke(&data);
}

// Sets both ends of the link; null means detach.
void WaterBalloon::attachToSpout(Spout* spout) {
  if (!spout) {
    _detachFromSpout();
    return;
  }
  mAttachedSpout = spout;
  spout->mBalloon = this;
  // The hidden sprite still plays its animation, because _drawAttachMouth takes the current frame
  // from it to texture the strip drawn in its place.
  if (Orvane::Sprite* mouth = _mouth()) {
    mouth->playAnimation("spout");
    mouth->setVisible(false);
  }
}

void WaterBalloon::_detachFromSpout() {
  if (!mAttachedSpout) return;
  // The spout may have been given another balloon meanwhile, and that link must stay.
  if (mAttachedSpout->mBalloon == this) mAttachedSpout->mBalloon = nullptr;
  // Sent before the pointer is cleared, so the receiver can still find the spout through the
  // balloon.
  _report(WBR_Detached, std::vector<ZC::FluidType>());
  mAttachedSpout = nullptr;
  if (Orvane::Sprite* mouth = _mouth()) {
    mouth->setVisible(true);
    mouth->playAnimation("bind");
    // _placeMouth turns the mouth only while attached, so the free angle has to be restored here.
    // The scale corrects itself at the next placing.
    mouth->setLocalAngle(mMouthBaseAngle);
  }
}

void WaterBalloon::notifyObjectDestroyed(InteractiveObject* other) {
  Floater::notifyObjectDestroyed(other);
  // The spout goes first: nothing of it may be touched, and it reports no detachment.
  if (other == mAttachedSpout) mAttachedSpout = nullptr;
}

// A balloon already flagged has popped: it reports once and releases once, however many causes
// meet it in one step.
void WaterBalloon::doPop(WaterBalloonCallbackReason reason) {
  if (mFlaggedForRemoval) return;
  // The contents are still complete at this point; doPop neither empties the balloon nor puts
  // particles into the fluids.
  _report(reason, mContents);
  mFlaggedForRemoval = true;
}

// A matter beam leaves it whole.
void WaterBalloon::hitByTemperatureRay(TemperatureRay::TemperatureType kind) {
  // The beam trace can call this again for a balloon it has already popped, and the flag test in
  // doPop makes the repeat do nothing. The push of a matter beam is added by the caller.
  switch (kind) {
    case TemperatureRay::TT_Cold:
      doPop(WBR_ColdBeam);
      break;
    case TemperatureRay::TT_Hot:
      doPop(WBR_HotBeam);
      break;
    case TemperatureRay::TT_Sludge:
      doPop(WBR_SludgeBeam);
      break;
    case TemperatureRay::TT_Turf:
      doPop(WBR_TurfBeam);
      break;
    default:
      break;
  }
}

void WaterBalloon::pop(Fluids* fluids) {
  // -1 lets each particle keep its own type.
  _release(fluids, -1, getWorldPosition());
}

ParticleDescription WaterBalloon::convertToWater(Fluids* fluids) {
  return _release(fluids, ZC::FT_WATER, getWorldPosition() + Orvane::Vector2(0, kWaterLift));
}

// Lays the contents out on a square grid over the bounding box, as the given fluid or, when that
// is negative, as their own types. Returns the last particle added, or a default description if
// none was. Without fluids the contents are dropped all the same.
ParticleDescription WaterBalloon::_release(Fluids* fluids, int fluid, const Orvane::Vector2& centre) {
  ParticleDescription last;
  const int count = int(mContents.size());
  if (fluids && count > 0) {
    // The smallest square that holds them all: 10 particles give a side of 4, filled as rows of 4,
    // 4 and 2.
    const int g = int(std::ceil(std::sqrt(float(count))));
    // Without a valid box the step is zero and all particles start at the centre.
    const Orvane::Vector2 size = mAABB.valid ? mAABB.max - mAABB.min : Orvane::Vector2(0, 0);
    const Orvane::Vector2 step(kGridShare * size.x / float(g), kGridShare * size.y / float(g));
    // With a box 40 wide and a side of 4, the step is 0.95 * 40 / 4 = 9.5 and the first column
    // starts 19 left of the centre.
    const Orvane::Vector2 first = centre - step * (float(g) / 2.0f);
    for (int i = 0; i < count; ++i) {
      const int f = fluid >= 0 ? fluid : int(mContents[size_t(i)]);
      const Orvane::Vector2 at = first + Orvane::Vector2(float(i % g) * step.x, float(i / g) * step.y);
      const int index = fluids->addParticle(f, ZC::FluidDescriptions[f].mass, at, at, 0.0f);
      // A particle that could not be added is skipped, so the result and the slowing entries name
      // just those that exist.
      if (index < 0) continue;
      last = ParticleDescription(f, index);
      fluids->mVelocityScales.push_back({last, kReleaseSlowFactor, kReleaseSlowSteps});
    }
  }
  mContents.clear();
  _detachFromSpout();
  return last;
}

void WaterBalloon::convertToMaterial(ZC::MaterialType material) {
  // The neck radius stands in for the balloon's size, so a fuller balloon makes a larger area.
  if (mWorld) mWorld->createAreaOfMaterialAtPosition(getWorldPosition(), material, mAttachRadius);
  mContents.clear();
  _detachFromSpout();
}

void WaterBalloon::goScaleDown(float duration, float factor) {
  // The first call wins; a second one neither restarts nor changes the shrinking.
  if (mScalingDown) return;
  mScalingDown = true;
  mScaleDownElapsed = 0;
  mScaleDownDuration = duration;
  mScaleDownFactor = factor;
  // Without a positive duration the branch in update never runs, so the final state is set here.
  // The string keeps 5 percent of its segment length, 10 becoming 0.5.
  if (mScaleDownDuration > 0) return;
  if (mString) mString->mSegmentLength = mStringSegmentLength * (1 - kStringShrink);
  _updateScale();
}

void WaterBalloon::update(float dt) {
  Floater::update(dt);
  if (mPointMasses && dt > 0) {
    const float vy = mVelocity.y;
    // Pushes each point towards kRiseSpeed. Dividing by dt makes the impulse per step independent
    // of its length: at rest it is 0.01 * 8 = 0.08 per unit of mass, at a speed of 8 it is
    // nothing, and above that it brakes.
    for (Orvane::Particle& p : mPointMasses->mParticles)
      p.mForce.y += p.mMass * kLiftGain * (kRiseSpeed - vy) / dt;
  }
  // _anchor also pins the neck to the spout, so it has to run before the stretch test reads the
  // point positions.
  _placeMouth(_anchor());
  _updateGlobalShape(false);
  if (_overstretched()) doPop(WBR_Overstretched);
  _pullStringOut(dt);
  // The last step may overshoot the duration; the clamps here and in _updateScale hold the result
  // at the final size, and the branch is not entered again.
  if (mScalingDown && mScaleDownElapsed < mScaleDownDuration) {
    mScaleDownElapsed += dt;
    if (mString)
      mString->mSegmentLength =
          mStringSegmentLength * (1 - kStringShrink * std::min(1.0f, mScaleDownElapsed / mScaleDownDuration));
    _updateScale();
  }
  if (mTouched) mTouchTime += dt;
}

// On a spout the neck is pinned just outside its mouth and the mouth is the anchor; free, the
// neck point is.
Orvane::Vector2 WaterBalloon::_anchor() {
  const bool hasNeck = mPointMasses && size_t(mAttachVertIndex) < mPointMasses->mParticles.size();
  if (!mAttachedSpout)
    return hasNeck ? mPointMasses->mParticles[size_t(mAttachVertIndex)].mPosition : getWorldPosition();
  if (hasNeck) {
    Orvane::Particle& neck = mPointMasses->mParticles[size_t(mAttachVertIndex)];
    // The previous position moves along and the velocity is cleared, so that the pinning itself
    // does not count as movement.
    neck.mPosition = neck.mPreviousPosition = mAttachedSpout->getWorldMouthPosition(kNeckOut);
    neck.mVelocity = Orvane::Vector2(0, 0);
  }
  return mAttachedSpout->getWorldMouthPosition(0);
}

// The mouth keeps its smallest look whatever the balloon's size.
void WaterBalloon::_placeMouth(const Orvane::Vector2& anchor) {
  Orvane::Sprite* mouth = _mouth();
  if (!mouth) return;
  const Orvane::Vector2 scale = getWorldScale();
  const float angle = getWorldAngle();
  mouth->setLocalPosition(Orvane::VectorTools::rotate((anchor - getWorldPosition()) / scale, -angle));
  // Dividing by the world scale cancels the body's growth: a base of 1, a minimum of 0.5 and a
  // world scale of 2 give 0.25, drawn as 0.5. During shrinking the local scale is left alone, so
  // the mouth shrinks with the body.
  if (!mScalingDown) {
    const float factor = mAttachedSpout ? mMouthSpriteAttachScaleFactor : 1.0f;
    mouth->setLocalScale(mMouthBaseScale * mMinScale * factor / scale);
  }
  // The balloon's own angle is taken off because the sprite's angle is relative to it. A spout at
  // pi, with the other angles 0, gives 3pi/2, wrapped to -pi/2.
  if (mAttachedSpout)
    mouth->setLocalAngle(wrapAngle(mAttachedSpout->getWorldAngle() - angle + mMouthBaseAngle + kPi / 2));
}

// Counts the points that lie too far from their shape-matching targets, measured in neck radii so
// that the limit follows the size. With a radius of 10 and a threshold of 1.5, a point 15 or more
// away counts. Enough such points together make the balloon pop.
bool WaterBalloon::_overstretched() const {
  if (mFlaggedForRemoval || !mPointMasses || !(mAttachRadius > 0)) return false;
  const std::vector<Orvane::Particle>& points = mPointMasses->mParticles;
  int over = 0;
  for (size_t i = 0; i < points.size() && i < mShapeMatchTargets.size(); ++i)
    if (points[i].mPosition.distance(mShapeMatchTargets[i]) / mAttachRadius >= mStretchPopThreshold) ++over;
  return over >= mStretchPopVertThreshold;
}

// String particles caught inside the body, up to the last one in it, are pulled out to its surface.
void WaterBalloon::_pullStringOut(float dt) {
  if (!mString) return;
  std::vector<Orvane::Particle>& strand = mString->mParticles.mParticles;
  // Stays -1 when no particle is inside, and the pulling loop then does not run.
  int last = -1;
  for (size_t i = 0; i < strand.size(); ++i) {
    int shape = -1;
    if (contains(strand[i].mPosition, shape)) last = int(i);
  }
  for (int i = 0; i < last; ++i) {
    Orvane::Vector2 closest, normal;
    getClosestPoint(strand[size_t(i)].mPosition, closest, normal);
    // The pull grows with depth: 2 units below the surface give a force of 120.
    strand[size_t(i)].mForce += (closest - strand[size_t(i)].mPosition) * kStringPull;
  }
  // Runs after the pulls, so that they act in this step; the end is put back on the mouth
  // afterwards.
  mString->update(dt);
  Orvane::Sprite* mouth = _mouth();
  mString->setBottomPosition(mouth ? mouth->getWorldPosition() : _anchor());
}

void WaterBalloon::handleTouchDown(const Orvane::Vector2&) {
  mTouched = true;
  mTouchTime = 0;
}

void WaterBalloon::handleTouchMoved(const Orvane::Vector2&, const Orvane::Vector2&) {}

// A touch shorter than half a second is a tap. On a spout it frees the balloon, even one that
// fingers cannot pop; popping it then takes another tap.
void WaterBalloon::handleTouchUp(const Orvane::Vector2&) {
  if (mTouched && mTouchTime >= 0 && mTouchTime < kTapSeconds) {
    if (mAttachedSpout)
      _detachFromSpout();
    else if (mFingerPoppable)
      doPop(WBR_FingerPop);
  }
  mTouched = false;
  mTouchTime = -1;
}

bool WaterBalloon::handleLostTouch() {
  return false;
}

float WaterBalloon::getTouchRadiusSlop() {
  // Once a finger has rested for a third of a second the extra touch margin is withdrawn.
  return mTouched && mTouchTime >= kHoldSlopSeconds ? 0.0f : ZC::INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS;
}

void WaterBalloon::drawBackground(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  _draw(batch, layer, debug, lineWidth);
  if (layer != DL_Back || mAttachedSpout) return;
  const int steam = numParticlesOfFluidType(ZC::FT_STEAM);
  // The body is added to the back layer when steam makes up at least half of the contents: 3 of 6
  // qualifies, 2 of 5 does not. An empty balloon qualifies too, as 0 >= 0.
  if (steam >= int(mContents.size()) - steam) InteractiveObject::draw(batch, DL_Back, debug, lineWidth);
}

// Draws only the parts added to the body, which drawBackground handles: the strip into the spout
// and, in the back layer, the string.
void WaterBalloon::draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool, float) {
  if (mAttachedSpout) _drawAttachMouth(batch, layer);
  if (layer == DL_Back && mString) mString->draw(batch);
}

// A strip from the neck into the spout, textured with the mouth's current frame.
void WaterBalloon::_drawAttachMouth(Orvane::SpriteBatch* batch, DrawLayer) {
  const Orvane::Sprite* mouth = _mouth();
  if (!batch || !mouth || !mAttachedSpout || !mPointMasses ||
      size_t(mAttachVertIndex) >= mPointMasses->mParticles.size())
    return;
  Orvane::Rect frame;
  const Orvane::SpriteAnimation* animation = _currentFrame(mouth, frame);
  if (!animation) return;
  const Orvane::Vector2 c = getWorldPosition();
  const Orvane::Vector2 a = mPointMasses->mParticles[size_t(mAttachVertIndex)].mPosition;
  // The strip starts inside the body, 40 percent of the way from the centre to the neck.
  const Orvane::Vector2 p = c + (a - c) * 0.4f;
  const Orvane::Vector2 m1 = mAttachedSpout->getWorldMouthPosition(0.2f);
  const Orvane::Vector2 m2 = mAttachedSpout->getWorldMouthPosition(-0.7f);
  const Orvane::Vector2 d1 = Orvane::VectorTools::unitOrSelf(m1 - p),
                        d2 = Orvane::VectorTools::unitOrSelf(m2 - m1);
  // The middle pair of corners leans mostly towards the second leg's direction, which softens the
  // bend where the legs meet.
  const Orvane::Vector2 d3 = Orvane::VectorTools::unitOrSelf(d1 * 0.1f + d2 * 0.9f);
  // Three pairs of corners, each 2 units to either side of the centre line, make a strip 4 wide in
  // the order the batch connects them.
  const Orvane::Vector2 positions[6] = {p + perp(d1) * 2.0f,  p - perp(d1) * 2.0f,  m1 + perp(d3) * 2.0f,
                                        m1 - perp(d3) * 2.0f, m2 + perp(d2) * 2.0f, m2 - perp(d2) * 2.0f};
  const float x = frame.upperLeft.x, y = frame.upperLeft.y, w = frame.size.x, h = frame.size.y;
  // The texture runs from the frame's y + h edge at the body to 0.3 of its height inside the
  // spout, with 0.55 at the bend.
  const Orvane::Vector2 uvs[6] = {Orvane::Vector2(x, y + h),         Orvane::Vector2(x + w, y + h),
                                  Orvane::Vector2(x, y + 0.55f * h), Orvane::Vector2(x + w, y + 0.55f * h),
                                  Orvane::Vector2(x, y + 0.3f * h),  Orvane::Vector2(x + w, y + 0.3f * h)};
  batch->drawVerts(animation->getAtlasTexture(), 6, true, positions, uvs, nullptr, Orvane::VCBM_MODULATE);
}

}  // namespace Zelvo
