// A row of up to ten flames at fixed places, lit once when its properties are applied, that
// water puts out: each water particle in its shape boils its pool to steam, every odd one shrinks
// the first flame and every even one removes it. Other fluids pass it untouched; it never grows,
// moves or relights. The world owns it and draws it alone, before the fluids; a portal door may
// keep a pointer to it.
#pragma once

#include <deque>
#include <vector>

#include "world/objects/FlameFrames.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class FireWall : public InteractiveObject {
public:
  enum WallType { WT_Fire = 0 };
  static constexpr int kFirePositions = 10;

  struct FireUnit {
    const FlameFrames::Frames* textures;
    Orvane::Vector2 position;
    Orvane::Vector2 size;
    int frame;
  };

  FireWall(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, Fluids* fluids);

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  void handleTouchDown(const Orvane::Vector2& position) override;
  void handleTouchUp(const Orvane::Vector2& position) override;

  void _setActive(bool on);
  // Places the flames still missing while lit, one per fire position held.
  void _addFireUnit();
  // keep < 0 removes every flame; otherwise flames go from the front until keep remain.
  void _subFireUnit(int keep);

  int mRayType = WT_Fire;
  bool mAdvanceFrame = false;
  float mFrameTimer = 0.145f;
  int mWaterHits = 0;
  std::deque<FireUnit> mFlames;
  FlameFrames::Frames mFlameTextures;
  Orvane::Vector2 mRaySize;
  float mRayMaxLength = 0;
  int mFlameCount = kFirePositions;
  int mFlamesPlaced = 0;
  int mFrameCount = FlameFrames::kMaxFrames;
  std::vector<Orvane::Vector2> mFirePositions;
  // Copied from the platform when the wall is made.
  bool mLowMemory;

private:
  void _readFirePositions(const Orvane::PropertyList& properties);
};

}  // namespace Zelvo
