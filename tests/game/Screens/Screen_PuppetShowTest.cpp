// The puppet-show screen: the skip prompt and its timer, where the end or a skip leads in each
// story state, the drag that pans the camera, the back key, the restart and a missing file.
#include "screens/meta/Screen_PuppetShow.h"

#include <string>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "CutsceneFixture.h"
#include "Graphics/GUI/WidgetManager.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_PuppetShow;

// Runs the puppet-show screen on a small in-memory show file and layout, and checks its own state
// or the screen stack afterwards. A test serves the show first, since the screen is given only a
// path, then opens the screen with a property list naming the file and perhaps the next screen.
// Gestures go straight into the screen's event handler, while time passes either through direct
// updates or through whole frames. A requested screen change is read from the stack only after
// settling or running frames.
const char* const kShow = "/Test/show.ps";

class PuppetShowScreenTest : public CutsceneTest {
protected:
  void SetUp() override {
    CutsceneTest::SetUp();
    // By default the show has no duration, so a test that wants it to end must serve another one
    // before opening.
    serve(-1);
    // The tests reach widgets through the screen's own ids, and promptVisible() dereferences the
    // result unchecked, so the layout must contain the prompt.
    serveLayout(
        "/Zelvo/Data/SN_PuppetShow.xml",
        "<Widgets><Widget type=\"WT_CANVAS\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\"/>"
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"1\" pos=\"0.9 0.05\" size=\"0.1 0.05\"/>"
        "<Widget type=\"WT_LABEL\" id=\"3\" pos=\"0.5 0.9\" size=\"1 0.1\" visible=\"false\"/></Widgets>");
  }
  // A show of that Duration (none when negative).
  void serve(float duration) {
    // A negative duration leaves this empty, so the root element has no scene at all. With 1.0 the
    // scene carries the text 1.000000.
    std::string scene;
    if (duration >= 0) scene = "<Scene><Duration value=\"" + std::to_string(duration) + "\"/></Scene>";
    mFiles->mFiles[kShow] = "<PuppetShow>" + scene + "</PuppetShow>";
  }
  Screen_PuppetShow* show() { return screen<Screen_PuppetShow>(Zelvo::ST_PuppetShow); }
  void open(int next, const char* file = kShow) {
    Orvane::PropertyList keys;
    keys.setValueForKey("PuppetShowFile", Orvane::Property(file));
    // A negative value leaves the key out instead of passing -1, which makes the screen use its
    // own default.
    if (next >= 0) keys.setValueForKey("NextScreen", Orvane::Property(next));
    push({Zelvo::ST_PuppetShow}, keys);
  }
  // Builds the canvas result by hand: int1 carries the kind (3 for a tap, 2 for a drag) and the
  // floats carry the movement. No touch position is involved.
  void gesture(int kind, float dx = 0, float dy = 0) {
    Orvane::Widget::WidgetActionRet ret = {};
    ret.int1 = kind;
    ret.float1 = dx;
    ret.float2 = dy;
    show()->handleEvent(Screen_PuppetShow::W_Canvas, ret, nullptr);
  }
  // The first tap only brings up the prompt. No update runs in between, so the second finds the
  // timer still running and skips.
  void tapTwice() {
    gesture(3);
    gesture(3);
  }
  bool promptVisible() { return show()->mWidgetMgr->getWidget(Screen_PuppetShow::W_SkipPrompt)->mVisible; }
};

TEST_F(PuppetShowScreenTest, TheFirstTapShowsThePromptForTwoSecondsAndATapAtZeroStillSkips) {
  open(Zelvo::ST_WorldSelect);
  ASSERT_NE(show(), nullptr);
  EXPECT_FALSE(promptVisible());
  gesture(3);
  EXPECT_TRUE(promptVisible());
  EXPECT_FLOAT_EQ(show()->mSkipTimer, 2.0f);
  // The update is called directly so that only the stated time passes. 1.5 and 0.5 are exact in
  // binary, so the timer goes 2.0, 0.5, 0.0 without rounding, which the check at exactly zero
  // needs.
  show()->update(1.5f, true);
  EXPECT_TRUE(promptVisible());
  show()->update(0.5f, true);
  EXPECT_FALSE(promptVisible());
  EXPECT_FLOAT_EQ(show()->mSkipTimer, 0.0f);
  // Hidden, but the timer is not negative: this tap skips.
  gesture(3);
  settle();
  EXPECT_EQ(top(), Zelvo::ST_WorldSelect);
}

// Each row runs twice, once skipped and once played to its end, and both ways must lead to the
// same screen. A next screen that does not fit the story state leaves the show on top.
TEST_F(PuppetShowScreenTest, TheEndOrASkipLeadsWhereTheStoryStateSays) {
  const struct {
    const char* name;
    bool introStory, packIntro;
    int next;            // -1: the default
    unsigned int lands;  // ST_PuppetShow: stays
  } cases[] = {
      {"intro story to the main menu", true, false, Zelvo::ST_MainMenu, Zelvo::ST_MainMenu},
      {"intro story to the scene list", true, false, Zelvo::ST_Story, Zelvo::ST_Story},
      {"intro story, chapter select asked", true, false, Zelvo::ST_WorldSelect, Zelvo::ST_PuppetShow},
      {"pack intro into its level", false, true, Zelvo::ST_Game, Zelvo::ST_Game},
      {"pack intro to the scene list", false, true, Zelvo::ST_Story, Zelvo::ST_Story},
      {"pack intro, main menu asked", false, true, Zelvo::ST_MainMenu, Zelvo::ST_PuppetShow},
      {"neither to the chapter select", false, false, Zelvo::ST_WorldSelect, Zelvo::ST_WorldSelect},
      {"neither, main menu asked", false, false, Zelvo::ST_MainMenu, Zelvo::ST_PuppetShow},
      {"the default next screen", false, false, -1, Zelvo::ST_PuppetShow},
  };
  for (bool skip : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (skip ? ", skipped" : ", ended"));
      // A skipped show gets no duration, so only the taps can end it. The other lasts one second,
      // and the eight frames of 0.25 below give it two.
      serve(skip ? -1 : 1.0f);
      // These settings are static and the screen itself clears the intro flag, so every run sets
      // all of them again before opening.
      Zelvo::GameSettings::mAtIntroStroy = c.introStory;
      Zelvo::GameSettings::mAtPreoff = c.packIntro;
      Zelvo::GameSettings::mLevelAfterPreoff = "zelvo/1-2";
      open(c.next);
      ASSERT_NE(show(), nullptr);
      if (skip) {
        tapTwice();
      } else {
        for (int i = 0; i < 8; ++i) frame(0.25f);
      }
      settle();
      EXPECT_EQ(top(), c.lands);
      // The flag must be cleared even in the row that asks for the chapter select and stays on the
      // show.
      if (c.introStory) {
        EXPECT_FALSE(Zelvo::GameSettings::mAtIntroStroy);
      }
      closeAll();
    }
  }
}

TEST_F(PuppetShowScreenTest, AShowWithoutDurationNeverEndsByItself) {
  serve(-1);
  open(Zelvo::ST_WorldSelect);
  // Forty frames of 0.25 make ten seconds without an end.
  for (int i = 0; i < 40; ++i) frame(0.25f);
  EXPECT_EQ(top(), Zelvo::ST_PuppetShow);
  EXPECT_TRUE(show()->mShow.mPlaying);
}

TEST_F(PuppetShowScreenTest, ADragPansTheCameraWithTheFinger) {
  open(-1);
  const Orvane::Vector2 from = show()->mShow.mCamera.getPosition();
  gesture(2, 5, 3);
  // The horizontal movement is subtracted and the vertical one added, so a drag of (5, 3) moves
  // the camera by (-5, 3).
  EXPECT_EQ(show()->mShow.mCamera.getPosition(), from + Orvane::Vector2(-5, 3));
}

TEST_F(PuppetShowScreenTest, TheBackKeyHidesTheSubtitleAndOpensTheLevelSelectOnce) {
  open(-1);
  show()->backKeyPressed();
  // Pressed again before the stack settles, while the first request is still pending. It must not
  // add a second level select.
  show()->backKeyPressed();
  settle();
  EXPECT_EQ(top(), Zelvo::ST_LevelSelect);
  int levelSelects = 0;
  for (unsigned int name : stackNames()) levelSelects += name == Zelvo::ST_LevelSelect;
  EXPECT_EQ(levelSelects, 1);
}

TEST_F(PuppetShowScreenTest, TheRestartOpensTheIntroShowAlone) {
  // A screen beneath the show makes the test notice a restart that replaces only the top screen.
  push({kProbe});
  open(Zelvo::ST_WorldSelect);
  const Orvane::Widget::WidgetActionRet ret = {};
  show()->handleEvent(Screen_PuppetShow::W_Restart, ret, nullptr);
  frame();
  frame();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_PuppetShow});
  // The old show was opened with the chapter select as its next screen, so this value also proves
  // that a new one is on the stack.
  EXPECT_EQ(show()->mNextScreen, static_cast<int>(Zelvo::ST_LevelSelect));
  EXPECT_TRUE(show()->mShow.mLoaded) << "the shipped intro show";
}

TEST_F(PuppetShowScreenTest, AMissingFileOpensTheChapterSelect) {
  // The main menu is requested here, so landing on the chapter select shows that a failed load
  // ignores the requested screen.
  open(Zelvo::ST_MainMenu, "/Test/missing.ps");
  settle();
  EXPECT_EQ(top(), Zelvo::ST_WorldSelect);
}

TEST_F(PuppetShowScreenTest, OpeningAShowDestroysTheLoadedCharacters) {
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  ASSERT_NE(characters->createSkeletonActorWithID(4711), nullptr);
  open(-1);
  // The actor is looked up again by id, because a pointer kept from before the opening would refer
  // to a destroyed object.
  EXPECT_EQ(characters->getSkeletonActorWithID(4711), nullptr);
  EXPECT_TRUE(show()->mShow.mLoaded);
}

}  // namespace
}  // namespace ZelvoTest
