/*
 * Gives the world its starting diggable material, coal glow colours and fresh particle and ribbon
 * sets.
 */
#include <iterator>

#include "World.h"

namespace Zelvo {

namespace {

const Orvane::Color kCoalGlowColors[] = {Orvane::Color(255, 218, 148, 255), Orvane::Color(255, 167, 0, 255),
                                         Orvane::Color(150, 10, 0, 255)};

}  // namespace

void World::_initDiggingAndEffectSets() {
  mDiggableMaterials.assign(1, ZC::MT_DIRT);
  mCoalGlowColors.assign(std::begin(kCoalGlowColors), std::end(kCoalGlowColors));
  // Frees the sets of an earlier call; deleting a null pointer does nothing.
  delete mEffectParticles;
  delete mTopParticles;
  delete mTopRibbons;
  delete mRibbons;
  mEffectParticles = new Orvane::ParticleSet(200);
  mTopParticles = new Orvane::ParticleSet(100);
  mTopRibbons = new Orvane::RibbonParticleSet<10>(100);
  mTopRibbons->mIntegrator.mDamping = 0.02f;
  mRibbons = new Orvane::RibbonParticleSet<10>(100);
  // The ribbon sets are built alike and differ here only in the damping's sign.
  mRibbons->mIntegrator.mDamping = -0.02f;
}

}  // namespace Zelvo
