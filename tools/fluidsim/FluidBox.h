// A closed box of fluid for the fluid developer program, its benchmark and its settling test: a
// Zelvo::Fluids over the box, a dam of particles packed against the left wall, and a step that
// runs the fluids' two step calls and then holds the particles inside the walls in place of
// terrain. Black ooze made by adding lives for one step and made by a change of fluid for about
// one second, so the box keeps its ooze by changing it into ooze again before it ages out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "fluids/Fluids.h"

namespace ZelvoTools {

class FluidBox {
public:
  // Fluids of a dam, filled in this order, perFluid particles each.
  struct Preset {
    const char* name;
    std::vector<int> fluids;
    int perFluid;
  };
  // 400 water; 1,200 of water, toxic water and oil; 2,400 of all six.
  static const std::vector<Preset>& presets();
  // Null when there is none of that name.
  static const Preset* findPreset(const std::string& name);
  // Serves "/Zelvo/..." from folder, where the fluids find their bubble textures.
  static void useContentFolder(const std::string& folder);
  // The build's content tree.
  static const char* defaultContentFolder();

  // A box from (0, 0) to (width, height) with a counting behaviour on (water, toxic water), whose
  // pair array holds maxPairs (the game's cap unless raised).
  FluidBox(float width, float height, unsigned maxPairs = unsigned(Zelvo::Fluids::PAIRS_FOR_FULL_LEVEL));

  // Packs count particles of fluid into the dam, after those already there: rows of columns at
  // the least distance the fluids keep, from the bottom-left corner.
  void addDam(int fluid, int count);
  // The preset's dam, half the box wide unless it needs more width to fit.
  void fill(const Preset& preset);
  // Dams added from now on have each particle shifted sideways by up to 6 x jitter, the same
  // shifts every time: runs of one step that start a trace apart.
  void setDamJitter(float jitter) { mDamJitter = jitter; }

  // Fluids::update and applyParticleConstraints, then walls and the ooze.
  void step(float dt);

  int liveCount() const;
  // Whether every live particle has a finite position and velocity.
  bool allFinite() const;
  // How far outside the walls a particle was before the last step's walls put it back.
  float lastExcursion() const { return mLastExcursion; }
  unsigned lastPairCount() const { return mFluids->mPairCount; }
  bool lastStepAtCap() const { return mFluids->mPairCount == mFluids->mMaxPairs; }
  long contactCount() const { return mContactCount; }
  Zelvo::Fluids& fluids() { return *mFluids; }

private:
  class ContactCounter;

  void _shapeDam(int total);
  void _holdInsideWalls();
  void _renewOoze();

  float mWidth;
  float mHeight;
  int mDamColumns;
  int mDamCount = 0;
  float mDamJitter = 0;
  float mLastExcursion = 0;
  long mContactCount = 0;
  std::unique_ptr<Zelvo::Fluids> mFluids;
};

}  // namespace ZelvoTools
