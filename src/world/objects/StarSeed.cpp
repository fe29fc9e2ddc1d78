/*
 * Runs a seed that swallows fluid particles until it has enough to hatch, or dies on a wrong one.
 * Collisions lead to _absorbOne or _die, which change mState and tell the callbacks; update then
 * bobs and moves a living seed, and fades a full or dead one before flagging it for removal. One
 * timer, mStateTimer, paces absorbing, the pop and the fade, so the collision and digest paths set
 * it to 0 first. A sponge also queues particles between absorptions and digests them from update.
 * setProperties must come before _initFinished, which looks up sprites by the indices read there.
 */
#include "world/objects/StarSeed.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Animation/CurveManager.h"
#include "Graphics/Particles/FluidParticle.h"
#include "world/objects/ObjectHelpers.h"
#include "fluids/ParticleDescription.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

const char* const kBobCurve = "/Zelvo/Curves/test_curve_1.xml";
const char* const kPopCurve = "/Zelvo/Curves/StarScaleCurve.xml";
// Advances the curve phase by 1 in 7.5 units of scaled time.
const float kBobRate = 0.13333334f;
// Tied to the factor 4 in update: 4 * 0.25 = 1, so the fade ends just as the seed is flagged for
// removal. Change both together.
const float kVanishTime = 0.25f;
const float kStarSeedPi = 3.14159265f;
const float kRadiusReportStep = 0.25f;
const float kLongestGrowth = 0.3f;
// The fill index setProperties picks for sludge; _bob and _lookAtFinger recognise the sludge
// sprite layout by it, not by mGnomeType.
const int kSludgeFill = 4;

// Case is ignored, and unknown text gives a normal star without a warning.
int starTypeOf(const std::string& text) {
  const std::string t = Orvane::StringHelper::toLower(text);
  if (t == "mega") return StarSeed::STT_Mega;
  if (t == "baby") return StarSeed::STT_Baby;
  if (t == "teleport") return StarSeed::STT_Teleport;
  return StarSeed::STT_Normal;
}

int gnomeTypeOf(const std::string& text) {
  const std::string t = Orvane::StringHelper::toLower(text);
  if (t == "steam") return StarSeed::GT_Steam;
  if (t == "sludge") return StarSeed::GT_Sludge;
  return StarSeed::GT_Water;
}

// k = 0.25 gives 191. From 1 on the result is pinned to 0, because converting a negative float to
// uint8_t is undefined.
uint8_t fadedChannel(float k) {
  return k >= 1.0f ? 0 : uint8_t(255.0f - 255.0f * k);
}

// Maps 0 to 0 and 1 to 1 for each ease, so a leg starts and ends exactly on its waypoints. At s =
// 0.5, ease 1 gives about 0.29 (slow start), ease 2 about 0.71 (slow end), and 3 and the linear
// default 0.5.
float eased(int ease, float s) {
  switch (ease) {
    case 1:
      return 1.0f - std::cos(s * kStarSeedPi * 0.5f);
    case 2:
      return std::sin(s * kStarSeedPi * 0.5f);
    case 3:
      return 0.5f - 0.5f * std::cos(s * kStarSeedPi);
    default:
      return s;
  }
}

}  // namespace

StarSeed::StarSeed(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, SeedState state)
    : InteractiveObject(position, angle, scale, true, false), mState(state) {
  mType = IOT_StarSeed;
  // The size of the spin lies between 0.01 and 0.015; the next line picks its direction.
  mSpin = 0.01f + 5e-7f * float(std::rand() % 10001);
  if (std::rand() % 2 == 0) mSpin = -mSpin;
  // A random start between 0 and 1 keeps seeds created together from bobbing in step.
  mBobPhase = float(std::rand() % 10001) * 1e-4f;
  mCurveReceiver = Orvane::SharedPtr<Orvane::MemberCallback<StarSeed> >(
      new Orvane::MemberCallback<StarSeed>(this, &StarSeed::_bobCurveLoaded));
  Orvane::CurveManager* curves = Orvane::CurveManager::getManager();
  // The manager is given the address of the member to fill, so the request must not outlive the
  // seed; the destructor cancels it.
  curves->getCurve(&mBobCurve, kBobCurve, Orvane::static_pointer_cast<Orvane::Callback>(mCurveReceiver));
  curves->getCurve(&mPopCurve, kPopCurve, Orvane::SharedPtr<Orvane::Callback>());
}

// Cancelling keeps the manager from writing into members that are gone. The receiver is shared and
// holds a raw pointer to this seed, so it is unbound in case another owner keeps it longer.
StarSeed::~StarSeed() {
  Orvane::CurveManager* curves = Orvane::CurveManager::getManager();
  curves->cancelCurveRequests(&mBobCurve);
  curves->cancelCurveRequests(&mPopCurve);
  mCurveReceiver->unbind();
}

// The bob repeats.
void StarSeed::_bobCurveLoaded(void*) {
  if (mBobCurve) mBobCurve->setPostLoop(Orvane::CLT_Cycle);
}

// A key that is absent leaves its field as it was.
void StarSeed::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  if (const Orvane::Property* fluid = p.getValueForKey("AllowedFluid"))
    mAllowedFluid = ZC::stringToFluidType(fluid->asString());
  if (const Orvane::Property* temperature = p.getValueForKey("FluidTemperature")) {
    const std::string text = Orvane::StringHelper::toLower(temperature->asString());
    // The position in this list is the stored value that _temperatureRight compares with the FTS
    // constants, so the order must match them. An unknown word changes nothing.
    const char* const names[] = {"normal", "hot", "cold", "any"};
    for (int i = 0; i < 4; ++i)
      if (text == names[i]) mFluidTemperature = i;
  }
  if (const Orvane::Property* fluid = p.getValueForKey("IgnoreFluid"))
    mIgnoreFluid = ZC::stringToFluidType(fluid->asString());
  if (const Orvane::Property* type = p.getValueForKey("StarType")) mStarType = starTypeOf(type->asString());
  ObjectHelpers::readFiniteFloat(p, "CutRadius", mCutRadius, "star seed");
  // At least one particle is needed to hatch; the warning is printed first so that it shows the
  // value from the file.
  if (ObjectHelpers::readInt(p, "NumParticlesToHatch", mParticlesToHatch) && mParticlesToHatch < 1) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "star seed '%s': NumParticlesToHatch %d read as 1\n",
                           getName(), mParticlesToHatch);
    mParticlesToHatch = 1;
  }
  if (const Orvane::Property* texture = p.getValueForKey("FillTexture"))
    mFillTexturePath = texture->asString();
  if (const Orvane::Property* gnome = p.getValueForKey("GnomeType")) {
    mGnomeType = gnomeTypeOf(gnome->asString());
    const bool sludge = gnome->asString() == "sludge";
    mFillSpriteIndex = sludge ? 4 : 2;
    mEyeSpriteIndex = sludge ? 5 : 3;
  }
  if (const Orvane::Property* direction = p.getValueForKey("FillDirection")) {
    const std::string text = Orvane::StringHelper::toLower(direction->asString());
    if (text == "down") mFillDirection = 1;
    if (text == "up") mFillDirection = 0;
  }
  ObjectHelpers::readFiniteFloat(p, "BlastRadius", mBlastRadius, "star seed");
  ObjectHelpers::readFiniteFloat(p, "BlastPower", mBlastPower, "star seed");
  _readTeleportKeys(p);
  ObjectHelpers::readInt(p, "VortexSpriteIndex", mVortexSpriteIndex);
  int flag = 0;
  if (ObjectHelpers::readInt(p, "IsSponge", flag)) mIsSponge = flag != 0;
  if (ObjectHelpers::readInt(p, "CutsRock", flag)) mCutsRock = flag != 0;
}

// These times and the ease describe the seed's own starting waypoint, which _initFinished adds for
// teleport stars.
void StarSeed::_readTeleportKeys(const Orvane::PropertyList& p) {
  ObjectHelpers::readFiniteFloat(p, "TeleportWaitTime", mTeleportWaitTime, "star seed");
  ObjectHelpers::readFiniteFloat(p, "TeleportMoveTime", mTeleportMoveTime, "star seed");
  if (const Orvane::Property* ease = p.getValueForKey("TeleportMoveEase"))
    mTeleportMoveEase = strToMoveEase(ease->asString());
}

bool StarSeed::shouldOccludeVacuums() {
  return false;
}

// Fill and eye sprites are required. Without them the definition is marked unusable and the rest
// of the setup is skipped.
void StarSeed::_initFinished() {
  InteractiveObject::_initFinished();
  Orvane::Sprite* fill = _foregroundSprite(mFillSpriteIndex);
  if (!fill || !_foregroundSprite(mEyeSpriteIndex)) {
    Orvane::Logger::printf(
        "ZDL", Orvane::Logger::ERROR,
        "star seed '%s' has no fill or eye sprite (GnomeType missing or too few sprites)\n",
        mFileName.c_str());
    mDefinitionUnusable = true;
    return;
  }
  if (mVortexSpriteIndex != -1 &&
      !ObjectHelpers::indexInRange(mVortexSpriteIndex, mSprites.size(), "VortexSpriteIndex", mFileName))
    mVortexSpriteIndex = -1;
  if (Orvane::Sprite* vortex = _foregroundSprite(mVortexSpriteIndex))
    mVortexWorldScale = vortex->getWorldScale();
  fill->playAnimation("EMPTY");
  // Taken before anything scales the sprite: _scaleSprite multiplies this value, so factors from
  // successive frames don't pile up.
  mBaseScale = fill->getLocalScale();
  // Overrides the state given to the constructor. While dormant, the seed is hidden by update and
  // leaves particles alone.
  if (mStarType == STT_Mega || mStarType == STT_Baby) mState = SS_Dormant;
  mFillLevel = mFillDirection == 0 ? -0.85f : 0.85f;
  if (mStarType == STT_Teleport) {
    mWaypoints.push_back(TeleportWaypoint{getWorldPosition(), mTeleportWaitTime, mTeleportMoveTime,
                                          mTeleportMoveEase, mCutsRock});
    // Only the wait is added, not the move time, since the seed already stands on this waypoint.
    mWaypointTimer += mTeleportWaitTime;
  }
  if (mSprites.size() >= 3) mBasePosition = fill->getLocalPosition();
}

// The gap that must pass between two absorptions, and also the pace at which a sponge digests.
float StarSeed::_absorbPeriod() const {
  return mStarType == STT_Mega ? ZC::MEGADUCK_ABSORB_PERIOD : ZC::SEED_ABSORB_PERIOD;
}

// Only exactly 0 counts as normal; any positive value is hot and any negative one cold.
bool StarSeed::_temperatureRight(float t) const {
  switch (mFluidTemperature) {
    case FTS_Normal:
      return t == 0;
    case FTS_Cold:
      return t < 0;
    case FTS_Hot:
      return t > 0;
    default:
      return true;
  }
}

// A particle stays in the level unless the seed is filling or teleporting and the absorb period
// has passed; a sponge may still take it before that. Once the period is over the particle is
// always removed, and either counts towards hatching or kills.
void StarSeed::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int,
                                   bool& removeParticle) {
  removeParticle = false;
  if (mState != SS_Filling && mState != SS_Teleport) return;
  if (!(mStateTimer > _absorbPeriod())) {
    removeParticle = mIsSponge && _swallowedBySponge(particle.fluid);
    return;
  }
  const Orvane::FluidParticle* p = ObjectHelpers::particleAt(fluids, particle);
  // A particle that can't be found counts as temperature 0, which a seed wanting hot or cold fluid
  // rejects.
  const float temperature = p ? p->mTemperature : 0.0f;
  mStateTimer = 0;
  removeParticle = true;
  // In the teleport state no particle is good, so even the allowed fluid kills unless the film
  // powerup is on, which makes every particle count.
  const bool good = particle.fluid == mAllowedFluid && mState == SS_Filling && _temperatureRight(temperature);
  if (good || mFilmPowerup)
    _absorbOne();
  else
    _die();
}

// Allowed fluid is queued only while queued plus absorbed stays below the goal: with 10 to hatch,
// 6 absorbed and 4 queued, the next is refused. The first wrong fluid is swallowed and marks the
// seed unclean, which _digest turns into death; later wrong ones are left in the level.
bool StarSeed::_swallowedBySponge(int fluid) {
  if (fluid == mAllowedFluid) {
    if (mPendingParticles + mAbsorbedCount >= mParticlesToHatch) return false;
    ++mPendingParticles;
    return true;
  }
  if (fluid == mIgnoreFluid || !mClean) return false;
  mClean = false;
  return true;
}

// With 3 particles to hatch, the first two report progress in the current state, and the third
// reports only SS_Full, through _hatch.
void StarSeed::_absorbOne() {
  ++mAbsorbedCount;
  if (mAbsorbedCount < mParticlesToHatch) {
    _reportHere(mState, true, 0, mCutsRock);
    return;
  }
  _hatch();
}

// Both ways here set mStateTimer to 0 just before, so the fade in update starts from its
// beginning.
void StarSeed::_hatch() {
  mAbsorbedCount = 0;
  mState = SS_Full;
  _reportHere(SS_Full, true, 0, mCutsRock);
  _tellStar(true, false);
  if (Orvane::Sprite* fill = _foregroundSprite(mFillSpriteIndex)) {
    if (const Orvane::SharedPtr<Orvane::SpriteAnimation>& current = fill->getCurrentAnimation())
      current->stop();
    fill->playAnimation("FULL");
  }
  // The shapes go at once, though the sprites stay until the fade ends; _die keeps them.
  mShapes.clear();
  mGlobalShapes.clear();
}

void StarSeed::_die() {
  mState = SS_Dead;
  _reportHere(SS_Dead, true, 0, mCutsRock);
  _tellStar(false, true);
}

// Flags the seed for removal without waiting for the fade. A seed that is already dead isn't
// reported a second time.
void StarSeed::killMe() {
  const bool wasDead = mState == SS_Dead;
  mState = SS_Dead;
  if (!wasDead) {
    _reportHere(SS_Dead, true, 0, mCutsRock);
    _tellStar(false, true);
  }
  mFlaggedForRemoval = true;
}

void StarSeed::_reportHere(int state, bool particleEvent, float radius, bool cutsRock) {
  const Orvane::Vector2 here = getWorldPosition();
  _report(state, particleEvent, radius, cutsRock, here, here);
}

// position is where the seed is now and start where the reported stretch began; the two differ
// only while it slides along a leg.
void StarSeed::_report(int state, bool particleEvent, float radius, bool cutsRock,
                       const Orvane::Vector2& position, const Orvane::Vector2& start) {
  if (!mStateCallback) return;
  StarSeedCallbackData data = {this,        state,    position, particleEvent, radius,
                               mBlastPower, cutsRock, start,    mAllowedFluid, mGnomeType};
  // The local copy keeps the callback alive through the call, even if the handler replaces
  // mStateCallback.
  const Orvane::SharedPtr<Orvane::Callback> callback = mStateCallback;
  callback->invoke(&data);
}

void StarSeed::_tellStar(bool hatched, bool died) {
  // The level screen's character reacts to a death in the next frame.
  if (died && mDiedListener) mDiedListener();
  // The death listener above has already run, so it works without a star callback too.
  if (!mStarCallback) return;
  StarChangeData data = {this, hatched, died};
  const Orvane::SharedPtr<Orvane::Callback> callback = mStarCallback;
  callback->invoke(&data);
}

void StarSeed::trackPlayerFinger(Orvane::Vector2 position) {
  mTrackingFinger = true;
  mFingerPosition = position;
}

void StarSeed::untrackPlayerFinger() {
  mTrackingFinger = false;
}

void StarSeed::usePowerup(int powerup) {
  if (powerup == PU_Film) mFilmPowerup = true;
  if (powerup == PU_Prefill) mPrefillPowerup = true;
}

void StarSeed::update(float dt) {
  InteractiveObject::update(dt);
  mLightStarMayMove = true;
  // A larger mTimeScale slows the seed: with 2, a dt of 0.02 counts as 0.01.
  const float scaled = dt / mTimeScale;
  mStateTimer += scaled;
  mBobPhase += scaled * kBobRate;
  mFillScroll += scaled * mFillScrollRate;
  switch (mState) {
    case SS_Dormant:
      mVisible = false;
      return;
    case SS_Full:
    case SS_Dead:
      if (mStateTimer < kVanishTime)
        _fadeOut(4.0f * mStateTimer, mState == SS_Full);
      else
        mFlaggedForRemoval = true;
      break;
    default:
      if (mStarType == STT_Teleport) _teleport(scaled);
      _bob();
      break;
  }
  if (mFilmPowerup)
    if (Orvane::Sprite* film = _filmSprite()) film->setLocalAngle(film->getLocalAngle() + mSpin);
  if (mIsSponge && mStateTimer > _absorbPeriod()) _digest();
  _lookAtFinger();
}

// k runs from 0 to 1. At 0.5 a full seed has alpha 127, its fill 1.5 times and its eye twice the
// base size, while a baby keeps its size. A dead one darkens as it fades and shrinks both to half.
void StarSeed::_fadeOut(float k, bool full) {
  const uint8_t c = fadedChannel(k);
  if (full) {
    mTint = Orvane::Color(255, 255, 255, c);
    if (mStarType != STT_Baby) {
      _scaleSprite(mFillSpriteIndex, 1.0f + k);
      _scaleSprite(mEyeSpriteIndex, 1.0f + 2.0f * k);
    }
    mVisible = true;
    return;
  }
  mTint = Orvane::Color(c, c, c, c);
  _scaleSprite(mFillSpriteIndex, 1.0f - k);
  _scaleSprite(mEyeSpriteIndex, 1.0f - k);
  for (const SpriteInfo& info : mSprites) info.sprite->setTint(mTint);
  for (const SpriteInfo& info : mBackSprites) info.sprite->setTint(mTint);
}

void StarSeed::_scaleSprite(int index, float factor) {
  if (Orvane::Sprite* sprite = _foregroundSprite(index)) sprite->setLocalScale(mBaseScale * factor);
}

// Each absorbed particle restarts the pop; the bob moves every sprite together.
void StarSeed::_bob() {
  const float pop = mPopCurve ? mPopCurve->evaluate(mStateTimer) : 0.0f;
  // A curve value of 0, also used while the curve isn't loaded, leaves the scale alone; applying
  // it would make the fill vanish.
  if (mAbsorbedCount >= 1 && pop != 0) _scaleSprite(mFillSpriteIndex, pop);
  const float bob = 2.0f * (mBobCurve ? mBobCurve->evaluate(mBobPhase) : 0.0f);
  const Orvane::Vector2 at(mBasePosition.x, mBasePosition.y + bob);
  for (const SpriteInfo& info : mSprites) info.sprite->setLocalPosition(at);
  for (const SpriteInfo& info : mBackSprites) info.sprite->setLocalPosition(at);
  if (mFillSpriteIndex == kSludgeFill) {
    // Sprites 2 and 3 sit off-centre in the sludge layout, so this must follow the loop that puts
    // every sprite on the same spot.
    const Orvane::Vector2 eyes(mBasePosition.x + 0.2f, mBasePosition.y + 0.3f + bob);
    for (int i = 2; i <= 3; ++i)
      if (Orvane::Sprite* sprite = _foregroundSprite(i)) sprite->setLocalPosition(eyes);
  }
  _updateSpriteTransforms();
}

void StarSeed::_digest() {
  if (!mClean) {
    // mClean stays false, so without this a later update could come back here and report the death
    // again.
    mIsSponge = false;
    mStateTimer = 0;
    _die();
    return;
  }
  if (mPendingParticles < 1) return;
  --mPendingParticles;
  // Restarts the wait, so queued particles are absorbed one per period rather than all in one go.
  mStateTimer = 0;
  _absorbOne();
}

void StarSeed::_lookAtFinger() {
  if (mFillSpriteIndex != kSludgeFill || !mTrackingFinger) return;
  Orvane::Sprite* eye = _foregroundSprite(3);
  if (!eye) return;
  const Orvane::Vector2 toward = mFingerPosition - eye->getWorldPosition();
  const float d = toward.length();
  if (d < 1e-8f) return;
  // Scales the offset to length 0.5 whatever the distance: (3, 4) has length 5 and becomes (0.3,
  // 0.4). The check above avoids dividing by zero when the finger is on the eye.
  eye->applyPositionOffset(toward * (0.5f / d));
}

// The film is the last sprite when the definition has one past the eye.
Orvane::Sprite* StarSeed::_filmSprite() const {
  // With the eye at 3, four sprites mean no film; with five, the one at 4 is the film.
  if (mSprites.empty() || int(mSprites.size()) - 1 <= mEyeSpriteIndex) return nullptr;
  return mSprites.back().sprite;
}

// Wraps in both directions: with 3 waypoints, -1 gives 2 and 3 gives 0. The list must not be
// empty, or the remainder divides by zero; callers check first.
const StarSeed::TeleportWaypoint& StarSeed::_waypoint(int i) const {
  const int n = int(mWaypoints.size());
  return mWaypoints[size_t(((i % n) + n) % n)];
}

Orvane::Vector2 StarSeed::getPreviousTeleportPos() const {
  if (mWaypoints.empty()) return getWorldPosition();
  return _waypoint(mCurrentWaypoint - 1).position;
}

// mWaypointTimer counts down the current waypoint's move time, then its wait. A next waypoint
// without move time is reached by a jump, announced by a growing radius and a final SS_Teleport
// report; that is sent before _nextWaypoint, so it still carries the old position.
void StarSeed::_teleport(float dt) {
  if (mWaypoints.empty()) return;
  const TeleportWaypoint& next = _waypoint(mCurrentWaypoint + 1);
  mWaypointTimer -= dt;
  if (mWaypointTimer <= 0 && next.moveTime <= 0) _reportHere(SS_Teleport, false, mCutRadius, next.cutsRock);
  if (next.moveTime <= 0) _growRadius(next);
  const TeleportWaypoint& current = _waypoint(mCurrentWaypoint);
  if (current.moveTime > 0) _moveLeg(current);
  if (mWaypointTimer <= 0) _nextWaypoint();
}

// The radius grows over the last 0.3 before the jump, or over the whole stay if that is shorter.
// With a cut radius of 4 and 0.15 left, r is 2. It is reported only after growing by another 0.25,
// not every frame.
void StarSeed::_growRadius(const TeleportWaypoint& next) {
  const TeleportWaypoint& current = _waypoint(mCurrentWaypoint);
  const float m = std::min(kLongestGrowth, current.waitTime + current.moveTime);
  if (!(m > 0) || mWaypointTimer < 0 || mWaypointTimer >= m) return;
  const float r = mCutRadius * (1.0f - mWaypointTimer / m);
  if (r - mReportedRadius < kRadiusReportStep) return;
  mReportedRadius = r;
  _reportHere(mState, false, r, next.cutsRock);
}

void StarSeed::_moveLeg(const TeleportWaypoint& current) {
  mPreviousPosition = getWorldPosition();
  // With a wait of 2 and a move of 1, the timer starts at 3; at 2.25, p is 0.25 and the seed is
  // three quarters along. From 2 down, p stays 0 and the seed rests on the waypoint.
  const float p = std::max(0.0f, std::min(1.0f, (mWaypointTimer - current.waitTime) / current.moveTime));
  const float s = 1.0f - p;
  const Orvane::Vector2 from = getPreviousTeleportPos();
  setLocalPosition(from + (current.position - from) * eased(current.moveEase, s));
  // Reports each update of the slide, including the one that arrives; then mLegReported silences
  // it for the wait.
  if (!mLegReported)
    _report(mState, false, mCutRadius, current.cutsRock, getWorldPosition(), mPreviousPosition);
  if (s <= 0) mLegReported = true;
}

void StarSeed::_nextWaypoint() {
  mCurrentWaypoint = (mCurrentWaypoint + 1) % int(mWaypoints.size());
  const TeleportWaypoint& current = _waypoint(mCurrentWaypoint);
  // Adding instead of assigning carries the overshoot over: -0.02 plus 3 leaves 2.98, so the route
  // keeps its pace.
  mWaypointTimer += current.waitTime + current.moveTime;
  mReportedRadius = 0;
  if (current.moveTime <= 0) setLocalPosition(current.position);
  mLegReported = false;
  // Read after the jump, so the next stretch doesn't start from the place the seed left.
  mPreviousPosition = getWorldPosition();
}

}  // namespace Zelvo
