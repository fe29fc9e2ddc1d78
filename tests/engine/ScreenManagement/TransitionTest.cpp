// The base every built-in transition shares: cover, hold and uncover timing, and the caption keys.
#include "ScreenManagement/Transition.h"

#include <gtest/gtest.h>

#include "Graphics/FontManager.h"
#include "ScreenManagement/Transition_Block.h"
#include "ScreenManagement/Transition_Fade.h"
#include "ScreenManagement/Transition_Iris.h"
#include "ScreenManagement/Transition_Wipe.h"
#include "TransitionTestSupport.h"

using namespace Orvane;

namespace {

class TransitionBaseTest : public TransitionTest::ViewSizeTest {
protected:
  // 16 frames covering (the last one complete), one covered, then uncovering ones and done.
  static std::vector<unsigned> sequence(int uncovering) {
    std::vector<unsigned> phases(16, Transition::TP_Covering);
    phases.push_back(Transition::TP_Covered);
    phases.insert(phases.end(), size_t(uncovering), Transition::TP_Uncovering);
    phases.push_back(Transition::TP_Done);
    return phases;
  }
};

TEST_F(TransitionBaseTest, EveryKindCoversHoldsThePauseAndUncovers) {
  PropertyList list;
  list.setValueForKey("pauseLength", Property(0.5f));
  // Frames of 1/32 s (the iris takes no longer ones): 1 until half of the duration, 1 once more,
  // 2 for one frame, 3 until the duration plus the pause, then 4.
  const std::vector<unsigned> expected = sequence(30);
  Transition_Fade fade;
  Transition_Block block;
  Transition_Wipe wipe;
  Transition_Iris iris;
  for (Transition* t : std::vector<Transition*>{&fade, &block, &wipe, &iris}) {
    t->setup(1.0f, list);
    EXPECT_FLOAT_EQ(t->mPause, 0.5f);
    EXPECT_EQ(TransitionTest::phases(*t, 1.0f / 32), expected);
  }
  // Without a pause the uncover starts right after the covered frame.
  Transition_Fade plain;
  plain.setup(1.0f);
  EXPECT_EQ(TransitionTest::phases(plain, 1.0f / 32), sequence(14));
}

TEST_F(TransitionBaseTest, CaptionKeys) {
  FontManager::getInstancePtr()->removeAllFonts();
  FontManager::getInstancePtr()->addFont("caption", "/nowhere/caption.fnt");
  const struct {
    const char* justification;  // null: not given
    SpriteBatch::Justification expected;
  } cases[] = {{nullptr, SpriteBatch::SJ_CENTER},
               {"LEFT", SpriteBatch::SJ_LEFT},
               {"Right", SpriteBatch::SJ_RIGHT},
               {"middle", SpriteBatch::SJ_CENTER}};
  for (const auto& c : cases) {
    PropertyList list;
    list.setValueForKey("fontName", Property("caption"));
    list.setValueForKey("fontText", Property("LOADING"));
    if (c.justification) list.setValueForKey("fontJustification", Property(c.justification));
    Transition_Fade fade;
    fade.setup(1.0f, list);
    EXPECT_EQ(fade.mFontJustification, c.expected) << (c.justification ? c.justification : "none");
    EXPECT_EQ(fade.mFont, FontManager::getInstancePtr()->getFont("caption"));
    EXPECT_EQ(fade.mFontText, "LOADING");
    // No position or scale given: the view centre at half size, fading in from transparent white.
    EXPECT_EQ(fade.mFontPosition, Vector2(160, 240));
    EXPECT_FLOAT_EQ(fade.mFontScale, 0.5f);
    EXPECT_EQ(fade.mFontColor, Color(255, 255, 255, 255));
    EXPECT_EQ(fade.mFontStartColor, Color(0, 0, 0, 0));
    EXPECT_EQ(fade.mFontDrawColor, Color(0, 0, 0, 0));
  }
  PropertyList placed;
  placed.setValueForKey("fontName", Property("unknown"));
  placed.setValueForKey("fontPosition", Property(Vector2(0.5f, 0.8f)));
  placed.setValueForKey("fontColor", Property(Color(84, 129, 128, 255)));
  Transition_Fade fade;
  fade.setup(1.0f, placed);
  EXPECT_EQ(fade.mFont, nullptr);  // an unknown font draws no caption
  EXPECT_EQ(fade.mFontPosition, Vector2(160, 384));
  EXPECT_EQ(fade.mFontColor, Color(84, 129, 128, 255));
  FontManager::getInstancePtr()->removeAllFonts();
}

TEST_F(TransitionBaseTest, InAndOutFlagsTakeOnlyOne) {
  const struct {
    const char* value;
    bool on;
  } cases[] = {{"1", true}, {"0", false}, {"2", false}, {"yes", false}};
  for (const auto& c : cases) {
    PropertyList list;
    list.setValueForKey("fadeIn", Property(c.value));
    list.setValueForKey("fadeOut", Property(c.value));
    Transition_Fade fade;
    fade.setup(1.0f, list);
    EXPECT_EQ(fade.mPlayIn, c.on) << c.value;
    EXPECT_EQ(fade.mPlayOut, c.on) << c.value;
  }
}

}  // namespace
