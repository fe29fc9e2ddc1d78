// The animation test screen: the camera from its keys, the actor table browsed both ways, where
// and how large the actors stand, the playback switches, pause and resume, and the way back.
#include "screens/editor/Screen_AnimationTest.h"

#include <string>
#include <vector>

#include "Animation/Animation.h"
#include "Animation/AnimationManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/Camera.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "SettingsFixture.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_AnimationTest;

// Opens the screen with known camera keys and gives short access to the actor and its animations.
// Since actor() reads the screen's pointer on each call, it follows a change of actor; a pointer
// kept across a press might not.
class AnimationTestScreenTest : public SettingsTest {
protected:
  void open() {
    Orvane::PropertyList camera;
    // Only the height of 96 is expected to survive; the width of 64 gives way to the screen's
    // aspect.
    camera.setValueForKey("CameraSize", Orvane::Property(Orvane::Vector2(64, 96)));
    camera.setValueForKey("CameraPos", Orvane::Property(Orvane::Vector2(0, 0)));
    push({Zelvo::ST_AnimationTest}, camera);
    ASSERT_NE(testScreen(), nullptr);
  }
  static void clearStack() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
  Screen_AnimationTest* testScreen() { return screen<Screen_AnimationTest>(Zelvo::ST_AnimationTest); }
  Orvane::SkeletonActor* actor() { return testScreen()->mActor; }
  // Needs an actor with a skeleton, so it is only for use where both are known to be there.
  Orvane::AnimationManager* animations() { return actor()->getSkeleton()->getAnimationManager(); }
  void press(int id) {
    tap(testScreen(), id);
    // Run a frame after the tap so that the screen has updated before the test looks at it.
    frame();
  }
};

TEST_F(AnimationTestScreenTest, TheCameraTakesItsHeightAndTheScreensAspect) {
  open();
  const Orvane::Vector2 screenSize = Orvane::ScreenCoord::sScreenSize;
  EXPECT_FLOAT_EQ(testScreen()->mCamera->getSize().y, 96.0f);
  // On a screen of 480 by 320 this would be 1.5 x 96 = 144, not the 64 passed in.
  EXPECT_FLOAT_EQ(testScreen()->mCamera->getSize().x, screenSize.x / screenSize.y * 96.0f);
  EXPECT_EQ(testScreen()->mCamera->getPosition(), Orvane::Vector2(0, 0));
}

TEST_F(AnimationTestScreenTest, TheFirstActorPlaysItsFirstAnimationAtTheCharactersSize) {
  // Leaves only the messages sent by opening the screen to be counted.
  mShell.clear();
  open();
  EXPECT_EQ(mShell.count(Zelvo::MSG_HIDE_ADS), 1);
  ASSERT_NE(actor(), nullptr);
  ASSERT_NE(actor()->getSkeleton(), nullptr);
  // The entering scale is a length in world units, so the expected value goes through the screen's
  // own camera and changes with the screen size.
  const float entering =
      testScreen()
          ->mCamera->worldSizeToScreenSize(Orvane::Vector2(Screen_AnimationTest::kEnteringScale, 0))
          .x;
  EXPECT_FLOAT_EQ(actor()->getSkeleton()->getLocalScale().x, entering);
  EXPECT_TRUE(actor()->getProps().empty());
  ASSERT_FALSE(actor()->getArmatureNames().empty());
  EXPECT_EQ(testScreen()->mAnimationName->mText, actor()->getArmatureNames()[0]);
  EXPECT_EQ(actor()->getSoundState(), Orvane::SkeletonActor::ASS_Always);
}

TEST_F(AnimationTestScreenTest, ActorsWrapBothWaysAndOnlyTheCharacterShowsTheInGameWidgets) {
  // Stepping back from actor 0 gives 10, so the table is taken to hold eleven actors; adding or
  // removing one means changing this number. The second case returns to actor 0 by a change, which
  // must not bring back the way it looked on entering.
  const struct {
    const char* name;
    std::vector<int> presses;
    unsigned index;
    bool inGame;
  } cases[] = {
      {"previous from the first", {Screen_AnimationTest::W_PreviousActor}, 10, false},
      {"next from the last",
       {Screen_AnimationTest::W_PreviousActor, Screen_AnimationTest::W_NextActor},
       0,
       true},
      {"next", {Screen_AnimationTest::W_NextActor}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    for (int id : c.presses) press(id);
    EXPECT_EQ(testScreen()->mActorIndex, c.index);
    ASSERT_NE(actor(), nullptr);
    ASSERT_NE(actor()->getSkeleton(), nullptr);
    // After a change even the character stands at plain scale.
    EXPECT_FLOAT_EQ(actor()->getSkeleton()->getLocalScale().x, 1.0f);
    EXPECT_EQ(actor()->getSkeleton()->getLayer(), Screen_AnimationTest::kActorLayer);
    // Unlike on entering, a change of actor starts no animation and mutes the sound, even when it
    // leads back to the first actor.
    EXPECT_EQ(actor()->getCurrentAnimation(), -1) << "nothing plays until asked";
    EXPECT_EQ(actor()->getSoundState(), Orvane::SkeletonActor::ASS_Muted);
    for (int id = Screen_AnimationTest::W_FirstInGame; id <= Screen_AnimationTest::W_FirstInGame + 1; ++id)
      EXPECT_EQ(testScreen()->mWidgetMgr->getWidget(id)->mVisible, c.inGame) << id;
    // The last in-game widget is checked only for being hidden with the other actors; its state
    // for the character is left open here.
    if (!c.inGame) {
      EXPECT_FALSE(testScreen()->mWidgetMgr->getWidget(Screen_AnimationTest::W_LastInGame)->mVisible);
    }
    clearStack();
  }
}

TEST_F(AnimationTestScreenTest, TheLoopSwitchDecidesHowTheNextAnimationPlays) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    open();
    // The switch is set directly, without a tap, so the press that follows has to read its current
    // state when it starts the animation.
    testScreen()->mLoop->mOn = loop;
    press(Screen_AnimationTest::W_NextAnimation);
    Orvane::Animation* playing = animations()->getCurrentAnimation();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->getPlaybackMode(), loop ? Orvane::APM_Loop : Orvane::APM_PlayOnce);
    // Twenty frames with a step of 1.0 must leave the same animation object in place and still
    // playing, which one played once would not manage after its end.
    if (loop) {
      for (int i = 0; i < 20; ++i) frame(1.0f);
      EXPECT_EQ(animations()->getCurrentAnimation(), playing);
      EXPECT_TRUE(animations()->isCurrentAnimationPlaying());
    }
    clearStack();
  }
}

TEST_F(AnimationTestScreenTest, PauseStopsAndResumesAndReplayStartsAgain) {
  open();
  // Looping keeps the animation from ending by itself, so when it is found stopped below, the
  // pause button did it.
  testScreen()->mLoop->mOn = true;
  press(Screen_AnimationTest::W_PreviousAnimation);
  const std::string name = testScreen()->mAnimationName->mText;
  EXPECT_EQ(name, actor()->getArmatureNames().back()) << "previous from the first wraps to the last";
  press(Screen_AnimationTest::W_Pause);
  EXPECT_FALSE(animations()->isCurrentAnimationPlaying());
  // The same button resumes what it paused.
  press(Screen_AnimationTest::W_Pause);
  EXPECT_TRUE(animations()->isCurrentAnimationPlaying());
  const int current = actor()->getCurrentAnimation();
  // Replay must start the current animation again without moving on: index and shown name stay as
  // they were.
  press(Screen_AnimationTest::W_Replay);
  EXPECT_EQ(actor()->getCurrentAnimation(), current);
  EXPECT_EQ(testScreen()->mAnimationName->mText, name);
  EXPECT_TRUE(animations()->isCurrentAnimationPlaying());
}

TEST_F(AnimationTestScreenTest, BackGoesToTheMainMenuOnce) {
  open();
  // The second press comes before the change of screen has settled and must not ask for another
  // main menu. open() put no menu on the stack, so the one counted at the end was made by going
  // back.
  testScreen()->backKeyPressed();
  testScreen()->backKeyPressed();
  settle();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_MainMenu});
  EXPECT_EQ(mStandInsMade[Zelvo::ST_MainMenu], 1);
}

}  // namespace
}  // namespace ZelvoTest
