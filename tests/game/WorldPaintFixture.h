// A world on an empty 64 x 64 grid that each test paints from small character maps: the level
// maps' characters, and W for charred wood.
#pragma once

#include <string>
#include <vector>

#include "WorldLevelFixture.h"

namespace ZelvoTest {

// Lets a test draw terrain as rows of characters on a blank level and read it back the same way. A
// material's number is its character's index in ".dwriacp", so paint and read must share that
// order. Maps may use only those characters and W, which sets wood plus the charred flag; read
// looks at the material alone, so charred wood comes back as plain wood.
inline int materialOf(char c) {
  const std::string codes = ".dwriacp";
  if (c == 'W') return ZC::MT_WOOD;
  return int(codes.find(c));
}

class WorldPaintTest : public WorldLevelTest {
protected:
  void SetUp() override {
    WorldLevelTest::SetUp();
    if (HasFatalFailure()) return;
    Zelvo::World& world = loadFixture("blank64");
    ASSERT_NE(world.mCells, nullptr);
    ASSERT_EQ(world.mCells->mWidth, 64);
  }

  Zelvo::World& world() { return *mWorld; }
  Zelvo::World::MaterialInfo& at(int x, int y) { return cell(*mWorld, x, y); }
  Orvane::Vector2 pos(int x, int y) { return mWorld->mGrid->getCellPos(Zelvo::GridCell(x, y)); }

  // The first row lands on y0 and each later one a y higher; cell fields other than material and
  // charred keep their values.
  void paint(int x0, int y0, const std::vector<std::string>& rows) {
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rows[y].size(); ++x) {
        Zelvo::World::MaterialInfo& info = at(x0 + int(x), y0 + int(y));
        info.material = uint8_t(materialOf(rows[y][x]));
        info.charred = rows[y][x] == 'W' ? 1 : 0;
      }
    }
  }
  void fill(int x0, int y0, int w, int h, char c) {
    paint(x0, y0, std::vector<std::string>(h, std::string(w, c)));
  }

  std::vector<std::string> read(int x0, int y0, int w, int h) {
    const std::string codes = ".dwriacp";
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
      std::string row;
      for (int x = x0; x < x0 + w; ++x) row += codes[at(x, y).material];
      rows.push_back(row);
    }
    return rows;
  }

  void cleanCell(int x, int y) { world()._calculateCollisionGrid(x, y, x, y); }
};

}  // namespace ZelvoTest
