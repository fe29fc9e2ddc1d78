// The demo offer: what it asks of the shell and when, how the download's messages move it
// between offer and download, how it leaves, and the widgets' way in and out.
#include "screens/meta/Screen_RillmoorDemo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "MetaScreenFixture.h"
#include "ScreenManagement/BroadcastManager.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_RillmoorDemo;

// Puts the demo-offer screen on the stack and plays both the user and the shell: presses go into
// its event handler, answers into its message handler, and what it sends out is counted in
// mMessages. The usual path is to open, press download, answer the network query, then report
// progress or a failure. Leaving shows up as a change of the screen stack once it has settled. The
// download flag and the current language are shared state outside the screen, so they are reset or
// restored around each test. The static helpers look the screen up on every call and therefore
// need it on the stack.
class RillmoorDemoTest : public MetaScreenTest {
protected:
  void SetUp() override {
    MetaScreenTest::SetUp();
    Zelvo::downloading = false;
    mEntryLanguage = Orvane::TextManager::mCurrentLanguage;
  }
  void TearDown() override {
    Orvane::TextManager::mCurrentLanguage = mEntryLanguage;
    Zelvo::downloading = false;
    MetaScreenTest::TearDown();
  }
  // The dialogue and the game transition are replaced by recorders, so a test can read the
  // properties they were opened with. Other names go to the base fixture.
  Orvane::GameScreen* standIn(unsigned int name) override {
    if (name == Zelvo::ST_Dialogue || name == Zelvo::ST_GameTransition) return new RecordedScreen(name, mLog);
    return MetaScreenTest::standIn(name);
  }
  // Pushed alone, as the hub does, with its layout loaded and no animation left.
  Screen_RillmoorDemo* open(bool settleAnimations = true) {
    push({Zelvo::ST_RillmoorDemo});
    // 0.6 seconds outlasts the 0.5 second entry animations, so widgets are at rest afterwards.
    // Tests that study the animations pass false.
    if (settleAnimations) run(0.6f);
    // Drops whatever was sent while opening, so that counts in the tests start from zero.
    mMessages.clear();
    return demo();
  }
  static Screen_RillmoorDemo* demo() { return screen<Screen_RillmoorDemo>(Zelvo::ST_RillmoorDemo); }
  static Orvane::Widget* widget(int id) { return demo()->mWidgetMgr->getWidget(id); }
  // A widget that is missing from the layout counts as not visible.
  static bool visible(int id) { return widget(id) != nullptr && widget(id)->mVisible; }
  // The cast is unchecked, so the layout must give this id a progress bar.
  static Orvane::Widget_ProgressBar* bar() {
    return static_cast<Orvane::Widget_ProgressBar*>(widget(Screen_RillmoorDemo::W_Progress));
  }
  static void press(int widgetId) {
    const Orvane::Widget::WidgetActionRet ret = {true, 0, 0, 0, 0};
    demo()->handleEvent(widgetId, ret, nullptr);
  }
  // Returns what the screen's handler returned, which tells whether it took the message. The other
  // senders ignore this.
  static bool send(int id, const Orvane::PropertyList& keys = Orvane::PropertyList()) {
    return demo()->messageRx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, keys));
  }
  static void answerNetwork(int connected) {
    Orvane::PropertyList keys;
    keys.setValueForKey(Zelvo::KEY_IS_CONNECTED, Orvane::Property(connected));
    send(Zelvo::MSG_NETWORK_STATUS, keys);
  }
  static void progress(float value) {
    Orvane::PropertyList keys;
    keys.setValueForKey(Zelvo::KEY_DOWNLOAD_PROGRESS, Orvane::Property(value));
    send(Zelvo::MSG_DEMO_DOWNLOAD_PROGRESS, keys);
  }
  // Both steps are needed: the press only asks about the network, and the download request is sent
  // on a positive answer.
  void startDownload() {
    press(Screen_RillmoorDemo::W_Download);
    answerNetwork(1);
  }

  // Only a starting value. SetUp overwrites it with the language in force before the test.
  Orvane::Language mEntryLanguage = Orvane::ENGLISH_NTSC;
};

TEST_F(RillmoorDemoTest, TheLayoutLoadsWithTheDownloadWidgetsHidden) {
  Screen_RillmoorDemo* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->mHasEntered);
  for (int id : {0, 1, 2, 4, 5, 7}) EXPECT_TRUE(visible(id)) << id;
  EXPECT_FALSE(visible(Screen_RillmoorDemo::W_Progress));
  EXPECT_FALSE(visible(Screen_RillmoorDemo::W_Spinner));
  // One animation per widget of the layout.
  int widgets = 0;
  // Ids may have gaps, so the loop goes up to and including the highest one and counts those that
  // have a widget.
  for (int id = 0; id <= screen->mWidgetMgr->getHighestId(); ++id) widgets += widget(id) != nullptr ? 1 : 0;
  EXPECT_EQ(static_cast<int>(screen->mTransitions.size()), widgets);
}

TEST_F(RillmoorDemoTest, EachWidgetGetsItsKindOfAnimation) {
  // Opened without running the entry, so the animations are still in place and marked as entering.
  Screen_RillmoorDemo* screen = open(false);
  typedef std::vector<Screen_RillmoorDemo::TransitionType> Types;
  const struct {
    int id;
    Types types;
  } cases[] = {
      {Screen_RillmoorDemo::W_Fade, {Screen_RillmoorDemo::TT_FADE}},
      {Screen_RillmoorDemo::W_Picture, {Screen_RillmoorDemo::TT_SLIDE}},
      {Screen_RillmoorDemo::W_Body, {Screen_RillmoorDemo::TT_FADE}},
      {Screen_RillmoorDemo::W_Download, {Screen_RillmoorDemo::TT_SLIDE}},
      {Screen_RillmoorDemo::W_Badge, {Screen_RillmoorDemo::TT_FADE, Screen_RillmoorDemo::TT_SCALE}},
      {Screen_RillmoorDemo::W_Spinner, {Screen_RillmoorDemo::TT_SLIDE}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // The map is keyed by widget pointer, not id. find() is used because operator[] would quietly
    // insert an empty entry for a widget without an animation.
    auto found = screen->mTransitions.find(widget(c.id));
    ASSERT_NE(found, screen->mTransitions.end());
    EXPECT_EQ(found->second.types, c.types);
    EXPECT_FLOAT_EQ(found->second.duration, 0.5f);
    EXPECT_TRUE(found->second.entering);
  }
  // The body's text colour is captured; a label without a background keeps colorA black.
  const auto& body = screen->mTransitions[widget(Screen_RillmoorDemo::W_Body)];
  EXPECT_EQ(body.colorA, Orvane::Color(0, 0, 0, 255));
  EXPECT_EQ(body.colorB, Orvane::Color(40, 40, 60, 255));
}

TEST_F(RillmoorDemoTest, WidgetsComeInOverHalfASecond) {
  Screen_RillmoorDemo* screen = open(false);
  ASSERT_NE(screen, nullptr);
  // Every animation from its start, then a frame of half its length: p = 0.5 for every widget.
  for (auto& entry : screen->mTransitions) entry.second.timeLeft = entry.second.duration;
  // Home is the widget's resting place and away the point it slides in from. Both are read from
  // the transition, so the check does not depend on the layout's numbers.
  Orvane::Widget* download = widget(Screen_RillmoorDemo::W_Download);
  const Orvane::Vector2 home = screen->mTransitions[download].homePos;
  const Orvane::Vector2 away = screen->mTransitions[download].awayPos;
  frame(0.25f);
  auto* body = static_cast<Orvane::Widget_Label*>(widget(Screen_RillmoorDemo::W_Body));
  // With 0.25 of 0.5 seconds left, every channel is at half its captured value: 40 gives 20, 60
  // gives 30, and the alpha 255 gives 127.5, rounded to 128.
  EXPECT_EQ(body->mTextColor, Orvane::Color(20, 20, 30, 128));
  // The slide is eased, not linear: 1 - cos(45 degrees) is about 0.293, so halfway through the
  // time the button is only some 29 percent of the way out from home.
  const float k = 1.0f - std::cos(0.5f * 1.5707963f);
  EXPECT_NEAR(download->getLocalPosition().x, home.x + (away.x - home.x) * k, 0.01f);
  EXPECT_NEAR(widget(Screen_RillmoorDemo::W_Badge)->getLocalScale().x, 0.75f, 1e-4f);
  // Longer than the 0.25 seconds left, so every animation finishes and the values must be exactly
  // the resting ones.
  run(0.3f);
  EXPECT_NEAR(download->getLocalPosition().x, home.x, 1e-3f);
  EXPECT_EQ(body->mTextColor, Orvane::Color(40, 40, 60, 255));
  EXPECT_NEAR(widget(Screen_RillmoorDemo::W_Badge)->getLocalScale().x, 1.0f, 1e-4f);
}

// The function is static and needs no open screen. On a width of 100, x below 45 leaves to the
// left and above 55 to the right, with y kept. Between them, limits included, y decides: above the
// middle goes to the top, the rest to the bottom. The target lies one full widget size outside, so
// (44.9, 30) goes to (-10, 30), and (50, 100) on a height of 200 goes to (50, 220).
TEST_F(RillmoorDemoTest, AWidgetWaitsBeyondTheNearestSide) {
  const Orvane::Vector2 screenSize(100, 200);
  const Orvane::Vector2 size(10, 20);
  const struct {
    const char* name;
    Orvane::Vector2 at;
    Orvane::Vector2 away;
  } cases[] = {
      {"left", {44.9f, 30}, {-10, 30}},
      {"right", {55.1f, 30}, {110, 30}},
      {"exactly 0.45 goes vertically", {45, 30}, {45, -20}},
      {"exactly 0.55 goes vertically", {55, 150}, {55, 220}},
      {"top half", {50, 99}, {50, -20}},
      {"exactly half way comes from below", {50, 100}, {50, 220}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Orvane::Vector2 away = Screen_RillmoorDemo::awayPosition(c.at, size, screenSize);
    EXPECT_FLOAT_EQ(away.x, c.away.x);
    EXPECT_FLOAT_EQ(away.y, c.away.y);
  }
}

// Repeated presses each send a query, but repeated positive answers start only one download,
// because the first one marks it as requested.
TEST_F(RillmoorDemoTest, TheDownloadButtonChecksTheNetworkFirst) {
  open();
  press(Screen_RillmoorDemo::W_Download);
  press(Screen_RillmoorDemo::W_Download);
  EXPECT_EQ(mMessages.count(Zelvo::MSG_QUERY_NETWORK), 2);
  EXPECT_EQ(mMessages.count(Zelvo::MSG_DOWNLOAD_DEMO_ASSET), 0);
  answerNetwork(1);
  answerNetwork(1);
  ASSERT_EQ(mMessages.count(Zelvo::MSG_DOWNLOAD_DEMO_ASSET), 1);
  EXPECT_EQ((*mMessages.first(Zelvo::MSG_DOWNLOAD_DEMO_ASSET))[Zelvo::KEY_ASSET_NAME].asString(),
            "Rillmoor-Demo-Content");
  EXPECT_TRUE(demo()->mDownloadRequested);
  EXPECT_TRUE(Zelvo::downloading);
  // The button gives way to the bar and the spinner as soon as the download is requested, before
  // any progress arrives.
  EXPECT_FALSE(visible(Screen_RillmoorDemo::W_Download));
  EXPECT_TRUE(visible(Screen_RillmoorDemo::W_Progress));
  EXPECT_TRUE(visible(Screen_RillmoorDemo::W_Spinner));
}

TEST_F(RillmoorDemoTest, NoNetworkShowsTheOkDialogueAndStaysOnOffer) {
  open();
  press(Screen_RillmoorDemo::W_Download);
  answerNetwork(0);
  // The dialogue is pushed on top of the offer, which stays on the stack, and it can be read only
  // once the stack has settled.
  settle();
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{Zelvo::ST_RillmoorDemo, Zelvo::ST_Dialogue}));
  auto* dialogue = recorded(Zelvo::ST_Dialogue);
  ASSERT_NE(dialogue, nullptr);
  EXPECT_EQ(dialogue->mProperties["DialogueType"].asInt(), 1);
  // The expected texts are looked up by key as well, so the test holds for whichever language is
  // current.
  EXPECT_EQ(dialogue->mProperties["Header"].asString(), Orvane::TextManager::getString("WHOOPS"));
  EXPECT_EQ(dialogue->mProperties["Body"].asString(), Orvane::TextManager::getString("ERROR_NETWORK"));
  EXPECT_EQ(mMessages.count(Zelvo::MSG_DOWNLOAD_DEMO_ASSET), 0);
  EXPECT_FALSE(demo()->mDownloadRequested);
  EXPECT_TRUE(visible(Screen_RillmoorDemo::W_Download));
}

TEST_F(RillmoorDemoTest, OnlyExactlyFullProgressLeavesForTheDemoLevel) {
  open();
  startDownload();
  for (float value : {0.25f, 0.5f, 0.999f}) {
    SCOPED_TRACE(value);
    progress(value);
    // Settling after each value gives a wrongly requested screen change time to show up. Even
    // 0.999 must leave the offer alone on the stack.
    settle();
    EXPECT_FLOAT_EQ(bar()->mValue, value);
    EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_RillmoorDemo});
  }
  progress(1.0f);
  settle();
  // The transition replaces the offer instead of covering it, so it is the only screen left.
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_GameTransition});
  EXPECT_EQ(recorded(Zelvo::ST_GameTransition)->mProperties["UnloadCharacters"].asInt(), 1);
}

TEST_F(RillmoorDemoTest, AFailedDownloadCanBeAskedForAgain) {
  open();
  startDownload();
  // Moves the bar off zero first, so that the check for zero after the failure proves a reset.
  progress(0.4f);
  send(Zelvo::MSG_DEMO_DOWNLOAD_FAILED);
  EXPECT_TRUE(visible(Screen_RillmoorDemo::W_Download));
  EXPECT_FALSE(visible(Screen_RillmoorDemo::W_Progress));
  EXPECT_FALSE(visible(Screen_RillmoorDemo::W_Spinner));
  EXPECT_FLOAT_EQ(bar()->mValue, 0.0f);
  EXPECT_FALSE(Zelvo::downloading);
  EXPECT_FALSE(demo()->mDownloadRequested);
  // Works only because the failure cleared the requested mark. Otherwise the network answer would
  // be ignored and the count would stay at one.
  startDownload();
  EXPECT_EQ(mMessages.count(Zelvo::MSG_DOWNLOAD_DEMO_ASSET), 2);
}

TEST_F(RillmoorDemoTest, TheScreenHandlesOnlyItsThreeAnswers) {
  open();
  const struct {
    int id;
    bool handled;
  } cases[] = {{Zelvo::MSG_NETWORK_STATUS, true},       {Zelvo::MSG_DEMO_DOWNLOAD_PROGRESS, true},
               {Zelvo::MSG_DEMO_DOWNLOAD_FAILED, true}, {Zelvo::MSG_DEMO_DOWNLOAD_STATE, false},
               {Zelvo::MSG_QUERY_NETWORK, false},       {Zelvo::MSG_STOP_DOWNLOADS, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Orvane::PropertyList keys;
    // Every message carries the same small progress value. It is below 1, so the progress message
    // does not make the screen leave in the middle of the loop.
    keys.setValueForKey(Zelvo::KEY_DOWNLOAD_PROGRESS, Orvane::Property(0.1f));
    EXPECT_EQ(send(c.id, keys), c.handled);
  }
  // The network answer without a connection opened the dialogue: let it arrive before the end.
  settle();
}

TEST_F(RillmoorDemoTest, TheSpinnerTurnsTwoDegreesPerUpdateWhileDownloading) {
  open();
  Orvane::Widget* spinner = widget(Screen_RillmoorDemo::W_Spinner);
  const float before = spinner->getLocalAngle();
  // A frame before the download starts must not turn the spinner.
  frame(0.1f);
  EXPECT_FLOAT_EQ(spinner->getLocalAngle(), before);
  startDownload();
  // The two frames differ fifty-fold in length but must add one step each, since the turn depends
  // on the number of updates and not on the time passed.
  frame(0.01f);
  frame(0.5f);
  EXPECT_NEAR(spinner->getLocalAngle() - before, 2 * Screen_RillmoorDemo::SPINNER_STEP, 1e-5f);
}

// Covers the close button and the back key in mixed order. The first starts the exit, and the
// second arrives while the screen is still leaving and must change nothing.
TEST_F(RillmoorDemoTest, ClosingStopsTheDownloadOnceAndReturnsToTheHub) {
  const struct {
    const char* name;
    bool backFirst;
    bool backSecond;
  } cases[] = {
      {"close twice", false, false}, {"close then back", false, true}, {"back then close", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening also clears the recorded messages, so the single stop message expected below is
    // counted per case.
    open();
    startDownload();
    auto leave = [](bool back) {
      if (back)
        demo()->backKeyPressed();
      else
        press(Screen_RillmoorDemo::W_Close);
    };
    leave(c.backFirst);
    // Leaving reuses the entry animations: each is switched to the outward direction and starts
    // again with its full duration.
    for (const auto& entry : demo()->mTransitions) {
      EXPECT_FALSE(entry.second.entering);
      EXPECT_FLOAT_EQ(entry.second.timeLeft, entry.second.duration);
    }
    leave(c.backSecond);
    EXPECT_EQ(mMessages.count(Zelvo::MSG_STOP_DOWNLOADS), 1);
    settle();
    EXPECT_EQ(stackNames(), (std::vector<unsigned int>{Zelvo::ST_MenuBackground, Zelvo::ST_Hub}));
    // Only the failure message clears it.
    EXPECT_TRUE(Zelvo::downloading);
    // Reset by hand, since otherwise the next case would open with a download apparently still
    // running.
    Zelvo::downloading = false;
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// English and Dutch give an empty code, and Castilian shares the code of the other Spanish. The
// function reads only the current language, so no screen is opened.
TEST_F(RillmoorDemoTest, ThePictureLanguage) {
  const struct {
    Orvane::Language language;
    std::string code;
  } cases[] = {{Orvane::ENGLISH_NTSC, ""},
               {Orvane::DUTCH, ""},
               {Orvane::CASTILIANSPANISH, Orvane::TextManager::getISOCodeForLanguage(Orvane::SPANISH_NTSC)},
               {Orvane::SPANISH_NTSC, Orvane::TextManager::getISOCodeForLanguage(Orvane::SPANISH_NTSC)},
               {Orvane::CHINESE_SIMPLIFIED, "zh-Hans"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Orvane::TextManager::mCurrentLanguage = c.language;
    EXPECT_EQ(Screen_RillmoorDemo::pictureLanguageCode(), c.code);
  }
}

TEST_F(RillmoorDemoTest, ALanguagesPictureReplacesTheLayoutsWhenItExists) {
  // A picture the bench serves as a file, in place of the texture pack's.
  serveLayout(
      Screen_RillmoorDemo::kLayoutPath,
      "<Widgets texturePath=\"/Zelvo/Textures/\">"
      "<Widget type=\"WT_LABEL\" id=\"1\" pos=\"0.5 0.3\" size=\"0.5 0.2\" texBGName=\"checker.png\"/>"
      "</Widgets>");
  // The language code goes between the name and the extension, joined by a hyphen: checker.png
  // with zh-Hans becomes checker-zh-Hans.png.
  const std::string variant = "/Zelvo/Textures/checker-zh-Hans.png";
  const struct {
    const char* name;
    Orvane::Language language;
    bool served;
    std::string expected;
  } cases[] = {{"variant present", Orvane::CHINESE_SIMPLIFIED, true, variant},
               {"variant missing", Orvane::CHINESE_SIMPLIFIED, false, "/Zelvo/Textures/checker.png"},
               {"English looks for none", Orvane::ENGLISH_NTSC, true, "/Zelvo/Textures/checker.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves its file behind, so it is removed before each case. Otherwise the case
    // with the missing variant would still find it.
    mFiles->mFiles.erase(variant);
    if (c.served) servePicture(variant, "/Zelvo/Textures/checker.png");
    // Set before opening, because the picture is chosen while the screen loads its layout.
    Orvane::TextManager::mCurrentLanguage = c.language;
    open();
    const auto* picture = static_cast<Orvane::Widget_Label*>(widget(Screen_RillmoorDemo::W_Picture));
    // Stops here if no texture was loaded, as the next line reads through the pointer.
    ASSERT_TRUE(picture->mBGTexture);
    EXPECT_EQ(picture->mBGTexture->getFileName(), c.expected);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(RillmoorDemoTest, NothingIsDrawnBeforeEnterAndThePanelAfter) {
  open();
  // The panel covers the middle of the screen.
  auto brightness = [](const Image& image) {
    const uint8_t* pixel = image.at(image.width / 2, image.height / 2);
    return int(pixel[0]) + pixel[1] + pixel[2];
  };
  // Shows first that the centre is lit when the screen has entered, so the black result below can
  // only come from the flag.
  EXPECT_GT(brightness(drawFrame()), 0);
  // Turns only the flag back and leaves the layout and its widgets loaded, so drawing must depend
  // on the flag and not on whether there are widgets.
  demo()->mHasEntered = false;
  EXPECT_EQ(brightness(drawFrame()), 0);
}

}  // namespace
}  // namespace ZelvoTest
