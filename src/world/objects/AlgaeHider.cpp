/*
 * Keeps a capped list of grid cells for a shape that has no behaviour of its own during play. The
 * cap starts at 0, so setProperties has to supply a count before addAlgae can store anything.
 */
#include "world/objects/AlgaeHider.h"

#include "Utilities/Logger.h"

namespace Zelvo {

AlgaeHider::AlgaeHider(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, false, false) {
  mType = IOT_AlgaeHider;
}

void AlgaeHider::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  const Orvane::Property* count = p.getValueForKey("AlgaeCount");
  if (!count) return;
  const int value = count->asInt();
  if (value < 0)
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "algae hider '%s': AlgaeCount %d read as 0\n",
                           getName(), value);
  // A negative count cast straight to unsigned would become a huge quota, hence the clamp before
  // the cast.
  mAlgaeCount = value < 0 ? 0u : unsigned(value);
}

void AlgaeHider::update(float dt) {
  InteractiveObject::update(dt);
}

void AlgaeHider::particleHasCollided(Fluids*, const ParticleDescription&, int, bool&) {}

void AlgaeHider::_initFinished() {}

bool AlgaeHider::addAlgae(GridCell cell) {
  // With a quota of 2, the first call returns true and the second false, though both cells are
  // stored.
  if (mCells.size() < mAlgaeCount) mCells.push_back(cell);
  return mCells.size() < mAlgaeCount;
}

}  // namespace Zelvo
