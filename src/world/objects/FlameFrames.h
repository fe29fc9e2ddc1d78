// The flame animation shared by fire rays and fire walls: which frames a device loads, their
// file names, and the clock that tells the drawing to step every flame on. Free functions: the
// textures live in the object that asked for them.
#pragma once

#include <string>

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Utilities/PropertyList.h"

namespace Zelvo {
namespace FlameFrames {

constexpr int kMaxFrames = 7;
typedef Orvane::SharedPtr<Orvane::Texture> Frames[kMaxFrames];

// Memory class 255 or less: fewer, coarser frames.
bool lowMemory(int memoryClass);
int frameCount(bool lowMemory);
// "/Zelvo/Textures/fire_ani_NN.png": NN = 4 (k + 1) on a low-memory device, else 2 (k + 1).
std::string frameName(int k, bool lowMemory);
// Fills the first frameCount(lowMemory) entries in frame order and empties the rest.
void load(Frames& frames, bool lowMemory);
// The type key (FireRayType, FireWallType): "fire" in any case makes type 0 and loads the frames;
// any other text, or none, loads nothing.
void readFireType(const Orvane::PropertyList& properties, const char* key, int& type, Frames& frames,
                  bool lowMemory);
// Counts timer down by dt; when it falls below 0 it restarts at period and the caller advances.
bool tick(float& timer, float dt, float period);

}  // namespace FlameFrames
}  // namespace Zelvo
