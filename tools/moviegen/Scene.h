// A cut-scene drawn from the game's own look: a title in block letters over the evening sky,
// then the ground in cross-section, dirt and rock with a tunnel dug through it, and a fluid
// pouring in at the top and running down the tunnel into a pool. The fluid is a small
// falling-sand simulation, so every frame follows from the one before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZelvoMovieGen {

struct SceneSpec {
  std::string title;
  uint8_t fluid[3];    // the fluid's colour
  float titleSeconds;  // the title alone before the ground shows
  unsigned seed;       // the speckles of the dirt
};

class Scene {
public:
  Scene(const SceneSpec& spec, int width, int height, int fps);

  // Draws the next frame as RGB (3 bytes a pixel, rows top down) into `rgb`.
  void nextFrame(std::vector<uint8_t>& rgb);

private:
  enum Cell : uint8_t { kEmpty, kDirt, kRock, kFluid };

  void _carve();
  void _step();
  bool _free(int x, int y) const;
  Cell& _at(int x, int y) { return mCells[size_t(y) * mColumns + x]; }
  Cell _at(int x, int y) const { return mCells[size_t(y) * mColumns + x]; }
  void _drawGround(std::vector<uint8_t>& rgb, float reveal) const;
  void _drawTitle(std::vector<uint8_t>& rgb, float alpha, int top, int dot) const;

  SceneSpec mSpec;
  int mWidth, mHeight, mFps;
  int mColumns, mRows, mSkyRows;
  int mFrame = 0;
  std::vector<Cell> mCells;
  std::vector<uint8_t> mSpeckle;
};

}  // namespace ZelvoMovieGen
