// A fan or vacuum machine. Its pull on particles is the base object's vacuum; the fan turns its
// gears and blades with that vacuum, follows the vacuum of a linked drain, and reports its on/off
// changes and, while on, its wind to the world. The world owns it; it only points at the drain.
#pragma once

#include <vector>

#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class Spout;

class Fan : public InteractiveObject {
public:
  enum FanType { FT_Fan = 0, FT_Vacuum = 1 };

  Fan(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  void notifyObjectDestroyed(InteractiveObject* other) override;
  void _initFinished() override;

  void connectDrain(Spout* drain);
  void _setState(bool on);

  bool mOn = false;
  int mFanType = FT_Fan;
  std::vector<int> mGears;
  std::vector<int> mBlades;
  Orvane::SharedPtr<Orvane::Callback> mSwitchCallback;
  Orvane::SharedPtr<Orvane::Callback> mWindCallback;
  Spout* mDrain = nullptr;
  bool mPowerupFan = false;
  std::vector<Orvane::Vector2> mRestPositions;
  std::vector<float> mRestAngles;

private:
  // The object whose vacuum the fan follows: the drain when linked, else the fan.
  InteractiveObject* _source();
  void _turnGears(float dt);
  void _shake();
  void _spinBlades();
  // Drops the gear and blade indices that name no sprite.
  void _checkIndices();
};

}  // namespace Zelvo
