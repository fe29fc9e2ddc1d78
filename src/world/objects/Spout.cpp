/*
 * Moves fluid particles through a mouth, out of a queue or into a drain. Supply arrives by level
 * properties or addParticles and waits in mParticleQueue; update works out whether the mouth is
 * free, then _emit takes entries at a fixed rate and hands them to the fluids or a balloon. Drains
 * work the other way: particleHasCollided swallows a particle or relays it to a connected spout
 * and the first generator. An endless supply is one queue entry that is not removed, so mInfinite
 * and the queue must change together. The particlinator only consumes its queue, shows it by
 * animation and explodes after black ooze has broken it.
 */
#include "world/objects/Spout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "world/objects/FluidConverter.h"
#include "fluids/Fluids.h"
#include "world/objects/Generator.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "Math/VectorTools.h"
#include "world/objects/ObjectHelpers.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const float kSpoutDegreesToRadians = 0.017453292f;
const float kSpoutPi = 3.14159265f;
// 135 degrees, reached in half a second at kValveSpeed.
const float kValveOpenAngle = 0.75f * kSpoutPi;
const float kValveSpeed = 1.5f * kSpoutPi;
// Seconds the shoot animation lasts after the latest particles came in.
const float kShootTime = 0.5f;
const int kTouchDownSound = 90;
const int kTouchUpSound = 91;
const int kParticlinatorSound = 350;
const float kParticlinatorBlastPower = 4000.0f;
// Pushing one particle aside can bring it near the spawn point again or leave it still too close,
// hence several passes with a fixed limit.
const int kMakeRoomPasses = 3;
const float kMakeRoomMargin = 0.001f;
// No level queues more; a larger threshold in level data would let one count claim gigabytes.
const int kMaxQueueThreshold = 1000000;

typedef Orvane::PropertyList List;

// A missing key returns false and leaves out untouched, so the caller's default survives.
bool readInt(const List& list, const char* key, int& out) {
  const Orvane::Property* p = list.getValueForKey(key);
  if (!p) return false;
  out = p->asInt();
  return true;
}

// Empty words are dropped, so doubled spaces do not shift the positions by which
// _readParticlinator pairs its lists.
std::vector<std::string> words(const List& list, const char* key) {
  std::vector<std::string> out;
  const Orvane::Property* p = list.getValueForKey(key);
  if (!p) return out;
  for (const std::string& word : Orvane::StringHelper::split(p->asString(), ' '))
    if (!word.empty()) out.push_back(word);
  return out;
}

std::set<ZC::FluidType> fluidSet(const std::vector<std::string>& names) {
  std::set<ZC::FluidType> out;
  for (const std::string& name : names) out.insert(ZC::stringToFluidType(name));
  return out;
}

// A list that is too short gives an empty name, which showAnimation ignores.
std::string wordAt(const std::vector<std::string>& list, size_t i) {
  return i < list.size() ? list[i] : std::string();
}

// Fluid numbers index arrays of NUM_FLUID_TYPES entries, so anything outside that range has to be
// refused first.
bool validFluid(int fluid) {
  return fluid >= 0 && fluid < ZC::NUM_FLUID_TYPES;
}

// Plays name on the sprite unless it shows that animation already.
void showAnimation(Orvane::Sprite* sprite, const std::string& name) {
  if (!sprite || name.empty()) return;
  const Orvane::SharedPtr<Orvane::SpriteAnimation>& current = sprite->getCurrentAnimation();
  // _updateParticlinator asks for its animation on every update; playing it again each time would
  // keep it at its start.
  if (current && current->getName() == name) return;
  sprite->playAnimation(name);
}

void playSound(int group) {
  Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
}

}  // namespace

Spout::Spout(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, Fluids* fluids)
    : InteractiveObject(position, angle, scale, true, false), mRecentParticles(3), mFluids(fluids) {
  mType = IOT_Spout;
}

Spout::~Spout() {
  _deleteEmitter();
  // Sprites share this callback and it holds a plain pointer to the spout, so it is unbound before
  // the spout goes.
  if (mSpriteEventReceiver) mSpriteEventReceiver->unbind();
  mRecentParticles.setCapacity(0);
}

void Spout::_deleteEmitter() {
  if (!mParticleEmitter) return;
  // The parent must forget the emitter before it is deleted, or it would keep a dangling child.
  if (mParticleEmitter->getParent()) mParticleEmitter->getParent()->removeChild(mParticleEmitter);
  delete mParticleEmitter;
  mParticleEmitter = nullptr;
}

// Made on first use and then shared by all sprites, which leaves the destructor one callback to
// unbind.
Orvane::SharedPtr<Orvane::Callback> Spout::_spriteEventReceiver() {
  if (!mSpriteEventReceiver)
    mSpriteEventReceiver = Orvane::SharedPtr<Orvane::MemberCallback<Spout> >(
        new Orvane::MemberCallback<Spout>(this, &Spout::_particlinatorSpriteCallback));
  return Orvane::static_pointer_cast<Orvane::Callback>(mSpriteEventReceiver);
}

void Spout::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  if (const Orvane::Property* type = p.getValueForKey("SpoutType")) {
    const std::string text = Orvane::StringHelper::toLower(type->asString());
    const char* const names[] = {"openspout", "touchspout", "drain", nullptr, "portalspout", "particlinator"};
    // A name's place in the list is its type value. The empty slot matches no text, and a text
    // that is not listed stays a relay drain.
    mSpoutType = SPT_RelayDrain;
    for (int i = 0; i <= SPT_Particlinator; ++i)
      if (names[i] && text == names[i]) mSpoutType = i;
    // A touch spout starts off and waits for a finger; the other types start on.
    mInteractive = mSpoutType == SPT_TouchSpout;
    mIsOn = mSpoutType != SPT_TouchSpout;
  }
  _readFiniteFloat(p, "ExpulsionAngle", mExpulsionAngle, kSpoutDegreesToRadians);
  _readFiniteFloat(p, "ExpulsionAngleVariation", mExpulsionAngleVariation, kSpoutDegreesToRadians);
  _readFiniteFloat(p, "ParticleSpeed", mParticleSpeed);
  _readFiniteFloat(p, "SprinklerWidth", mSprinklerWidth);
  readInt(p, "SprinklerSteps", mSprinklerSteps);
  int flag = 0;
  if (readInt(p, "LegacySprinkler", flag)) mLegacySprinkler = flag != 0;
  _readFiniteVector(p, "OffsetToMouth", mMouthOffset);
  _readFiniteFloat(p, "OffsetVariation", mOffsetVariation);
  // The key is phrased the other way round: 0 means the hole is cut.
  if (readInt(p, "NoCutHole", flag)) mCutHole = flag == 0;
  if (const Orvane::Property* temperature = p.getValueForKey("FluidTemperature")) {
    const std::string text = Orvane::StringHelper::toLower(temperature->asString());
    const char* const names[] = {"normal", "hot", "cold", "any"};
    // The place in the list is the stored setting: 0 normal, 1 hot, 2 cold, 3 any. Other texts
    // leave it unchanged.
    for (int i = 0; i < 4; ++i)
      if (text == names[i]) mFluidTemperature = i;
  }
  // Before the supply, so that a level's own threshold cuts its own count.
  if (readInt(p, "ParticleQueueThreshold", mParticleQueueThreshold) &&
      mParticleQueueThreshold > kMaxQueueThreshold) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "spout '%s': queue threshold %d cut to %d\n",
                           getName(), mParticleQueueThreshold, kMaxQueueThreshold);
    mParticleQueueThreshold = kMaxQueueThreshold;
  }
  // Comes after FluidTemperature, because the queued particles get their temperature from that
  // setting.
  _readSupply(p);
  readInt(p, "ParticlesPerSecond", mParticlesPerSecond);
  if (readInt(p, "Goal", flag)) {
    // A Goal of 0 does not clear a goal set earlier.
    if (flag != 0) mGoal = true;
    if (const Orvane::Property* preset = p.getValueForKey("GoalPreset")) mGoalPreset = preset->asString();
  }
  _readSpriteIndex(p, "ValveIndex", mValveIndex);
  if (_readSpriteIndex(p, "DrainSprite", mDrainSprite) && mDrainSprite >= 0)
    _foregroundSprite(mDrainSprite)->setEventCallback(_spriteEventReceiver());
  // Comes after OffsetToMouth, since the emitter is placed at the mouth.
  _readEmitter(p);
  // A key that is present replaces the whole set, even with an empty one.
  if (p.keyExists("AllowedFluids")) mAllowedFluids = fluidSet(words(p, "AllowedFluids"));
  if (p.keyExists("BlockedFluids")) mBlockedFluids = fluidSet(words(p, "BlockedFluids"));
  _readParticlinator(p);
}

// Without a FluidType the supply stays as it was and NumberParticles is not read.
void Spout::_readSupply(const Orvane::PropertyList& p) {
  const Orvane::Property* type = p.getValueForKey("FluidType");
  if (!type) return;
  mFluidType = ZC::stringToFluidType(type->asString());
  // Oil is made cold and burning oil hot, whatever FluidTemperature said.
  if (mFluidType == ZC::FT_OIL) mFluidTemperature = 2;
  if (mFluidType == ZC::FT_BURNINGOIL) mFluidTemperature = 1;
  const float temperature = mFluidTemperature == 2   ? -ZC::TEMP_THRESHOLD
                            : mFluidTemperature == 1 ? ZC::TEMP_THRESHOLD
                                                     : 0.0f;
  int count = -1;
  readInt(p, "NumberParticles", count);
  // A missing NumberParticles counts as -1, an endless supply. 1 or more goes through addParticles
  // and its checks; 0 or another negative number ends an endless supply.
  if (count == -1) {
    setInfiniteParticles(mFluidType, true, temperature);
  } else if (count >= 1) {
    addParticles(mFluidType, count, temperature);
  } else if (mInfinite) {
    mInfinite = false;
    // Takes out the one entry that stood for the endless supply.
    if (!mParticleQueue.empty()) mParticleQueue.pop_front();
  }
}

void Spout::_readEmitter(const Orvane::PropertyList& p) {
  const Orvane::Property* file = p.getValueForKey("ParticleEmitter");
  if (!file) return;
  // Reading the key again replaces the emitter, so the old one is deleted first.
  _deleteEmitter();
  mParticleEmitter = new Orvane::ParticleEmitter(0);
  mParticleEmitter->loadFromXML(file->asString(), Orvane::SharedPtr<Orvane::Callback>());
  addChild(mParticleEmitter);
  mParticleEmitter->setLocalPosition(mMouthOffset);
  // The emitter is turned by 180 degrees unless the level gives another angle.
  float angle = kSpoutPi;
  _readFiniteFloat(p, "EmitterAngle", angle, kSpoutDegreesToRadians);
  mParticleEmitter->setLocalAngle(angle);
}

// The k-th name of each list belongs to the k-th index of this reading.
void Spout::_readParticlinator(const Orvane::PropertyList& p) {
  const std::vector<std::string> indices = words(p, "ParticlinatorSprites");
  if (indices.empty()) return;
  const std::vector<std::string> idle = words(p, "IdleAnimation"), shoot = words(p, "ShootAnimation"),
                                 breaking = words(p, "BreakAnimation");
  for (size_t k = 0; k < indices.size(); ++k) {
    // A word that is no number leaves -1. An index without a sprite is skipped but still uses up
    // its place k, so the names after it stay paired with their own sprites.
    int index = -1;
    std::sscanf(indices[k].c_str(), "%i", &index);
    Orvane::Sprite* sprite = _foregroundSprite(index);
    if (!sprite) {
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                             "spout '%s': ParticlinatorSprites %d names no sprite; ignored\n", getName(),
                             index);
      continue;
    }
    sprite->setEventCallback(_spriteEventReceiver());
    mParticlinatorPieces.push_back({index, wordAt(idle, k), wordAt(shoot, k), wordAt(breaking, k)});
  }
}

// Returns whether the spout took the delivery, not whether every particle fitted. Callers such as
// _relay remove their own particle on true.
bool Spout::addParticles(int fluid, int count, float temperature) {
  if (mFlaggedForRemoval || !validFluid(fluid)) return false;
  const bool particlinator = mSpoutType == SPT_Particlinator;
  // A particlinator accepts particles even when it is off or blocked; other spouts refuse them,
  // and also when the queue is full.
  if (!particlinator && (!mIsOn || int(mParticleQueue.size()) >= mParticleQueueThreshold || mMouthBlocked))
    return false;
  // Black ooze is swallowed without being queued. The break animation it starts leads to the
  // explosion in _particlinatorSpriteCallback.
  if (particlinator && fluid == ZC::FT_BLACKOOZE) {
    _breakPieces();
    mIsOn = false;
    return true;
  }
  if (mIntakeCallback) {
    ParticleIntakeData intake = {this, fluid, count};
    // The local copy keeps the callback alive if its handler replaces mIntakeCallback. The handler
    // may also change the count, and 0 refuses the delivery.
    const Orvane::SharedPtr<Orvane::Callback> callback = mIntakeCallback;
    callback->invoke(&intake);
    count = intake.count;
    if (count == 0) return false;
  }
  // Counted particles replace an endless supply: its standing entry goes before the new ones are
  // queued.
  if (mInfinite) {
    mInfinite = false;
    if (!mParticleQueue.empty()) mParticleQueue.pop_front();
  }
  // With a threshold of 100 and 98 waiting, a delivery of 5 queues 2, drops 3 with a warning and
  // still returns true.
  const int room = std::max(0, mParticleQueueThreshold - int(mParticleQueue.size()));
  if (count > room)
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                           "spout '%s': %d particles cut to %d at the queue threshold\n", getName(), count,
                           room);
  const QueuedParticle entry = {fluid, temperature};
  for (int i = 0; i < std::min(count, room); ++i) mParticleQueue.push_back(entry);
  if (count <= 0) return true;
  mShootTimer = kShootTime;
  // The flag limits the sound to the first delivery.
  if (particlinator && !mParticlinatorSoundPlayed) {
    playSound(kParticlinatorSound);
    mParticlinatorSoundPlayed = true;
  }
  return true;
}

// Always empties the queue first. With infinite false the spout is left without supply, and the
// fluid and temperature are not used.
void Spout::setInfiniteParticles(int fluid, bool infinite, float temperature) {
  mInfinite = infinite;
  mParticleQueue.clear();
  if (infinite) mParticleQueue.push_back({fluid, temperature});
}

// The offset is scaled before it is rotated, so the scale acts along the spout's own axes.
// distance goes further out along the same line.
Orvane::Vector2 Spout::getWorldMouthPosition(float distance) {
  const Orvane::Vector2 scale = getWorldScale();
  const Orvane::Vector2 m = Orvane::VectorTools::rotate(
      Orvane::Vector2(mMouthOffset.x * scale.x, mMouthOffset.y * scale.y), getWorldAngle());
  return getWorldPosition() + m + Orvane::VectorTools::unitOrSelf(m) * distance;
}

// A converter decides the fluid at the moment of output, so the queue keeps the fluid that was
// delivered.
int Spout::emittedFluid(int f) const {
  return mConverter ? mConverter->getCurrentFluid() : f;
}

// The fluid this spout adds to the world's tables, or -1 for none: a blocked or empty spout, or a
// type that is neither a touch spout nor an endless open one.
int Spout::tableFluid() const {
  if (mMouthBlocked || mParticleQueue.empty()) return -1;
  if (mSpoutType != SPT_TouchSpout && !(mSpoutType == SPT_OpenSpout && mInfinite)) return -1;
  const int fluid = mParticleQueue.front().fluid;
  return validFluid(fluid) ? fluid : -1;
}

void Spout::update(float dt) {
  InteractiveObject::update(dt);
  const bool pours = mSpoutType == SPT_OpenSpout || mSpoutType == SPT_PortalSpout;
  // A valid timer overrides mIsOn on each update, so other changes to it last only until the next
  // one.
  if (pours && mTimerIndex >= 0 && size_t(mTimerIndex) < mTimers.size())
    mIsOn = mTimers[size_t(mTimerIndex)].on;
  // Drains are left out, so the block that _relay sets on a mouth is not cleared here.
  if (pours || mSpoutType == SPT_TouchSpout) {
    const bool wasBlocked = mMouthBlocked;
    _updateBlocked();
    _reportSpoutFluid();
    // The tables are rebuilt just when the mouth opens or closes, and after mMouthBlocked has its
    // new value, because tableFluid reads it.
    if (wasBlocked != mMouthBlocked && mWorld) {
      if (mSpoutType == SPT_TouchSpout)
        _rebuildSpoutFluids(mWorld->mTouchSpoutFluids, SPT_TouchSpout);
      else if (mInfinite)
        _rebuildSpoutFluids(mWorld->mEndlessSpoutFluids, SPT_OpenSpout);
    }
  }
  if (mIsOn && !mMouthBlocked) {
    _emit(dt);
    if (mSpoutType == SPT_Particlinator) _updateParticlinator(dt);
  }
  // Runs for a closed spout too, as the valve still has to turn back.
  _updateValve(dt);
  if (mParticleEmitter) mParticleEmitter->update(dt);
}

// Blocked when any of the nine cells around the mouth holds material.
void Spout::_updateBlocked() {
  // Starts as free on each call, so a mouth opens again when the material around it is gone;
  // without a world or grid it counts as free.
  mMouthBlocked = false;
  if (!mWorld || !mWorld->mGrid) return;
  const Orvane::Vector2 mouth = getWorldMouthPosition(0);
  const float w = std::fabs(mWorld->mGrid->mCellWidth), h = std::fabs(mWorld->mGrid->mCellHeight);
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      if (mWorld->getMaterialForPosition(mouth + Orvane::Vector2(float(j) * w, float(i) * h)) == ZC::MT_EMPTY)
        continue;
      mMouthBlocked = true;
      return;
    }
  }
}

// Sets flags and clears none. It goes by the fluid from the level data, not by the queue or the
// converter.
void Spout::_reportSpoutFluid() {
  if (!mWorld) return;
  if (mFluidType == ZC::FT_BLACKOOZE && mFluidTemperature == 0) mWorld->mSpoutBlackOoze = true;
  if (mFluidType == ZC::FT_TOXICWATER) mWorld->mSpoutToxicWater = true;
  if (mFluidType == ZC::FT_BURNINGOIL) mWorld->mSpoutBurningOil = true;
  if (mFluidType == ZC::FT_OIL) mWorld->mSpoutOil = true;
}

// Filled anew from all spouts, because another spout may still supply the fluid this one has
// stopped giving. table must hold NUM_FLUID_TYPES entries.
void Spout::_rebuildSpoutFluids(bool* table, int type) {
  std::fill(table, table + ZC::NUM_FLUID_TYPES, false);
  for (const InteractiveObject* object : mWorld->mObjects) {
    if (object->mType != IOT_Spout) continue;
    const Spout* spout = static_cast<const Spout*>(object);
    const int fluid = spout->mSpoutType == type ? spout->tableFluid() : -1;
    if (fluid >= 0) table[fluid] = true;
  }
}

void Spout::_emit(float dt) {
  // The fraction is carried over. At 100 per second and 1/60 s, the first update gives 1.67, so 1
  // goes out and 0.67 stays; the next gives 2.33 and sends 2.
  const float acc = mEmissionAccumulator + float(mParticlesPerSecond) * dt;
  const int n = int(acc);
  mEmissionAccumulator = acc - float(n);
  const bool emits =
      mSpoutType == SPT_OpenSpout || mSpoutType == SPT_TouchSpout || mSpoutType == SPT_PortalSpout;
  for (int taken = 0; taken < n && !mParticleQueue.empty(); ++taken) {
    // A particle that can go nowhere stays queued and ends the step.
    if (emits && !(mBalloon ? _fillBalloon(mParticleQueue.front()) : _emitParticle(mParticleQueue.front(), dt)))
      return;
    if (!mInfinite) mParticleQueue.pop_front();
  }
}

bool Spout::_emitParticle(const QueuedParticle& entry, float dt) {
  if (!mFluids) return false;
  const float phi0 = getWorldAngle() + mExpulsionAngle;
  const float phi = phi0 + _randomSpread(mExpulsionAngleVariation);
  float side = _randomSpread(mOffsetVariation);
  if (mSprinklerWidth != 0) side = _sprinklerOffset();
  const Orvane::Vector2 normal(std::sin(phi0), std::cos(phi0));
  const float length = normal.length();
  // At right angles to the aim: for phi0 = 0 the aim is (1, 0) and this is (0, 1). The side offset
  // therefore spreads the start along the mouth, while phi spreads the direction.
  const Orvane::Vector2 across(-normal.x, normal.y);
  const Orvane::Vector2 mouth = getWorldMouthPosition(0);
  const Orvane::Vector2 p = mouth + (length > 1e-8f ? across * (side / length) : across * side);
  const Orvane::Vector2 direction(std::cos(phi), std::sin(phi));
  // Must come before the particle is added, while the spawn point can still be cleared.
  _makeRoom(p, direction);
  const int fluid = emittedFluid(entry.fluid);
  // The previous position lies one step behind the new one, which gives the particle its starting
  // speed.
  const int index = mFluids->addParticle(fluid, ZC::FluidDescriptions[fluid].mass, p,
                                         p - direction * (mParticleSpeed * dt), entry.temperature);
  if (index < 0) return false;
  // Recorded after success, so the next calls of _makeRoom know which particles may still be near
  // the mouth.
  mRecentParticles.push(ParticleDescription(fluid, index));
  ++mEmittedCount;
  _report(mouth, fluid, entry.temperature);
  return true;
}

// range times a draw in [0, 1), negative half of the time; no draw for a range of 0.
float Spout::_randomSpread(float range) const {
  if (range == 0) return 0;
  // The factor is 1 / 2^31, which fits a RAND_MAX of 2^31 - 1.
  float value = range * float(std::rand()) * (1.0f / 2147483648.0f);
  if (std::rand() % 100 <= 49) value = -value;
  return value;
}

// Fewer steps than the divisor needs leave the offset at 0.
float Spout::_sprinklerOffset() {
  const int divisor = mSprinklerSteps - 1 + (mLegacySprinkler ? 1 : 0);
  // This also protects the remainder below, since a positive divisor means at least one step.
  if (divisor <= 0) return 0;
  // Width 20 and 5 steps give -10, -5, 0, 5, 10. The legacy form divides by 5 instead of 4 and
  // gives -10, -6, -2, 2, 6, so it does not reach the far edge.
  const float offset = mSprinklerWidth * (float(mSprinklerStep) / float(divisor) - 0.5f);
  mSprinklerStep = (mSprinklerStep + 1) % mSprinklerSteps;
  return offset;
}

// A particle sitting on the spawn point goes the way the new one leaves.
void Spout::_makeRoom(const Orvane::Vector2& p, const Orvane::Vector2& direction) {
  for (int pass = 0; pass < kMakeRoomPasses; ++pass) {
    bool moved = false;
    for (int age = 0; age < mRecentParticles.getCount(); ++age) {
      const ParticleDescription& recent = mRecentParticles.get(age);
      Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(recent.fluid);
      // The index was stored when the particle was made, so it is checked against the set's
      // present size.
      if (!set || recent.index < 0 || size_t(recent.index) >= set->mParticles.size()) continue;
      Orvane::FluidParticle& particle = set->mParticles[size_t(recent.index)];
      const Orvane::Vector2 away = particle.mPosition - p;
      const float d2 = away.lengthSquared();
      if (!particle.mAlive || !(d2 < ZC::H_DISTANCE_SQR)) continue;
      const float d = std::sqrt(d2);
      // Roughly doubles the distance: 0.1 becomes 0.201, then 0.403, then 0.807 over the three
      // passes. At distance 0 there is no direction to push in, so the new particle's is used.
      const Orvane::Vector2 shift = (d > 0 ? away / d : direction) * (d + kMakeRoomMargin);
      particle.mPosition += shift;
      // Moving both positions alike shifts the particle without changing its speed.
      particle.mPreviousPosition += shift;
      moved = true;
    }
    if (!moved) return;
  }
}

void Spout::_report(const Orvane::Vector2& position, int fluid, float temperature) {
  if (!mActivityCallback) return;
  SpoutCallbackData data = {this, 1, position, fluid, temperature, mMute, mConverter, hasVacuum()};
  // The copy keeps the callback alive should its handler replace mActivityCallback.
  const Orvane::SharedPtr<Orvane::Callback> callback = mActivityCallback;
  callback->invoke(&data);
}

void Spout::draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  InteractiveObject::draw(batch, layer, debug, lineWidth);
  if (mParticleEmitter) mParticleEmitter->draw(batch);
}

void Spout::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                bool& removeParticle) {
  removeParticle = false;
  // Only a drain that is on takes particles, and not through its vacuum shape. The other cases are
  // ordinary collisions and the particle stays.
  if (!mIsOn || shapeIndex == mVacuumShapeIndex ||
      (mSpoutType != SPT_Drain && mSpoutType != SPT_RelayDrain)) {
    _handleCollision(fluids, particle, shapeIndex);
    return;
  }
  if (mSpoutType == SPT_Drain)
    removeParticle = true;
  else
    _relay(particle, removeParticle);
  // Counts what the drain took, also when _relay removed it without passing it on.
  if (removeParticle) ++mAbsorbedCount;
}

// Leaves removeParticle false when nobody takes the particle, so it stays in the world and can be
// offered at its next collision.
void Spout::_relay(const ParticleDescription& particle, bool& removeParticle) {
  Orvane::FluidParticleSet* set = mFluids ? mFluids->getParticlesForFluid(particle.fluid) : nullptr;
  if (!set || particle.index < 0 || size_t(particle.index) >= set->mParticles.size()) return;
  const float temperature = set->mParticles[size_t(particle.index)].mTemperature;
  if (particle.fluid == ZC::FT_BLACKOOZE && hasVacuum()) {
    if (!mMouthBlocked) {
      // Also makes addParticles refuse further deliveries to this drain. The test above lets the
      // break and the callback happen once per block.
      mMouthBlocked = true;
      _breakPieces();
      mVacuumOn = false;
      if (mVacuumStateCallback) {
        ActiveStateCallbackData data = {this, 1, false};
        const Orvane::SharedPtr<Orvane::Callback> callback = mVacuumStateCallback;
        callback->invoke(&data);
      }
    }
    // The ooze is removed even if no spout or generator takes it below.
    removeParticle = true;
  }
  // A draw from 0 to 99 against the shares; -1 means it fell outside all of them. mShareRanges and
  // mConnectedSpouts use the same index.
  const int pick = ObjectHelpers::findProbabilityRange(mShareRanges, std::rand() % 100);
  Spout* chosen = pick >= 0 ? mConnectedSpouts[size_t(pick)] : nullptr;
  const int fluid = emittedFluid(particle.fluid);
  // A connected spout that refuses keeps the particle from the generator too; no match does not.
  if (chosen) {
    if (!chosen->addParticles(fluid, 1, temperature)) return;
    _reportRelay();
    removeParticle = true;
  }
  // Reached after a spout has accepted as well, so one particle can feed both. Just the first
  // generator is served.
  if (mGenerators.empty() || !mGenerators[0]->addParticles(fluid, 1, temperature)) return;
  _reportRelay();
  removeParticle = true;
}

void Spout::_reportRelay() {
  // One scale length below the centre when the angle is 0. The report carries fluid -1 because no
  // particle comes out here.
  const float angle = getLocalAngle(), sy = getLocalScale().y;
  _report(getWorldPosition() + Orvane::Vector2(std::sin(angle), -std::cos(angle)) * sy, -1, 0.0f);
}

void Spout::_breakPieces() {
  for (const ParticlinatorPiece& piece : mParticlinatorPieces)
    showAnimation(_foregroundSprite(piece.spriteIndex), piece.breakAnimation);
}

void Spout::_updateParticlinator(float dt) {
  // Set before the timer drops, so the emitter is still active in the update in which the shoot
  // time runs out.
  if (mParticleEmitter) mParticleEmitter->setActive(mShootTimer > 0);
  if (mShootTimer > 0) mShootTimer -= dt;
  for (const ParticlinatorPiece& piece : mParticlinatorPieces)
    showAnimation(_foregroundSprite(piece.spriteIndex),
                  mShootTimer > 0 ? piece.shootAnimation : piece.idleAnimation);
}

void Spout::_updateValve(float dt) {
  Orvane::Sprite* valve = _foregroundSprite(mValveIndex);
  if (!valve) return;
  const float target = mIsOn ? kValveOpenAngle : 0.0f, step = kValveSpeed * dt;
  const float angle = valve->getLocalAngle();
  // Clamped to the target, so a long step cannot turn the valve past it. A dt of 0.1 turns it by
  // 27 degrees.
  valve->setLocalAngle(angle < target ? std::min(angle + step, target) : std::max(angle - step, target));
}

void Spout::handleTouchDown(const Orvane::Vector2&) {
  playSound(kTouchDownSound);
  // Emission starts at the next update, provided the mouth is free and the queue holds something.
  mIsOn = true;
}

void Spout::handleTouchMoved(const Orvane::Vector2&, const Orvane::Vector2&) {}

void Spout::handleTouchUp(const Orvane::Vector2&) {
  playSound(kTouchUpSound);
  mIsOn = false;
}

bool Spout::handleLostTouch() {
  return true;
}

// A null spout is refused before its share is added, which keeps the shares and mConnectedSpouts
// in step.
void Spout::addConnectedSpout(Spout* downstream, float share) {
  if (!downstream) return;
  ObjectHelpers::appendProbabilityRange(mShareRanges, share);
  // Takes away a touch spout's own supply, so that it gives out only what is relayed to it.
  if (downstream->mSpoutType == SPT_TouchSpout) downstream->setInfiniteParticles(ZC::FT_WATER, false, 0);
  mConnectedSpouts.push_back(downstream);
}

void Spout::addGenerator(Generator* generator, bool shareSettings) {
  if (!generator) return;
  mGenerators.push_back(generator);
  // Water and steam exclude each other: a generator that accepts steam makes this spout block
  // water, and the reverse. Blocks read from the level are dropped.
  if (!generator->mAcceptedFluids.empty()) {
    mBlockedFluids.clear();
    if (generator->mAcceptedFluids.count(ZC::FT_STEAM)) mBlockedFluids.insert(ZC::FT_WATER);
    if (generator->mAcceptedFluids.count(ZC::FT_WATER)) mBlockedFluids.insert(ZC::FT_STEAM);
  }
  // Sharing comes last, so the generator receives the blocks worked out above. Empty sets are not
  // passed on and leave its own settings alone.
  if (!shareSettings) return;
  if (!mAllowedFluids.empty()) {
    generator->mAcceptedFluids = mAllowedFluids;
    generator->mTemperatureSetting = unsigned(mFluidTemperature);
  }
  if (!mBlockedFluids.empty()) generator->mRefusedFluids = mBlockedFluids;
}

bool Spout::hasGenerator(Generator* generator) const {
  return std::find(mGenerators.begin(), mGenerators.end(), generator) != mGenerators.end();
}

// Takes out the first match without deleting the generator. If it was at the front, the next one
// becomes the one _relay serves.
bool Spout::removeGenerator(Generator* generator) {
  const auto at = std::find(mGenerators.begin(), mGenerators.end(), generator);
  if (at == mGenerators.end()) return false;
  mGenerators.erase(at);
  return true;
}

// One explosion, also when several pieces end the same break animation.
void Spout::_particlinatorSpriteCallback(void* params) {
  const auto* event = static_cast<const Orvane::Sprite::SpriteEventCallbackParameters*>(params);
  if (event->event != Orvane::SpriteAnimation::EVENT_FINISHED || mParticlinatorPieces.empty() ||
      !event->animation || mFlaggedForRemoval)
    return;
  if (event->animation->getName() != mParticlinatorPieces[0].breakAnimation) return;
  // Set before the blast, so later events stop at the check above; addParticles refuses from now
  // on too.
  mFlaggedForRemoval = true;
  if (!mWorld) return;
  // Without a box the blast has no size, and a radius of 0 reaches nothing.
  const Orvane::Vector2 size = mAABB.valid ? mAABB.max - mAABB.min : Orvane::Vector2();
  // The longer side of the box is the size of the blast.
  mWorld->goExplosion(getWorldMouthPosition(0), std::max(size.x, size.y), kParticlinatorBlastPower, true,
                      false);
}

void Spout::_initFinished() {
  InteractiveObject::_initFinished();
}

}  // namespace Zelvo
