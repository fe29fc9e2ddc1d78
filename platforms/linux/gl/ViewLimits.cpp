/*
 * Works out the largest view the current GL context can draw and tests requested sizes against
 * such limits. renderTargetLimits needs a current context; viewFits is plain arithmetic and works
 * with limits from other sources too.
 */
#include "gl/ViewLimits.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>

namespace ZelvoPlatform {

int largestPowerOfTwoAtMost(int n) {
  if (n < 1) return 0;
  // 64 bits wide, so the doubling cannot overflow even for the largest int.
  int64_t power = 1;
  while (power * 2 <= n) power *= 2;
  return static_cast<int>(power);
}

ViewLimits renderTargetLimits() {
  GLint viewport[2] = {0, 0};
  GLint textureSize = 0;
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
  // A view side is rounded up to a power of two for its texture. With a maximum of 3000 the side
  // is 2048, because 2049 would already need 4096.
  const int side = largestPowerOfTwoAtMost(textureSize);
  return {"the OpenGL context", std::min<int>(viewport[0], side), std::min<int>(viewport[1], side), 0};
}

bool viewFits(int widthPixels, int heightPixels, const ViewLimits& limits, std::string& error) {
  const bool sidesFit = widthPixels <= limits.maxWidth && heightPixels <= limits.maxHeight;
  // Widened first: 65536x65536 does not fit in 32 bits.
  const int64_t pixels = static_cast<int64_t>(widthPixels) * heightPixels;
  const bool countFits = limits.maxPixels <= 0 || pixels <= limits.maxPixels;
  if (sidesFit && countFits) return true;
  char text[200];
  if (!sidesFit) {
    std::snprintf(text, sizeof(text), "%dx%d pixels is more than %s can give (at most %dx%d)", widthPixels,
                  heightPixels, limits.giver, limits.maxWidth, limits.maxHeight);
  } else {
    std::snprintf(text, sizeof(text), "%dx%d pixels is more than %s can give (at most %lld pixels)",
                  widthPixels, heightPixels, limits.giver, static_cast<long long>(limits.maxPixels));
  }
  error = text;
  return false;
}

}  // namespace ZelvoPlatform
