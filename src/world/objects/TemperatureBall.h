// A hot or cold soft ball that changes the temperature of what it first touches and is used up
// doing so: cold condenses a steam pool or freezes a water pool, hot boils a water pool or melts
// the ice it rests on. Contacts are recorded while the world resolves collisions and acted on in
// the ball's own update; the pools and what they turn into are the world's. The world owns it.
#pragma once

#include "world/objects/Floater.h"
#include "grid/GridCell.h"
#include "fluids/ParticleDescription.h"

namespace Zelvo {

class TemperatureBall : public Floater {
public:
  enum Action { TBA_Condense = 0, TBA_Freeze = 1, TBA_Boil = 2, TBA_Melt = 3 };

  struct ActionData {
    TemperatureBall* ball;
    Action action;
  };

  TemperatureBall(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  // The world tells it of each of its point masses in solid terrain.
  void hasCollidedWithMaterial(GridCell cell, ZC::MaterialType material);

  // 1 cold, 0 hot.
  int mIsCold = 1;
  bool mContactPending = false;
  bool mContactIsParticle = false;
  ParticleDescription mContactParticle = ParticleDescription(0, 0, false);
  GridCell mContactCell;
  ZC::MaterialType mContactMaterial = ZC::MT_EMPTY;
  // Told of each action, for the developer tools; the world installs none.
  Orvane::SharedPtr<Orvane::Callback> mActionCallback;

private:
  // False when nothing was done: no world, or the particle touched no longer lives.
  bool _act(Action& action);
};

}  // namespace Zelvo
