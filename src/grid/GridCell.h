// The address of one grid cell: column x, row y. Ordered row-major (rows first, then columns),
// which is the order of every ordered map and set keyed by cells.
#pragma once

namespace Zelvo {

struct GridCell {
  GridCell() : x(0), y(0) {}
  GridCell(int x_, int y_) : x(x_), y(y_) {}

  bool operator<(const GridCell& o) const { return y < o.y || (y == o.y && x < o.x); }
  bool operator==(const GridCell& o) const { return x == o.x && y == o.y; }
  bool operator!=(const GridCell& o) const { return !(*this == o); }

  int x;
  int y;
};

// std::max and std::min by value, for the per-cell paths: the address sanitizer gives every
// operand a reference is taken of a guarded stack slot, set up and torn down at each call.
inline int atLeast(int value, int least) {
  return value < least ? least : value;
}
inline int atMost(int value, int most) {
  return value > most ? most : value;
}

}  // namespace Zelvo
