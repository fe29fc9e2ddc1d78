// Shared by the transition tests: a 320 x 480-point view, and the phases a transition reports
// frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "ScreenManagement/Transition.h"
#include "Utilities/ScreenCoord.h"

namespace TransitionTest {

class ViewSizeTest : public ::testing::Test {
protected:
  void SetUp() override {
    mSaved = Orvane::ScreenCoord::sScreenSize;
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(320, 480);
  }
  void TearDown() override { Orvane::ScreenCoord::sScreenSize = mSaved; }
  Orvane::Vector2 mSaved;
};

// Updates with frames of dt until the transition reports done (at most 1000 frames).
inline std::vector<unsigned> phases(Orvane::Transition& transition, float dt) {
  std::vector<unsigned> seen;
  for (int i = 0; i < 1000; ++i) {
    seen.push_back(transition.update(dt));
    if (seen.back() == Orvane::Transition::TP_Done) break;
  }
  return seen;
}

}  // namespace TransitionTest
