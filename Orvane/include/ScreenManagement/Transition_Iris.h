// Transition id 4: a ring of large blades anchored on a circle around the view centre turns and
// shrinks until the blades overlap over the whole view, then opens again. Blades are grey quads,
// or quads of a texture.
#pragma once

#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "ScreenManagement/Transition.h"

namespace Orvane {

class Transition_Iris : public Transition {
public:
  struct BladeInfo {
    Vector2 anchor;   // view points
    float baseAngle;  // radians
  };

  Transition_Iris();
  using Transition::setup;
  void setup(float duration) override;
  void setup(float duration, const PropertyList& list) override;
  unsigned int update(float elapsedSeconds) override;
  void draw() override;

  // Half the view's diagonal: the anchor circle's radius and the closed blade size.
  static float _radius();
  void _initBladeAnchors();
  // Where blade i is drawn this frame and at what angle (radians).
  void _bladePlacement(size_t i, Vector2& centre, float& angle) const;
  // The grey of blade i: 128, growing by 16 per blade as an 8-bit value.
  static Color _bladeGrey(size_t i);

  int mBladeCount;
  float mBladeAngle;  // degrees
  float mMaxAngle;    // degrees
  float mOpenScale;
  float mClosedScale;
  float mBladeScale;
  std::vector<BladeInfo> mBlades;
  SharedPtr<Texture> mBladeTexture;
  Color mBladeColors[4];
  Rect mBladeTextureRect;

private:
  void _setBlades(float progressClosed);
};

}  // namespace Orvane
