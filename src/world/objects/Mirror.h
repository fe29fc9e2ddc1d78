// A level object with a reflective stretch of outline: a run of consecutive edges of one of its
// collision shapes. A temperature beam that meets the stretch bounces off it; one that meets the
// object anywhere else ends there. For fluids and everything else it is a plain object that can
// move like any other; the stretch follows it through the base's world shapes.
#pragma once

#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class Mirror : public InteractiveObject {
public:
  // Points nearer than this to a reflective edge are on it.
  static constexpr float kOnEdge = 0.01f;

  Mirror(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);

  void setProperties(const Orvane::PropertyList& properties) override;

  // Whether a world point lies on the reflective stretch.
  bool pointIsOnMirror(const Orvane::Vector2& point) const;

  int mMirrorShapeIndex = 0;
  int mMirrorStartPoint = 0;
  int mMirrorPointCount = 1;
};

}  // namespace Zelvo
