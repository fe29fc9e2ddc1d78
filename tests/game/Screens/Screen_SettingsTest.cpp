// The options screen over the shipped layout and database: what each switch writes and does, the
// cloud button's looks, the graphics cycle, the layout's queries, its ways out and the backdrop.
#include "Text/TextManager.h"
#include "screens/menus/Screen_Settings.h"

#include <GLES/gl.h>

#include <map>
#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/PlatformManager.h"
#include "LitLamp.h"
#include "screens/menus/Screen_SettingsBackground.h"
#include "SettingsFixture.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_Settings;

class OptionsTest : public SettingsTest {
protected:
  Screen_Settings* options() { return screen<Screen_Settings>(Zelvo::ST_Settings); }
  // The properties go to the options screen alone; the backdrop below it is pushed without any.
  Screen_Settings* open(const Orvane::PropertyList& props = Orvane::PropertyList()) {
    push({Zelvo::ST_SettingsBackground});
    push({Zelvo::ST_Settings}, props);
    return options();
  }
  Orvane::Widget_Toggle* toggle(int id) { return widgetOf<Orvane::Widget_Toggle>(Zelvo::ST_Settings, id); }
  Orvane::Widget_Label* label(int id) { return widgetOf<Orvane::Widget_Label>(Zelvo::ST_Settings, id); }
  Orvane::Widget_PushButton* button(int id) {
    return widgetOf<Orvane::Widget_PushButton>(Zelvo::ST_Settings, id);
  }
};

TEST_F(OptionsTest, EachAudioSwitchActsOnTheVolumeNowSetAndStoresItsRow) {
  const struct {
    const char* name;
    int widget;
    // Set on the audio manager before the call. The switch decides by these and not by the stored
    // row: anything above zero is on and gets turned off, while zero, negative zero included, is
    // off. Sound comes back at 1.0, music at 0.5.
    float soundBefore, musicBefore;
    bool musicPlaying;
    // Passed on to the handler. When false, switching music on sets the volume and the row but
    // leaves the player silent.
    bool startMusic;
    float soundAfter, musicAfter;
    bool playingAfter;
    const char* row;
    const char* value;
    const char* labelText;
  } cases[] = {
      {"any sound volume counts as on", 110, 0.3f, 0.5f, false, true, 0.0f, 0.5f, false, "AudioOn", "0",
       "en OFF"},
      {"sound back on", 110, -0.0f, 0.5f, false, true, 1.0f, 0.5f, false, "AudioOn", "1", "en ON"},
      {"music on starts group 0 here", 111, 1.0f, 0.0f, false, true, 1.0f, 0.5f, true, "MusicOn", "1",
       "en ON"},
      {"music on in an overlay starts nothing", 111, 1.0f, 0.0f, false, false, 1.0f, 0.5f, false, "MusicOn",
       "1", "en ON"},
      {"music off stops the track", 111, 1.0f, 0.5f, true, true, 1.0f, 0.0f, false, "MusicOn", "0", "en OFF"},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manager()->stopMusic();
    manager()->setSoundVolume(c.soundBefore);
    manager()->setMusicVolume(c.musicBefore);
    if (c.musicPlaying) {
      // Group 1 is used so that a track started by the switch, which comes from group 0, can be
      // told from this one.
      ASSERT_TRUE(manager()->playMusicFromGroup(1, false));
    }
    // Stores the opposite of the expected value, so the comparison after the call proves that the
    // handler wrote the row.
    setSetting(c.row, c.value[0] == '1' ? 0 : 1);
    const Orvane::Widget::WidgetActionRet ret = {true, 0, 0, 0, 0};
    // The handler is called directly instead of through a tap, because only then can the test
    // choose the startMusic argument.
    EXPECT_TRUE(Screen_Settings::_handleAudioToggles(c.widget, ret, toggle(c.widget), options()->mWidgetMgr,
                                                     c.startMusic));
    EXPECT_FLOAT_EQ(manager()->getSoundVolume(), c.soundAfter);
    EXPECT_FLOAT_EQ(manager()->getMusicVolume(), c.musicAfter);
    EXPECT_EQ(manager()->isMusicPlaying(), c.playingAfter);
    if (c.playingAfter) {
      EXPECT_EQ(manager()->getCurrentMusicGroup(), 0);
    }
    EXPECT_EQ(setting(c.row), c.value);
    const bool on = std::string(c.value) == "1";
    EXPECT_EQ(c.widget == 110 ? Zelvo::GameSettings::soundOn : Zelvo::GameSettings::musicOn, on ? 1 : 0);
    ASSERT_NE(toggle(c.widget), nullptr);
    EXPECT_EQ(toggle(c.widget)->mOn, on);
    // A switch's label has the switch's id plus 200: 110 goes with 310 and 111 with 311.
    const int labelId = c.widget + 200;
    EXPECT_EQ(label(labelId)->mText, c.labelText);
    // The text changes side with the state, right for on and left for off.
    EXPECT_EQ(label(labelId)->mHAlign, on ? Orvane::Widget_Label::HA_RIGHT : Orvane::Widget_Label::HA_LEFT);
  }
}

TEST_F(OptionsTest, TheSoundSwitchClicksAndOtherIdsAreNotAudioSwitches) {
  open();
  manager()->stopMusic();
  play(0.2f);
  // With the volume at zero the tap switches sound on, so the click can be heard only if it is
  // played after the new volume is set.
  manager()->setSoundVolume(0.0f);
  tap(options(), 110);
  EXPECT_EQ(effectHeard(), 10) << "the click, at the volume just set";
  // Read after the tap on 110, which has already rewritten its row; the loop below must leave both
  // rows at these values.
  const std::string audio = setting("AudioOn");
  const std::string music = setting("MusicOn");
  const Orvane::Widget::WidgetActionRet ret = {true, 0, 0, 0, 0};
  // Includes 310, the sound switch's own label. The toggle is passed as null, so an id that is not
  // an audio switch has to be turned down before the toggle is used.
  for (int id : {121, 126, 112, 310}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Screen_Settings::_handleAudioToggles(id, ret, nullptr, options()->mWidgetMgr, true));
    tap(options(), id);
  }
  // Still the volume that the first tap switched on.
  EXPECT_FLOAT_EQ(manager()->getSoundVolume(), 1.0f);
  EXPECT_EQ(setting("AudioOn"), audio);
  EXPECT_EQ(setting("MusicOn"), music);
  EXPECT_EQ(effectHeard(), -1);
}

TEST_F(OptionsTest, TheCloudButtonShowsTheStoredChoiceAndFlipsIt) {
  // The button's pictures go by the stored value: 0 takes the big_on pair with the CLOUD_SYNC_OFF
  // text, 1 the plain pair with CLOUD_SYNC_ON. The row is set before opening because the look is
  // expected from the start, without a tap.
  const struct {
    int stored;
    const char* normal;
    const char* pressed;
    const char* caption;
  } cases[] = {
      {0, "/Zelvo/Textures/UI_btn_big_on_normal.png", "/Zelvo/Textures/UI_btn_big_on_pressed.png",
       "en CLOUD_SYNC_OFF"},
      {1, "/Zelvo/Textures/UI_Setting_btn_big_normal.png", "/Zelvo/Textures/UI_Setting_btn_big_pressed.png",
       "en CLOUD_SYNC_ON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    setSetting("CloudSync", c.stored);
    open();
    ASSERT_NE(button(125), nullptr);
    EXPECT_EQ(button(125)->mTexture->getFileName(), c.normal);
    EXPECT_EQ(button(125)->mHilightTexture->getFileName(), c.pressed);
    EXPECT_EQ(button(125)->mText, c.caption);
    tap(options(), 125);
    // One tap writes the other value and changes the caption on the same screen, without reopening
    // it.
    EXPECT_EQ(setting("CloudSync"), c.stored == 1 ? "0" : "1");
    EXPECT_NE(button(125)->mText, c.caption);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

// The marked look shows its lamp at the plate's left end: the caption, however long the
// language's text, keeps to the plate beside the lamp (it was centred over it), and the plain look,
// after a tap, has it in the middle again; pressed or not.
TEST_F(OptionsTest, TheCloudButtonsCaptionStaysClearOfItsLamp) {
  // Replaces both captions in the current language with 40 letters before the screen opens. The
  // equal length makes the look the only difference between the rounds, and the length puts the
  // fitting of the text to the test.
  std::map<std::string, std::string>& texts =
      Orvane::TextManager::mDictionary[Orvane::TextManager::mCurrentLanguage];
  texts["CLOUD_SYNC_OFF"] = std::string(40, 'a');
  texts["CLOUD_SYNC_ON"] = std::string(40, 'a');
  setSetting("CloudSync", 0);
  open();
  Orvane::Widget_PushButton* cloud = button(125);
  ASSERT_NE(cloud, nullptr);
  ASSERT_NE(cloud->mFont, nullptr);
  // Only the first value is set by the test; the tap at the end of each round brings about the
  // next one, so the last 0 covers a return from the plain look.
  for (int stored : {0, 1, 0}) {
    SCOPED_TRACE(stored);
    const float width = cloud->getSize().x;
    const float centre = cloud->getWorldPosition().x;
    // The width as drawn: the text measured at scale 1, times the button's font scale. It is taken
    // anew each round because the tap sets a new caption.
    const float shown = cloud->mFont->measureString(cloud->mText, 1).x * cloud->mFontScale;
    ASSERT_GT(shown, 0);
    for (bool pressed : {false, true}) {
      SCOPED_TRACE(pressed ? "pressed" : "idle");
      // The lamp is looked up in the picture for the state being checked, since idle and pressed
      // use different textures.
      const ZelvoTest::LampSpan lamp =
          ZelvoTest::litLampOf((pressed ? cloud->mHilightTexture : cloud->mTexture)->getFileName());
      ASSERT_TRUE(lamp.read);
      EXPECT_EQ(stored == 0, lamp.lit);
      // The caption's left edge: the plate's centre, moved by the offset of the current state,
      // less half the text's width.
      const float from = centre + (pressed ? cloud->mTextHilightOffset : cloud->mTextOffset).x - shown / 2;
      // The lamp's right edge is a fraction of the plate's width, counted from its left end. On a
      // plate 100 wide centred at 50, a value of 0.2 means the text may not begin before 20;
      // without a lit lamp the limit is the plate's edge at 0.
      EXPECT_GE(from, centre - width / 2 + (lamp.lit ? lamp.right * width : 0));
      EXPECT_LE(from + shown, centre + width / 2);
      if (!lamp.lit) {
        EXPECT_NEAR(from + shown / 2, centre, 0.5f);
      }
    }
    tap(options(), 125);
  }
}

TEST_F(OptionsTest, OnlyAnAvailableCloudShowsTheCloudButtonAndTheAnswerIsConsumed) {
  // The 2 shows that the button needs exactly 1 and not just a value other than zero.
  for (int available : {0, 2, 1}) {
    SCOPED_TRACE(available);
    // The answer has to be in place before open(), because the screen asks for it while opening.
    mShell.answer(Zelvo::MSG_QUERY_CLOUD_AVAILABLE, Zelvo::MSG_CLOUD_AVAILABILITY,
                  Zelvo::KEY_ICLOUD_AVAILABLE, available);
    open();
    EXPECT_EQ(button(125)->mVisible, available == 1);
    // Counts the message only if it gets past the screen, so 0 means the screen took it.
    MessageLog after(Zelvo::MSG_CLOUD_AVAILABILITY);
    broadcast(Zelvo::MSG_CLOUD_AVAILABILITY, Zelvo::KEY_ICLOUD_AVAILABLE, available);
    EXPECT_EQ(after.mCount, 0) << "consumed whatever the value";
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

TEST_F(OptionsTest, TheGraphicsButtonCyclesTheMemoryClassUntilTheNextStart) {
  Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
  // The platform object is shared beyond this test, so its class and flags are kept here and put
  // back at the end.
  const int memoryBefore = platform->mMemoryClass;
  const unsigned flagsBefore = platform->mPlatformFlags;
  // The parts of the flags a tap must keep. The expected flags are these joined with the new class
  // alone, so the bit of the old class may not linger: after 64 to 128, the 64 is gone.
  const unsigned others = platform->mResolutionClass | platform->mDeviceType | unsigned(platform->mGPUClass);
  // Each class doubles up to 1024, which wraps to 64. A class outside the cycle, such as 100,
  // stays as it is and leaves the button without a caption.
  const struct {
    int from;
    int to;
    const char* caption;
  } cases[] = {
      {64, 128, "level 2"},   {128, 256, "level 3"}, {256, 512, "level 4"},
      {512, 1024, "level 5"}, {1024, 64, "level 1"}, {100, 100, ""},
  };
  const std::string graphicsRow = setting("Graphics");
  open();
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    platform->mMemoryClass = c.from;
    // Removing the cached entry makes its return a sign that this very tap asked for the texture,
    // not an earlier load.
    textures->mTextures.erase("/Zelvo/Textures/water_color.webp");
    tap(options(), 131);
    EXPECT_EQ(platform->mMemoryClass, c.to);
    EXPECT_EQ(platform->mPlatformFlags, others | unsigned(c.to));
    EXPECT_EQ(button(131)->mText, c.caption);
    EXPECT_EQ(textures->mTextures.count("/Zelvo/Textures/water_color.webp"), 1u)
        << "fluid textures asked again";
  }
  // Five taps from 64 come back to 64.
  platform->mMemoryClass = 64;
  for (int i = 0; i < 5; ++i) tap(options(), 131);
  EXPECT_EQ(platform->mMemoryClass, 64);
  EXPECT_EQ(setting("Graphics"), graphicsRow) << "nothing stored";
  platform->mMemoryClass = memoryBefore;
  platform->mPlatformFlags = flagsBefore;
}

// The button shows only the level once tapped: its name stands beside it on the same row, as the
// sound and music switches' names do.
TEST_F(OptionsTest, TheGraphicsLevelIsShownBesideItsName) {
  open();
  // The tap replaces the button's caption with a bare level, which is when the label beside it is
  // needed.
  tap(options(), 131);
  ASSERT_NE(label(302), nullptr);
  EXPECT_TRUE(label(302)->mVisible);
  EXPECT_EQ(label(302)->mText, Orvane::TextManager::getString("SETTINGS_GRAPHICS"));
  EXPECT_EQ(label(302)->getWorldPosition().y, button(131)->getWorldPosition().y);
  // Positions are centres, so half a width is added or taken away to compare the label's right
  // edge with the button's left edge.
  EXPECT_LT(label(302)->getWorldPosition().x + label(302)->getSize().x / 2,
            button(131)->getWorldPosition().x - button(131)->getSize().x / 2)
      << "the name left of the button";
}

// Before any tap the button names the level in force, so that a tap is not the only way to learn
// it (and does not change it to find out); a class outside the cycle keeps the layout's caption.
TEST_F(OptionsTest, TheGraphicsButtonShowsTheLevelInForceWhenTheScreenOpens) {
  Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
  const int memoryBefore = platform->mMemoryClass;
  // The class 100 keeps the layout's caption here, unlike after a tap, where the caption becomes
  // empty.
  const struct {
    int memoryClass;
    std::string caption;
  } cases[] = {{64, "level 1"},
               {256, "level 3"},
               {1024, "level 5"},
               {100, Orvane::TextManager::getString("SETTINGS_GRAPHICS_CHANGE")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.memoryClass);
    // Set before open(), since the caption is chosen while the screen opens.
    platform->mMemoryClass = c.memoryClass;
    open();
    ASSERT_NE(button(131), nullptr);
    EXPECT_EQ(button(131)->mText, c.caption);
    EXPECT_EQ(platform->mMemoryClass, c.memoryClass) << "opening changes nothing";
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
  platform->mMemoryClass = memoryBefore;
}

TEST_F(OptionsTest, TheLoadedLayoutAsksTheShellAndShowsTheBannerOnceAfterThePicker) {
  const struct {
    const char* name;
    bool layout;
    bool finishedChanging;
    // The messages expected, in this order. The link query goes out even without a layout; the
    // cloud query needs the layout, and the banner needs both the layout and an unfinished
    // language change.
    std::vector<int> sent;
  } cases[] = {
      {"loaded", true, true, {Zelvo::MSG_DEV_QUERY_LINKED, Zelvo::MSG_QUERY_CLOUD_AVAILABLE}},
      {"back from the picker",
       true,
       false,
       {Zelvo::MSG_DEV_QUERY_LINKED, Zelvo::MSG_QUERY_CLOUD_AVAILABLE, Zelvo::MSG_SHOW_DOWNLOAD_BANNER}},
      {"no layout", false, false, {Zelvo::MSG_DEV_QUERY_LINKED}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Put in place by the last case only, as nothing in the loop brings the shipped layout back.
    if (!c.layout) serveLayout("/Zelvo/Data/SN_Settings.xml", "<NoLayout/>");
    Zelvo::GameSettings::finishChangingLanguage = c.finishedChanging;
    mShell.clear();
    open();
    EXPECT_EQ(mShell.sentAmong({Zelvo::MSG_DEV_QUERY_LINKED, Zelvo::MSG_QUERY_CLOUD_AVAILABLE,
                                Zelvo::MSG_SHOW_DOWNLOAD_BANNER}),
              c.sent);
    // Opening with a layout marks the language change as finished, so the banner comes once.
    // Without a layout the flag keeps its value: false stays false in the last case.
    EXPECT_EQ(Zelvo::GameSettings::finishChangingLanguage, c.layout || c.finishedChanging);
    ASSERT_FALSE(mShell.mLists.empty());
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
  // The flag is static and the last case leaves it false, so it is set back for the tests that
  // follow.
  Zelvo::GameSettings::finishChangingLanguage = true;
}

TEST_F(OptionsTest, TheLanguageButtonNamesTheCurrentLanguageAndTheScreenAnnouncesItself) {
  mShell.clear();
  open();
  EXPECT_EQ(button(120)->mText, "\xE2\x9C\x88 en LANGUAGE_NAME");
  ASSERT_EQ(mShell.count(Zelvo::MSG_SCREEN_SHOWN), 1);
  // Ids and property lists run in parallel: the list at an index belongs to the message at the
  // same index.
  for (size_t i = 0; i < mShell.mIds.size(); ++i)
    if (mShell.mIds[i] == Zelvo::MSG_SCREEN_SHOWN) {
      EXPECT_EQ(mShell.mLists[i][Zelvo::KEY_SCREEN_NAME].asInt(), 526);
    }
}

TEST_F(OptionsTest, ReloadFontsRebuildsTheGameFontsBeforeTheLayout) {
  for (bool reload : {false, true}) {
    SCOPED_TRACE(reload);
    // Puts in a "normal" font with the face name Fit, which lasts only as long as the fonts are
    // not rebuilt.
    addNormalFont(21);
    Orvane::PropertyList props;
    // The value is 0 on purpose: the presence of the key asks for the reload, not what it holds.
    if (reload) props.setValueForKey("ReloadFonts", Orvane::Property(0));
    open(props);
    const Orvane::BitmapFont* normal = Orvane::FontManager::getInstancePtr()->getFont("normal");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->mFaceName == "Fit", !reload);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

TEST_F(OptionsTest, ItsButtonsLeadToTheFamilyOnTheBackdropPushedWhenAbsent) {
  const struct {
    int widget;
    // When false, the options screen is pushed alone and the backdrop has to be added on the way
    // to the next screen, so the final stack is the same. Button 1001 leads nowhere and leaves the
    // stack as it was.
    bool backdropFirst;
    std::vector<unsigned int> stack;
  } cases[] = {
      {120, true, {Zelvo::ST_SettingsBackground, Zelvo::ST_Languages}},
      {122, true, {Zelvo::ST_SettingsBackground, Zelvo::ST_Credits}},
      {124, true, {Zelvo::ST_SettingsBackground, Zelvo::ST_SettingsReset}},
      {124, false, {Zelvo::ST_SettingsBackground, Zelvo::ST_SettingsReset}},
      {1001, true, {Zelvo::ST_SettingsBackground, Zelvo::ST_Settings}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widget);
    if (c.backdropFirst) push({Zelvo::ST_SettingsBackground});
    // Pushed directly instead of through open(), which would put the backdrop there in every case.
    push({Zelvo::ST_Settings});
    tap(options(), c.widget);
    settle();
    EXPECT_EQ(stackNames(), c.stack);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

TEST_F(OptionsTest, BackGoesToTheMainMenuOnceAndTheExtraButtonOnlyTellsTheShell) {
  open();
  mShell.clear();
  // This button sends its message and leaves the stack alone, which the next check confirms before
  // the screen is left.
  tap(options(), 1000);
  EXPECT_EQ(mShell.count(Zelvo::MSG_SETTINGS_EXTRA_BUTTON), 1);
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{Zelvo::ST_SettingsBackground, Zelvo::ST_Settings}));
  tap(options(), 100);
  frame();
  // Asks to leave again while the first request is still under way; the main menu must still be
  // made just once.
  options()->backKeyPressed();
  settle();
  // The backdrop goes too: the main menu is alone on the stack.
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_MainMenu});
  EXPECT_EQ(mStandInsMade[Zelvo::ST_MainMenu], 1);
}

// Adds nothing to the fixture; it gives the backdrop's tests a suite of their own.
class BackdropTest : public SettingsTest {};

TEST_F(BackdropTest, StartsMusicGroupZeroOnlyIntoSilence) {
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing);
    manager()->stopMusic();
    if (playing) {
      // Group 1 differs from the group 0 that the backdrop starts, so a takeover would show in the
      // group number.
      ASSERT_TRUE(manager()->playMusicFromGroup(1, false));
    }
    // Holding the channel keeps it alive, so a match later means the same channel and not a new
    // one at a reused address.
    const Orvane::SharedPtr<Orvane::AudioChannel> channel = manager()->mMusicChannel;
    push({Zelvo::ST_SettingsBackground});
    EXPECT_TRUE(manager()->isMusicPlaying());
    EXPECT_EQ(manager()->getCurrentMusicGroup(), playing ? 1 : 0);
    if (playing) {
      EXPECT_EQ(manager()->mMusicChannel, channel) << "not restarted";
    }
    screen<Zelvo::Screen_SettingsBackground>(Zelvo::ST_SettingsBackground)->backKeyPressed();
    settle();
    EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_SettingsBackground}) << "the back key stays";
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

// White below, a grey half multiplied over it, a red corner drawn premultiplied on top.
TEST_F(BackdropTest, DrawsItsThreeBandsWithTheirBlending) {
  // Served before the push, which loads it. Positions are centres and sizes are fractions of the
  // screen: the second label covers the left half, the third the right half of the top quarter.
  serveLayout(
      "/Zelvo/Data/SN_SettingsBackground.xml",
      "<Widgets texturePath=\"/Zelvo/Textures/\">"
      "<Widget type=\"WT_LABEL\" id=\"1\" pos=\"0.5 0.5\" size=\"1 1\" texBGName=\"white.webp\" layer=\"0\"/>"
      "<Widget type=\"WT_LABEL\" id=\"2\" pos=\"0.25 0.5\" size=\"0.5 1\" texBGName=\"white.webp\" "
      "bgBlendColorRGBA=\"128 128 128 255\" layer=\"1\"/>"
      "<Widget type=\"WT_LABEL\" id=\"3\" pos=\"0.75 0.125\" size=\"0.5 0.25\" texBGName=\"white.webp\" "
      "bgBlendColorRGBA=\"200 0 0 255\" layer=\"2\"/></Widgets>");
  push({Zelvo::ST_SettingsBackground});
  auto* backdrop = screen<Zelvo::Screen_SettingsBackground>(Zelvo::ST_SettingsBackground);
  // Draws a single pass into a frame, so what each pass contributes can be checked separately.
  auto frameOf = [&](int layer) { return drawnFrame(kWidth, kHeight, [&] { backdrop->draw(layer); }); };
  EXPECT_TRUE(imagesMatch(frameOf(0), solidImage(kWidth, kHeight, 0, 0, 0))) << "nothing in pass 0";
  const Image image = frameOf(1);
  // One point in each area: white times 128 of 255 leaves 128, the untouched right half stays 255,
  // and opaque red covers the white completely. The red point's y of 6 counts from the top and has
  // to lie within the top quarter.
  const struct {
    int x, y;
    int r, g, b;
  } pixels[] = {
      {kWidth / 4, kHeight / 2, 128, 128, 128},      // grey times white
      {3 * kWidth / 4, kHeight / 2, 255, 255, 255},  // white alone
      {3 * kWidth / 4, 6, 200, 0, 0},                // red over the top right
  };
  for (const auto& p : pixels) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    // The margin of 3 allows for rounding in blending and in the colour depth of the frame.
    EXPECT_NEAR(image.at(p.x, p.y)[0], p.r, 3);
    EXPECT_NEAR(image.at(p.x, p.y)[1], p.g, 3);
    EXPECT_NEAR(image.at(p.x, p.y)[2], p.b, 3);
  }
}

}  // namespace
}  // namespace ZelvoTest
