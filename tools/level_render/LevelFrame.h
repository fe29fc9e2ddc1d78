// What the level renderer and the world's drawing tests share: the textures the in-game screen
// hands a world before it loads, a camera over the whole level, and one frame drawn the way the
// in-game screen draws it.
#pragma once

#include "Graphics/Camera.h"
#include "Graphics/SpriteBatch.h"
#include "world/World.h"

namespace ZelvoTools {

// The four material pictures (dirt, wood, stone, ice), the backdrop and its bright variant as
// the water background.
void assignScreenTextures(Zelvo::World& world);
// Drops those textures from the texture cache, for a GL context that ends.
void forgetScreenTextures();
// Centred on the level, large enough to show all of it in a view of width / height = aspect.
Orvane::Camera wholeLevelCamera(const Zelvo::World& world, float aspect);
// Clears colour and depth to opaque black, loads the camera's projection and a model-view at
// z -0.11, draws the world with the flags and flushes the batch.
void drawFrame(Zelvo::World& world, Orvane::SpriteBatch& batch, const Orvane::Camera& camera, int flags);

}  // namespace ZelvoTools
