// Rays against level objects: the nearest crossed edge wins, the filter passes over objects, and
// terrain nearer than an object still wins.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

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

// A fan of rays cast through the candidates of their common box finds, ray by ray, what the plain
// raycast finds: the same object or cell, point and distance, through filtered, overlapping,
// turned and out-of-reach objects and terrain; the filter is asked once per object for the fan.
TEST_F(WorldRaycastObjectsTest, CandidatesOfAFanAnswerAsThePlainRaycast) {
  const Vector2 origin = pos(10, 32);
  const auto post = [&](float dx, float dy, float half, const char* name, float angle) {
    auto* o = new InteractiveObject(origin + Vector2(dx, dy), angle, Vector2(1, 1), false, false);
    o->setName(name);
    o->addShape(ZelvoTest::box(-0.5f, -half, 0.5f, half));
    o->updateShapes();
    mWorld->mObjects.push_back(o);
  };
  post(4, 3, 1.5f, "near", 0);
  post(4.3f, 3, 1.5f, "behind near", 0);
  post(6, 0, 1, "skip", 0);
  post(8, 0, 2, "behind skipped", 0);
  post(-30, 0, 20, "out of reach", 0);
  post(9, -4, 1.5f, "turned", 0.6f);
  // Rock between the skipped post and the one behind it, on the straight ray.
  const int k = int(7.0f / mWorld->mGrid->mAbsCellWidth);
  paint(10 + k, 32, {"r"});
  auto* filter = new NameFilter();
  const Orvane::SharedPtr<Orvane::Callback> handle(filter);
  struct Ray {
    Vector2 from, to;
  };
  std::vector<Ray> fan;
  for (int i = 0; i <= 24; ++i) {
    const float angle = -1.2f + 0.1f * float(i);
    fan.push_back({origin, origin + Vector2(std::cos(angle), std::sin(angle)) * 14.0f});
  }
  // One short ray that stops before everything, one that starts past the near posts.
  fan.push_back({origin, origin + Vector2(2, 0)});
  fan.push_back({origin + Vector2(5, 3), origin + Vector2(13, 3)});
  Orvane::AABB reach;
  for (const Ray& r : fan) {
    reach.expandToInclude(r.from);
    reach.expandToInclude(r.to);
  }
  std::vector<InteractiveObject*> candidates;
  mWorld->raycastCandidates(reach, handle, candidates);
  EXPECT_EQ(int(mWorld->mObjects.size()), filter->mOffered);
  EXPECT_EQ(4u, candidates.size()) << "the skipped post and the one out of reach are left out";
  std::set<InteractiveObject*> objectsHit;
  int terrainHits = 0;
  for (size_t i = 0; i < fan.size(); ++i) {
    SCOPED_TRACE(i);
    World::RaycastResults plain, among;
    const bool a = mWorld->raycast(fan[i].from, fan[i].to, 0.5f, handle, {}, plain, false);
    const bool b = mWorld->raycastAmong(candidates, fan[i].from, fan[i].to, 0.5f, {}, among);
    ASSERT_EQ(a, b);
    EXPECT_EQ(plain.hitObject, among.hitObject);
    EXPECT_EQ(plain.hitMaterial, among.hitMaterial);
    EXPECT_EQ(plain.hitPoint, among.hitPoint);
    EXPECT_EQ(plain.distance, among.distance);
    if (!a) continue;
    if (plain.hitObject) {
      objectsHit.insert(plain.hitObject);
      EXPECT_EQ(plain.hitPerpendicular, among.hitPerpendicular);
    } else {
      ++terrainHits;
      EXPECT_EQ(plain.hitCellX, among.hitCellX);
      EXPECT_EQ(plain.hitCellY, among.hitCellY);
    }
  }
  // The fan is only a check if it meets the posts and the rock.
  EXPECT_EQ(3u, objectsHit.size()) << "near, behind skipped and turned";
  EXPECT_GT(terrainHits, 0);
}

}  // namespace
