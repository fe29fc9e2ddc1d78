/*
 * Advances the world's cosmetic particle sets and ribbons, and the look of its algae and coal,
 * once per step. World::update calls _updateEffectSets before the coal and collectible emitters,
 * so the particles those emit are first advanced by the next step's call. World::postUpdate runs
 * the ribbons and the ice sparkle later. Emitters fill an EffectParticle and hand it to
 * mEffectParticles or mTopParticles; its motion comes from the gap between position and previous.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "world/EffectParticle.h"
#include "Math/VectorTools.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr float kGrowInTime = 0.5f;
constexpr float kWorldStepEffectsAlgaeBurntAt = 0.5f;
constexpr float kGlowTop = 2.5f;
constexpr float kGlowTurn = 2.49f;
constexpr float kSparkleInterval = 0.25f;
constexpr int kBurstParticles = 10;
constexpr float kEffectGravity = -10.0f;

void addGravity(Orvane::ParticleSet& set) {
  // Clamping to the array size gives -1 for an empty set, so the loop does not run.
  const int last = std::min(set.mHighestLiveIndex, int(set.mParticles.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    Orvane::Particle& p = set.mParticles[size_t(i)];
    if (p.mAlive && p.mUserFlag) p.mForce.y += kEffectGravity;
  }
}

// The difference is taken as a signed int, so a channel can fall as well as rise: from 200 to 100
// at f = 0.255 gives 200 + floor(-25.5) = 174.
uint8_t blendChannel(uint8_t from, uint8_t to, float f) {
  return uint8_t(int(from) + int(std::floor(f * float(int(to) - int(from)))));
}

}  // namespace

void World::_updateEffectSets(float dt) {
  if (mEffectParticles) {
    mEffectParticles->updateParticles(dt);
    addGravity(*mEffectParticles);
  }
  if (mTopParticles) {
    mTopParticles->updateParticles(dt);
    addGravity(*mTopParticles);
  }
  if (mPortalEmitter) mPortalEmitter->update(dt);
}

void World::_updateAlgaeDots(float dt) {
  for (auto it = mAlgaeDots.rbegin(); it != mAlgaeDots.rend(); ++it) {
    AlgaeDot& dot = it->second;
    // Size grows linearly with animTime: at 0.25 a dot has half its base width, and it nears the
    // full width at 0.5.
    if (dot.animTime < kGrowInTime) {
      dot.animTime += dt;
      if (mBounceCurve) {
        dot.width = 2.0f * dot.animTime * dot.baseWidth;
        dot.height = 2.0f * dot.animTime * dot.baseHeight;
      }
    } else {
      // Once grown, animTime serves as the phase of the sway and advances by phaseSpeed per step,
      // without dt. The sway stays within 0.75 of baseSway.
      dot.animTime += dot.phaseSpeed;
      if (mRockingCurve) dot.sway = dot.baseSway + std::sin(dot.animTime) * 0.75f;
    }
    // A dot at zero is unlit and stays so here. Once past the threshold it stops growing, and
    // _burnOutAlgae queues its cell later in the same step.
    if (dot.burnAmount > 0.0f && dot.burnAmount < kWorldStepEffectsAlgaeBurntAt)
      dot.burnAmount += EffectParticle::draw() * 0.000006f + 0.07f;
  }
}

void World::_updateCoalDots(float dt) {
  const size_t colours = mCoalGlowColors.size();
  for (auto& entry : mCoalDots) {
    CoalDot& dot = entry.second;
    if (std::rand() % 400 == 0) {
      EffectParticle smoke;
      const float s = EffectParticle::draw() * 0.000025f + 0.5f;
      const float o = EffectParticle::draw() * 0.000003f - 0.015f;
      smoke.lifetime = EffectParticle::draw() * 0.0001f + 3.0f;
      smoke.position = Orvane::Vector2(dot.x, dot.y);
      smoke.previous = smoke.position + Orvane::Vector2(o, -0.025f);
      smoke.angle = EffectParticle::randomAngle();
      smoke.size = Orvane::Vector2(s, s);
      smoke.omega = EffectParticle::angularSpeed(90, 180);
      smoke.texture = 105 + std::rand() % 2;
      smoke.gravity = false;
      smoke.emit(mEffectParticles);
    }
    if (!dot.glowRising) {
      dot.glowTime -= dt;
      if (dot.glowTime <= 0.0f) {
        dot.glowTime = 0.0f;
        dot.glowRising = true;
      }
    } else {
      dot.glowTime += dt;
      if (dot.glowTime >= kGlowTop) {
        // Turning just below the top keeps the last colour in view. With 5 colours a segment is
        // 0.625; at exactly 2.5 fmod would give 0 and show colour 3, while 2.49 gives f = 0.984,
        // almost colour 4.
        dot.glowTime = kGlowTurn;
        dot.glowRising = false;
      }
    }
    // With fewer than two colours there is nothing to blend, and both colours - 1 and colours - 2
    // below would break down.
    if (colours < 2) continue;
    const float segment = kGlowTop / float(colours - 1);
    // With 5 colours and glowTime 1.5, i is 2 and f is (1.5 - 1.25) / 0.625 = 0.4, so the dot is
    // 40% of the way from colour 2 to colour 3.
    const size_t i = std::min(size_t(std::max(dot.glowTime, 0.0f) / segment), colours - 2);
    float f = std::fmod(dot.glowTime, segment) / segment;
    if (!(f > 0.0f)) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    const Orvane::Color& a = mCoalGlowColors[i];
    const Orvane::Color& b = mCoalGlowColors[i + 1];
    dot.color = Orvane::Color(blendChannel(a.r, b.r, f), blendChannel(a.g, b.g, f), blendChannel(a.b, b.b, f),
                              blendChannel(a.a, b.a, f));
  }
}

void World::_emitCollectibleBurst() {
  if (mCollectedCollectibleState <= 0 || !mEffectParticles) return;
  // The state counts steps down: set to 3, it bursts on the third call. The -1 that follows keeps
  // it idle until it is made positive again.
  if (--mCollectedCollectibleState > 0) return;
  mCollectedCollectibleState = -1;
  for (int i = 0; i < kBurstParticles; ++i) {
    // Each star is turned 36 degrees from the one before, so ten make a full circle, and a
    // previous position 0.8 behind sends each outward.
    const float a = float(i) * 0.62831855f;
    EffectParticle star;
    star.position = mCollectedCollectiblePos;
    star.previous = mCollectedCollectiblePos - Orvane::Vector2(std::cos(a), std::sin(a)) * 0.8f;
    star.angle = 180.0f;
    star.size = Orvane::Vector2(2.5f, 2.5f);
    star.lifetime = 0.6f;
    star.texture = 36;
    star.emit(mEffectParticles);
  }
}

void World::_updateRibbons(Orvane::RibbonParticleSet<10>& ribbons, float dt, bool curl) {
  ribbons.updateParticles(dt);
  if (ribbons.mLiveCount <= 0) return;
  const int last = std::min(ribbons.mHighestLiveIndex, int(ribbons.mParticles.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    Orvane::RibbonParticle<10>& p = ribbons.mParticles[size_t(i)];
    if (!p.mAlive) continue;
    Orvane::BaseParticle::pushTrail(p.mTrail, p.mPosition);
    float a = 0.035f * std::sin(15.0f * p.mLifetime);
    if (curl) {
      const float half = p.mTotalLifetime * 0.5f;
      a = p.mUserValue;
      // mLifetime counts down, so this holds on the step that crosses the half-way mark. There
      // mUserInt picks the bend: 0 negative, 1 none, any other value positive.
      if (p.mLifetime <= half && half < p.mLifetime + dt) {
        const float r = EffectParticle::draw() * 0.0000075f;
        a = r + 0.15f;
        if (p.mUserInt == 1) a = 0.0f;
        if (p.mUserInt == 0) a = -r - 0.15f;
      }
      // Before half-life the ribbon only wobbles; after it the turn grows by 17.5% a step, from
      // 0.15 to 0.176 to 0.207, winding into a curl. A zero turn stays zero.
      a = p.mLifetime > half ? 0.035f * std::sin(15.0f * p.mLifetime) : a * 1.175f;
      p.mUserValue = a;
    }
    // Rotating the last displacement changes the heading but keeps the speed.
    p.mPreviousPosition = p.mPosition - Orvane::VectorTools::rotate(p.mPosition - p.mPreviousPosition, a);
  }
}

void World::_emitIceSparkle(float dt) {
  if (mFrozenParticleCells.empty()) return;
  mSparkleTimer -= dt;
  if (!(mSparkleTimer < 0.0f)) return;
  // The timer restarts before the draw, so a failed draw also waits a full interval.
  mSparkleTimer = kSparkleInterval;
  const size_t n = mFrozenParticleCells.size();
  // Each frozen cell adds 0.5%: 40 cells give 0.2, while 10 or fewer give the floor of 0.05 and
  // 200 or more give 1.
  const float chance = std::max(0.05f, std::min(1.0f, float(n) * 0.005f));
  if (!(EffectParticle::draw() * 0.0001f < chance)) return;
  auto cell = mFrozenParticleCells.begin();
  std::advance(cell, std::rand() % int(n));
  EffectParticle sparkle;
  sparkle.position = sparkle.previous = mGrid ? mGrid->getCellPos(cell->first) : Orvane::Vector2();
  sparkle.angle = EffectParticle::draw() * 0.036f;
  sparkle.size = Orvane::Vector2(4.0f, -4.0f);
  sparkle.lifetime = EffectParticle::draw() * 0.00003f + 1.0f;
  sparkle.omega = EffectParticle::draw() * 0.0006f - 3.0f;
  sparkle.texture = 69 + std::rand() % 3;
  sparkle.gravity = false;
  const int index = sparkle.emit(mTopParticles);
  if (index >= 0) mTopParticles->mParticles[size_t(index)].mFadeTime = 1.2f;
}

}  // namespace Zelvo
