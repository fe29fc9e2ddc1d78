// What a temperature ray does to the object it meets. The balloons it warms name the ray's kinds;
// this file stands above both.
#include "world/objects/TemperatureRay.h"

#include "Math/VectorTools.h"
#include "world/objects/Bomb.h"
#include "world/objects/Mirror.h"
#include "world/objects/WaterBalloon.h"

namespace Zelvo {

namespace {
// How far past a stopper's edge the beam starts again.
const float kRayStopperStep = 0.01f;
}  // namespace

bool TemperatureRay::_actOnHit(InteractiveObject* object, const Orvane::Vector2& hitPoint,
                               const Orvane::Vector2& normal, int& reflections, float dt) {
  if (!object) return false;
  switch (object->mType) {
    case IOT_Bomb:
      mMetObjects = true;
      static_cast<Bomb*>(object)->setToExplode(false);
      mFirePending = true;
      return false;
    case IOT_WaterBalloon: {
      mMetObjects = true;
      auto* balloon = static_cast<WaterBalloon*>(object);
      balloon->hitByTemperatureRay(mTemperatureType);
      if (mTemperatureType == TT_Turf) mFirePending = true;
      if (mTemperatureType == TT_Matter) {
        const Orvane::Vector2 from = mBeamPoints[mBeamPoints.size() - 2];
        balloon->addImpulse(Orvane::VectorTools::unitOrSelf(balloon->getWorldPosition() - from) *
                            (mPushStrength * dt));
      }
      return false;
    }
    case IOT_Mirror:
      return _reflectOffMirror(static_cast<Mirror*>(object), hitPoint, normal, reflections);
    case IOT_MirrorStopper:
      // The point just made is dropped: the beam goes on past the stopper on the same line.
      mTraceStart = mBeamPoints.back() + mTraceDir * kRayStopperStep;
      mBeamPoints.pop_back();
      mBeamPointTypes.pop_back();
      return true;
    default:
      return false;
  }
}

}  // namespace Zelvo
