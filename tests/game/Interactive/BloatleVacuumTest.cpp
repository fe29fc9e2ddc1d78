// The vacuum trigger: particles on its trigger polygon go, others are pushed out; objects on it
// are reported, or only logged when nobody listens.
#include <gtest/gtest.h>

#include <memory>

#include "fluids/Fluids.h"
#include "world/objects/BloatleVacuum.h"
#include "ObjectStepFixture.h"
#include "fluids/ParticleDescription.h"

using Orvane::Vector2;
using Zelvo::BloatleVacuum;
using ZelvoTest::box;
using ZelvoTest::props;

namespace {

// Drives the vacuum's two collision handlers directly and checks what they decide. The recorder
// stands in for a listener: it counts its calls and keeps the pointers of the latest one without
// owning them, and it casts its data blindly, so it may be hung on the trigger callback alone. The
// fixture gives a vacuum two adjoining boxes, and the tests vary which one is the trigger and
// which one was hit. The last test loads real content instead and checks the shape indices that
// come out of it.
class TriggerRecorder : public Orvane::Callback {
public:
  void invoke(void* data) override {
    const auto* got = static_cast<BloatleVacuum::TriggerCallbackData*>(data);
    ++mCalls;
    mVacuum = got->vacuum;
    mObject = got->object;
  }
  int mCalls = 0;
  BloatleVacuum* mVacuum = nullptr;
  Zelvo::InteractiveObject* mObject = nullptr;
};

class BloatleVacuumTest : public ZelvoTest::FluidObjectTest {
protected:
  // A body (polygon 0) and an intake (polygon 1).
  BloatleVacuum& trigger(const Orvane::PropertyList& list) {
    BloatleVacuum& t = adopt(new BloatleVacuum(Vector2(0, 0), 0, Vector2(1, 1)));
    t.addShape(box(-3, -1, -1, 1));
    t.addShape(box(-1, -1, 0, 1));
    // Both polygons are in place before the properties are set, so TriggerShapeIndex is applied to
    // an object that already has shapes 0 and 1.
    t.setProperties(list);
    t.updateShapes();
    return t;
  }
};

TEST_F(BloatleVacuumTest, TriggerPolygonRemovesOthersPushOut) {
  struct Case {
    const char* index;  // null: not given
    int shape;
    bool removed;
    Vector2 at;
  } cases[] = {{"1", 1, true, Vector2(-0.2f, 0.9f)},   {"1", 0, false, Vector2(-1, 0.9f)},
               {nullptr, 1, false, Vector2(-0.2f, 1)}, {nullptr, 0, false, Vector2(-1, 0.9f)},
               {"5", 1, false, Vector2(-0.2f, 1)},     {"-1", 1, false, Vector2(-0.2f, 1)}};
  // The particle starts at (-0.2, 0.9). Pushed out of the intake it goes to the top edge, 0.1
  // away, rather than the right edge, 0.2 away, and ends at (-0.2, 1). Pushed out of the body it
  // lands on that box's right edge at (-1, 0.9). Indices 5 and -1 match neither polygon, so
  // nothing is removed.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.index ? c.index : "none") + " on " + std::to_string(c.shape));
    BloatleVacuum& t = trigger(c.index ? props({{"TriggerShapeIndex", c.index}}) : Orvane::PropertyList());
    if (!c.index) {
      EXPECT_EQ(-1, t.mTriggerShapeIndex);
    }
    const int index = mFluids->addParticle(ZC::FT_WATER, 1, Vector2(-0.2f, 0.9f), Vector2(-0.2f, 1.1f), 0);
    // The flag starts as the opposite of the expected answer, so the handler has to write it in
    // both directions.
    bool remove = !c.removed;
    t.particleHasCollided(mFluids.get(), Zelvo::ParticleDescription(ZC::FT_WATER, index), c.shape, remove);
    EXPECT_EQ(c.removed, remove);
    const Vector2 at = mFluids->getParticlesForFluid(ZC::FT_WATER)->mParticles[size_t(index)].mPosition;
    EXPECT_NEAR(c.at.x, at.x, 1e-5f);
    EXPECT_NEAR(c.at.y, at.y, 1e-5f);
    mFluids->removeParticle(Zelvo::ParticleDescription(ZC::FT_WATER, index));
    // The world's list is emptied before the delete, so it is not left pointing at the vacuum, and
    // the next case starts with its own.
    mWorld->mObjects.clear();
    delete &t;
  }
}

TEST_F(BloatleVacuumTest, ObjectOnTheTriggerIsReportedOrLogged) {
  BloatleVacuum& t = trigger(props({{"TriggerShapeIndex", "1"}}));
  Zelvo::InteractiveObject& balloon = add(Vector2(-0.5f, 0));
  // The message is expected at debug level, so the threshold is lowered to let it through.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::DEBUG;
  const struct {
    int shape;
    bool listening;
    size_t lines;
    int calls;
  } cases[] = {{1, false, 1, 0}, {0, false, 0, 0}, {1, true, 1, 1}, {0, true, 0, 1}};
  // The calls column is a running total, because one recorder serves the four cases: the third
  // case raises it to 1 and the fourth leaves it there.
  auto* recorder = new TriggerRecorder();
  // The handle keeps the recorder alive while the vacuum's callback is empty, so the raw pointer
  // stays valid for the checks.
  const Orvane::SharedPtr<Orvane::Callback> handle(recorder);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.shape) + (c.listening ? " listening" : ""));
    t.mTriggerCallback = c.listening ? handle : Orvane::SharedPtr<Orvane::Callback>();
    testing::internal::CaptureStderr();
    t.objectHasCollided(c.shape, &balloon);
    EXPECT_EQ(c.lines,
              countLines(testing::internal::GetCapturedStderr(), "BloatleVacuum -> object hit trigger!"));
    EXPECT_EQ(c.calls, recorder->mCalls);
  }
  EXPECT_EQ(&t, recorder->mVacuum);
  EXPECT_EQ(&balloon, recorder->mObject);
}

TEST_F(BloatleVacuumTest, TriggerContentBuildsItsVacuumAfterItsPolygons) {
  BloatleVacuum& t = adopt(new BloatleVacuum(Vector2(0, 0), 0, Vector2(1, 1)));
  t.init("/Zelvo/Objects/bloatlevacuum.hs", Orvane::PropertyList(), Orvane::SharedPtr<Orvane::Callback>());
  // The indices below come from the loaded content, so they mean nothing until no load is pending.
  ASSERT_EQ(0, t.mPendingLoads);
  EXPECT_EQ(Zelvo::IOT_BloatleVacuum, t.mType);
  EXPECT_EQ(1, t.mTriggerShapeIndex);
  EXPECT_EQ(2, t.mVacuumShapeIndex);
  EXPECT_TRUE(t.mVacuumOn);
  EXPECT_FALSE(t.mInteractive);
}

}  // namespace
