// The level select over the shipped database with a chapter of its own: the looks and records of
// every kind of level row, taps on open, locked and dated levels, the opening of dated levels,
// the collectible row and its bonus buttons, back, and the sharing messages.
#include "screens/menus/Screen_LevelSelect.h"

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Sprite.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenFixture.h"
#include "ScreenManagement/BroadcastManager.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/DateTime.h"

namespace ZelvoTest {
namespace {

using Zelvo::GameSettings;
using Zelvo::Screen_LevelSelect;

// The INSERT in SetUp and the one in addRows spell this name out as 'LP_TEST', so a change here
// has to be made there too.
const char* const kPack = "LP_TEST";
// A test can only read mPushes for a screen listed here, because standIn answers null for other
// names.
const unsigned int kRecorded[] = {Zelvo::ST_Game, Zelvo::ST_FullScreenAlert, Zelvo::ST_WorldSelect,
                                  Zelvo::ST_Dialogue, Zelvo::ST_Video};

// A screen standing in for the level select's neighbours: it keeps the list it was pushed with.
class PushRecorder : public ProbeScreen {
public:
  // Both references point into the fixture that creates the recorder, so the fixture's log and map
  // have to outlive the screen.
  PushRecorder(unsigned int name, std::vector<std::string>& log,
               std::map<unsigned int, Orvane::PropertyList>& pushes)
      : ProbeScreen(name, log), mPushes(pushes) {}
  // Assignment replaces an earlier list, so the map holds the latest push per screen. A count of 1
  // for a key therefore means "pushed at least once", not "exactly once".
  void loadPropertyList(const Orvane::PropertyList& list) override { mPushes[mName] = list; }

private:
  std::map<unsigned int, Orvane::PropertyList>& mPushes;
};

// "YYYY-MM-DD HH:MM:SS" of a local time, as the database stores dates.
std::string stamp(long long localSeconds) {
  // The seconds are already shifted to local time, so gmtime_r only splits them into fields.
  // localtime_r would apply the time zone a second time. For example, 0 gives "1970-01-01
  // 00:00:00" in any zone.
  const time_t t = static_cast<time_t>(localSeconds);
  struct tm broken;
  gmtime_r(&t, &broken);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &broken);
  return text;
}

// Local rather than UTC seconds, the base that stamp expects. Offsets added to this value come out
// as local dates in the database.
long long now() {
  return static_cast<long long>(Orvane::DateTime::getCurrentUnixLocalTime());
}

class LevelSelectTest : public ScreenTest {
protected:
  // The tests fill this with positional braces, so a new or moved field changes the meaning of
  // their tables. In {"waiting", 0, 0, 2, 3600, kNoDate, 0} the level has no stars, is locked, has
  // type 2, starts in an hour and never ends.
  struct Row {
    const char* name;
    int stars;
    int unlocked;
    int type;
    // Seconds from now; kNoDate leaves the column empty.
    long long start;
    // Counted from now like start, so -10 is an end that passed ten seconds ago.
    long long end;
    int isBonus;
  };
  // A marker, not a time: date() compares with it exactly. As an offset it would lie more than 31
  // years back, far from the few hours the tests use.
  static constexpr long long kNoDate = -999999999;

  void SetUp() override {
    ScreenTest::SetUp();
    loadShippedDatabase();
    std::vector<Orvane::Language> languages{Orvane::TextManager::mCurrentLanguage};
    Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", languages);
    // This needs the database loaded above. The pack row supplies the subtitle key that the title
    // test looks up again.
    exec(
        "INSERT INTO LevelPackInfo (ID, Storyline, PackName, Unlocked, SubtitleText) VALUES (10, 1000, "
        "'LP_TEST', 1,"
        " 'LP_ZELVO_1_SUBTITLE')");
    // These globals outlive a test, so their values are kept before the lines below overwrite
    // them, and TearDown puts them back. The language and the atlas flag are saved as well because
    // single tests change them.
    mPackName = GameSettings::currentLevelPackName;
    mPackIndex = GameSettings::currentLevelPackIndex;
    mLanguage = Orvane::TextManager::mCurrentLanguage;
    mAtlas = GameSettings::minionAtlasDidExist;
    GameSettings::currentLevelPackName = kPack;
    GameSettings::currentLevelPackIndex = 4;
  }

  void TearDown() override {
    GameSettings::currentLevelPackName = mPackName;
    GameSettings::currentLevelPackIndex = mPackIndex;
    // Reset to false instead of restored, since SetUp keeps no earlier value for it.
    GameSettings::mAtPreoff = false;
    GameSettings::minionAtlasDidExist = mAtlas;
    Orvane::TextManager::mCurrentLanguage = mLanguage;
    ScreenTest::TearDown();
  }

  // Hands out a new recorder for the neighbours in kRecorded and null for the rest. The level
  // select is not in that list, so open() is not given a recorder in its place. The recorders
  // share the fixture's log and push map.
  Orvane::GameScreen* standIn(unsigned int name) override {
    for (unsigned int recorded : kRecorded)
      if (name == recorded) return new PushRecorder(name, mLog, mPushes);
    return nullptr;
  }

  // A failing ASSERT leaves only this function, not the test that called it. The failure is still
  // recorded, with the SQL text printed beside it.
  static void exec(const std::string& sql, const Orvane::SQLBindings& bindings = Orvane::SQLBindings()) {
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, sql, bindings)) << sql;
  }

  // Turns an offset into a column value: -10 becomes the text of the local time ten seconds ago,
  // and kNoDate becomes a default SQLValue. The clock is read on each call, so two dates of one
  // row can be based on different seconds.
  static Orvane::SQLValue date(long long offset) {
    if (offset == kNoDate) return Orvane::SQLValue();
    return Orvane::SQLValue(stamp(now() + offset));
  }

  // Rows of the test chapter, IDs from 900 in list order, clear of the shipped levels.
  static void addRows(const std::vector<Row>& rows) {
    // The first row gets 900, the second 901 and so on. Bonus rows use up an ID as well, although
    // they take no place among the level buttons.
    int id = 900;
    for (const Row& row : rows) {
      // Nine values are bound for ten columns, as PackName is a literal, and their order has to
      // follow the column list. The file is derived from the name: "first" is stored as
      // "/Test/first", which is what the tests expect to see launched.
      exec(
          "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, Type, StartDate, EndDate, "
          "IsBonus)"
          " VALUES (?, ?, ?, 'LP_TEST', ?, ?, ?, ?, ?, ?)",
          Orvane::SQLBindings{id, row.name, std::string("/Test/") + row.name, row.stars, row.unlocked,
                              row.type, date(row.start), date(row.end), row.isBonus});
      ++id;
    }
  }

  // The tests add their rows before calling this, because the checks right after it expect the
  // buttons to match the database. The result belongs to the screen stack. After popAllScreens the
  // tests call open() again rather than keep the old pointer.
  Screen_LevelSelect* open() {
    push({Zelvo::ST_LevelSelect});
    settle();
    return screen<Screen_LevelSelect>(Zelvo::ST_LevelSelect);
  }

  // The widget type is checked before the cast, so an ID that belongs to another kind of widget
  // gives null, just like an ID that does not exist.
  static Orvane::Widget_PushButton* button(Screen_LevelSelect* select, int id) {
    Orvane::Widget* widget = select->mWidgetMgr->getWidget(id);
    return widget != nullptr && widget->mWidgetType == Orvane::WT_PUSH_BUTTON
               ? static_cast<Orvane::Widget_PushButton*>(widget)
               : nullptr;
  }

  // The column name is pasted into the SQL and must be a plain column of LevelInfo, while the
  // value is bound. Only the first match is read, and the search is not limited to the test
  // chapter. Without a match the result is -1, which differs from both stored states, 0 and 1.
  static int unlockedInDatabase(const std::string& column, const std::string& value) {
    Orvane::DatabaseIterator it(ZC::GAME_DB_ID, "Unlocked", "LevelInfo", column + " = ?", "",
                                Orvane::SQLBindings{value});
    return it.next() ? it.getIntAtIndex(0) : -1;
  }

  // A finger down and up on the widget, and a frame for the screens it pushed.
  void tap(Screen_LevelSelect* select, int id) {
    Orvane::Widget* widget = select->mWidgetMgr->getWidget(id);
    ASSERT_NE(widget, nullptr) << id;
    // Taken once, so the finger goes up exactly where it went down even if the widget moves or
    // changes scale in between.
    const Orvane::Vector2 at = widget->getWorldPosition();
    fingerDown(at);
    fingerUp(at);
    frame();
  }

  bool onStack(unsigned int name) {
    for (unsigned int n : stackNames())
      if (n == name) return true;
    return false;
  }

  // Filled by the recorders, keyed by screen name. Reading a missing key with [] would insert an
  // empty list, which is why most tests check count() first. It keeps its entries when screens are
  // popped, so a test that opens the screen repeatedly may have to clear it.
  std::map<unsigned int, Orvane::PropertyList> mPushes;

private:
  std::string mPackName;
  int mPackIndex = -1;
  Orvane::Language mLanguage = Orvane::ENGLISH_NTSC;
  bool mAtlas = false;
};

TEST_F(LevelSelectTest, EveryKindOfRowGetsItsLookCaptionAndRecord) {
  // L_Template expects the textures of a star button, 600 plus the number of stars. L_Locked
  // expects those of button 604 and a grey highlight. L_Clear expects the clear texture and leaves
  // templ and caption unchecked.
  enum Look { L_Template, L_Locked, L_Clear };
  struct Case {
    Row row;
    Look look;
    int templ;
    const char* caption;
    bool unlocked;
    bool waitingGift;
    bool openingGift;
  };
  // The position in this table decides the button ID and the caption. "opening" has index 6, so it
  // is button 306 with caption "7": the locked and waiting rows before it show no number but still
  // use one up. "opening" and "waiting" are both stored locked with type 2 and differ only in
  // whether the start has passed.
  const Case cases[] = {
      {{"open0", 0, 1, 0, kNoDate, kNoDate, 0}, L_Template, 600, "1", true, false, false},
      {{"open1", 1, 1, 0, kNoDate, kNoDate, 0}, L_Template, 601, "2", true, false, false},
      {{"open2", 2, 1, 0, kNoDate, kNoDate, 0}, L_Template, 602, "3", true, false, false},
      {{"open3", 3, 1, 0, kNoDate, kNoDate, 0}, L_Template, 603, "4", true, false, false},
      {{"locked", 2, 0, 0, kNoDate, kNoDate, 0}, L_Locked, 604, "", false, false, false},
      {{"waiting", 0, 0, 2, 3600, kNoDate, 0}, L_Clear, 0, "", false, true, false},
      {{"opening", 1, 0, 2, -10, kNoDate, 0}, L_Template, 601, "7", true, false, true},
      {{"still open, no end", 0, 1, 2, -7200, kNoDate, 0}, L_Template, 600, "8", true, false, false},
      {{"still open, end to come", 3, 1, 2, -7200, 3600, 0}, L_Template, 603, "9", true, false, false},
      {{"closed", 0, 1, 2, -7200, -10, 0}, L_Clear, 0, "", false, false, false},
  };
  std::vector<Row> rows;
  // The bonus row inserted next lands between "open2" and "open3". "open3" must still become
  // button 303 with caption "4", which shows that bonus rows are skipped without leaving a gap.
  for (const Case& c : cases) rows.push_back(c.row);
  // A bonus row between the others gets no button.
  rows.insert(rows.begin() + 3, Row{"bonus", 3, 1, 0, kNoDate, kNoDate, 1});
  addRows(rows);

  Screen_LevelSelect* select = open();
  ASSERT_NE(select, nullptr);
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.row.name);
    const int id = 300 + static_cast<int>(i);
    Orvane::Widget_PushButton* b = button(select, id);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->mVisible);
    if (c.look == L_Clear) {
      ASSERT_TRUE(b->mTexture);
      EXPECT_EQ(b->mTexture->getFileName(), "/Zelvo/Textures/clear.webp");
    } else {
      // The raw pointers are compared, so the button has to share the template's texture object,
      // not merely show the same picture.
      EXPECT_EQ(b->mTexture.get(), button(select, c.templ)->mTexture.get());
      EXPECT_EQ(b->mHilightTexture.get(), button(select, c.templ)->mHilightTexture.get());
      EXPECT_EQ(b->mText, c.caption);
    }
    if (c.look == L_Locked) {
      EXPECT_EQ(b->mHilightColor, Orvane::Color(150, 150, 150, 255));
    }
    // Checked before the reads with [], which would add a blank entry for a missing index and hide
    // the gap from the size check at the end.
    ASSERT_EQ(select->mButtonInfos.count(static_cast<int>(i)), 1u);
    EXPECT_EQ(select->mButtonInfos[static_cast<int>(i)].mUnlocked, c.unlocked);
    EXPECT_EQ(select->mButtonInfos[static_cast<int>(i)].mLevelFile, std::string("/Test/") + c.row.name);
    EXPECT_EQ(select->mLevelNames[i], c.row.name);
    // Only waiting and opening rows have a gift on their button. The gift is then looked up in two
    // further collections, and the table expects it in exactly one of them.
    const auto gift = select->mButtonGifts.find(b);
    EXPECT_EQ(gift != select->mButtonGifts.end(), c.waitingGift || c.openingGift);
    if (gift == select->mButtonGifts.end()) continue;
    EXPECT_EQ(select->mPendingGiftButtons.count(gift->second) == 1, c.waitingGift);
    EXPECT_EQ(select->mOpeningGiftButtons.count(gift->second) == 1, c.openingGift);
    // One layer above the button, so that the gift covers it.
    EXPECT_EQ(gift->second->getLayer(), b->getLayer() + 1);
  }
  // The opening row is stored open and grows in later; the closed one keeps its stored state.
  EXPECT_EQ(unlockedInDatabase("Name", "opening"), 1);
  EXPECT_EQ(button(select, 306)->mBaseSize, Orvane::Vector2(0, 0));
  EXPECT_EQ(unlockedInDatabase("Name", "closed"), 1);
  // The ten rows take buttons 300 to 309, which leaves these ten without a level, and they must be
  // hidden.
  for (int id = 310; id <= 319; ++id) EXPECT_FALSE(button(select, id)->mVisible) << id;
  EXPECT_EQ(select->mButtonInfos.size(), sizeof cases / sizeof cases[0]);
}

TEST_F(LevelSelectTest, StarsTitleAndTheFirstRowOpenedOnEnter) {
  // Both rows are stored locked. Entering must open the first and leave the second alone. The
  // stars count regardless of the lock: 2 + 1 earned out of 2 levels with 3 each gives "3/6".
  addRows({{"first", 2, 0, 0, kNoDate, kNoDate, 0}, {"second", 1, 0, 0, kNoDate, kNoDate, 0}});
  Screen_LevelSelect* select = open();
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(unlockedInDatabase("Name", "first"), 1);
  EXPECT_EQ(unlockedInDatabase("Name", "second"), 0);
  EXPECT_TRUE(select->mButtonInfos[0].mUnlocked);
  EXPECT_FALSE(select->mButtonInfos[1].mUnlocked);
  auto* stars = static_cast<Orvane::Widget_Label*>(select->mWidgetMgr->getWidget(100));
  EXPECT_EQ(stars->mText, "3/6");
  auto* title = static_cast<Orvane::Widget_Label*>(select->mWidgetMgr->getWidget(110));
  EXPECT_EQ(title->mText, Orvane::TextManager::getString("LP_ZELVO_1_SUBTITLE"));
  EXPECT_FALSE(select->mWidgetMgr->getWidget(499)->mVisible);
  EXPECT_EQ(button(select, 321)->mText, std::to_string(GameSettings::getCoins()));
}

TEST_F(LevelSelectTest, SharingIsQueriedWhenEveryStarIsEarned) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    int queries;
  };
  // Two levels can earn 6 stars: 3 + 3 reaches that, 3 + 2 does not. A chapter without levels has
  // 0 of 0 and counts as complete.
  const Case cases[] = {
      {"all stars", {{"a", 3, 1, 0, kNoDate, kNoDate, 0}, {"b", 3, 1, 0, kNoDate, kNoDate, 0}}, 1},
      {"a star short", {{"a", 3, 1, 0, kNoDate, kNoDate, 0}, {"b", 2, 1, 0, kNoDate, kNoDate, 0}}, 0},
      {"no levels", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows of the previous case would add to the star count, and addRows starts at ID 900
    // again.
    exec("DELETE FROM LevelInfo WHERE PackName = 'LP_TEST'");
    addRows(c.rows);
    // Both logs must exist before open(), because the queries are sent while the screen is being
    // entered. New logs per case also start the counts at zero.
    MessageLog twitter(Zelvo::MSG_QUERY_TWITTER_AVAILABLE);
    MessageLog facebook(Zelvo::MSG_QUERY_FACEBOOK_AVAILABLE);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(twitter.mCount, c.queries);
    EXPECT_EQ(facebook.mCount, c.queries);
    // Popping, committing and settling empty the stack, so the next case builds a new level select
    // from its own rows.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(LevelSelectTest, ChineseCaptionsFitBelowAPaddingOfTwoThirdsOfTheButton) {
  addRows({{"open", 2, 1, 0, kNoDate, kNoDate, 0}});
  struct Case {
    Orvane::Language language;
    bool padded;
  };
  const Case cases[] = {
      {Orvane::ENGLISH_NTSC, false}, {Orvane::CHINESE_SIMPLIFIED, true}, {Orvane::CHINESE_TRADITIONAL, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    // Has to be set before open(), since the padding is checked as soon as the screen has settled.
    // A Chinese button 100 high must have a padding of 65, an English one less than 50. TearDown
    // restores the language.
    Orvane::TextManager::mCurrentLanguage = c.language;
    Screen_LevelSelect* select = open();
    ASSERT_NE(select, nullptr);
    Orvane::Widget_PushButton* b = button(select, 300);
    if (c.padded)
      EXPECT_FLOAT_EQ(b->mEdgePaddingV, 0.65f * b->getSize().y);
    else
      EXPECT_LT(b->mEdgePaddingV, 0.5f * b->getSize().y);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(LevelSelectTest, AnOpenLevelStartsALockedOneJigglesAndStaysPut) {
  addRows({{"first", 0, 1, 0, kNoDate, kNoDate, 0},
           {"second", 1, 1, 0, kNoDate, kNoDate, 0},
           {"third", 0, 0, 0, kNoDate, kNoDate, 0}});
  Screen_LevelSelect* select = open();
  ASSERT_NE(select, nullptr);

  // Button 302 is the third row, the locked one.
  tap(select, 302);
  EXPECT_FALSE(onStack(Zelvo::ST_Game));
  ASSERT_EQ(select->mButtonJiggles.count(302), 1u);
  EXPECT_GT(select->mButtonJiggles[302], 0.0f);
  // A running jiggle squashes the button; the lever stops every level-button jiggle.
  EXPECT_NE(button(select, 302)->getLocalScale().x, button(select, 302)->getLocalScale().y);
  // The timer is lowered by hand so that the next tap shows a restart: a value above 0.4 cannot be
  // left over from 0.1.
  select->mButtonJiggles[302] = 0.1f;
  tap(select, 302);
  EXPECT_GT(select->mButtonJiggles[302], 0.4f);
  select->handleEvent(Screen_LevelSelect::W_Lever, Orvane::Widget::WidgetActionRet(), nullptr);
  EXPECT_TRUE(select->mButtonJiggles.empty());

  tap(select, 301);
  // The selected file keeps the stored name without an extension. The ".png" appears only in the
  // list passed to the game screen.
  EXPECT_EQ(select->mSelectedLevelFile, "/Test/second");
  settle();
  ASSERT_TRUE(onStack(Zelvo::ST_Game));
  EXPECT_EQ(mPushes[Zelvo::ST_Game]["Level"].asString(), "/Test/second.png");
}

TEST_F(LevelSelectTest, DatedLevelsNotOpenShowTheirOpeningDate) {
  const long long start = 3600;
  addRows({{"first", 0, 1, 0, kNoDate, kNoDate, 0},
           {"waiting", 0, 0, 2, start, kNoDate, 0},
           {"closed", 0, 1, 2, -7200, -10, 0}});
  struct Case {
    const char* name;
    int widgetId;
    bool giftJiggles;
  };
  // The IDs follow from the row order, 300 plus the index. Only the waiting level has a gift that
  // can jiggle; the closed one just shows the alert.
  const Case cases[] = {{"waiting", 301, true}, {"closed", 302, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An alert recorded for the previous case would otherwise satisfy the count check below.
    mPushes.clear();
    Screen_LevelSelect* select = open();
    ASSERT_NE(select, nullptr);
    // The start is read back from the row instead of computed from now(), which may have moved on
    // by a second. SQLite's '%s' treats the stored text as UTC, and gmtime_r undoes exactly that,
    // so the local clock time comes through unchanged. The closed level is expected to show its
    // start as well, not its end.
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "strftime('%s', StartDate)", "LevelInfo", "Name = ?", "",
                                 Orvane::SQLBindings{std::string(c.name)});
    ASSERT_TRUE(row.next());
    const time_t stored = static_cast<time_t>(row.getLongAtIndex(0));
    struct tm broken;
    gmtime_r(&stored, &broken);
    char expected[512];
    // The translated text is itself a strftime format, so the date fields are filled in by
    // formatting it.
    std::strftime(expected, sizeof expected, Orvane::TextManager::getString("DO_NOT_OPEN").c_str(), &broken);

    tap(select, c.widgetId);
    ASSERT_EQ(mPushes.count(Zelvo::ST_FullScreenAlert), 1u);
    EXPECT_EQ(mPushes[Zelvo::ST_FullScreenAlert]["Text"].asString(), expected);
    EXPECT_FALSE(onStack(Zelvo::ST_Game));
    EXPECT_EQ(select->mGiftJiggles.size(), c.giftJiggles ? 1u : 0u);
    EXPECT_TRUE(select->mButtonJiggles.empty());
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(LevelSelectTest, OpeningBoxesOpenOneAfterTheOtherOnceAndGrowTheirButtons) {
  // The three gifts have started but are stored locked, which puts them into the opening sequence.
  // "first" takes button 300, so theirs are 301 to 303.
  addRows({{"first", 0, 1, 0, kNoDate, kNoDate, 0},
           {"gift a", 0, 0, 2, -30, kNoDate, 0},
           {"gift b", 2, 0, 2, -20, kNoDate, 0},
           {"gift c", 0, 0, 2, -10, kNoDate, 0}});
  Screen_LevelSelect* select = open();
  ASSERT_NE(select, nullptr);
  ASSERT_EQ(select->mOpeningGifts.size(), 3u);
  EXPECT_EQ(select->mOpenEndScale, select->mOpenStartScale * 2.0f);
  // -1 means that no box has begun; afterwards the index names the box whose turn it is.
  EXPECT_EQ(select->mOpeningIndex, -1);
  // Nothing opens before the entering transition is over.
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(select->mOpeningIndex, -1);

  // Called directly to report the end of the transition; the 30 frames before it must not have
  // started anything.
  select->notifyTransitionPhaseChange(4);
  std::vector<std::vector<bool> > activity;
  // The limit of 600 frames turns a sequence that never finishes into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 600 && !select->mOpeningGifts.empty(); ++i) {
    frame();
    const std::vector<bool>& state = select->mOpeningActive;
    // Only changes are kept, so the list does not depend on how many frames a state lasts. An
    // empty state is skipped, and back() is not reached while activity is still empty.
    if (!state.empty() && (activity.empty() || activity.back() != state)) activity.push_back(state);
  }
  EXPECT_TRUE(select->mOpeningGifts.empty());
  // One past the last box: the indices 0, 1 and 2 have had their turn.
  EXPECT_EQ(select->mOpeningIndex, 3);
  // Each box starts fading once the one before has played "open", and fades for one second while
  // the next ones open; the sequence ends with the last box's fade.
  const std::vector<std::vector<bool> > expected = {{false, false, false}, {true, false, false},
                                                    {true, true, false},   {true, true, true},
                                                    {false, true, true},   {false, false, true}};
  EXPECT_EQ(activity, expected);
  // Opened buttons have grown from their zero base size and no longer have a gift attached.
  for (int id : {301, 302, 303}) {
    EXPECT_GT(button(select, id)->mBaseSize.x, 0.0f) << id;
    EXPECT_EQ(select->mButtonGifts.count(button(select, id)), 0u);
  }

  // Stored open, the levels do not open again on the next visit.
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::commitScreenChanges();
  settle();
  // The old pointer belonged to the popped screen, so it is replaced before the checks. Index 2
  // below is "gift b".
  select = open();
  ASSERT_NE(select, nullptr);
  EXPECT_TRUE(select->mOpeningGifts.empty());
  EXPECT_TRUE(select->mButtonInfos[2].mUnlocked);
}

TEST_F(LevelSelectTest, TheUnlockDelayRunningOutExactlyStartsTheSequence) {
  addRows({{"first", 0, 1, 0, kNoDate, kNoDate, 0}, {"gift", 0, 0, 2, -30, kNoDate, 0}});
  Screen_LevelSelect* select = open();
  ASSERT_NE(select, nullptr);
  // The delay is set by hand, so no transition is needed. 0.25 is exact in binary, so the
  // subtraction leaves precisely zero, and zero already has to count as run out. A comparison that
  // waited for a negative rest would leave the index at -1.
  select->mUnlockDelay = 0.25f;
  select->update(0.25f, true);
  EXPECT_EQ(select->mOpeningIndex, 0);
}

TEST_F(LevelSelectTest, CollectiblesOfTheChapterLandOnTheirButtons) {
  exec("DELETE FROM CollectibleInfo");
  // Thirteen collectibles cover the six of chapter index 1, which are 7 to 12, with at least one
  // neighbour on either side.
  for (int id = 1; id <= 13; ++id)
    exec(
        "INSERT INTO CollectibleInfo (ID, Unlocked, HasViewed, Type, IconTexture, FullTexture, BaseName, "
        "LevelFile)"
        " VALUES (?, 1, 0, 0, 'icon', 'full', ?, '')",
        Orvane::SQLBindings{id, "c" + std::to_string(id)});
  GameSettings::currentLevelPackIndex = 1;
  addRows({{"first", 0, 1, 0, kNoDate, kNoDate, 0}});
  Screen_LevelSelect* select = open();
  ASSERT_NE(select, nullptr);
  struct Case {
    int widgetId;
    int collectible;
  };
  // The widget IDs go up by 1000 per place and the collectibles by one, starting at 6 * chapter
  // index + 1. With index 1, button 12000 shows 7 and button 16000, four places on, shows 11.
  const Case cases[] = {{12000, 7}, {13000, 8}, {16000, 11}, {17000, 12}};
  for (const Case& c : cases) {
    ASSERT_EQ(select->mColButtonInfos.count(c.widgetId), 1u) << c.widgetId;
    EXPECT_EQ(select->mColButtonInfos[c.widgetId].mId, c.collectible);
    EXPECT_EQ(select->mColButtonInfos[c.widgetId].mHeaderKey, "NAME_c" + std::to_string(c.collectible));
    EXPECT_EQ(select->mColButtonInfos[c.widgetId].mBodyKey, "PERSONALITY_c" + std::to_string(c.collectible));
  }
  // 6 and 13 lie just outside the chapter's range, so an offset wrong by one would bring one of
  // them in.
  for (const auto& entry : select->mColButtonInfos) {
    EXPECT_NE(entry.second.mId, 6);
    EXPECT_NE(entry.second.mId, 13);
  }
}

TEST_F(LevelSelectTest, ABonusButtonOpensOnlyWithItsWholeGroupFound) {
  exec("DELETE FROM CollectibleInfo");
  struct Collectible {
    int id;
    int unlocked;
    const char* levelFile;
  };
  // Two groups of three, 1 to 3 and 4 to 6, where the last of each names the bonus level. Number 3
  // is not found, so "bonus a" stays locked; 4 to 6 are complete, so "bonus b" opens.
  const Collectible collectibles[] = {{1, 1, ""}, {2, 1, ""}, {3, 0, "/Test/bonus a"},
                                      {4, 1, ""}, {5, 1, ""}, {6, 1, "/Test/bonus b"}};
  for (const Collectible& c : collectibles)
    exec(
        "INSERT INTO CollectibleInfo (ID, Unlocked, HasViewed, Type, IconTexture, FullTexture, BaseName, "
        "LevelFile)"
        " VALUES (?, ?, 0, 1, 'icon', 'full', ?, ?)",
        Orvane::SQLBindings{c.id, c.unlocked, "c" + std::to_string(c.id), std::string(c.levelFile)});
  // Replaces the index from SetUp before the screen opens; with 0 the row shows collectibles 1 to
  // 6.
  GameSettings::currentLevelPackIndex = 0;
  addRows({{"first", 0, 1, 0, kNoDate, kNoDate, 0},
           {"bonus a", 1, 0, 0, kNoDate, kNoDate, 1},
           {"bonus b", 2, 0, 0, kNoDate, kNoDate, 1}});
  Screen_LevelSelect* select = open();
  ASSERT_NE(select, nullptr);

  const Screen_LevelSelect::Col_ButtonInfo& first = select->mColButtonInfos[7000];
  const Screen_LevelSelect::Col_ButtonInfo& second = select->mColButtonInfos[7100];
  EXPECT_EQ(first.mId, -1);
  EXPECT_FALSE(first.mUnlocked);
  EXPECT_EQ(first.mLevelFile, "/Test/bonus a");
  EXPECT_TRUE(second.mUnlocked);
  EXPECT_EQ(second.mLevelFile, "/Test/bonus b");
  // Both bonus rows were stored locked. Only the one with a complete group is written back as
  // open.
  EXPECT_EQ(unlockedInDatabase("Filename", "/Test/bonus a"), 0);
  EXPECT_EQ(unlockedInDatabase("Filename", "/Test/bonus b"), 1);
  // An earned bonus button takes the look of its level's stars; the other keeps the layout's.
  EXPECT_EQ(button(select, 7100)->mTexture->getFileName(), button(select, 8102)->mTexture->getFileName());
  EXPECT_EQ(button(select, 7000)->mTexture->getFileName(), "/Zelvo/Textures/level_bonus_locked.png");
  // A missing collectible shows a question mark and takes no press.
  EXPECT_FALSE(button(select, 14000)->mEnabled);
  // With chapter index 0, button 14000 is the third place and so shows collectible 3, the one not
  // found.
  EXPECT_EQ(button(select, 14000)->mText, "?");
  // Types other than 0 use the base name for both texts.
  EXPECT_EQ(select->mColButtonInfos[12000].mHeaderKey, "c1");

  // The locked bonus button explains itself; the earned one starts its level.
  select->handleEvent(7000, Orvane::Widget::WidgetActionRet(), nullptr);
  settle();
  ASSERT_EQ(mPushes.count(Zelvo::ST_Dialogue), 1u);
  EXPECT_EQ(mPushes[Zelvo::ST_Dialogue]["DialogueType"].asInt(), 1);
  EXPECT_EQ(mPushes[Zelvo::ST_Dialogue]["Header"].asString(),
            Orvane::TextManager::getString("THIS_LEVEL_LOCKED"));
  // The jiggle of a bonus button is kept by widget ID in a map of its own, apart from
  // mButtonJiggles for the levels.
  EXPECT_GT(select->mIdJiggles[7000], 0.0f);
  select->handleEvent(7100, Orvane::Widget::WidgetActionRet(), nullptr);
  settle();
  ASSERT_EQ(mPushes.count(Zelvo::ST_Game), 1u);
  EXPECT_EQ(mPushes[Zelvo::ST_Game]["Level"].asString(), "/Test/bonus b.png");
}

TEST_F(LevelSelectTest, AFoundCollectibleOpensItsPictureAndIsSeenOnce) {
  exec("DELETE FROM CollectibleInfo");
  exec(
      "INSERT INTO CollectibleInfo (ID, Unlocked, HasViewed, Type, IconTexture, FullTexture, BaseName, "
      "LevelFile)"
      " VALUES (1, 1, 0, 0, 'collectible_duck_icon', 'collectible_duck_full', 'col_duck', '')");
  // Puts collectible 1 on button 12000, the first place of the row.
  GameSettings::currentLevelPackIndex = 0;
  GameSettings::minionAtlasDidExist = true;
  addRows({{"first", 0, 1, 0, kNoDate, kNoDate, 0}});
  Screen_LevelSelect* select = open();
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(select->mColButtonInfos[12000].mNew);
  // Created after open(), so that only events sent from the tap onwards are counted.
  MessageLog analytics(Zelvo::MSG_ANALYTICS_EVENT);
  tap(select, 12000);
  settle();
  ASSERT_EQ(mPushes.count(Zelvo::ST_Dialogue), 1u);
  EXPECT_EQ(mPushes[Zelvo::ST_Dialogue]["DialogueType"].asInt(), 2);
  // The path is the texture folder followed by the FullTexture column, without an extension.
  EXPECT_EQ(mPushes[Zelvo::ST_Dialogue]["Image"].asString(), "/Zelvo/Textures/collectible_duck_full");
  // Read from the database rather than from the screen, because the viewed mark has to survive the
  // visit.
  Orvane::DatabaseIterator seen(ZC::GAME_DB_ID, "HasViewed", "CollectibleInfo", "ID = 1");
  ASSERT_TRUE(seen.next());
  EXPECT_EQ(seen.getIntAtIndex(0), 1);
  ASSERT_EQ(analytics.mCount, 1);
  EXPECT_EQ(analytics.mLists[0]["action"].asString(), "view_collectible");
  EXPECT_EQ(analytics.mLists[0]["context"].asString(), "collectible_duck_full");
}

TEST_F(LevelSelectTest, BackLeadsToTheChapterSelectOnce) {
  addRows({{"first", 0, 1, 0, kNoDate, kNoDate, 0}});
  struct Case {
    const char* name;
    bool button;
  };
  const Case cases[] = {{"back button", true}, {"back key", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen_LevelSelect* select = open();
    ASSERT_NE(select, nullptr);
    if (c.button)
      tap(select, 200);
    else
      select->backKeyPressed();
    EXPECT_TRUE(select->mLeaving);
    // A second press while leaving queues nothing more.
    select->backKeyPressed();
    // Both ways back are tried again before settling, so a second queued chapter select would show
    // up in the count below.
    select->handleEvent(200, Orvane::Widget::WidgetActionRet(), nullptr);
    settle();
    int chapterSelects = 0;
    // The comparison adds 1 per match, so a chapter select pushed twice would give 2.
    for (unsigned int name : stackNames()) chapterSelects += name == Zelvo::ST_WorldSelect;
    EXPECT_EQ(chapterSelects, 1);
    EXPECT_FALSE(onStack(Zelvo::ST_LevelSelect));
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(LevelSelectTest, MessagesItTakesAndTheShareItSends) {
  addRows({{"first", 0, 1, 0, kNoDate, kNoDate, 0}});
  Screen_LevelSelect* select = open();
  ASSERT_NE(select, nullptr);
  // SetUp does not save this global, so the test keeps it and puts it back at the end.
  const std::string level = GameSettings::currentLevelName;
  // An existing text key, because the share message is expected to contain the translated text of
  // the level name.
  GameSettings::currentLevelName = "LP_ZELVO_1_SUBTITLE";
  struct Case {
    int id;
    int loggedIn;
    bool handled;
    int shares;
  };
  // A loggedIn of -1 sends the message without the "isLoggedIn" key. Only a login state of 1 may
  // lead to a share, and the analytics event must be reported as not handled.
  const Case cases[] = {{Zelvo::MSG_DEV_FILES_LISTED, -1, true, 0},
                        {Zelvo::MSG_FACEBOOK_AVAILABILITY, -1, true, 0},
                        {Zelvo::MSG_FACEBOOK_LOGIN_STATE, 0, true, 0},
                        {Zelvo::MSG_FACEBOOK_LOGIN_STATE, 1, true, 1},
                        {Zelvo::MSG_ANALYTICS_EVENT, -1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    MessageLog shares(Zelvo::MSG_FACEBOOK_SHARE_DIALOG);
    Orvane::PropertyList list;
    if (c.loggedIn >= 0) list.setValueForKey("isLoggedIn", Orvane::Property(c.loggedIn));
    EXPECT_EQ(select->messageRx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, c.id, list)), c.handled);
    ASSERT_EQ(shares.mCount, c.shares);
    if (c.shares == 0) continue;
    const std::string format = Orvane::TextManager::getString("FACEBOOK_SHARE_MESSAGE");
    const std::string title = Orvane::TextManager::getString("LP_ZELVO_1_SUBTITLE");
    // Builds the expected text by replacing the first "%s"; the + 2 skips those two characters. A
    // format "Won %s!" with the title "One" gives "Won One!".
    EXPECT_EQ(shares.mLists[0]["Message"].asString(),
              format.substr(0, format.find("%s")) + title + format.substr(format.find("%s") + 2));
    EXPECT_EQ(shares.mLists[0]["Title"].asString(), Orvane::TextManager::getString("FACEBOOK_SHARE_TITLE"));
  }
  GameSettings::currentLevelName = level;
}

TEST_F(LevelSelectTest, DrawsOpenAndLockedLevelsInTheirOwnLooks) {
  addRows({{"open", 0, 1, 0, kNoDate, kNoDate, 0}, {"locked", 0, 0, 0, kNoDate, kNoDate, 0}});
  Screen_LevelSelect* select = open();
  ASSERT_NE(select, nullptr);
  const Image image = drawFrame();
  struct Case {
    int widgetId;
    int r, g, b;
  };
  // The faces of the generated level tiles, near their lit top left: green when open, grey when
  // locked.
  const Case cases[] = {{300, 104, 182, 121}, {301, 145, 145, 155}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widgetId);
    Orvane::Widget* widget = select->mWidgetMgr->getWidget(c.widgetId);
    // The world position is the centre, so this moves three tenths of the size up and left. A tile
    // of 100 by 100 centred on (200, 200) is sampled at (170, 170), inside the edge and away from
    // the middle.
    const Orvane::Vector2 at = widget->getWorldPosition() - widget->getSize() * 0.3f;
    const uint8_t* p = image.at(static_cast<int>(at.x), static_cast<int>(at.y));
    // The two expected colours are 41, 37 and 34 apart in red, green and blue. That is more than
    // the tolerance of 24, so a tile drawn in the other look's exact colour fails.
    EXPECT_NEAR(p[0], c.r, 24);
    EXPECT_NEAR(p[1], c.g, 24);
    EXPECT_NEAR(p[2], c.b, 24);
  }
}

}  // namespace
}  // namespace ZelvoTest
