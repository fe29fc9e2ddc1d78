#include "world/objects/Grate.h"

#include <algorithm>
#include <cctype>

#include "fluids/ParticleDescription.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

const float kSamplePeriod = 1.0f / 30.0f;
// Two steps of 1/60 s leave a period a rounding error above 0; it has run out all the same.
const float kElapsed = 1e-5f;

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

}  // namespace

Grate::Grate(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, true, false), mSamples(size_t(mWindow), 0) {
  mType = IOT_Grate;
  mCollideFluids.insert(ZC::FT_BLACKOOZE);
}

Grate::~Grate() {
  mSamples.clear();
}

void Grate::setProperties(const Orvane::PropertyList& properties) {
  InteractiveObject::setProperties(properties);
  if (const Orvane::Property* fluids = properties.getValueForKey("CollideFluids"))
    for (const std::string& word : Orvane::StringHelper::split(fluids->asString(), ' '))
      if (!word.empty()) mCollideFluids.insert(ZC::stringToFluidType(lowerCase(word)));
  if (const Orvane::Property* count = properties.getValueForKey("CollideParticleOccludeCount"))
    mOccludeCount = count->asFloat();
}

// The first sample is taken 0.1 s into the level, then one every 1/30 s.
void Grate::update(float dt) {
  InteractiveObject::update(dt);
  mSampleTimer -= dt;
  if (mSampleTimer > kElapsed) return;
  mSampleTimer = kSamplePeriod;
  mSampleIndex = mSampleIndex + 1 < mWindow ? mSampleIndex + 1 : 0;
  mSamples[size_t(mSampleIndex)] = mHitsThisSample;
  if (mSamplesFilled < mWindow) ++mSamplesFilled;
  mHitsThisSample = 0;
}

void Grate::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                bool& removeParticle) {
  removeParticle = false;
  if (mCollideFluids.count(particle.fluid) == 0) return;
  _handleCollision(fluids, particle, shapeIndex);
  ++mHitsThisSample;
}

// Before the first sample there is no average, and the grate does not block.
bool Grate::shouldOccludeVacuums() {
  if (mSamplesFilled <= 0) return false;
  int sum = 0;
  for (int i = 0; i < mSamplesFilled; ++i) sum += mSamples[size_t((mSampleIndex - i + mWindow) % mWindow)];
  return mOccludeCount <= float(sum) / float(mSamplesFilled);
}

void Grate::_initFinished() {}

}  // namespace Zelvo
