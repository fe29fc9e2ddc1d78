/*
 * Takes in particles, keeps the machine running while they arrive, and pours accepted ones back
 * out. addParticles sorts each delivery into refused, fatal or accepted; an accepted one refreshes
 * the feed timer, raises the count that getParticleData reads and resets, and may join the
 * emission queue. update then runs the base step, the timer, the gear and the emission in that
 * order, so the gear turns by the timer already reduced for this step.
 */
#include "world/objects/Generator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fluids/Fluids.h"
#include "settings/GameSettings.h"
#include "Math/VectorTools.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const float kGearSpeed = 5.0f;

}  // namespace

Generator::Generator(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, false, false) {
  mType = IOT_Generator;
}

void Generator::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  _readSpriteIndex(p, "GearSpriteIndex", mGearSpriteIndex);
  if (const Orvane::Property* fluids = p.getValueForKey("AllowedFluids")) {
    // A present key replaces the whole set. An empty list therefore leaves a generator that
    // accepts nothing.
    mAcceptedFluids.clear();
    for (const std::string& word : Orvane::StringHelper::split(fluids->asString(), ' '))
      if (!word.empty()) mAcceptedFluids.insert(ZC::stringToFluidType(word));
  }
  // The spawn offset doubles as the switch for pouring out: without one, accepted particles are
  // counted but not queued.
  if (_readFiniteVector(p, "SpawnOffset", mSpawnOffset)) mReEmit = true;
  _readFiniteFloat(p, "ParticleSpeed", mParticleSpeed);
  float perSecond = 0;
  // Clamped before the cast, because converting a float outside the range of int is undefined;
  // 3.0e9 becomes 1000000.
  if (_readFiniteFloat(p, "ParticlesPerSecond", perSecond))
    mParticlesPerSecond = int(std::max(-1.0e6f, std::min(1.0e6f, perSecond)));
  _readFiniteVector(p, "SpawnDirection", mSpawnDirection);
  if (const Orvane::Property* sprites = p.getValueForKey("GeneratorSprites")) {
    for (const std::string& word : Orvane::StringHelper::split(sprites->asString(), ' ')) {
      if (word.empty()) continue;
      int index = -1;
      // %i follows C prefixes, so 010 means 8 and 0x10 means 16. A word that is no number leaves
      // index at -1.
      std::sscanf(word.c_str(), "%i", &index);
      if (_foregroundSprite(index))
        mMeterSprites.insert(index);
      else
        Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                               "level object '%s': GeneratorSprites %d names no sprite; ignored\n", getName(),
                               index);
    }
  }
  _initFinished();
}

void Generator::_initFinished() {}

bool Generator::_accepts(int fluid, float temperature) const {
  if (mAcceptedFluids.count(ZC::FluidType(fluid)) == 0) return false;
  // An accepted water particle passes at any temperature; the setting below judges only the other
  // fluids.
  if (fluid == ZC::FT_WATER) return true;
  switch (mTemperatureSetting) {
    case TS_Neutral:
      return temperature == 0;
    case TS_Hot:
      return temperature > 0;
    case TS_Cold:
      return temperature < 0;
    default:
      return true;
  }
}

bool Generator::addParticles(int fluid, int count, float temperature) {
  if (fluid < 0 || fluid >= ZC::NUM_FLUID_TYPES) return false;
  // Tested before _accepts, so a refused fluid goes back unused and cannot kill the machine, even
  // when it is missing from mAcceptedFluids.
  if (mRefusedFluids.count(ZC::FluidType(fluid))) return false;
  if (!_accepts(fluid, temperature)) {
    if (!mKilled) _kill(temperature);
    return true;
  }
  if (mKilled) return false;
  // Set, not added up: a steady flow holds the timer at two door durations, and once it stops the
  // gear gets one at full speed and one slowing down.
  mFeedTimer = 2 * ZC::MOMENTARY_DOOR_DURATION;
  mParticleCount += count;
  mIsOn = true;
  if (mReEmit)
    for (int i = 0; i < count; ++i) mEmissionQueue.push_back(fluid);
  if (GameSettings::currentStoryline == ZC::SL_VROON && mWorld) mWorld->setJustAddedParticleToGenerator(true);
  return true;
}

void Generator::_kill(float temperature) {
  mKilled = true;
  // Only the sign of the temperature decides, so a wrong fluid that is also hot counts as a heat
  // kill. Exactly 0 gives GOO_KILL.
  mKillValue = temperature > 0 ? 1.0f : temperature < 0 ? -1.0f : 0.0f;
  _playOnMeters(temperature > 0 ? "HEAT_KILL" : temperature < 0 ? "COLD_KILL" : "GOO_KILL");
}

void Generator::_playOnMeters(const std::string& name) {
  for (int index : mMeterSprites)
    if (Orvane::Sprite* sprite = _foregroundSprite(index)) sprite->playAnimation(name);
}

int Generator::getParticleData() {
  const int n = mParticleCount;
  mParticleCount = 0;
  return n;
}

int Generator::nextFluidInQueue() const {
  return mEmissionQueue.empty() ? -1 : mEmissionQueue.front();
}

void Generator::playRandomMeterAnimation(bool win) {
  for (int index : mMeterSprites) {
    // Drawn before the sprite check, so a missing sprite still uses up one number.
    const int r = std::rand();
    Orvane::Sprite* sprite = _foregroundSprite(index);
    if (!sprite) continue;
    sprite->playAnimation((win ? "WIGGLE_WIN_" : "WIGGLE_") +
                          Orvane::StringHelper::intToStr(win ? r % 2 : r % 4));
  }
}

void Generator::update(float dt) {
  InteractiveObject::update(dt);
  if (mIsOn) {
    mFeedTimer -= dt;
    if (mFeedTimer <= 0) mIsOn = false;
  }
  _spinGear(dt);
  _emit(dt);
}

// Full speed while fed, slowing down over the last second of the feed timer.
void Generator::_spinGear(float dt) {
  Orvane::Sprite* gear = _foregroundSprite(mGearSpriteIndex);
  if (!gear || !(mFeedTimer > 0 || mIsOn)) return;
  const float s =
      mFeedTimer > 0 ? kGearSpeed * std::min(mFeedTimer / ZC::MOMENTARY_DOOR_DURATION, 1.0f) : 0.0f;
  gear->applyAngleOffset(s * dt);
}

void Generator::_emit(float dt) {
  const float acc = mEmissionAccumulator + float(mParticlesPerSecond) * dt;
  const int n = int(acc);
  // The whole part is spent even when the queue is empty, so idle time saves up no burst. At 30
  // per second and steps of 1/60 s, every second step yields one particle.
  mEmissionAccumulator = acc - float(n);
  if (mEmissionQueue.empty() || n < 1) return;
  if (!mFluids) {
    mFluids = mWorld ? mWorld->mFluids : nullptr;
    return;
  }
  const float angle = getWorldAngle();
  const Orvane::Vector2 scale = getWorldScale();
  // The offset is scaled in the object's own axes first and then rotated; the other order would
  // skew it under uneven scale.
  const Orvane::Vector2 spawn =
      getWorldPosition() +
      Orvane::VectorTools::rotate(Orvane::Vector2(mSpawnOffset.x * scale.x, mSpawnOffset.y * scale.y), angle);
  // Serves as the particle's previous position, one step behind spawn, so the gap carries the
  // speed. The direction is not normalised here: (1, 1) at speed 1 gives a gap of about 1.41 * dt.
  const Orvane::Vector2 back =
      spawn - Orvane::VectorTools::rotate(mSpawnDirection, angle) * (mParticleSpeed * dt);
  for (int i = 0; i < n && !mEmissionQueue.empty(); ++i) {
    const int fluid = mEmissionQueue.front();
    // A full set keeps the particle waiting instead of losing it.
    if (mFluids->addParticle(fluid, ZC::FluidDescriptions[fluid].mass, spawn, back, 0) < 0) return;
    mEmissionQueue.pop_front();
  }
}

}  // namespace Zelvo
