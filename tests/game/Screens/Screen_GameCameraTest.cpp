// The level camera on the screen bench: how a camera outside the world is pulled back, how the
// slider and the camera drive each other, where focus moves go and how they come back, what a
// touch does to a scripted move, and the shake of an explosion. The screen is made off the stack
// so that the test can run its camera steps one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "GameScreenFixture.h"
#include "Graphics/Camera.h"
#include "Graphics/CameraController.h"
#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "world/World.h"
#include "game/ZC.h"

namespace ZelvoTest {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The level screen with its camera steps in reach.
class CameraGame : public Zelvo::Screen_Game_ZelvoStory {
public:
  using Screen_Game::_bombCallback;
  using Screen_Game::_clipCameraToWorld;
  using Screen_Game::_focusOnPosition;
  using Screen_Game::_setCameraFromSlider;
  using Screen_Game::_setSliderFromCamera;
  using Screen_Game::_updateCameras;
  using Screen_Game::_worldSizeToScreenSize;
  using Screen_Game::_worldToScreen;
};

}  // namespace

class GameCameraTest : public GameScreenTest {
protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    // Not the pack's first level, whose opening focus moves the camera before the test does.
    GameSettings::currentLevelIndex = 1;
  }

  // Loads the level off the stack and runs it until ready.
  void load(CameraGame& game, const char* level) {
    game.loadPropertyList(levelList(level));
    game.enter();
    runUntilReady(game);
    ASSERT_TRUE(game.finishedLoading());
    ASSERT_NE(game.mCameraSlider, nullptr);
  }

  static Orvane::Vector2 worldMin(const CameraGame& game) { return game.mWorld->mWorldBounds.min; }
  static Orvane::Vector2 worldMax(const CameraGame& game) { return game.mWorld->mWorldBounds.max; }

  // The camera's y for slider value v.
  static float sliderY(const CameraGame& game, float v) {
    const float buffer = ZC::CAMERA_SCROLL_EXTRA_BUFFER * game.mCamera->getSize().y;
    const float low = worldMin(game).y + buffer;
    const float high = worldMax(game).y - buffer;
    return low + v * (high - low);
  }

  // Runs camera steps until no scripted move is left; the time taken, or a large value.
  static float timeToSettle(CameraGame& game, float dt = kFrame) {
    float t = 0;
    for (int i = 0; i < 1000 && game.mCameraController->isAnimating(); ++i, t += dt) game.update(dt, true);
    return game.mCameraController->isAnimating() ? 1e9f : t;
  }
};

// A camera outside the world comes back by half the overshoot a frame, and a last step below
// 0.25 is taken whole; x always halves. Nothing moves while a scripted move is under way.
TEST_F(GameCameraTest, ClipApproachesEdgesByHalves) {
  CameraGame game;
  ASSERT_NO_FATAL_FAILURE(load(game, kTall));
  const Orvane::Vector2 size = game.mCamera->getSize();
  const Orvane::Vector2 lo = worldMin(game);
  const Orvane::Vector2 hi = worldMax(game);
  ASSERT_GE(hi.x - lo.x, size.x - 1e-3f);
  const float midX = (lo.x + hi.x) / 2;
  const float midY = (lo.y + hi.y) / 2;
  struct Case {
    const char* name;
    Orvane::Vector2 start;
    bool controllerBusy;
    Orvane::Vector2 moves[5];
  };
  const Case cases[] = {
      {"3 below the bottom",
       {midX, lo.y + size.y / 2 - 3},
       false,
       {{0, 1.5f}, {0, 0.75f}, {0, 0.375f}, {0, 0.375f}, {0, 0}}},
      {"3 above the top limit",
       {midX, hi.y + game.mTopAllowance - size.y / 2 + 3},
       false,
       {{0, -1.5f}, {0, -0.75f}, {0, -0.375f}, {0, -0.375f}, {0, 0}}},
      {"3 left of the world",
       {lo.x + size.x / 2 - 3, midY},
       false,
       {{1.5f, 0}, {0.75f, 0}, {0.375f, 0}, {0.1875f, 0}, {0.09375f, 0}}},
      {"3 right of the world",
       {hi.x - size.x / 2 + 3, midY},
       false,
       {{-1.5f, 0}, {-0.75f, 0}, {-0.375f, 0}, {-0.1875f, 0}, {-0.09375f, 0}}},
      {"3 below, controller busy",
       {midX, lo.y + size.y / 2 - 3},
       true,
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.mCameraController->clearQueue();
    ASSERT_TRUE(game.mCamera->setPosition(c.start));
    // A shot that waits long keeps the controller busy without moving the camera.
    if (c.controllerBusy) game.mCameraController->queueMovement(c.start, size, 1, 100, 0, false);
    for (const Orvane::Vector2& move : c.moves) {
      const Orvane::Vector2 before = game.mCamera->getPosition();
      game._updateCameras(kFrame);
      EXPECT_NEAR(game.mCamera->getPosition().x - before.x, move.x, 1e-4f);
      EXPECT_NEAR(game.mCamera->getPosition().y - before.y, move.y, 1e-4f);
    }
  }
}

// A running shake would refuse the correction: a visible slider drops it for a halving step, and
// a hidden slider or a last whole step leave it running.
TEST_F(GameCameraTest, VisibleSliderClearsShakeOnlyForHalvingSteps) {
  CameraGame game;
  ASSERT_NO_FATAL_FAILURE(load(game, kTall));
  const Orvane::Vector2 size = game.mCamera->getSize();
  const float midX = (worldMin(game).x + worldMax(game).x) / 2;
  struct Case {
    const char* name;
    float overshoot;
    bool sliderVisible;
    bool cleared;
  };
  const Case cases[] = {
      {"3 below, slider shown", 3, true, true},
      {"3 below, slider hidden", 3, false, false},
      {"0.4 below, slider shown", 0.4f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.mCamera->clearAnimations();
    const Orvane::Vector2 start(midX, worldMin(game).y + size.y / 2 - c.overshoot);
    ASSERT_TRUE(game.mCamera->setPosition(start));
    game.mCameraSlider->mVisible = c.sliderVisible;
    // No height, so the shake itself leaves the camera where it is.
    game.mCamera->shake(0, 0, 100);
    game._updateCameras(kFrame);
    EXPECT_EQ(game.mCamera->isIdle(), c.cleared);
    EXPECT_NEAR(game.mCamera->getPosition().y - start.y, c.cleared ? c.overshoot / 2 : 0, 1e-4f);
  }
}

// Slider and camera convert into each other both ways, and a value that is not a number sets
// nothing on either side.
TEST_F(GameCameraTest, SliderAndCameraRoundTrip) {
  CameraGame game;
  ASSERT_NO_FATAL_FAILURE(load(game, kTall));
  Orvane::Widget_Slider* slider = game.mCameraSlider;
  const float range = worldMax(game).y - worldMin(game).y;
  for (float v : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(v);
    slider->setValue(v);
    game._setCameraFromSlider();
    EXPECT_NEAR(game.mCamera->getPosition().x, game.mCameraPosition.x, 1e-5f);
    // The slider keeps thousandths.
    EXPECT_NEAR(game.mCamera->getPosition().y, sliderY(game, v), range * 0.0011f);
    slider->setValue(0.25f);
    game._setSliderFromCamera();
    EXPECT_NEAR(slider->getValue(), v, 0.0011f);
  }

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Orvane::Vector2 kept = game.mCamera->getPosition();
  slider->setValue(nan);
  game._setCameraFromSlider();
  EXPECT_EQ(game.mCamera->getPosition().y, kept.y);
  slider->setValue(0.5f);
  ASSERT_TRUE(game.mCamera->setPosition(Orvane::Vector2(kept.x, nan)));
  game._setSliderFromCamera();
  EXPECT_NEAR(slider->getValue(), 0.5f, 0.0011f);
}

// A scripted move drags the slider along, but not while the player holds it.
TEST_F(GameCameraTest, SliderFollowsScriptedMoveUnlessHeld) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "free");
    CameraGame game;
    ASSERT_NO_FATAL_FAILURE(load(game, kTall));
    Orvane::Widget_Slider* slider = game.mCameraSlider;
    Orvane::FingerInfo finger{};
    if (held) slider->mHeldFinger = &finger;
    const float start = slider->getValue();
    const Orvane::Vector2 target(game.mCamera->getPosition().x, sliderY(game, 0.6f));
    game.mCameraController->queueMovement(target, game.mCamera->getSize(), 0.5f, 0, 0, false);
    int frames = 0;
    for (; frames < 120 && game.mCameraController->isAnimating(); ++frames) {
      game._updateCameras(kFrame);
      const float expected =
          held ? start
               : (game.mCamera->getPosition().y - sliderY(game, 0)) / (sliderY(game, 1) - sliderY(game, 0));
      // Set and read back, the value may lose a thousandth each way.
      ASSERT_NEAR(slider->getValue(), expected, 0.0021f) << "frame " << frames;
    }
    EXPECT_GT(frames, 20);
    EXPECT_NEAR(slider->getValue(), held ? start : 0.6f, 0.0021f);
    slider->mHeldFinger = nullptr;
  }
}

// The slider glides a screen width a second, off to 0.3 W left of its place when inactive and
// back when active, and stops exactly on either; its y stays.
TEST_F(GameCameraTest, SliderParksExactlyOffTheLeftEdge) {
  CameraGame game;
  ASSERT_NO_FATAL_FAILURE(load(game, kTall));
  const Orvane::Vector2 rest = game.mSliderRestPosition;
  const float width = Orvane::ScreenCoord::sScreenSize.x;
  for (bool active : {false, true}) {
    SCOPED_TRACE(active ? "active" : "parked");
    game.mSliderActive = active;
    const float target = active ? rest.x : rest.x - 0.3f * width;
    const float from = game.mCameraSlider->getLocalPosition().x;
    game._updateCameras(0.01f);
    EXPECT_NEAR(std::fabs(game.mCameraSlider->getLocalPosition().x - from), 0.01f * width, 1e-3f);
    for (int i = 0; i < 60; ++i) game._updateCameras(kFrame);
    EXPECT_EQ(game.mCameraSlider->getLocalPosition().x, target);
    EXPECT_EQ(game.mCameraSlider->getLocalPosition().y, rest.y);
  }
}

// A focus target is shifted so that the zoomed view stays inside the world, for a jump at once
// and for a smooth move when it arrives; a smooth move is marked queued.
TEST_F(GameCameraTest, FocusKeepsTheViewInsideTheWorld) {
  CameraGame game;
  ASSERT_NO_FATAL_FAILURE(load(game, kTall));
  const Orvane::Vector2 lo = worldMin(game);
  const Orvane::Vector2 hi = worldMax(game);
  const Orvane::Vector2 half = game.mCameraSize * 0.25f;
  const Orvane::Vector2 mid = (lo + hi) * 0.5f;
  struct Case {
    const char* name;
    Orvane::Vector2 target;
    Orvane::Vector2 expected;
  };
  const Case cases[] = {
      {"left edge", {lo.x + 1, mid.y}, {lo.x + half.x, mid.y}},
      {"right edge", {hi.x - 1, mid.y}, {hi.x - half.x, mid.y}},
      {"bottom edge", {mid.x, lo.y + 1}, {mid.x, lo.y + half.y}},
      {"top edge", {mid.x, hi.y - 1}, {mid.x, hi.y - half.y}},
      {"inside", mid, mid},
  };
  for (const Case& c : cases) {
    for (bool smooth : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (smooth ? ", smooth" : ", jump"));
      game.mCameraController->restoreOrig();
      game.mFocusQueued = false;
      game._focusOnPosition(c.target, 0.5f, 0.5f, 0, smooth);
      EXPECT_EQ(game.mFocusQueued, smooth);
      EXPECT_EQ(game.mCameraController->getQueuedShotCount(), 1u);
      if (smooth) {
        for (int i = 0; i < 120 && game.mCamera->isIdle(); ++i) game._updateCameras(kFrame);
        for (int i = 0; i < 120 && !game.mCamera->isIdle(); ++i) game._updateCameras(kFrame);
      }
      EXPECT_NEAR(game.mCamera->getPosition().x, c.expected.x, 1e-3f);
      EXPECT_NEAR(game.mCamera->getPosition().y, c.expected.y, 1e-3f);
      EXPECT_NEAR(game.mCamera->getSize().x, game.mCameraSize.x * 0.5f, 1e-3f);
    }
  }
}

// A jump holds 1.5 s and comes back in 0.5 s to the camera's home: on a level too short to pan
// that is the bottom-aligned place, not the origin.
TEST_F(GameCameraTest, JumpHoldsThenReturnsHome) {
  CameraGame game;
  ASSERT_NO_FATAL_FAILURE(load(game, kShort));
  const Orvane::Vector2 home = game.mCamera->getPosition();
  EXPECT_NEAR(home.x, worldMin(game).x + game.mCameraSize.x / 2, 1e-3f);
  EXPECT_NEAR(home.y, worldMin(game).y + game.mCameraSize.y / 2, 1e-3f);
  EXPECT_EQ(game.mCameraPosition, home);
  const Orvane::Vector2 target = home + Orvane::Vector2(0, 1);
  game._focusOnPosition(target, 0.5f, 0.5f, 1.5f, false);
  EXPECT_FALSE(game.mFocusQueued);
  const Orvane::Vector2 jumped = game.mCamera->getPosition();
  float t = 0;
  for (; t < 1.4f; t += kFrame) {
    game._updateCameras(kFrame);
    ASSERT_EQ(game.mCamera->getPosition(), jumped) << "at " << t;
  }
  for (; t < 5 && game.mCameraController->isAnimating(); t += kFrame) game._updateCameras(kFrame);
  EXPECT_GT(t, 1.95f);
  EXPECT_LT(t, 2.15f);
  EXPECT_NEAR(game.mCamera->getPosition().x, home.x, 1e-3f);
  EXPECT_NEAR(game.mCamera->getPosition().y, home.y, 1e-3f);
  EXPECT_NEAR(game.mCamera->getSize().x, game.mCameraSize.x, 1e-3f);
}

// A touch during a jump's return makes it four times as fast and digs nothing; during a smooth
// move or while the focus delay runs it changes nothing at all.
TEST_F(GameCameraTest, TouchHurriesOnlyAnUnguardedMove) {
  struct Case {
    const char* name;
    bool smooth;
    float focusDelay;
    bool hurried;
  };
  const Case cases[] = {
      {"jump and return", false, 0, true},
      {"smooth move", true, 0, false},
      {"focus delay", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraGame game;
    ASSERT_NO_FATAL_FAILURE(load(game, kShort));
    // The short level runs dry and its loss would move the camera onto the portal; only watched,
    // it is never lost.
    game.mIsPlayable = false;
    const Orvane::Vector2 dirt = visibleDirt(game);
    ASSERT_EQ(game.mWorld->getMaterialForPosition(dirt), ZC::MT_DIRT);
    const Orvane::Vector2 target = game.mCamera->getPosition() + Orvane::Vector2(0, 1);
    game._focusOnPosition(target, 1.0f, 2.0f, 0, c.smooth);
    game.mFocusDelay = c.focusDelay;
    game.update(kFrame, true);
    game.update(kFrame, true);
    const Orvane::Vector2 at = game._worldToScreen(dirt);
    game.touchDown(1, at);
    game.update(kFrame, true);
    game.touchUp(1, at);
    const float t = timeToSettle(game);
    if (c.hurried)
      EXPECT_LT(t, 1.0f);
    else
      EXPECT_GT(t, 1.8f);
    EXPECT_EQ(game.mWorld->getMaterialForPosition(dirt), ZC::MT_DIRT);
    EXPECT_TRUE(game.mWorldFingers.empty());
  }
}

// Conversions: a world point and size show where the camera puts them on the screen.
TEST_F(GameCameraTest, WorldPointsAndSizesReachTheScreen) {
  CameraGame game;
  ASSERT_NO_FATAL_FAILURE(load(game, kTall));
  const Orvane::Vector2 centre = game.mCamera->getPosition();
  const Orvane::Vector2 size = game.mCamera->getSize();
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  struct Case {
    Orvane::Vector2 world;
    Orvane::Vector2 pixels;
  };
  const Case cases[] = {
      {centre, screen * 0.5f},
      {centre + Orvane::Vector2(-size.x / 2, size.y / 2), {0, 0}},
      {centre + Orvane::Vector2(size.x / 2, -size.y / 2), screen},
      {centre + Orvane::Vector2(size.x / 4, size.y / 4), {screen.x * 0.75f, screen.y * 0.25f}},
  };
  for (const Case& c : cases) {
    const Orvane::Vector2 p = game._worldToScreen(c.world);
    EXPECT_NEAR(p.x, c.pixels.x, 1e-3f);
    EXPECT_NEAR(p.y, c.pixels.y, 1e-3f);
  }
  const Orvane::Vector2 s = game._worldSizeToScreenSize(size * 0.5f);
  EXPECT_NEAR(s.x, screen.x / 2, 1e-3f);
  EXPECT_NEAR(s.y, screen.y / 2, 1e-3f);
}

// An explosion reported by the world ends the running move at its end, empties the queue and
// shakes the camera: a full blast twice as hard, as often and as long as a small one.
TEST_F(GameCameraTest, ExplosionEndsTheMoveAndShakes) {
  struct Case {
    int flag;
    float magnitude;
    float count;
    float duration;
  };
  const Case cases[] = {{1, 0.35f, 3, 0.4f}, {0, 0.175f, 1.5f, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    CameraGame game;
    ASSERT_NO_FATAL_FAILURE(load(game, kTall));
    ASSERT_TRUE(game.mWorld->mExplosionCallback);
    const Orvane::Vector2 target = game.mCamera->getPosition() + Orvane::Vector2(0, 6);
    game.mCameraController->queueMovement(target, game.mCamera->getSize(), 1, 0, 0, false);
    game.mCameraController->queueMovement(target, game.mCamera->getSize(), 1, 0, 0, false);
    game._updateCameras(kFrame);
    game._updateCameras(kFrame);
    ASSERT_TRUE(game.mCamera->isAnimating());
    int flag = c.flag;
    game.mWorld->mExplosionCallback->invoke(&flag);
    EXPECT_EQ(game.mCameraController->getQueuedShotCount(), 0u);
    EXPECT_FALSE(game.mCameraController->isAnimating());
    EXPECT_EQ(game.mCamera->getPosition(), target);
    Orvane::Camera expected(target, game.mCamera->getSize());
    expected.shake(c.magnitude, c.count, c.duration);
    for (float t = 0; t < c.duration + 0.05f; t += 1.0f / 240) {
      game.mCamera->update(1.0f / 240);
      expected.update(1.0f / 240);
      ASSERT_FLOAT_EQ(game.mCamera->getPosition().y, expected.getPosition().y) << "at " << t;
      ASSERT_EQ(game.mCamera->isIdle(), expected.isIdle()) << "at " << t;
    }
    EXPECT_TRUE(game.mCamera->isIdle());
  }
}

}  // namespace ZelvoTest
