/*
 * Drives the chapter select screen through the screen manager and compares its widgets, actors,
 * stored rows and opened screens with expected values. The fixture loads the shipped database,
 * notes its chapters and empties the pack and level tables, so each case sees just the rows it
 * adds. A case inserts rows and sets the current storyline or pack before open(), because the
 * screen picks its pages and unlocks from them when it starts. Taps go straight to the screen's
 * event handler, run() advances time in fixed frames, and close() empties the screen stack for the
 * next case. The GameSettings statics outlive a screen, so they are saved, reset and restored
 * around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Animation/Curve.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ScrollableSet.h"
#include "Graphics/Sprite.h"
#include "Graphics/SpriteAnimation.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"
#include "screens/menus/Screen_WorldSelect.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "game/ZC.h"

namespace ZelvoTest {

using Zelvo::GameSettings;
using Zelvo::Screen_WorldSelect;

namespace {
// A screen the chapter select leads to: a probe that keeps the list it was opened with.
class Destination : public ProbeScreen {
public:
  // The log and the list of openings are held by reference and belong to the fixture, so the
  // fixture has to outlive the probe.
  Destination(unsigned int name, std::vector<std::string>& log,
              std::vector<std::pair<unsigned int, Orvane::PropertyList> >& opened)
      : ProbeScreen(name, log), mOpened(opened) {}
  // Each list is stored with the probe's own name, so one vector records both which screen opened
  // and what it was given, in order of opening.
  void loadPropertyList(const Orvane::PropertyList& list) override {
    mOpened.push_back(std::make_pair(mName, list));
  }

private:
  std::vector<std::pair<unsigned int, Orvane::PropertyList> >& mOpened;
};

// One LevelPackInfo row. The tests fill it by position in braces, so reordering or inserting a
// field silently shifts the meaning of every initializer, since bool and int convert into each
// other.
struct Pack {
  int id;
  // A pack gets a page only when this equals GameSettings::currentStoryline.
  int storyline;
  const char* name;
  bool hidden;
  bool unlocked;
  // Compared with the sum of stars over the levels: with 5 stars earned, 4 is met and 40 is 35
  // short.
  int starsRequired;
  // False makes a pack of extras: it can have a page, but stars do not unlock it and tapping it
  // only makes it wobble.
  bool isLevelPack;
  // Asks for the unlock show even on a pack that is already unlocked; the screen sets the column
  // back to 0 when it opens.
  bool simulateUnlock;
};

// Thirty of these steps make up the half second of a wobble.
const float kScreenWorldSelectFrame = 1.0f / 60.0f;
}  // namespace

// Gives each test empty pack and level tables, no current pack, and helpers to fill the tables,
// open the screen, tap it and read it back.
class WorldSelectTest : public ScreenTest {
protected:
  // The order matters: the chapter query needs the loaded database and must run before the two
  // DELETE statements, or mShippedChapters would stay empty.
  void SetUp() override {
    ScreenTest::SetUp();
    loadShippedDatabase();
    // Only the current language is loaded, which is enough for the label texts that are compared
    // with getString().
    std::vector<Orvane::Language> languages{Orvane::TextManager::mCurrentLanguage};
    Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", languages);
    {
      // Keeps visible level packs that name a skeleton move; packs of extras and hidden packs have
      // no chapter picture to check.
      Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "Storyline, MainSkeleton", "LevelPackInfo",
                                   "MainSkeleton <> '' AND Hidden = 0 AND IsLevelPack = 1");
      while (row.next()) mShippedChapters.push_back(std::make_pair(row.getIntAtIndex(0), row.getStringAtIndex(1)));
    }
    exec("DELETE FROM LevelPackInfo");
    exec("DELETE FROM LevelInfo");
    // These are statics, so the values found here are put back in TearDown and do not leak into
    // other tests.
    mPackIndex = GameSettings::currentLevelPackIndex;
    mPackName = GameSettings::currentLevelPackName;
    // -1 and an empty name stand for no current pack; several tests check that they are still
    // unchanged after a tap that must open nothing.
    GameSettings::currentLevelPackIndex = -1;
    GameSettings::currentLevelPackName = "";
  }
  void TearDown() override {
    ScreenTest::TearDown();
    GameSettings::currentLevelPackIndex = mPackIndex;
    GameSettings::currentLevelPackName = mPackName;
  }

  // Supplies a recording probe for the four screens that the buttons lead to and nullptr for any
  // other name, ST_WorldSelect included, so the screen under test is not replaced.
  Orvane::GameScreen* standIn(unsigned int name) override {
    static const unsigned int kLeadsTo[] = {Zelvo::ST_LevelSelect, Zelvo::ST_Hub, Zelvo::ST_ScrollGroup,
                                            Zelvo::ST_Collectibles};
    if (std::find(std::begin(kLeadsTo), std::end(kLeadsTo), name) == std::end(kLeadsTo)) return nullptr;
    return new Destination(name, mLog, mOpened);
  }

  // ASSERT_TRUE needs a void function and returns from this one only: a failed statement marks the
  // test as failed, but the caller carries on with its next line.
  static void exec(const std::string& sql) {
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, sql)) << sql;
  }
  // Text keys are derived from the pack name, so LP_A gets the subtitle key LP_A_SUBTITLE, while
  // all packs share LP_LOCKED. Bools are written as 0 or 1. Names are pasted between single quotes
  // and must not contain one.
  static void addPack(const Pack& p, const char* mainSkeleton = "zelvo_1") {
    const std::string id = std::to_string(p.id);
    exec(
        "INSERT INTO LevelPackInfo (ID, Storyline, PackName, Hidden, Unlocked, StarsRequired, SubtitleText,"
        " LockedText, LockedTexture, IsLevelPack, SimulateUnlock, MainSkeleton) VALUES (" +
        id + ", " + std::to_string(p.storyline) + ", '" + p.name + "', " + std::to_string(p.hidden) + ", " +
        std::to_string(p.unlocked) + ", " + std::to_string(p.starsRequired) + ", '" + p.name +
        "_SUBTITLE', 'LP_LOCKED', '', " + std::to_string(p.isLevelPack) + ", " +
        std::to_string(p.simulateUnlock) + ", '" + mainSkeleton + "')");
  }
  // A level belongs to its pack by name, not by ID, so the pack argument must match Pack::name
  // exactly.
  static void addLevel(int id, const char* pack, int stars, int timesPlayed) {
    const std::string n = std::to_string(id);
    exec("INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, TimesPlayed) VALUES (" + n + ", 'L" +
         n + "', '/Zelvo/Levels/test/" + n + "', '" + pack + "', " + std::to_string(stars) + ", " +
         std::to_string(timesPlayed) + ")");
  }
  // Reads the stored value straight from the table, which shows what the screen wrote rather than
  // what it holds in memory. -99 means there is no such row, a value that no expectation uses.
  static int column(int id, const char* name) {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, name, "LevelPackInfo", "ID = " + std::to_string(id));
    return row.next() ? row.getIntAtIndex(0) : -99;
  }

  // Built and stepped once without time passing, so that the unlock delay reads as set.
  Screen_WorldSelect* open(const Orvane::PropertyList& props = Orvane::PropertyList()) {
    Orvane::ScreenManager::pushScreen(Zelvo::ST_WorldSelect, props);
    Orvane::ScreenManager::commitScreenChanges();
    frame(0);
    // The pointer is for use until close(); each further visit takes a new one from its own open()
    // call.
    return screen<Screen_WorldSelect>(Zelvo::ST_WorldSelect);
  }
  // The openings are cleared last, after settling, so that nothing recorded while the screens
  // leave is counted in the next case.
  void close() {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
    mOpened.clear();
  }
  // Steps whole frames until the time is reached, so the span is rounded up to a frame; run(0)
  // steps none.
  static void run(float seconds) {
    for (float t = 0; t < seconds; t += kScreenWorldSelectFrame) frame(kScreenWorldSelectFrame);
  }
  // Calls the handler directly, without any hit test, so a tap reaches the screen even while the
  // scroll set is disabled. That is what lets the tests check the screen's own input block.
  static void tap(Screen_WorldSelect* ws, int id) {
    Orvane::Widget::WidgetActionRet ret = {};
    ws->handleEvent(id, ret, ws->mWidgetMgr->getWidget(id));
  }
  static Orvane::Widget* widget(Screen_WorldSelect* ws, int id) { return ws->mWidgetMgr->getWidget(id); }
  // False both for a widget that does not exist and for one that is hidden. Only the widget's own
  // flag is read, not that of its parents.
  static bool shown(Screen_WorldSelect* ws, int id) {
    Orvane::Widget* w = widget(ws, id);
    return w != nullptr && w->mVisible;
  }
  static std::string text(Screen_WorldSelect* ws, int id) {
    Orvane::Widget* w = widget(ws, id);
    return w != nullptr && w->mWidgetType == Orvane::WT_LABEL ? static_cast<Orvane::Widget_Label*>(w)->mText
                                                              : "<none>";
  }
  // Builds the expected text from the localized format, so it holds in any language. The format
  // must contain %d, otherwise replace() throws out_of_range.
  static std::string starsNeeded(int count) {
    std::string format = Orvane::TextManager::getString("NUMBER_STARS");
    return format.replace(format.find("%d"), 2, std::to_string(count));
  }
  unsigned int top() const { return Orvane::ScreenManager::peekTop()->mName; }

  // Filled by the Destination probes and emptied by close(), so within one case it holds that
  // visit's openings.
  std::vector<std::pair<unsigned int, Orvane::PropertyList> > mOpened;
  // The shipped chapters' storylines and picture moves.
  std::vector<std::pair<int, std::string> > mShippedChapters;

private:
  // The values found at SetUp, kept for TearDown.
  int mPackIndex = -1;
  std::string mPackName;
};

// Only the visible packs of the current storyline with ID >= 0 get pages, in table (ID) order; locked
// level packs show how many stars they still need, never fewer than none.
TEST_F(WorldSelectTest, PagesAreThePacksOfTheCurrentStorylineInTableOrder) {
  struct Case {
    const char* name;
    int storyline;
    std::vector<int> ids;
  };
  // The expected IDs leave out -2 for being negative and 2 for being hidden, and keep 7 although
  // it is no level pack.
  const Case cases[] = {{"first storyline", ZC::SL_ZELVO, {1, 5, 7}},
                        {"second storyline", ZC::SL_VROON, {3}}};
  // Pack 5 is inserted before pack 1 on purpose: the pages must follow the ID, not the order of
  // insertion.
  addPack({5, ZC::SL_ZELVO, "LP_A", false, true, 0, true, false});
  addPack({-2, ZC::SL_ZELVO, "LP_NEGATIVE", false, true, 0, true, false});
  addPack({1, ZC::SL_ZELVO, "LP_B", false, false, 40, true, false});
  addPack({2, ZC::SL_ZELVO, "LP_HIDDEN", true, true, 0, true, false});
  addPack({3, ZC::SL_VROON, "LP_V", false, true, 0, true, false});
  addPack({7, ZC::SL_ZELVO, "LP_EXTRA", false, false, 0, false, false});
  // Two levels with 3 and 2 stars give 5 of a possible 2 x 3 = 6, the total that the star label
  // and the locked packs are checked against.
  addLevel(1, "LP_A", 3, 1);
  addLevel(2, "LP_A", 2, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Zelvo::GameSettings::currentStoryline = c.storyline;
    Screen_WorldSelect* ws = open();
    ASSERT_NE(ws, nullptr);
    ASSERT_NE(ws->mScrollSet, nullptr);
    EXPECT_EQ(ws->mScrollSet->mPageCount, static_cast<int>(c.ids.size()));
    ASSERT_EQ(ws->mButtonInfos.size(), c.ids.size());
    for (size_t i = 0; i < c.ids.size(); ++i) {
      const int id = c.ids[i];
      ASSERT_EQ(ws->mButtonInfos.count(id), 1u) << id;
      // The index is the position among the pages, not the ID: packs 1, 5 and 7 get 0, 1 and 2.
      EXPECT_EQ(ws->mButtonInfos[id].packIndex, static_cast<int>(i));
      EXPECT_NE(widget(ws, Screen_WorldSelect::W_Page + id), nullptr);
      // Widget IDs are a base plus the pack ID, while the scroll set is indexed by position; this
      // ties the two together.
      EXPECT_EQ(ws->mScrollSet->mPages[i], widget(ws, Screen_WorldSelect::W_Page + id));
    }
    EXPECT_FALSE(shown(ws, Screen_WorldSelect::W_DebugMenu));
    // An absent widget passes here as well as a hidden one, because shown() is false for both.
    for (int templ : {1000, 3000, 4000, 5000, 8000, 10000}) EXPECT_FALSE(shown(ws, templ)) << templ;
    close();
  }
  Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;
  Screen_WorldSelect* ws = open();
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(text(ws, Screen_WorldSelect::W_Stars), "5/6");
  EXPECT_TRUE(shown(ws, Screen_WorldSelect::W_OpenButton + 5)) << "open pack";
  EXPECT_EQ(widget(ws, Screen_WorldSelect::W_LockedLook + 5), nullptr);
  EXPECT_EQ(text(ws, Screen_WorldSelect::W_Subtitle + 5), Orvane::TextManager::getString("LP_A_SUBTITLE"));
  EXPECT_NE(widget(ws, Screen_WorldSelect::W_LockedLook + 1), nullptr) << "locked pack";
  EXPECT_EQ(widget(ws, Screen_WorldSelect::W_OpenButton + 1), nullptr);
  // The locked text is wrapped to the page's width when a font is loaded: its words are what count.
  std::istringstream lockedWords(text(ws, Screen_WorldSelect::W_LockedText + 1));
  // Splitting on whitespace and joining with single spaces undoes the wrapping, so a line break
  // between two words compares equal to a space.
  std::string locked, word;
  while (lockedWords >> word) locked += (locked.empty() ? "" : " ") + word;
  EXPECT_EQ(locked, Orvane::TextManager::getString("LP_LOCKED"));
  // 40 required less 5 earned leaves 35. Pack 7 requires 0, so the same sum gives -5 and the label
  // has to stop at 0.
  EXPECT_EQ(text(ws, Screen_WorldSelect::W_StarsNeeded + 1), starsNeeded(35));
  EXPECT_EQ(text(ws, Screen_WorldSelect::W_StarsNeeded + 7), starsNeeded(0)) << "never below none";
  EXPECT_EQ(column(7, "Unlocked"), 0) << "a pack of extras never unlocks by stars";
  // Every page has a lock actor, open or not, but of packs 1 and 5 only the open one has a picture
  // actor.
  EXPECT_EQ(ws->mLockActors.size(), 3u);
  EXPECT_EQ(ws->mImageActors.count(5), 1u);
  EXPECT_EQ(ws->mImageActors.count(1), 0u);
  ASSERT_NE(ws->mLockActors[5]->getSkeleton(), nullptr);
  EXPECT_EQ(ws->mLockActors[5]->getCurrentAnimationName(), "open");
  EXPECT_EQ(ws->mLockActors[1]->getCurrentAnimationName(), "lock");
  EXPECT_EQ(ws->mLockActors[7]->getCurrentAnimationName(), "lock");
  EXPECT_FALSE(ws->mInputBlocked);
}

// A level pack whose requirement the stars meet is written unlocked at once and unlocks on screen
// once: glide, lock animation, cross-fade, then it opens; the next visit shows it plainly open.
// SimulateUnlock shows the same once and is cleared; with the stars also met it is listed twice.
TEST_F(WorldSelectTest, UnlockIsWrittenOnceAndShownOnce) {
  struct Case {
    const char* name;
    bool unlocked;
    int starsRequired;
    bool simulate;
    size_t listed;
  };
  // The levels give 5 stars, so a requirement of 4 is met and 99 is not. The third case qualifies
  // both by stars and by SimulateUnlock and is listed once for each.
  const Case cases[] = {
      {"stars reached", false, 4, false, 1},
      {"simulated on an open pack", true, 99, true, 1},
      {"simulated with the stars reached", true, 4, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // IDs 10 and 11 and the two level IDs are used again by each case, so the earlier rows have to
    // go first.
    exec("DELETE FROM LevelPackInfo");
    exec("DELETE FROM LevelInfo");
    addPack({10, ZC::SL_ZELVO, "LP_FIRST", false, true, 0, true, false});
    addPack({11, ZC::SL_ZELVO, "LP_SECOND", false, c.unlocked, c.starsRequired, true, c.simulate});
    addLevel(1, "LP_FIRST", 3, 1);
    addLevel(2, "LP_FIRST", 2, 1);
    Screen_WorldSelect* ws = open();
    ASSERT_NE(ws, nullptr);
    // Checked before any time has passed: the database is already up to date when the show starts,
    // so the unlock does not depend on watching it to the end.
    EXPECT_EQ(column(11, "Unlocked"), 1);
    EXPECT_EQ(column(11, "SimulateUnlock"), 0);
    ASSERT_EQ(ws->mUnlockList.size(), c.listed);
    // A pair holds the pack's position first and its ID second; pack 11 is the second pack, at
    // position 1.
    for (const auto& entry : ws->mUnlockList) EXPECT_EQ(entry, std::make_pair(1, 11));
    EXPECT_TRUE(ws->mInputBlocked);
    EXPECT_FALSE(ws->mScrollSet->mEnabled);
    EXPECT_EQ(ws->mScrollSet->mDollyTarget, 1);
    EXPECT_FLOAT_EQ(ws->mUnlockDelay, 3.0f) << "2 s glide, half as long again";
    // Both looks exist during the show because the cross-fade needs them together; a page that is
    // plainly open has no locked look.
    ASSERT_NE(widget(ws, Screen_WorldSelect::W_LockedLook + 11), nullptr);
    ASSERT_NE(widget(ws, Screen_WorldSelect::W_UnlockedLook + 11), nullptr);
    EXPECT_TRUE(shown(ws, Screen_WorldSelect::W_OpenButton + 11));

    // The waits fall between the stages: 2.5 s is still inside the 3 s delay, 3.1 s is just past
    // it, 4.1 s is in the cross-fade and 5.7 s is after it.
    tap(ws, Screen_WorldSelect::W_OpenButton + 11);
    run(2.5f);
    EXPECT_EQ(GameSettings::currentLevelPackName, "") << "no pack opens while input is blocked";
    EXPECT_EQ(ws->mLockActors[11]->getCurrentAnimationName(), "lock");
    run(0.6f);
    EXPECT_EQ(ws->mLockActors[11]->getCurrentAnimationName(), "unlock");
    EXPECT_TRUE(ws->mInputBlocked);
    run(1.0f);
    EXPECT_GT(ws->mFadeTimer, 0.0f) << "the lock has opened: the looks cross-fade";
    EXPECT_TRUE(ws->mInputBlocked);
    run(1.6f);
    EXPECT_FALSE(ws->mInputBlocked);
    EXPECT_TRUE(ws->mScrollSet->mEnabled);
    EXPECT_EQ(ws->mScrollSet->mIndex, 1);
    EXPECT_FALSE(shown(ws, Screen_WorldSelect::W_LockedLook + 11));
    EXPECT_TRUE(ws->mButtonInfos[11].unlocked);

    // The same tap that did nothing during the show now opens the pack, so the block was the only
    // thing holding it back.
    tap(ws, Screen_WorldSelect::W_OpenButton + 11);
    EXPECT_EQ(GameSettings::currentLevelPackName, "LP_SECOND");
    EXPECT_EQ(GameSettings::currentLevelPackIndex, 1);
    close();
    // The tap above set the current pack. Left in place, it would fail the next case's check that
    // no pack opened while input was blocked.
    GameSettings::currentLevelPackIndex = -1;
    GameSettings::currentLevelPackName = "";

    ws = open();
    ASSERT_NE(ws, nullptr);
    // The row now has Unlocked 1 and SimulateUnlock 0, so nothing asks for a second show and the
    // lock starts in its open pose.
    EXPECT_TRUE(ws->mUnlockList.empty()) << "second visit";
    EXPECT_FALSE(ws->mInputBlocked);
    EXPECT_EQ(widget(ws, Screen_WorldSelect::W_LockedLook + 11), nullptr);
    EXPECT_EQ(ws->mLockActors[11]->getCurrentAnimationName(), "open");
    close();
  }
}

// A locked pack and a pack of extras squash to (1 + e, 1 - e) with e = (c - 1) / 4, c the bounce
// curve at 1 - remaining / 0.5 s, and their skeletons with them; nothing opens. A second tap
// starts the wobble again.
TEST_F(WorldSelectTest, TappedLockedPagesWobbleForHalfASecondAndStay) {
  addPack({1, ZC::SL_ZELVO, "LP_OPEN", false, true, 0, true, false});
  addPack({2, ZC::SL_ZELVO, "LP_SHUT", false, false, 50, true, false});
  addPack({3, ZC::SL_ZELVO, "LP_EXTRAS", false, true, 0, false, false});
  struct Case {
    const char* name;
    int widgetId;
    int pack;
  };
  // The locked pack is tapped through its locked button. The pack of extras is unlocked and has an
  // open button, yet must react in the same way.
  const Case cases[] = {{"locked level pack", Screen_WorldSelect::W_LockedButton + 2, 2},
                        {"pack of extras", Screen_WorldSelect::W_OpenButton + 3, 3}};
  Screen_WorldSelect* ws = open();
  ASSERT_NE(ws, nullptr);
  ASSERT_NE(ws->mJiggleCurve.get(), nullptr);
  // The stack is compared again after each wobble to show that no screen was pushed.
  const std::vector<unsigned int> before = stackNames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Orvane::Widget* page = widget(ws, Screen_WorldSelect::W_Page + c.pack);
    ASSERT_NE(page, nullptr);
    Orvane::Skeleton* lock = ws->mLockActors[c.pack]->getSkeleton();
    ASSERT_NE(lock, nullptr);
    // The first round is cut off mid-wobble and the second taps again, so the second matches the
    // curve only if the tap put the timer back to its full length.
    for (int round = 0; round < 2; ++round) {
      tap(ws, c.widgetId);
      float left = ZC::JIGGLE_DURATION;
      for (int n = 0; n < 30; ++n) {
        frame(kScreenWorldSelectFrame);
        // Mirrors the screen's own countdown, which has already taken this frame when the scales
        // are read; hence the subtraction after frame(). The clamp stops it at zero.
        left = std::max(0.0f, left - kScreenWorldSelectFrame);
        // If the curve gives 1.2, e is 0.2 / 4 = 0.05 and the page is scaled to 1.05 by 0.95. A
        // curve value of 1 leaves it unsquashed.
        const float e =
            (ws->mJiggleCurve->evaluate(1 - left / ZC::JIGGLE_DURATION) - 1) * ZC::JIGGLE_CURVE_FACTOR;
        ASSERT_NEAR(page->getLocalScale().x, 1 + e, 1e-4) << n;
        ASSERT_NEAR(page->getLocalScale().y, 1 - e, 1e-4) << n;
        // The lock skeleton has a base scale of its own, so the squash multiplies mLockScale
        // instead of replacing it.
        ASSERT_NEAR(lock->getLocalScale().x, (1 + e) * ws->mLockScale.x, 1e-4) << n;
        ASSERT_NEAR(lock->getLocalScale().y, (1 - e) * ws->mLockScale.y, 1e-4) << n;
        // After 11 of 30 frames the curve is read at about 0.37. Without this check a flat curve
        // would pass all the comparisons above.
        if (n == 10 && round == 0) {
          EXPECT_GT(std::fabs(e), 0.01f) << "visibly squashed mid-wobble";
          break;
        }
      }
    }
    // The second round ran its full 30 frames, so the timer must have reached zero.
    EXPECT_EQ(ws->mPageJiggles[Screen_WorldSelect::W_Page + c.pack], 0.0f);
    settle();
    EXPECT_EQ(stackNames(), before);
    EXPECT_EQ(GameSettings::currentLevelPackName, "");
    EXPECT_EQ(GameSettings::currentLevelPackIndex, -1);
  }
}

// "DollyToPackIndex" glides for 2 s (clamped to the pages) and blocks input for 3 s; asked for the
// pack already current it is instant and blocks for 1.5 ms. Without it the current pack is shown,
// else the last open pack played, else the first page.
TEST_F(WorldSelectTest, GlidesToTheAskedPackAndShowsTheCurrentOneOtherwise) {
  addPack({1, ZC::SL_ZELVO, "LP_1", false, true, 0, true, false});
  addPack({2, ZC::SL_ZELVO, "LP_2", false, true, 0, true, false});
  addPack({3, ZC::SL_ZELVO, "LP_3", false, true, 0, true, false});
  addPack({4, ZC::SL_ZELVO, "LP_4", false, false, 90, true, false});
  // LP_4 has more plays but is locked, so LP_2, at position 1, is the page expected when neither a
  // glide nor a current pack is given.
  addLevel(1, "LP_2", 1, 3);
  addLevel(2, "LP_4", 1, 5);
  struct Case {
    const char* name;
    // As -1 means that the property is left out, the case before the first page uses -7.
    int dolly;  // -1: not passed
    int current;
    int page;
    bool blocked;
    float delay;
  };
  // Four packs make positions 0 to 3, so 9 is clamped to 3 and -7 to 0. The delays are one and a
  // half times the glide: 3.0 for 2 s, 0.0015 for 1 ms.
  const Case cases[] = {
      {"glide to a pack", 2, -1, 2, true, 3.0f},
      {"glide to the current pack", 1, 1, 1, true, 0.0015f},
      {"glide past the last page", 9, -1, 3, true, 3.0f},
      {"glide before the first page", -7, 2, 0, true, 3.0f},
      {"current pack", -1, 2, 2, false, 0.0f},
      {"last open pack played", -1, -1, 1, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettings::currentLevelPackIndex = c.current;
    Orvane::PropertyList props;
    if (c.dolly != -1) props.setValueForKey("DollyToPackIndex", Orvane::Property(c.dolly));
    Screen_WorldSelect* ws = open(props);
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->mInputBlocked, c.blocked);
    EXPECT_FLOAT_EQ(ws->mUnlockDelay, c.delay);
    if (c.blocked) {
      tap(ws, Screen_WorldSelect::W_OpenButton + 1);
      EXPECT_EQ(GameSettings::currentLevelPackName, "") << "taps wait for the glide";
    } else {
      // Without a glide the page must be in place on the very first frame, before any time has
      // run.
      EXPECT_EQ(ws->mScrollSet->mIndex, c.page) << "no glide";
    }
    // Half a second past the delay input must be free again; the page index is checked a further
    // second later, when the scroll has come to rest.
    run(c.delay + 0.5f);
    EXPECT_FALSE(ws->mInputBlocked);
    EXPECT_TRUE(ws->mScrollSet->mEnabled);
    run(1.0f);
    EXPECT_EQ(ws->mScrollSet->mIndex, c.page);
    close();
  }
}

// An open pack sets the current pack for the level select, which opens next; the other buttons
// lead to their screens, and only the first back key goes to the hub.
TEST_F(WorldSelectTest, ButtonsLeadToTheirScreens) {
  addPack({1, ZC::SL_ZELVO, "LP_1", false, true, 0, true, false});
  addPack({6, ZC::SL_ZELVO, "LP_6", false, true, 0, true, false});
  struct Case {
    const char* name;
    int widgetId;
    unsigned int opened;
    int nextScreen;  // 0: none
  };
  // Achievements and challenges open the same screen and differ only in the NextScreen property,
  // so that value is checked as well.
  const Case cases[] = {
      {"pack", Screen_WorldSelect::W_OpenButton + 6, Zelvo::ST_LevelSelect, 0},
      {"achievements", Screen_WorldSelect::W_Achievements, Zelvo::ST_ScrollGroup, Zelvo::ST_Achievements},
      {"challenges", Screen_WorldSelect::W_Challenges, Zelvo::ST_ScrollGroup, Zelvo::ST_Challenges},
      {"collectibles", Screen_WorldSelect::W_Collectibles, Zelvo::ST_Collectibles, 0},
      {"back", Screen_WorldSelect::W_Back, Zelvo::ST_Hub, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen_WorldSelect* ws = open();
    ASSERT_NE(ws, nullptr);
    tap(ws, c.widgetId);
    // The tap on the back button is followed by the back key, and the single opening expected
    // below proves that the second request was ignored.
    if (c.widgetId == Screen_WorldSelect::W_Back) ws->backKeyPressed();
    settle();
    EXPECT_EQ(top(), c.opened);
    ASSERT_EQ(mOpened.size(), 1u);
    EXPECT_EQ(mOpened[0].first, c.opened);
    if (c.nextScreen != 0) {
      EXPECT_EQ(mOpened[0].second["NextScreen"].asInt(), c.nextScreen);
    }
    if (c.opened == Zelvo::ST_LevelSelect) {
      EXPECT_EQ(GameSettings::currentLevelPackName, "LP_6");
      // Pack 6 is the second page, so its index is 1: the setting holds the position, not the ID.
      EXPECT_EQ(GameSettings::currentLevelPackIndex, 1);
    }
    close();
  }
}

// The unlock lists name packs by ID or by position among every level pack with ID > 0 (all
// storylines, hidden ones too); IDs win over positions, unknown entries add nothing.
TEST_F(WorldSelectTest, UnlockListsNamePacksByIdOrPosition) {
  // Level packs 1, 3, 5 and 6 take positions 0 to 3. Pack 4 is a pack of extras and is skipped, so
  // pack 5 is at 2, not 3.
  addPack({1, ZC::SL_ZELVO, "LP_1", false, true, 0, true, false});
  addPack({3, ZC::SL_VROON, "LP_3", false, true, 0, true, false});
  addPack({4, ZC::SL_ZELVO, "LP_EXTRAS", false, true, 0, false, false});
  addPack({5, ZC::SL_ZELVO, "LP_5", true, true, 0, true, false});
  addPack({6, ZC::SL_ZELVO, "LP_6", false, true, 0, true, false});
  struct Case {
    const char* name;
    const char* byId;
    const char* byIndex;
    std::vector<std::pair<int, int> > listed;
  };
  // The result follows table order, not the order asked for: "6 3" lists pack 3 first. The
  // trailing space in "0 2 " adds no entry. In "ids first", position 3 would be pack 6, but it is
  // ignored because an ID list was given.
  const Case cases[] = {
      {"by id", "6 3", nullptr, {{1, 3}, {3, 6}}},
      {"by position", nullptr, "0 2 ", {{0, 1}, {2, 5}}},
      {"ids first", "1", "3", {{0, 1}}},
      {"unknown entries", "4 9 x", nullptr, {}},
      {"empty", "", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Orvane::PropertyList props;
    // A null pointer leaves the property out altogether, while an empty string is passed on; the
    // last case relies on the difference.
    if (c.byId != nullptr)
      props.setValueForKey("UnlockPacksByWidgetID", Orvane::Property(std::string(c.byId)));
    if (c.byIndex != nullptr)
      props.setValueForKey("UnlockPacksByPackIndex", Orvane::Property(std::string(c.byIndex)));
    Screen_WorldSelect* ws = open(props);
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->mUnlockList, c.listed);
    // Input is blocked exactly when there is something to show; a list with only unknown entries
    // must not lock the screen.
    EXPECT_EQ(ws->mInputBlocked, !c.listed.empty());
    close();
  }
}

// The shown page draws its pack's skeletons over its anchor: an open pack's picture (a star), a
// locked pack's lock (a brass padlock) over the locked button.
TEST_F(WorldSelectTest, TheShownPageDrawsItsPacksSkeletonAtItsAnchor) {
  addPack({1, ZC::SL_ZELVO, "LP_OPEN", false, true, 0, true, false});
  addPack({2, ZC::SL_ZELVO, "LP_SHUT", false, false, 50, true, false});
  struct Case {
    const char* name;
    int current;
    int pack;
    int r, g, b;
  };
  // The open pack shows the middle of its chapter's picture (the drain chapter's brown dirt), the locked
  // one its padlock's brass body.
  const Case cases[] = {{"open pack", 0, 1, 120, 80, 43}, {"locked pack", 1, 2, 220, 170, 84}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettings::currentLevelPackIndex = c.current;
    Screen_WorldSelect* ws = open();
    ASSERT_NE(ws, nullptr);
    run(0.2f);
    Orvane::Widget* anchor = widget(ws, Screen_WorldSelect::W_Anchor + c.pack);
    ASSERT_NE(anchor, nullptr);
    const Orvane::Vector2 at = anchor->getWorldPosition();
    // The position is used as a pixel index below, so it has to lie inside the image first.
    ASSERT_TRUE(at.x >= 0 && at.x < kWidth && at.y >= 0 && at.y < kHeight) << at.x << "," << at.y;
    const Image image = drawFrame();
    const uint8_t* p = image.at(static_cast<int>(at.x), static_cast<int>(at.y));
    // Each channel may differ by up to 24, which leaves room for blending and filtering around the
    // expected colour.
    EXPECT_NEAR(p[0], c.r, 24);
    EXPECT_NEAR(p[1], c.g, 24);
    EXPECT_NEAR(p[2], c.b, 24);
    close();
  }
}

// Pressing an open pack dims both its skeletons; lifting or leaving restores them.
TEST_F(WorldSelectTest, PressingAPackDimsItsSkeletons) {
  addPack({1, ZC::SL_ZELVO, "LP_1", false, true, 0, true, false});
  Screen_WorldSelect* ws = open();
  ASSERT_NE(ws, nullptr);
  Orvane::Widget* button = widget(ws, Screen_WorldSelect::W_OpenButton + 1);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(ws->mImageActors[1]->getSkeleton(), nullptr);
  const Orvane::Color dim(80, 80, 80, 255);
  // Dim and white alternate, so an event that is not handled leaves the colour of the one before
  // it and fails its own check.
  const std::pair<Orvane::FocusEvent, Orvane::Color> cases[] = {
      {Orvane::FE_DOWN, dim},
      {Orvane::FE_UP, Orvane::Color::White},
      {Orvane::FE_ENTERED, dim},
      {Orvane::FE_LEFT, Orvane::Color::White},
      {Orvane::FE_RELEASED_STAYED, dim},
      {Orvane::FE_LOST, Orvane::Color::White},
  };
  for (const auto& c : cases) {
    ws->handleFocus(button, c.first);
    // The lock skeleton is dimmed too, although the pack is open: both actors of a page have to
    // change together.
    EXPECT_EQ(ws->mLockActors[1]->getSkeleton()->getColor(), c.second) << int(c.first);
    EXPECT_EQ(ws->mImageActors[1]->getSkeleton()->getColor(), c.second) << int(c.first);
  }
}

// Every chapter the game ships shows its own picture: the move named by its MainSkeleton turns
// the picture to that chapter's scene, and no two chapters' scenes look alike at their middle.
TEST_F(WorldSelectTest, EachChapterShowsItsOwnPicture) {
  const std::vector<std::pair<int, std::string> > chapters = mShippedChapters;
  ASSERT_GE(chapters.size(), 8u);
  std::vector<std::string> seen;
  for (const auto& chapter : chapters) {
    SCOPED_TRACE(chapter.second);
    // Each chapter is shown alone as pack 1, so the table is emptied and the storyline set to the
    // chapter's own, without which it would get no page.
    exec("DELETE FROM LevelPackInfo");
    GameSettings::currentStoryline = chapter.first;
    addPack({1, chapter.first, "LP_OPEN", false, true, 0, true, false}, chapter.second.c_str());
    Screen_WorldSelect* ws = open();
    ASSERT_NE(ws, nullptr);
    run(0.2f);
    Orvane::Skeleton* picture = ws->mImageActors[1]->getSkeleton();
    ASSERT_NE(picture, nullptr);
    Orvane::Sprite* emblem = picture->getSprite("emblem");
    ASSERT_NE(emblem, nullptr);
    ASSERT_TRUE(emblem->getCurrentAnimation());
    // The MainSkeleton value doubles as the name of the animation that the emblem sprite must be
    // playing.
    EXPECT_EQ(emblem->getCurrentAnimation()->getName(), chapter.second);
    const Orvane::Vector2 at = widget(ws, Screen_WorldSelect::W_Anchor + 1)->getWorldPosition();
    const Image image = drawFrame();
    std::string middle;
    // Samples a 5 x 5 grid, 6 pixels apart, around the anchor: 25 points of 3 channels make a
    // string of 75 letters.
    for (int dy = -12; dy <= 12; dy += 6)
      for (int dx = -12; dx <= 12; dx += 6) {
        const uint8_t* p = image.at(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
        // Each channel is reduced to 8 levels, a to h; 120 / 32 is 3, which gives d. Two scenes
        // count as different when at least one sample falls in another level.
        for (int c = 0; c < 3; ++c) middle += char('a' + p[c] / 32);
      }
    for (const std::string& other : seen) EXPECT_NE(middle, other);
    seen.push_back(middle);
    close();
  }
}

// A page's texts stay within its own step of the pager: wider, the locked text of one chapter ran
// into the next chapter's beside it ("...this chapter!" under "Collect mo...").
TEST_F(WorldSelectTest, APagesTextsStayOnItsPage) {
  // Both storylines are checked with one open page and two locked ones side by side, where an
  // overlong text would reach its neighbour.
  for (int storyline : {ZC::SL_ZELVO, ZC::SL_VROON}) {
    SCOPED_TRACE(storyline);
    exec("DELETE FROM LevelPackInfo");
    GameSettings::currentStoryline = storyline;
    addPack({1, storyline, "LP_OPEN", false, true, 0, true, false});
    addPack({2, storyline, "LP_SHUT", false, false, 40, true, false});
    addPack({3, storyline, "LP_SHUT_TOO", false, false, 80, true, false});
    Screen_WorldSelect* ws = open();
    ASSERT_NE(ws, nullptr);
    ASSERT_NE(ws->mScrollSet, nullptr);
    // The distance from one page to the next, so a centred label narrower than this cannot reach
    // the centred label beside it.
    const float step = ws->mScrollSet->mPageWidth;
    ASSERT_GT(step, 0);
    // Each pair is a pack ID and the base of a widget ID. Pack 1 is open and has a subtitle; the
    // locked packs have a locked text and a star count.
    const std::pair<int, int> texts[] = {{1, Screen_WorldSelect::W_Subtitle},
                                         {2, Screen_WorldSelect::W_LockedText},
                                         {2, Screen_WorldSelect::W_StarsNeeded},
                                         {3, Screen_WorldSelect::W_LockedText}};
    for (const auto& text : texts) {
      const Orvane::Widget* label = widget(ws, text.second + text.first);
      ASSERT_NE(label, nullptr) << text.second + text.first;
      EXPECT_LT(label->getSize().x, step) << text.second + text.first;
    }
    close();
  }
}

}  // namespace ZelvoTest

namespace ZelvoTest {

// After the win that brings a chapter's stars, the shipped chapters as a player meets them: the
// chapter that opened ends drawn open, with its name and picture and no lock, no "more stars" and
// no locked cover, and the chapter after it stays locked with the stars it still needs.
TEST_F(WorldSelectTest, AChapterOpenedByAWinEndsDrawnOpen) {
  exec("DELETE FROM LevelPackInfo");
  addPack({0, ZC::SL_ZELVO, "LP_ONE", false, true, 0, true, false}, "zelvo_1");
  addPack({1, ZC::SL_ZELVO, "LP_ZELVO_2", false, false, 6, true, false}, "zelvo_2");
  addPack({5, ZC::SL_ZELVO, "LP_ZELVO_3", false, false, 21, true, false}, "zelvo_3");
  // Five levels with 3 stars each make 15: enough for the 6 of pack 1, but not for the 21 of pack
  // 5.
  for (int level = 1; level <= 5; ++level) addLevel(level, "LP_ONE", 3, 1);
  GameSettings::currentLevelPackIndex = 0;
  GameSettings::currentLevelPackName = "LP_ONE";
  Screen_WorldSelect* ws = open();
  ASSERT_NE(ws, nullptr);
  // Long enough for the whole show, namely the 3 s delay, the lock animation and the cross-fade.
  run(8.0f);
  EXPECT_FALSE(ws->mInputBlocked);
  EXPECT_TRUE(ws->mButtonInfos[1].unlocked);
  for (int locked : {Screen_WorldSelect::W_LockedLook, Screen_WorldSelect::W_LockedButton,
                     Screen_WorldSelect::W_LockedText, Screen_WorldSelect::W_StarsNeeded})
    EXPECT_FALSE(shown(ws, locked + 1)) << locked + 1;
  EXPECT_TRUE(shown(ws, Screen_WorldSelect::W_OpenButton + 1));
  EXPECT_TRUE(shown(ws, Screen_WorldSelect::W_Subtitle + 1));
  // The lock stays on the last animation it played; "open" is what a chapter shows when it was
  // already open on arrival.
  EXPECT_EQ(ws->mLockActors[1]->getCurrentAnimationName(), "unlock");
  EXPECT_TRUE(shown(ws, Screen_WorldSelect::W_LockedLook + 5));
  // 21 required less 15 earned leaves 6; that this equals the requirement of pack 1 is a
  // coincidence.
  EXPECT_EQ(text(ws, Screen_WorldSelect::W_StarsNeeded + 5), starsNeeded(6));
  close();
}

}  // namespace ZelvoTest
