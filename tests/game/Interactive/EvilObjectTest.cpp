// The evil object: bobbing along its looping curve at a fixed pace from a phase of its own, the
// innocent look hidden by the transformation, and a curve that arrives after the object has gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Animation/CurveManager.h"
#include "Graphics/Sprite.h"
#include "world/objects/EvilObject.h"
#include "InteractiveObjectFixture.h"

using Orvane::Vector2;
using Zelvo::EvilObject;

namespace ZelvoTest {

namespace {

// Drives the object one fixed 60th of a second at a time and reads its curve position and sprites
// directly. Each update moves that position on at a constant rate, and both sprites of the loaded
// object take their height from the one curve value found there, so they keep in step. The cases
// differ in how far loading has come: fully loaded, finished without a definition, or deleted
// while its curve is still on the way.
const float kDt = 1.0f / 60.0f;
const char* const kCurve = "/Zelvo/Curves/test_curve_1.xml";
const char* const kEvilFile = "/Zelvo/Objects/EVIL_PIPE_NAME.hs";

}  // namespace

class EvilObjectTest : public InteractiveObjectTest {
protected:
  // The handle member shares ownership of the recorder with the callback passed to init, so the
  // raw pointer can still be read for the load result afterwards.
  std::unique_ptr<EvilObject> loaded() {
    std::unique_ptr<EvilObject> evil(new EvilObject(Vector2(3, 4), 0, Vector2(1, 1)));
    mRecorder = new LoadRecorder();
    mRecorderHandle = Orvane::SharedPtr<Orvane::Callback>(mRecorder);
    evil->init(kEvilFile, Orvane::PropertyList(), mRecorderHandle);
    return evil;
  }
};

TEST_F(EvilObjectTest, BobsAtAFixedPaceFromAPhaseOfItsOwn) {
  std::srand(7);
  EvilObject a(Vector2(0, 0), 0, Vector2(1, 1)), b(Vector2(0, 0), 0, Vector2(1, 1));
  EXPECT_NE(a.mBobPosition, b.mBobPosition) << "two objects start out of step";
  for (const EvilObject* e : {&a, &b}) {
    EXPECT_GE(e->mBobPosition, 0.0f);
    EXPECT_LE(e->mBobPosition, 1.0f);
  }
  const float startA = a.mBobPosition, startB = b.mBobPosition;
  a.update(kDt);
  b.update(kDt);
  // One step of 1/60 s moves the position by 0.2222 / 60 = 0.0037037, whatever phase the object
  // started from.
  EXPECT_NEAR(0.0037037f, a.mBobPosition - startA, 1e-6);
  EXPECT_NEAR(0.0037037f, b.mBobPosition - startB, 1e-6);
  // With the step already taken above, these 59 make 60 steps, exactly one second.
  for (int i = 0; i < 59; ++i) a.update(kDt);
  EXPECT_NEAR(0.2222f, a.mBobPosition - startA, 1e-4) << "per second";
}

TEST_F(EvilObjectTest, AllSpritesMoveTogetherOnTheCurve) {
  std::unique_ptr<EvilObject> evil = loaded();
  ASSERT_EQ(1, mRecorder->mResult);
  ASSERT_EQ(2u, evil->mSprites.size());
  EXPECT_EQ("NORMAL", evil->mSprites[0].sprite->getCurrentAnimation()->getName());
  EXPECT_EQ(evil->mSprites[0].sprite->getLocalPosition(), evil->mBobBase);
  ASSERT_TRUE(evil->mBobCurve);
  EXPECT_EQ(Orvane::CLT_Cycle, evil->mBobCurve->getPostLoop()) << "the curve repeats past its last key";
  for (int i = 0; i < 90; ++i) {
    evil->update(kDt);
    const float v = evil->mBobCurve->evaluate(evil->mBobPosition);
    for (const auto& info : evil->mSprites) {
      EXPECT_FLOAT_EQ(evil->mBobBase.x, info.sprite->getLocalPosition().x);
      // A curve value of 0.5 lifts the sprites 3 above the base height; x never leaves the base.
      EXPECT_FLOAT_EQ(evil->mBobBase.y + 6 * v, info.sprite->getLocalPosition().y);
    }
  }
}

TEST_F(EvilObjectTest, TheTransformationHidesOnlyTheInnocentLook) {
  std::unique_ptr<EvilObject> evil = loaded();
  ASSERT_EQ(2u, evil->mSprites.size());
  evil->transformToEvil();
  EXPECT_FALSE(evil->mSprites[0].sprite->isVisible());
  EXPECT_TRUE(evil->mSprites[1].sprite->isVisible());
  evil->update(kDt);
  EXPECT_FALSE(evil->mSprites[0].sprite->isVisible()) << "for the rest of the level";

  // Finishing without init leaves no sprites, so the transformation and the update have no first
  // sprite to touch, and the base stays at zero.
  EvilObject bare(Vector2(1, 1), 0, Vector2(1, 1));
  bare._initFinished();
  bare.transformToEvil();
  bare.update(kDt);
  EXPECT_EQ(Vector2(0, 0), bare.mBobBase);
  EXPECT_EQ(Vector2(1, 1), bare.getLocalPosition());
}

TEST_F(EvilObjectTest, ACurveThatArrivesAfterTheObjectReachesNothing) {
  // Dropping the cached curve forces a new request, so the object starts on the placeholder.
  Orvane::CurveManager::getManager()->mCurves.erase(kCurve);
  useFiles(true);
  auto* evil = new EvilObject(Vector2(0, 0), 0, Vector2(1, 1));
  EXPECT_EQ(Orvane::CurveManager::getManager()->getPlaceholder(), evil->mBobCurve);
  delete evil;
  mFiles->answerPending();
  // Without this second object the test would also pass if the pending answer had never been
  // delivered.
  EvilObject later(Vector2(0, 0), 0, Vector2(1, 1));
  EXPECT_NE(Orvane::CurveManager::getManager()->getPlaceholder(), later.mBobCurve) << "the curve did arrive";
}

}  // namespace ZelvoTest
