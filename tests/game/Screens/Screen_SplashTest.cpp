// The splash as the content makes it: numbered logos shown one after another, each faded in, held
// and faded out, and then the title with the "FirstLaunch" the splash was given.
#include "screens/meta/Screen_Splash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/FontManager.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/Textures/TextureManager.h"
#include "MetaScreenFixture.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_Splash;

// Quarter-second frames: a logo fades in over frames 1 to 5, is held until frame 14 and fades out
// until frame 19, whose end asks for the next one.
const float kScreenSplashStep = 0.25f;
const int kFramesPerLogo = 19;

class SplashTest : public MetaScreenTest {
protected:
  Orvane::GameScreen* standIn(unsigned int name) override {
    if (name == Zelvo::ST_IntroTitle && !mGameTitle) return new RecordedScreen(name, mLog);
    return MetaScreenTest::standIn(name);
  }
  bool mGameTitle = false;
  void serveLogos(int count) {
    for (int i = 0; i < count; ++i)
      servePicture(Screen_Splash::logoPath(i), "/Zelvo/Textures/UI_Powerup_Tut_Pic_Vacuum.png");
  }
  static Screen_Splash* splash() { return screen<Screen_Splash>(Zelvo::ST_Splash); }
  static Orvane::Widget_Label* logo() {
    return static_cast<Orvane::Widget_Label*>(splash()->mWidgetMgr->getWidget(Screen_Splash::W_Logo));
  }
  static std::string shownLogo() {
    return logo()->mBGTexture ? logo()->mBGTexture->getFileName() : std::string("none");
  }
  static void pushSplash(const Orvane::PropertyList& props) {
    Orvane::ScreenManager::pushScreen(Zelvo::ST_Splash, props);
    Orvane::ScreenManager::commitScreenChanges();
  }
};

TEST_F(SplashTest, ShowsEachLogoInTurnThenOpensTheTitle) {
  for (int logos : {0, 1, 3}) {
    SCOPED_TRACE(std::to_string(logos) + " logos");
    serveLogos(logos);
    pushSplash(Orvane::PropertyList());
    // The title is asked for at the end of the last logo, or at once without any.
    const int lastFrame = logos == 0 ? 1 : logos * kFramesPerLogo;
    std::vector<std::string> shown;
    for (int i = 1; i < lastFrame; ++i) {
      frame(kScreenSplashStep);
      if (logo()->mBGTexture && (shown.empty() || shown.back() != shownLogo())) shown.push_back(shownLogo());
      ASSERT_FALSE(Orvane::ScreenManager::isTransitioning()) << "frame " << i;
    }
    frame(kScreenSplashStep);
    EXPECT_TRUE(Orvane::ScreenManager::isTransitioning());
    std::vector<std::string> expected;
    for (int i = 0; i < logos; ++i)
      expected.push_back(Orvane::TextureManager::getManager()->resolveFileName(Screen_Splash::logoPath(i)));
    EXPECT_EQ(shown, expected);
    settle();
    EXPECT_EQ(stackNames(), std::vector<unsigned>{Zelvo::ST_IntroTitle});
    for (int i = 0; i < logos; ++i) mFiles->mFiles.erase(Screen_Splash::logoPath(i));
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(SplashTest, EachLogoFadesInHoldsAndFadesOut) {
  serveLogos(1);
  pushSplash(Orvane::PropertyList());
  // Fade multiplier after each of the first logo's frames.
  const float expected[kFramesPerLogo] = {0.25f, 0.5f, 0.75f, 1, 1,     1,    1,     1, 1, 1,
                                          1,     1,    1,     1, 0.75f, 0.5f, 0.25f, 0, 0};
  for (int i = 0; i < kFramesPerLogo; ++i) {
    frame(kScreenSplashStep);
    EXPECT_FLOAT_EQ(logo()->mFade, expected[i]) << "frame " << i + 1;
  }
}

TEST_F(SplashTest, PassesFirstLaunchOnAndIgnoresTapsAndTheBackKey) {
  const struct {
    const char* given;  // null: no key
    int passed;
  } cases[] = {{nullptr, 1}, {"1", 1}, {"0", 0}};
  serveLogos(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given != nullptr ? c.given : "no key");
    Orvane::PropertyList props;
    if (c.given != nullptr) props.setValueForKey("FirstLaunch", Orvane::Property(std::string(c.given)));
    pushSplash(props);
    frame(kScreenSplashStep);
    backKey();
    fingerDown(Orvane::Vector2(kWidth / 2, kHeight / 2));
    fingerUp(Orvane::Vector2(kWidth / 2, kHeight / 2));
    EXPECT_EQ(top(), unsigned(Zelvo::ST_Splash));
    EXPECT_FALSE(Orvane::ScreenManager::isTransitioning());
    run(kFramesPerLogo * kScreenSplashStep, kScreenSplashStep);
    settle();
    ASSERT_EQ(stackNames(), std::vector<unsigned>{Zelvo::ST_IntroTitle});
    EXPECT_EQ(recorded(Zelvo::ST_IntroTitle)->mProperties["FirstLaunch"].asInt(), c.passed);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// The game's title rebuilds the fonts while the fade from the splash still draws its caption.
TEST_F(SplashTest, TheFadeToTheTitleOutlivesTheTitlesNewFonts) {
  mGameTitle = true;
  Orvane::FontManager::getInstancePtr()->addFont("outlined", "/Test/normal21.fnt");
  pushSplash(Orvane::PropertyList());
  for (int i = 0; i < 120 && (top() != Zelvo::ST_IntroTitle || Orvane::ScreenManager::isTransitioning());
       ++i) {
    frame();
    drawFrame();
  }
  EXPECT_EQ(stackNames(), std::vector<unsigned>{Zelvo::ST_IntroTitle});
  EXPECT_NE(Orvane::FontManager::getInstancePtr()->getFont("outlined"), nullptr);
}

}  // namespace
}  // namespace ZelvoTest
