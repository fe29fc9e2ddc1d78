// What two fluids do where they touch: the reacting pairs registered with the fluids when a level
// is built, and the one callback that hears all of them once per step with that pair's contacts.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "world/EffectParticle.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr int kBurnSound = 610;
constexpr int kPoisonSound = 660;
constexpr int kQuenchSound = 670;
// Water puts out one burning-oil particle for every third contact.
constexpr int kContactsPerQuench = 2;

// The puff a contact gives off, rising from the contact point: images first..first + images - 1,
// sideways offset, rise per step, size, end size (0: the particle keeps its size and falls), life.
struct MixLook {
  int firstImage, images;
  float offset;
  float riseLow, riseHigh;
  float sizeLow, sizeHigh;
  float endHigh;
  float lifeLow, lifeHigh;
  float spin;
  bool randomSpin;
};
enum MixKind { MK_Fire, MK_ToxicToOil, MK_ExplosionSteam, MK_Poisoning, MK_QuenchSteam };
const MixLook kMixLooks[] = {
    {83, 3, 1.5f, 0.025f, 0.045f, 7.0f, 8.0f, 10.0f, 1.0f, 1.5f, 1.0f, false},
    {91, 3, 1.5f, 0.025f, 0.045f, 3.0f, 4.0f, 8.0f, 0.8f, 1.8f, 1.0f, false},
    {72, 1, 0.5f, 0.25f, 0.275f, 3.0f, 6.0f, 0.0f, 1.15f, 1.25f, 0.0f, false},
    {86, 5, 1.5f, 0.065f, 0.085f, 4.0f, 6.0f, 8.0f, 1.0f, 1.5f, 1.0f, false},
    {72, 1, 0.5f, 0.25f, 0.275f, 3.0f, 6.0f, 0.0f, 1.15f, 1.25f, 0.0f, true},
};

const int kReactingPairs[][2] = {
    {ZC::FT_OIL, ZC::FT_BURNINGOIL},        {ZC::FT_TOXICWATER, ZC::FT_OIL},
    {ZC::FT_TOXICWATER, ZC::FT_BURNINGOIL}, {ZC::FT_TOXICWATER, ZC::FT_WATER},
    {ZC::FT_BURNINGOIL, ZC::FT_WATER},      {ZC::FT_WATER, ZC::FT_OIL},
};

}  // namespace

int World::mWaterOnBurningOilContacts = 0;

void World::_setupFluidCollisions() {
  if (!mFluids) return;
  const Orvane::SharedPtr<Orvane::Callback> heard(
      new Orvane::MemberCallback<World>(this, &World::_fluidCollisionCallback_FluidAGradualtoFluidB));
  for (const int* pair : kReactingPairs) {
    Fluids::CollisionBehavior* behaviour = new Fluids::CollisionBehavior();
    behaviour->callback = heard;
    mFluids->addCollisionBehavior(pair[0], pair[1], behaviour);
  }
}

void World::_fluidCollisionCallback_FluidAGradualtoFluidB(void* records) {
  const auto* list = static_cast<const std::vector<Fluids::FluidCollisionRecord>*>(records);
  if (!list || !mFluids) return;
  for (const Fluids::FluidCollisionRecord& record : *list) _mixContact(record);
}

// An earlier contact of the same call may have removed or converted either particle already.
void World::_mixContact(const Fluids::FluidCollisionRecord& record) {
  Orvane::FluidParticle* first = _liveParticle(record.first);
  Orvane::FluidParticle* second = _liveParticle(record.second);
  if (!first || !second) return;
  const int low = std::min(record.first.fluid, record.second.fluid);
  const int high = std::max(record.first.fluid, record.second.fluid);
  const auto of = [&record](int fluid) -> const ParticleDescription& {
    return record.first.fluid == fluid ? record.first : record.second;
  };
  const auto particleOf = [&](int fluid) { return record.first.fluid == fluid ? first : second; };
  const Orvane::Vector2& at = record.midpoint;
  if (low == ZC::FT_OIL && high == ZC::FT_BURNINGOIL) {
    if (std::rand() % 4 == 3) _mixEffect(at, MK_Fire);
    mFluids->changeGradualParticleToFluidType(ZC::FT_BURNINGOIL, of(ZC::FT_OIL));
    _playOnce(kBurnSound);
  } else if (low == ZC::FT_TOXICWATER && high == ZC::FT_OIL) {
    if (std::rand() % 2 == 1) _mixEffect(at, MK_ToxicToOil);
    mFluids->changeGradualToxicWaterParticleToOilFluidType(ZC::FT_OIL, of(ZC::FT_TOXICWATER));
    _playOnce(kBurnSound);
  } else if (low == ZC::FT_TOXICWATER && high == ZC::FT_BURNINGOIL) {
    _mixEffect(at, MK_ExplosionSteam);
    // The blast itself removes the two, along with the toxic water and oil around them.
    _goMixExplosion(at);
  } else if (low == ZC::FT_WATER && high == ZC::FT_TOXICWATER) {
    if (std::rand() % 4 == 3) _mixEffect(at, MK_Poisoning);
    mFluids->changeGradualToxicWaterParticleToOilFluidType(ZC::FT_TOXICWATER, of(ZC::FT_WATER));
    _playOnce(kPoisonSound);
  } else if (low == ZC::FT_WATER && high == ZC::FT_BURNINGOIL) {
    if (std::rand() % 2 == 0) _mixEffect(at, MK_QuenchSteam);
    mFluids->removeParticle(of(ZC::FT_WATER));
    if (mWaterOnBurningOilContacts < kContactsPerQuench) {
      ++mWaterOnBurningOilContacts;
      return;
    }
    mFluids->removeParticle(of(ZC::FT_BURNINGOIL));
    mWaterOnBurningOilContacts = 0;
    _playOnce(kQuenchSound);
  } else if (low == ZC::FT_WATER && high == ZC::FT_OIL) {
    // Oil floats up out of water.
    particleOf(ZC::FT_OIL)->mForce += ZC::WATER_VS_OIL_OFFSET_OIL;
    particleOf(ZC::FT_WATER)->mForce -= ZC::WATER_VS_OIL_OFFSET_WATER;
  }
}

void World::_mixEffect(const Orvane::Vector2& midpoint, int kind) {
  const MixLook& look = kMixLooks[kind];
  EffectParticle e;
  e.texture = look.firstImage + std::rand() % look.images;
  e.position = midpoint + Orvane::Vector2(EffectParticle::uniform(-look.offset, look.offset), 0.0f);
  e.previous = e.position - Orvane::Vector2(0.0f, EffectParticle::uniform(look.riseLow, look.riseHigh));
  e.angle = 180.0f;
  const float s = EffectParticle::uniform(look.sizeLow, look.sizeHigh);
  e.size = Orvane::Vector2(s, s);
  if (look.endHigh > 0.0f) {
    const float end = EffectParticle::uniform(s, look.endHigh);
    e.endSize = Orvane::Vector2(end, end);
    e.hasEndSize = true;
    e.gravity = false;
  }
  e.lifetime = EffectParticle::uniform(look.lifeLow, look.lifeHigh);
  e.omega = look.randomSpin ? EffectParticle::angularSpeed(90, 120) : look.spin;
  e.emit(mEffectParticles);
}

}  // namespace Zelvo
