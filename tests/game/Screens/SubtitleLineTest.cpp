// The overlay's subtitle line (placed above the ad banner the bridge reports, faded by its clock)
// and its voice-over download bar.
#include <gtest/gtest.h>

#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "NotificationFixture.h"
#include "settings/ScreenSettings.h"
#include "Sound/SoundManager.h"

namespace ZelvoTest {
namespace {

using Zelvo::NotificationSingleton;

// Drives the overlay without any sound: a test hands the overlay a voice line, steps its frames by
// fixed times, then reads the label and the overlay's own fields. The subtitle tests share one
// route, in which the callback stores text and time and a later frame turns them into position,
// colour and opacity. Checks on the label's colour or place therefore need a frame after the
// callback. The download tests set progress fields or report a failure, and read the voice-over
// label and bar after more frames.
class SubtitleTest : public NotificationTest {
protected:
  void SetUp() override {
    NotificationTest::SetUp();
    // The overlay lays its lines out over the screen it is made on.
    screenSize(320, 480);
  }
  Orvane::Widget_Label* line() {
    return static_cast<Orvane::Widget_Label*>(overlay()->mSubtitleManager->getWidget(0));
  }
  // A voice line starting, as the sound manager reports it.
  static void play(const std::string& key, float duration) {
    // The parameters live on the stack and are passed by address, so they are valid just for the
    // length of this call.
    Orvane::SoundManager::SubtitlePlayedParameters played{key, duration};
    overlay()->subtitleCallback(&played);
  }
  static void addSubtitle(const std::string& key, const std::string& text, const std::string& speaker) {
    // Writing under the same key replaces the earlier entry, which lets a loop reuse one key with
    // a new speaker.
    Orvane::TextManager::mSubtitles[Orvane::ENGLISH_NTSC][key] =
        Orvane::TextManager::SubtitleInfo{text, speaker};
  }

  AdHeightBridge mBridge;
};

TEST_F(SubtitleTest, AVoiceLinePutsItsSubtitleUpInTheSpeakersColour) {
  const struct {
    const char* speaker;
    Orvane::Color colour;
  } cases[] = {
      {"Pim", Orvane::Color(40, 98, 119, 255)},
      {"Vroonhausen", Orvane::Color(116, 34, 179, 255)},
      {"Somebody Else", Orvane::Color::White},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speaker);
    addSubtitle("VO_LINE", "aaa", c.speaker);
    // Hidden is set by hand, so that its clearing below can be credited to this round's callback
    // and not to the round before.
    overlay()->mSubtitleHidden = true;
    play("VO_LINE", 2.5f);
    EXPECT_FALSE(overlay()->mSubtitleHidden);
    EXPECT_TRUE(line()->mVisible);
    EXPECT_EQ(line()->mText, "aaa");
    // Read before the frame, since frames count this time down.
    EXPECT_FLOAT_EQ(overlay()->mSubtitleTime, 2.5f);
    overlayFrame(0.1f);
    // The three channels are compared without alpha, because after 0.1 s the text is still fading
    // in.
    EXPECT_EQ(line()->mTextColor.r, c.colour.r);
    EXPECT_EQ(line()->mTextColor.g, c.colour.g);
    EXPECT_EQ(line()->mTextColor.b, c.colour.b);
  }
}

TEST_F(SubtitleTest, ALineWithoutASubtitleShowsNothing) {
  play("VO_NOT_IN_ANY_TABLE", 2.0f);
  overlayFrame(0.1f);
  EXPECT_FALSE(line()->mVisible);
  // The label must not hold the missing-text form either: a key without a text comes back from the
  // text manager with a marker such as *S* behind it.
  EXPECT_EQ(line()->mText.find("*"), std::string::npos);
  EXPECT_EQ(line()->mText.find("ERR"), std::string::npos);
}

TEST_F(SubtitleTest, TheLineStandsAboveTheAdBannerAndStaysWhenThereIsNone) {
  addSubtitle("VO_LINE", "a", "Pim");
  const Orvane::Vector2 start = line()->getLocalPosition();
  // 160 is the middle of the 320 wide screen and 432 is nine tenths of its height of 480.
  EXPECT_EQ(start, Orvane::Vector2(160, 432));
  play("VO_LINE", 3.0f);
  overlayFrame(0.1f);
  EXPECT_EQ(line()->getLocalPosition(), start);

  // 50 pixels of ad, a line 40 high: 480 - 50 - 0.5 * (16 + 50).
  mBridge.mHeight = 50;
  overlayFrame(0.1f);
  EXPECT_FLOAT_EQ(line()->getLocalPosition().x, 160);
  EXPECT_FLOAT_EQ(line()->getLocalPosition().y, 397);
  // A banner that goes away does not send the line back to 432: a height of 0 leaves the last
  // position alone.
  mBridge.mHeight = 0;
  overlayFrame(0.1f);
  EXPECT_FLOAT_EQ(line()->getLocalPosition().y, 397);
  // Without the key the last height stays.
  mBridge.mHeight = 50;
  // This frame fetches the 50 again, so the message that follows, sent without a height, has a
  // value it could wrongly overwrite.
  overlayFrame(0.1f);
  broadcast(Zelvo::MSG_AD_HEIGHT);
  EXPECT_EQ(overlay()->mAdHeight, 50);
}

TEST_F(SubtitleTest, HidingALineThatIsNotShowingEndsTheQueriesATenthOfASecondLater) {
  // The overlay starts out not hidden, so it asks the bridge for the ad height in its frames even
  // though no line has played.
  overlayFrame(0.05f);
  EXPECT_EQ(mBridge.mQueries, 1);
  overlay()->hideSubtitle();
  // Hiding leaves 0.1 s on the clock. This frame takes it to 0.05 s, so the overlay still counts
  // as showing; the next one, of 0.06 s, takes it past zero.
  overlayFrame(0.05f);
  EXPECT_FALSE(overlay()->mSubtitleHidden);
  overlayFrame(0.06f);
  EXPECT_TRUE(overlay()->mSubtitleHidden);
  EXPECT_FALSE(line()->mVisible);
  const int asked = mBridge.mQueries;
  // One query for each of the three frames so far, including the one in which the overlay became
  // hidden.
  EXPECT_EQ(asked, 3);
  overlayFrames(1.0f);
  EXPECT_EQ(mBridge.mQueries, asked);
}

TEST_F(SubtitleTest, OpacitiesRiseAtTheirRatesAndFallToTheTargetAtOnce) {
  addSubtitle("VO_LINE", "a", "Pim");
  play("VO_LINE", 5.0f);
  const struct {
    float backdrop;
    float text;
  } rising[] = {{0.16f, 0.4f}, {0.32f, 0.8f}, {0.4f, 1.0f}, {0.4f, 1.0f}};
  // The backdrop gains 1.6 a second up to 0.4 and the text 4 a second up to 1. The third step
  // would reach 0.48 and 1.2, so it shows both being held at their limits.
  for (const auto& step : rising) {
    overlayFrame(0.1f);
    EXPECT_NEAR(overlay()->mSubtitleBGAlpha, step.backdrop, 1e-5f);
    EXPECT_NEAR(overlay()->mSubtitleTextAlpha, step.text, 1e-5f);
  }
  // 102 is the backdrop's limit of 0.4 times 255.
  EXPECT_EQ(line()->mBGColor, Orvane::Color(0, 0, 0, 102));
  EXPECT_EQ(line()->mTextColor.a, 255);

  // Hidden with 0.1 s left, the targets drop below what one step could take away.
  overlay()->hideSubtitle();
  // With 0.09 s left the targets are 1.6 * 0.09 = 0.144 and 4 * 0.09 = 0.36. At its rising rate
  // the text could lose just 0.04 in this frame, to 0.96, so reading 0.36 proves the direct drop.
  overlayFrame(0.01f);
  EXPECT_NEAR(overlay()->mSubtitleBGAlpha, 1.6f * 0.09f, 1e-5f);
  EXPECT_NEAR(overlay()->mSubtitleTextAlpha, 4.0f * 0.09f, 1e-5f);
  // Opacities are cut to whole bytes, not rounded: 0.36 * 255 = 91.8 gives 91, and 0.144 * 255 =
  // 36.72 gives 36.
  EXPECT_EQ(line()->mTextColor.a, 91);
  EXPECT_EQ(line()->mBGColor.a, 36);
  // Another 0.1 s outlasts the 0.09 s that remained, so the line ends hidden with its text faded
  // out.
  overlayFrames(0.1f, 0.01f);
  EXPECT_TRUE(overlay()->mSubtitleHidden);
  EXPECT_NEAR(overlay()->mSubtitleTextAlpha, 0, 1e-3f);
}

TEST_F(SubtitleTest, TheVoiceOverTextIsFittedByLanguage) {
  const struct {
    Orvane::Language language;
    float factor;
  } cases[] = {
      {Orvane::FRENCH_NTSC, 1.7f},
      {Orvane::CASTILIANSPANISH, 1.7f},
      {Orvane::GERMAN, 1.4f},
      {Orvane::DUTCH, 1.4f},
      {Orvane::PORTUGUESE_BRAZILIAN, 1.4f},
      {Orvane::JAPANESE, 0.85f},
      {Orvane::CHINESE_TRADITIONAL, 0.85f},
      {Orvane::ENGLISH_NTSC, 1.0f},
      {Orvane::CZECH, 1.0f},
  };
  const std::string text = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Orvane::TextManager::mCurrentLanguage = c.language;
    overlay()->mVOLabel->setText(text);
    overlay()->adjustVONotificationTextSize();
    // The expected result comes from a copy of the same label, wrapped with the table's factor, so
    // box and font agree and the factor is what is under test. The copy was taken after the
    // fitting, so it needs the unwrapped text put back first.
    Orvane::Widget_Label reference(*overlay()->mVOLabel);
    reference.setText(text);
    Zelvo::ScreenSettings::wrapTextInLabel(&reference, c.factor);
    EXPECT_FLOAT_EQ(overlay()->mVOLabel->mTextScale, reference.mTextScale);
    EXPECT_EQ(overlay()->mVOLabel->mText, reference.mText);
  }
}

TEST_F(SubtitleTest, TheFailedDownloadTextIsGoneASecondLater) {
  overlay()->mVODownloadActive = true;
  // The bar takes its value from this field in the next frame, not at the moment of the
  // assignment.
  overlay()->mVODownloadProgress = 0.3f;
  overlayFrame(0.1f);
  EXPECT_TRUE(overlay()->mVOLabel->mVisible);
  EXPECT_TRUE(overlay()->mVOProgressBar->mVisible);
  EXPECT_FLOAT_EQ(overlay()->mVOProgressBar->mValue, 0.3f);

  overlay()->notifyVODownloadFailed();
  EXPECT_FALSE(overlay()->mVODownloadActive);
  // Position 0 means the label begins with the message; what may follow it is left open.
  EXPECT_EQ(overlay()->mVOLabel->mText.find("The download did not finish."), 0u);
  overlayFrames(0.9f, 0.05f);
  EXPECT_TRUE(overlay()->mVOLabel->mVisible);
  // 0.9 s and 0.15 s make 1.05 s, just beyond the second for which the message stays up.
  overlayFrames(0.15f, 0.05f);
  EXPECT_FALSE(overlay()->mVOLabel->mVisible);
  EXPECT_FALSE(overlay()->mVOProgressBar->mVisible);

  // The language picker's back key empties the label.
  broadcast(Zelvo::MSG_HIDE_DOWNLOAD_BANNER);
  EXPECT_EQ(overlay()->mVOLabel->mText, "");
}

// The shipped text table carries the voice lines' subtitles: gathered for the language in use, a
// voice line's start puts its text up under it, unless the player switched subtitles off.
TEST_F(SubtitleTest, AShippedVoiceLineShowsItsSubtitleWhileSubtitlesAreOn) {
  // Language, switch and dictionary are static and shared with other tests, so they are kept here
  // and put back at the end.
  const Orvane::Language language = Orvane::TextManager::mCurrentLanguage;
  const bool subtitlesOn = Zelvo::GameSettings::subtitlesOn;
  const auto dictionary = Orvane::TextManager::mDictionary;
  struct Case {
    Orvane::Language language;
    bool on;
    bool shown;
  } cases[] = {{Orvane::ENGLISH_NTSC, true, true},
               {Orvane::CHINESE_SIMPLIFIED, true, true},
               {Orvane::ENGLISH_NTSC, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.language)) + (c.on ? " on" : " off"));
    // Both tables are emptied for each case, so that a text found below comes from this case's
    // language and not from the one loaded before.
    Orvane::TextManager::mDictionary.clear();
    Orvane::TextManager::mSubtitles.clear();
    std::vector<Orvane::Language> languages{c.language};
    Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", languages);
    Orvane::TextManager::mCurrentLanguage = c.language;
    // Gathering reads the dictionary, so the script must be loaded and the language chosen first.
    // An entry SUB_vroon_reply_01 becomes the subtitle vroon_reply_01, and a speaker's key fills
    // that subtitle's speaker field instead of becoming a subtitle itself.
    NotificationSingleton::loadSubtitles();
    ASSERT_TRUE(Orvane::TextManager::subtitleExists("zelvo_intro_01"));
    EXPECT_FALSE(Orvane::TextManager::subtitleExists("zelvo_intro_01_SPEAKER"));
    const std::string text = Orvane::TextManager::getString("SUB_vroon_reply_01");
    EXPECT_EQ(Orvane::TextManager::getSubtitle("vroon_reply_01").speaker, "Vroonhausen");
    Zelvo::GameSettings::subtitlesOn = c.on;
    // The overlay carries over from case to case. Without this reset the last one, with subtitles
    // off, would find the line still up from the Chinese case.
    line()->mVisible = false;
    overlay()->mSubtitleHidden = true;
    // As the sound manager reports a voice instance that starts.
    overlay()->registerForSubtitles();
    Orvane::SoundManager::getInstancePtr()->subtitlePlayed("vroon_reply_01", 1.5f);
    // Drops the registered callback, so that later sounds do not reach this test's overlay.
    Orvane::SoundManager::getInstancePtr()->mSubtitleCallback = Orvane::SharedPtr<Orvane::Callback>();
    overlayFrame(0.1f);
    EXPECT_EQ(line()->mVisible, c.shown);
    EXPECT_EQ(overlay()->mSubtitleHidden, !c.shown);
    if (c.shown) {
      EXPECT_EQ(line()->mText, text);
      // 116 is the red of Vroonhausen's colour, so the speaker came through the shipped table as
      // well as the text.
      EXPECT_EQ(line()->mTextColor.r, 116);
    }
  }
  Zelvo::GameSettings::subtitlesOn = subtitlesOn;
  Orvane::TextManager::mCurrentLanguage = language;
  Orvane::TextManager::mDictionary = dictionary;
  Orvane::TextManager::mSubtitles.clear();
}

}  // namespace
}  // namespace ZelvoTest
