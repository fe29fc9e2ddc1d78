// Rays against level objects: the nearest crossed edge wins, the filter passes over objects, and
// terrain nearer than an object still wins.
#include <gtest/gtest.h>

#include "Interactive/ObjectStepFixture.h"
#include "WorldPaintFixture.h"

using Orvane::Vector2;
using Zelvo::InteractiveObject;
using Zelvo::World;

namespace {

// Skips objects whose name is "skip".
class NameFilter : public Orvane::Callback {
public:
  void invoke(void* data) override {
    auto* record = static_cast<World::RaycastFilterData*>(data);
    ++mOffered;
    record->skip = std::string(record->object->getName()) == "skip";
  }
  int mOffered = 0;
};

class WorldRaycastObjectsTest : public ZelvoTest::WorldPaintTest {
protected:
  InteractiveObject& wall(float x, const char* name = "wall") {
    auto* o = new InteractiveObject(Vector2(x, 0), 0, Vector2(1, 1), false, false);
    o->setName(name);
    o->addShape(ZelvoTest::box(-0.5f, -20, 0.5f, 20));
    o->updateShapes();
    mWorld->mObjects.push_back(o);
    return *o;
  }
};

TEST_F(WorldRaycastObjectsTest, NearestObjectEdgeUnlessFilteredOrBehindTerrain) {
  const Vector2 start = pos(10, 32), end = start + Vector2(20, 0);
  InteractiveObject& far = wall(start.x + 12);
  InteractiveObject& near = wall(start.x + 6, "skip");
  auto* filter = new NameFilter();
  const Orvane::SharedPtr<Orvane::Callback> handle(filter);
  World::RaycastResults r;
  ASSERT_TRUE(mWorld->raycast(start, end, 0, handle, {}, r, false));
  EXPECT_EQ(&far, r.hitObject);
  EXPECT_NEAR(11.5f, r.distance, 1e-4f);
  EXPECT_EQ(Vector2(-1, 0), r.hitPerpendicular);
  EXPECT_EQ(2, filter->mOffered);

  ASSERT_TRUE(mWorld->raycast(start, end, 0, Orvane::SharedPtr<Orvane::Callback>(), {}, r, false));
  EXPECT_EQ(&near, r.hitObject);
  EXPECT_NEAR(5.5f, r.distance, 1e-4f);

  paint(14, 32, {"r"});
  ASSERT_TRUE(mWorld->raycast(start, end, 0, Orvane::SharedPtr<Orvane::Callback>(), {}, r, false));
  EXPECT_EQ(nullptr, r.hitObject);
  EXPECT_EQ(ZC::MT_ROCK, r.hitMaterial);

  World::RaycastResults miss;
  EXPECT_FALSE(mWorld->raycast(start, start - Vector2(5, 0), 0, handle, {}, miss, false));
  EXPECT_EQ(nullptr, miss.hitObject);
  EXPECT_NEAR(5.0f, miss.distance, 1e-5f);
}

}  // namespace
