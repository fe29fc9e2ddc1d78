/*
 * Gives level objects shared steps for reading keys, picking by chance and handling particle
 * contacts. appendProbabilityRange builds the table that findProbabilityRange searches, so entries
 * must be appended in the order their indices stand for. The key readers write their output only
 * on success, which lets callers preset a default. bounceOffShape reaches its particle through
 * particleAt and edits its positions in place.
 */
#include "world/objects/ObjectHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fluids/Fluids.h"
#include "world/objects/InteractiveObject.h"
#include "fluids/ParticleDescription.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

namespace Zelvo {
namespace ObjectHelpers {

void appendProbabilityRange(ProbabilityRanges& ranges, float probability) {
  // Limited first, so that no probability in level data overflows the conversion.
  const float scaled =
      std::isfinite(probability) ? std::max(-1.0e6f, std::min(1.0e6f, probability * 100.0f)) : 0.0f;
  const int a = int(scaled);
  // Chances 0.5 and 0.25 give [0, 49] and [50, 75]; a draw of 80 lies in neither, and
  // findProbabilityRange returns -1.
  if (ranges.empty()) {
    ranges.push_back(std::make_pair(0, a - 1));
    return;
  }
  const int h = ranges.back().second;
  ranges.push_back(std::make_pair(h + 1, h + 1 + a));
}

int findProbabilityRange(const ProbabilityRanges& ranges, int draw) {
  for (size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].first <= draw && draw <= ranges[i].second) return int(i);
  return -1;
}

bool readFiniteFloat(const Orvane::PropertyList& list, const char* key, float& out, const char* owner) {
  const Orvane::Property* p = list.getValueForKey(key);
  if (!p) return false;
  const float value = p->asFloat();
  if (!std::isfinite(value)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "%s property %s is not a finite number; ignored\n",
                           owner, key);
    return false;
  }
  out = value;
  return true;
}

bool readInt(const Orvane::PropertyList& list, const char* key, int& out) {
  const Orvane::Property* p = list.getValueForKey(key);
  if (!p) return false;
  out = p->asInt();
  return true;
}

bool indexInRange(int index, size_t count, const char* key, const std::string& owner) {
  if (index >= 0 && size_t(index) < count) return true;
  Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "'%s': %s %d names nothing; dropped\n", owner.c_str(),
                         key, index);
  return false;
}

Orvane::FluidParticle* particleAt(Fluids* fluids, const ParticleDescription& d) {
  Orvane::FluidParticleSet* set = fluids ? fluids->getParticlesForFluid(d.fluid) : nullptr;
  // A description can outlast its particle, so set, index and alive flag are checked at each
  // lookup. The pointer leads into the set's own storage and is not for keeping.
  if (!set || d.index < 0 || size_t(d.index) >= set->mParticles.size()) return nullptr;
  Orvane::FluidParticle& particle = set->mParticles[size_t(d.index)];
  return particle.mAlive ? &particle : nullptr;
}

void playGroupSound(int group) {
  Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
}

void bounceOffShape(const InteractiveObject& object, Fluids* fluids, const ParticleDescription& particle,
                    int k, bool flipOthers) {
  const float kPushOut = 0.01f;
  const float kBounceAcross = 0.05f;
  Orvane::FluidParticle* p = particleAt(fluids, particle);
  // The index may name a shape rebuilt since the contact test found it.
  if (!p || k < 0 || size_t(k) >= object.mGlobalShapes.size() || object.mGlobalShapes[size_t(k)].empty())
    return;
  // Taken before the push-out below, so that the shift is not mistaken for speed.
  const Orvane::Vector2 v = p->mPosition - p->mPreviousPosition;
  Orvane::Vector2 closest, normal;
  object.getClosestPointOnShape(p->mPosition, k, closest, normal);
  p->mPosition = closest + normal * (k == 0 ? kPushOut : -kPushOut);
  if (k != 0 && flipOthers) normal = -normal;
  const float r = v.dot(normal);
  if (!(r < 0.0f)) return;
  fluids->mVelocityScales.push_back(Fluids::VelocityScale{particle, 0.5f, 1});
  const Orvane::Vector2 bounced = v - normal * (2.0f * r);
  const Orvane::Vector2 along(-normal.y, normal.x);
  const float T = bounced.dot(along), N = bounced.dot(normal);
  // Speed is the gap between the two positions. Moving by (1, -2) onto normal (0, 1) gives r = -2
  // and bounced = (1, 2), and the speed left is (1, 0.1).
  p->mPreviousPosition = p->mPosition - (along * T + normal * (kBounceAcross * N));
}

float approximateSqrt(float squared) {
  int32_t bits;
  std::memcpy(&bits, &squared, sizeof(bits));
  const int32_t one = 0x3F800000;
  // 4.0 comes out as exactly 2.0, but 2.0 as 1.5 instead of 1.414: good for ranking, not for
  // measuring.
  const int32_t root = one + ((bits - one) >> 1);
  float out;
  std::memcpy(&out, &root, sizeof(out));
  return out;
}

}  // namespace ObjectHelpers
}  // namespace Zelvo
