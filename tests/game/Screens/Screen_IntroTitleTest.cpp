// The title from the start-up's side: pushed with or without "FirstLaunch", it sets the sound up,
// fades its warning picture in (the language's own picture where there is one), holds it, and
// hands over to the intro film or, within the same frame, to the main menu.
#include "screens/menus/Screen_IntroTitle.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/Textures/TextureManager.h"
#include "MetaScreenFixture.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "game/ZC.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_IntroTitle;

const char* const kLayout = "/Zelvo/Data/SN_IntroTitle.xml";
const char* const kPictureLayout =
    "<Widgets texturePath=\"/Zelvo/Textures/UI/\">"
    "<Widget type=\"WT_LABEL\" id=\"10\" pos=\"0.5 0.5\" size=\"1 1\" texBGName=\"panel.png\"/>"
    "</Widgets>";
// Frames of a quarter second: four fade in, the fifth passes 1.0, the sixth starts the hold, and the
// hold passes 4.0 on the 22nd.
const float kStep = 0.25f;
const int kLeavingFrame = 23;

class IntroTitleTest : public MetaScreenTest {
protected:
  void SetUp() override {
    MetaScreenTest::SetUp();
    mLanguage = Orvane::TextManager::mCurrentLanguage;
    Zelvo::GameSettings::mAtIntroStroy = false;
  }
  void TearDown() override {
    Orvane::TextManager::mCurrentLanguage = mLanguage;
    MetaScreenTest::TearDown();
  }
  // Queued and committed: its first update is the first frame's.
  static void pushTitle(const Orvane::PropertyList& props) {
    Orvane::ScreenManager::pushScreen(Zelvo::ST_IntroTitle, props);
    Orvane::ScreenManager::commitScreenChanges();
  }
  static Orvane::PropertyList firstLaunch(const char* value) {
    Orvane::PropertyList props;
    if (value != nullptr) props.setValueForKey("FirstLaunch", Orvane::Property(std::string(value)));
    return props;
  }
  static Screen_IntroTitle* title() { return screen<Screen_IntroTitle>(Zelvo::ST_IntroTitle); }
  static Orvane::Widget_Label* warning() {
    return static_cast<Orvane::Widget_Label*>(title()->mWidgetMgr->getWidget(Screen_IntroTitle::W_Warning));
  }

  Orvane::Language mLanguage = Orvane::ENGLISH_NTSC;
};

TEST_F(IntroTitleTest, TheFirstLaunchPlaysTheIntroFilmAndLaterOnesOpenTheMainMenu) {
  const struct {
    const char* firstLaunch;  // null: no key
    bool film;
  } cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"2", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstLaunch != nullptr ? c.firstLaunch : "no key");
    mLog.clear();
    Zelvo::GameSettings::mAtIntroStroy = !c.film;
    pushTitle(firstLaunch(c.firstLaunch));
    for (int i = 1; i < kLeavingFrame; ++i) frame(kStep);
    ASSERT_EQ(top(), unsigned(Zelvo::ST_IntroTitle));
    EXPECT_TRUE(mLog.empty());
    frame(kStep);
    EXPECT_EQ(Zelvo::GameSettings::mAtIntroStroy, c.film);
    if (c.film) {
      // The film's screen comes behind the fade.
      EXPECT_EQ(top(), unsigned(Zelvo::ST_IntroTitle));
      settle();
      ASSERT_EQ(stackNames(), std::vector<unsigned>{Zelvo::ST_Video});
      const Orvane::PropertyList& keys = recorded(Zelvo::ST_Video)->mProperties;
      EXPECT_EQ(keys["MovieURL"].asString(), "/Zelvo/Movies/Introstory.mp4");
      EXPECT_EQ(keys["NextScreen"].asInt(), int(Zelvo::ST_MainMenu));
      EXPECT_EQ(keys["PackIndex"].asInt(), -1);
    } else {
      // Entered and drawn within the frame in which the title left.
      ASSERT_EQ(stackNames(), std::vector<unsigned>{Zelvo::ST_MainMenu});
      EXPECT_EQ(mLog, (std::vector<std::string>{"enter 518", "draw 518"}));
      EXPECT_EQ(recorded(Zelvo::ST_MainMenu)->mProperties["FirstLoad"].asInt(), 1);
    }
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(IntroTitleTest, WithoutItsPictureTheTitleStillHandsOverInTime) {
  serveLayout(kLayout, "<Widgets texturePath=\"/Zelvo/Textures/UI/\"/>");
  pushTitle(firstLaunch("0"));
  for (int i = 1; i < kLeavingFrame; ++i) frame(kStep);
  EXPECT_EQ(top(), unsigned(Zelvo::ST_IntroTitle));
  frame(kStep);
  EXPECT_EQ(top(), unsigned(Zelvo::ST_MainMenu));
}

TEST_F(IntroTitleTest, TheWarningPictureIsTheLanguagesOwnWhereOneExists) {
  serveLayout(kLayout, kPictureLayout);
  const std::string layoutPicture = "/Zelvo/Textures/UI/panel.png";
  const struct {
    Orvane::Language language;
    const char* served;    // the localized file that exists, or null
    const char* expected;  // the picture label 10 shows
  } cases[] = {
      {Orvane::ENGLISH_NTSC, "/Zelvo/Textures/warning_en.webp", "/Zelvo/Textures/warning_en.webp"},
      {Orvane::FRENCH_NTSC, "/Zelvo/Textures/warning_fr.webp", "/Zelvo/Textures/warning_fr.webp"},
      {Orvane::CASTILIANSPANISH, "/Zelvo/Textures/warning_es.webp", "/Zelvo/Textures/warning_es.webp"},
      {Orvane::CHINESE_TRADITIONAL, "/Zelvo/Textures/warning_zh-Hant.webp",
       "/Zelvo/Textures/warning_zh-Hant.webp"},
      // Simplified Chinese looks nothing up, even where a file would be.
      {Orvane::CHINESE_SIMPLIFIED, "/Zelvo/Textures/warning_zh-Hans.webp", nullptr},
      {Orvane::FRENCH_NTSC, nullptr, nullptr},
      // Castilian Spanish has no picture of its own.
      {Orvane::CASTILIANSPANISH, "/Zelvo/Textures/warning_es-sp.webp", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + " " + (c.served != nullptr ? c.served : "none"));
    mFiles->mFiles.erase(c.served != nullptr ? c.served : "");
    if (c.served != nullptr) servePicture(c.served, "/Zelvo/Textures/BUSY_INDICATOR.webp");
    Orvane::TextManager::mCurrentLanguage = c.language;
    pushTitle(firstLaunch("0"));
    frame(kStep);
    ASSERT_NE(warning(), nullptr);
    ASSERT_TRUE(warning()->mBGTexture);
    Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
    if (c.expected != nullptr)
      EXPECT_EQ(warning()->mBGTexture->getFileName(), textures->resolveFileName(c.expected));
    else
      EXPECT_EQ(warning()->mBGTexture.get(),
                textures
                    ->getTexture(layoutPicture, Orvane::SharedPtr<Orvane::Callback>(),
                                 Orvane::FileManager::PP_TryPlatformTags, false)
                    .get());
    if (c.served != nullptr) mFiles->mFiles.erase(c.served);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(IntroTitleTest, ThePictureFadesInOverASecondThenHolds) {
  serveLayout(kLayout, kPictureLayout);
  pushTitle(firstLaunch("0"));
  // The layout arrives within the first frame and starts the picture invisible.
  Orvane::ScreenManager::update(0);
  EXPECT_FLOAT_EQ(warning()->mFade, 0.0f);
  title()->mFadeTimer = 0.98f;
  frame(1.0f / 15);
  EXPECT_NEAR(warning()->mFade, 0.98f + 1.0f / 15, 1e-5);
  EXPECT_TRUE(title()->mFading);
  EXPECT_FALSE(title()->mHolding);
  frame(1.0f / 15);
  EXPECT_FLOAT_EQ(warning()->mFade, 1.0f);
  EXPECT_FALSE(title()->mFading);
  EXPECT_TRUE(title()->mHolding);
  EXPECT_FLOAT_EQ(title()->mHoldTimer, 1.0f / 15);
}

TEST_F(IntroTitleTest, BringsTheSoundUpAndHidesTheAds) {
  manager()->setMusicVolume(0);
  manager()->setSoundVolume(0);
  manager()->setVoiceVolume(0);
  pushTitle(firstLaunch("0"));
  frame(kStep);
  EXPECT_TRUE(manager()->isInitialized());
  EXPECT_FLOAT_EQ(manager()->getMusicVolume(), ZC::MUSIC_VOL);
  EXPECT_FLOAT_EQ(manager()->getSoundVolume(), ZC::SFX_VOL);
  // The voice's 2.0 is held to full volume.
  EXPECT_FLOAT_EQ(manager()->mVoiceVolume, 1.0f);
  // The downloaded voice-over is mapped while the layout is set up, before the ads are hidden.
  EXPECT_EQ(mMessages.mIds, (std::vector<int>{Zelvo::MSG_MAP_LOCALIZED_VOICE, Zelvo::MSG_HIDE_ADS}));
}

}  // namespace
}  // namespace ZelvoTest
