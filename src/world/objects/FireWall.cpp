/*
 * Stands flames at positions read from the properties and boils the water that touches the wall.
 * setProperties settles the flame count, the lit state and the positions, and only then places the
 * flames through _addFireUnit. Water hits wear them down again from the front of mFlames, with
 * mFlamesPlaced kept in step. update only times the animation, and draw moves the frames on.
 */
#include "world/objects/FireWall.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/SpriteBatch.h"
#include "IO/PlatformManager.h"
#include "world/objects/ObjectHelpers.h"
#include "fluids/ParticleDescription.h"
#include "Utilities/Logger.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const int kFireWallLitSound = 304;
const int kOutSound = 310;
const int kFireWallBoilSound = 670;
const float kFireWallFrameTime = 0.145f;
const float kFireWallLowMemoryFrameTime = 0.3335f;
const float kPlaceScale = 0.78f;
const float kFlameScale = 3.73625f;
// 110 degrees, whatever the node's angle.
const float kFlameAngle = 1.9198622f;
const float kShrink = 0.65f;
// Far more flames than any wall has places for; the count is limited before it becomes an int.
const float kFlameCountLimit = 4096.0f;

}  // namespace

FireWall::FireWall(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, Fluids*)
    : InteractiveObject(position, angle, scale, true, false),
      mLowMemory(FlameFrames::lowMemory(Orvane::PlatformManager::getInstancePtr()->mMemoryClass)) {
  mType = IOT_FireWall;
  mFrameCount = FlameFrames::frameCount(mLowMemory);
}

void FireWall::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  FlameFrames::readFireType(p, "FireWallType", mRayType, mFlameTextures, mLowMemory);
  // A length alone asks for a flame at every possible position; FireDensity below replaces that
  // count.
  if (_readFiniteFloat(p, "RayMaxLength", mRayMaxLength)) mFlameCount = kFirePositions;
  _readFiniteVector(p, "RaySize", mRaySize);
  if (const Orvane::Property* start = p.getValueForKey("StartActive")) _setActive(start->asInt() == 1);
  float density = 0;
  if (_readFiniteFloat(p, "FireDensity", density)) {
    // A length of 30 with a density of 4 gives 7.5 and so 7 flames. The negated comparisons also
    // turn away NaN.
    const float count = mRayMaxLength / density;
    if (!(density > 0.0f) || !(count > 0.0f)) {
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "fire wall '%s': FireDensity %g leaves no flames\n",
                             getName(), double(density));
      mFlameCount = 0;
    } else {
      mFlameCount = int(std::min(count, kFlameCountLimit));
    }
  }
  _readFirePositions(p);
  // Comes last because each flame copies its size and position when it is placed, and a wall that
  // is not lit gets none.
  _addFireUnit();
}

void FireWall::_readFirePositions(const Orvane::PropertyList& p) {
  for (int i = 1; i <= kFirePositions; ++i) {
    char key[24];
    std::snprintf(key, sizeof(key), "firePos%02d", i);
    Orvane::Vector2 place;
    // A missing key leaves no gap: with only firePos01 and firePos03 given, the second flame
    // stands at firePos03.
    if (_readFiniteVector(p, key, place)) mFirePositions.push_back(place);
  }
}

void FireWall::_setActive(bool on) {
  if (mRayType == WT_Fire && on != mIsOn) ObjectHelpers::playGroupSound(on ? kFireWallLitSound : kOutSound);
  mIsOn = on;
}

// Flame k stands at fire position k; a wall with fewer places than flames places only those.
void FireWall::_addFireUnit() {
  const int wanted = std::min(mFlameCount, int(mFirePositions.size()));
  while (mIsOn && mFlamesPlaced < wanted) {
    // Each flame starts one frame after the one before it, so they do not burn in step. It points
    // at the wall's own textures and must not outlive the wall.
    mFlames.push_back(FireUnit{&mFlameTextures, mFirePositions[size_t(mFlamesPlaced)], mRaySize,
                               mFlamesPlaced % mFrameCount});
    ++mFlamesPlaced;
  }
}

// Removes the flames placed earliest first. A negative keep counts as 0, which covers a water hit
// when no flame is left.
void FireWall::_subFireUnit(int keep) {
  if (keep < 0) keep = 0;
  while (mFlamesPlaced > keep && !mFlames.empty()) {
    mFlames.pop_front();
    --mFlamesPlaced;
  }
}

void FireWall::update(float dt) {
  if (FlameFrames::tick(mFrameTimer, dt, mLowMemory ? kFireWallLowMemoryFrameTime : kFireWallFrameTime))
    mAdvanceFrame = true;
}

void FireWall::draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  InteractiveObject::draw(batch, layer, debug, lineWidth);
  batch->flush();
  batch->start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  // World scale enlarges the flames but not the gaps between them, which depend on kPlaceScale
  // alone.
  const Orvane::Vector2 origin = getWorldPosition(), scale = getWorldScale() * kFlameScale;
  for (FireUnit& flame : mFlames) {
    const Orvane::SharedPtr<Orvane::Texture>& texture = (*flame.textures)[flame.frame];
    if (texture)
      batch->drawQuad(texture, origin + flame.position * kPlaceScale, kFlameAngle,
                      Orvane::Vector2(flame.size.x * scale.x, flame.size.y * scale.y), Orvane::Color::White,
                      Orvane::VCBM_MODULATE);
    if (mAdvanceFrame) flame.frame = (flame.frame + 1) % mFrameCount;
  }
  // Cleared by the first draw after a tick, so several layer passes in one frame move the flames
  // on only once.
  mAdvanceFrame = false;
}

// Lit or not, with flames or without, water that enters the wall boils.
void FireWall::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int,
                                   bool& removeParticle) {
  removeParticle = false;
  if (particle.fluid != ZC::FT_WATER || !ObjectHelpers::particleAt(fluids, particle)) return;
  ObjectHelpers::playGroupSound(kFireWallBoilSound);
  ++mWaterHits;
  // Odd hits shrink the front flame to 0.65 of its size and take 1 off its y; even hits remove it.
  // Three flames therefore last for six hits.
  if (mWaterHits % 2 == 1 && !mFlames.empty()) {
    FireUnit& front = mFlames.front();
    front.size = front.size * kShrink;
    front.position.y -= 1.0f;
  } else if (mWaterHits % 2 == 0) {
    _subFireUnit(mFlamesPlaced - 1);
  }
  if (mWorld) mWorld->changePoolTemperature(particle, World::TC_Heat, ZC::POOL_H_SCALE_GENEROUS, true);
  ObjectHelpers::playGroupSound(kFireWallBoilSound);
}

void FireWall::handleTouchDown(const Orvane::Vector2&) {}

void FireWall::handleTouchUp(const Orvane::Vector2&) {}

}  // namespace Zelvo
