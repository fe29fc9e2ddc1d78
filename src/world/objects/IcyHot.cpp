/*
 * Turns steam that touches the object into water drops that fall later, and animates the glow and
 * the icicle. particleHasCollided puts one water entry in the queue for each steam particle, and
 * mPendingCount moves along with it. On each update _emit pays the queue out at the set rate
 * through _emitOne, which picks a spawn point, pushes recent drops off it and adds the new one.
 * The drawing and animation code relies on foreground sprite 0 being the glow and sprite 1 the
 * icicle.
 */
#include "world/objects/IcyHot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "fluids/Fluids.h"
#include "Graphics/GLFunctions.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Math/VectorTools.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

// Size of the ring of recent drops, and so the most drops _makeRoom has to look at.
const int kRecentCapacity = 5;
const float kShinePeriod = 10.0f;
const float kGlowTop = 5.0f;
// Puts a pushed drop slightly beyond the radius instead of exactly on it, where rounding could
// leave it inside.
const float kPushMargin = 0.001f;
const int kCondensedSteam = 1;

std::string numbered(const char* stem, int i) {
  return stem + std::to_string(i);
}

}  // namespace

IcyHot::IcyHot(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, Fluids* fluids)
    : InteractiveObject(position, angle, scale, false, false),
      mRecentParticles(kRecentCapacity),
      mFluids(fluids) {
  mType = IOT_IcyHot;
}

void IcyHot::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  if (const Orvane::Property* type = p.getValueForKey("TemperatureType")) {
    const std::string text = Orvane::StringHelper::toLower(type->asString());
    // Text other than hot or cold leaves the type as it was.
    if (text == "hot") mTemperatureType = TT_Hot;
    if (text == "cold") mTemperatureType = TT_Cold;
  }
  if (const Orvane::Property* kind = p.getValueForKey("ObjectType"))
    if (Orvane::StringHelper::toLower(kind->asString()) == "icicle") mObjectKind = OK_Icicle;
  ObjectHelpers::readFiniteFloat(p, "ParticleSpeed", mParticleSpeed, "icyhot");
  // A negative rate would make the floor in _emit negative, and casting that to size_t is
  // undefined. At 0 the drops stay queued.
  if (ObjectHelpers::readInt(p, "ParticlesPerSecond", mParticlesPerSecond) && mParticlesPerSecond < 0) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "icyhot '%s': ParticlesPerSecond %d read as 0\n",
                           getName(), mParticlesPerSecond);
    mParticlesPerSecond = 0;
  }
  ObjectHelpers::readFiniteFloat(p, "OffsetVariation", mOffsetVariation, "icyhot");
  _readSpawnOffsets(p);
  int glow = 1;
  if (ObjectHelpers::readInt(p, "ShowGlow", glow)) mShowGlow = glow != 0;
  // The random start lies between 0 and 5, the full range of the phase, so several emitters need
  // not breathe in step. Without a glow, _glow does not run, so the tint is set once here.
  if (mShowGlow)
    mGlowPhase = float(std::rand() % 10001) * 0.0005f;
  else if (Orvane::Sprite* sprite = _foregroundSprite(0))
    sprite->setTint(Orvane::Color(255, 255, 255, 255));
}

void IcyHot::_readSpawnOffsets(const Orvane::PropertyList& p) {
  for (int i = 0;; ++i) {
    const Orvane::Property* offset = p.getValueForKey(numbered("SpawnOffset", i));
    // The numbering must have no gaps: with SpawnOffset0, 1 and 3, the last is not read. An offset
    // that is not finite is skipped without ending the list.
    if (!offset) return;
    const Orvane::Vector2 v = offset->asVector2();
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                             "icyhot '%s': SpawnOffset%d is not finite; ignored\n", getName(), i);
      continue;
    }
    float probability = 1.0f;
    ObjectHelpers::readFiniteFloat(p, numbered("SpawnOffsetProbability", i).c_str(), probability, "icyhot");
    addOffsetToMouthWithProbability(v, probability);
  }
}

void IcyHot::addOffsetToMouthWithProbability(const Orvane::Vector2& offset, float probability) {
  // Both lists must grow together, because _emitOne uses the index found in mSpawnRanges to read
  // mSpawnOffsets.
  ObjectHelpers::appendProbabilityRange(mSpawnRanges, probability);
  mSpawnOffsets.push_back(offset);
}

void IcyHot::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                 bool& removeParticle) {
  removeParticle = false;
  if (particle.fluid != ZC::FT_STEAM) {
    _handleCollision(fluids, particle, shapeIndex);
    return;
  }
  const Orvane::FluidParticle* p = ObjectHelpers::particleAt(fluids, particle);
  mEmissionQueue.push_back(ZC::FT_WATER);
  ++mPendingCount;
  if (mCondenseCallback) {
    // The data lives on the stack, so a receiver must copy what it wants to keep. If the particle
    // cannot be found, the object's own position stands in.
    CondenseData data = {kCondensedSteam, p ? p->mPosition : getWorldPosition()};
    // This copy keeps the callback alive during the call, even if the receiver replaces
    // mCondenseCallback.
    const Orvane::SharedPtr<Orvane::Callback> callback = mCondenseCallback;
    callback->invoke(&data);
  }
  removeParticle = true;
}

void IcyHot::_initFinished() {
  InteractiveObject::_initFinished();
  if (mSprites.size() < 2) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "icyhot '%s' needs a glow and an icicle sprite\n",
                           mFileName.c_str());
    // Returning here also keeps the code below from using sprite 1 when it does not exist.
    mDefinitionUnusable = true;
    return;
  }
  if (isColdIcicle()) _foregroundSprite(1)->playAnimation("ICICLE_IDLE");
}

void IcyHot::update(float dt) {
  InteractiveObject::update(dt);
  mShineTimer += dt;
  if (mShineTimer >= kShinePeriod) {
    mShineTimer = 0;
    if (isColdIcicle())
      if (Orvane::Sprite* icicle = _foregroundSprite(1)) icicle->playAnimation("ICICLE_SHINE");
  }
  if (mShowGlow) _glow(dt);
  _emit(dt);
}

void IcyHot::_glow(float dt) {
  mGlowPhase += mGlowRising ? dt : -dt;
  if (mGlowRising && mGlowPhase >= kGlowTop) {
    mGlowPhase = kGlowTop;
    mGlowRising = false;
  } else if (!mGlowRising && mGlowPhase <= 0) {
    mGlowPhase = 0;
    mGlowRising = true;
  }
  // The phase runs from 0 to 5 and back, which takes the sine from -1 to 1: 0 gives 128, 2.5 about
  // 160 and 5 about 192. A full breath lasts ten seconds.
  const int v = int(160.0f + 32.0f * std::sin(mGlowPhase * 0.6283185f - 1.570796f));
  if (Orvane::Sprite* glow = _foregroundSprite(0)) glow->setTint(Orvane::Color(v, v, v, v));
}

// Never more than is queued, whatever the rate says; a full water set keeps the rest queued
// until a later step.
void IcyHot::_emit(float dt) {
  mEmissionAccumulator += float(mParticlesPerSecond) * dt;
  const float whole = std::floor(mEmissionAccumulator);
  // The whole part is spent even when fewer drops are queued, so a quiet spell does not end in a
  // burst.
  mEmissionAccumulator -= whole;
  const size_t n = size_t(std::min(double(whole), double(mEmissionQueue.size())));
  // Declared outside the loop because _emitOne leaves it alone when no range matches: that drop
  // reuses the offset of the one before it in this step, or (0, 0) if it is the first.
  Orvane::Vector2 offset(0, 0);
  for (size_t emitted = 0; emitted < n && !mEmissionQueue.empty(); ++emitted) {
    if (!_emitOne(mEmissionQueue.front(), offset, dt)) return;
    --mPendingCount;
    mEmissionQueue.pop_front();
  }
}

bool IcyHot::_emitOne(int fluid, Orvane::Vector2& offset, float dt) {
  const int pick = ObjectHelpers::findProbabilityRange(mSpawnRanges, std::rand() % 100);
  if (pick >= 0) offset = mSpawnOffsets[size_t(pick)];
  Orvane::Vector2 spawn =
      getWorldPosition() + Orvane::VectorTools::rotate(offset * getWorldScale(), getWorldAngle());
  // The shift is applied after the rotation, so the spread runs along world x at any object angle.
  // Where RAND_MAX is 2^31 - 1, its size runs from 0 to mOffsetVariation; the second draw picks
  // the side.
  if (mOffsetVariation != 0) {
    const float shift = mOffsetVariation * float(std::rand()) * (1.0f / 2147483648.0f);
    spawn.x += std::rand() % 100 < 50 ? -shift : shift;
  }
  _makeRoom(spawn, fluid);
  // The previous position has the higher y, so the drop starts towards lower y however the object
  // is turned.
  const Orvane::Vector2 previous = spawn + Orvane::Vector2(0, mParticleSpeed * dt);
  const int index =
      mFluids ? mFluids->addParticle(fluid, ZC::FluidDescriptions[fluid].mass, spawn, previous, 0) : -1;
  if (index < 0) return false;
  mRecentParticles.push(ParticleDescription(fluid, index));
  return true;
}

// Recent drops sitting on the spawn point move off it along the line from it.
void IcyHot::_makeRoom(const Orvane::Vector2& spawn, int fluid) {
  const float radius = ZC::FluidDescriptions[fluid].interactionRadius;
  const float radiusSqr = ZC::FluidDescriptions[fluid].interactionRadiusSqr;
  for (int pass = 0, passes = 1; pass < passes; ++pass) {
    bool moved = false;
    for (int age = 0; age < mRecentParticles.getCount(); ++age) {
      Orvane::FluidParticle* p = ObjectHelpers::particleAt(mFluids, mRecentParticles.get(age));
      if (!p) continue;
      const Orvane::Vector2 away = p->mPosition - spawn;
      const float d2 = away.lengthSquared();
      // Written as negations so that a NaN distance is skipped too. A drop exactly on the spawn
      // point has no direction to move in.
      if (!(d2 < radiusSqr) || !(d2 > 0)) continue;
      const float d = Fluids::approximateSqrt(d2);
      // With radius 1, a drop 0.25 away moves about 0.751 and ends up about 1.001 away.
      const Orvane::Vector2 shift = away * (Fluids::approximateInverseSqrt(d2) * (radius - d + kPushMargin));
      p->mPosition += shift;
      // Moving the previous position by the same shift keeps the push from adding speed.
      p->mPreviousPosition += shift;
      moved = true;
    }
    // A move in the first pass raises the total to three, which catches drops that the approximate
    // roots left inside.
    if (pass == 0 && moved) passes = 3;
  }
}

void IcyHot::draw(Orvane::SpriteBatch* batch, DrawLayer, bool, float) {
  Orvane::Sprite* glow = _foregroundSprite(0);
  Orvane::Sprite* icicle = _foregroundSprite(1);
  if (!glow || !icicle) return;
  // Sprites already batched must go out under the old blend function before it changes. The glow
  // gets its own flush below for the same reason.
  batch->flush();
  batch->start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  Orvane::GraphicsGL::setAlphaBlending(true, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
  glow->draw(batch);
  batch->flush();
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // This batch stays open on return, with premultiplied alpha blending still set for whatever is
  // drawn next.
  batch->start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  icicle->draw(batch);
}

}  // namespace Zelvo
