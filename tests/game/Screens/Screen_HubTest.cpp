// The hub on the shipped layout and a game database made for the case: cards and their counts,
// the lock of the other storylines, where a tapped card leads, the weekly countdown, the prompts'
// answers by dialogue id, the content check's rhythm, the demo answer and the back key.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenFixture.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "game/ScreenTypes.h"
#include "screens/menus/Screen_Hub.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_Hub;

// Where the hub leads: a screen that keeps its keys.
class Destination : public Zelvo::QSScreen {
public:
  explicit Destination(unsigned int name) : QSScreen(name) {}
  void enter() override {}
  void exit() override {}
  void update(float, bool) override {}
  void draw(int) override {}
  // Keeps the keys the hub passed along with the screen change. dialogueKeys() and the demo test
  // read them back from here.
  void loadPropertyList(const Orvane::PropertyList& list) override { mProperties = list; }
  Orvane::PropertyList mProperties;
};

// The shell's side: answers the countdown and, when asked to, the network query; keeps the rest.
class ShellDouble : public Orvane::MessageReceiver {
public:
  // Joins the game category, the same one the hub's queries go out on, so it hears them without
  // the hub knowing of it.
  ShellDouble() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId == Zelvo::MSG_QUERY_TIME_UNTIL) {
      Orvane::PropertyList answer;
      answer.setValueForKey(Zelvo::KEY_TIME_INTERVAL, Orvane::Property(mSecondsUntil));
      send(Zelvo::MSG_TIME_UNTIL, answer);
    }
    // Unless a test sets mAnswerNetwork, the hub's query stays unanswered. The test then decides
    // how many connected answers a hub gets and when, which the content check and the rate prompt
    // both depend on.
    if (message.mId == Zelvo::MSG_QUERY_NETWORK && mAnswerNetwork) network(mConnected);
    mSent.push_back(std::make_pair(message.mId, message.mProperties));
    // False means not consumed, the same meaning DialogueAnswersAreTakenByTheirIds relies on for
    // the hub's own messageRx().
    return false;
  }
  static void send(int id, const Orvane::PropertyList& list) {
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, list));
  }
  // Reports a connection state as if the shell had sent it, whether or not a query came first. The
  // flag travels as the integer 1 or 0.
  static void network(bool connected) {
    Orvane::PropertyList status;
    status.setValueForKey(Zelvo::KEY_IS_CONNECTED, Orvane::Property(connected ? 1 : 0));
    send(Zelvo::MSG_NETWORK_STATUS, status);
  }
  int count(int id) const {
    int n = 0;
    for (const auto& sent : mSent) n += sent.first == id ? 1 : 0;
    return n;
  }
  // The "URLName" of every link opened, in order.
  std::vector<int> pages() const {
    std::vector<int> pages;
    for (const auto& sent : mSent)
      if (sent.first == Zelvo::MSG_OPEN_NAMED_URL) pages.push_back(sent.second[Zelvo::KEY_URL_NAME].asInt());
    return pages;
  }
  // Searches from the newest message back and skips analytics events that carry no button name. An
  // empty string means that no button was reported since mSent was last cleared.
  std::string lastButtonPressed() const {
    for (auto it = mSent.rbegin(); it != mSent.rend(); ++it)
      if (it->first == Zelvo::MSG_ANALYTICS_EVENT && it->second.keyExists(Zelvo::KEY_BUTTON_PRESSED))
        return it->second[Zelvo::KEY_BUTTON_PRESSED].asString();
    return "";
  }
  // Seconds handed back for the countdown query. The hub asks while it opens, so a test has to set
  // this before openHub().
  int mSecondsUntil = 0;
  bool mAnswerNetwork = false;
  bool mConnected = true;
  // Message id and properties, oldest first. It grows until a test clears it; tests that count
  // messages clear it first, so that earlier traffic does not count.
  std::vector<std::pair<int, Orvane::PropertyList>> mSent;
};

// Cards 1 to 6 and 150 (refused) of every case; row 7 is of no card type.
const char* const kCardRows = R"SQL(
DELETE FROM HubInfo;
INSERT INTO HubInfo (ID, Storyline, HubType, TitleTexture_1, MainTexture_1, FrameTexture_1, TitleTexture_2,
    MainTexture_2, FrameTexture_2, TitleTexture_3, MainTexture_3, FrameTexture_3, TextColor, TextLine1, TextLine2,
    StarCharacter, ItemCharacter, StarSQL1, StarSQL2, ItemSQL1, ItemSQL2, TextButton, AlertText) VALUES
  (1, 1000, 1, 'hub_title_zelvo.png', 'hub_main_zelvo.png', '', '', '', '', '', '', '', '10 20 30 255',
    'T_LINE_D', 'T_LINE_B', '*', '+', '', '', 'SELECT 2', 'SELECT 5', 'HUB_PLAY', 'T_NEWS'),
  (2, 1001, 1, 'hub_title_vroon.png', 'hub_main_vroon.png', '', '', '', '', '', '', '', '0 0 0 255',
    'T_LINE_A', 'T_LINE_B', '*', '+', '', '', 'SELECT 1', 'SELECT 1', 'HUB_PLAY', ''),
  (3, 0, 1, '', 'hub_main_zelvo.png', '', '', '', '', '', '', '', '0 0 0 255',
    'T_LINE_A', '', '*', '+', '', '', 'SELECT 0', 'SELECT 4', 'HUB_PLAY', ''),
  (4, -1, 1, '', 'hub_main_zelvo.png', '', '', '', '', '', '', '', '0 0 0 255',
    'T_LINE_A', 'T_LINE_B', '', '', '', '', '', '', 'GIFT', ''),
  (5, 1000, 2, '', '', '', '', 'hub_main_vroon.png', 'hub_main_zelvo.png', 'hub_title_vroon.png',
    'hub_main_zelvo.png', 'hub_main_vroon.png', '0 0 0 255', '', '', '', '', '', '', '', '', 'HUB_PLAY', ''),
  (6, 1, 1, '', 'hub_main_zelvo.png', '', '', '', '', '', '', '', '0 0 0 255',
    '', '', '*', '', 'DELETE FROM LevelInfo', '', '', '', 'HUB_PLAY', ''),
  (7, 1000, 9, '', '', '', '', '', '', '', '', '', '0 0 0 255', '', '', '', '', '', '', '', '', '', ''),
  (150, 1000, 1, '', 'hub_main_zelvo.png', '', '', '', '', '', '', '', '0 0 0 255',
    '', '', '', '', '', '', '', '', 'HUB_PLAY', '');
DELETE FROM LevelInfo;
INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesFinished) VALUES
  (1, 'A1', '/Zelvo/Levels/zelvo/1-1', 'LP_ONE', 3, 1, 10),
  (2, 'A2', '/Zelvo/Levels/zelvo/1-2', 'LP_ONE', 1, 1, 15),
  (3, 'V1', '/Zelvo/Levels/vroon/v1-1', 'LP_VROON_1', 2, 1, 0),
  (4, 'Z1-1', '/Zelvo/Levels/zelvo/1-3', 'LP_LOTW_BRELLOW', 2, 1, 0);
INSERT INTO LOWInfo (ID, Storyline, PackName, DisplayOrder, LevelName, DownloadDate, PortalTexture,
    PlayButtonTexture, BannerTexture, levelStoryline) VALUES
  (1, 1, 'LP_LOTW_BRELLOW', 0, 'Z1-1', '2014-03-03 00:00:00', 'lotw_brellow_portal', 'lotw_brellow_play',
    'lotw_brellow_banner', 0),
  (2, 2, 'LP_LOTW_GRIMBO', 0, 'V1-1', '2014-03-03 00:00:00', 'lotw_grimbo_portal', 'lotw_grimbo_play',
    'lotw_grimbo_banner', 1);
)SQL";

class Screen_HubTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    loadShippedDatabase();
    // Has to follow loadShippedDatabase(), because the script empties and refills HubInfo and
    // LevelInfo and adds to LOWInfo in the tables that call brings.
    run(kCardRows);
    // These settings are static and outlive a test, so a count or flag left by an earlier one
    // would shift the content check's rhythm or have the menus rebuilt.
    Zelvo::GameSettings::mZEPTLOTWNotifyTimes = 0;
    Zelvo::GameSettings::changeStoryline = false;
    // Known texts go into the dictionary of whichever language is current, so the expectations do
    // not hang on the shipped wording. Of the countdown's texts, the three set here are the ones
    // the tests compare as finished sentences.
    auto& english = Orvane::TextManager::mDictionary[Orvane::TextManager::mCurrentLanguage];
    english["T_LINE_D"] = "%d levels";
    english["T_LINE_A"] = "line a";
    english["T_LINE_B"] = "line b";
    english["T_NEWS"] = "fresh levels";
    english["NEW_LEVEL_IN_DAYS"] = "New level in %d days";
    english["HOUR_LEFT_TO_PLAY"] = "%d hour left to play";
    english["DAYS_LEFT_TO_PLAY"] = "%d days left to play";
  }

  // Screens the hub can lead to become Destinations, which load nothing and keep their keys. Other
  // names give null, the hub's among them, and openHub() still gets a real Screen_Hub. A new
  // destination of the hub belongs in this list.
  Orvane::GameScreen* standIn(unsigned int name) override {
    for (unsigned int id : {Zelvo::ST_Dialogue, Zelvo::ST_Game, Zelvo::ST_LevelSelect, Zelvo::ST_MainMenu,
                            Zelvo::ST_MenuBackground, Zelvo::ST_WorldSelect, Zelvo::ST_RillmoorDemo,
                            Zelvo::ST_GameTransition, Zelvo::ST_Video})
      if (name == id) return new Destination(name);
    return nullptr;
  }

  static void run(const std::string& sql) {
    // An ASSERT leaves just the function it stands in: a failed script marks the test as failed,
    // but the caller carries on with the old rows.
    ASSERT_EQ(Orvane::DatabaseManager::runSQLTransaction(ZC::GAME_DB_ID, "hub test", sql), 0) << sql;
  }
  static int intOf(const std::string& sql) {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, sql);
    // First column of the first row. -999 stands for no row, so that a missing row is not mistaken
    // for a stored 0 or 1.
    return row.next() ? row.getIntAtIndex(0) : -999;
  }
  static std::string textOf(const std::string& sql) {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, sql);
    // A missing row has its own text, because a cleared AlertText is an empty string and the
    // tapped-card test must tell the two apart.
    return row.next() ? row.getStringAtIndex(0) : "<no row>";
  }

  Screen_Hub* openHub() {
    push({Zelvo::ST_Hub});
    return screen<Screen_Hub>(Zelvo::ST_Hub);
  }
  Orvane::Widget* widget(Screen_Hub* hub, int id) { return hub->mWidgetMgr->getWidget(id); }
  // Null both when the id does not exist and when the widget is of another type. The type is
  // compared before the cast, since static_cast checks nothing itself.
  Orvane::Widget_Label* label(Screen_Hub* hub, int id) {
    Orvane::Widget* found = widget(hub, id);
    return found != nullptr && found->mWidgetType == Orvane::WT_LABEL
               ? static_cast<Orvane::Widget_Label*>(found)
               : nullptr;
  }
  Orvane::Widget_PushButton* button(Screen_Hub* hub, int id) {
    Orvane::Widget* found = widget(hub, id);
    return found != nullptr && found->mWidgetType == Orvane::WT_PUSH_BUTTON
               ? static_cast<Orvane::Widget_PushButton*>(found)
               : nullptr;
  }
  // Hands the event straight to the hub, past hit testing and the button's own enabled state. A
  // tap on a locked card such as 2002 therefore tests the hub's refusal and not the widget's.
  static void tap(Screen_Hub* hub, int id) {
    Orvane::Widget::WidgetActionRet ret = {};
    hub->handleEvent(id, ret, nullptr);
    settle();
  }
  // The keys of the dialogue on top, or an empty list when another screen or none is there.
  // Callers ask keyExists() first, which also answers whether a dialogue opened at all.
  static Orvane::PropertyList dialogueKeys() {
    Orvane::GameScreen* top = Orvane::ScreenManager::peekTop();
    if (top == nullptr || top->mName != Zelvo::ST_Dialogue) return Orvane::PropertyList();
    // The cast holds because standIn() makes a Destination for ST_Dialogue.
    return static_cast<Destination*>(top)->mProperties;
  }
  // Calls messageRx() directly instead of broadcasting, to get at the value that tells whether the
  // hub consumed the answer. A negative dialogueId leaves the key out, as in an answer that names
  // no dialogue.
  static bool answer(Screen_Hub* hub, int id, int dialogueId) {
    Orvane::PropertyList keys;
    if (dialogueId >= 0) keys.setValueForKey(Zelvo::KEY_DIALOGUE_ID, Orvane::Property(dialogueId));
    return hub->messageRx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, keys));
  }

  ShellDouble mShell;
};

TEST_F(Screen_HubTest, CardsShowTheirRowsCountsAndMarks) {
  Screen_Hub* hub = openHub();
  ASSERT_NE(hub, nullptr);
  // Eight rows go in and six become cards: row 7 has the unknown type 9, and ID 150 is refused.
  EXPECT_EQ(hub->mCardCount, 6);

  struct Card {
    int id;
    bool title;
    const char* stars;  // null: no star count
    const char* items;  // null: no item count
    bool countsShown;
  };
  // Card 1 shows 4/6: LP_ONE has two levels with 3 and 1 stars, at three stars a level. Its items
  // are the two stored queries' results, 2 and 5. Card 3 loses its items because the first query
  // gives 0, and card 4 has neither mark character. Card 6 shows "/0" because its refused query
  // leaves the first half empty. Card 5 is a double card and is checked further down.
  const Card cards[] = {
      {1, true, "4/6", "2/5", true},      {2, true, "2/3", "1/1", false},  {3, false, "0/0", nullptr, true},
      {4, false, nullptr, nullptr, true}, {6, false, "/0", nullptr, true},
  };
  for (const Card& card : cards) {
    SCOPED_TRACE(card.id);
    // A card's widget id is its template's id plus the row's ID, so 1400 + 3 is card 3's star
    // count. Template ids go up in hundreds; an ID of 150 would give 1150, which is also template
    // 1100 plus 50.
    EXPECT_NE(button(hub, 1000 + card.id), nullptr);
    EXPECT_NE(button(hub, 2000 + card.id), nullptr);
    EXPECT_EQ(label(hub, 1900 + card.id) != nullptr, card.title);
    Orvane::Widget_Label* stars = label(hub, 1400 + card.id);
    Orvane::Widget_Label* items = label(hub, 1600 + card.id);
    // Has to stop the test on a mismatch, since the checks below dereference the labels.
    ASSERT_EQ(stars != nullptr, card.stars != nullptr);
    ASSERT_EQ(items != nullptr, card.items != nullptr);
    if (stars != nullptr) {
      EXPECT_EQ(stars->mText, card.stars);
      // Card 2 has its counts filled in but hidden, so the text and the visibility are checked
      // separately.
      EXPECT_EQ(stars->mVisible, card.countsShown);
      EXPECT_EQ(label(hub, 1500 + card.id)->mText, "*");
    }
    if (items != nullptr) {
      EXPECT_EQ(items->mText, card.items);
      EXPECT_EQ(items->mVisible, card.countsShown);
      EXPECT_EQ(label(hub, 1700 + card.id)->mText, "+");
    }
  }
  // The %d in T_LINE_D is filled with the number of levels in the card's storyline, here the two
  // of LP_ONE.
  EXPECT_EQ(label(hub, 1201)->mText, "2 levels");
  // Every card shows its lines, the second storyline's too: its panel stood empty without them.
  for (int id : {1201, 1301, 1202, 1302, 1203, 1204, 1304}) {
    SCOPED_TRACE(id);
    ASSERT_NE(label(hub, id), nullptr);
    EXPECT_TRUE(label(hub, id)->mVisible);
  }
  // Row 1's TextColor, "10 20 30 255", is read as red, green, blue and alpha.
  EXPECT_EQ(label(hub, 1401)->mTextColor, Orvane::Color(10, 20, 30, 255));
  // Only the card with a what's-new text has its alert button; the gift card is remembered.
  EXPECT_NE(button(hub, 2301), nullptr);
  EXPECT_EQ(button(hub, 2302), nullptr);
  // Row 4 is the gift card; its storyline is -1, which belongs to no real storyline.
  EXPECT_EQ(hub->mGiftRowId, 4);
  // A double card without its upper title still gets both buttons, frames and play buttons.
  EXPECT_EQ(label(hub, 3005), nullptr);
  for (int id : {2805, 2905, 3405, 3205, 3305, 3105, 3505}) EXPECT_NE(widget(hub, id), nullptr) << id;
  // No card for a row of no card type, nor for an ID past the templates' gap.
  EXPECT_EQ(widget(hub, 1007), nullptr);
  EXPECT_EQ(widget(hub, 2150), nullptr);
  // The stored query that writes was refused, not run.
  EXPECT_EQ(intOf("SELECT COUNT(*) FROM LevelInfo"), 4);
  // The templates are hidden.
  for (int id : {1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000, 2300, 2800})
    EXPECT_FALSE(widget(hub, id)->mVisible) << id;
}

TEST_F(Screen_HubTest, ALoneStarCountMovesToTheMiddleOfBothRows) {
  Screen_Hub* hub = openHub();
  ASSERT_NE(hub, nullptr);
  // Distances are taken from the layout itself: step is the gap between two cards, rows the gap
  // between the star row and the item row of card 1. Changing the layout's measures leaves the
  // test valid.
  const float step = widget(hub, 1002)->getWorldPosition().y - widget(hub, 1001)->getWorldPosition().y;
  const float rows = widget(hub, 1601)->getWorldPosition().y - widget(hub, 1401)->getWorldPosition().y;
  // With a gap of zero the expectation below would hold for a star count that never moved.
  ASSERT_GT(step, 0);
  ASSERT_GT(rows, 0);
  // Card 3 (the third card) lost its item row to a zero count.
  EXPECT_NEAR(widget(hub, 1403)->getWorldPosition().y - widget(hub, 1401)->getWorldPosition().y,
              2 * step + rows / 2, 0.01f);
}

// The second storyline's card never reacts, so its play button never looks as if it would.
TEST_F(Screen_HubTest, OtherStorylinesStayLockedUntilTheFirstHasAStar) {
  struct Case {
    int firstStars;
    int button;
    bool enabled;
  };
  // Without a star, the first storyline's card, the gift card and both halves of the double card
  // can be pressed. A star opens cards 3 and 6 as well, while card 2 stays shut in both states.
  const Case cases[] = {
      {0, 2001, true}, {0, 2002, false}, {0, 2003, false}, {0, 2004, true}, {0, 2006, false},
      {0, 3105, true}, {0, 3505, true},  {1, 2002, false}, {1, 2003, true}, {1, 2006, true},
  };
  for (int stars : {0, 1}) {
    // Sets the stars of both LP_ONE levels. A new hub is then opened, so that its locks are worked
    // out from the changed rows.
    run("UPDATE LevelInfo SET Stars = " + std::to_string(stars) + " WHERE PackName = 'LP_ONE';");
    Screen_Hub* hub = openHub();
    ASSERT_NE(hub, nullptr);
    for (const Case& c : cases) {
      if (c.firstStars != stars) continue;
      SCOPED_TRACE(c.button);
      ASSERT_NE(button(hub, c.button), nullptr);
      EXPECT_EQ(button(hub, c.button)->mEnabled, c.enabled);
    }
    // The stack is emptied before the next round, so that openHub() does not put a second hub over
    // the first.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(Screen_HubTest, ATappedCardLeadsToItsStorylinesChapters) {
  // firstStars is the first storyline's total before the tap; storyline is the current one after
  // it, starting from 1000; changed tells whether the menus must have been rebuilt.
  struct Case {
    int firstStars;
    int widget;
    unsigned int top;
    int storyline;
    bool changed;
  };
  // Both the card (1001) and its play button (2006) lead on. 2002 never reacts, 9999 belongs to no
  // card, and without a star cards 3 and 6 keep the hub on top.
  const Case cases[] = {
      {4, 1001, Zelvo::ST_WorldSelect, 1000, false}, {4, 2006, Zelvo::ST_WorldSelect, 1, true},
      {4, 2002, Zelvo::ST_Hub, 1000, false},         {4, 9999, Zelvo::ST_Hub, 1000, false},
      {0, 2001, Zelvo::ST_Video, 1000, false},        {0, 2003, Zelvo::ST_Hub, 1000, false},
      {0, 2006, Zelvo::ST_Hub, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    // Two stars on each of the two levels make the total of 4. The alert text goes into all eight
    // rows, so that clearing one row shows up in the count below.
    run(std::string("UPDATE LevelInfo SET Stars = ") + (c.firstStars > 0 ? "2" : "0") +
        " WHERE PackName = 'LP_ONE'; UPDATE HubInfo SET AlertText = 'T_NEWS';");
    // The tap on 2006 switches the storyline to 1, so both settings are put back before each case.
    Zelvo::GameSettings::currentStoryline = 1000;
    Zelvo::GameSettings::changeStoryline = false;
    push({Zelvo::ST_MenuBackground, Zelvo::ST_Hub});
    // Counted after the push and before the tap, so a higher number later means that the backdrop
    // was made again.
    const int backdrops = mScreensMade[Zelvo::ST_MenuBackground];
    Screen_Hub* hub = screen<Screen_Hub>(Zelvo::ST_Hub);
    ASSERT_NE(hub, nullptr);
    tap(hub, c.widget);
    ASSERT_NE(Orvane::ScreenManager::peekTop(), nullptr);
    EXPECT_EQ(Orvane::ScreenManager::peekTop()->mName, c.top);
    EXPECT_EQ(Zelvo::GameSettings::currentStoryline, c.storyline);
    // A changed storyline has the menus rebuilt beneath the chapters, backdrop included.
    if (c.top == Zelvo::ST_WorldSelect) {
      EXPECT_EQ(mScreensMade[Zelvo::ST_MenuBackground] > backdrops, c.changed);
    }
    // Takes the card's ID back out of the widget id: 2006 gives 6. 9999 gives 999, which is no
    // card's ID, hence the limit of 100 below.
    const int row = c.widget % 1000;
    if (c.top != Zelvo::ST_Hub && row < 100) {
      EXPECT_EQ(textOf("SELECT AlertText FROM HubInfo WHERE ID = " + std::to_string(row)), "");
    } else {
      // A tap that leads nowhere must not use up the alert: all eight rows still have their text.
      EXPECT_EQ(intOf("SELECT COUNT(*) FROM HubInfo WHERE AlertText = 'T_NEWS'"), 8);
    }
    // Without a star the first chapter starts at once, with its intro film before its first level.
    if (c.top == Zelvo::ST_Video) {
      EXPECT_EQ(Zelvo::GameSettings::currentLevelPackName, "LP_ONE");
    }
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(Screen_HubTest, AlertAndGiftButtonsOpenTheirDialogues) {
  struct Case {
    int widget;
    int id;
    int type;
    const char* body;
  };
  // 2301 is card 1's alert button, whose dialogue shows the looked-up text of T_NEWS. 2004 is the
  // gift card's play button; a null body means that the text is not checked.
  const Case cases[] = {{2301, 15, 1, "fresh levels"}, {2004, 5, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    Screen_Hub* hub = openHub();
    ASSERT_NE(hub, nullptr);
    tap(hub, c.widget);
    const Orvane::PropertyList keys = dialogueKeys();
    // Also fails when no dialogue opened, as dialogueKeys() is empty then.
    ASSERT_TRUE(keys.keyExists("ID"));
    EXPECT_EQ(keys["ID"].asInt(), c.id);
    EXPECT_EQ(keys["DialogueType"].asInt(), c.type);
    if (c.body != nullptr) {
      EXPECT_EQ(keys["Body"].asString(), c.body);
    }
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(Screen_HubTest, CountdownTextsAndUnits) {
  struct Case {
    int seconds;
    bool played;
    const char* id;
    int n;
  };
  // Below 43200 s, half a day, the count is in hours, from there on in days, both rounded up:
  // 43199 s gives 12 hours, 43200 s gives 1 day, 3601 s gives 2 hours. Days stop at 7, though
  // 864000 s is 10, and a negative time gives 0. The singular text goes with exactly 1, so 0 takes
  // the plural.
  const Case cases[] = {
      {43199, true, "NEW_LEVEL_IN_HOURS", 12}, {43200, true, "NEW_LEVEL_IN_DAY", 1},
      {90000, true, "NEW_LEVEL_IN_DAYS", 2},   {864000, true, "NEW_LEVEL_IN_DAYS", 7},
      {-5, false, "HOURS_LEFT_TO_PLAY", 0},    {3600, false, "HOUR_LEFT_TO_PLAY", 1},
      {3601, false, "HOURS_LEFT_TO_PLAY", 2},  {86400, false, "DAY_LEFT_TO_PLAY", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Starts at a value no case expects, so a count that was not written is noticed.
    int n = -1;
    EXPECT_EQ(Screen_Hub::countdownTextId(c.seconds, c.played, n), c.id);
    EXPECT_EQ(n, c.n);
  }
}

TEST_F(Screen_HubTest, TheNumberTakesTheFirstIntegerConversionOnly) {
  // A width is dropped along with the conversion, so "%3d" gives "3" without padding. "%%", "%s",
  // a lone "%" and any second "%d" stay as they are, since the text is not run through a full
  // printf.
  const std::pair<std::string, std::string> cases[] = {
      {"in %d days", "in 3 days"},   {"%i", "3"},       {"%3d hours", "3 hours"},
      {"100%% in %d", "100%% in 3"}, {"%s %d", "%s 3"}, {"%d of %d", "3 of %d"},
      {"no number", "no number"},    {"%", "%"},
  };
  for (const auto& c : cases) EXPECT_EQ(Screen_Hub::withNumber(c.first, 3), c.second) << c.first;
  // The result is cut at 255 characters: of these 302 the number at the end is lost, and nothing
  // is written past the limit.
  EXPECT_EQ(Screen_Hub::withNumber(std::string(300, 'x') + "%d", 3).size(), 255u);
}

TEST_F(Screen_HubTest, ThePanelShowsTheWeeklyLevelsStateAndCountdown) {
  struct Case {
    int timesPlayed;
    int seconds;
    const char* text;
  };
  // A level already played counts down to the next one: 90000 s is just over a day and rounds up
  // to 2 days. An unplayed level shows the time left for it: 3000 s rounds up to 1 hour.
  const Case cases[] = {{1, 90000, "New level in 2 days"}, {0, 3000, "1 hour left to play"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Z1-1 is the level that the first LOWInfo row names; its TimesPlayed decides between the two
    // kinds of text.
    run("UPDATE LevelInfo SET TimesPlayed = " + std::to_string(c.timesPlayed) + " WHERE Name = 'Z1-1';");
    mShell.mSecondsUntil = c.seconds;
    Screen_Hub* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->mTimeUntilNextLOW, c.seconds);
    ASSERT_NE(label(hub, 4999), nullptr);
    EXPECT_EQ(label(hub, 4999)->mText, c.text);
    // Two stars: the first weekly button takes the two-star look; the second line's level is not
    // in LevelInfo and keeps the layout's.
    EXPECT_EQ(button(hub, 5000)->mTexture.mResource, button(hub, 6002)->mTexture.mResource);
    EXPECT_EQ(button(hub, 5001)->mTexture.mResource, button(hub, 6000)->mTexture.mResource);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(Screen_HubTest, DialogueAnswersAreTakenByTheirIds) {
  struct Case {
    int message;
    int id;
    bool answerNetwork;
    bool connected;
    bool consumed;
    std::vector<int> pages;
    const char* analytics;
    int eligibleAfter;
    bool errorDialogue;
  };
  // ID 4 is the rate prompt: either answer ends the eligibility, and yes opens page 4. ID 5 is the
  // gift: yes asks for the network first, then opens page 3 or, when offline, shows error dialogue
  // 16. The hub leaves the yes of 15 and 16 alone but takes the back key of 16, and an answer
  // without an ID is not its own.
  const Case cases[] = {
      {Zelvo::MSG_DIALOGUE_YES, 4, false, true, true, {4}, "rate_prompt_yes", 0, false},
      {Zelvo::MSG_DIALOGUE_NO, 4, false, true, true, {}, "rate_prompt_no", 0, false},
      {Zelvo::MSG_DIALOGUE_YES, 5, true, true, true, {3}, "", 1, false},
      {Zelvo::MSG_DIALOGUE_YES, 5, true, false, true, {}, "", 1, true},
      {Zelvo::MSG_DIALOGUE_NO, 5, true, true, true, {}, "", 1, false},
      {Zelvo::MSG_DIALOGUE_YES, 15, false, true, false, {}, "", 1, false},
      {Zelvo::MSG_DIALOGUE_YES, 16, false, true, false, {}, "", 1, false},
      {Zelvo::MSG_DIALOGUE_BACK, 16, false, true, true, {}, "", 1, false},
      {Zelvo::MSG_DIALOGUE_BACK, -1, false, true, false, {}, "", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.message) + " ID " + std::to_string(c.id));
    // Eligible, but with a threshold no completion count reaches: no rate prompt of its own.
    run("UPDATE PlayerData SET EventValue = 1 WHERE EventName = 'RateMePromptEligible';"
        "UPDATE PlayerData SET EventValue = 1000 WHERE EventName = 'RateMePromptNumToPrompt';");
    // Turned off before the hub opens, so that no network answer reaches it ahead of the one being
    // tested.
    mShell.mAnswerNetwork = false;
    Screen_Hub* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // What the hub sent while opening is dropped, so pages and button reports below come from the
    // answer alone.
    mShell.mSent.clear();
    mShell.mAnswerNetwork = c.answerNetwork;
    mShell.mConnected = c.connected;
    EXPECT_EQ(answer(hub, c.message, c.id), c.consumed);
    settle();
    EXPECT_EQ(mShell.pages(), c.pages);
    EXPECT_EQ(mShell.lastButtonPressed(), c.analytics);
    EXPECT_EQ(intOf("SELECT EventValue FROM PlayerData WHERE EventName = 'RateMePromptEligible'"),
              c.eligibleAfter);
    EXPECT_EQ(dialogueKeys().keyExists("ID") && dialogueKeys()["ID"].asInt() == 16, c.errorDialogue);
    // Whichever way the network answer went, no gift request may be left waiting, or a later
    // connected answer could set it off.
    EXPECT_FALSE(hub->mGiftPending);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(Screen_HubTest, TheRatePromptWaitsForTenMoreCompletions) {
  // 25 completions over a threshold of 20.
  run("UPDATE PlayerData SET EventValue = 1 WHERE EventName = 'RateMePromptEligible';"
      "UPDATE PlayerData SET EventValue = 20 WHERE EventName = 'RateMePromptNumToPrompt';");
  Screen_Hub* hub = openHub();
  ASSERT_NE(hub, nullptr);
  const std::string threshold =
      "SELECT EventValue FROM PlayerData WHERE EventName = 'RateMePromptNumToPrompt'";
  struct Step {
    int extraCompletions;
    bool prompt;
    int thresholdAfter;
  };
  // The rule is completions above the threshold, and a prompt moves the threshold to the current
  // count plus 10. 25 is above 20, so it prompts and sets 35. 25 does not prompt again, and
  // neither does 35, being equal; 36 prompts and sets 46.
  const Step steps[] = {{0, true, 35}, {0, false, 35}, {10, false, 35}, {1, true, 46}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.thresholdAfter);
    // Raising one level is enough, as the completions of all levels are added up: 10 and 15 make
    // the 25 at the start.
    run("UPDATE LevelInfo SET TimesFinished = TimesFinished + " + std::to_string(step.extraCompletions) +
        " WHERE ID = 1;");
    // The prompt is decided when a connected answer arrives, so each step sends one to the same
    // hub.
    ShellDouble::network(true);
    settle();
    const bool prompted = dialogueKeys().keyExists("ID") && dialogueKeys()["ID"].asInt() == 4;
    EXPECT_EQ(prompted, step.prompt);
    if (prompted) {
      EXPECT_EQ(dialogueKeys()["DialogueType"].asInt(), 3);
    }
    EXPECT_EQ(intOf(threshold), step.thresholdAfter);
    // The dialogue is taken off again, as the next step would otherwise find it on top and count
    // it as a new prompt.
    if (prompted) {
      Orvane::ScreenManager::popScreen(false);
      Orvane::ScreenManager::commitScreenChanges();
      settle();
    }
  }
}

TEST_F(Screen_HubTest, TheContentCheckGoesOutOnEveryThirdConnectedAnswerOncePerHub) {
  struct Case {
    int answersToFirstHub;
    int answersToSecondHub;
    int checks;
  };
  // Answers are counted across hubs, and the 1st, 4th and so on are due, but a hub sends one check
  // at most. With 4 answers to one hub the 4th is due yet held back; with 3 + 1 it reaches a new
  // hub and makes 2 checks; with 2 + 1 the 3rd is not due.
  const Case cases[] = {{1, 0, 1}, {4, 0, 1}, {3, 1, 2}, {3, 0, 1}, {2, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.answersToFirstHub) + "+" + std::to_string(c.answersToSecondHub));
    // The count lives in the static settings, not in the hub. It is reset per case and
    // deliberately left alone between the two hubs of a case.
    Zelvo::GameSettings::mZEPTLOTWNotifyTimes = 0;
    mShell.mSent.clear();
    for (int hubs = 0; hubs < 2; ++hubs) {
      const int answers = hubs == 0 ? c.answersToFirstHub : c.answersToSecondHub;
      // No second hub is opened when it would get no answers.
      if (hubs == 1 && answers == 0) break;
      ASSERT_NE(openHub(), nullptr);
      for (int i = 0; i < answers; ++i) ShellDouble::network(true);
      Orvane::ScreenManager::popAllScreens();
      Orvane::ScreenManager::commitScreenChanges();
      settle();
    }
    EXPECT_EQ(mShell.count(Zelvo::MSG_START_LEVEL_OF_WEEK_DOWNLOADS), c.checks);
  }
}

TEST_F(Screen_HubTest, TheDemoAnswerReplacesTheStack) {
  // The key's value picks the screen: 1, the demo exists, leads to the game transition, and 0 to
  // the demo's own screen.
  const std::pair<int, unsigned int> cases[] = {{1, Zelvo::ST_GameTransition}, {0, Zelvo::ST_RillmoorDemo}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Screen_Hub* hub = openHub();
    ASSERT_NE(hub, nullptr);
    Orvane::PropertyList state;
    state.setValueForKey(Zelvo::KEY_EXISTS, Orvane::Property(c.first));
    EXPECT_TRUE(
        hub->messageRx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_DEMO_DOWNLOAD_STATE, state)));
    settle();
    // The whole list is compared, so a hub or any other screen left beneath the new one fails the
    // test.
    EXPECT_EQ(stackNames(), std::vector<unsigned int>{c.second});
    if (c.second == Zelvo::ST_GameTransition) {
      EXPECT_EQ(static_cast<Destination*>(Orvane::ScreenManager::peekTop())
                    ->mProperties["UnloadCharacters"]
                    .asInt(),
                1);
    }
  }
}

TEST_F(Screen_HubTest, TheListOpensAtTheCurrentStorylineAndScrollsWithTwoCardsOrMore) {
  struct Case {
    int storyline;
    bool oneCard;
    bool scrolls;
  };
  // The order matters: the second case compares its offset with the one kept from the first, and
  // the third deletes every card but one.
  const Case cases[] = {{1000, false, true}, {1001, false, true}, {1000, true, false}};
  // The second storyline's card last in the list.
  run("UPDATE HubInfo SET Storyline = 1 WHERE ID = 2; UPDATE HubInfo SET Storyline = 1001 WHERE ID = 6;");
  float topOffset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.storyline) + (c.oneCard ? " one card" : ""));
    if (c.oneCard) run("DELETE FROM HubInfo WHERE ID <> 1;");
    Zelvo::GameSettings::currentStoryline = c.storyline;
    Screen_Hub* hub = openHub();
    ASSERT_NE(hub, nullptr);
    auto* scroll = static_cast<Orvane::Widget_ScrollableGroup*>(widget(hub, Screen_Hub::W_Scroll));
    ASSERT_NE(scroll, nullptr);
    ASSERT_EQ(scroll->mWidgetType, Orvane::WT_SCROLLABLE_GROUP);
    EXPECT_EQ(scroll->mEnabled, c.scrolls);
    // Offset of the list when it opens at the first card, the reference for the case below.
    if (c.storyline == 1000 && !c.oneCard) topOffset = scroll->mOffset.y;
    // The second storyline's card sits further down the list: the list is scrolled up to it.
    if (c.storyline == 1001) {
      EXPECT_LT(scroll->mOffset.y, topOffset);
    }
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(Screen_HubTest, BackLeavesForTheMainMenuOnce) {
  Screen_Hub* hub = openHub();
  ASSERT_NE(hub, nullptr);
  // Three requests to leave, by key, by button and by key again, reach the hub before settle()
  // runs. The stack must still end with a single main menu.
  hub->backKeyPressed();
  Orvane::Widget::WidgetActionRet ret = {};
  hub->handleEvent(Screen_Hub::W_Back, ret, nullptr);
  hub->backKeyPressed();
  settle();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_MainMenu});
}

}  // namespace
}  // namespace ZelvoTest
