// The movie screen: what it asks of the shell, the skip prompt's slide-hold-slide timeline, the
// two-tap skip and where a skip or the movie's end lead.
#include "screens/meta/Screen_Video.h"

#include <string>
#include <vector>

#include "CutsceneFixture.h"
#include "game/GameMessages.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Math/Rect.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_Video;

class VideoTest : public CutsceneTest {
protected:
  // The screen is looked up at each call, so the result is null once the movie has left the stack;
  // a test that has settled a skip must not use it.
  Screen_Video* video() { return screen<Screen_Video>(Zelvo::ST_Video); }
  void open(const Orvane::PropertyList& props) {
    mStandIns.erase(Zelvo::ST_Video);
    push({Zelvo::ST_Video}, props);
    ASSERT_NE(video(), nullptr);
  }
  // The canvas's tap, as the widget manager reports it.
  void canvasTap() {
    Orvane::Widget::WidgetActionRet ret = {};
    ret.int1 = 3;
    video()->handleEvent(Screen_Video::W_Canvas, ret, nullptr);
  }
  bool promptVisible() { return video()->mWidgetMgr->getWidget(Screen_Video::W_Prompt)->mVisible; }
  // Counts the screens made after the movie screen.
  Orvane::GameScreen* standIn(unsigned int name) override {
    // The base class decides what is made; a name for which it returns nothing is not counted, nor
    // is the movie screen itself.
    Orvane::GameScreen* made = CutsceneTest::standIn(name);
    if (made != nullptr && name != Zelvo::ST_Video) ++mMade;
    return made;
  }
  int mMade = 0;
  // A negative next screen or a null level leaves the key out altogether, which is a different
  // case from an empty value. The pack index is written even when it is -1.
  static Orvane::PropertyList keys(int next, const char* level, int pack) {
    Orvane::PropertyList list;
    list.setValueForKey("MovieURL", Orvane::Property("/Zelvo/Movies/1_pack_intro.mp4"));
    if (next >= 0) list.setValueForKey("NextScreen", Orvane::Property(next));
    if (level != nullptr) list.setValueForKey("NextLevelName", Orvane::Property(level));
    list.setValueForKey("PackIndex", Orvane::Property(pack));
    return list;
  }
};

TEST_F(VideoTest, EnteringStartsTheMovieInTheTopBandSilencesTheMusicAndHidesTheAds) {
  MessageLog& play = watch(Zelvo::MSG_PLAY_MOVIE);
  MessageLog& ads = watch(Zelvo::MSG_HIDE_ADS);
  // Music has to be playing beforehand, or the silence checked at the end would prove nothing.
  ASSERT_TRUE(manager()->playMusicFromGroup(1, false));
  open(keys(Zelvo::ST_MainMenu, nullptr, 0));
  ASSERT_EQ(play.mCount, 1);
  const Orvane::PropertyList& movie = play.mLists[0];
  EXPECT_EQ(value(movie, "MovieURL").asString(), "/Zelvo/Movies/1_pack_intro.mp4");
  const Orvane::Rect rect = value(movie, "Rect").asRect();
  // 0.45 of 96 is 43.2, cut to 43.
  EXPECT_EQ(rect.upperLeft, Orvane::Vector2(0, 0));
  EXPECT_EQ(rect.size, Orvane::Vector2(kWidth, 43));
  EXPECT_EQ(value(movie, "Loop").asInt(), 0);
  // The request to hide may be repeated, so a lower bound is enough here, while the movie must be
  // started exactly once.
  EXPECT_GE(ads.mCount, 1);
  EXPECT_FALSE(manager()->isMusicPlaying());
  EXPECT_FALSE(promptVisible());
  EXPECT_FLOAT_EQ(video()->mShrinkHeight, 1.0f);
}

TEST_F(VideoTest, TheAnalyticsContextIsTheIntroStoryOrTheCurrentPackWhateverPackIndexSays) {
  const struct {
    const char* name;
    bool introStory;
    int currentPack;
    const char* context;
  } cases[] = {
      {"intro story", true, 4, "0"},
      {"first pack", false, 0, "1"},
      {"third pack", false, 2, "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageLog& events = watch(Zelvo::MSG_ANALYTICS_EVENT);
    Zelvo::GameSettings::mAtIntroStroy = c.introStory;
    Zelvo::GameSettings::currentLevelPackIndex = c.currentPack;
    // The pack index 7 matches none of the expected contexts, so a screen that used it would fail
    // in every case.
    open(keys(Zelvo::ST_MainMenu, nullptr, 7));
    // The first tap brings up the prompt and the second skips. Only entering and the skip are
    // reported, hence two events and not three.
    canvasTap();
    canvasTap();
    ASSERT_EQ(events.mCount, 2);
    const char* const actions[] = {"animation_start", "animation_skip"};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(value(events.mLists[i], "method").asString(), "game_action");
      EXPECT_EQ(value(events.mLists[i], "context").asString(), c.context);
      EXPECT_EQ(value(events.mLists[i], "action").asString(), actions[i]);
    }
    settle();
    EXPECT_FALSE(Zelvo::GameSettings::mAtIntroStroy) << "the film's end closes the intro story";
  }
}

// The slides move the view by (target - h) x T / 0.3 and by -h x T / 0.3 with T the slide's own
// clock; a slide's last frame leaves the height alone. Target: 0.075 x 96 = 7.2.
TEST_F(VideoTest, ThePromptSlidesInHoldsTwoSecondsAndSlidesOut) {
  open(keys(Zelvo::ST_MainMenu, nullptr, 0));
  // Both logs start after opening and before the first update, so their counts can be compared
  // directly with the number of frames.
  MessageLog& shrink = watch(Zelvo::MSG_SHRINK_MOVIE);
  MessageLog& resume = watch(Zelvo::MSG_RESUME_MOVIE);
  canvasTap();
  EXPECT_TRUE(promptVisible());
  // An eighth of a second is exact in binary, so the summed clocks meet limits such as 2.0 s
  // without rounding.
  const float dt = 0.125f;
  const float rate = Screen_Video::kSlideRate;
  float h = 1.0f;
  // With a rate of 1 / 0.3 the heights come to about 3.583, 6.597, 3.848 and 0.641. The slide-in
  // thus stops short of 7.2 and the slide-out above 0, because the third frame, at 0.375 s, is
  // past the slide's 0.3 s and ends it without a move.
  const float in1 = h + (7.2f - h) * 0.125f * rate;
  const float in2 = in1 + (7.2f - in1) * 0.25f * rate;
  const float out1 = in2 - in2 * 0.125f * rate;
  const float out2 = out1 - out1 * 0.25f * rate;
  // The hold counts from frame 3, so frame 18 is its sixteenth: 16 x 0.125 = 2.0 s, which is not
  // yet more than two seconds.
  const struct {
    int frame;  // counted from 1
    float height;
    bool prompt;
  } steps[] = {
      {1, in1, true},   {2, in2, true},    {3, in2, true},  // the slide-in's end starts the hold
      {18, in2, true},                                      // hold 2.0 s: not yet over
      {19, out1, true},                                     // hold 2.125 s: the slide-out starts
      {20, out2, true}, {21, out2, false}, {30, out2, false},
  };
  int frame = 0;
  for (const auto& s : steps) {
    while (frame < s.frame) {
      video()->update(dt, true);
      ++frame;
    }
    SCOPED_TRACE(s.frame);
    EXPECT_NEAR(video()->mShrinkHeight, s.height, 1e-4f);
    EXPECT_EQ(promptVisible(), s.prompt);
    EXPECT_EQ(video()->mPromptShown, s.prompt);
    // The assertion also guards the next line, which reads the last message and needs one to
    // exist.
    ASSERT_EQ(shrink.mCount, frame) << "sent every frame, changed or not";
    EXPECT_NEAR(value(shrink.mLists.back(), "ShrinkHeight").asFloat(), s.height, 1e-4f);
  }
  EXPECT_EQ(resume.mCount, frame);

  // Shown again, the prompt slides in from what the last slide-out left.
  canvasTap();
  video()->update(dt, true);
  EXPECT_TRUE(promptVisible());
  EXPECT_NEAR(video()->mShrinkHeight, out2 + (7.2f - out2) * 0.125f * rate, 1e-4f);
}

TEST_F(VideoTest, ATapInAnyPhaseOfThePromptSkips) {
  const struct {
    const char* name;
    int frames;  // of 0.125 s after the first tap
  } cases[] = {{"sliding in", 1}, {"holding", 5}, {"sliding out", 19}};
  // By the timeline above, frame 1 is in the slide-in, frame 5 in the hold, and frame 19 is the
  // first of the slide-out, when the prompt still counts as shown.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageLog& stop = watch(Zelvo::MSG_STOP_MOVIE);
    open(keys(Zelvo::ST_MainMenu, nullptr, 0));
    canvasTap();
    for (int i = 0; i < c.frames; ++i) video()->update(0.125f, true);
    ASSERT_TRUE(video()->mPromptShown);
    canvasTap();
    EXPECT_FALSE(video()->mResumeAllowed);
    EXPECT_FALSE(promptVisible());
    settle();
    EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_MainMenu});
    EXPECT_EQ(stop.mCount, 1) << "leaving stops the movie";
  }
}

TEST_F(VideoTest, ASkipAndTheMoviesEndLeadToTheNamedScreen) {
  const struct {
    const char* name;
    int next;  // -1: no NextScreen key
    const char* level;
    int pack;
    unsigned int lands;
    // The value -1 means that the key is not checked. Otherwise it is the pack index plus 1: pack
    // 1 leads to 2, and -1, the story before the first pack, to 0.
    int dolly;  // DollyToPackIndex given to the chapter select
  } cases[] = {
      {"intro story to the main menu", Zelvo::ST_MainMenu, "zelvo/1-1", 3, Zelvo::ST_MainMenu, -1},
      {"replay back to the scene list", Zelvo::ST_Story, "zelvo/1-1", 3, Zelvo::ST_Story, -1},
      {"pack intro into its level", Zelvo::ST_Game, "zelvo/1-1", 0, Zelvo::ST_Game, -1},
      {"pack outro to the next pack", Zelvo::ST_WorldSelect, nullptr, 1, Zelvo::ST_WorldSelect, 2},
      {"intro story without a level", Zelvo::ST_WorldSelect, nullptr, -1, Zelvo::ST_WorldSelect, 0},
      {"no next screen", -1, nullptr, 0, Zelvo::ST_WorldSelect, 1},
  };
  for (bool skip : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (skip ? ", skipped" : ", ended"));
      MessageLog& events = watch(Zelvo::MSG_ANALYTICS_EVENT);
      open(keys(c.next, c.level, c.pack));
      if (skip) {
        // These taps go in at a screen position instead of straight into the handler, so the
        // canvas must really receive them.
        tap(Orvane::Vector2(30, 40));
        tap(Orvane::Vector2(30, 40));
      } else {
        send(Zelvo::MSG_MOVIE_FINISHED);
      }
      settle();
      EXPECT_EQ(top(), c.lands);
      EXPECT_EQ(screen<Screen_Video>(Zelvo::ST_Video), nullptr);
      if (c.dolly >= 0) {
        EXPECT_EQ(value(propsOf(Zelvo::ST_WorldSelect), "DollyToPackIndex").asInt(), c.dolly);
      }
      int skips = 0;
      // The comparison yields 0 or 1, so the sum is the number of skip events among all that were
      // reported.
      for (const auto& event : events.mLists) skips += value(event, "action").asString() == "animation_skip";
      EXPECT_EQ(skips, skip ? 1 : 0) << "the shell reports a natural end itself";
      closeAll();
    }
  }
}

// However the screen is told to move on again while its fade runs (the movie ends after a skip,
// a third tap, the end reported twice), the next screen is made once and the skip counted once.
TEST_F(VideoTest, TheScreenMovesOnOnce) {
  const struct {
    const char* name;
    int next;
    const char* level;
    std::vector<unsigned int> stack;
  } screens[] = {
      {"to the main menu", Zelvo::ST_MainMenu, nullptr, {Zelvo::ST_MainMenu}},
      {"into its level", Zelvo::ST_Game, "zelvo/1-1", {Zelvo::ST_Game}},
      {"to the chapter select", -1, nullptr, {Zelvo::ST_MenuBackground, Zelvo::ST_WorldSelect}},
  };
  const struct {
    const char* name;
    bool skip;
    int endings;
    int laterTaps;
  } ways[] = {
      {"a skip, then the end", true, 1, 0},
      {"a skip, then a tap", true, 0, 1},
      {"the end twice", false, 2, 0},
  };
  for (const auto& s : screens) {
    for (const auto& w : ways) {
      SCOPED_TRACE(std::string(s.name) + ", " + w.name);
      MessageLog& events = watch(Zelvo::MSG_ANALYTICS_EVENT);
      open(keys(s.next, s.level, 0));
      // The pointer is taken while the movie is on the stack, because the later taps are sent
      // after the move has been set off.
      Screen_Video* movie = video();
      if (w.skip) {
        canvasTap();
        canvasTap();
      }
      // The count restarts here so that screens made by opening or by the previous round are left
      // out; the next screen is expected only while things settle.
      mMade = 0;
      // Everything that could trigger a second move is sent before settling, while the first one
      // is still under way.
      for (int i = 0; i < w.endings; ++i) send(Zelvo::MSG_MOVIE_FINISHED);
      for (int i = 0; i < w.laterTaps; ++i) {
        Orvane::Widget::WidgetActionRet ret = {};
        ret.int1 = 3;
        movie->handleEvent(Screen_Video::W_Canvas, ret, nullptr);
      }
      settle();
      EXPECT_EQ(stackNames(), s.stack);
      EXPECT_EQ(mMade, 1) << "the next screen is made once";
      int skips = 0;
      for (const auto& event : events.mLists) skips += value(event, "action").asString() == "animation_skip";
      EXPECT_EQ(skips, w.skip ? 1 : 0);
      closeAll();
    }
  }
}

TEST_F(VideoTest, OnlyTheFinishedMovieIsConsumedAndTheBackKeyDoesNothing) {
  open(keys(Zelvo::ST_MainMenu, nullptr, 0));
  Orvane::Message other(16, Zelvo::MSG_PLAY_MOVIE);
  // The return value tells the sender whether the message was consumed; a message the screen
  // itself sends out must be passed on.
  EXPECT_FALSE(video()->messageRx(other));
  video()->backKeyPressed();
  settle();
  EXPECT_EQ(top(), Zelvo::ST_Video);
  // This comes last because the end of the movie sets the screen moving, which would spoil the
  // check that the back key left it on top.
  Orvane::Message finished(16, Zelvo::MSG_MOVIE_FINISHED);
  EXPECT_TRUE(video()->messageRx(finished));
}

}  // namespace
}  // namespace ZelvoTest
