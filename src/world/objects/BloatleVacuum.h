// An object, usually with a vacuum, one of whose polygons is a trigger: particles that reach it
// disappear, and objects that hit it are reported to the world through the trigger callback.
#pragma once

#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class BloatleVacuum : public InteractiveObject {
public:
  struct TriggerCallbackData {
    BloatleVacuum* vacuum;
    InteractiveObject* object;
  };

  BloatleVacuum(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);
  ~BloatleVacuum() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  void objectHasCollided(int shapeIndex, InteractiveObject* other) override;
  void _initFinished() override;

  // Index into mShapes; -1, matching no polygon, until the properties name one.
  int mTriggerShapeIndex = -1;
  Orvane::SharedPtr<Orvane::Callback> mTriggerCallback;

private:
  bool _isTrigger(int shapeIndex) const;
};

}  // namespace Zelvo
