// The level's hint strokes: the file's reader, the replay's clock, labels and buttons, the
// strips' geometry and colours in the headless context, the button tutorials with their hand, and
// the hint prompt decided when the level title first shows.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Animation/AnimationTypes.h"
#include "game/DialogueID.h"
#include "game/GameMessages.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GraphicsGL.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "world/objects/Door.h"
#include "world/objects/Portal.h"
#include "LevelScreenFixture.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/Screen_Dialogue.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"
#include "world/World.h"
#include "gl/Image.h"

namespace ZelvoTest {

namespace {

using Zelvo::Screen_Game;
using Stroke = Screen_Game::StrokeInfo;
using Stamp = Screen_Game::FingerStamp;

const char* const kHintFile = "/Zelvo/Hints/hud_test_hints.xml";

std::string touch(int frame, const std::string& previous, const std::string& current) {
  return "<Touch FrameStamp=\"" + std::to_string(frame) + "\" PreviousPosition=\"" + previous +
         "\" CurrentPosition=\"" + current + "\"/>";
}

std::string strokes(const std::string& body) {
  return "<?xml version=\"1.0\"?><Strokes>" + body + "</Strokes>";
}

bool parse(std::string text, std::vector<Stroke>& out) {
  return Screen_Game::parseHintStrokes(&text[0], text.size(), out);
}

Stroke stroke(std::initializer_list<Stamp> samples) {
  Stroke s;
  s.samples = samples;
  return s;
}

Stamp stamp(int frame, float px, float py, float qx, float qy) {
  Stamp s;
  s.frameStamp = frame;
  s.previousPosition = Orvane::Vector2(px, py);
  s.currentPosition = Orvane::Vector2(qx, qy);
  return s;
}

void expectNear(const Orvane::Vector2& actual, float x, float y, const std::string& what) {
  EXPECT_NEAR(actual.x, x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, y, 1e-4f) << what;
}

std::string screenGameHintsFileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int widgetCount(const Orvane::WidgetManager& manager) {
  int n = 0;
  for (Orvane::Widget* w = manager._firstWidget(); w != nullptr; w = manager._nextWidget(w)) ++n;
  return n;
}

// What the overlays and dialogues were pushed with.
struct Push {
  unsigned int name;
  Orvane::PropertyList list;
};

class HintsRecordingScreen : public ProbeScreen {
public:
  HintsRecordingScreen(unsigned int name, std::vector<std::string>& log, std::vector<Push>& pushes)
      : ProbeScreen(name, log), mPushes(pushes) {}
  void loadPropertyList(const Orvane::PropertyList& list) override { mPushes.push_back({mName, list}); }

private:
  std::vector<Push>& mPushes;
};

}  // namespace

class HintsTest : public LevelScreenTest {
protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    // Not a level that teaches digging: its tip would show the hand.
    Zelvo::GameSettings::currentLevelIndex = 5;
  }
  void TearDown() override {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    LevelScreenTest::TearDown();
  }

  Orvane::GameScreen* standIn(unsigned int name) override {
    for (unsigned int recorded : {unsigned(Zelvo::ST_HintBookShowOverlay), unsigned(Zelvo::ST_HintsOverlay),
                                  unsigned(Zelvo::ST_PowerUpOverlay)})
      if (name == recorded) return new HintsRecordingScreen(name, mLog, mPushes);
    return nullptr;
  }

  // The HUD level with `file` as its hint file (none when empty), ready, its title gone.
  OpenLevelScreen& startWith(const std::string& file) {
    if (!file.empty()) mFiles->mFiles[kHintFile] = file;
    OpenLevelScreen& game = start(kHudLevel);
    game.mTitleTime = 0;
    return game;
  }

  // Two strokes near the camera's centre: one sample, then two.
  OpenLevelScreen& startTwoStrokes() {
    return startWith(strokes("<Stroke>" + touch(0, "10 10", "12 10") + "</Stroke><Stroke>" +
                             touch(3, "10 12", "11 12") + touch(4, "11 12", "12 12") + "</Stroke>"));
  }

  bool enabled(int id) const {
    Orvane::Widget* w = mGame->mWidgetMgr->getWidget(id);
    return w != nullptr && w->mEnabled;
  }
  bool visible(int id) const {
    Orvane::Widget* w = mGame->mWidgetMgr->getWidget(id);
    return w != nullptr && w->mVisible;
  }

  std::vector<Push> mPushes;
};

// Only a "Strokes" root is read; strokes without touches, other elements and unreadable or
// non-finite numbers give way, and the caps hold.
TEST_F(HintsTest, TheReaderKeepsWhatItCanUse) {
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += "<Stroke>" + touch(i, "1 1", "2 2") + "</Stroke>";
  std::string longStroke = "<Stroke>";
  for (int i = 0; i < 2701; ++i) longStroke += touch(i, "1 1", "2 2");
  longStroke += "</Stroke>";
  struct Case {
    const char* name;
    std::string text;
    bool read;
    size_t strokes;
    size_t firstSamples;
  };
  const Case cases[] = {
      {"plain", strokes("<Stroke>" + touch(4, "1 2", "3 4") + touch(9, "3 4", "5 6") + "</Stroke>"), true, 1,
       2},
      {"other root", "<Objects><Stroke>" + touch(1, "1 1", "2 2") + "</Stroke></Objects>", false, 0, 0},
      {"not XML", "Strokes Stroke Touch", false, 0, 0},
      {"cut short", "<Strokes><Stroke><Touch FrameStamp=\"1\"", false, 0, 0},
      {"missing attributes", strokes("<Stroke><Touch/></Stroke>"), true, 1, 1},
      {"empty stroke dropped",
       strokes("<Stroke/><Stroke><Note/></Stroke><Stroke>" + touch(1, "1 1", "2 2") + "</Stroke>"), true, 1,
       1},
      {"foreign children", strokes("<Other/><Stroke><Note/>" + touch(1, "1 1", "2 2") + "<Touchy/></Stroke>"),
       true, 1, 1},
      {"no strokes", strokes(""), true, 0, 0},
      {"100 strokes", strokes(hundred), true, 99, 1},
      {"2701 samples", strokes(longStroke), true, 1, 2700},
  };
  for (const Case& c : cases) {
    std::vector<Stroke> out(3);
    EXPECT_EQ(parse(c.text, out), c.read) << c.name;
    if (!c.read) {
      EXPECT_EQ(out.size(), 3u) << c.name << ": a refused file leaves the strokes alone";
      continue;
    }
    ASSERT_EQ(out.size(), c.strokes) << c.name;
    if (c.strokes > 0) {
      EXPECT_EQ(out.front().samples.size(), c.firstSamples) << c.name;
    }
  }

  struct Values {
    const char* name;
    std::string touchText;
    int frame;
    float px, py, qx, qy;
  };
  const Values values[] = {
      {"read", touch(7, "1.5 -2", "3 4.25"), 7, 1.5f, -2, 3, 4.25f},
      {"missing", "<Touch/>", 0, 0, 0, 0, 0},
      {"unreadable", "<Touch FrameStamp=\"x\" PreviousPosition=\"a b\" CurrentPosition=\"\"/>", 0, 0, 0, 0,
       0},
      {"non-finite",
       "<Touch FrameStamp=\"99999999999\" PreviousPosition=\"nan 2\" CurrentPosition=\"3 inf\"/>", 0, 0, 2, 3,
       0},
      {"half a vector", "<Touch FrameStamp=\"3\" PreviousPosition=\"5\" CurrentPosition=\"6 7\"/>", 3, 5, 0,
       6, 7},
  };
  for (const Values& v : values) {
    std::vector<Stroke> out;
    ASSERT_TRUE(parse(strokes("<Stroke>" + v.touchText + "</Stroke>"), out)) << v.name;
    ASSERT_EQ(out.size(), 1u) << v.name;
    const Stamp& s = out[0].samples[0];
    EXPECT_EQ(s.frameStamp, v.frame) << v.name;
    expectNear(s.previousPosition, v.px, v.py, std::string(v.name) + " previous");
    expectNear(s.currentPosition, v.qx, v.qy, std::string(v.name) + " current");
  }
}

// The level load reads the file; a bad file or none leaves the hints off.
TEST_F(HintsTest, TheLevelLoadReadsItsHintFile) {
  struct Case {
    const char* name;
    std::string file;
    bool loaded;
    size_t strokes;
  };
  const Case cases[] = {
      {"two strokes",
       strokes("<Stroke>" + touch(0, "1 1", "2 2") + "</Stroke><Stroke>" + touch(1, "1 1", "2 2") +
               "</Stroke>"),
       true, 2},
      {"none", "", false, 0},
      {"no strokes", strokes("<Stroke/>"), false, 0},
      {"other root", "<Objects/>", false, 0},
  };
  for (const Case& c : cases) {
    mFiles->mFiles.erase(kHintFile);
    OpenLevelScreen& game = startWith(c.file);
    EXPECT_EQ(game.mHintsLoaded, c.loaded) << c.name;
    EXPECT_EQ(game.mStrokes.size(), c.strokes) << c.name;
    EXPECT_EQ(game.mStrokeShown.size(), c.strokes) << c.name;
    game._activateVisualHints();
    EXPECT_EQ(game.mHintReplayRunning, c.loaded) << c.name << ": a replay without strokes does not start";
  }
}

// One sample lasts 1/45 + 0.5 s; the last stroke's labels stay until the frame after its time ran
// out, and the frame after that ends the replay and gives the buttons back.
TEST_F(HintsTest, TheReplayWalksTheStrokesAndEnds) {
  OpenLevelScreen& game = startTwoStrokes();
  EXPECT_FLOAT_EQ(Screen_Game::strokeDuration(game.mStrokes[0]), 1.0f / 45 + 0.5f);
  EXPECT_FLOAT_EQ(Screen_Game::strokeDuration(game.mStrokes[1]), 2.0f / 45 + 0.5f);
  game._activateVisualHints();
  EXPECT_TRUE(game.mIsPaused);
  EXPECT_TRUE(visible(Screen_Game::W_Blocker));
  EXPECT_FALSE(visible(Screen_Game::W_FingerCatcher));
  for (int id : {210, 200, 500, 501}) EXPECT_FALSE(enabled(id)) << id;

  const float dt = 0.3f;
  game._updateVisualHints(dt);
  ASSERT_EQ(game.mStrokeLabels.size(), 2u);
  EXPECT_TRUE(game.mStrokeLabels[0]->mVisible && game.mStrokeLabels[1]->mVisible);
  EXPECT_EQ(game.mStrokeLabels[0]->getWidgetNameAsInt(), 1003);
  EXPECT_EQ(game.mStrokeLabels[1]->getWidgetNameAsInt(), 1103);
  EXPECT_EQ(game.mStrokeLabels[1]->mText, "1");
  game._updateVisualHints(dt);  // 0.6 s: stroke 0 is over, not the last: its labels go
  EXPECT_FALSE(game.mStrokeLabels[0]->mVisible);
  EXPECT_EQ(game.mCurrentStroke, 0u);
  game._updateVisualHints(dt);  // the index moves on
  EXPECT_EQ(game.mCurrentStroke, 1u);
  EXPECT_TRUE(game.mStrokeShown[0]);
  game._updateVisualHints(dt);
  ASSERT_EQ(game.mStrokeLabels.size(), 4u);
  EXPECT_EQ(game.mStrokeLabels[3]->mText, "2");
  game._updateVisualHints(dt);  // 0.6 s: the last stroke is over, its labels stay
  EXPECT_TRUE(game.mStrokeLabels[2]->mVisible);
  game._updateVisualHints(dt);
  EXPECT_EQ(game.mCurrentStroke, 2u);
  EXPECT_TRUE(game.mHintReplayRunning);
  EXPECT_TRUE(game.mStrokeLabels[2]->mVisible);
  game._updateVisualHints(dt);
  EXPECT_FALSE(game.mHintReplayRunning);
  EXPECT_FALSE(game.mStrokeLabels[2]->mVisible || game.mStrokeLabels[3]->mVisible);
  EXPECT_FALSE(game.mIsPaused);
  EXPECT_FALSE(visible(Screen_Game::W_Blocker));
  EXPECT_TRUE(visible(Screen_Game::W_FingerCatcher));
  for (int id : {210, 200, 500, 501}) EXPECT_TRUE(enabled(id)) << id;
}

// A second replay shows the same labels, placed from where the camera is now.
TEST_F(HintsTest, ASecondReplayReusesAndReplacesItsLabels) {
  OpenLevelScreen& game = startTwoStrokes();
  game._activateVisualHints();
  game._updateVisualHints(0.1f);
  ASSERT_EQ(game.mStrokeLabels.size(), 2u);
  const Orvane::Widget_Label* marker = game.mStrokeLabels[0];
  const Orvane::Vector2 before = marker->getLocalPosition();
  const int widgets = widgetCount(*game.mWidgetMgr);
  game._deActivateVisualHints();

  const Orvane::Vector2 view = game.mCamera->getSize();
  game.mCamera->setPosition(game.mCamera->getPosition() + Orvane::Vector2(view.x / 4, view.y / 8));
  game._activateVisualHints();
  game._updateVisualHints(0.1f);
  ASSERT_EQ(game.mStrokeLabels.size(), 2u);
  EXPECT_EQ(game.mStrokeLabels[0], marker);
  EXPECT_EQ(widgetCount(*game.mWidgetMgr), widgets);
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  EXPECT_NEAR(marker->getLocalPosition().x, before.x - screen.x / 4, 1e-3f);
  EXPECT_NEAR(marker->getLocalPosition().y, before.y + screen.y / 8, 1e-3f);
  EXPECT_TRUE(marker->mVisible);
}

// The first sample's point, 10 pixels up, from the camera's centre and view size.
TEST_F(HintsTest, LabelsStandAboveTheStrokesStart) {
  OpenLevelScreen& game = startTwoStrokes();
  game.mCamera->setPosition(Orvane::Vector2(12, 10));
  game.mCamera->setSize(Orvane::Vector2(8, 12));
  game._activateVisualHints();
  game._updateVisualHints(0.1f);
  ASSERT_EQ(game.mStrokeLabels.size(), 2u);
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  // Point (12, 10) is the camera's centre.
  for (const Orvane::Widget_Label* label : game.mStrokeLabels)
    expectNear(label->getLocalPosition(), screen.x / 2, screen.y / 2 - 10, "label");
}

// The strips of a three-sample stroke: mitred joints, ends half-way to the neighbours' midpoints,
// a tapered tip, revealed at 45 samples a second; a dot after a pause of more than four frames.
TEST_F(HintsTest, AStrokesStripsAndDots) {
  const Stroke s = stroke({stamp(0, 0, 0, 2, 0), stamp(5, 2, 0, 2, 2), stamp(9, 2, 2, 4, 2)});
  std::vector<Orvane::Vector2> verts;
  std::vector<Orvane::Vector2> dots;
  Screen_Game::strokeGeometry(s, 1.0f, -1, verts, dots);
  const float r = std::sqrt(0.5f);
  // The last joint's mitre is the unit sum of (-r, r) and (0, 1).
  const float mx = -r / std::sqrt(r * r + (1 + r) * (1 + r));
  const float my = (1 + r) / std::sqrt(r * r + (1 + r) * (1 + r));
  const float expected[12][2] = {
      {0, -1},
      {0, 1},
      {1.5f, -0.5f},
      {1.5f, 1.5f},
      {1.5f, -0.5f},
      {1.5f, 1.5f},
      {2.5f + r, 1.5f - r},
      {2.5f - r, 1.5f + r},
      {2.5f + r, 1.5f - r},
      {2.5f - r, 1.5f + r},
      {4 - 0.2f * mx, 2 - 0.2f * my},
      {4 + 0.2f * mx, 2 + 0.2f * my},
  };
  ASSERT_EQ(verts.size(), 12u);
  for (size_t i = 0; i < 12; ++i)
    expectNear(verts[i], expected[i][0], expected[i][1], "vertex " + std::to_string(i));
  ASSERT_EQ(dots.size(), 1u) << "a gap of 5 frames gets a dot, one of 4 none";
  expectNear(dots[0], 2, 2, "dot");

  struct Reveal {
    float time;
    size_t verts;
  };
  for (const Reveal& c :
       {Reveal{0, 4}, Reveal{0.5f / 45, 4}, Reveal{1.5f / 45, 8}, Reveal{2.5f / 45, 12}, Reveal{1, 12}}) {
    Screen_Game::strokeGeometry(s, 1.0f, c.time, verts, dots);
    EXPECT_EQ(verts.size(), c.verts) << "at " << c.time;
  }

  // One sample: one strip, its end a fifth of its start.
  Screen_Game::strokeGeometry(stroke({stamp(0, 0, 0, 0, 3)}), 0.7f, -1, verts, dots);
  ASSERT_EQ(verts.size(), 4u);
  expectNear(verts[0], 0.7f, 0, "start");
  expectNear(verts[1], -0.7f, 0, "start");
  expectNear(verts[2], 0.14f, 3, "tip");
  expectNear(verts[3], -0.14f, 3, "tip");
  EXPECT_TRUE(dots.empty());
}

// Drawn for real: the wide band, the narrow core, each pass's strips in one draw, and the texture
// environment back to modulation in the cache and in GL.
TEST_F(HintsTest, TheStrokeDrawsItsTwoColours) {
  OpenLevelScreen& game = startTwoStrokes();
  // 8 pixels a world unit; the stroke runs level through the centre, row 48.
  game.mCamera->setPosition(Orvane::Vector2(12, 10));
  game.mCamera->setSize(Orvane::Vector2(8, 12));
  game.mStrokes.assign(1, stroke({stamp(0, 8, 10, 12, 10), stamp(1, 12, 10, 16, 10)}));
  game.mStrokeShown.assign(1, false);
  game._activateVisualHints();
  game.mStrokeTime = 0.1f;
  const ZelvoPlatform::Image image = drawPass(game, 1);
  struct Probe {
    const char* name;
    int x, y;
    int r, g, b;
  };
  const Probe probes[] = {
      {"core", 24, 48, 137, 199, 91},
      {"band above", 24, 44, 251, 241, 1},
      {"band below", 24, 51, 251, 241, 1},
      {"outside", 24, 38, 0, 0, 0},
  };
  for (const Probe& p : probes) {
    const uint8_t* px = image.at(p.x, p.y);
    EXPECT_NEAR(px[0], p.r, 3) << p.name;
    EXPECT_NEAR(px[1], p.g, 3) << p.name;
    EXPECT_NEAR(px[2], p.b, 3) << p.name;
  }
  EXPECT_EQ(Orvane::GraphicsGL::getState().mTextures[0].mEnvMode, Orvane::VCBM_MODULATE);
  GLint mode = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  EXPECT_EQ(mode, GL_MODULATE);

  Orvane::GLCalls::beginCounting(false);
  game._drawStroke(game.mStrokes[0], 0, -1);
  const unsigned draws = Orvane::GLCalls::counts().drawCalls;
  Orvane::GLCalls::endCounting();
  EXPECT_EQ(draws, 2u) << "one draw a pass";
}

// Without the label templates there are no labels, but the stroke still draws.
TEST_F(HintsTest, MissingTemplatesOnlyLoseTheLabels) {
  std::string layout =
      screenGameHintsFileText(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Data/SN_Game.xml");
  for (const char* id : {"id=\"1002\"", "id=\"1102\""}) {
    const size_t at = layout.find(id);
    ASSERT_NE(at, std::string::npos);
    const size_t start = layout.rfind("<Widget", at);
    layout.erase(start, layout.find("/>", at) + 2 - start);
  }
  serveLayout("/Zelvo/Data/SN_Game.xml", layout);
  OpenLevelScreen& game = startTwoStrokes();
  game._activateVisualHints();
  game._updateVisualHints(0.1f);
  EXPECT_TRUE(game.mStrokeLabels.empty());
  Orvane::GLCalls::beginCounting(false);
  game.draw(1);
  const unsigned draws = Orvane::GLCalls::counts().drawCalls;
  Orvane::GLCalls::endCounting();
  EXPECT_GE(draws, 2u);
}

// The draw's portal check stops a running replay once and gives the buttons back; after a win it
// leaves the buttons the win took away, and a lost level ends the replay.
TEST_F(HintsTest, TheGoalOrTheLossEndsTheReplay) {
  struct Case {
    const char* name;
    bool replay;
    bool won;
    bool lost;
    bool portalFull;
    bool buttonsAfter;
  };
  const Case cases[] = {
      {"portal filled during the replay", true, false, false, true, true},
      {"portal filled after a win", false, true, false, true, false},
      {"portal not full", true, false, false, false, false},
      {"level lost during the replay", true, false, true, false, true},
  };
  for (const Case& c : cases) {
    OpenLevelScreen& game = startTwoStrokes();
    ASSERT_FALSE(game.mWorld->mPortals.empty()) << c.name;
    ASSERT_FALSE(game.mWorld->mPortals.front()->mDoors.empty()) << c.name;
    if (c.replay) game._activateVisualHints();
    if (c.won) game._gameWon();
    if (c.lost) game._gameLost();
    game.mWorld->mPortals.front()->mDoors.front()->mWaterFull = c.portalFull;
    game._checkGoalReached();
    EXPECT_EQ(game.mGoalReachedSeen, c.portalFull) << c.name;
    EXPECT_EQ(game.mHintReplayRunning, c.replay && !c.portalFull && !c.lost) << c.name;
    for (int id : {200, 500, 501}) EXPECT_EQ(enabled(id), c.buttonsAfter) << c.name << " " << id;
  }
}

// The hand moves onto its button in 0.25 s and back in 1/12 s, with a cosine ease.
TEST_F(HintsTest, TheHandTapsItsButton) {
  OpenLevelScreen& game = startTwoStrokes();
  game.showTutorial(ZC::TT_HINTS);
  game.update(1.0f / 60, true);
  ASSERT_NE(game.mHandWidget, nullptr);
  ASSERT_TRUE(game.mHandWidget->mVisible);
  const Orvane::Widget* button = game.mWidgetMgr->getWidget(Screen_Game::W_Hints);
  expectNear(game.mTipFrom, button->getLocalPosition().x + game.mHandWidget->getSize().x / 2,
             button->getLocalPosition().y + game.mHandWidget->getSize().y / 2, "on the button");
  expectNear(game.mTipTo, game.mTipFrom.x - 5, game.mTipFrom.y - 5, "lifted");
  game.mHandPhase = 0;
  game.mHandDirection = 1;
  struct Step {
    float dt;
    float ease;  // 0 at mTipTo, 1 on the button
    int direction;
  };
  const Step steps[] = {
      {0.125f, 0.5f, 1}, {0.125f, 1, -3}, {1.0f / 24, 0.5f, -3}, {1.0f / 24, 0, 1}, {0.25f, 1, -3},
  };
  for (const Step& s : steps) {
    game._updateHandAnimation(s.dt);
    const Orvane::Vector2 at = game.mTipTo + (game.mTipFrom - game.mTipTo) * s.ease;
    expectNear(game.mHandWidget->getLocalPosition(), at.x, at.y, "hand");
    EXPECT_EQ(game.mHandDirection, s.direction);
  }
}

// Types 1 and 4 point the hand at their button once the title has gone; the others only note
// the tip. Tapping the button's way back restores the level's controls.
TEST_F(HintsTest, ButtonTutorials) {
  struct Case {
    ZC::TutorialType type;
    bool tutorial;
    int button;
  };
  const Case cases[] = {{ZC::TT_POWERUPS, false, 0},
                        {ZC::TT_MAGNET, true, 501},
                        {ZC::TT_PREFILL, false, 0},
                        {ZC::TT_IMMUNITY, false, 0},
                        {ZC::TT_HINTS, true, 500}};
  for (const Case& c : cases) {
    OpenLevelScreen& game = startTwoStrokes();
    game.mTitleTime = 1;
    const std::string layoutCaption = game.label(Screen_Game::W_TutorialCaption)->mText;
    game.showTutorial(c.type);
    EXPECT_EQ(game.mTutorialType, int(c.type));
    EXPECT_EQ(game.mIsTutorial, c.tutorial) << c.type;
    game._goTutorial();
    EXPECT_FALSE(game.mHandWidget->mVisible) << c.type << ": not while the title shows";
    game.mTitleTime = 0;
    game._goTutorial();
    EXPECT_EQ(game.mHandWidget->mVisible, c.tutorial) << c.type;
    EXPECT_EQ(visible(Screen_Game::W_TutorialBlocker), c.tutorial) << c.type;
    EXPECT_EQ(visible(Screen_Game::W_FingerCatcher), !c.tutorial) << c.type;
    if (!c.tutorial) continue;
    for (int id : {200, 210, 500, 501}) EXPECT_EQ(enabled(id), id == c.button) << c.type << " " << id;
    EXPECT_EQ(game.mWidgetMgr->getWidget(c.button)->getLayer(), 11);
    EXPECT_EQ(game.label(Screen_Game::W_TutorialCaption)->mText,
              c.type == ZC::TT_HINTS ? Orvane::TextManager::getString("HINTS_FIRST_TAP") : layoutCaption);
    game._backTutorial();
    EXPECT_FALSE(game.mIsTutorial);
    EXPECT_TRUE(visible(Screen_Game::W_FingerCatcher));
    for (int id : {200, 210, 500, 501}) EXPECT_TRUE(enabled(id)) << id;
    EXPECT_FALSE(visible(Screen_Game::W_TutorialBlocker) || visible(Screen_Game::W_TutorialCaption));
    EXPECT_FALSE(game.mHandWidget->mVisible);
  }
}

// On the title's first frame: every third loss opens the hint book on the hints tip the first
// time, and offers the hints in a dialogue after that; other counts and bonus levels do nothing.
TEST_F(HintsTest, TheTitlePromptsForHints) {
  ASSERT_NO_FATAL_FAILURE(loadShippedDatabase());
  struct Case {
    const char* name;
    int fails;
    int setting;  // -1: no row
    bool bonus;
    unsigned int pushed;  // 0: nothing
    int settingAfter;
  };
  const Case cases[] = {
      {"third loss, tip unseen", 3, 0, false, Zelvo::ST_HintBookShowOverlay, 1},
      {"sixth loss, tip unseen", 6, 0, false, Zelvo::ST_HintBookShowOverlay, 1},
      {"third loss, tip seen", 3, 1, false, Zelvo::ST_Dialogue, 1},
      {"third loss, no row", 3, -1, false, Zelvo::ST_Dialogue, -1},
      {"second loss", 2, 0, false, 0, 0},
      {"no loss", 0, 0, false, 0, 0},
      {"bonus level", 3, 0, true, 0, 0},
  };
  const std::string where = std::string(ZC::SettingsColumns[0]) + " = ?";
  auto setting = [&]() {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, ZC::SettingsColumns[1], "Settings", where, "",
                                 Orvane::SQLBindings{"UsedHintsTutorial"});
    return row.next() ? row.getIntAtIndex(0) : -1;
  };
  for (const Case& c : cases) {
    Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                           "DELETE FROM Settings WHERE Name = 'UsedHintsTutorial'");
    if (c.setting >= 0)
      Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                             "INSERT INTO Settings (Name, Value) VALUES (?, ?)",
                                             Orvane::SQLBindings{"UsedHintsTutorial", c.setting});
    OpenLevelScreen& game = startTwoStrokes();
    game.mWorld->mIsBonusLevel = c.bonus;
    game.mFailCount = c.fails;
    mPushes.clear();
    MessageLog analytics(Zelvo::MSG_ANALYTICS_EVENT);
    game.mTitleTime = Screen_Game::TITLE_DURATION;
    game._updateTitleWidgets(1.0f / 60);
    settle();
    // The bench makes real dialogues; the hint book is recorded.
    const auto* dialogue = screen<Zelvo::Screen_Dialogue>(Zelvo::ST_Dialogue);
    const bool book = !mPushes.empty();
    EXPECT_EQ(dialogue != nullptr, c.pushed == Zelvo::ST_Dialogue) << c.name;
    EXPECT_EQ(book, c.pushed == Zelvo::ST_HintBookShowOverlay) << c.name;
    if (book) {
      ASSERT_EQ(mPushes.size(), 1u) << c.name;
      EXPECT_EQ(mPushes[0].name, unsigned(Zelvo::ST_HintBookShowOverlay)) << c.name;
      EXPECT_EQ(mPushes[0].list["TipType"].asInt(), 4) << c.name;
    }
    EXPECT_EQ(setting(), c.settingAfter) << c.name;
    EXPECT_EQ(analytics.mCount, dialogue != nullptr ? 1 : 0) << c.name;
    if (dialogue != nullptr) {
      EXPECT_EQ(dialogue->mID, Zelvo::DID_TutorialHints);
      EXPECT_EQ(dialogue->mDialogueType, 7);
      EXPECT_EQ(dialogue->mHeader, "");
      EXPECT_EQ(dialogue->mBody, Orvane::TextManager::getString("HINTS_LOST_THREETIME"));
      EXPECT_EQ(analytics.mLists[0]["method"].asString(), "is_need_hits");
      EXPECT_EQ(analytics.mLists[0]["button_pressed"].asString(), "NONE");
      EXPECT_EQ(analytics.mLists[0]["from_location"].asString(), "screen_game");
    }
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
  }
}

// Saying no to a dialogue starts both counts again.
TEST_F(HintsTest, NoToTheDialogueResetsTheCounts) {
  OpenLevelScreen& game = startTwoStrokes();
  game.mFailCount = 3;
  game.mWinReplayCount = 2;
  Orvane::PropertyList answer;
  answer.setValueForKey("ID", Orvane::Property(Zelvo::DID_TutorialHints));
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_DIALOGUE_NO, answer));
  EXPECT_EQ(game.mFailCount, 0);
  EXPECT_EQ(game.mWinReplayCount, 0);
}

// Before a hint cut-in the replay stops and the title goes at once.
TEST_F(HintsTest, TheCutinsImageStopsTheReplayAndTheTitle) {
  OpenLevelScreen& game = startTwoStrokes();
  game._activateVisualHints();
  game.mTitleTime = 2;
  game.label(Screen_Game::W_Title)->mVisible = true;
  game._showHintImageAnim();
  EXPECT_FALSE(game.mHintReplayRunning);
  EXPECT_EQ(game.mTitleTime, 0);
  EXPECT_FALSE(visible(Screen_Game::W_Title));
}

// The hint cut-in's end starts the replay over the frozen level; without strokes the level plays
// on. The replay cut-in of the free-hint button starts it again.
TEST_F(HintsTest, TheHintCutinHandsOverToTheReplay) {
  struct Case {
    const char* name;
    bool strokes;
  };
  for (const Case& c : {Case{"with strokes", true}, Case{"without a hint file", false}}) {
    mFiles->mFiles.erase(kHintFile);
    OpenLevelScreen& game = c.strokes ? startTwoStrokes() : startWith("");
    game.setPropsHasUseAtIndex(ZC::PT_HITS);
    game.showFreeButton();
    game.showCutinAnimaiton({ZC::PT_HITS});
    for (int i = 0; i < 60 && !game.mCutinStarted[ZC::PT_HITS]; ++i) game._updateCutin(1.0f / 60);
    ASSERT_TRUE(game.mCutinStarted[ZC::PT_HITS]) << c.name;
    Orvane::AnimationCallbackParameters done = {nullptr, -1, Orvane::AET_Finished};
    game._animationPowerupCallback1(&done);
    EXPECT_EQ(game.mHintReplayRunning, c.strokes) << c.name;
    EXPECT_EQ(game.mIsPaused, c.strokes) << c.name;
    EXPECT_FALSE(game.mCutinHoldsPause) << c.name;
    EXPECT_EQ(visible(Screen_Game::W_Blocker), c.strokes) << c.name;
    EXPECT_TRUE(visible(Screen_Game::W_FreeHint)) << c.name;
    EXPECT_NE(enabled(Screen_Game::W_FreeHint), c.strokes) << c.name;
    if (!c.strokes) continue;
    while (game.mHintReplayRunning) game._updateVisualHints(0.3f);
    EXPECT_TRUE(enabled(Screen_Game::W_FreeHint));
    EXPECT_FALSE(visible(Screen_Game::W_Hints));
    game._replayHintCutin();
    ASSERT_TRUE(game.mCutinStarted[ZC::PT_HITS]);
    game._animationPowerupCallback1(&done);
    EXPECT_TRUE(game.mHintReplayRunning);
    EXPECT_EQ(game.mCurrentStroke, 0u);
  }
}

}  // namespace ZelvoTest
