// What the particle tests share: the device's memory class set for the test and put back after it,
// and the vertices a sprite batch has queued on a layer.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Graphics/SpriteBatch.h"
#include "IO/PlatformManager.h"

namespace ZelvoTest {

class ScopedMemoryClass {
public:
  explicit ScopedMemoryClass(int memoryClass)
      : mSaved(Orvane::PlatformManager::getInstancePtr()->mMemoryClass) {
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = memoryClass;
  }
  ~ScopedMemoryClass() { Orvane::PlatformManager::getInstancePtr()->mMemoryClass = mSaved; }

private:
  int mSaved;
};

// Every vertex queued on the layer, in order.
inline std::vector<Orvane::PositionTextureColorVert> queuedVerts(const Orvane::SpriteBatch& batch,
                                                                 int layer) {
  std::vector<Orvane::PositionTextureColorVert> verts;
  auto found = batch.mLayers.find(layer);
  if (found == batch.mLayers.end()) return verts;
  for (const Orvane::SpriteBatch::DrawAction* action : found->second)
    verts.insert(verts.end(), action->verts.begin(), action->verts.end());
  return verts;
}

}  // namespace ZelvoTest
