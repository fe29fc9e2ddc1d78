#include <iterator>

#include "world/World.h"

namespace Zelvo {

namespace {

const Orvane::Color kCoalGlowColors[] = {Orvane::Color(255, 218, 148, 255), Orvane::Color(255, 167, 0, 255),
                                         Orvane::Color(150, 10, 0, 255)};

}  // namespace

void World::_initDiggingAndEffectSets() {
  mDiggableMaterials.assign(1, ZC::MT_DIRT);
  mCoalGlowColors.assign(std::begin(kCoalGlowColors), std::end(kCoalGlowColors));
  delete mEffectParticles;
  delete mTopParticles;
  delete mTopRibbons;
  delete mRibbons;
  // Built as taken: a level that never splashes or burns pays nothing for its effect slots.
  mEffectParticles = new Orvane::ParticleSet(200, Orvane::SB_OnReach);
  mTopParticles = new Orvane::ParticleSet(100, Orvane::SB_OnReach);
  mTopRibbons = new Orvane::RibbonParticleSet<10>(100, Orvane::SB_OnReach);
  mTopRibbons->mIntegrator.mDamping = 0.02f;
  mRibbons = new Orvane::RibbonParticleSet<10>(100, Orvane::SB_OnReach);
  mRibbons->mIntegrator.mDamping = -0.02f;
}

}  // namespace Zelvo
