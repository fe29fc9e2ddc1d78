/*
 * Follows the pipes of a level by name through a run. list prints them and remembers their names,
 * afterStep compares the world with those names and gathers the particles near each outline, and
 * printCarried gives the totals at the end. list has to come first, or a pipe that goes in the
 * first step is not missed.
 */
#include "PipeReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fluids/Fluids.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "world/objects/Pipe.h"
#include "world/World.h"

namespace ZelvoTools {

namespace {

// rfind with position 0 can match only at the start, so this tests for a prefix without searching
// the whole name. Entries with no sprite count as 0.
int countNamed(const std::vector<Zelvo::InteractiveObject::SpriteInfo>& list, const char* prefix) {
  int n = 0;
  for (const auto& info : list)
    n += info.sprite && std::string(info.sprite->getName()).rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// Kept squared, 0.36, so that the edge test needs no square root.
const float kCarryDistanceSqr = 0.6f * 0.6f;

// Projects p on the segment and clamps t to its ends. For a=(0,0), b=(4,0) and p=(5,3), t is
// 20/16=1.25, clamped to 1, so the distance is taken to b: 1+9=10. A segment of no length keeps t
// at 0 and measures to a, which avoids a division by zero.
float segmentDistanceSqr(const Orvane::Vector2& p, const Orvane::Vector2& a, const Orvane::Vector2& b) {
  const Orvane::Vector2 ab = b - a;
  const Orvane::Vector2 ap = p - a;
  const float length = ab.x * ab.x + ab.y * ab.y;
  float t = length > 0.0f ? (ap.x * ab.x + ap.y * ab.y) / length : 0.0f;
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  const Orvane::Vector2 d = ap - ab * t;
  return d.x * d.x + d.y * d.y;
}

}  // namespace

void PipeReport::list(const Zelvo::World& world) {
  for (const Zelvo::InteractiveObject* object : world.mObjects) {
    if (object->mType != Zelvo::IOT_Pipe) continue;
    const auto* pipe = static_cast<const Zelvo::Pipe*>(object);
    mPipes.insert(pipe->getName());
    std::printf("pipe %s", pipe->getName());
    if (const Orvane::Property* of = pipe->mProperties.getValueForKey("ReferenceObject"))
      std::printf(" track of=%s", of->asString().c_str());
    const auto& sprites = pipe->mSpritesAreForeground ? pipe->mSprites : pipe->mBackSprites;
    std::printf(" type=%s sprites=%d markers=%d shapes=%zu length=%g\n",
                pipe->mPipeType == Zelvo::Pipe::PT_Smooth ? "smooth" : "segmented",
                countNamed(sprites, "PipeSprite"), countNamed(sprites, "WoodplugElbowSprite"),
                pipe->mShapes.size(), double(pipe->mTotalLength));
  }
}

void PipeReport::afterStep(const Zelvo::World& world, long step) {
  std::set<std::string> present;
  for (const Zelvo::InteractiveObject* object : world.mObjects) {
    if (object->mType != Zelvo::IOT_Pipe) continue;
    const auto* pipe = static_cast<const Zelvo::Pipe*>(object);
    present.insert(pipe->getName());
    if (!pipe->mGlobalShapes.empty() && pipe->mGlobalShapes[0].size() > 1)
      _countCarried(world, pipe->getName(), pipe->mGlobalShapes[0]);
    // insert reports false for a name already in the set, so a burst that lasts many steps prints
    // once.
    if (!pipe->mBursting || !mBursting.insert(pipe->getName()).second) continue;
    std::printf("step=%ld pipe %s burst from=%s points=%d\n", step, pipe->getName(),
                pipe->mBurstFromStart > 0 ? "start" : "end", pipe->mBurstTotal);
  }
  for (const std::string& name : mPipes)
    if (!present.count(name)) std::printf("step=%ld pipe %s gone\n", step, name.c_str());
  // The names seen now become the ones to miss next time. A pipe that went is therefore reported
  // once, and one that appeared during the run is followed from here on.
  mPipes.swap(present);
}

void PipeReport::_countCarried(const Zelvo::World& world, const std::string& name,
                               const std::vector<Orvane::Vector2>& outline) {
  if (!world.mFluids) return;
  std::set<long>& seen = mCarried[name];
  // Run after every step over every particle, the distances were most of a sanitized run's time:
  // a particle outside the outline's box grown by the distance is near no edge of it.
  const float reach = std::sqrt(kCarryDistanceSqr);
  Orvane::Vector2 low = outline[0], high = outline[0];
  for (const Orvane::Vector2& point : outline) {
    low = Orvane::Vector2(std::min(low.x, point.x), std::min(low.y, point.y));
    high = Orvane::Vector2(std::max(high.x, point.x), std::max(high.y, point.y));
  }
  low = Orvane::Vector2(low.x - reach, low.y - reach);
  high = Orvane::Vector2(high.x + reach, high.y + reach);
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    const Orvane::FluidParticleSet* set = world.mFluids->getParticlesForFluid(f);
    if (!set || set->mLiveCount <= 0) continue;
    const int last = std::min(set->mHighestLiveIndex, int(set->mParticles.size()) - 1);
    for (int i = 0; i <= last; ++i) {
      const Orvane::FluidParticle& particle = set->mParticles[size_t(i)];
      if (!particle.mAlive) continue;
      const Orvane::Vector2& at = particle.mPosition;
      if (at.x < low.x || at.y < low.y || at.x > high.x || at.y > high.y) continue;
      // The key joins fluid and slot: fluid 2, slot 37 is 200037. Keys stay distinct while slots
      // are below 100000. Looking it up first spares a counted particle the walk over the edges.
      if (seen.count(long(f) * 100000 + i) != 0) continue;
      // The modulo closes the outline: with four points the last edge runs from point 3 back to
      // point 0.
      for (size_t k = 0; k < outline.size(); ++k) {
        if (segmentDistanceSqr(particle.mPosition, outline[k], outline[(k + 1) % outline.size()]) >=
            kCarryDistanceSqr)
          continue;
        seen.insert(long(f) * 100000 + i);
        break;
      }
    }
  }
}

void PipeReport::printCarried() const {
  for (const auto& entry : mCarried) std::printf("pipe %s carried=%zu\n", entry.first.c_str(), entry.second.size());
}

}  // namespace ZelvoTools
