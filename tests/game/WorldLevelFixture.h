// A world test that builds grids from level images: the painted fixture maps (served from
// memory under "/TestLevels/<name>.png"), the shipped levels of the build's content tree, or a
// pixel buffer handed straight to the data callback. Level images are dropped from the texture
// cache after each test, as every test runs in a context of its own.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Graphics/Textures/Texture.h"
#include "WorldFixture.h"

namespace ZelvoTest {

class WorldLevelTest : public WorldTest {
protected:
  void TearDown() override {
    mWorld.reset();
    for (const std::string& path : mImages) Orvane::TextureManager::getManager()->clearTexture(path);
    WorldTest::TearDown();
  }

  static std::string fixtureBytes(const std::string& name) {
    std::ifstream in(std::string(ZELVO_TEST_LEVELS_DIR) + "/" + name + ".png", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // A new world of the given widest grid, built from bytes served as path.
  Zelvo::World& loadBytes(const std::string& path, const std::string& bytes, int maxGridWidth = kGridWidth) {
    mFiles->mFiles[path] = bytes;
    return loadPath(path, maxGridWidth);
  }

  Zelvo::World& loadFixture(const std::string& name, int maxGridWidth = kGridWidth) {
    const std::string bytes = fixtureBytes(name);
    EXPECT_FALSE(bytes.empty()) << name;
    return loadBytes("/TestLevels/" + name + ".png", bytes, maxGridWidth);
  }

  Zelvo::World& loadPath(const std::string& path, int maxGridWidth = kGridWidth) {
    mWorld.reset(new Zelvo::World(kCellSize, maxGridWidth));
    mImages.push_back(path);
    mWorld->createGridFromFile(path);
    return *mWorld;
  }

  // Hands width x height pixels, rows stride apart, straight to the data callback.
  void feedPixels(Zelvo::World& world, float width, float height, int stride,
                  const std::vector<Orvane::Color>& pixels) {
    Orvane::Texture texture("synthetic", Orvane::TT_PROGRAMMATIC);
    texture.mSize = Orvane::Vector2(width, height);
    texture.mTextureSize[0] = stride;
    Orvane::TextureDataCallbackParameters data = {
        &texture, Orvane::SharedPtr<std::vector<Orvane::Color> >(new std::vector<Orvane::Color>(pixels))};
    world.createGridFromFileDataCallback(&data);
  }

  static const Zelvo::World::MaterialInfo& cell(const Zelvo::World& world, int x, int y) {
    return (*world.mCells)[size_t(x) + size_t(y) * size_t(world.mCells->mWidth)];
  }
  static Zelvo::World::MaterialInfo& cell(Zelvo::World& world, int x, int y) {
    return (*world.mCells)[size_t(x) + size_t(y) * size_t(world.mCells->mWidth)];
  }

  std::vector<std::string> mImages;
};

}  // namespace ZelvoTest
