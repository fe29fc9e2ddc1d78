// Chooses the fluid a linked spout emits. A static converter always gives the same fluid; a
// dynamic one takes taps: its handle swings back and returns, the old fluid's sprite plays "OUT",
// and the next fluid of its list comes in with "IN". The world owns it; the spout only points here.
#pragma once

#include <vector>

#include "Containers/MemberCallback.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class FluidConverter : public InteractiveObject {
public:
  enum ConverterType { CT_Static = 0, CT_Dynamic = 1 };
  enum SwitchState { SS_Idle = 0, SS_TurningBack = 1, SS_Returning = 2, SS_Appearing = 3 };

  FluidConverter(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);
  ~FluidConverter() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void handleTouchDown(const Orvane::Vector2& position) override;
  void _initFinished() override;

  // Water while the list is empty.
  int getCurrentFluid() const;
  void _updateHandleSprite();
  void _updateFluidSprite(int step);
  // Receives Orvane::Sprite::SpriteEventCallbackParameters from the fluid sprites.
  void _animationEvent(void* params);

  int mConverterType = CT_Static;
  std::vector<ZC::FluidType> mFluidTypes;
  int mCurrentIndex = 0;
  // Foreground sprite per ZC::FluidType, -1 for none.
  int mFluidSpriteIndices[ZC::NUM_FLUID_TYPES] = {-1, -1, -1, -1, -1, -1};
  int mSwitchState = SS_Idle;
  int mHandleSpriteIndex = -1;
  Orvane::Vector2 mHandleRestPosition;
  // Radians, always in -pi/2 .. 0.
  float mHandleAngle = 0;

private:
  void _readFluidList(const Orvane::PropertyList& properties);
  Orvane::Sprite* _fluidSprite(int fluid) const;

  // Unbound by the destructor: the sprites holding it go later, with the base.
  Orvane::SharedPtr<Orvane::MemberCallback<FluidConverter> > mAnimationReceiver;
};

}  // namespace Zelvo
