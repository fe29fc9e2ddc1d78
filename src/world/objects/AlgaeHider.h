// A marker shape over terrain: when the level is built the world turns free cells inside it into
// algae and the hider records each, up to its quota. It does nothing during play. The world owns
// it.
#pragma once

#include <list>

#include "grid/GridCell.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class AlgaeHider : public InteractiveObject {
public:
  AlgaeHider(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  void _initFinished() override;

  // Records cell while there is room; true when room is left after the call.
  bool addAlgae(GridCell cell);

  // Without AlgaeCount a hider records nothing.
  unsigned mAlgaeCount = 0;
  std::list<GridCell> mCells;
};

}  // namespace Zelvo
