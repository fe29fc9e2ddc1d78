// The largest view a context, a surface or a display can give, and the check of a view size
// against it. Sizes are checked before anything of that size is made: an oversized pbuffer or
// window is allocated in full before anything else notices.
#pragma once

#include <cstdint>
#include <string>

namespace ZelvoPlatform {

struct ViewLimits {
  const char* giver;  // what the limits belong to, for the error line
  int maxWidth;
  int maxHeight;
  int64_t maxPixels;  // 0: no limit beyond the sides
};

// What the current GL context can draw a screen-sized frame into: its viewport, and a render
// target texture of the view's size rounded up to a power of two.
ViewLimits renderTargetLimits();
int largestPowerOfTwoAtMost(int n);
// False with a one-line reason in error when widthPixels x heightPixels exceeds the limits.
bool viewFits(int widthPixels, int heightPixels, const ViewLimits& limits, std::string& error);

}  // namespace ZelvoPlatform
