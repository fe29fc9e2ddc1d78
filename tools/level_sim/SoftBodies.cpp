/*
 * Reports soft bodies by name. watch stores the names and print looks each one up again in the
 * world, so a body that has been removed is noticed by its absence and no pointer to it is kept
 * between calls.
 */
#include "SoftBodies.h"

#include <cstdio>

#include "world/objects/Floater.h"
#include "world/World.h"

namespace ZelvoTools {

namespace {

const Zelvo::Floater* findBody(const Zelvo::World& world, const std::string& name) {
  for (const Zelvo::InteractiveObject* object : world.mObjects)
    if (Zelvo::World::_isSoftBody(object) && name == object->getName())
      return static_cast<const Zelvo::Floater*>(object);
  return nullptr;
}

int pointsInSolid(const Zelvo::World& world, const Zelvo::Floater& body) {
  // Without a body there are no point masses to read.
  if (!body.hasBody()) return 0;
  int n = 0;
  for (const Orvane::Particle& p : body.mPointMasses->mParticles) {
    const Zelvo::GridCell c = world.mGrid->getCellForPos(p.mPosition);
    // Cells lie row by row: in a grid 90 wide, cell (5, 2) is entry 5+2*90=185.
    const auto& info = (*world.mCells)[size_t(c.x) + size_t(c.y) * size_t(world.mCells->mWidth)];
    n += info.collisionStatus == Zelvo::World::CS_Solid ? 1 : 0;
  }
  return n;
}

}  // namespace

void SoftBodies::watch(const Zelvo::World& world) {
  for (const Zelvo::InteractiveObject* object : world.mObjects)
    if (Zelvo::World::_isSoftBody(object)) mNames.push_back(object->getName());
}

void SoftBodies::print(const Zelvo::World& world, long steps) const {
  for (const std::string& name : mNames) {
    // Whole seconds at 60 steps each, so step 180 prints t=3s.
    std::printf("t=%lds body %s", steps / 60, name.c_str());
    const Zelvo::Floater* body = findBody(world, name);
    if (!body) {
      std::printf(" removed=1\n");
      continue;
    }
    const Orvane::Vector2 at = body->getWorldPosition();
    std::printf(" x=%.2f y=%.2f angle=%.2f buoyancy=%.2f in_solid=%d removed=0\n", at.x, at.y,
                body->getLocalAngle(), body->mLastBuoyancyContact, pointsInSolid(world, *body));
  }
}

}  // namespace ZelvoTools
