// A 2D vector of single-precision floats; all arithmetic is component-wise. The constructors are
// constexpr so that the named constants are ready before any other static is built.
#pragma once

#include <cmath>

namespace Orvane {

// Holds a 2D pair used as a plain value: the binary operators return new vectors, and the compound
// ones are built on them. Lengths and distances all reduce to lengthSquared, so the squared forms
// skip the square root.
class Vector2 {
public:
  constexpr Vector2() : x(0.0f), y(0.0f) {}
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
  Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
  Vector2 operator*(const Vector2& o) const { return Vector2(x * o.x, y * o.y); }
  // Divisors are not checked: with IEEE floats (6, 0) / (2, 0) gives (3, NaN).
  Vector2 operator/(const Vector2& o) const { return Vector2(x / o.x, y / o.y); }
  Vector2 operator*(float s) const { return Vector2(x * s, y * s); }
  Vector2 operator/(float s) const { return Vector2(x / s, y / s); }
  Vector2 operator-() const { return Vector2(-x, -y); }

  // The full result is computed before the assignment, so an operand may alias the target, as in v
  // *= v.
  Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
  Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
  Vector2& operator*=(const Vector2& o) { return *this = *this * o; }
  Vector2& operator/=(const Vector2& o) { return *this = *this / o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  Vector2& operator/=(float s) { return *this = *this / s; }

  // Exact comparison without tolerance; a NaN component makes a vector unequal even to itself.
  bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Vector2& o) const { return !(*this == o); }

  float dot(const Vector2& o) const { return x * o.x + y * o.y; }
  float lengthSquared() const { return x * x + y * y; }
  float length() const { return std::sqrt(lengthSquared()); }
  float distance(const Vector2& o) const { return (*this - o).length(); }
  // Orders distances as distance() does: (0, 0) to (3, 4) gives 25 here, 5 there.
  float distanceSquared(const Vector2& o) const { return (*this - o).lengthSquared(); }

  // a at t = 0, b at t = 1.
  static Vector2 lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }

  static const Vector2 Zero;
  static const Vector2 One;
  static const Vector2 UnitX;
  static const Vector2 UnitY;

  float x;
  float y;
};

// A free function, since a member operator cannot have a float on its left.
inline Vector2 operator*(float s, const Vector2& v) {
  return v * s;
}

}  // namespace Orvane
