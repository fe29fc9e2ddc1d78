/*
 * Folds simulation state into one 64-bit value, a word at a time, with everything passing through
 * addWord. The order of the calls and of the fields within them is part of the result, so two
 * hashes compare only when both were fed in the same way, and reordering anything here changes
 * every recorded hash.
 */
#include "StateHash.h"

#include <cstdio>
#include <cstring>

#include "fluids/Fluids.h"
#include "world/objects/InteractiveObject.h"
#include "world/World.h"

namespace ZelvoTools {

void StateHash::addWord(uint32_t word) {
  // Takes the low byte first by shifting, so the machine's byte order plays no part. The
  // multiplication wraps modulo 2^64, as the hash requires.
  for (int i = 0; i < 4; ++i) {
    mValue ^= (word >> (8 * i)) & 0xffu;
    mValue *= 0x100000001b3ull;
  }
}

void StateHash::addFloat(float value) {
  uint32_t bits;
  // Copies the bits, so 0.0 and -0.0 hash differently although they compare equal.
  std::memcpy(&bits, &value, sizeof(bits));
  addWord(bits);
}

void StateHash::addFluids(const Zelvo::Fluids& fluids) {
  for (const Zelvo::Fluid& fluid : fluids.mFluids) {
    const Orvane::FluidParticleSet& set = *fluid.particles;
    addWord(uint32_t(set.mLiveCount));
    addWord(uint32_t(set.mHighestLiveIndex));
    for (int slot : set.mFreeList.toVector()) addWord(uint32_t(slot));
    for (const Orvane::FluidParticle& p : set.mParticles) {
      // A dead slot adds only this word; whatever its old particle left behind must not affect the
      // hash. Slots not built yet add the same 0 below.
      addWord(p.mAlive);
      if (!p.mAlive) continue;
      const Orvane::Vector2* vectors[] = {&p.mPosition, &p.mPreviousPosition, &p.mVelocity, &p.mForce,
                                          &p.mSize};
      for (const Orvane::Vector2* v : vectors) {
        addFloat(v->x);
        addFloat(v->y);
      }
      for (const Orvane::Vector2& t : p.mTrail) {
        addFloat(t.x);
        addFloat(t.y);
      }
      const float scalars[] = {p.mMass,        p.mInverseMass, p.mLifetime,  p.mDensity,
                               p.mNearDensity, p.mTemperature, p.mColorBlend};
      for (float s : scalars) addFloat(s);
      addWord(p.mUserFlag);
      addWord(uint32_t(p.mFluidType));
    }
    // Slots the set has not built yet are dead ones.
    for (size_t slot = set.mParticles.size(); slot < set.mCapacity; ++slot) addWord(0);
  }
  addWord(fluids.mPairCount);
}

void StateHash::addWorld(const Zelvo::World& world) {
  if (world.mFluids) addFluids(*world.mFluids);
  if (world.mCells) {
    for (size_t i = 0; i < world.mCells->size(); ++i) {
      const Zelvo::World::MaterialInfo& cell = (*world.mCells)[i];
      // One byte per field: material 3, burnAmount 1, collisionStatus 2 and charred 1 give
      // 0x01020103.
      addWord(uint32_t(cell.material) | uint32_t(cell.burnAmount) << 8 |
              uint32_t(cell.collisionStatus) << 16 | uint32_t(cell.charred) << 24);
    }
  }
  addWord(uint32_t(world.mObjects.size()));
  for (const Zelvo::InteractiveObject* object : world.mObjects) {
    const Orvane::Vector2 at = object->getWorldPosition();
    addFloat(at.x);
    addFloat(at.y);
  }
}

std::string StateHash::hex() const {
  // Sixteen digits and the terminator; the format pads with leading zeros to keep the length
  // fixed.
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(mValue));
  return text;
}

}  // namespace ZelvoTools
