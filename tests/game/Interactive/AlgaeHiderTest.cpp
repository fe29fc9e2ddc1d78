// The algae hider's quota: the call that takes the last place records its cell and answers false.
#include <gtest/gtest.h>

#include <vector>

#include "world/objects/AlgaeHider.h"
#include "ObjectStepFixture.h"
#include "fluids/ParticleDescription.h"

using Zelvo::AlgaeHider;
using Zelvo::GridCell;
using ZelvoTest::props;

namespace {

class AlgaeHiderTest : public ZelvoTest::ObjectStepTest {};

TEST_F(AlgaeHiderTest, RecordsUpToItsCount) {
  // The length of answers also sets how many calls are made. With a count of 3, the calls for x =
  // 0 and 1 answer true, x = 2 is recorded but answers false, and x = 3 is refused, leaving three
  // cells.
  struct Case {
    const char* name;
    Orvane::PropertyList list;
    std::vector<bool> answers;
    size_t recorded;
  } cases[] = {
      {"three", props({{"AlgaeCount", "3"}}), {true, true, false, false}, 3},
      {"zero", props({{"AlgaeCount", "0"}}), {false, false}, 0},
      {"no key", Orvane::PropertyList(), {false, false}, 0},
      {"negative", props({{"AlgaeCount", "-4"}}), {false}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlgaeHider& h = adopt(new AlgaeHider(Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1)));
    h.setProperties(c.list);
    std::vector<bool> answers;
    // The call number becomes the column, so the loop over mCells below can tell that the earliest
    // cells were kept and come out in order.
    for (size_t i = 0; i < c.answers.size(); ++i) answers.push_back(h.addAlgae(GridCell(int(i), 2)));
    EXPECT_EQ(c.answers, answers);
    ASSERT_EQ(c.recorded, h.mCells.size());
    int x = 0;
    for (const GridCell& cell : h.mCells) EXPECT_EQ(GridCell(x++, 2), cell);
  }
}

TEST_F(AlgaeHiderTest, ParticlesAreNeitherTakenNorMoved) {
  AlgaeHider& h = adopt(new AlgaeHider(Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1)));
  bool remove = false;
  // The flag goes in as false, so the check shows that the collision leaves it unset.
  h.particleHasCollided(nullptr, Zelvo::ParticleDescription(ZC::FT_WATER, 0), 0, remove);
  EXPECT_FALSE(remove);
}

}  // namespace
