/*
 * Prepares a world for drawing and draws it. One table of texture paths serves both the assignment
 * to the world and the later removal from the cache, so the two cannot drift apart. The camera is
 * worked out from the world's bounds, which are those of the loaded level, and is then passed to
 * the frame drawing together with a batch the caller owns.
 */
#include "LevelFrame.h"

#include <GLES/gl.h>

#include <algorithm>

#include "Graphics/Textures/TextureManager.h"

namespace ZelvoTools {

namespace {

// The material pictures in material order, then the backdrop and its bright variant.
const char* const kScreenTextures[] = {"/Zelvo/Textures/materials_dirt.webp",
                                       "/Zelvo/Textures/materials_wood_normal.webp",
                                       "/Zelvo/Textures/materials_stone_small.webp",
                                       "/Zelvo/Textures/materials_ice.webp",
                                       "/Zelvo/Textures/materials_rock_backdrop_p01.webp",
                                       "/Zelvo/Textures/materials_rock_backdrop_p01-bright.webp"};
// Splits the table: entries 0 to 3 are materials, 4 is the backdrop and 5 its bright variant. A
// new material has to go before the backdrop, with this count raised.
constexpr int kMaterialPictures = 4;

Orvane::SharedPtr<Orvane::Texture> texture(const char* name) {
  return Orvane::TextureManager::getManager()->getTexture(name, Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

}  // namespace

void assignScreenTextures(Zelvo::World& world) {
  world.mMaterialTextures.clear();
  for (int i = 0; i < kMaterialPictures; ++i) world.mMaterialTextures.push_back(texture(kScreenTextures[i]));
  world.mBackdropTexture = texture(kScreenTextures[kMaterialPictures]);
  world.mWaterBackgroundTexture = texture(kScreenTextures[kMaterialPictures + 1]);
}

void forgetScreenTextures() {
  for (const char* name : kScreenTextures) Orvane::TextureManager::getManager()->clearTexture(name);
}

Orvane::Camera wholeLevelCamera(const Zelvo::World& world, float aspect) {
  const Orvane::Vector2 extent = world.mWorldBounds.max - world.mWorldBounds.min;
  // Takes the wider of the level and the width its height needs. At aspect 0.5, a 10 by 40 level
  // gets 20 by 40, and a 30 by 40 one gets 30 by 60.
  const float width = std::max(extent.x, extent.y * aspect);
  return Orvane::Camera((world.mWorldBounds.min + world.mWorldBounds.max) * 0.5f,
                        Orvane::Vector2(width, width / aspect));
}

void drawFrame(Zelvo::World& world, Orvane::SpriteBatch& batch, const Orvane::Camera& camera, int flags) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  camera.updateViewport();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -0.11f);
  batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  world.draw(&batch, camera.getPosition(), camera.getSize(), flags);
  batch.flush();
}

}  // namespace ZelvoTools
