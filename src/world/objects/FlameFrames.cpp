/*
 * Picks the flame frames that suit the device's memory, fetches their textures into the caller's
 * array and times their stepping. Nothing is kept here between calls, so one object has to pass
 * the same low flag each time.
 */
#include "world/objects/FlameFrames.h"

#include <cstdio>

#include "Graphics/Textures/TextureManager.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {
namespace FlameFrames {

namespace {

const int kLowMemoryClass = 255;
const int kLowMemoryFrames = 3;

}  // namespace

bool lowMemory(int memoryClass) {
  return memoryClass <= kLowMemoryClass;
}

int frameCount(bool low) {
  return low ? kLowMemoryFrames : kMaxFrames;
}

// For k = 2 the name ends in 12 on a low-memory device and in 06 otherwise.
std::string frameName(int k, bool low) {
  char name[48];
  std::snprintf(name, sizeof(name), "/Zelvo/Textures/fire_ani_%02d.png", (low ? 4 : 2) * (k + 1));
  return name;
}

void load(Frames& frames, bool low) {
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  const Orvane::SharedPtr<Orvane::Callback> none;
  for (int k = 0; k < kMaxFrames; ++k)
    frames[k] = k < frameCount(low) ? textures->getTexture(frameName(k, low), none,
                                                           Orvane::FileManager::PP_TryPlatformTags, false)
                                    : Orvane::SharedPtr<Orvane::Texture>();
}

void readFireType(const Orvane::PropertyList& properties, const char* key, int& type, Frames& frames,
                  bool low) {
  const Orvane::Property* text = properties.getValueForKey(key);
  if (!text || Orvane::StringHelper::toLower(text->asString()) != "fire") return;
  type = 0;
  load(frames, low);
}

// The overshoot below 0 is dropped: with period 0.145 a dt of 0.5 still advances one frame, not
// three.
bool tick(float& timer, float dt, float period) {
  timer -= dt;
  if (timer >= 0.0f) return false;
  timer = period;
  return true;
}

}  // namespace FlameFrames
}  // namespace Zelvo
