// The level's goal: a frame holding one or more portal doors. It makes its doors when its own
// definition has loaded and keeps them until the world adopts them (names, loads and owns them);
// it adds up their state for the game rules and the in-game screen, opens or closes finished
// doors by storyline and draws their lights under its own sprites.
#pragma once

#include <set>
#include <vector>

#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class Door;

class Portal : public InteractiveObject {
public:
  Portal(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);
  ~Portal() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void drawBackground(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void notifyObjectDestroyed(InteractiveObject* other) override;
  void _initFinished() override;

  bool isWaterFull() const;
  bool isSpoutActive() const;
  int getOverflow() const;
  int getIncrement() const;
  std::set<ZC::FluidType> getAcceptableFluids() const;
  void checkFinish();
  void clearIncrement();
  void outFire();
  void openAllDoors();

  // Hands the doors not yet adopted to the caller, which owns them from now on.
  std::vector<Door*> takeDoorsToAdopt();

  int mDoorCount = 1;
  std::vector<Door*> mDoors;
  int mGuideSpriteIndex = -1;
  int mBeamSpriteIndex = -1;
  float mDoorFadeTimer = 0;

private:
  void _updateDoors();
  void _fadeOpenedDoors(float dt);
  void _deleteDoorsToAdopt();

  // Made by this portal and not yet taken by a world.
  std::vector<Door*> mDoorsToAdopt;
};

}  // namespace Zelvo
