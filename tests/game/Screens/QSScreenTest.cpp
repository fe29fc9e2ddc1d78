// The game screen base: focus sounds through real fingers, fingers dropped under a pushed
// screen, dated events in local time, layouts that fail, and the two draw layers.
#include "screens/QSScreen.h"

#include <cstdlib>
#include <ctime>

#include "settings/GameSettings.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/DatabaseManager.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"
#include "game/SharedConstants.h"
#include "Utilities/DateTime.h"

namespace ZelvoTest {
namespace {

// Puts probe screens on the real screen stack and checks what the shared screen base does with
// fingers, focus events, event dates, layout paths and draw order. Most cases push a probe first,
// then act on it through its widget manager or by calling the base's methods, and read the result
// from the last sound, the log or the drawn image. The dated cases also run under a time zone of
// their own, which has to be in force before the common set-up and is put back after the common
// tear-down.
const Orvane::Vector2 kCentre(32, 48);
// The point is 44 above the widget's position, more than its whole height of 20, so a finger moved
// here has left it.
const Orvane::Vector2 kOffWidget(4, 4);
const int kWidgetId = 10;

enum WidgetKind { WK_Button, WK_Label };
enum Gesture { G_Tap, G_DragOff };

class QSScreenTest : public ScreenTest {
protected:
  // Needs kProbe to be on the stack already, since the widget goes into that screen's manager. A
  // label has no reactOnDown, so the flag is ignored for it.
  Orvane::Widget* addWidget(WidgetKind kind, bool enabled, bool reactOnDown) {
    Orvane::Widget* widget = nullptr;
    if (kind == WK_Button) {
      widget = new Orvane::Widget_PushButton(kWidgetId, kCentre, Orvane::Vector2(30, 20),
                                             Orvane::SharedPtr<Orvane::Texture>(), reactOnDown);
    } else {
      widget = new Orvane::Widget_Label(kWidgetId, kCentre, Orvane::Vector2(30, 20));
    }
    widget->setEnabled(enabled);
    probe(kProbe)->mWidgetMgr->addWidget(widget, 1);
    return widget;
  }

  // The sounds heard after each step of the gesture, silent steps left out.
  std::vector<int> perform(Gesture gesture) {
    std::vector<int> heard;
    auto listen = [&]() {
      // A negative group means that nothing was heard since the step before.
      const int group = soundHeard();
      if (group >= 0) heard.push_back(group);
    };
    fingerDown(kCentre);
    listen();
    Orvane::Vector2 at = kCentre;
    if (gesture == G_DragOff) {
      fingerMove(kOffWidget, kCentre);
      at = kOffWidget;
      listen();
    }
    fingerUp(at);
    listen();
    return heard;
  }
};

// Dragging off is listened to three times, at press, move and lift, yet gives two sounds: leaving
// the button already plays the release sound, so lifting the finger elsewhere must add none.
// Buttons that react on down stay silent throughout.
TEST_F(QSScreenTest, PushButtonsSoundOnPressAndReleaseOnly) {
  const struct {
    const char* name;
    WidgetKind kind;
    bool enabled;
    bool reactOnDown;
    Gesture gesture;
    std::vector<int> heard;
  } cases[] = {
      {"tap", WK_Button, true, false, G_Tap, {140, 141}},
      {"drag off", WK_Button, true, false, G_DragOff, {140, 141}},
      {"disabled", WK_Button, false, false, G_Tap, {}},
      {"react on down", WK_Button, true, true, G_Tap, {}},
      {"react on down, dragged off", WK_Button, true, true, G_DragOff, {}},
      {"label", WK_Label, true, false, G_Tap, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    push({kProbe});
    addWidget(c.kind, c.enabled, c.reactOnDown);
    EXPECT_EQ(perform(c.gesture), c.heard);
    // The stack is emptied and the change committed before the next row, so that each row gets a
    // new probe and not one that still holds a widget with the same id.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

TEST_F(QSScreenTest, OnlyDownUpAndLeftAreFocusSounds) {
  const struct {
    Orvane::FocusEvent event;
    int heard;
  } cases[] = {
      {Orvane::FE_DOWN, 140},          {Orvane::FE_ENTERED, -1},         {Orvane::FE_LEFT, 141},
      {Orvane::FE_RELEASED_MOVED, -1}, {Orvane::FE_RELEASED_STAYED, -1}, {Orvane::FE_UP, 141},
      {Orvane::FE_LOST, -1},
  };
  push({kProbe});
  Orvane::Widget* button = addWidget(WK_Button, true, false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    // The events are handed straight to handleFocus, which reaches those that a simple tap or drag
    // may not produce.
    probe(kProbe)->handleFocus(button, c.event);
    EXPECT_EQ(soundHeard(), c.heard);
  }
  // A focus event without a widget must be accepted and stay silent, even for the kind that
  // otherwise sounds.
  probe(kProbe)->handleFocus(nullptr, Orvane::FE_DOWN);
  EXPECT_EQ(soundHeard(), -1);
}

TEST_F(QSScreenTest, AScreenPushedOverAPressedButtonReleasesItWithoutAnEvent) {
  push({kProbe});
  auto* button = static_cast<Orvane::Widget_PushButton*>(addWidget(WK_Button, true, false));
  fingerDown(kCentre);
  // Without this check the -1 expected after the push would also pass for a button that was never
  // held.
  ASSERT_EQ(button->mFingerId, 1) << "the finger holds the button";
  push({kSecondProbe});
  EXPECT_EQ(button->mFingerId, -1);
  EXPECT_FALSE(button->mHighlighted);
  EXPECT_TRUE(probe(kProbe)->mWidgetMgr->getFingers().empty());
  // The finger lifts only after the second screen has covered the button. Neither the forced
  // release nor this late lift may leave an event line in the log.
  fingerUp(kCentre);
  frame();
  for (const std::string& line : mLog) EXPECT_EQ(line.find("event"), std::string::npos) << line;
}

// Seconds since 1970 as the database stores a local wall-clock date.
std::string dateText(long long seconds) {
  // The seconds already include the local offset, so they are split with gmtime_r. With
  // localtime_r the test's zone would add five and a half hours again, and 0 would read 05:30:00
  // instead of 00:00:00.
  const time_t t = static_cast<time_t>(seconds);
  struct tm parts;
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

// Each case runs in a fixed zone away from UTC, so code that mixes up local and UTC seconds is off
// by 19800 and fails on any machine.
class TimebasedEventTest : public QSScreenTest {
protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    mHadTz = tz != nullptr;
    // The value is copied because the pointer from getenv may not survive the setenv that follows.
    if (mHadTz) mTz = tz;
    // Five and a half hours east: local and UTC seconds differ.
    setenv("TZ", "<+0530>-5:30", 1);
    // Makes the C library take up the changed TZ before the common set-up runs.
    tzset();
    QSScreenTest::SetUp();
  }
  void TearDown() override {
    QSScreenTest::TearDown();
    // A variable that was not set is removed again and not left as an empty one, which would be a
    // different setting.
    if (mHadTz)
      setenv("TZ", mTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // The values are bound and not pasted into the SQL, so a name with an apostrophe is stored as it
  // stands. A failed assertion here leaves only this helper; the calling test goes on.
  void addEvent(const std::string& name, const std::string& start, const std::string& end) {
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID, "INSERT INTO TimebasedEventInfo (EventName, StartDate, EndDate) VALUES (?, ?, ?)",
        Orvane::SQLBindings{name, start, end}));
  }
  bool mHadTz = false;
  std::string mTz;
};

// Both ends count as running: an event that starts or ends at this very second is on, one that
// starts a second later or ended a second ago is not.
TEST_F(TimebasedEventTest, RunsFromItsFirstToItsLastSecondInLocalTime) {
  push({kProbe});
  Zelvo::QSScreen* screen = probe(kProbe);
  const struct {
    const char* name;
    long long start, end;  // from now, seconds
    bool running;
  } cases[] = {
      {"FirstSecond", 0, 3600, true}, {"LastSecond", -3600, 0, true},   {"NotYet", 1, 3600, false},
      {"JustOver", -3600, -1, false}, {"O'Brien's Day", -10, 10, true},
  };
  // A second that ticks between the rows and the answers would shift every case: try again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Rows from an earlier attempt have to go, or the same names would be there twice with older
    // dates.
    clearEvents();
    const long long now = Orvane::DateTime::getCurrentUnixLocalTime();
    for (const auto& c : cases) addEvent(c.name, dateText(now + c.start), dateText(now + c.end));
    // Answers are collected first and judged only once the clock is known to have stood still, so
    // an attempt spoiled by a tick reports no failure.
    std::vector<bool> answers;
    for (const auto& c : cases) answers.push_back(screen->isTimebasedEvent(c.name));
    if (Orvane::DateTime::getCurrentUnixLocalTime() != now) continue;
    for (size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i], cases[i].running) << cases[i].name;
    EXPECT_FALSE(screen->isTimebasedEvent("Christmas")) << "no row";
    // A lookup that cut the name at its apostrophe would find the running O'Brien's Day here.
    EXPECT_FALSE(screen->isTimebasedEvent("O")) << "the name is matched whole";
    return;
  }
  FAIL() << "the clock never stood still for one second";
}

// In the first two rows the other date would allow the event to run today, so only the bad one can
// keep it off. The third row shows that well-formed dates do run.
TEST_F(TimebasedEventTest, ADateThatDoesNotParseIsNotRunning) {
  push({kProbe});
  addEvent("NoStart", "soon", "2999-01-01 00:00:00");
  addEvent("NoEnd", "2000-01-01 00:00:00", "");
  addEvent("Running", "2000-01-01 00:00:00", "2999-01-01 00:00:00");
  EXPECT_FALSE(probe(kProbe)->isTimebasedEvent("NoStart"));
  EXPECT_FALSE(probe(kProbe)->isTimebasedEvent("NoEnd"));
  EXPECT_TRUE(probe(kProbe)->isTimebasedEvent("Running"));
}

TEST_F(QSScreenTest, LayoutPathsTakeTheStorylineVariant) {
  EXPECT_EQ(Zelvo::QSScreen::layoutPath("Credits", ""), "/Zelvo/Data/SN_Credits.xml");
  EXPECT_EQ(Zelvo::QSScreen::storylineLayoutPath("MenuBackground"), "/Zelvo/Data/SN_MenuBackground.xml");
  // The plain path is checked before this line because the storyline is shared static state that
  // changes every later storylineLayoutPath call.
  Zelvo::GameSettings::currentStoryline = ZC::SL_VROON;
  EXPECT_EQ(Zelvo::QSScreen::storylineLayoutPath("MenuBackground"),
            "/Zelvo/Data/SN_MenuBackground_vroon.xml");
}

TEST_F(QSScreenTest, ScreensDrawLayerZeroBottomUpThenLayerOne) {
  push({kProbe, kSecondProbe});
  // Drops whatever the pushes logged, so the list compared below holds this one frame's draws,
  // each written as screen and layer.
  mLog.clear();
  drawFrame();
  EXPECT_EQ(mLog, (std::vector<std::string>{"900:0", "901:0", "900:1", "901:1"}));
}

TEST_F(QSScreenTest, TheMenuBackgroundLiesBeneathTheScreenAboveIt) {
  push({Zelvo::ST_MenuBackground, kProbe});
  // The probe exists only once it has been pushed, so the flag is set after the push and before
  // the frame is drawn.
  probe(kProbe)->mDrawsQuad = true;
  const Image image = drawFrame();
  auto pixel = [&](int x, int y) {
    const uint8_t* p = image.at(x, y);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // The probe's quad covers the left half, the backdrop shows on the right.
  EXPECT_EQ(pixel(8, 48), (std::vector<int>{250, 20, 20}));
  const std::vector<int> backdrop = pixel(56, 20);
  // The backdrop is a pattern, so the check asks for more blue than red and a fairly strong blue
  // instead of one exact colour.
  EXPECT_GT(backdrop[2], backdrop[0]) << "the menu pattern is blue";
  EXPECT_GT(backdrop[2], 100);
}

}  // namespace
}  // namespace ZelvoTest
