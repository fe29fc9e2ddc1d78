// The profile screen over the shipped layout: which rows the shell's answers open, how taps close
// them and what they store, the stacking of the column while a row closes, and leaving.
#include "screens/menus/Screen_SettingsProfile.h"

#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "SettingsFixture.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_SettingsProfile;

// In the order of the column from top to bottom. shownRows and rowHeights report in this order, so
// index 3 of the heights is row 129.
const std::vector<int> kRowIds = {110, 120, 125, 129, 139};

// Fixture for the profile screen. A test first sets the stored settings and the shell's answers,
// then calls open, because the screen asks its questions while it opens; taps and timer steps
// follow on the opened screen.
class ProfileTest : public SettingsTest {
protected:
  Screen_SettingsProfile* profile() { return screen<Screen_SettingsProfile>(Zelvo::ST_SettingsProfile); }
  void open() {
    push({Zelvo::ST_SettingsBackground});
    push({Zelvo::ST_SettingsProfile});
  }
  // Empties the stack and runs a frame so that the removal is carried out. Tests that open the
  // screen several times need this between the rounds.
  void close() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
  Orvane::Widget* widget(int id) { return widgetOf<Orvane::Widget>(Zelvo::ST_SettingsProfile, id); }
  // Both conditions matter: a closed row can be shrunk to a scale of 0 instead of being made
  // invisible, and either one hides it.
  bool shown(int id) { return widget(id)->mVisible && widget(id)->getLocalScale().x > 0; }
  std::vector<int> shownRows() {
    std::vector<int> out;
    for (int id : kRowIds)
      if (shown(id)) out.push_back(id);
    return out;
  }
  // Each entry of mRows pairs a row's widget with its timer, and the timer doubles as the row's
  // state. The result is -100 if the screen keeps no such row.
  float timerOf(int id) {
    for (const auto& row : profile()->mRows)
      if (row.first->getWidgetNameAsInt() == id) return row.second;
    return -100;
  }
  std::vector<float> rowHeights() {
    std::vector<float> ys;
    for (int id : kRowIds) ys.push_back(widget(id)->getLocalPosition().y);
    return ys;
  }
  // Prepares a reply for each of the four queries: the query, the message that answers it, the key
  // and the value. It has to run before open, and a later call sets new replies for the next
  // opening.
  void answerAll(int cloud, int facebook, int twitter, int linked) {
    mShell.answer(Zelvo::MSG_QUERY_CLOUD_AVAILABLE, Zelvo::MSG_CLOUD_AVAILABILITY,
                  Zelvo::KEY_ICLOUD_AVAILABLE, cloud);
    mShell.answer(Zelvo::MSG_QUERY_FACEBOOK_LOGIN, Zelvo::MSG_FACEBOOK_LOGIN_STATE, Zelvo::KEY_IS_LOGGED_IN,
                  facebook);
    mShell.answer(Zelvo::MSG_QUERY_TWITTER_LOGIN, Zelvo::MSG_TWITTER_LOGIN_STATE,
                  Zelvo::KEY_IS_LOGGED_IN_TWITTER, twitter);
    mShell.answer(Zelvo::MSG_DEV_QUERY_LINKED, Zelvo::MSG_DEV_LINK_STATE, Zelvo::KEY_LOGGED_IN, linked);
  }
  // -1: the player was never asked, which is no row at all.
  static void setPublishing(int value) {
    // The plus signs bind tighter than the conditional, so the number is appended to the insert
    // only. A negative value deletes the row, which the screen treats differently from a stored 0.
    const std::string sql = value < 0 ? "DELETE FROM Settings WHERE Name = 'AllowFacebookPublishing'"
                                      : "INSERT OR REPLACE INTO Settings (Name, Value) VALUES "
                                        "('AllowFacebookPublishing', " +
                                            std::to_string(value) + ")";
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, sql));
  }
};

TEST_F(ProfileTest, WithoutAnswersOnlyTheResetRowShowsWhereTheLayoutPutIt) {
  serveLayout("/Zelvo/Data/SN_SettingsProfile.xml",
              "<Widgets><Widget type=\"WT_PUSH_BUTTON\" id=\"110\" pos=\"0.5 0.3\" size=\"0.5 0.1\"/>"
              "<Widget type=\"WT_PUSH_BUTTON\" id=\"120\" pos=\"0.5 0.5\" size=\"0.5 0.1\"/>"
              "<Widget type=\"WT_PUSH_BUTTON\" id=\"125\" pos=\"0.5 0.6\" size=\"0.5 0.1\"/>"
              "<Widget type=\"WT_GROUP\" id=\"129\" pos=\"0.5 0.7\" size=\"0.5 0.1\"/>"
              "<Widget type=\"WT_GROUP\" id=\"139\" pos=\"0.5 0.8\" size=\"0.5 0.1\"/>"
              "<Widget type=\"WT_LABEL\" id=\"1000\" pos=\"0.5 0.9\" size=\"0.5 0.1\"/>"
              "<Widget type=\"WT_PUSH_BUTTON\" id=\"1001\" pos=\"0.5 0.9\" size=\"0.5 0.1\"/></Widgets>");
  open();
  EXPECT_EQ(shownRows(), std::vector<int>{110});
  EXPECT_NEAR(widget(110)->getLocalPosition().y, 0.3f * kHeight, 1e-3f);
  EXPECT_FALSE(widget(1000)->mVisible);
  EXPECT_FALSE(widget(1001)->mVisible);
  // Compares the order as well as the set: each query is sent once while the screen opens, and
  // none of them is answered in this test.
  EXPECT_EQ(mShell.sentAmong({Zelvo::MSG_QUERY_CLOUD_AVAILABLE, Zelvo::MSG_DEV_QUERY_LINKED,
                              Zelvo::MSG_QUERY_FACEBOOK_LOGIN, Zelvo::MSG_QUERY_TWITTER_LOGIN}),
            (std::vector<int>{Zelvo::MSG_QUERY_CLOUD_AVAILABLE, Zelvo::MSG_DEV_QUERY_LINKED,
                              Zelvo::MSG_QUERY_FACEBOOK_LOGIN, Zelvo::MSG_QUERY_TWITTER_LOGIN}));
  // The closed rows take no room: every one sits right under the reset row.
  for (int id : {120, 125, 129, 139}) {
    SCOPED_TRACE(id);
    EXPECT_GT(widget(id)->getLocalPosition().y, widget(110)->getLocalPosition().y);
    EXPECT_NEAR(widget(id)->getLocalPosition().y, widget(120)->getLocalPosition().y, 1e-3f);
  }
}

TEST_F(ProfileTest, TheShellsAnswersOpenTheirRows) {
  // Only an answer of exactly 1 counts as yes, as the last case shows. The post switch
  // additionally needs a login and a stored choice, while a stored setting turns a switch on only
  // if its row opens.
  const struct {
    const char* name;
    int cloud, facebook, twitter, linked;
    int publishing;  // -1: never asked (no row)
    int cloudSync;
    std::vector<int> rows;
    bool postsOn;
    bool cloudOn;
  } cases[] = {
      {"nothing", 0, 0, 0, 0, 0, 0, {110}, false, false},
      {"cloud", 1, 0, 0, 0, 0, 1, {110, 129}, false, true},
      {"logged in, never asked about posts", 0, 1, 0, 0, -1, 0, {110, 120}, false, false},
      {"logged in, posts off", 0, 1, 0, 0, 0, 0, {110, 120, 139}, false, false},
      {"logged in, posts on", 0, 1, 0, 0, 1, 0, {110, 120, 139}, true, false},
      {"microblog", 0, 0, 1, 0, 0, 0, {110, 125}, false, false},
      {"everything", 1, 1, 1, 1, 1, 0, {110, 120, 125, 129, 139}, true, false},
      {"other values", 2, 3, -1, 5, 1, 1, {110}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setPublishing(c.publishing);
    setSetting("CloudSync", c.cloudSync);
    answerAll(c.cloud, c.facebook, c.twitter, c.linked);
    open();
    EXPECT_EQ(shownRows(), c.rows);
    EXPECT_EQ(widget(1001)->mVisible, c.linked == 1);
    auto* posts = widgetOf<Orvane::Widget_Toggle>(Zelvo::ST_SettingsProfile, 140);
    auto* cloud = widgetOf<Orvane::Widget_Toggle>(Zelvo::ST_SettingsProfile, 130);
    EXPECT_EQ(posts->mOn, c.postsOn);
    EXPECT_EQ(cloud->mOn, c.cloudOn);
    if (c.postsOn) {
      EXPECT_EQ(widgetOf<Orvane::Widget_Label>(Zelvo::ST_SettingsProfile, 142)->mText, "en ON");
    }
    // Every answer is the screen's own.
    for (int id : {Zelvo::MSG_CLOUD_AVAILABILITY, Zelvo::MSG_FACEBOOK_LOGIN_STATE,
                   Zelvo::MSG_TWITTER_LOGIN_STATE, Zelvo::MSG_DEV_LINK_STATE}) {
      // This listener is created after the screen has opened. A count of 0 means the screen
      // consumed the message and did not let it travel further.
      MessageLog after(id);
      broadcast(id, "unused", 0);
      EXPECT_EQ(after.mCount, 0) << id;
    }
    close();
  }
}

TEST_F(ProfileTest, LoggingOutClosesTwoRowsForGoodAndForgetsThePostingChoice) {
  setPublishing(1);
  answerAll(0, 1, 0, 0);
  open();
  ASSERT_EQ(shownRows(), (std::vector<int>{110, 120, 139}));
  // Drops the queries sent while opening, so the counts below cover only what the tap causes.
  mShell.clear();
  tap(profile(), 120);
  EXPECT_EQ(mShell.count(Zelvo::MSG_FACEBOOK_LOGOUT), 1);
  // The stored row is kept with the value -1, so the choice counts as not made and a later login
  // does not take over the old one.
  EXPECT_EQ(setting("AllowFacebookPublishing"), "-1");
  EXPECT_FLOAT_EQ(timerOf(120), Screen_SettingsProfile::kClosing);
  EXPECT_FLOAT_EQ(timerOf(139), Screen_SettingsProfile::kClosing);
  profile()->_updateWidgetsUsingTimer(0.1f);
  EXPECT_FALSE(widget(120)->mEnabled) << "from the first step of the closing";
  // With the step above this makes 2.1 s, well past the one second a row takes to close, so the
  // timer has certainly reached its final state.
  for (int i = 0; i < 20; ++i) profile()->_updateWidgetsUsingTimer(0.1f);
  EXPECT_EQ(shownRows(), std::vector<int>{110});
  EXPECT_LT(timerOf(120), 0.0f);
  // Two closed states exist. A row at kClosed may still be opened by an answer, while one closed
  // by a tap ends on another negative value, which the broadcast below cannot reopen.
  EXPECT_NE(timerOf(120), Screen_SettingsProfile::kClosed);
  broadcast(Zelvo::MSG_FACEBOOK_LOGIN_STATE, Zelvo::KEY_IS_LOGGED_IN, 1);
  EXPECT_EQ(shownRows(), std::vector<int>{110}) << "a row closed by a tap stays closed";
}

TEST_F(ProfileTest, AClosingRowFadesFirstThenShrinksWhileTheRowsBelowMoveUp) {
  answerAll(1, 0, 1, 0);
  open();
  ASSERT_EQ(shownRows(), (std::vector<int>{110, 125, 129}));
  const std::vector<float> openYs = rowHeights();
  auto* button = static_cast<Orvane::Widget_PushButton*>(widget(125));
  tap(profile(), 125);
  EXPECT_EQ(mShell.count(Zelvo::MSG_TWITTER_LOGIN_TOGGLE), 1);
  // Closing takes one second: the colour fades during the first half, the scale shrinks during the
  // second. After 0.25 s the colour is half of 255, cut to 127; after 0.75 s the scale is 0.5.
  const struct {
    float dt;
    int colour;  // of the disabled colours, -1 unchecked
    float scale;
    bool belowMoved;
  } steps[] = {
      {0.25f, 127, 1.0f, false},
      {0.25f, 0, 1.0f, false},
      {0.25f, -1, 0.5f, true},
      {0.25f, -1, 0.0f, true},
  };
  for (const auto& s : steps) {
    profile()->_updateWidgetsUsingTimer(s.dt);
    SCOPED_TRACE(timerOf(125));
    if (s.colour >= 0) {
      // The row is disabled as soon as it starts closing, so the disabled colours are the ones
      // being drawn and the ones that have to fade.
      EXPECT_EQ(button->mDisabledColor.r, s.colour);
      EXPECT_EQ(button->mDisabledTextColor.a, s.colour);
    }
    EXPECT_NEAR(button->getLocalScale().x, s.scale, 1e-4f);
    // The rows below may move only once the shrinking has begun. During the fade the closing row
    // still takes up its full height.
    if (s.belowMoved)
      EXPECT_LT(widget(129)->getLocalPosition().y, openYs[3]);
    else
      EXPECT_FLOAT_EQ(widget(129)->getLocalPosition().y, openYs[3]);
  }
  EXPECT_FLOAT_EQ(timerOf(125), Screen_SettingsProfile::kClosedForGood) << "not open again at exactly 0";
  profile()->_updateWidgetsUsingTimer(0.25f);
  EXPECT_EQ(button->getLocalScale(), Orvane::Vector2(0, 0));
  const float closedY = widget(129)->getLocalPosition().y;
  close();
  // Closed, the column is the one in which the row never opened.
  answerAll(1, 0, 0, 0);
  open();
  EXPECT_NEAR(widget(129)->getLocalPosition().y, closedY, 1e-3f);
}

TEST_F(ProfileTest, TheSwitchesStoreTheirSettingsAndTheLabelsFollow) {
  // A stored 0 gives the post row with its switch off. With no stored choice the row, and the
  // switch to tap, would not be there.
  setPublishing(0);
  answerAll(1, 1, 0, 0);
  open();
  // Each switch is tapped twice, on and then off, so both stored values and both captions are
  // covered. The order matters, since each tap starts from the state the previous one left.
  const struct {
    int widget;
    const char* row;
    const char* stored;
    int label;
    const char* text;
  } taps[] = {
      {140, "AllowFacebookPublishing", "1", 142, "en ON"},
      {140, "AllowFacebookPublishing", "0", 142, "en OFF"},
      {130, "CloudSync", "1", 132, "en ON"},
      {130, "CloudSync", "0", 132, "en OFF"},
  };
  // Taken once before the first tap, in world coordinates as the finger calls need them, so all
  // taps on a switch land on the same point.
  const Orvane::Vector2 at140 = widget(140)->getWorldPosition();
  const Orvane::Vector2 at130 = widget(130)->getWorldPosition();
  for (const auto& t : taps) {
    SCOPED_TRACE(std::string(t.row) + " " + t.stored);
    const Orvane::Vector2 at = t.widget == 140 ? at140 : at130;
    fingerDown(at);
    fingerUp(at);
    // No frame runs between the tap and this check: both the setting and the caption have to
    // change as the finger is lifted.
    EXPECT_EQ(setting(t.row), t.stored);
    EXPECT_EQ(widgetOf<Orvane::Widget_Label>(Zelvo::ST_SettingsProfile, t.label)->mText, t.text);
  }
}

TEST_F(ProfileTest, RussianWrapsTheExplanationsSmaller) {
  float scales[2] = {0, 0};
  const Orvane::Language languages[2] = {Orvane::ENGLISH_NTSC, Orvane::RUSSIAN};
  // Boxes roomy enough for one short text, so only the language's factor sets the scale.
  serveLayout(
      "/Zelvo/Data/SN_SettingsProfile.xml",
      "<Widgets><Widget type=\"WT_PUSH_BUTTON\" id=\"110\" pos=\"0.5 0.1\" size=\"0.5 0.1\"/>"
      "<Widget type=\"WT_LABEL\" id=\"133\" pos=\"0.5 0.4\" size=\"1 0.5\" font=\"normal\" text=\"a\"/>"
      "<Widget type=\"WT_LABEL\" id=\"143\" pos=\"0.5 0.8\" size=\"1 0.5\" font=\"normal\" text=\"a\"/>"
      "</Widgets>");
  for (int i = 0; i < 2; ++i) {
    // Set before opening, because the explanations are wrapped and scaled while the screen is
    // being set up.
    Orvane::TextManager::mCurrentLanguage = languages[i];
    open();
    scales[i] = widgetOf<Orvane::Widget_Label>(Zelvo::ST_SettingsProfile, 133)->mTextScale;
    EXPECT_FLOAT_EQ(widgetOf<Orvane::Widget_Label>(Zelvo::ST_SettingsProfile, 143)->mTextScale, scales[i]);
    close();
  }
  // Guards the division below: a scale of 0 would mean the label was never fitted.
  ASSERT_GT(scales[0], 0.0f);
  EXPECT_NEAR(scales[1] / scales[0], 0.7f, 0.02f);
}

TEST_F(ProfileTest, BackLeadsToTheOptionsOnceAndLeavingPullsTheCloudCopyWithSyncOn) {
  for (int sync : {0, 1}) {
    SCOPED_TRACE(sync);
    setSetting("CloudSync", sync);
    open();
    mShell.clear();
    // The back button and the back key are pressed in direct succession, with no frame in between.
    // Only the first may act: one new screen is announced and the cloud copy is pulled at most
    // once.
    tap(profile(), 100);
    profile()->backKeyPressed();
    settle();
    EXPECT_EQ(stackNames(), (std::vector<unsigned int>{Zelvo::ST_SettingsBackground, Zelvo::ST_Settings}));
    EXPECT_EQ(mShell.count(Zelvo::MSG_SCREEN_SHOWN), 1);
    // The loop value doubles as the expected count: no pull with sync off, exactly one with it on.
    EXPECT_EQ(mShell.count(Zelvo::MSG_PULL_CLOUD_PLAYER_DATA), sync);
    close();
  }
  open();
  tap(profile(), 110);
  settle();
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{Zelvo::ST_SettingsBackground, Zelvo::ST_SettingsReset}));
}

}  // namespace
}  // namespace ZelvoTest
