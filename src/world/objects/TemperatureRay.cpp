/*
 * Traces a beam as a chain of points, lets mirrors bend it and particles stop it, and turns it to
 * sludge from where a sludge beam crosses it. preUpdate settles whether the ray is on and builds
 * the points; update then compares them with the other rays' points, so tracing has to come first.
 * mBeamPoints and mBeamPointTypes must stay the same length, and a point's type is that of the
 * segment starting there. _setActive switches the ray with sounds and a report, while timers and a
 * touch ray's setup write mIsOn directly.
 */
#include "world/objects/TemperatureRay.h"

#include <algorithm>
#include <cmath>

#include "world/objects/Bomb.h"
#include "fluids/Fluids.h"
#include "Graphics/Textures/TextureManager.h"
#include "grid/Grid.h"
#include "Math/VectorTools.h"
#include "world/objects/Mirror.h"
#include "world/objects/ObjectHelpers.h"
#include "fluids/RayParticleBins.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {

// The kind is added to the base: hot, index 1 in kTypeNames, plays 301 going on and 311 going off.
const int kOnSounds = 300;
const int kOffSounds = 310;
const int kCrossingSound = 341;
const float kTinyLength = 1e-8f;
// Limit on the dot product of the directions before and after a mirror: a beam sent back within
// about 11 degrees of its own path ends there.
const float kHeadOn = -0.98f;
// A stopper's edges are passed 0.01 at a time; a beam that needs more passes than this is lost in
// an object far larger than any level.
const int kMaxStopperPasses = 100000;
// A crossing must lie this much nearer to its segment's start than the sludge point that ends the
// segment: the crossing found again on a re-check is that point, give or take rounding.
const float kCrossingMargin = 1e-4f;

// The position in this list is cast to TemperatureType, so it must keep the enum's order; the
// textures below follow the same order.
const char* const kTypeNames[TemperatureRay::NUM_TEMPERATURE_TYPES] = {"cold", "hot", "matter", "sludge",
                                                                       "turf"};
const char* const kBeamTextures[TemperatureRay::NUM_TEMPERATURE_TYPES] = {
    "/Zelvo/Textures/part_freeze_texture.webp", "/Zelvo/Textures/part_heat_texture.webp",
    "/Zelvo/Textures/part_matter_texture.webp", "/Zelvo/Textures/part_sludge_texture.webp",
    "/Zelvo/Textures/part_turf_texture.webp"};

bool validKind(int kind) {
  return kind >= 0 && kind < TemperatureRay::NUM_TEMPERATURE_TYPES;
}

void playKindSound(int base, int kind) {
  if (validKind(kind)) ObjectHelpers::playGroupSound(base + kind);
}

}  // namespace

TemperatureRay::TemperatureRay(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, Fluids* fluids)
    : InteractiveObject(position, angle, scale, true, false), mFluids(fluids) {
  mType = IOT_TemperatureRay;
  mRaycastFilter = Orvane::SharedPtr<Orvane::Callback>(
      new Orvane::MemberCallback<TemperatureRay>(this, &TemperatureRay::_raycastFilter));
  // A beam has at most 12 legs plus the crossing points inserted into it.
  mBeamPoints.reserve(32);
  mBeamPointTypes.reserve(32);
}

TemperatureRay::~TemperatureRay() = default;

int TemperatureRay::temperatureTypeFromText(const std::string& text) {
  const std::string lowered = Orvane::StringHelper::toLower(text);
  for (int k = 0; k < NUM_TEMPERATURE_TYPES; ++k)
    if (lowered == kTypeNames[k]) return k;
  return -1;
}

// Order matters: the kind comes before StartActive so that the right sound plays, and a touch
// ray's switch-off comes before it so that StartActive can still turn the ray on. RayStartOffset
// precedes the heat glow, whose position falls back to it.
void TemperatureRay::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  _readTemperatureType(p);
  _readBeamType(p);
  _readFiniteVector(p, "RayStartOffset", mRayStartOffset);
  // Degrees in the level, radians in mRayAngle: 90 becomes about 1.571.
  _readFiniteFloat(p, "RayAngle", mRayAngle, 0.017453292f);
  if (const Orvane::Property* start = p.getValueForKey("StartActive")) _setActive(start->asInt() == 1);
  _readSpriteIndex(p, "ButtonIndex", mButtonIndex);
  _readSpriteIndex(p, "RayIndex", mRayIndex);
  _readHeatGlow(p);
}

// The textures are fetched again whenever the key is given, also for a text that names no kind.
void TemperatureRay::_readTemperatureType(const Orvane::PropertyList& p) {
  const Orvane::Property* text = p.getValueForKey("TemperatureType");
  if (!text) return;
  _loadBeamTextures();
  const int kind = temperatureTypeFromText(text->asString());
  if (kind < 0) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                           "temperature ray '%s': TemperatureType '%s' names no kind\n", getName(),
                           text->asString().c_str());
    return;
  }
  mTemperatureType = TemperatureType(kind);
  if (mTemperatureType != TT_Matter) return;
  mTextureStretch = 5.0f;
  mWidthScale = 2.3f;
}

void TemperatureRay::_loadBeamTextures() {
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  const Orvane::SharedPtr<Orvane::Callback> none;
  for (int k = 0; k < NUM_TEMPERATURE_TYPES; ++k)
    mBeamTextures[k] =
        textures->getTexture(kBeamTextures[k], none, Orvane::FileManager::PP_TryPlatformTags, false);
}

// A touch ray waits for its first touch: it goes off without a sound or a report.
void TemperatureRay::_readBeamType(const Orvane::PropertyList& p) {
  const Orvane::Property* text = p.getValueForKey("RayBeamType");
  if (!text) return;
  const std::string lowered = Orvane::StringHelper::toLower(text->asString());
  if (lowered == "oneshot") {
    mBeamType = BT_OneShot;
  } else if (lowered == "touch") {
    mBeamType = BT_Touch;
    mInteractive = true;
    mIsOn = false;
  }
}

void TemperatureRay::_readHeatGlow(const Orvane::PropertyList& p) {
  const Orvane::Property* file = p.getValueForKey("HeatGlowTexture");
  if (!file) return;
  mHeatGlowTexture = Orvane::TextureManager::getManager()->getTexture(
      file->asString(), Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags,
      false);
  _readFiniteVector(p, "HeatGlowTextureSize", mHeatGlowSize);
  if (!_readFiniteVector(p, "HeatGlowTexturePosition", mHeatGlowPosition))
    mHeatGlowPosition = mRayStartOffset;
}

void TemperatureRay::_report(bool on) {
  if (!mStateCallback) return;
  ActiveStateCallbackData data = {this, int(mTemperatureType), on};
  // The receiver may replace the callback while it runs.
  const Orvane::SharedPtr<Orvane::Callback> callback = mStateCallback;
  callback->invoke(&data);
}

// Sounds and the report come only with a change, and mIsOn is already new when the receiver runs.
// Going off also re-arms the crossing sound, which otherwise plays once while the ray is on.
void TemperatureRay::_setActive(bool on) {
  const bool was = mIsOn;
  if (!was && on) playKindSound(kOnSounds, mTemperatureType);
  if (was && !on) {
    mCrossingSoundPlayed = false;
    playKindSound(kOffSounds, mTemperatureType);
  }
  mIsOn = on;
  if (on != was) _report(on);
  if (mTemperatureType == TT_Matter && !mIsOn) mReflected = false;
}

void TemperatureRay::_fired() {
  if (!mIsOn) return;
  _setActive(false);
  mCooldown = mCooldownDuration;
  playKindSound(kOffSounds, mTemperatureType);
  if (mBeamType != BT_Touch || mButtonIndex < 0) return;
  if (Orvane::Sprite* button = _foregroundSprite(mButtonIndex)) button->playAnimation("IDLE");
}

void TemperatureRay::preUpdate(float dt) {
  // Handled ahead of the trace, so a touch ray that has fired draws no further beam this frame.
  if (mFirePending) {
    mFirePending = false;
    _fired();
  }
  // The base update never runs, so the current timer setting stays the first one.
  if (!mTimers.empty() && mBeamType != BT_Touch && mTimerIndex >= 0 && size_t(mTimerIndex) < mTimers.size())
    mIsOn = mTimers[size_t(mTimerIndex)].on;
  if (mCooldown > 0) mCooldown -= dt;
  // Sludge has to be found afresh each frame, since the trace rebuilds the beam in its own kind.
  mCorruptedThisFrame = false;
  mMetObjects = false;
  // Skipping the trace leaves the last points in place, so code reading another ray's points must
  // test its mIsOn first.
  if (mIsOn) _traceBeam(dt);
}

void TemperatureRay::update(float) {
  rayIntersectCheck();
}

bool TemperatureRay::worldRecheckForCorruptions() const {
  return mBeamChanged;
}

float TemperatureRay::getRadius() const {
  return mRadius;
}

void TemperatureRay::_raycastFilter(void* record) {
  auto* data = static_cast<World::RaycastFilterData*>(record);
  data->skip = data->object == this;
}

void TemperatureRay::_appendPoint(const Orvane::Vector2& point) {
  mBeamPoints.push_back(point);
  mBeamPointTypes.push_back(mTemperatureType);
}

// Casts one leg after another from mTraceStart along mTraceDir. _actOnHit decides whether the beam
// goes on, and the next leg uses the start and direction it leaves. A leg that meets nothing ends
// the beam at full length.
void TemperatureRay::_traceBeam(float dt) {
  mBeamPoints.clear();
  mBeamPointTypes.clear();
  mTraceStart = transformPoint(mRayStartOffset);
  mTraceDir = transformVector(Orvane::Vector2(std::cos(mRayAngle), std::sin(mRayAngle)));
  const float length = mTraceDir.length();
  _appendPoint(mTraceStart);
  // A beam with no direction would meet a stopper at its start for ever.
  if (!(length > kTinyLength)) return;
  mTraceDir = mTraceDir * (1.0f / length);
  int reflections = 0;
  for (int pass = 0; pass < kMaxStopperPasses; ++pass) {
    const Orvane::Vector2 end = mTraceStart + mTraceDir * kLegLength;
    World::RaycastResults hit;
    if (!mWorld || !mWorld->raycast(mTraceStart, end, 0.0f, mRaycastFilter, mNoIgnoredMaterials, hit,
                                    mTemperatureType == TT_Matter)) {
      _appendPoint(end);
      return;
    }
    // Pulled back by the beam's radius: a hit at distance 5 with radius 0.5 puts the point at 4.5.
    // A hit closer than the radius gives the start itself, not a point behind it.
    _appendPoint(mTraceStart + mTraceDir * std::max(0.0f, hit.distance - mRadius));
    if (!_actOnHit(hit.hitObject, hit.hitPoint, hit.hitPerpendicular, reflections, dt)) return;
  }
  Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                         "temperature ray '%s': beam still inside objects after %d passes\n", getName(),
                         kMaxStopperPasses);
}

bool TemperatureRay::_reflectOffMirror(Mirror* mirror, const Orvane::Vector2& hitPoint,
                                       const Orvane::Vector2& normal, int& reflections) {
  // Particles are tested first, because one lying before the mirror ends the beam there; matter
  // beams skip this test.
  if (mTemperatureType != TT_Matter && _stopAtParticles()) return false;
  if (!mirror->pointIsOnMirror(hitPoint)) return false;
  const Orvane::Vector2 d = mTraceDir;
  // The next leg starts from the pulled-back point, a radius short of the mirror, not from the hit
  // point.
  mTraceStart = mBeamPoints.back();
  mReflected = true;
  // Needs a unit normal, of either sign. Direction (1, 0) on normal (-0.707, 0.707) has a dot
  // product of -0.707 and turns into (0, 1).
  mTraceDir = d - normal * (2.0f * d.dot(normal));
  // The count is tested before it is raised, so kMaxReflections reflections may carry on and the
  // next one ends the beam.
  const bool stop = d.dot(mTraceDir) < kHeadOn || reflections >= kMaxReflections;
  ++reflections;
  return !stop;
}

// Only the newest leg is scanned: the earlier ones were scanned when they met their mirrors. The
// leg is taken as traced, so the point moved for one particle does not shorten it for the next.
bool TemperatureRay::_stopAtParticles() {
  if (!mFluids || mBeamPoints.size() < 2) return false;
  const Orvane::Vector2 a = mBeamPoints[mBeamPoints.size() - 2];
  const Orvane::Vector2 b = mBeamPoints.back();
  const Orvane::Vector2 diff = b - a;
  const float length = diff.length();
  const Orvane::Vector2 u = length > kTinyLength ? diff * (1.0f / length) : diff;
  const Orvane::Vector2 across(-u.y, u.x);
  // The leg's bounding box, grown by the radius, throws out far particles before the costlier
  // distance is worked out.
  const Orvane::Vector2 low(std::min(a.x, b.x) - mRadius, std::min(a.y, b.y) - mRadius);
  const Orvane::Vector2 high(std::max(a.x, b.x) + mRadius, std::max(a.y, b.y) + mRadius);
  mNearby.clear();
  // The world can list just the particles near the leg, but only for its own fluids; otherwise all
  // live ones are listed. The tests below decide in both cases.
  if (mWorld && mWorld->mFluids == mFluids)
    mWorld->particlesNearSegment(a, b, mRadius, length > kTinyLength, false, mNearby);
  else
    RayParticleBins::everyLive(*mFluids, mNearby);
  float best = -1.0f;
  int fluid = -1;
  const Orvane::FluidParticleSet* set = nullptr;
  for (const uint32_t key : mNearby) {
    if (RayParticleBins::fluidOf(key) != fluid) {
      fluid = RayParticleBins::fluidOf(key);
      set = mFluids->getParticlesForFluid(fluid);
    }
    // Steam does not stop a hot beam unless sludge has corrupted it this frame.
    if (fluid == ZC::FT_STEAM && mTemperatureType == TT_Hot && !mCorruptedThisFrame) continue;
    const int i = RayParticleBins::slotOf(key);
    if (!set || size_t(i) >= set->mParticles.size()) continue;
    const Orvane::FluidParticle& p = set->mParticles[size_t(i)];
    const Orvane::Vector2& x = p.mPosition;
    if (!p.mAlive || x.x < low.x || x.x > high.x || x.y < low.y || x.y > high.y) continue;
    float t = 0;
    // Not within reach unless the distance says so: a particle that is nowhere stops nothing.
    if (!(std::fabs(Orvane::VectorTools::distToLineSegment(a, b, u, across, length, x, t)) <= mRadius)) continue;
    const float q = ObjectHelpers::approximateSqrt((x - mTraceStart).lengthSquared());
    if (best >= 0 && !(q < best)) continue;
    best = q;
  }
  if (best < 0) return false;
  // Stops a radius short of the nearest particle: best 6 and radius 0.5 put the end 5.5 along the
  // leg.
  mBeamPoints.back() = mTraceStart + u * std::max(0.0f, best - mRadius);
  return true;
}

// Finds the first place, counted from the emitter, where another ray's sludge segment crosses a
// segment of this beam that is not sludge yet. Matter and sludge beams are left unchanged.
// mBeamChanged records whether a crossing was added, since a beam newly turned to sludge can in
// turn affect rays already checked.
void TemperatureRay::rayIntersectCheck() {
  mBeamChanged = false;
  if (!validKind(mTemperatureType) || mTemperatureType == TT_Matter || mTemperatureType == TT_Sludge ||
      !mIsOn || !mWorld)
    return;
  int bestSegment = -1;
  float bestDistance = 0;
  Orvane::Vector2 crossing;
  for (InteractiveObject* object : mWorld->mObjects) {
    if (object == this || !object || object->mType != IOT_TemperatureRay) continue;
    const auto* other = static_cast<const TemperatureRay*>(object);
    if (!other->mIsOn || other->mBeamPoints.empty() ||
        !(other->mTemperatureType == TT_Sludge || other->mCorruptedThisFrame))
      continue;
    for (size_t i = 0; i + 1 < mBeamPoints.size(); ++i) {
      if (mBeamPointTypes[i] == TT_Sludge) continue;
      const Orvane::Vector2& a = mBeamPoints[i];
      const Orvane::Vector2& b = mBeamPoints[i + 1];
      const bool endsInSludge = mBeamPointTypes[i + 1] == TT_Sludge;
      for (size_t j = 0; j + 1 < other->mBeamPoints.size(); ++j) {
        if (other->mBeamPointTypes[j] != TT_Sludge) continue;
        Orvane::Vector2 x;
        if (!Orvane::VectorTools::lineIntersect(a, b, other->mBeamPoints[j], other->mBeamPoints[j + 1], x))
          continue;
        const float distance = (x - a).length();
        // Accepting the same crossing again would set mBeamChanged at each re-check, and the beam
        // would not settle.
        if (endsInSludge && !(distance < (b - a).length() - kCrossingMargin)) continue;
        // An earlier segment wins outright; distances are compared only within one segment,
        // because each is measured from its segment's start.
        if (bestSegment >= 0 &&
            (int(i) > bestSegment || (int(i) == bestSegment && !(distance < bestDistance))))
          continue;
        bestSegment = int(i);
        bestDistance = distance;
        crossing = x;
      }
    }
  }
  if (bestSegment < 0) return;
  mCorruptedThisFrame = true;
  // With cold points P0, P1, P2 and a crossing X on segment 1, this is 2 and the list becomes P0,
  // P1, X, P2. X and P2 turn to sludge, while the segments P0 to P1 and P1 to X stay cold.
  const size_t at = size_t(bestSegment) + 1;
  mBeamPoints.insert(mBeamPoints.begin() + std::ptrdiff_t(at), crossing);
  mBeamPointTypes.insert(mBeamPointTypes.begin() + std::ptrdiff_t(at), TT_Sludge);
  // An earlier crossing further along now lies inside the sludge part.
  for (size_t k = at + 1; k < mBeamPoints.size(); ++k) {
    if (mBeamPointTypes[k] != TT_Sludge) continue;
    mBeamPoints.erase(mBeamPoints.begin() + std::ptrdiff_t(k));
    mBeamPointTypes.erase(mBeamPointTypes.begin() + std::ptrdiff_t(k));
    // Just the first sludge point found is the old crossing; those after it are real corners or
    // the beam's end and must stay. P0, X2, P1, X1, P2 becomes P0, X2, P1, P2.
    break;
  }
  for (size_t k = at + 1; k < mBeamPointTypes.size(); ++k) mBeamPointTypes[k] = TT_Sludge;
  mBeamChanged = true;
  if (mCrossingSoundPlayed) return;
  ObjectHelpers::playGroupSound(kCrossingSound);
  mCrossingSoundPlayed = true;
}

void TemperatureRay::handleTouchDown(const Orvane::Vector2& position) {
  if (mBeamType != BT_Touch) return;
  // With an outline present, a touch on the beam is ignored and one elsewhere toggles the ray. An
  // index of -1 means there is no outline to test, and toggling resets it to that.
  if (mOutlineIndex != -1 && _touchIsOnBeam(position)) return;
  _setActive(!mIsOn);
  mOutlineIndex = -1;
}

void TemperatureRay::handleTouchUp(const Orvane::Vector2&) {}

// A touch on the emitter, or near it, always counts as one on the emitter.
bool TemperatureRay::_touchIsOnBeam(const Orvane::Vector2& position) {
  const float slop = getTouchRadiusSlop();
  Orvane::Vector2 point, normal;
  const float kFar = 9999.9f;
  const float emitter = getClosestPointOnShape(position, 0, point, normal);
  if (shapeContains(position, 0) || (emitter < kFar && emitter <= slop) || mBeamPoints.size() <= 1)
    return false;
  for (size_t k = 0; k + 1 < mBeamPoints.size(); ++k) {
    // Outline shapes run backwards from mOutlineIndex: with index 5, leg 0 has shape 5 and leg 1
    // has shape 4. Shape 0 is the emitter, so the walk stops before it.
    const int shape = mOutlineIndex - int(k);
    if (shape < 1 || size_t(shape) >= mShapes.size()) break;
    if (shapeContains(position, shape)) return true;
  }
  // A near miss counts too. The emitter was ruled out within this slop above, so the shape found
  // here is another one.
  const float nearest = getClosestPoint(position, point, normal);
  return nearest < kFar && nearest <= slop;
}

void TemperatureRay::_initFinished() {
  InteractiveObject::_initFinished();
  _checkEmitterShape();
  if (mWorld && mWorld->mGrid)
    mTextureCellScale = Orvane::Vector2(mWorld->mGrid->mAbsCellWidth, mWorld->mGrid->mAbsCellHeight);
  mBeamProfile = {{-1.0f, 0.1f}, {-0.707f, 0.707f}, {0.0f, 1.0f},
                  {0.0f, 1.0f},  {0.707f, 0.707f},  {1.0f, 0.1f}};
  for (Orvane::Color& color : mStripColors) color = Orvane::Color(217, 217, 217, 255);
  if (mRayIndex >= 0)
    if (Orvane::Sprite* gun = _foregroundSprite(mRayIndex)) gun->playAnimation("IDLE");
  // Brings the sprites in line with mIsOn, which setProperties may already have set.
  for (const SpriteInfo& info : mSprites)
    if (info.sprite) info.sprite->playAnimation(mIsOn ? "SHOOT" : "IDLE");
  // Also when nothing changed, so that the world counts every ray once.
  _report(mIsOn);
}

}  // namespace Zelvo
