// The menu backdrop: its music, its eased scroll of the labels' tiles (asked early or late), and
// that it draws in the bottom layer only.
#include "screens/menus/Screen_MenuBackground.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "settings/GameSettings.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_MenuBackground;

// Ids 1 and 2 are labels and id 3 is a push button, so one layout holds both the widgets that
// scroll and one that must not. The tests address them by these ids.
const char* const kTwoLabels =
    "<Widgets texturePath=\"/Zelvo/Textures/\">"
    "<Widget type=\"WT_LABEL\" id=\"1\" pos=\"0.5 0.5\" size=\"1 1\" texBGName=\"menu_pattern.png\" "
    "numTiles=\"4 4\"/>"
    "<Widget type=\"WT_LABEL\" id=\"2\" pos=\"0.5 0.9\" size=\"1 0.2\" texBGName=\"menu_pattern.png\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"3\" pos=\"0.5 0.2\" size=\"0.5 0.1\"/>"
    "</Widgets>";

class MenuBackgroundTest : public ScreenTest {
protected:
  // Looked up anew on each call, so it follows the screen when a test pushes a new one.
  Screen_MenuBackground* backdrop() { return screen<Screen_MenuBackground>(Zelvo::ST_MenuBackground); }
  Orvane::Widget_Label* label(int id) {
    // The cast is unchecked: pass 1 or 2, since id 3 is a button in kTwoLabels.
    return static_cast<Orvane::Widget_Label*>(backdrop()->mWidgetMgr->getWidget(id));
  }
  // A scroll shows as a shift of the label's UV rectangle, so its upper-left corner serves as the
  // distance travelled.
  Orvane::Vector2 offset(int id) { return label(id)->mUVRect.upperLeft; }
  // The label's scroll over one short update, as a share of full speed.
  float speedOver(float seconds) {
    // Running this advances the scroll by the given seconds, so callers must count that time. It
    // measures x alone, and the result means something only for a scroll along x. A result of 1 is
    // kDefaultSpeed.
    const Orvane::Vector2 from = offset(1);
    backdrop()->update(seconds, true);
    return (offset(1).x - from.x) / (seconds * Screen_MenuBackground::kDefaultSpeed);
  }
};

// Pushing the backdrop may start music, but must leave music that is already on alone. In the last
// row group 2 plays before a push under the second storyline, which from silence would start group
// 5, and group 2 must survive.
TEST_F(MenuBackgroundTest, StartsTheStorylinesMusicOnlyIntoSilence) {
  const struct {
    const char* name;
    int storyline;
    int playing;  // music group already playing, or -1
    int group;    // playing afterwards, or -1
  } cases[] = {
      {"first storyline", ZC::SL_ZELVO, -1, 1},
      {"second storyline", ZC::SL_VROON, -1, 5},
      {"other storyline", ZC::SL_BRELLOW, -1, -1},
      {"music already on", ZC::SL_VROON, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Music left from the previous row would hide whether this push starts any.
    manager()->stopMusic();
    if (c.playing >= 0) {
      ASSERT_TRUE(manager()->playMusicFromGroup(c.playing, false));
    }
    // Kept to compare after the push: the group number alone would also match if the same group
    // had been started again.
    const Orvane::SharedPtr<Orvane::AudioChannel> channel = manager()->mMusicChannel;
    Zelvo::GameSettings::currentStoryline = c.storyline;
    push({Zelvo::ST_MenuBackground});
    EXPECT_EQ(manager()->isMusicPlaying(), c.group >= 0);
    if (c.group >= 0) {
      EXPECT_EQ(manager()->getCurrentMusicGroup(), c.group);
    }
    if (c.playing >= 0) {
      EXPECT_EQ(manager()->mMusicChannel, channel) << "not restarted";
    }
    // The screen has to be gone before the next row, so that its push enters a new backdrop.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

// The expected factors lie on sine curves over the share of time left. Eased, with 1.5 of 2 s
// left, sin(0.75 pi) is sqrt(0.5), and the peak of 1 comes at half time. From a full-speed start
// the curve is a quarter wave: 1 s left gives sin(pi / 4), again sqrt(0.5), falling to 0.
TEST_F(MenuBackgroundTest, TheSpeedRisesAndFallsOrStartsFullAndFalls) {
  const struct {
    float timeLeft;
    bool fullSpeedStart;
    float k;
  } cases[] = {
      {2.0f, false, 0.0f},           {1.5f, false, std::sqrt(0.5f)},
      {1.0f, false, 1.0f},           {0.5f, false, std::sqrt(0.5f)},
      {0.0f, false, 0.0f},           {2.0f, true, 1.0f},
      {1.0f, true, std::sqrt(0.5f)}, {0.0f, true, 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Screen_MenuBackground::speedFactor(c.timeLeft, 2.0f, c.fullSpeedStart), c.k, 1e-5f)
        << c.timeLeft << (c.fullSpeedStart ? " full-speed start" : "");
}

TEST_F(MenuBackgroundTest, ATwoSecondScrollMovesTheTilesAtItsEasedSpeed) {
  // Short enough for the speed to be nearly constant within one sample: a millisecond into an
  // eased 2 s scroll the sine is about 0.0016, well inside the tolerance of 0.01.
  const float dt = 0.001f;
  const struct {
    bool fullSpeedStart;
    float atStart, atMiddle, atEnd;
  } cases[] = {{false, 0.0f, 1.0f, 0.0f}, {true, 1.0f, std::sqrt(0.5f), 0.0f}};
  serveLayout("/Zelvo/Data/SN_MenuBackground.xml", kTwoLabels);
  push({Zelvo::ST_MenuBackground});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullSpeedStart ? "full-speed start" : "eased start");
    // The direction has length 3, yet the measured speed must peak at 1, so the length must not
    // multiply the speed.
    backdrop()->animate(Orvane::Vector2(3, 0), 2.0f, c.fullSpeedStart);
    EXPECT_NEAR(speedOver(dt), c.atStart, 0.01f);
    // The two samples around this step take dt each: 0.001 + 0.998 + 0.001 ends the middle sample
    // at 1.0 s. The same step again puts the last sample between 1.998 and 1.999 s.
    backdrop()->update(1.0f - 2 * dt, true);
    EXPECT_NEAR(speedOver(dt), c.atMiddle, 0.01f);
    backdrop()->update(1.0f - 2 * dt, true);
    EXPECT_NEAR(speedOver(dt), c.atEnd, 0.01f);
    const Orvane::Vector2 end = offset(1);
    // One millisecond of the scroll is left, so this update runs past its end and must not carry
    // the tiles on for the remaining time.
    backdrop()->update(0.5f, true);
    EXPECT_EQ(offset(1), end) << "the scroll is over";
    EXPECT_FLOAT_EQ(end.y, 0.0f) << "along the normalised direction only";
  }
}

// The backdrop keeps an animation entry for the button too, so it has to tell the widget types
// apart before it writes a UV offset.
TEST_F(MenuBackgroundTest, OnlyLabelsThatAreNotHaltedScroll) {
  serveLayout("/Zelvo/Data/SN_MenuBackground.xml", kTwoLabels);
  push({Zelvo::ST_MenuBackground});
  auto* button = static_cast<Orvane::Widget_PushButton*>(backdrop()->mWidgetMgr->getWidget(3));
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(backdrop()->mAnimations.size(), 3u);
  // The map is keyed by widget pointer. Halting label 2 by hand leaves label 1 to show that the
  // scroll itself runs.
  backdrop()->mAnimations[label(2)].halted = 1;
  // A raw byte copy of the button catches a write to any of its fields, including one made through
  // a wrong cast to a label.
  std::vector<unsigned char> before(sizeof(Orvane::Widget_PushButton));
  std::memcpy(before.data(), static_cast<void*>(button), before.size());
  backdrop()->animate(Orvane::Vector2(0, 1), 1.0f, true);
  // Ten steps of 0.05 s cover half of the 1 s scroll, so label 1 is still moving at the end.
  for (int i = 0; i < 10; ++i) backdrop()->update(0.05f, true);
  EXPECT_GT(offset(1).y, 0.1f);
  EXPECT_EQ(offset(2), Orvane::Vector2(0, 0));
  EXPECT_EQ(std::memcmp(before.data(), static_cast<void*>(button), before.size()), 0)
      << "nothing was written into the button";
}

// Normalising a zero vector would divide by its zero length. The direction and the offset must
// both come out as plain zero, not as a NaN that would spoil the texture coordinates.
TEST_F(MenuBackgroundTest, AZeroDirectionScrollsNothingAndStaysZero) {
  serveLayout("/Zelvo/Data/SN_MenuBackground.xml", kTwoLabels);
  push({Zelvo::ST_MenuBackground});
  backdrop()->animate(Orvane::Vector2(0, 0), 1.0f, false);
  for (int i = 0; i < 10; ++i) backdrop()->update(0.05f, true);
  EXPECT_EQ(backdrop()->mDirection, Orvane::Vector2(0, 0));
  EXPECT_EQ(offset(1), Orvane::Vector2(0, 0));
}

TEST_F(MenuBackgroundTest, AScrollAskedBeforeTheLayoutRunsWhenItArrives) {
  serveLayout("/Zelvo/Data/SN_MenuBackground.xml", kTwoLabels);
  // Built directly instead of pushed, so that animate() can be called before enter() has loaded
  // any widgets.
  Screen_MenuBackground screen;
  screen.animate(Orvane::Vector2(0, 2), 1.5f, false);
  EXPECT_TRUE(screen.mPending);
  screen.enter();
  EXPECT_FALSE(screen.mPending);
  ASSERT_EQ(screen.mAnimations.size(), 3u);
  // The request has to reach each widget's entry with its whole duration: entering must not use up
  // any of the 1.5 s.
  for (const auto& entry : screen.mAnimations) {
    EXPECT_FLOAT_EQ(entry.second.timeLeft, 1.5f);
    EXPECT_FLOAT_EQ(entry.second.speed, 2.0f);
    EXPECT_EQ(entry.second.halted, 0);
  }
  EXPECT_EQ(screen.mDirection, Orvane::Vector2(0, 1));
  EXPECT_FALSE(screen.mFullSpeedStart);

  // The same through the property list of the push: a full-speed start.
  Orvane::PropertyList list;
  // The vector has length 5, so the stored direction must be (3/5, 4/5). No key asks for a
  // full-speed start, yet one is expected.
  list.setValueForKey("AnimateDirection", Orvane::Property(Orvane::Vector2(3, 4)));
  list.setValueForKey("AnimateDuration", Orvane::Property(2.0f));
  push({Zelvo::ST_MenuBackground}, list);
  EXPECT_EQ(backdrop()->mDirection, Orvane::Vector2(0.6f, 0.8f));
  EXPECT_TRUE(backdrop()->mFullSpeedStart);
  // The test calls no update() after the push, so the movement comes from the frames that push()
  // itself runs.
  EXPECT_GT(offset(1).y, 0.0f) << "scrolling from the first update";
}

TEST_F(MenuBackgroundTest, AMissingLayoutLeavesTheBackdropUpWithoutWidgets) {
  serveLayout("/Zelvo/Data/SN_MenuBackground.xml", "<NoLayout/>");
  push({Zelvo::ST_MenuBackground});
  // With no widgets to move, the request stays pending and the later frames must cope with the
  // empty animation map.
  backdrop()->animate(Orvane::Vector2(1, 0), 1.0f, false);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_MenuBackground});
  EXPECT_TRUE(backdrop()->mAnimations.empty());
  EXPECT_TRUE(backdrop()->mPending);
}

TEST_F(MenuBackgroundTest, DrawsInTheBottomLayerOnly) {
  push({Zelvo::ST_MenuBackground});
  auto frameOf = [&](int layer) { return drawnFrame(kWidth, kHeight, [&] { backdrop()->draw(layer); }); };
  const Image bottom = frameOf(0);
  // Index 2 is the blue channel of the pixel in the middle of the frame.
  EXPECT_GT(bottom.at(kWidth / 2, kHeight / 2)[2], 100) << "the blue pattern";
  // A wholly black frame shows that layer 1 received no drawing.
  EXPECT_TRUE(imagesMatch(frameOf(1), solidImage(kWidth, kHeight, 0, 0, 0)));
}

}  // namespace
}  // namespace ZelvoTest
