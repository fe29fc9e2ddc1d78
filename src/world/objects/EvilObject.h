// A decorative object that hovers: its sprites bob together along a looping curve. Its first
// sprite is the innocent look; transformToEvil hides it so that the evil form beneath shows. The
// world owns it; the curve is shared through the curve manager.
#pragma once

#include "Animation/Curve.h"
#include "Containers/MemberCallback.h"
#include "Containers/SharedPtr.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class EvilObject : public InteractiveObject {
public:
  EvilObject(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);
  ~EvilObject() override;

  void update(float dt) override;
  void _initFinished() override;

  void transformToEvil();
  // Receives Orvane::CurveManager::CurveLoadedCallbackParameters.
  void _curveLoadCallback(void* record);

  float mBobPeriodScale = 0.6f;
  float mBobPosition = 0;
  Orvane::SharedPtr<Orvane::Curve> mBobCurve;
  Orvane::Vector2 mBobBase;

private:
  EvilObject(const EvilObject&) = delete;
  EvilObject& operator=(const EvilObject&) = delete;

  // Cut off in the destructor: the curve may arrive after the object has gone.
  Orvane::SharedPtr<Orvane::MemberCallback<EvilObject> > mCurveReceiver;
};

}  // namespace Zelvo
