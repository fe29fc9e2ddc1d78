// Water balloons in the world: the spouts they hang on, what a burst sounds and looks like, which
// way its content is released, and the game state told of it. Reports run inside the balloon's
// own update or touch handling, or inside the collision pass and explosions that popped it.
#include <algorithm>
#include <cstdlib>

#include "world/EffectParticle.h"
#include "world/GameState.h"
#include "world/objects/Spout.h"
#include "world/objects/WaterBalloon.h"
#include "Sound/SoundManager.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr int kBurstSoundGroup = 200;
constexpr int kSteamSoundGroup = 201;
constexpr int kSplashTexture = 36;
constexpr int kSplashParticles = 10;

// 0 below 11 particles, 1 below 26, else 2.
int sizeClass(size_t n) {
  return n < 11 ? 0 : n < 26 ? 1 : 2;
}

float rnd(float low, float high) {
  return EffectParticle::uniform(low, high);
}

}  // namespace

// Each link pairs a balloon's name with a spout's; as a multimap it may repeat a balloon name, and
// every valid pair is attached in turn. Unknown names are skipped.
void World::_linkBalloons(const std::multimap<std::string, std::string>& links,
                          const std::map<std::string, InteractiveObject*>& byName) {
  for (const auto& link : links) {
    const auto balloon = byName.find(link.first);
    const auto spout = byName.find(link.second);
    if (balloon == byName.end() || spout == byName.end()) continue;
    // The map holds base pointers, so the type tags must be tested before the static casts below,
    // which check nothing themselves.
    if (balloon->second->mType != IOT_WaterBalloon || spout->second->mType != IOT_Spout) continue;
    static_cast<WaterBalloon*>(balloon->second)->attachToSpout(static_cast<Spout*>(spout->second));
  }
}

// The record must point to a WaterBalloonCallbackData. Spout reports return early, so the game
// state hears only of bursts.
void World::_waterBalloonCallback(void* record) {
  auto* report = static_cast<WaterBalloon::WaterBalloonCallbackData*>(record);
  WaterBalloon* balloon = report->balloon;
  if (report->reason == WaterBalloon::WBR_ParticlesAddedOnSpout) {
    // About half of these reports spray, and none without an attached spout.
    if (balloon->mAttachedSpout && std::rand() % 2 == 0)
      _spoutSpray(balloon->mAttachedSpout->getWorldPosition(), kSplashTexture);
    return;
  }
  if (!WaterBalloon::isBurst(report->reason)) return;
  Orvane::SoundManager* sounds = Orvane::SoundManager::getInstancePtr();
  int spread = sizeClass(report->fluids.size());
  sounds->playSoundSpecific(kBurstSoundGroup, spread, 1.0f);
  const size_t steam = size_t(std::count(report->fluids.begin(), report->fluids.end(), ZC::FT_STEAM));
  if (steam > 0) {
    // From here the steam count alone sets the spread: 30 particles with 5 of steam play burst
    // sound 2, then steam sound 0, and splash at 1.0 rather than 2.0.
    spread = sizeClass(steam);
    sounds->playSoundSpecific(kSteamSoundGroup, spread, 1.0f);
  }
  _balloonSplash(balloon->getWorldPosition(), spread == 2 ? 2.0f : 1.0f);
  if (report->reason == WaterBalloon::WBR_ColdBeam) {
    const ParticleDescription water = balloon->convertToWater(mFluids);
    // A negative index means there is no water particle to start the cooling from.
    if (water.index >= 0) changePoolTemperature(water, TC_Cool, ZC::POOL_H_SCALE_STANDARD, true);
  } else if (report->reason == WaterBalloon::WBR_TurfBeam) {
    balloon->convertToMaterial(ZC::MT_DIRT);
  } else {
    balloon->pop(mFluids);
  }
  if (mGameState) mGameState->_notifyBalloonCallback(record);
}

// The spread scales only the gap between the current and previous positions, up to 0.2 per axis at
// 1.0 and 0.4 at 2.0; particle count and size stay the same.
void World::_balloonSplash(const Orvane::Vector2& at, float spread) {
  for (int i = 0; i < kSplashParticles; ++i) {
    EffectParticle splash;
    splash.texture = kSplashTexture;
    splash.position = at;
    // Drawn in its own statement because C++ leaves the order of argument evaluation open; this
    // way x always takes the earlier random number.
    const float dx = rnd(-0.2f, 0.2f);
    splash.previous = at + Orvane::Vector2(dx, rnd(-0.2f, 0.2f)) * spread;
    splash.angle = EffectParticle::randomAngle();
    float s = rnd(2.0f, 3.0f);
    // One particle in five, on average, is a small droplet instead.
    if (std::rand() % 5 == 0) s = rnd(0.5f, 0.75f);
    splash.size = Orvane::Vector2(s, s);
    splash.hasEndSize = true;
    splash.endSize = splash.size * 0.5f;
    splash.lifetime = rnd(0.75f, 1.0f);
    splash.omega = EffectParticle::angularSpeed(30, 60);
    splash.emit(mEffectParticles);
  }
}

}  // namespace Zelvo
