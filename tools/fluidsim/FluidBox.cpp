/*
 * Lays a dam of particles in a box and advances it with walls in place of terrain. fill chooses
 * the dam's width and then adds one fluid after another, all sharing a running count that fixes
 * the next place. Each step moves the fluids, clamps strays back inside and renews ageing ooze, in
 * that order. A behaviour registered in the constructor adds up contacts in the box's own counter
 * while the fluids update.
 */
#include "FluidBox.h"

#include <algorithm>
#include <cmath>

#include "BuildPaths.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"

namespace ZelvoTools {

namespace {

const float kSpacing = 1.25f;
// Ooze made by a change dies at age 1/60 s after 61 steps; renewing it from age -0.2 on keeps
// it alive with room to spare.
const float kOozeRenewAge = -0.2f;

// Clamps v into 0..limit; returns how far outside it was.
float clampAxis(float& v, float limit) {
  // A NaN fails both comparisons and passes through unchanged with a result of 0, so it is left
  // for the finiteness checks to find.
  if (v < 0.0f) {
    const float out = -v;
    v = 0.0f;
    return out;
  }
  if (v > limit) {
    const float out = v - limit;
    v = limit;
    return out;
  }
  return 0.0f;
}

}  // namespace

class FluidBox::ContactCounter : public Orvane::Callback {
public:
  // Keeps a reference into the box, so the box must stay at its address. mContactCount is declared
  // before mFluids and so is destroyed after it.
  explicit ContactCounter(long& count) : mCount(count) {}
  void invoke(void* data) override {
    // Adds the number of records in the list, not one per call.
    mCount += long(static_cast<std::vector<Zelvo::Fluids::FluidCollisionRecord>*>(data)->size());
  }

private:
  long& mCount;
};

const std::vector<FluidBox::Preset>& FluidBox::presets() {
  // Built once and not changed afterwards, so the pointers findPreset hands out stay valid between
  // calls.
  static const std::vector<Preset> kPresets = {
      {"400", {ZC::FT_WATER}, 400},
      {"1200", {ZC::FT_WATER, ZC::FT_TOXICWATER, ZC::FT_OIL}, 400},
      {"2400",
       {ZC::FT_STEAM, ZC::FT_WATER, ZC::FT_BLACKOOZE, ZC::FT_TOXICWATER, ZC::FT_OIL, ZC::FT_BURNINGOIL},
       400},
  };
  return kPresets;
}

const FluidBox::Preset* FluidBox::findPreset(const std::string& name) {
  for (const Preset& p : presets())
    if (name == p.name) return &p;
  return nullptr;
}

const char* FluidBox::defaultContentFolder() {
  return ZelvoBuild::kContentDir;
}

void FluidBox::useContentFolder(const std::string& folder) {
  // Changes the file manager shared by the whole process, not one box.
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(folder, 0);
}

FluidBox::FluidBox(float width, float height, unsigned maxPairs)
    : mWidth(width),
      mHeight(height),
      mDamColumns(std::max(1, int(width * 0.5f / kSpacing))),
      mFluids(new Zelvo::Fluids(ZC::NUM_PARTICLES,
                                Orvane::AABB(Orvane::Vector2(0.0f, 0.0f), Orvane::Vector2(width, height)))) {
  if (maxPairs != mFluids->mMaxPairs) mFluids->setMaxPairs(maxPairs);
  Zelvo::Fluids::CollisionBehavior* counting = new Zelvo::Fluids::CollisionBehavior();
  counting->callback = Orvane::SharedPtr<Orvane::Callback>(new ContactCounter(mContactCount));
  mFluids->addCollisionBehavior(ZC::FT_WATER, ZC::FT_TOXICWATER, counting);
}

void FluidBox::addDam(int fluid, int count) {
  const int columns = std::max(1, mDamColumns);
  // Black ooze needs one free slot to be changed into ooze again.
  if (fluid == ZC::FT_BLACKOOZE) count = std::min(count, ZC::NUM_PARTICLES - 1);
  // The running count carries on across calls, so the next fluid starts where the last one ended,
  // even in the middle of a row. With 25 columns, particle 27 goes to column 2, row 1: (3.125,
  // 1.875) before any shift.
  for (int i = 0; i < count; ++i, ++mDamCount) {
    // The remainder runs over 0 to 12, so the factor runs from -6 to 6: particle 0 gets -6,
    // particle 1 gets -4, particle 6 gets 6. It depends only on the count, which makes the shifts
    // repeatable.
    const float shift = mDamJitter * float((mDamCount * 7919) % 13 - 6);
    const Orvane::Vector2 at(kSpacing * (0.5f + float(mDamCount % columns)) + shift,
                             kSpacing * (0.5f + float(mDamCount / columns)));
    const int index = mFluids->addParticle(fluid, mFluids->mFluids[fluid].description.mass, at, 0.0f);
    if (index >= 0 && fluid == ZC::FT_BLACKOOZE)
      mFluids->changeParticleToFluidType(ZC::FT_BLACKOOZE, Zelvo::ParticleDescription(fluid, index));
  }
}

void FluidBox::fill(const Preset& preset) {
  const int total = int(preset.fluids.size()) * preset.perFluid;
  // Must precede addDam, which derives every place from the column count.
  _shapeDam(total);
  for (int fluid : preset.fluids) addDam(fluid, preset.perFluid);
}

void FluidBox::step(float dt) {
  mFluids->update(dt);
  mFluids->applyParticleConstraints();
  _holdInsideWalls();
  _renewOoze();
}

// Half the box wide, or wider when that would not leave a fifth of the box above the dam.
void FluidBox::_shapeDam(int total) {
  // In a 64 x 96 box 51 columns and 61 rows fit. 2,400 particles need 40 columns, more than the
  // half width's 25, so 40 are used; 1,200 need only 20 and get 25. A total too large for the full
  // width makes the dam taller instead.
  const int fullColumns = std::max(1, int(mWidth / kSpacing));
  const int rowsThatFit = std::max(1, int(mHeight * 0.8f / kSpacing));
  const int needed = (total + rowsThatFit - 1) / rowsThatFit;
  mDamColumns = std::min(fullColumns, std::max(int(mWidth * 0.5f / kSpacing), needed));
}

// An inelastic wall: the particle is put back and loses its motion across the wall.
void FluidBox::_holdInsideWalls() {
  mLastExcursion = 0.0f;
  for (Zelvo::Fluid& f : mFluids->mFluids) {
    for (Orvane::FluidParticle& p : f.particles->mParticles) {
      if (!p.mAlive) continue;
      const float outX = clampAxis(p.mPosition.x, mWidth);
      const float outY = clampAxis(p.mPosition.y, mHeight);
      // Motion is the difference between position and previous position, so making them equal
      // stops this axis while the other keeps its motion.
      if (outX > 0.0f) p.mPreviousPosition.x = p.mPosition.x;
      if (outY > 0.0f) p.mPreviousPosition.y = p.mPosition.y;
      // The larger of the two axes, not the diagonal distance.
      mLastExcursion = std::max(mLastExcursion, std::max(outX, outY));
    }
  }
}

void FluidBox::_renewOoze() {
  Orvane::FluidParticleSet* ooze = mFluids->getParticlesForFluid(ZC::FT_BLACKOOZE);
  for (int i = 0; i < int(ooze->mParticles.size()); ++i) {
    const Orvane::FluidParticle& p = ooze->mParticles[size_t(i)];
    // Ooze starts near age -1, so at 1/60 s a step it is renewed after about 48 steps, with about
    // 13 in hand. A renewed particle is well below the threshold again and is not changed twice in
    // one pass.
    if (p.mAlive && p.mLifetime >= kOozeRenewAge)
      mFluids->changeParticleToFluidType(ZC::FT_BLACKOOZE, Zelvo::ParticleDescription(ZC::FT_BLACKOOZE, i));
  }
}

int FluidBox::liveCount() const {
  int n = 0;
  for (const Zelvo::Fluid& f : mFluids->mFluids) n += f.particles->mLiveCount;
  return n;
}

bool FluidBox::allFinite() const {
  for (const Zelvo::Fluid& f : mFluids->mFluids)
    for (const Orvane::FluidParticle& p : f.particles->mParticles)
      if (p.mAlive && !(std::isfinite(p.mPosition.x) && std::isfinite(p.mPosition.y) &&
                        std::isfinite(p.mVelocity.x) && std::isfinite(p.mVelocity.y)))
        return false;
  return true;
}

}  // namespace ZelvoTools
