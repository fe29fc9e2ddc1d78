// The storyline's intro voice as a first launch meets it: the opening line of the shipped
// VoiceInfo table, spoken at build time, plays through the loopback kit, and its subtitle is put
// up and drawn by the overlay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "GLTestSupport.h"
#include "settings/GameSettings.h"
#include "Graphics/FontManager.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "NotificationFixture.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "media/VoiceController.h"

namespace ZelvoTest {
namespace {

using Zelvo::VoiceController;

class IntroVoiceTest : public NotificationTest {
protected:
  void SetUp() override {
    NotificationTest::SetUp();
    // The shipped outlined font, so that the line's glyphs are drawn.
    Orvane::FontManager::getInstancePtr()->addFont("outlined", "/Zelvo/Fonts/Bloc-42-outline.fnt");
    ASSERT_NO_FATAL_FAILURE(loadShippedDatabase());
    controller()->releaseVoices();
    mOpened = controller()->mOpenedKinds;
    controller()->mOpenedKinds.clear();
    mSubtitlesOn = Zelvo::GameSettings::subtitlesOn;
    Zelvo::GameSettings::subtitlesOn = true;
    Zelvo::NotificationSingleton::loadSubtitles();
    overlay()->registerForSubtitles();
  }
  void TearDown() override {
    Orvane::SoundManager::getInstancePtr()->mSubtitleCallback = Orvane::SharedPtr<Orvane::Callback>();
    controller()->releaseVoices();
    controller()->mOpenedKinds = mOpened;
    Zelvo::GameSettings::subtitlesOn = mSubtitlesOn;
    NotificationTest::TearDown();
  }
  static VoiceController* controller() { return VoiceController::getInstancePtr(); }
  static Orvane::Widget_Label* line() {
    return static_cast<Orvane::Widget_Label*>(overlay()->mSubtitleManager->getWidget(0));
  }
  static ZelvoPlatform::Image overlayDrawn() {
    return drawnFrame(kWidth, kHeight, [] { Zelvo::NotificationSingleton::getInstancePtr()->draw(nullptr); });
  }
  // Pixels of the overlay as drawn now that differ from the picture given.
  static int pixelsChangedFrom(const ZelvoPlatform::Image& before) {
    const ZelvoPlatform::Image now = overlayDrawn();
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        for (int c = 0; c < 3; ++c)
          if (std::abs(int(now.at(x, y)[c]) - int(before.at(x, y)[c])) > 32) {
            ++changed;
            break;
          }
    return changed;
  }

  std::set<std::string> mOpened;
  bool mSubtitlesOn = true;
};

TEST_F(IntroVoiceTest, TheOpeningLineIsHeardWithItsSubtitleDrawnOnceARun) {
  const ZelvoPlatform::Image withoutLine = overlayDrawn();

  controller()->playOpeningLine(ZC::VoiceLineTypes[0]);
  ASSERT_TRUE(controller()->mCurrentVoice) << "the intro's voice file was not read";
  EXPECT_EQ(controller()->mCurrentVoice->getState(), Orvane::SoundEffectInstance::SES_Playing);
  // The whole sentence spoken, not a murmur of a second.
  EXPECT_GT(controller()->mCurrentVoice->getDuration(), 1.5f);
  EXPECT_EQ(controller()->mCharacter, "Zelvo");
  EXPECT_NE(soundHeard(), -1);

  // The subtitle the voice put up, faded in and drawn.
  EXPECT_FALSE(overlay()->mSubtitleHidden);
  EXPECT_TRUE(line()->mVisible);
  EXPECT_EQ(line()->mText, Orvane::TextManager::getString("SUB_zelvo_intro_01"));
  overlayFrames(0.5f);
  EXPECT_GT(pixelsChangedFrom(withoutLine), 20);

  // Stopped, the line fades out; the opening line is not started again in this run.
  controller()->releaseVoices();
  overlayFrames(0.5f);
  EXPECT_EQ(pixelsChangedFrom(withoutLine), 0);
  controller()->playOpeningLine(ZC::VoiceLineTypes[0]);
  EXPECT_FALSE(controller()->mCurrentVoice);
}

}  // namespace
}  // namespace ZelvoTest
