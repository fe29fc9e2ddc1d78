// The fluids' data model: construction, the fluid grid and its neighbour lists, adding, removing
// and looking particles up, and the interaction radius as a tweakable.
#include "fluids/Fluids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "FluidsFixture.h"

using Orvane::Vector2;
using Zelvo::Fluids;
using Zelvo::GridCell;
using Zelvo::ParticleDescription;
using ZelvoTest::FluidsTest;

namespace {

// Copies the float's bytes with memcpy because reading them through a uint32_t pointer would break
// the aliasing rules. Comparing the bits is stricter than comparing floats: 0.0f == -0.0f holds,
// while their bit patterns differ.
uint32_t bitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof(bits));
  return bits;
}

// Each expected pattern is the input's own bits shifted right by one, plus 0x1FC00000, which is
// half the pattern of 1.0f. For 6.25f, 0x40C80000 becomes 0x20640000, and the sum 0x40240000 is
// 2.5625, where the true root is 2.5.
TEST(FluidsApproximateSqrtTest, HalvesTheExponentBitForBit) {
  struct Case {
    float squared;
    uint32_t bits;
  };
  const Case cases[] = {
      {2.0f, 0x3FC00000u},   // 1.5
      {0.36f, 0x3F1C28F6u},  // 0.61
      {6.25f, 0x40240000u},  // 2.5625: above the radius, so q < 0 at the rim
      {1.0f, 0x3F800000u},   // exact at even powers of two
      {4.0f, 0x40000000u},  {0.25f, 0x3F000000u},
  };
  for (const Case& c : cases) EXPECT_EQ(bitsOf(Fluids::approximateSqrt(c.squared)), c.bits) << c.squared;
  EXPECT_FLOAT_EQ(Fluids::approximateSqrt(6.25f), 2.5625f);
}

TEST(FluidsApproximateSqrtTest, AnyBitPatternIsDefined) {
  // Negative patterns shift arithmetically; none overflows (UBSan would stop here).
  const float odd[] = {-0.0f,
                       -1.0f,
                       std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::denorm_min(),
                       -std::numeric_limits<float>::max()};
  // The results are dropped on purpose. What counts is that each call completes without undefined
  // behaviour.
  for (float s : odd) (void)Fluids::approximateSqrt(s);
  // Zero need not map to exactly zero. By the pattern of the table above, its zero bits would give
  // 0x1FC00000, which is 2^-64, so the check asks only for a negligible value.
  EXPECT_LT(Fluids::approximateSqrt(0.0f), 1e-8f);
}

TEST_F(FluidsTest, ConstructionCopiesTheSixFluidsAndTheDefaults) {
  Fluids& fluids = build();
  ASSERT_EQ(fluids.mFluids.size(), size_t(6));
  // The loop index doubles as the fluid type, so the check on description.type pins the order of
  // mFluids: looking a fluid up by its type relies on that order.
  for (int f = 0; f < 6; ++f) {
    const Zelvo::Fluid& fluid = fluids.mFluids[f];
    EXPECT_EQ(fluid.description.type, f);
    EXPECT_EQ(fluid.description.restDensity, ZC::FluidDescriptions[f].restDensity);
    EXPECT_FALSE(fluid.hasParticles);
    EXPECT_EQ(fluid.particles->mCapacity, unsigned(ZC::NUM_PARTICLES));
    EXPECT_EQ(fluid.particles->mLiveCount, 0);
    // Steam is the one fluid damped a hundred times more strongly than the others.
    EXPECT_FLOAT_EQ(fluid.particles->mIntegrator.mDamping, f == ZC::FT_STEAM ? 0.01f : 1e-4f);
  }
  EXPECT_EQ(fluids.mCapacity, ZC::NUM_PARTICLES);
  EXPECT_EQ(fluids.mGravityDirection, Vector2(0.0f, -1.0f));
  EXPECT_EQ(fluids.mGravity, Vector2(-10.0f, -10.0f));
  EXPECT_FLOAT_EQ(fluids.mCollisionDistance, 1.63f);
  EXPECT_FLOAT_EQ(fluids.mInteractionRadius, 2.5f);
  EXPECT_FLOAT_EQ(fluids.mLastInteractionRadius, 2.5f);
  // The squares have to agree with their lengths: 2.5 * 2.5 = 6.25, and the minimum distance is
  // half the radius, so 1.25 * 1.25 = 1.5625.
  EXPECT_FLOAT_EQ(fluids.mInteractionRadiusSqr, 6.25f);
  EXPECT_FLOAT_EQ(fluids.mMinDistance, 1.25f);
  EXPECT_FLOAT_EQ(fluids.mMinDistanceSqr, 1.5625f);
  EXPECT_EQ(fluids.mSizeDensityLow, 0.0f);
  EXPECT_EQ(fluids.mSizeDensityHigh, 1.0f);
  EXPECT_EQ(fluids.mPairs.size(), size_t(Fluids::PAIRS_FOR_FULL_LEVEL));
  EXPECT_EQ(fluids.mPairCount, 0u);
  EXPECT_GE(fluids.mAllContacts.capacity(), size_t(ZC::DEFAULT_COLLISION_RECORD_AMOUNT));
  for (Fluids::CollisionBehavior* b : fluids.mBehaviorTable) EXPECT_EQ(b, nullptr);
  EXPECT_EQ(fluids.mSpawnFrameCounter, 0);
}

TEST_F(FluidsTest, BubbleTexturesLoadIntoTheirFluidsLists) {
  Fluids& fluids = build();
  ASSERT_NE(fluids.mBubbles, nullptr);
  EXPECT_EQ(fluids.mBubbles->mCapacity, unsigned(Fluids::BUBBLE_CAPACITY));
  EXPECT_FLOAT_EQ(fluids.mBubbles->mIntegrator.mDamping, 0.05f);
  ASSERT_EQ(fluids.mBubbleTextures.size(), size_t(23));
  // A texture that merely exists proves little, so each one is also compared with the manager's
  // shared error texture.
  const Orvane::SharedPtr<Orvane::Texture> error = Orvane::TextureManager::getManager()->getErrorTexture();
  for (const auto& texture : fluids.mBubbleTextures) {
    ASSERT_TRUE(bool(texture));
    EXPECT_NE(texture, error);
    EXPECT_EQ(texture->mSize, Vector2(32.0f, 32.0f));
  }
  struct Range {
    int fluid, first, last;
  };
  // The ranges are inclusive and split the indexes 0 to 22 with no gap or overlap: 3 + 4 + 6 + 5 +
  // 5 = 23, the number of textures loaded.
  const Range ranges[] = {{ZC::FT_WATER, 0, 2},
                          {ZC::FT_STEAM, 3, 6},
                          {ZC::FT_OIL, 7, 12},
                          {ZC::FT_BURNINGOIL, 13, 17},
                          {ZC::FT_TOXICWATER, 18, 22}};
  for (const Range& r : ranges) {
    std::vector<int> expected;
    for (int i = r.first; i <= r.last; ++i) expected.push_back(i);
    EXPECT_EQ(fluids.mBubbleTextureLists[r.fluid], expected) << "fluid " << r.fluid;
    // Checks the reverse map from texture index to fluid against the lists. With at(), a missing
    // index throws and fails the test instead of passing as a default value.
    for (int i = r.first; i <= r.last; ++i) EXPECT_EQ(fluids.mBubbleTextureFluid.at(i), r.fluid);
  }
  // Black ooze has no bubble textures, and 6 and 7 lie past the six fluid types, so their lists
  // must stay empty.
  for (int f : {int(ZC::FT_BLACKOOZE), 6, 7}) EXPECT_TRUE(fluids.mBubbleTextureLists[f].empty());
  EXPECT_EQ(fluids.mBubbleTextureFluid.size(), size_t(23));
}

TEST_F(FluidsTest, TheGridCutsTheBoundsIntoRadiusSizedCells) {
  struct Case {
    float width, height;
    int cellsX, cellsY;
  };
  // The cell count is the length divided by the radius of 2.5, rounded down: 21 / 2.5 = 8.4 gives
  // 8 columns, and 96 / 2.5 = 38.4 gives 38 rows. The last two cases would round down to zero on
  // at least one axis.
  const Case cases[] = {
      {20.0f, 10.0f, 8, 4},
      {21.0f, 10.0f, 8, 4},
      {64.0f, 96.0f, 25, 38},
      // Bounds under one radius still get one cell per axis.
      {1.0f, 2.0f, 1, 1},
      {0.0f, 0.0f, 1, 1},
  };
  for (const Case& c : cases) {
    Fluids& fluids = build(c.width, c.height);
    EXPECT_EQ(fluids.mGrid->mCellCountX, c.cellsX) << c.width;
    EXPECT_EQ(fluids.mGrid->mCellCountY, c.cellsY) << c.height;
    EXPECT_EQ(fluids.mNeighborLists->mWidth, c.cellsX);
    EXPECT_EQ(fluids.mCellLists->mHeight, c.cellsY);
    // Row 0 is the top row.
    EXPECT_EQ(fluids.mGrid->mOrigin, Vector2(0.0f, c.height));
    // The height is negative because rows are counted downwards from the top edge while y grows
    // upwards.
    EXPECT_EQ(fluids.mGrid->mHeight, -c.height);
  }
}

TEST_F(FluidsTest, NeighbourListsRunColumnByColumn) {
  Fluids& fluids = build(20.0f, 10.0f);
  const int w = 8;
  // Reads only the first count entries, since cells at an edge or corner have fewer neighbours
  // than the nine of an inner cell.
  auto cellsOf = [&](int x, int y) {
    const Fluids::NeighborList& list = (*fluids.mNeighborLists)[size_t(x + y * w)];
    return std::vector<int>(list.cells, list.cells + list.count);
  };
  // A cell's number is x + y * w, and its list includes the cell itself. The order is by column
  // first and by row within a column, so the corner gives 0, 8, 1, 9 and not 0, 1, 8, 9.
  EXPECT_EQ(cellsOf(0, 0), (std::vector<int>{0, 0 + w, 1, 1 + w}));
  EXPECT_EQ(cellsOf(3, 2), (std::vector<int>{2 + w, 2 + 2 * w, 2 + 3 * w, 3 + w, 3 + 2 * w, 3 + 3 * w, 4 + w,
                                             4 + 2 * w, 4 + 3 * w}));
  // The last column has no neighbour to its right, which leaves two columns of three rows.
  EXPECT_EQ(cellsOf(7, 1).size(), size_t(6));
  EXPECT_EQ(cellsOf(7, 3), (std::vector<int>{6 + 2 * w, 6 + 3 * w, 7 + 2 * w, 7 + 3 * w}));
}

// The search reads a neighbour list as one run of laid-out entries per column: with one particle
// in each cell, the runs of every cell name exactly its neighbour list's cells, in order.
TEST_F(FluidsTest, TheSearchsColumnRunsFollowTheNeighbourLists) {
  Fluids& fluids = build(20.0f, 10.0f);
  const int w = 8, h = 4;
  // A key packs fluid and slot into one number, fluid * NUM_PARTICLES + index, so this table can
  // lead from a laid-out entry back to the cell its particle was put in. The -1 marks keys that no
  // particle uses.
  std::vector<int> cellOfKey(size_t(Fluids::NUM_FLUIDS * ZC::NUM_PARTICLES), -1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Puts the particle 1 unit in from its cell's left and top edges, clear of the borders. For
      // x = 3, y = 2 that is (8.5, 4.0): 8.5 / 2.5 = 3.4 gives column 3, and (10 - 4) / 2.5 = 2.4
      // gives row 2.
      const ParticleDescription d = add(ZC::FT_OIL, 2.5f * float(x) + 1.0f, 10.0f - 2.5f * float(y) - 1.0f);
      cellOfKey[size_t(d.fluid * ZC::NUM_PARTICLES + d.index)] = x + y * w;
    }
  }
  // The runs point into the laid-out entries, so the search has to run before they are read.
  findPairs();
  for (int c = 0; c < w * h; ++c) {
    const Fluids::NeighborList& list = (*fluids.mNeighborLists)[size_t(c)];
    // Each run goes from a first cell to a last cell of one column, both included, which is why
    // the loop below ends at end(last) and not at begin(last).
    const Zelvo::FluidCellLists::ColumnRuns& runs = fluids.mCellLists->runsAround(c);
    std::vector<int> visited;
    for (int r = 0; r < runs.count; ++r)
      for (auto e = fluids.mCellLists->begin(runs.first[r]); e != fluids.mCellLists->end(runs.last[r]); ++e)
        visited.push_back(cellOfKey[size_t(e->key)]);
    EXPECT_EQ(visited, std::vector<int>(list.cells, list.cells + list.count)) << "cell " << c;
  }
}

// Each layout holds every cell's list in order, column by column, with the particles' current
// positions, however the lists changed since the one before: moves inside a column, moves that
// shift the columns after them, a column emptied and filled again, a new particle, no change.
TEST(FluidCellListsTest, EveryLayoutHoldsTheListsAsTheyNowAre) {
  const int w = 4, h = 3, fluidCount = 2, slots = 6;
  std::vector<Orvane::FluidParticle> particles(size_t(fluidCount * slots));
  // Both fluids' particles sit in one vector, slots apart, so the particle with key k is simply
  // particles[k]. Key 7 is slot 1 of fluid 1, since 7 / 6 = 1 with 1 left over.
  Orvane::FluidParticle* const bases[fluidCount] = {particles.data(), particles.data() + slots};
  Zelvo::FluidCellLists lists(w, h, fluidCount, slots);
  struct Move {
    int key;
    // -1 drops the particle from its list.
    int cell;
  };
  struct Case {
    const char* name;
    std::vector<Move> moves;
  };
  // The cases run in sequence on the same lists, so each starts from what the previous one left
  // and their order matters. With w = 4, column 2 is cells 2, 6 and 10. By the emptying step it
  // holds just keys 9 and 4, and dropping both clears it, while key 8 in cell 5 keeps column 1
  // occupied.
  const Case cases[] = {
      {"first layout", {{0, 0}, {1, 4}, {7, 4}, {2, 1}, {8, 5}, {3, 9}, {9, 2}, {4, 6}}},
      {"nothing changed", {}},
      {"inside one column", {{1, 8}, {7, 0}}},
      {"across columns", {{0, 3}, {2, 7}}},
      {"a column emptied", {{3, -1}, {9, -1}, {4, -1}}},
      {"the column filled again", {{4, 10}, {3, 2}, {10, 6}}},
      {"out and back in", {{8, 9}, {8, 5}}},
      {"a particle new to the lists joins the last column", {{11, 11}}},
  };
  // Remembers where each particle was last put, because remove() has to be told the cell. -1 means
  // that the particle is in no list.
  int cellOf[fluidCount * slots];
  for (int& c : cellOf) c = -1;
  int step = 0;
  for (const Case& c : cases) {
    for (const Move& m : c.moves) {
      // Splits the key back into fluid and slot. A move to another cell is then a bare append,
      // with no remove before it.
      const ParticleDescription d(m.key / slots, m.key % slots, true);
      if (m.cell < 0)
        lists.remove(cellOf[m.key], d);
      else
        lists.append(m.cell, d);
      cellOf[m.key] = m.cell;
    }
    // New positions every layout, so a stale entry shows.
    ++step;
    for (size_t k = 0; k < particles.size(); ++k)
      particles[k].mPosition = Vector2(float(k) + 0.25f * float(step), -float(step));
    // Must follow the position changes above, since the coordinates compared below are those the
    // layout took from the particles.
    lists.layOut(bases);
    std::vector<int32_t> expected;
    // The outer loop walks columns, not rows, because the expected sequence has to follow the
    // layout's own order: with w = 4 and h = 3 the cells come as 0, 4, 8, 1, 5, 9 and so on.
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) {
        const int cell = x + y * w;
        const std::vector<ParticleDescription> listed = lists.list(cell);
        std::vector<int32_t> keys;
        for (const ParticleDescription& d : listed) keys.push_back(d.fluid * slots + d.index);
        expected.insert(expected.end(), keys.begin(), keys.end());
        // A column reported as empty must have nothing in its lists. Its cells are then skipped,
        // so begin() and end() are asked only about columns that hold particles.
        if (!lists.columnHoldsParticles(x)) {
          EXPECT_TRUE(keys.empty()) << c.name << ", cell " << cell;
          continue;
        }
        std::vector<int32_t> laid;
        for (auto e = lists.begin(cell); e != lists.end(cell); ++e) laid.push_back(e->key);
        EXPECT_EQ(laid, keys) << c.name << ", cell " << cell;
      }
    }
    // Stops the test on a wrong total, because the loop below would otherwise index the layout's
    // arrays past their laid-out entries.
    ASSERT_EQ(lists.laidOut(), int32_t(expected.size())) << c.name;
    // The layout keeps parallel arrays, so one index must name the same particle in keys, fluids,
    // pointers and both coordinates. The coordinates can be compared exactly because quarter steps
    // and small whole numbers have exact float values.
    for (size_t i = 0; i < expected.size(); ++i) {
      const int32_t key = expected[i];
      EXPECT_EQ(lists.keys()[i], key) << c.name << ", entry " << i;
      EXPECT_EQ(lists.fluidsOf()[i], key / slots) << c.name << ", entry " << i;
      EXPECT_EQ(lists.particles()[i], &particles[size_t(key)]) << c.name << ", entry " << i;
      EXPECT_EQ(lists.xs()[i], particles[size_t(key)].mPosition.x) << c.name << ", entry " << i;
      EXPECT_EQ(lists.ys()[i], particles[size_t(key)].mPosition.y) << c.name << ", entry " << i;
    }
  }
}

TEST_F(FluidsTest, ANewParticleRestsAgedZeroInNoList) {
  Fluids& fluids = build();
  struct Case {
    int fluid;
    float size;
  };
  // The three fluids are chosen for their different particle sizes, which shows that the size
  // comes from the fluid and not from a shared default.
  for (const Case& c : {Case{ZC::FT_WATER, 0.2f}, Case{ZC::FT_STEAM, 3.0f}, Case{ZC::FT_BLACKOOZE, 0.8f}}) {
    const int index = fluids.addParticle(c.fluid, 1.0f, Vector2(5.0f, 6.0f), -2.5f);
    ASSERT_GE(index, 0);
    const Orvane::FluidParticle& p = fluids.getParticlesForFluid(c.fluid)->mParticles[size_t(index)];
    EXPECT_TRUE(fluids.mFluids[c.fluid].hasParticles);
    EXPECT_EQ(p.mLifetime, 0.0f);
    EXPECT_EQ(p.mTemperature, -2.5f);
    EXPECT_EQ(p.mSize, Vector2(c.size, c.size));
    // Motion is held as the difference between the current and previous positions, so equal
    // positions mean that the particle is at rest.
    EXPECT_EQ(p.mPreviousPosition, p.mPosition);
    EXPECT_EQ(p.mForce, Vector2());
    // Adding leaves the particle outside the grid. -1 stands until a grid update assigns it a
    // cell.
    EXPECT_EQ(p.mCellIndex, -1);
  }
  EXPECT_FALSE(fluids.mFluids[ZC::FT_OIL].hasParticles);
}

TEST_F(FluidsTest, AParticleAddedMovingKeepsItsMotion) {
  Fluids& fluids = build();
  // Without gravity the step's movement comes from the previous position alone: 10.0 - 9.9 carries
  // the particle on to about 10.1. The tolerance below leaves room for damping and rounding.
  fluids.mGravity = Vector2();
  const int index = fluids.addParticle(ZC::FT_WATER, 1.0f, Vector2(10.0f, 10.0f), Vector2(9.9f, 10.0f), 0.0f);
  fluids.update(kDt);
  const Orvane::FluidParticle& p = particle(ParticleDescription(ZC::FT_WATER, index));
  EXPECT_NEAR(p.mPosition.x, 10.1f, 1e-4f);
  EXPECT_FLOAT_EQ(p.mPosition.y, 10.0f);
}

TEST_F(FluidsTest, AFullSetRefusesAndThenReusesTheFreedSlot) {
  Fluids& fluids = build();
  // Slots are handed out in ascending order from 0, so the returned index must equal the loop
  // counter. The positions form a lattice 30 wide with a spacing of 1, so no two particles
  // coincide.
  for (int i = 0; i < ZC::NUM_PARTICLES; ++i)
    ASSERT_EQ(fluids.addParticle(ZC::FT_WATER, 1.0f, Vector2(1.0f + i % 30, 1.0f + i / 30), 0.0f), i);
  Orvane::FluidParticleSet* water = fluids.getParticlesForFluid(ZC::FT_WATER);
  EXPECT_EQ(fluids.addParticle(ZC::FT_WATER, 1.0f, Vector2(3.0f, 3.0f), 0.0f), -1);
  EXPECT_EQ(water->mLiveCount, ZC::NUM_PARTICLES);
  // Slot 123 is now the only free one, so the next add has no other index to return.
  fluids.removeParticle(ParticleDescription(ZC::FT_WATER, 123));
  EXPECT_EQ(fluids.addParticle(ZC::FT_WATER, 1.0f, Vector2(3.0f, 3.0f), 0.0f), 123);
}

TEST_F(FluidsTest, NoSuchFluidGivesMinusOneOrNull) {
  Fluids& fluids = build();
  // 6 is the first value past the last fluid type, and -1 tests the lower bound.
  for (int f : {-1, 6, 1000}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(fluids.addParticle(f, 1.0f, Vector2(3.0f, 3.0f), 0.0f), -1) << f;
    EXPECT_EQ(countLines(testing::internal::GetCapturedStderr(), "ERROR"), size_t(1));
    EXPECT_EQ(fluids.getParticlesForFluid(f), nullptr);
  }
  testing::internal::CaptureStderr();
  // Two descriptions have a fluid out of range and two have a slot out of range, one on each side
  // of the valid values. Each must log exactly one error.
  for (const ParticleDescription& d :
       {ParticleDescription(-1, 0), ParticleDescription(6, 0),
        ParticleDescription(ZC::FT_WATER, ZC::NUM_PARTICLES), ParticleDescription(ZC::FT_WATER, -1)})
    fluids.removeParticle(d);
  EXPECT_EQ(countLines(testing::internal::GetCapturedStderr(), "ERROR"), size_t(4));
  // The live counts must still be zero, so a refused removal may not count a particle down either.
  for (const Zelvo::Fluid& fluid : fluids.mFluids) EXPECT_EQ(fluid.particles->mLiveCount, 0);
}

TEST_F(FluidsTest, TheTopLeftParticleIsListedAfterOneStep) {
  Fluids& fluids = build(20.0f, 10.0f);
  // On bounds 10 high, y = 9.5 is half a unit below the top edge, which makes this row 0 and cell
  // 0.
  const ParticleDescription d = add(ZC::FT_WATER, 0.5f, 9.5f);
  GridCell corner(0, 0);
  // The list is empty before the step because adding a particle does not list it. The update does
  // that.
  EXPECT_TRUE(fluids.getParticleListForFluidCell(corner).empty());
  fluids.update(kDt);
  EXPECT_EQ(particle(d).mCellIndex, 0);
  ASSERT_EQ(fluids.getParticleListForFluidCell(corner).size(), size_t(1));
  EXPECT_EQ(fluids.getParticleListForFluidCell(corner)[0], d);
}

TEST_F(FluidsTest, RemovingDropsTheListEntryWhateverItsFlagSays) {
  Fluids& fluids = build();
  const ParticleDescription a = add(ZC::FT_WATER, 5.0f, 5.0f);
  const ParticleDescription b = add(ZC::FT_WATER, 5.5f, 5.0f);
  // Calls the grid step directly so that the lists fill without a full simulation step.
  fluids._updateFluidGrid();
  const int cell = particle(a).mCellIndex;
  ASSERT_EQ(listAt(cell).size(), size_t(2));
  // Listed again under a cleared flag: it moves to the end of the list.
  fluids.mCellLists->append(cell, ParticleDescription(a.fluid, a.index, false));
  ASSERT_EQ(listAt(cell).size(), size_t(2));
  EXPECT_FALSE(listAt(cell)[1].alive);
  // The listed entry has a cleared flag while this description has it set, so the removal has to
  // match on fluid and slot alone.
  fluids.removeParticle(ParticleDescription(a.fluid, a.index, true));
  ASSERT_EQ(listAt(cell).size(), size_t(1));
  EXPECT_EQ(listAt(cell)[0], b);
  EXPECT_FALSE(particle(a).mAlive);
  // A slot that is no longer live changes nothing.
  fluids.removeParticle(a);
  EXPECT_EQ(listAt(cell).size(), size_t(1));
  EXPECT_EQ(fluids.getParticlesForFluid(ZC::FT_WATER)->mLiveCount, 1);
}

TEST_F(FluidsTest, BoundaryCellsAreOrderedAndLimitedToTheGrid) {
  Fluids& fluids = build(20.0f, 10.0f);
  GridCell first, last;
  // Rows count from the top, so the box's upper edge gives the first row: (10 - 6) / 2.5 = 1.6 is
  // row 1, and (10 - 1) / 2.5 = 3.6 is row 3. The columns are 3 / 2.5 = 1.2 and 8 / 2.5 = 3.2, so
  // 1 and 3.
  fluids.getBoundaryFluidCellsForAABB(Orvane::AABB(Vector2(3.0f, 1.0f), Vector2(8.0f, 6.0f)), first, last);
  EXPECT_EQ(first, GridCell(1, 1));
  EXPECT_EQ(last, GridCell(3, 3));
  fluids.getBoundaryFluidCellsForAABB(Orvane::AABB(Vector2(-50.0f, -50.0f), Vector2(50.0f, 50.0f)), first,
                                      last);
  EXPECT_EQ(first, GridCell(0, 0));
  EXPECT_EQ(last, GridCell(7, 3));
}

TEST_F(FluidsTest, ATweakedRadiusRebuildsTheGridAndRelistsEveryParticle) {
  tweak("H_DISTANCE", "2.5", Orvane::ValueTweaker::VDT_Float);
  Fluids& fluids = build(20.0f, 10.0f);
  const ParticleDescription d = add(ZC::FT_WATER, 12.0f, 2.0f);
  fluids.update(kDt);
  const int before = particle(d).mCellIndex;
  // 12 / 2.5 = 4.8 gives column 4, and (10 - 2) / 2.5 = 3.2 gives row 3.
  EXPECT_EQ(before, 4 + 3 * 8);
  tweak("H_DISTANCE", "5.0", Orvane::ValueTweaker::VDT_Float);
  // The tweak reaches the radius at once, but the grid is checked only after the next update.
  EXPECT_FLOAT_EQ(fluids.mInteractionRadius, 5.0f);
  fluids.update(kDt);
  EXPECT_FLOAT_EQ(fluids.mLastInteractionRadius, 5.0f);
  EXPECT_EQ(fluids.mGrid->mCellCountX, 4);
  EXPECT_EQ(fluids.mGrid->mCellCountY, 2);
  EXPECT_FLOAT_EQ(fluids.mGrid->mCellWidth, 5.0f);
  EXPECT_EQ((*fluids.mNeighborLists)[0].count, 4);
  // The same spot in cells of 5 is column 2 (12 / 5 = 2.4) and row 1 (8 / 5 = 1.6), and a row now
  // holds 4 cells.
  EXPECT_EQ(particle(d).mCellIndex, 2 + 1 * 4);
  // Counts over all cells, so an entry lost in the rebuild or left behind in a second cell would
  // change the total from one.
  size_t listed = 0;
  for (size_t c = 0; c < fluids.mCellLists->size(); ++c) listed += fluids.mCellLists->count(int(c));
  EXPECT_EQ(listed, size_t(1));
  // The minimum distance belongs to the radius the fluids were built with.
  EXPECT_FLOAT_EQ(fluids.mMinDistance, 1.25f);
}

TEST_F(FluidsTest, ARadiusThatIsNotASanePositiveNumberIsRefused) {
  // The last two values are positive and finite but still far too small, so a check for greater
  // than zero would not be enough.
  const char* const refused[] = {"0", "-2.5", "nan", "inf", "1e-6", "0.0001"};
  for (const char* value : refused) {
    // Restores a valid radius before each build, so that every refused value meets fluids which
    // started from 2.5.
    tweak("H_DISTANCE", "2.5", Orvane::ValueTweaker::VDT_Float);
    Fluids& fluids = build(20.0f, 10.0f);
    const ParticleDescription d = add(ZC::FT_WATER, 12.0f, 2.0f);
    fluids.update(kDt);
    testing::internal::CaptureStderr();
    tweak("H_DISTANCE", value, Orvane::ValueTweaker::VDT_Float);
    // Two updates follow, yet only one message is expected: a refused value must not be reported
    // again at every step.
    fluids.update(kDt);
    fluids.update(kDt);
    EXPECT_EQ(countLines(testing::internal::GetCapturedStderr(), "H_DISTANCE"), size_t(1)) << value;
    EXPECT_FLOAT_EQ(fluids.mInteractionRadius, 2.5f) << value;
    EXPECT_EQ(fluids.mGrid->mCellCountX, 8) << value;
    EXPECT_EQ(particle(d).mCellIndex, 4 + 3 * 8) << value;
  }
}

TEST_F(FluidsTest, ARefusedRadiusAtConstructionKeepsTheDefault) {
  tweak("H_DISTANCE", "-1", Orvane::ValueTweaker::VDT_Float);
  // The capture starts before the build because the bad value is already set, and the message has
  // to come from construction itself.
  testing::internal::CaptureStderr();
  Fluids& fluids = build(20.0f, 10.0f);
  EXPECT_EQ(countLines(testing::internal::GetCapturedStderr(), "H_DISTANCE"), size_t(1));
  EXPECT_FLOAT_EQ(fluids.mInteractionRadius, 2.5f);
  EXPECT_FLOAT_EQ(fluids.mMinDistance, 1.25f);
  EXPECT_EQ(fluids.mGrid->mCellCountX, 8);
}

TEST_F(FluidsTest, TweakablesBindTheirValues) {
  tweak("GRAVITY", "0 -20", Orvane::ValueTweaker::VDT_Vector2);
  tweak("COLLISION_DISTANCE", "1.2", Orvane::ValueTweaker::VDT_Float);
  tweak("PARTICLE_SIZE_DENSITY_MAX", "3", Orvane::ValueTweaker::VDT_Float);
  Fluids& fluids = build();
  EXPECT_EQ(fluids.mGravity, Vector2(0.0f, -20.0f));
  EXPECT_FLOAT_EQ(fluids.mCollisionDistance, 1.2f);
  EXPECT_FLOAT_EQ(fluids.mSizeDensityHigh, 3.0f);
  // This tweak comes after construction and still changes the member, so the binding is live and
  // not a value read once at the start.
  tweak("COLLISION_DISTANCE", "1.5", Orvane::ValueTweaker::VDT_Float);
  EXPECT_FLOAT_EQ(fluids.mCollisionDistance, 1.5f);
  // Gone with the fluids: a later value must not write into freed memory.
  mFluids.reset();
  tweak("COLLISION_DISTANCE", "1.4", Orvane::ValueTweaker::VDT_Float);
  EXPECT_TRUE(Orvane::ValueTweaker::mTweakables["COLLISION_DISTANCE"].mappings.empty());
}

}  // namespace
