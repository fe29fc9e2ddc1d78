/*
 * Walks the world's lists of icicles, lit bombs, active switches and switch animations once per
 * World::update, and emits particles at the objects' positions. The lists hold plain pointers,
 * which World::_forgetObject drops before an object is freed; flagged objects are removed earlier
 * in the step, so these walks do not meet them. Drops, glints and smoke are rolled per object and
 * per call, so their rate follows the number of steps, while switch rings are timed with dt.
 */
#include <cmath>
#include <cstdlib>

#include "world/EffectParticle.h"
#include "settings/GameSettings.h"
#include "grid/Grid.h"
#include "world/objects/Switch.h"
#include "world/World.h"

// The step's effects that follow level objects: drops and glints on icicles, the smoke of lit
// fuses and of switches that are on, and the rings a flipped switch sends to what it drives.
namespace Zelvo {

namespace {

constexpr int kVillainStoryline = 1001;
constexpr int kSmokeTexture = 36;
constexpr int kPulseTexture = 51;
constexpr int kIcicleBigDropTexture = 110;
constexpr int kIcicleDropTexture = 111;
constexpr int kIcicleGlintTexture = 112;
constexpr int kSwitchPulses = 3;

}  // namespace

void World::_emitIcicleEffects() {
  for (size_t i = 0; i < mIcicles.size(); ++i) {
    InteractiveObject* icicle = mIcicles[i];
    const Orvane::Vector2 size = icicle->getSpriteWorldSizeAt(0);
    const Orvane::Vector2 at = icicle->getWorldPosition();
    // About one step in 50 for each icicle, rolled apart from the glint below.
    if (mEffectParticles && std::rand() % 50 == 0) {
      EffectParticle drop;
      // Offsets are fractions of the sprite's size, so they scale with the icicle. x is drawn in
      // its own statement because C++ leaves the evaluation order of constructor arguments open,
      // and two draws there could swap their values.
      const float x = size.x * (EffectParticle::draw() * 0.00009f - 0.45f);
      drop.position = at + Orvane::Vector2(x, size.y * (EffectParticle::draw() * 0.00006f - 0.35f));
      // The previous position lies slightly above, so the drop creeps downward; with gravity off
      // it does not speed up.
      drop.previous = drop.position + Orvane::Vector2(0.0f, 0.01f);
      const float s = EffectParticle::draw() * 0.000025f + 0.5f;
      drop.size = Orvane::Vector2(s, s);
      drop.lifetime = EffectParticle::draw() * 0.0002f + 6.0f;
      drop.texture = kIcicleDropTexture;
      drop.gravity = false;
      drop.emit(mEffectParticles);
    }
    // This skips the big drop as well, which therefore needs both rolls: about one step in 300 x
    // 13 = 3900 for each icicle.
    if (!mTopParticles || std::rand() % 300 != 0) continue;
    EffectParticle glint;
    const float gx = size.x * (EffectParticle::draw() * 0.00007f - 0.35f);
    glint.position = at + Orvane::Vector2(gx, size.y * (EffectParticle::draw() * 0.00005f - 0.35f));
    glint.previous = glint.position;
    glint.angle = EffectParticle::randomAngle();
    const float gs = EffectParticle::draw() * 0.000025f + 2.5f;
    glint.size = Orvane::Vector2(gs, gs);
    glint.lifetime = EffectParticle::draw() * 0.00005f + 1.0f;
    glint.omega = EffectParticle::angularSpeed(135, 180);
    glint.texture = kIcicleGlintTexture;
    glint.gravity = false;
    glint.emit(mTopParticles);
    if (std::rand() % 13 != 0) continue;
    EffectParticle big;
    const float bx = size.x * (EffectParticle::draw() * 0.00007f - 0.35f);
    big.position = at + Orvane::Vector2(bx, size.y * (EffectParticle::draw() * 0.00004f - 0.3f));
    big.previous = big.position + Orvane::Vector2(0.0f, 0.01f);
    const float bs = EffectParticle::draw() * 0.00015f + 3.0f;
    big.size = Orvane::Vector2(bs, bs);
    // One draw sets both lifetime and fade, which keeps the fade at exactly three times the
    // lifetime: 8 goes with 24.
    const float r = EffectParticle::draw();
    big.lifetime = 8.0f + 0.0004f * r;
    big.texture = kIcicleBigDropTexture;
    big.gravity = false;
    const int index = big.emit(mTopParticles);
    // Its long fade keeps it on screen for seconds after it stops.
    if (index >= 0) mTopParticles->mParticles[size_t(index)].mFadeTime = 24.0f + 0.0012f * r;
  }
}

void World::_emitFuseSmoke() {
  // Lit bombs give off no smoke in this storyline; the list itself is left as it is.
  if (GameSettings::currentStoryline == kVillainStoryline) return;
  for (InteractiveObject* bomb : mLitBombs) {
    if (!mEffectParticles || std::rand() % 3 != 0) continue;
    EffectParticle smoke;
    smoke.position = bomb->getWorldPosition();
    // The previous position is 0.35 lower, so the smoke starts upward.
    smoke.previous = smoke.position + Orvane::Vector2(EffectParticle::draw() * 0.00005f - 0.25f, -0.35f);
    smoke.angle = EffectParticle::randomAngle();
    const float s = EffectParticle::draw() * 0.0001f + 3.0f;
    smoke.size = Orvane::Vector2(s, s);
    smoke.lifetime = EffectParticle::draw() * 0.00001f + 0.5f;
    smoke.omega = EffectParticle::angularSpeed(90, 180);
    smoke.texture = kSmokeTexture;
    smoke.emit(mEffectParticles);
  }
}

void World::_emitSwitchSmoke() {
  for (InteractiveObject* sw : mActiveSwitches) {
    if (!mEffectParticles || std::rand() % 3 != 0) continue;
    EffectParticle smoke;
    smoke.position = sw->getWorldPosition();
    // Drawn ahead of the y offset to keep the order of the two random draws fixed.
    const float dx = EffectParticle::draw() * 0.00002f - 0.1f;
    smoke.previous = smoke.position + Orvane::Vector2(dx, EffectParticle::draw() * 0.00002f - 0.1f);
    smoke.angle = EffectParticle::randomAngle();
    const float s = EffectParticle::draw() * 0.00005f + 0.75f;
    smoke.size = Orvane::Vector2(s, s);
    smoke.lifetime = EffectParticle::draw() * 0.00005f + 0.75f;
    smoke.omega = EffectParticle::angularSpeed(30, 60);
    smoke.texture = kSmokeTexture;
    smoke.emit(mEffectParticles);
  }
}

void World::_emitPulseRing(const Orvane::Vector2& at) {
  EffectParticle ring;
  // Equal positions leave the ring standing still while it widens.
  ring.position = ring.previous = at;
  // The ring is ten cells wide and grows to thirty: a cell width of 2 gives 20, then 60. The
  // absolute value keeps the size positive for a negative cell width, and without a grid a width
  // of 1 is used.
  const float s = 10.0f * (mGrid ? std::fabs(mGrid->mCellWidth) : 1.0f);
  ring.size = Orvane::Vector2(s, s);
  ring.hasEndSize = true;
  ring.endSize = ring.size * 3.0f;
  ring.lifetime = 1.25f;
  ring.texture = kPulseTexture;
  ring.gravity = false;
  ring.emit(mEffectParticles);
}

// Sends up to three rings a third of a second apart, from the switch and from those connected
// objects that have mPulse set. The entry is erased on the call after the third.
void World::_updateSwitchPulses(float dt) {
  for (auto it = mSwitchAnims.begin(); it != mSwitchAnims.end();) {
    SwitchAnimInfo& anim = it->second;
    if (anim.pulses >= kSwitchPulses) {
      it = mSwitchAnims.erase(it);
      continue;
    }
    anim.time += dt;
    if (anim.time > float(anim.pulses) / 3.0f) {
      // The count is derived from the time, so a long step skips rings instead of sending them
      // late. Starting from zero, dt = 0.1 sends rings at 0.1, 0.4 and 0.7; a first step of 0.5
      // sends one ring and sets pulses to 2.
      anim.pulses = int(std::floor(anim.time * 3.0f)) + 1;
      _emitPulseRing(it->first->getWorldPosition());
      // Only the switch kind has objects to drive.
      if (it->first->mType == IOT_Switch)
        for (InteractiveObject* object : static_cast<const Switch*>(it->first)->mConnectedObjects)
          if (object->mPulse) _emitPulseRing(object->getWorldPosition());
    }
    ++it;
  }
}

}  // namespace Zelvo
