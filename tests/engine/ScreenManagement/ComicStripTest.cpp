/*
 * Drives a ComicStrip in steps of 1/16 s and checks which panel it shows, where its camera stands
 * and what it makes audible. Tests append panels from property lists, tap once to start the first
 * and then call update, which moves the camera, plays due sounds, fires shakes and runs
 * transitions to the next panel. Sound is measured by rendering one chunk from the loopback kit
 * after an update, so updates and renders have to stay in step. The fixture replaces the global
 * screen size, from which a strip takes its default framing, and restores it afterwards.
 */
#include "ScreenManagement/ComicStrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Graphics/Camera.h"
#include "Graphics/CameraController.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "ScopedRestore.h"
#include "ScreenManagement/Transition.h"
#include "SoundTestSupport.h"
#include "Utilities/ScreenCoord.h"

using namespace Orvane;

namespace {

const float kFrame = 1.0f / 16;  // exact in binary, so panel times meet their delays exactly
const int kChunk = 1000;         // output frames of one update at 16 kHz
const int kSoft = 1;             // sound groups: a soft and a loud blip, each far shorter than a frame
const int kLoud = 2;

// Builds a panel's property list. A key left out is not in the list at all, so the strip falls
// back to its default for it.
PropertyList panel(std::initializer_list<std::pair<const char*, Property>> keys) {
  PropertyList list;
  for (const auto& key : keys) list.setValueForKey(key.first, key.second);
  return list;
}

// A 320 x 480 view, and the sound manager over the loopback kit with two short blips.
class ComicStripTest : public ZelvoTest::SoundTest {
protected:
  void SetUp() override {
    ZelvoTest::SoundTest::SetUp();
    mSavedView = ScreenCoord::sScreenSize;
    ScreenCoord::sScreenSize = Vector2(320, 480);
    // The wav files go in before the sound list that names them is loaded. At 16 kHz a 0.01 s blip
    // fills about 160 of a chunk's 1000 samples, so it ends in the chunk it starts in.
    mFiles->mFiles["/Zelvo/Audio/soft.wav"] = ZelvoTest::squareWav(0.01f, 0.25f);
    mFiles->mFiles["/Zelvo/Audio/loud.wav"] = ZelvoTest::squareWav(0.01f, 0.5f);
    ASSERT_TRUE(
        initWith("<SoundList>"
                 "<Group id=\"1\"><Sound filename=\"/Zelvo/Audio/soft.wav\"/></Group>"
                 "<Group id=\"2\"><Sound filename=\"/Zelvo/Audio/loud.wav\"/></Group>"
                 "</SoundList>"));
  }
  void TearDown() override {
    ScreenCoord::sScreenSize = mSavedView;
    ZelvoTest::SoundTest::TearDown();
  }

  // The loudest sample of what sounded during the frame just updated: 0 silence, 0.25 the soft
  // blip, 0.5 the loud one, 0.75 both.
  float frameLevel() {
    // Rendering consumes output: 16000 samples a second times 1/16 s gives the 1000 of one update.
    // Skipping a render would leave a sound to be found in a later frame's level.
    const std::vector<float> out = mKit->render(kChunk);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    // Rounds to the nearest quarter, so that a peak of 0.26 becomes 0.25 and tests can compare
    // levels exactly.
    return std::round(peak * 4) / 4;
  }

  // Updates frame by frame and says what sounded in each.
  std::vector<float> levels(ComicStrip& strip, int frames) {
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
      // Update comes before render, so a sound started by update i shows up in entry i.
      strip.update(kFrame);
      seen.push_back(frameLevel());
    }
    return seen;
  }

  Vector2 mSavedView;
};

TEST_F(ComicStripTest, PanelsTakeTheirKeysOrTheDefaults) {
  ComicStrip strip;
  EXPECT_EQ(strip.mCamera->getPosition(), Vector2(160, 240));
  EXPECT_EQ(strip.mCamera->getSize(), Vector2(320, 480));
  EXPECT_EQ(strip.mCameraController->getCamera(), strip.mCamera);
  strip.addPanel(SharedPtr<Texture>(), PropertyList());
  strip.addPanel(SharedPtr<Texture>(), panel({{"Size", Property(Vector2(300, 400))},
                                              {"StartRect", Property(Rect(10, 20, 160, 240))},
                                              {"EndRect", Property(Rect(-10, 0, 200, 300))},
                                              {"PrePause", Property(0.5f)},
                                              {"Duration", Property(2.0f)},
                                              {"PostPause", Property(0.25f)},
                                              {"Transition", Property(1)},
                                              {"TransitionLength", Property(0.75f)},
                                              {"CameraShake", Property(2)},
                                              {"CameraShakeDelay", Property(1.5f)},
                                              {"SoundIndex0", Property(7)},
                                              {"SoundIndex1", Property(8)},
                                              {"SoundDelay1", Property(0.5f)},
                                              {"SoundDelay2", Property(9.0f)}}));
  // Numbering must start at 0: a lone "SoundIndex1" gives the panel no sounds.
  strip.addPanel(SharedPtr<Texture>(), panel({{"SoundIndex1", Property(9)}}));
  ASSERT_EQ(strip.mPanelCount, 3);
  // Panels stand side by side, their centres one view width apart: 160, 160 + 320, 160 + 640. The
  // second panel's own width of 300 does not shift the third.
  EXPECT_EQ(strip.mPositions, (std::vector<Vector2>{Vector2(160, 0), Vector2(480, 0), Vector2(800, 0)}));
  EXPECT_EQ(strip.mSizes[0], Vector2(320, 480));
  EXPECT_EQ(strip.mSizes[1], Vector2(300, 400));
  EXPECT_EQ(strip.mStartRects[0].size, Vector2(320, 480));
  EXPECT_EQ(strip.mStartRects[0].upperLeft, Vector2(0, 0));
  EXPECT_EQ(strip.mStartRects[1].upperLeft, Vector2(10, 20));
  EXPECT_EQ(strip.mEndRects[1].size, Vector2(200, 300));
  EXPECT_EQ(strip.mPrePauses, (std::vector<float>{0, 0.5f, 0}));
  EXPECT_EQ(strip.mDurations, (std::vector<float>{5.0f, 2.0f, 5.0f}));
  EXPECT_EQ(strip.mPostPauses, (std::vector<float>{0, 0.25f, 0}));
  // -1 marks a panel without a transition.
  EXPECT_EQ(strip.mTransitions, (std::vector<int>{-1, 1, -1}));
  EXPECT_EQ(strip.mTransitionLengths, (std::vector<float>{1.0f, 0.75f, 1.0f}));
  EXPECT_EQ(strip.mCameraShakes, (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(strip.mCameraShakeDelays, (std::vector<float>{0, 1.5f, 0}));
  // Sounds of all panels share one flat list, and mSoundCounts tells how many belong to each
  // panel. Panel 2 contributes two; its SoundDelay2 is dropped because no SoundIndex2 goes with
  // it.
  EXPECT_EQ(strip.mSoundGroups, (std::vector<int>{7, 8}));
  EXPECT_EQ(strip.mSoundDelays, (std::vector<float>{0, 0.5f})) << "a missing delay counts as 0";
  EXPECT_EQ(strip.mSoundCounts, (std::vector<int>{0, 2, 0}));
}

TEST_F(ComicStripTest, CameraHoldsMovesAndHoldsThenTheNextPanelFollows) {
  ComicStrip strip;
  strip.addPanel(SharedPtr<Texture>(), panel({{"StartRect", Property(Rect(-40, 30, 160, 240))},
                                              {"EndRect", Property(Rect(40, -30, 320, 480))},
                                              {"PrePause", Property(0.5f)},
                                              {"Duration", Property(1.0f)},
                                              {"PostPause", Property(0.5f)}}));
  strip.addPanel(SharedPtr<Texture>(), panel({{"Duration", Property(0.5f)}}));
  ASSERT_TRUE(strip.handleTouch());
  ASSERT_EQ(strip.mPanelsStarted, 1);
  // The framing's corner values act as an offset from the panel's centre: (160, 0) + (-40, 30)
  // gives (120, 30).
  EXPECT_EQ(strip.mCamera->getPosition(), Vector2(120, 30)) << "the start framing at once";
  EXPECT_EQ(strip.mCamera->getSize(), Vector2(160, 240));
  int frames = 0;
  // Seven frames are 0.4375 s, just short of the 0.5 s pre-pause.
  for (; frames < 7; ++frames) strip.update(kFrame);
  EXPECT_EQ(strip.mCamera->getPosition(), Vector2(120, 30)) << "held through the pre-pause";
  // Frame 27 is at 1.6875 s, past the pre-pause and the move (1.5 s together) but before the
  // post-pause ends at 2 s. The end framing is centred on (160 + 40, 0 - 30).
  for (; frames < 27; ++frames) EXPECT_FALSE(strip.update(kFrame));
  EXPECT_NEAR(strip.mCamera->getPosition().x, 200, 1e-3f) << "moved to the end framing";
  EXPECT_NEAR(strip.mCamera->getPosition().y, -30, 1e-3f);
  EXPECT_NEAR(strip.mCamera->getSize().x, 320, 1e-3f);
  EXPECT_EQ(strip.mPanelsStarted, 1) << "still holding the end framing";
  while (strip.mPanelsStarted == 1 && frames < 60) {
    strip.update(kFrame);
    ++frames;
  }
  EXPECT_EQ(strip.mPanelsStarted, 2);
  // 2 s of pauses and move, and a frame or two for each step of the controller.
  EXPECT_GE(frames, 32);
  EXPECT_LE(frames, 36);
  EXPECT_EQ(strip.mCamera->getPosition(), Vector2(480, 0));
  bool ended = false;
  // update returns true once the strip has ended. Half a second of movement needs about 8 of the
  // 40 frames allowed.
  for (int i = 0; i < 40 && !ended; ++i) ended = strip.update(kFrame);
  EXPECT_TRUE(ended) << "the last panel's camera work ends the strip";
  EXPECT_FALSE(strip.handleTouch()) << "a tap after the end shows nothing";
  EXPECT_FALSE(strip.advancePanel());
  EXPECT_EQ(strip.mPanelsStarted, 2);
}

TEST_F(ComicStripTest, SoundsFireOnTimeOnePerUpdateAndEachPanelPlaysItsOwn) {
  ComicStrip strip;
  // Panel 1: two sounds due at once; panel 2: one sound; panel 3: its own two, later on.
  strip.addPanel(SharedPtr<Texture>(), panel({{"Duration", Property(0.25f)},
                                              {"SoundIndex0", Property(kSoft)},
                                              {"SoundIndex1", Property(kLoud)}}));
  strip.addPanel(SharedPtr<Texture>(), panel({{"Duration", Property(0.25f)},
                                              {"SoundIndex0", Property(kLoud)},
                                              {"SoundDelay0", Property(0.125f)}}));
  strip.addPanel(SharedPtr<Texture>(), panel({{"Duration", Property(0.5f)},
                                              {"SoundIndex0", Property(kLoud)},
                                              {"SoundDelay0", Property(0.25f)},
                                              {"SoundIndex1", Property(kSoft)},
                                              {"SoundDelay1", Property(0.125f)}}));
  ASSERT_TRUE(strip.handleTouch());
  std::vector<float> seen = levels(strip, 3);
  // Both sounds are due at 0 s, yet the second waits for the next update.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0})) << "one sound per update, in list order";
  while (strip.mPanelsStarted == 1) strip.update(kFrame);
  // The loop above updates without rendering, so one chunk is discarded here to keep leftovers out
  // of the levels that follow.
  frameLevel();
  seen = levels(strip, 3);
  EXPECT_EQ(seen, (std::vector<float>{0, 0.5f, 0})) << "panel 2 at 0.125 s";
  // mFirstSound indexes the flat list of sounds: panel 1 owns entries 0 and 1, so panel 2 starts
  // at 2.
  EXPECT_EQ(strip.mFirstSound, 2);
  while (strip.mPanelsStarted == 2) strip.update(kFrame);
  frameLevel();
  EXPECT_EQ(strip.mFirstSound, 3) << "panel 3's sounds start after panel 2's one";
  seen = levels(strip, 5);
  // Entries play in order: the first waits for its 0.25 s, the second (0.125 s) follows at once.
  EXPECT_EQ(seen, (std::vector<float>{0, 0, 0, 0.5f, 0.25f}));
}

TEST_F(ComicStripTest, ShakesFireOnceWhenTheirTimeComes) {
  // A delay of 1 s is reached on update 16, as 16 x 1/16 = 1. Kind 3 leaves the camera still, but
  // its entry is cleared when due like the others.
  const struct {
    int kind;
    float delay;
    int firesOnUpdate;  // 1-based; 0: never shakes
  } cases[] = {{2, 0.0f, 1}, {1, 1.0f, 16}, {2, 1.0f, 16}, {3, 0.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " delay " << c.delay);
    // Firing clears the panel's shake entry, so each case needs a strip of its own.
    ComicStrip strip;
    strip.addPanel(SharedPtr<Texture>(),
                   panel({{"CameraShake", Property(c.kind)}, {"CameraShakeDelay", Property(c.delay)}}));
    ASSERT_TRUE(strip.handleTouch());
    int cleared = 0;
    float largestSwing = 0;
    for (int i = 1; i <= 24; ++i) {
      strip.update(kFrame);
      if (cleared == 0 && strip.mCameraShakes[0] == 0) cleared = i;
      // Panels are centred at y = 0 and the default framing stays at that height, so a y other
      // than 0 comes from the shake.
      largestSwing = std::max(largestSwing, std::fabs(strip.mCamera->getPosition().y));
    }
    EXPECT_EQ(cleared, c.firesOnUpdate == 0 ? 1 : c.firesOnUpdate) << "the entry is cleared all the same";
    if (c.firesOnUpdate == 0)
      EXPECT_EQ(largestSwing, 0.0f);
    else
      EXPECT_GT(largestSwing, 0.1f);
  }
}

TEST_F(ComicStripTest, TapsCutTheCameraWorkShortAndWaitForTransitions) {
  ComicStrip strip;
  strip.addPanel(SharedPtr<Texture>(), PropertyList());
  // A panel's transition is used when leaving it: panel 2's fade leads to panel 3, while panel 1,
  // which has none, gives way at once.
  strip.addPanel(SharedPtr<Texture>(),
                 panel({{"Transition", Property(1)}, {"TransitionLength", Property(0.5f)}}));
  strip.addPanel(SharedPtr<Texture>(), PropertyList());
  ASSERT_TRUE(strip.handleTouch());
  strip.update(kFrame);
  ASSERT_TRUE(strip.mCameraController->isAnimating());
  EXPECT_TRUE(strip.handleTouch()) << "without a transition the next panel shows at once";
  EXPECT_EQ(strip.mPanelsStarted, 2);
  EXPECT_EQ(strip.mTransition, nullptr);

  strip.update(kFrame);
  EXPECT_TRUE(strip.handleTouch()) << "with one the tap starts the transition";
  ASSERT_NE(strip.mTransition, nullptr);
  EXPECT_EQ(strip.mPanelsStarted, 2);
  EXPECT_FALSE(strip.handleTouch()) << "and a tap while it runs is ignored";
  EXPECT_EQ(strip.mPanelsStarted, 2);
  // The fade covers after 0.25 s; the next panel is set up under the cover.
  int frames = 0;
  // Half of 0.5 s is four frames of 1/16 s, and panel 3 starts on the fifth. Until then
  // mPanelsStarted stays at 2.
  while (strip.mPanelsStarted == 2 && frames < 20) {
    strip.update(kFrame);
    ++frames;
  }
  EXPECT_EQ(strip.mPanelsStarted, 3);
  EXPECT_EQ(frames, 5) << "covering to half time, once more as it completes, then covered";
  EXPECT_NE(strip.mTransition, nullptr) << "still uncovering";
  for (int i = 0; i < 20 && strip.mTransition != nullptr; ++i) strip.update(kFrame);
  EXPECT_EQ(strip.mTransition, nullptr) << "deleted once done";
}

TEST_F(ComicStripTest, AnUnknownTransitionAdvancesAsNone) {
  ComicStrip strip;
  // Here the advance comes from the camera work running out, not from a tap. 0.1 s is over on the
  // second frame, and the ten frames below leave room for the controller's own steps.
  strip.addPanel(SharedPtr<Texture>(), panel({{"Duration", Property(0.1f)}, {"Transition", Property(99)}}));
  strip.addPanel(SharedPtr<Texture>(), PropertyList());
  ASSERT_TRUE(strip.handleTouch());
  for (int i = 0; i < 10 && strip.mPanelsStarted == 1; ++i) strip.update(kFrame);
  EXPECT_EQ(strip.mPanelsStarted, 2);
  EXPECT_EQ(strip.mTransition, nullptr);
}

// The game's own picture-story sounds, made at build time, play through the strip.
TEST_F(ComicStripTest, ShippedStorySoundsPlay) {
  // The fixture's manager already holds the blip list, so it is torn down and given the kit again.
  // Erasing the in-memory sounds.xml lets the lookup reach the one in the build content directory.
  SoundManager::teardown();
  SoundManager::setAudioKit(mKit.get());
  mFiles->mFiles.erase("/Zelvo/Audio/sounds.xml");
  ZelvoTest::ScopedRestore<std::multimap<unsigned, std::string>> basePaths(
      Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths);
  FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 1);
  std::string list = "/Zelvo/Audio/sounds.xml";
  ASSERT_TRUE(manager()->init(list, 16000));
  manager()->setSoundVolume(1.0f);
  manager()->setAllPaused(false);
  ComicStrip strip;
  strip.addPanel(SharedPtr<Texture>(), panel({{"SoundIndex0", Property(330)},
                                              {"SoundIndex1", Property(331)},
                                              {"SoundDelay1", Property(0.5f)}}));
  ASSERT_TRUE(strip.handleTouch());
  strip.update(kFrame);
  // The update above has started the sound without a delay. Rendering 0.4 s takes in its whole
  // length, so its tail does not feed the second measurement below.
  std::vector<float> out = mKit->play(0.4f);
  EXPECT_GT(ZelvoTest::level(out, 0, out.size()), 0.01f) << "the whoosh";
  EXPECT_LT(ZelvoTest::endOfAudible(out, 0.001f), out.size()) << "and it ends";
  for (int i = 0; i < 8; ++i) strip.update(kFrame);  // the panel reaches 0.5625 s
  out = mKit->play(0.3f);
  EXPECT_GT(ZelvoTest::level(out, 0, out.size()), 0.01f) << "the thud at 0.5 s";
}

}  // namespace
