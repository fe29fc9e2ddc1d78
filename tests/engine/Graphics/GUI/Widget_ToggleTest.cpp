// Toggles: the finger conversation through a real manager as scenario rows, and where the quad and
// the two captions are drawn for each alignment.
#include "Graphics/GUI/Widget_Toggle.h"

#include <gtest/gtest.h>

#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Rect;
using Orvane::Vector2;
using Orvane::Widget_Toggle;
using namespace WidgetTest;

// The captions' glyphs and the two states each have their own texture number, so the tests can
// tell their quads apart.
const unsigned kWidgetTogglePage = 900;
const unsigned kOn = 7;
const unsigned kOff = 8;

struct ToggleScenario {
  const char* name;
  bool enabled;
  std::vector<Step> steps;
  Journal reports;
  // One flag for each report in order, from whichever widget sent it. In the disabled row the
  // single true comes from the button, while the toggle stays off.
  std::vector<bool> flags;
  bool finallyOn;
};

// The toggle (id 5) lies over a scripted button (id 8) of the same priority, added before it.
void runToggleScenario(const ToggleScenario& s) {
  SCOPED_TRACE(s.name);
  Rig rig;
  // The row with fingers 1, 2 and 3 down together needs multi-touch.
  rig.manager.mMultiTouch = true;
  rig.add(WidgetSpec{8, Vector2(100, 100), Vector2(100, 40), 0, button()});
  Widget_Toggle* toggle = new Widget_Toggle(5, Vector2(100, 100), Vector2(100, 40));
  toggle->setEnabled(s.enabled);
  rig.manager.addWidget(toggle, 0);
  rig.run(s.steps);
  EXPECT_EQ(reportsOnly(rig.journal), s.reports);
  std::vector<bool> flags;
  for (const Orvane::Widget::WidgetActionRet& ret : rig.handler.mEvents) flags.push_back(ret.flag);
  EXPECT_EQ(flags, s.flags);
  EXPECT_EQ(toggle->mOn, s.finallyOn);
}

TEST(Widget_ToggleTest, FingerScenarios) {
  // The flip happens on the down and is reported by the next update. In the tap row the finger is
  // up before any update runs, so the change has to be kept until then, and the event comes after
  // FE_UP.
  const ToggleScenario scenarios[] = {
      {"a down flips it once; sliding and lifting do nothing more",
       true,
       {down(1, 100, 100), update(), move(1, 120, 105), update(), update(), up(1), update()},
       {"FE_DOWN 5", "event 5", "FE_UP 5"},
       {true},
       true},
      {"every finger down flips it again",
       true,
       {down(1, 100, 100), update(), down(2, 80, 100), update(), down(3, 90, 100), update()},
       {"FE_DOWN 5", "event 5", "FE_DOWN 5", "event 5", "FE_DOWN 5", "event 5"},
       {true, false, true},
       true},
      {"a tap shorter than a frame flips it",
       true,
       {down(1, 100, 100), up(1), update()},
       {"FE_DOWN 5", "FE_UP 5", "event 5"},
       {true},
       true},
      {"sliding off lets the finger go without flipping back",
       true,
       {down(1, 100, 100), update(), move(1, 300, 400), update()},
       {"FE_DOWN 5", "event 5", "FE_LEFT 5"},
       {true},
       true},
      {"disabled: the finger falls through to the widget below",
       false,
       {down(1, 100, 100), update(), up(1), update()},
       {"FE_DOWN 8", "FE_UP 8", "event 8"},
       {true},
       false},
  };
  for (const ToggleScenario& s : scenarios) runToggleScenario(s);
}

TEST(Widget_ToggleTest, AFingerDraggedOntoItIsRefused) {
  Widget_Toggle toggle(5, Vector2(100, 100), Vector2(100, 40));
  // The finger record may be null here because the refusal does not look at it. Neither the state
  // nor the pending change may be touched.
  EXPECT_FALSE(toggle.acceptNewFingerEntered(1, nullptr));
  EXPECT_FALSE(toggle.mOn);
  EXPECT_FALSE(toggle.mChanged);
}

class Widget_ToggleDrawTest : public ::testing::Test {
protected:
  // The font's page texture has its own number, by which the glyph quads are found among the
  // others.
  void SetUp() override { mFonts.add("metric", testTexture(kWidgetTogglePage)); }

  // 40 x 60 at (100, 100); captions "aa" (20 x 20) and "aaa" (30 x 20).
  Widget_Toggle toggle(int align) {
    Widget_Toggle t(5, Vector2(100, 100), Vector2(40, 60));
    // The on state uses the left half of its texture and the off state the right half, so the UVs
    // also show which state was drawn.
    t.setTextureOn(testTexture(kOn, Vector2(0, 0), Vector2(0.5f, 1)));
    t.setTextureOff(testTexture(kOff, Vector2(0.5f, 0), Vector2(1, 1)));
    t.setFont("metric");
    t.mTextOn = "aa";
    t.mTextOff = "aaa";
    t.mAlign = align;
    return t;
  }

  MetricFonts mFonts;
};

TEST_F(Widget_ToggleDrawTest, TheQuadShowsTheStateAndIgnoresTheFade) {
  Widget_Toggle t = toggle(Widget_Toggle::TA_RIGHT);
  // A fade of 0.5 must not reach the quad, whose colour is still plain white. The draw offset does
  // reach it and moves the centre to (103, 104).
  t.mFade = 0.5f;
  t.mDrawOffset = Vector2(3, 4);
  for (bool on : {false, true}) {
    t.mOn = on;
    const std::vector<QueuedQuad> quads = quadsOf(drawnQuads(t), on ? kOn : kOff);
    ASSERT_EQ(quads.size(), 1u) << on;
    EXPECT_EQ(quads[0].centre, Vector2(103, 104)) << on;
    EXPECT_EQ(quads[0].size, Vector2(40, 60)) << on;
    // The expected Rect is a corner and a size, so the corners (0.5, 0) and (1, 1) become 0.5, 0,
    // 0.5, 1.
    EXPECT_EQ(quads[0].uv, on ? Rect(0, 0, 0.5f, 1) : Rect(0.5f, 0, 0.5f, 1)) << on;
    EXPECT_TRUE(colorIs(quads[0].color, Orvane::Color::White)) << on;
    EXPECT_TRUE(quadsOf(drawnQuads(t), on ? kOff : kOn).empty()) << on;
  }
}

TEST_F(Widget_ToggleDrawTest, CaptionsArePlacedByTheAlignment) {
  // The switch covers 80 to 120 across and 70 to 130 down. With TA_RIGHT the off caption starts at
  // 130 - 20 = 110. With TA_LEFT_RIGHT the on caption starts at 120 + 16 = 136, and the off
  // caption, 30 wide, at 80 - 16 - 30 = 34.
  const struct {
    int align;
    Vector2 onTopLeft, offTopLeft;
  } cases[] = {
      // Both right of the switch: the on caption at its top, the off caption ending at its bottom.
      {Widget_Toggle::TA_RIGHT, Vector2(120.4f, 70), Vector2(120.4f, 110)},
      // 16 pixels beside the right and the left edge.
      {Widget_Toggle::TA_LEFT_RIGHT, Vector2(136, 110), Vector2(34, 110)},
  };
  for (const auto& c : cases) {
    Widget_Toggle t = toggle(c.align);
    // The expected places leave this offset out: the captions stay where they are when the quad is
    // moved.
    t.mDrawOffset = Vector2(50, 50);
    const std::vector<QueuedQuad> glyphs = quadsOf(drawnQuads(t), kWidgetTogglePage);
    ASSERT_EQ(glyphs.size(), 5u) << c.align;
    // The on caption is queued first, so the first two glyphs are "aa" and the other three are
    // "aaa". Drawing them in another order would mix up the two boxes.
    const QueuedQuad on = boundsOf({glyphs.begin(), glyphs.begin() + 2});
    const QueuedQuad off = boundsOf({glyphs.begin() + 2, glyphs.end()});
    EXPECT_NEAR(on.left(), c.onTopLeft.x, 1e-3) << c.align;
    EXPECT_NEAR(on.top(), c.onTopLeft.y, 1e-3) << c.align;
    EXPECT_NEAR(off.left(), c.offTopLeft.x, 1e-3) << c.align;
    EXPECT_NEAR(off.top(), c.offTopLeft.y, 1e-3) << c.align;
    EXPECT_EQ(on.size, Vector2(20, 20)) << c.align;
    EXPECT_EQ(off.size, Vector2(30, 20)) << c.align;
  }
  // 7 is none of the alignments, and then no caption is drawn at all.
  Widget_Toggle none = toggle(7);
  EXPECT_TRUE(quadsOf(drawnQuads(none), kWidgetTogglePage).empty());
}

TEST_F(Widget_ToggleDrawTest, CaptionsFollowTheScaleAndColour) {
  Widget_Toggle t = toggle(Widget_Toggle::TA_LEFT_RIGHT);
  t.mTextScale = 0.5f;
  t.mTextColor = Orvane::Color(10, 20, 30, 255);
  const std::vector<QueuedQuad> glyphs = quadsOf(drawnQuads(t), kWidgetTogglePage);
  ASSERT_EQ(glyphs.size(), 5u);
  const QueuedQuad off = boundsOf({glyphs.begin() + 2, glyphs.end()});
  // The off caption is 15 x 10 now, still 16 pixels left of the switch.
  EXPECT_NEAR(off.right(), 64, 1e-3);
  // Beside the switch a caption's top lies half its own height below the switch's centre: 100 + 5
  // = 105 at half scale, against 100 + 10 = 110 at full scale.
  EXPECT_NEAR(off.top(), 105, 1e-3);
  EXPECT_TRUE(colorIs(glyphs[0].color, Orvane::Color(10, 20, 30, 255)));
}

TEST_F(Widget_ToggleDrawTest, OneTextureAloneDrawsNoQuadButTheCaptions) {
  Widget_Toggle t = toggle(Widget_Toggle::TA_RIGHT);
  // The toggle is off here, so the texture taken away is the one its state needs. The on texture
  // must not step in for it, and the five glyphs are drawn all the same.
  t.setTextureOff(Orvane::SharedPtr<Orvane::Texture>());
  const std::vector<QueuedQuad> quads = drawnQuads(t);
  EXPECT_TRUE(quadsOf(quads, kOn).empty());
  EXPECT_EQ(quadsOf(quads, kWidgetTogglePage).size(), 5u);
  // The UVs the off texture gave stay: an empty texture changes nothing else.
  EXPECT_EQ(t.mOffUVRect, Rect(0.5f, 0, 0.5f, 1));
}

}  // namespace
