// Terrain geometry: the fill rectangles, the filler triangles and outline band of the strips, the
// coordinate sets of the vertices, the upload limits and the mask sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "Graphics/GLCalls.h"
#include "IO/PlatformManager.h"
#include "WorldPaintFixture.h"

using Orvane::Vector2;
using Zelvo::GridCell;
using Zelvo::World;

namespace {

struct CellRect {
  int x0, y0, x1, y1;
  bool operator==(const CellRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

std::ostream& operator<<(std::ostream& out, const CellRect& r) {
  return out << "(" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ")";
}

class WorldTerrainMeshTest : public ZelvoTest::WorldPaintTest {
protected:
  void SetUp() override {
    WorldPaintTest::SetUp();
    mSavedMemoryClass = Orvane::PlatformManager::getInstancePtr()->mMemoryClass;
  }
  void TearDown() override {
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = mSavedMemoryClass;
    WorldPaintTest::TearDown();
  }

  // Open edges toward empty cells, as the cleanup leaves them on terrain it does not reshape.
  void setMasks() {
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        World::MaterialInfo& info = at(x, y);
        int mask = 0;
        const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
        for (int i = 0; i < 4; ++i) {
          const int nx = x + dx[i], ny = y + dy[i];
          if (info.material != 0 && nx >= 0 && ny >= 0 && nx < 64 && ny < 64 && at(nx, ny).material == 0)
            mask |= 1 << i;
        }
        info.smoothingEdges = info.outlineEdges = info.collisionEdges = uint8_t(mask);
      }
    }
  }

  // The rectangles of a fill list, each as its cells: strip pieces of six vertices whose first
  // is the top-left and fifth the bottom-right corner.
  std::vector<CellRect> rectangles(const World::VertexList& fill) {
    std::vector<CellRect> out;
    const float h = kCellSize / 2;
    for (size_t i = 0; i + 6 <= fill.size(); i += 6) {
      const GridCell a = world().mGrid->getCellForPos(Vector2(fill[i].x + h, fill[i].y - h));
      const GridCell b = world().mGrid->getCellForPos(Vector2(fill[i + 4].x - h, fill[i + 4].y + h));
      out.push_back({a.x, a.y, b.x, b.y});
    }
    return out;
  }

  World::VertexList fillOf(int bx, int by, ZC::MaterialType m) {
    World::VertexList fill, edge;
    world().createPolygonsForGrid(fill, edge, GridCell(bx, by), m);
    return fill;
  }

  Vector2 topLeft(int x, int y) { return pos(x, y) + Vector2(-kCellSize / 2, kCellSize / 2); }

  static void expectAt(const Orvane::PositionTwoTextureColorVert& v, const Vector2& p,
                       const std::string& what) {
    EXPECT_NEAR(v.x, p.x, 1e-4f) << what;
    EXPECT_NEAR(v.y, p.y, 1e-4f) << what;
  }

  int mSavedMemoryClass = 0;
};

// Without buffers, dirt gives its rectangles alone.
TEST_F(WorldTerrainMeshTest, RectanglesCoverEachBlocksCellsOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> map;
    int x, y, bx, by;
    std::vector<CellRect> expected;
  };
  const Case cases[] = {
      {"full block", std::vector<std::string>(32, std::string(32, 'd')), 0, 0, 0, 0, {{0, 0, 31, 31}}},
      {"L shape", {"dd", "d."}, 10, 10, 0, 0, {{10, 10, 11, 10}, {10, 11, 10, 11}}},
      {"square preferred", {"ddd", "ddd", "ddd"}, 4, 4, 0, 0, {{4, 4, 6, 6}}},
      {"left of the border", {"dddddddd", "dddddddd"}, 28, 5, 0, 0, {{28, 5, 31, 6}}},
      {"right of the border", {"dddddddd", "dddddddd"}, 28, 5, 1, 0, {{32, 5, 35, 6}}},
      {"other materials skipped",
       {"drd", "ddd"},
       40,
       40,
       1,
       1,
       {{40, 40, 40, 41}, {42, 40, 42, 41}, {41, 41, 41, 41}}},
  };
  for (const Case& c : cases) {
    fill(0, 0, 64, 64, '.');
    paint(c.x, c.y, c.map);
    const std::vector<CellRect> got = rectangles(fillOf(c.bx, c.by, ZC::MT_DIRT));
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(WorldTerrainMeshTest, CoordinateSetsFollowTheMaterialAndTheUnits) {
  // A cell at the grid's bottom-right corner: the picture coordinates of its last corner are
  // 1 for rock (the picture spans the grid) and 64 / 91 for the others (k times the distance).
  const float others = 64.0f / 91.0f;
  struct Case {
    char material;
    int memoryClass;
    int pictureSet;  // -1: none
    float picture;
  };
  const bool three = Zelvo::GameSettings::getGLMaxTextureUnits() >= 3;
  const Case cases[] = {
      {'d', 128, 1, others}, {'d', 512, three ? 2 : 1, others},
      {'w', 512, 1, others}, {'r', 512, 1, 1.0f},
      {'i', 128, 0, others}, {'i', 512, 0, others},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(1, c.material) + " memory class " + std::to_string(c.memoryClass);
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = c.memoryClass;
    world()._initializeMaterialVBOs();
    world()._setupRenderTextureBuffer();
    fill(0, 0, 64, 64, '.');
    fill(63, 63, 1, 1, c.material);
    const World::VertexList list = fillOf(1, 1, ZC::MaterialType(ZelvoTest::materialOf(c.material)));
    ASSERT_EQ(list.size(), 6u) << what;
    const Orvane::PositionTwoTextureColorVert& v = list[4];
    const float sets[3][2] = {{v.u0, v.v0}, {v.u1, v.v1}, {v.u2, v.v2}};
    EXPECT_NEAR(sets[c.pictureSet][0], c.picture, 1e-4f) << what;
    EXPECT_NEAR(sets[c.pictureSet][1], c.picture, 1e-4f) << what;
    // Dirt on three units carries the wood shadow beside the rock shadow: the same point two
    // texels of the 256-texel mask further left.
    if (c.material == 'd' && c.pictureSet == 2) {
      EXPECT_NEAR(v.u1 - v.u0, -2.0f / 256, 1e-4f) << what;
      EXPECT_NEAR(v.v1 - v.v0, 0, 1e-4f) << what;
    }
    // Ice's shadow sits in set 1, unrotated and unshifted: (1, 0) at the bottom-right corner.
    if (c.material == 'i') {
      EXPECT_NEAR(v.u1, 1, 1e-4f) << what;
      EXPECT_NEAR(v.v1, 0, 1e-4f) << what;
    }
    const int shade = ZelvoTest::materialOf(c.material);
    EXPECT_EQ(v.color.r, world().mMaterialColors[shade].r) << what;
  }
}

// A floor over rows 40..63 raised by one row from column 21 on: one step, one slant, and one
// filler triangle from the slant's start to the raised cell's top-left corner and the midpoint
// of the two cells' centres.
TEST_F(WorldTerrainMeshTest, OneCellRiseGetsOneFillerTriangle) {
  struct Case {
    char m;
    int from;  // the flat cell whose top-left corner the slant leaves
  };
  for (const Case& c : {Case{'r', 20}, Case{'d', 16}}) {
    fill(0, 0, 64, 64, '.');
    fill(0, 40, 64, 24, c.m);
    fill(21, 39, 43, 1, c.m);
    setMasks();
    World::VertexList fillList, edge;
    world()._processSmoothingStrips(GridCell(0, 0), GridCell(63, 63), ZelvoTest::materialOf(c.m),
                                    Zelvo::ConsiderSameDefault(), World::ETF_Smoothing, fillList, edge,
                                    World::SO_Fill, -1);
    const std::string what(1, c.m);
    ASSERT_EQ(fillList.size(), 5u) << what;
    EXPECT_TRUE(edge.empty()) << what;
    const Vector2 mid = (pos(20, 40) + pos(21, 39)) * 0.5f;
    const Vector2 expected[5] = {topLeft(c.from, 40), topLeft(c.from, 40), topLeft(21, 39), mid, mid};
    for (int i = 0; i < 5; ++i)
      expectAt(fillList[size_t(i)], expected[i], what + " vertex " + std::to_string(i));
  }
}

TEST_F(WorldTerrainMeshTest, StraightRunGetsABandOfTheOutlineWidth) {
  fill(0, 40, 64, 24, 'd');
  setMasks();
  World::VertexList fillList, edge;
  world()._processSmoothingStrips(GridCell(0, 0), GridCell(63, 63), ZC::MT_DIRT, Zelvo::ConsiderSameDefault(),
                                  World::ETF_Smoothing, fillList, edge, World::SO_Outline, -1);
  EXPECT_TRUE(fillList.empty());
  // Two polyline points, two vertices each, the first and last doubled.
  ASSERT_EQ(edge.size(), 6u);
  const float half = 0.85f / 2;
  const Vector2 start = topLeft(0, 40), end = topLeft(63, 40) + Vector2(kCellSize, 0);
  const float side = edge[0].y > start.y ? 1.0f : -1.0f;
  const Vector2 expected[6] = {start + Vector2(0, side * half), start + Vector2(0, side * half),
                               start - Vector2(0, side * half), end + Vector2(0, side * half),
                               end - Vector2(0, side * half),   end - Vector2(0, side * half)};
  for (int i = 0; i < 6; ++i) {
    expectAt(edge[size_t(i)], expected[i], "vertex " + std::to_string(i));
    EXPECT_FLOAT_EQ(edge[size_t(i)].u1, 0.5f);
    EXPECT_FLOAT_EQ(edge[size_t(i)].v1, 0.5f);
    EXPECT_EQ(edge[size_t(i)].color.r, 140);
  }
}

// A checkerboard block: 512 one-cell rectangles, far past the fill buffer's 2,000 vertices.
TEST_F(WorldTerrainMeshTest, OverfullBlockUploadsAndDrawsTheFirst2000Vertices) {
  for (int y = 0; y < 32; ++y)
    for (int x = y % 2; x < 32; x += 2) at(x, y).material = ZC::MT_DIRT;
  setMasks();
  world()._initializeMaterialVBOs();
  World::VertexList fillList, edge;
  Orvane::GLCalls::beginCounting();
  world().createPolygonsForGrid(fillList, edge, GridCell(0, 0), ZC::MT_DIRT);
  const Orvane::GLCalls::Counts upload = Orvane::GLCalls::counts();
  Orvane::GLCalls::endCounting();
  ASSERT_GT(fillList.size(), size_t(ZC::MATERIAL_FILL_MAX_VERTS));
  const size_t edgeUploaded = std::min(edge.size(), size_t(ZC::MATERIAL_EDGE_MAX_VERTS));
  EXPECT_EQ(upload.bytesUploaded, (size_t(ZC::MATERIAL_FILL_MAX_VERTS) + edgeUploaded) * 36);
  EXPECT_EQ((*world().mFillVBOs)[0][ZC::MT_DIRT].count, int(fillList.size()));

  world().mMaterialTextures.assign(4, Orvane::SharedPtr<Orvane::Texture>());
  GridCell block(0, 0);
  Orvane::GLCalls::beginCounting();
  world()._drawGridMaterialFill(ZC::MT_DIRT, block, block, true);
  const Orvane::GLCalls::Counts drawn = Orvane::GLCalls::counts();
  Orvane::GLCalls::endCounting();
  EXPECT_EQ(drawn.drawCalls, 1u);
  EXPECT_EQ(drawn.verticesDrawn, unsigned(ZC::MATERIAL_FILL_MAX_VERTS));
}

TEST_F(WorldTerrainMeshTest, MaskSidesArePowersOfTwoOfFourTexelsPerCellWithinTwoTo1024) {
  struct Case {
    int cells, texels;
  };
  for (const Case& c :
       {Case{40, 256}, Case{30, 128}, Case{300, 1024}, Case{256, 1024}, Case{257, 1024}, Case{1, 4},
        Case{2, 8}, Case{3, 16}, Case{64, 256}, Case{65, 512}, Case{0, 2}, Case{-3, 2}})
    EXPECT_EQ(World::_maskSize(c.cells), c.texels) << c.cells;
}

// A level 40 cells wide and 300 high: masks of 256 x 1024 texels, and every block rebuilds.
TEST_F(WorldTerrainMeshTest, TallLevelGetsClampedMasksAndAllItsBlocks) {
  std::vector<Orvane::Color> pixels(64 * 300, ZC::LevelEditorPalette[0]);
  for (int y = 200; y < 300; ++y)
    for (int x = 0; x < 40; ++x) pixels[size_t(x + y * 64)] = ZC::LevelEditorPalette[ZC::MT_DIRT];
  Zelvo::World& tall = build();
  feedPixels(tall, 40, 300, 64, pixels);
  ASSERT_EQ(tall.mCells->mHeight, 300);
  tall._initializeMaterialVBOs();
  tall._setupRenderTextureBuffer();
  ASSERT_TRUE(tall.mRockMask);
  EXPECT_EQ(tall.mRockMask->mTextureSize[0], 256);
  EXPECT_EQ(tall.mRockMask->mTextureSize[1], 1024);
  EXPECT_EQ(tall.mWoodMask->mTextureSize[1], 1024);
  tall.rebuildPolygonsForGrid();
  // Rows 200..299 are dirt: blocks 6..9 of the column hold its fill.
  for (int by = 0; by < tall.mFillVBOs->mHeight; ++by)
    EXPECT_EQ((*tall.mFillVBOs)[size_t(by * tall.mFillVBOs->mWidth)][ZC::MT_DIRT].count > 0, by >= 6) << by;
}

}  // namespace
