// Plain values the views are laid out with, in points of the game view ((0, 0) top-left, y down).
#pragma once

namespace ZelvoPlatform {

struct ViewPoint {
  float x = 0;
  float y = 0;
};

struct ViewRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  ViewPoint center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool contains(ViewPoint p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct ViewColor {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;  // the default colour is clear
};

// A turn (radians, clockwise on screen as y runs down) and a scale, both about the view's centre.
struct ViewTransform {
  float rotation = 0;
  float scaleX = 1;
  float scaleY = 1;

  bool isIdentity() const { return rotation == 0 && scaleX == 1 && scaleY == 1; }
};

}  // namespace ZelvoPlatform
