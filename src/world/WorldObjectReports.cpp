// What the world does with the reports of its level objects: effect particles, one-shot sounds,
// the loop-sound bookkeeping the step fades, lit bombs, active switches, the collected item and
// the seed-death statistic. Reports run inside the object's own update, so they only add to the
// world's lists.
#include <algorithm>
#include <cmath>

#include "world/EffectParticle.h"
#include "world/GameState.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "world/objects/BloatleVacuum.h"
#include "world/objects/Bomb.h"
#include "world/objects/Collectible.h"
#include "world/objects/Fan.h"
#include "world/objects/FluidConverter.h"
#include "world/objects/IcyHot.h"
#include "world/objects/Spout.h"
#include "world/objects/StarSeed.h"
#include "world/objects/Switch.h"
#include "world/objects/WaterBalloon.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Utilities/AchievementManager.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr float kWorldObjectReportsDegreesToRadians = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;
constexpr int kSmokeTexture = 36;
// First of kSprayVariants consecutive images: a random offset of 0 to 8 gives textures 37 to 45.
constexpr int kSprayTexture = 37;
constexpr int kSprayVariants = 9;
constexpr int kSeedGlowTexture = 76;
constexpr int kSeedSparkTexture = 77;
constexpr int kSkullTexture = 47;
constexpr int kSludgeSkullTexture = 48;
constexpr int kDropTexture = 107;
constexpr int kDropVariants = 3;
// The fluid number is added to this, so fluid 2 plays sound 82.
constexpr int kSpoutSoundBase = 80;
// Value a spout's sound slot is set to on each audible report; the one-shot plays again only once
// the slot is no longer above zero.
constexpr float kSpoutSoundTime = 0.3f;
constexpr float kSpoutVacuumSoundTime = 0.25f;
constexpr int kSeedKillsForAchievement = 20;
const char* const kSeedKillsEvent = "RubberDuckiesKilled";
const char* const kSeedKillsAchievement = "ACH_KILLBELL_CHINA";

float rnd(float low, float high) {
  return EffectParticle::uniform(low, high);
}

Orvane::Vector2 jitter(float r) {
  // x is drawn in its own statement because C++ leaves the order of argument evaluation open; two
  // draws in the constructor call could swap axes between builds.
  const float x = rnd(-r, r);
  return Orvane::Vector2(x, rnd(-r, r));
}

// A slot index from a report, checked against the slots the world keyed at construction.
template <class T>
bool inSlots(const std::vector<T>& slots, int i) {
  return i >= 0 && size_t(i) < slots.size();
}

void setFade(Orvane::ParticleSet* set, int index, float fade) {
  // Works on the particle already stored in the set, so it has to follow emit. A negative index
  // means there is no particle to change, and the set is not touched.
  if (index >= 0) set->mParticles[size_t(index)].mFadeTime = fade;
}

// A particle that stays where it is born: angle 180, gravity cleared.
EffectParticle seedParticle(const Orvane::Vector2& at, int texture, float size, float endSize, float life,
                            float spin) {
  EffectParticle p;
  // Equal positions mean zero speed. A caller that wants movement overwrites previous afterwards,
  // as the sparks of a full seed do.
  p.position = p.previous = at;
  p.angle = 180.0f;
  p.size = Orvane::Vector2(size, size);
  p.hasEndSize = true;
  p.endSize = Orvane::Vector2(endSize, endSize);
  p.lifetime = life;
  p.omega = spin;
  p.texture = texture;
  p.gravity = false;
  return p;
}

}  // namespace

// Hands out one receiver per kind of report, built on first request and then shared by all objects
// that send that kind. The receiver is built on this world's pointer, so the world must outlive
// any report sent through it.
Orvane::SharedPtr<Orvane::Callback> World::_objectReportReceiver(ObjectReport report) {
  // Indexed by the report's number, so the order here must match ObjectReport. A new kind needs
  // its entry at the same place in both.
  static const Orvane::MemberCallback<World>::Method methods[NUM_OBJECT_REPORTS] = {
      &World::_spoutStateChangeCallback,
      &World::_starSeedStateChangeCallback,
      &World::_bombStateChangeCallback,
      &World::_switchStateChangeCallback,
      &World::_collectibleCollected,
      &World::_icyHotStateChangeCallback,
      &World::_fanCallback,
      &World::_fanParticleCallback,
      &World::_bloatleVacuumCallback,
      &World::_waterBalloonCallback};
  // A reference, so that a receiver made below is kept for the next request.
  Orvane::SharedPtr<Orvane::MemberCallback<World> >& receiver = mObjectReportReceivers[report];
  if (!receiver)
    receiver = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(this, methods[report]));
  return Orvane::static_pointer_cast<Orvane::Callback>(receiver);
}

// The keyword code decides the cast, so it must agree with the object's real class; a mismatch
// would write through the wrong type. The two vacuum callbacks sit on the base class and are set
// for every object, whatever its code.
void World::_installObjectCallbacks(InteractiveObject* object, int keywordCode) {
  object->mVacuumStateCallback = _objectReportReceiver(OR_Fan);
  object->mVacuumActiveCallback = _objectReportReceiver(OR_FanParticle);
  switch (keywordCode) {
    case IOT_Spout:
      static_cast<Spout*>(object)->mActivityCallback = _objectReportReceiver(OR_Spout);
      break;
    case IOT_StarSeed:
      static_cast<StarSeed*>(object)->mStateCallback = _objectReportReceiver(OR_StarSeed);
      break;
    case IOT_Bomb:
      static_cast<Bomb*>(object)->mStateCallback = _objectReportReceiver(OR_Bomb);
      break;
    case IOT_Switch:
      static_cast<Switch*>(object)->mSwitchCallback = _objectReportReceiver(OR_Switch);
      break;
    case IOT_Collectible:
      static_cast<Collectible*>(object)->mCollectedCallback = _objectReportReceiver(OR_Collectible);
      break;
    case IOT_IcyHot:
      static_cast<IcyHot*>(object)->mCondenseCallback = _objectReportReceiver(OR_IcyHot);
      break;
    case IOT_BloatleVacuum:
      static_cast<BloatleVacuum*>(object)->mTriggerCallback = _objectReportReceiver(OR_BloatleVacuum);
      break;
    case IOT_WaterBalloon:
      static_cast<WaterBalloon*>(object)->mCallback = _objectReportReceiver(OR_WaterBalloon);
      break;
    // A fan's switch and wind reports go to the same receivers as the vacuum callbacks above, so
    // both kinds of sender must pass records of the same layout.
    case IOT_Fan:
      static_cast<Fan*>(object)->mSwitchCallback = _objectReportReceiver(OR_Fan);
      static_cast<Fan*>(object)->mWindCallback = _objectReportReceiver(OR_FanParticle);
      break;
    default:
      break;
  }
}

void World::_spoutStateChangeCallback(void* record) {
  const auto* report = static_cast<const Spout::SpoutCallbackData*>(record);
  // Spouts report while they load; none of it is play.
  if (mPendingLoads > 0) return;
  // The game state hears every report once loading is over; sound and effects below follow event 1
  // only.
  if (mGameState) mGameState->_notifySpoutActivity(report->spout);
  if (report->event != 1) return;
  const int t = report->fluid;
  if (t != -1 && !report->mute && inSlots(mSpoutSoundVolumes, t)) {
    // Plays only when the slot has run down. The next line then refills it on every report, so a
    // spout that keeps reporting does not restart its sound each time. The negated test also
    // treats a value that is not a number as run down.
    if (!(mSpoutSoundVolumes[size_t(t)] > 0.0f)) _playOnce(kSpoutSoundBase + t);
    mSpoutSoundVolumes[size_t(t)] = kSpoutSoundTime;
  }
  _spoutSpray(report->position, kSprayTexture + std::rand() % kSprayVariants);
  const FluidConverter* converter = report->converter;
  // A converter with no fluid list puffs on every such report, one with a list only while its
  // current fluid is water.
  if (converter && (converter->mFluidTypes.empty() || converter->getCurrentFluid() == ZC::FT_WATER))
    _converterPuff(converter->getWorldPosition());
  // Fluid -1 skips the spout sound above but still sets this timer, as only steam and muted
  // reports are kept out.
  if (report->hasVacuum && !report->mute && t != ZC::FT_STEAM) mSpoutVacuumSoundTimer = kSpoutVacuumSoundTime;
}

void World::_spoutSpray(const Orvane::Vector2& at, int texture) {
  EffectParticle spray;
  spray.texture = texture;
  spray.position = at;
  // The offset of up to 0.1 on each axis becomes the spray's starting speed, in the opposite
  // direction.
  spray.previous = at + jitter(0.1f);
  spray.angle = EffectParticle::randomAngle();
  const float s = rnd(0.75f, 1.25f);
  spray.size = Orvane::Vector2(s, s);
  spray.lifetime = rnd(0.75f, 1.25f);
  spray.omega = EffectParticle::angularSpeed(30, 60);
  spray.emit(mEffectParticles);
}

void World::_converterPuff(const Orvane::Vector2& at) {
  EffectParticle puff;
  puff.texture = kSmokeTexture;
  puff.position = at;
  const Orvane::Vector2 d = jitter(0.1f);
  puff.previous = at + d;
  // The angle follows the offset d, turned a quarter: d = (0.1, 0) gives 90 degrees, d = (0, 0.1)
  // gives 180. The puff itself moves along -d, since d is added to the previous position.
  puff.angle = std::atan2(d.y, d.x) / kWorldObjectReportsDegreesToRadians + 90.0f;
  const float s = rnd(1.0f, 1.75f);
  puff.size = Orvane::Vector2(s, s);
  puff.lifetime = rnd(1.0f, 1.5f);
  puff.gravity = false;
  puff.emit(mEffectParticles);
}

// Effects are made for every state, then one sound is chosen. Any state other than full or dead
// takes the default sound, just as it takes the single small glow in _seedEffects.
void World::_starSeedStateChangeCallback(void* record) {
  const auto* report = static_cast<const StarSeed::StarSeedCallbackData*>(record);
  _seedEffects(report->position, report->state, report->gnomeType);
  Orvane::SoundManager* sounds = Orvane::SoundManager::getInstancePtr();
  switch (report->state) {
    case SS_Full:
      if (report->allowedFluid == ZC::FT_STEAM)
        sounds->playSoundFromGroup(11, 1.0f, 1.0f);
      else
        sounds->playSoundFromGroup(10, 1.0f, report->allowedFluid == ZC::FT_BLACKOOZE ? 0.6f : 1.0f);
      break;
    case SS_Dead:
      sounds->playSoundFromGroup(12, 1.0f, 1.0f);
      _countSeedDeath();
      break;
    default:
      sounds->playSoundFromGroup(13, 1.0f, 1.0f);
      break;
  }
}

// A dead seed shows one skull, a full one two glows and five sparks, any other state one short
// glow.
void World::_seedEffects(const Orvane::Vector2& at, int state, int gnomeType) {
  Orvane::ParticleSet* set = mEffectParticles;
  if (state == SS_Dead) {
    const int texture = gnomeType == StarSeed::GT_Sludge ? kSludgeSkullTexture : kSkullTexture;
    setFade(set, seedParticle(at, texture, 10.0f, 15.0f, 0.6f, 0.0f).emit(set), 0.5f);
    return;
  }
  if (state != SS_Full) {
    setFade(set, seedParticle(at, kSeedGlowTexture, 10.0f, 12.5f, 0.25f, 0.2f).emit(set), 0.35f);
    return;
  }
  setFade(set, seedParticle(at, kSeedGlowTexture, 12.5f, 16.5f, 0.6f, 0.2f).emit(set), 0.3f);
  setFade(set, seedParticle(at, kSeedGlowTexture, 20.5f, 25.5f, 0.4f, 0.2f).emit(set), 0.9f);
  // Sparks leave at steps of 72 degrees, the even ones slower than the odd. Since previous lies
  // behind the seed's position, each flies outward: spark 0 has a = 0 and r = 0.13, so it starts
  // to the right at 0.13 per step.
  for (int i = 0; i < 5; ++i) {
    EffectParticle spark = seedParticle(at, kSeedSparkTexture, 3.5f, 3.5f, rnd(0.6f, 0.7f), 0.0f);
    const float r = i % 2 == 0 ? 0.13f : 0.15f;
    const float a = kTwoPi * float(i) / 5.0f;
    spark.previous = at - Orvane::Vector2(std::cos(a), std::sin(a)) * r;
    spark.emit(set);
  }
}

void World::_countSeedDeath() {
  using Orvane::SQLBindings;
  // Entry 0 of the array serves as the table name, entry 2 as the key column and entry 3 as the
  // counter column. The event name is bound to the question mark rather than pasted into the SQL.
  const char* const table = ZC::PlayerDataColumns[0];
  const char* const value = ZC::PlayerDataColumns[3];
  const std::string where = std::string(ZC::PlayerDataColumns[2]) + "=?";
  // The increment comes before the query so that the row read back already includes this death.
  Orvane::DatabaseManager::incrementValue(ZC::GAME_DB_ID, table, value, where, SQLBindings{kSeedKillsEvent});
  Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, value, table, where, "", SQLBindings{kSeedKillsEvent});
  // Equality makes the report go out at the 20th death alone: 19 and 21 do nothing. When no row
  // matches, the loop body never runs.
  while (rows.next())
    if (rows.getIntAtIndex(0) == kSeedKillsForAchievement)
      Orvane::AchievementManager::getInstancePtr()->reportAchievement(kSeedKillsAchievement, 100, true);
}

// A blast explodes at once, inside the report, with the radius and power it carries. A lit bomb is
// only added to the world's list, and other states have no effect here.
void World::_bombStateChangeCallback(void* record) {
  const auto* report = static_cast<const Bomb::BombCallbackData*>(record);
  if (report->state == Bomb::BS_Blast)
    _goExplosion(report->position, report->blastRadius, report->blastPower, report->bomb, false, false);
  else if (report->state == Bomb::BS_Lit)
    mLitBombs.push_back(report->bomb);
}

// One sound serves all switches: it runs while the active list has entries. Repeated reports leave
// the list unchanged, but outside loading they still reach the game state.
void World::_switchStateChangeCallback(void* record) {
  const auto* report = static_cast<const Switch::SwitchCallbackData*>(record);
  InteractiveObject* sw = report->sw;
  // Looked up before the list changes. Adding or erasing invalidates this iterator, so it must not
  // be used after either.
  const auto listed = std::find(mActiveSwitches.begin(), mActiveSwitches.end(), sw);
  if (report->event == Switch::SE_On) {
    if (mSwitchSound) {
      // Read once, so both tests below judge the state from before play or resume was called.
      const int state = mSwitchSound->getState();
      if (state == Orvane::SoundEffectInstance::SES_Stopped) mSwitchSound->play(1.0f);
      if (state == Orvane::SoundEffectInstance::SES_Paused) mSwitchSound->resume();
    }
    // A switch is listed at most once. A second entry would survive its off report and keep the
    // sound running.
    if (listed == mActiveSwitches.end()) mActiveSwitches.push_back(sw);
    if (report->sw->mSwitchType == Switch::ST_Flip) mSwitchAnims[sw] = SwitchAnimInfo{0.0f, 0};
  } else if (report->event == Switch::SE_Off && listed != mActiveSwitches.end()) {
    mActiveSwitches.erase(listed);
    // With two switches on, the first off report leaves one entry and the sound goes on; the
    // second empties the list and pauses it. Pausing rather than stopping lets the next on report
    // resume it.
    if (mActiveSwitches.empty() && mSwitchSound &&
        mSwitchSound->getState() == Orvane::SoundEffectInstance::SES_Playing)
      mSwitchSound->pause();
  }
  // A switch that starts on turns on while it loads; the level's rules only hear the player's.
  if (mGameState && mPendingLoads <= 0) mGameState->_switchChangeCallback(record);
}

void World::_collectibleCollected(void* record) {
  const Collectible* item = static_cast<const Collectible::CollectedCallbackData*>(record)->collectible;
  // The world's own record is complete before the screen is called, and it is made even when no
  // screen listens.
  mCollectedCollectibleState = 2;
  mCollectedCollectiblePos = item->getWorldPosition();
  // Holding its own reference keeps the callback alive through invoke, even if the screen replaces
  // or clears mCollectibleCallback meanwhile.
  const Orvane::SharedPtr<Orvane::Callback> screen = mCollectibleCallback;
  if (!screen) return;
  // Lives on the stack for the length of the call, so a receiver must copy whatever it wants to
  // keep.
  CollectibleCallbackData data = {item->mCollectibleID, mCollectedCollectiblePos, item->getSpriteWorldSize(),
                                  item->mColor};
  screen->invoke(&data);
}

void World::_icyHotStateChangeCallback(void* record) {
  const auto* report = static_cast<const IcyHot::CondenseData*>(record);
  if (report->kind != 1 || !mTopParticles) return;
  EffectParticle drop;
  drop.position = report->position + Orvane::Vector2(rnd(-0.5f, 0.5f), 0.0f);
  // The previous position lies slightly above, so the drop starts downward at 0.02 to 0.04 per
  // step. With gravity off, this offset is its only push.
  drop.previous = drop.position + Orvane::Vector2(0.0f, rnd(0.02f, 0.04f));
  drop.angle = EffectParticle::randomAngle() * kWorldObjectReportsDegreesToRadians;
  const float s = rnd(3.0f, 4.0f);
  drop.size = Orvane::Vector2(s, s);
  drop.lifetime = rnd(0.65f, 0.75f);
  drop.omega = EffectParticle::angularSpeed(90, 180);
  // The drop images sit at the end of the effect list; the drawing skips any index past it.
  drop.texture = kDropTexture + std::rand() % kDropVariants;
  drop.gravity = false;
  const int index = drop.emit(mTopParticles);
  setFade(mTopParticles, index, rnd(0.975f, 1.125f));
}

// Entry i of the fan bookkeeping counts the vacuums of kind i that are on; the step fades the
// loop in while any is and out once none is.
void World::_fanCallback(void* record) {
  const auto* report = static_cast<const InteractiveObject::ActiveStateCallbackData*>(record);
  const int i = report->kind;
  // Both lists are indexed with the same kind, so both must have the slot.
  if (!inSlots(mFanSoundStates, i) || !inSlots(mFanSoundFlags, i)) return;
  float& state = mFanSoundStates[size_t(i)];
  int& users = mFanSoundFlags[size_t(i)];
  if (report->on) {
    const Orvane::SharedPtr<Orvane::SoundEffectInstance> sound =
        inSlots(mFanSounds, i) ? mFanSounds[size_t(i)] : Orvane::SharedPtr<Orvane::SoundEffectInstance>();
    // State -1 marks a loop at rest, which is started from silence. A loop already under way keeps
    // its state, so a second vacuum of the kind does not restart the fade. The count below rises
    // even without a sound, to stay matched with the off reports.
    if (state == -1.0f && sound) {
      sound->setVolume(0.0f);
      state = ZC::FAN_ACTIVATE_LENGTH;
    }
    ++users;
    return;
  }
  --users;
  // Two vacuums on make the count 2; the first off leaves 1 and the state alone, the second
  // reaches 0 and resets the state.
  if (users == 0 || users < -1) state = 0.0f;
}

void World::_bloatleVacuumCallback(void* record) {
  const auto* impact = static_cast<const BloatleVacuum::TriggerCallbackData*>(record);
  if (mGameState) mGameState->_notifyBalloonVacuumImpact(impact->vacuum, impact->object);
}

void World::_fanParticleCallback(void* record) {
  const auto* report = static_cast<const InteractiveObject::VacuumActiveCallbackData*>(record);
  _vacuumRibbon(report->object, report->kind);
}

// A ribbon drawn between the vacuum's mouth and a point on its reach, into the mouth for a
// vacuum that draws in (kind 1), out of it for a fan that blows (kind 0).
void World::_vacuumRibbon(InteractiveObject* object, int kind) {
  if (kind != 0 && kind != 1) return;
  const int vacuum = object->mVacuumShapeIndex;
  // Shape 0 is the mouth, whose first two points are used, and the vacuum shape is the outline of
  // the reach.
  if (!inSlots(object->mGlobalShapes, vacuum) || object->mGlobalShapes[0].size() < 2) return;
  const std::vector<Orvane::Vector2>& reach = object->mGlobalShapes[size_t(vacuum)];
  const std::vector<Orvane::Vector2>& mouth = object->mGlobalShapes[0];
  // Chooses both the place along the mouth and the segment of the reach, so the two ends of a
  // ribbon shift together. Staying below 1 keeps the segment from running past the last point.
  const float c = rnd(0.0f, 0.999f);
  const float t = rnd(0.0f, 1.0f);
  const Orvane::Vector2 m = mouth[0] + (mouth[1] - mouth[0]) * c;
  Orvane::Vector2 u = mouth[1] - mouth[0];
  // A mouth of no length keeps u at zero instead of dividing by it; side then falls on m.
  if (u.length() >= 1e-8f) u = u / u.length();
  const int n = int(reach.size());
  // Skips the first two points of the reach: with n = 10, c = 0 gives 2, c = 0.5 gives 5 and c =
  // 0.999 gives 8, whose segment ends at the last point, 9. A reach of fewer than four points
  // yields no ribbon.
  const int j = int(std::floor(c * float(n - 3) + 2.0f));
  if (n < 3 || j < 0 || j + 1 >= n) return;
  const Orvane::Vector2 e = reach[size_t(j)] + (reach[size_t(j + 1)] - reach[size_t(j)]) * t;
  // One unit off the mouth, to the left of its direction. For a mouth from (0, 0) to (2, 0) and c
  // = 0.5, m is (1, 0) and side is (1, 1).
  const Orvane::Vector2 side = m + Orvane::Vector2(-u.y, u.x);
  const Orvane::Vector2 start = kind == 1 ? e : side;
  const Orvane::Vector2 target = kind == 1 ? side : e;
  // Maps force 10 to 100 onto 0 to 1 and clamps the rest, so 55 gives 0.5.
  const float strength = std::min(std::max((object->mVacuumForce - 10.0f) / 90.0f, 0.0f), 1.0f);
  // Share of the path covered per step: strength 0.5 gives about 0.085. It never drops below 0.05,
  // which keeps the division for life sound.
  const float a = 0.05f + 0.07f * strength + EffectParticle::draw() * 1e-7f;
  // About one report in ten makes a ribbon; the random draws above happen for the others too.
  if (std::rand() % 10 != 0) return;
  Orvane::RibbonParticleSet<10>* set = kind == 1 ? mRibbons : mTopRibbons;
  if (!set) return;
  // Crossing the path takes 1 / a frames, and life is 1.85 times that: with a = 0.085 and a frame
  // of 0.02 it is about 0.435.
  const float life = 1.85f * mLastFrameTime / a;
  const float z = rnd(0.45f, 0.65f);
  int index = -1;
  // The previous position is set back from start, away from the target, so the ribbon sets off
  // toward it. A refused particle or a negative index ends the work before the set is indexed.
  if (!set->addParticle(1.0f, start, start + (start - target) * a, 0.0f, Orvane::Vector2(z, z),
                        Orvane::Vector2(), Orvane::Vector2(), life, 0.0f, kSmokeTexture, index) ||
      index < 0)
    return;
  Orvane::RibbonParticle<10>& ribbon = set->mParticles[size_t(index)];
  // Taken from the full life, before an inward ribbon's lifetime is cut to 0.625 of it, so the
  // fade time of at most 0.6 stays below either lifetime.
  ribbon.mFadeTime = life * rnd(0.5f, 0.6f);
  if (kind == 1)
    ribbon.mLifetime = 0.625f * life;
  else
    ribbon.mUserInt = c < 0.5f ? 2 : 0;
}

}  // namespace Zelvo
