// A bomb that fluid lights: it takes touching particles one at a time and, past its hatch count,
// burns its fuse, plays its explosion and tells the world the moment of the blast. Caught in
// another blast it explodes at once. The world owns it and runs the explosion.
#pragma once

#include "Containers/MemberCallback.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class Bomb : public InteractiveObject {
public:
  enum State { BS_Idle = 0, BS_Lit = 2, BS_Blast = 3, BS_Done = 4 };

  struct BombCallbackData {
    Bomb* bomb;
    int state;
    Orvane::Vector2 position;
    float blastRadius;
    float blastPower;
  };

  Bomb(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);
  ~Bomb() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  void _initFinished() override;

  // Only an idle bomb lights; later calls do nothing.
  void setToExplode(bool immediately);
  // Receives Orvane::Sprite::SpriteEventCallbackParameters from the first foreground sprite.
  void _explosionAnimationFinished(void* params);

  int mState = BS_Idle;
  int mHatchCount = ZC::NUMBER_WATER_PARTICLES_FOR_BOMB_HATCH;
  int mAbsorbed = 0;
  Orvane::SharedPtr<Orvane::Callback> mStateCallback;
  float mTimer = 0;
  float mBlastPower = 4000.0f;
  float mBlastRadius = 15.0f;

private:
  void _report(int state);
  void _play(const char* animation, int sound);

  // Unbound by the destructor: the sprite holding it goes later, with the base.
  Orvane::SharedPtr<Orvane::MemberCallback<Bomb> > mAnimationReceiver;
};

}  // namespace Zelvo
