// An item buried in the terrain. The world measures how much of it digging has uncovered; the
// item wobbles while partly uncovered and, once fully uncovered, reports itself once and fades
// away. An item the player owns already shows as a dimmed ghost. The world owns it.
#pragma once

#include <string>

#include "Graphics/Color.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class Collectible : public InteractiveObject {
public:
  enum ExposedState { ES_None = 0, ES_Partly = 1, ES_Fully = 2 };

  struct CollectedCallbackData {
    Collectible* collectible;
  };

  static const Orvane::Color NORMAL_COLOR;
  static const Orvane::Color GHOST_COLOR;

  Collectible(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  void handleTouchDown(const Orvane::Vector2& position) override;
  void handleTouchMoved(const Orvane::Vector2& position, const Orvane::Vector2& previous) override;
  void handleTouchUp(const Orvane::Vector2& position) override;
  bool handleLostTouch() override;
  bool shouldOccludeVacuums() override;
  void _initFinished() override;

  void turnToGhost();
  void setExposed(ExposedState state);
  Orvane::Vector2 getSpriteWorldSize() const;

  ExposedState mExposedState = ES_None;
  float mExposureTimer = 0;
  Orvane::Vector2 mItemRestScale = Orvane::Vector2(1, 1);
  bool mRevealPending = false;
  Orvane::SharedPtr<Orvane::Callback> mCollectedCallback;
  float mCollectProgress = -1;
  std::string mCollectibleID;
  bool mVroonMode = false;
  float mFadeFactor = 1.0f;
  bool mCollected = false;
  bool mGhost = false;
  float mSpinStep;
  Orvane::Color mColor = NORMAL_COLOR;

private:
  bool _ownedAlready() const;
  void _fade(float dt);
  void _animateSprites();
};

}  // namespace Zelvo
