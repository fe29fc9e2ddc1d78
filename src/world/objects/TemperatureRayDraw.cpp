// The beam drawn as one textured strip per segment, flaring after firing; the matter beam's bars
// rebuilt at every draw from the segments drawn; the particle response of the emitter and bars.
#include <cmath>
#include <vector>

#include "world/objects/BeamGeometry.h"
#include "Graphics/SpriteBatch.h"
#include "world/objects/ObjectHelpers.h"
#include "world/objects/TemperatureRay.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

const Orvane::Color kGlowColor(0.7f, 0.7f, 0.7f, 0.7f);

typedef std::vector<std::vector<Orvane::Vector2> > ShapeList;

// A ray scaled to nothing has no local frame to hold a bar: the node maps every point to its origin.
bool hasLocalFrame(const Orvane::Vector2& scale) {
  return std::fabs(scale.x) > 1e-5f && std::fabs(scale.y) > 1e-5f;
}

}  // namespace

void TemperatureRay::draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  InteractiveObject::draw(batch, layer, debug, lineWidth);
  if (mTemperatureType == TT_Matter) _removeBars();
  if ((mIsOn || mCooldown > 0) && !mBeamPoints.empty()) _drawBeam(batch);
  InteractiveObject::draw(batch, layer, debug, lineWidth);
  if (!mHeatGlowTexture || !mIsOn) return;
  const Orvane::Vector2 scale = getWorldScale();
  batch->drawQuad(mHeatGlowTexture, transformPoint(mHeatGlowPosition), 0.0f,
                  Orvane::Vector2(scale.x * mHeatGlowSize.x, scale.y * mHeatGlowSize.y), kGlowColor,
                  Orvane::VCBM_MODULATE);
}

void TemperatureRay::_drawBeam(Orvane::SpriteBatch* batch) {
  batch->flush();
  batch->start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  const float r = BeamGeometry::drawnRadius(mRadius, mCooldown, mCooldownDuration);
  const BeamGeometry::StripLook look = {mWidthScale, mTextureStretch, mTextureRepeat, mTextureCellScale.x};
  const bool bars = mTemperatureType == TT_Matter && (mIsOn || mReflected) && hasLocalFrame(getWorldScale());
  // The profile is set when the definition has loaded; a ray drawn before that has no strip.
  const bool profiled = mBeamProfile.size() == size_t(BeamGeometry::kProfilePoints);
  for (size_t i = 0; i + 1 < mBeamPoints.size(); ++i) {
    if (bars) _addBar(i, mWidthScale * r);
    const int kind = i < mBeamPointTypes.size() ? int(mBeamPointTypes[i]) : -1;
    // The batch takes no null texture: a kind without one draws nothing.
    if (!profiled || kind < 0 || kind >= NUM_TEMPERATURE_TYPES || !mBeamTextures[kind]) continue;
    BeamGeometry::fillStrip(mBeamPoints[i], mBeamPoints[i + 1], r, look, mBeamProfile.data(), mStripPositions,
                            mStripUVs);
    batch->drawVerts(mBeamTextures[kind], kStripVertices, true, mStripPositions, mStripUVs, mStripColors,
                     Orvane::VCBM_MODULATE);
  }
  batch->flush();
  batch->start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
}

void TemperatureRay::_removeBars() {
  for (ShapeList* list : {&mShapes, &mGlobalShapes, &mExpandedShapes}) {
    while (list->size() > 1) {
      mSpareBars.push_back(std::move(list->back()));
      list->pop_back();
    }
  }
}

void TemperatureRay::_addBar(size_t segment, float halfWidth) {
  BeamGeometry::buildBar(mBeamPoints, segment, halfWidth, mReflected, mMatterOutline);
  for (Orvane::Vector2& p : mMatterOutline) p = inverseTransformPoint(p);
  for (ShapeList* list : {&mShapes, &mGlobalShapes, &mExpandedShapes}) {
    if (mSpareBars.empty()) {
      list->push_back(mMatterOutline);
      continue;
    }
    list->push_back(std::move(mSpareBars.back()));
    mSpareBars.pop_back();
    list->back().assign(mMatterOutline.begin(), mMatterOutline.end());
  }
  mOutlineIndex = int(mShapes.size()) - 1;
  _updateGlobalShape(true);
}

void TemperatureRay::_checkEmitterShape() {
  if (mTemperatureType != TT_Matter || !mShapes.empty()) return;
  Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                         "matter ray '%s' has no shape: its bars would take the emitter's place\n",
                         mFileName.c_str());
  mDefinitionUnusable = true;
}

void TemperatureRay::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                         bool& removeParticle) {
  removeParticle = false;
  _handleCollision(fluids, particle, shapeIndex);
}

// The bars are wound the other way round from the emitter's polygon.
void TemperatureRay::_handleCollision(Fluids* fluids, const ParticleDescription& particle, int shapeIndex) {
  ObjectHelpers::bounceOffShape(*this, fluids, particle, shapeIndex, true);
}

}  // namespace Zelvo
