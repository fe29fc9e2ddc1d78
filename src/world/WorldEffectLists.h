// The world's effect pictures, particle sets and curves: made by the second half of loading,
// run by the step's effect stages and drawn with the level. A base of Zelvo::World, which
// deletes the particle sets and the emitter.
#pragma once

#include <vector>

#include "Animation/Curve.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Particles/RibbonParticleSet.h"
#include "Graphics/Textures/Texture.h"

namespace Zelvo {

struct WorldEffectLists {
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mEffectTextures;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mLeafTextures;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mBurntWoodTextures;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mCoalTextures;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mFireTextures;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mFireColorTextures;
  Orvane::SharedPtr<Orvane::Texture> mRibbonTexture;
  Orvane::SharedPtr<Orvane::Texture> mPortalBackTexture;
  Orvane::SharedPtr<Orvane::Texture> mPortalFrontTexture;
  Orvane::SharedPtr<Orvane::Texture> mBackdropTexture;
  Orvane::SharedPtr<Orvane::Texture> mWaterBackgroundTexture;
  std::vector<Orvane::Color> mCoalGlowColors;
  // Effect particle sets, owned; made by the second half of loading.
  Orvane::ParticleSet* mEffectParticles = nullptr;
  Orvane::ParticleSet* mTopParticles = nullptr;
  Orvane::RibbonParticleSet<10>* mTopRibbons = nullptr;
  Orvane::RibbonParticleSet<10>* mRibbons = nullptr;
  Orvane::ParticleEmitter* mPortalEmitter = nullptr;
  Orvane::SharedPtr<Orvane::Curve> mBounceCurve;
  Orvane::SharedPtr<Orvane::Curve> mRockingCurve;
};

}  // namespace Zelvo
