/*
 * Checks how a numeric id becomes a transition: createTransition hands a record with the id to the
 * factories in the static list mTransitionFunctions, and the record's pointer carries the result
 * back. The fixture saves that list and restores it after each test, so the stub factories used
 * for the order checks don't reach the last test, which needs the engine's own factory in place.
 */
#include "ScreenManagement/TransitionLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ScreenManagement/Transition.h"

namespace {

using Orvane::Callback;
using Orvane::SharedPtr;
using Orvane::Transition;
using Orvane::TransitionLoader;
using Orvane::TransitionLoaderParameters;

class Tagged : public Transition {
public:
  explicit Tagged(int tag) : mTag(tag) {}
  int mTag;
};

// Knows ids 6 and 8.
void factoryA(void* data) {
  auto* p = static_cast<TransitionLoaderParameters*>(data);
  if (p->transitionId == 6 || p->transitionId == 8) p->transition = new Tagged(1);
}
// Knows 8 and 9.
void factoryB(void* data) {
  auto* p = static_cast<TransitionLoaderParameters*>(data);
  // Both stubs know id 8, so this fails if the loader goes on after factoryA has filled the
  // record.
  EXPECT_EQ(p->transition, nullptr);
  if (p->transitionId == 8 || p->transitionId == 9) p->transition = new Tagged(2);
}

class TransitionLoaderTest : public ::testing::Test {
protected:
  void SetUp() override { mSaved = TransitionLoader::mTransitionFunctions; }
  void TearDown() override { TransitionLoader::mTransitionFunctions = mSaved; }
  std::vector<SharedPtr<Callback>> mSaved;
};

TEST_F(TransitionLoaderTest, TheFirstFactoryThatKnowsTheIdWins) {
  TransitionLoader::mTransitionFunctions.clear();
  EXPECT_EQ(TransitionLoader::createTransition(6), nullptr);

  TransitionLoader::mTransitionFunctions.push_back(SharedPtr<Callback>(new Callback(&factoryA)));
  TransitionLoader::mTransitionFunctions.push_back(SharedPtr<Callback>(new Callback(&factoryB)));
  const struct {
    unsigned int id;
    int tag;  // 0: none
  } cases[] = {{6, 1}, {8, 1}, {9, 2}, {7, 0}};
  for (const auto& c : cases) {
    // The caller owns the raw pointer it gets back; the unique_ptr deletes it at the end of each
    // round.
    std::unique_ptr<Transition> made(TransitionLoader::createTransition(c.id));
    SCOPED_TRACE(c.id);
    if (c.tag == 0) {
      EXPECT_EQ(made, nullptr);
    } else {
      ASSERT_NE(made, nullptr);
      // Only the two stubs are in the list here, so a non-null result can be cast to Tagged.
      EXPECT_EQ(static_cast<Tagged*>(made.get())->mTag, c.tag);
    }
  }
}

}  // namespace

namespace {

// The list starts with the engine's own factory: wipe, fade, block, slide, iris and
// widget slide.
TEST(TransitionLoaderBuiltInTest, TheBuiltInFactoryKnowsItsKinds) {
  ASSERT_FALSE(TransitionLoader::mTransitionFunctions.empty());
  const struct {
    unsigned int id;
    bool known;
  } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, false}, {7, false}};
  for (const auto& c : cases) {
    std::unique_ptr<Transition> made(TransitionLoader::createTransition(c.id));
    ASSERT_EQ(made != nullptr, c.known) << c.id;
    if (!made) continue;
    // A real kind covers first; the base would report done at once.
    made->setup(1.0f);
    // 0.1 s is short of the cover's end, which comes at 0.5 s, half of the duration.
    EXPECT_EQ(made->update(0.1f), Transition::TP_Covering) << c.id;
  }
  // What the factory sets is what the record holds afterwards: null for an unknown id.
  TransitionLoaderParameters record = {7, reinterpret_cast<Transition*>(&record)};
  // The pointer starts out non-null, so a null afterwards must have been written by the factory.
  TransitionLoader::transitionFromNameDefault(&record);
  EXPECT_EQ(record.transition, nullptr);
}

}  // namespace
