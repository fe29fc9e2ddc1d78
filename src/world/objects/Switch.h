// A level object that fluid turns on. A flip switch stays on; a momentary switch has buttons that
// particles press and that spring back after a time-out; a rotate switch stays on while fluid
// keeps reaching it. While on it runs the motors of the objects linked to it and reports to the
// world. The world owns it; it only points at the linked objects.
#pragma once

#include <set>
#include <vector>

#include "Containers/MemberCallback.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class Switch : public InteractiveObject {
public:
  enum SwitchType { ST_Flip = 0, ST_Momentary = 1, ST_Rotate = 2 };
  enum Event { SE_On = 0, SE_Off = 1 };

  struct SwitchCallbackData {
    Switch* sw;
    int event;
  };

  Switch(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);
  ~Switch() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  void notifyObjectDestroyed(InteractiveObject* other) override;
  void _initFinished() override;

  // An object linked while the switch is on starts its motor at once.
  void connectObject(InteractiveObject* object);
  // A floating object's point meeting a momentary switch presses it as a particle would.
  void triggerMomentary(const Orvane::Vector2& point);
  void _setState(bool on);
  void _triggerMomentary(const Orvane::Vector2& point);
  // Receives Orvane::Sprite::SpriteEventCallbackParameters from the first foreground sprite.
  void _animationEvent(void* params);

  int mSwitchType = ST_Flip;
  bool mOn = false;
  float mTimeLeft = 0;
  float mTimeout = ZC::SWITCH_MOMENTARY_DEFAULT_TIMEOUT;
  std::set<InteractiveObject*> mConnectedObjects;
  std::vector<int> mButtons;
  std::vector<bool> mPressed;
  float mButtonIn = 2.0f;
  float mButtonOut = 4.0f;
  int mTriggerShape = -1;
  Orvane::SharedPtr<Orvane::Callback> mSwitchCallback;

private:
  void _report(int event);
  void _playOnAll(const char* animation);
  void _slideButton(size_t i, float dt);
  // Drops the button and trigger indices that name no sprite or shape.
  void _checkIndices();

  // Unbound by the destructor: the sprite holding it goes later, with the base.
  Orvane::SharedPtr<Orvane::MemberCallback<Switch> > mAnimationReceiver;
};

}  // namespace Zelvo
