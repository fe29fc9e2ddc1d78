/*
 * Drives a real WidgetManager with scripted widgets and finger steps, then compares the journal
 * with the exact sequence expected. A Rig ties widgets, handler and manager to one journal, so the
 * order between a widget's answer ("1.acceptDown") and the handler's report ("FE_DOWN 1") is
 * checked too. Routing rules sit in Scenario tables played by runScenario; tests of finger
 * records, logs or return values work on a Rig or a bare manager. touchDown and touchMoved
 * normally just record the finger and update() offers it to widgets, while touchUp is answered at
 * once, so the place of update() among the steps decides the outcome.
 */
#include "Graphics/GUI/WidgetManager.h"

#include <gtest/gtest.h>

#include "Utilities/Logger.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::FingerInfo;
using Orvane::Vector2;
using Orvane::Widget;
using WidgetTest::Journal;
using WidgetTest::Rig;
using WidgetTest::Scenario;
using WidgetTest::Script;
using WidgetTest::WidgetSpec;
using namespace WidgetTest;

// A 40 x 40 button around (50, 50), a second one around (150, 50), a scroll area over the top
// 200 pixels, and a point where nothing is.
const Vector2 kButtonAt(50, 50), kOtherAt(150, 50), kSmall(40, 40);
// Spans x 0..320 and y 0..200, so it lies under both buttons, which cover 30..70 and 130..170 in x
// and 30..70 in y.
const Vector2 kScrollAt(160, 100), kScrollSize(320, 200);
// y = 300 is outside the buttons and the scroll area alike, so a finger here has no candidate.
const float kEmptyX = 200, kEmptyY = 300;

// Every button made here sits on the same spot, so two of them overlap completely and only
// priority, adding order, visibility and script can decide which one gets the finger.
WidgetSpec buttonSpec(int id, int priority, const Script& script = button(), bool visible = true) {
  return WidgetSpec{id, kButtonAt, kSmall, priority, script, visible};
}
WidgetSpec scrollSpec(int id, int priority) {
  return WidgetSpec{id, kScrollAt, kScrollSize, priority, scroller()};
}
// Accepts a finger that goes down but leaves the other answers at the Script defaults. The
// scenarios below rely on those defaults: the widget lets go of a finger that stays or moves, and
// refuses one that enters.
Script takesDownOnly() {
  Script s;
  s.acceptDown = true;
  return s;
}

// Fields run in the order name, widgets, steps, handler reports, full call journal. A widget that
// appears in the full journal but not in the reports was asked and refused; one missing from both
// was never asked. With two equal buttons the expected "2.acceptDown" without any "1.acceptDown"
// shows that the walk starts at the widget added last and stops at the first acceptance.
TEST(WidgetManagerTest, RoutesFingersByPriorityWalkOrderAndAnswers) {
  // Lower priority numbers are asked first, and adding order only breaks ties. The tap case
  // differs: there the finger is lifted before any update, and the last added widget 2 (priority
  // 5) wins over widget 1 (priority 0). Its "event 2" still waits for the update that follows.
  const Scenario scenarios[] = {
      {"equal priority goes to the widget added later",
       {buttonSpec(1, 5), buttonSpec(2, 5)},
       {down(1, 50, 50), update()},
       {"FE_DOWN 2"},
       {"2.acceptDown", "FE_DOWN 2"}},
      {"priority 0 beats 5 when added first",
       {buttonSpec(1, 0), buttonSpec(2, 5)},
       {down(1, 50, 50), update()},
       {"FE_DOWN 1"},
       {"1.acceptDown", "FE_DOWN 1"}},
      {"priority 0 beats 5 when added last",
       {buttonSpec(1, 5), buttonSpec(2, 0)},
       {down(1, 50, 50), update()},
       {"FE_DOWN 2"},
       {"2.acceptDown", "FE_DOWN 2"}},
      {"a refusal passes the finger on to the next candidate",
       {buttonSpec(1, 0, Script()), buttonSpec(2, 5)},
       {down(1, 50, 50), update()},
       {"FE_DOWN 2"},
       {"1.acceptDown", "2.acceptDown", "FE_DOWN 2"}},
      {"an invisible widget is never offered a finger",
       {buttonSpec(1, 5), buttonSpec(2, 0, button(), false)},
       {down(1, 50, 50), update(), up(1), update(), down(1, 50, 50), up(1)},
       {"FE_DOWN 1", "FE_UP 1", "event 1", "FE_DOWN 1", "FE_UP 1"},
       {"1.acceptDown", "FE_DOWN 1", "1.releaseUp", "FE_UP 1", "event 1", "1.acceptDown", "FE_DOWN 1",
        "1.releaseUp", "FE_UP 1"}},
      {"a finger moved before its first update is a new finger where it is now",
       {buttonSpec(1, 5, buttonAlsoEntered())},
       {down(1, kEmptyX, kEmptyY), move(1, 50, 50), update()},
       {"FE_DOWN 1"},
       {"1.acceptDown", "FE_DOWN 1"}},
      {"a finger dragged in from empty space enters, never goes down",
       {buttonSpec(1, 5, buttonAlsoEntered())},
       {down(1, kEmptyX, kEmptyY), update(), move(1, 50, 50), update(), up(1), update()},
       {"FE_ENTERED 1", "FE_UP 1", "event 1"},
       {"1.acceptEntered", "FE_ENTERED 1", "1.releaseUp", "FE_UP 1", "event 1"}},
      {"an unwanted finger resting on a widget is offered again only when it moves",
       {buttonSpec(1, 5, Script())},
       {down(1, 50, 50), update(), update(), update(), move(1, 55, 50), update(), up(1)},
       {},
       {"1.acceptDown", "1.acceptEntered"}},
      {"down and up between two updates press and release, the event follows",
       {buttonSpec(1, 5)},
       {down(1, 50, 50), up(1), update()},
       {"FE_DOWN 1", "FE_UP 1", "event 1"},
       {"1.acceptDown", "FE_DOWN 1", "1.releaseUp", "FE_UP 1", "event 1"}},
      {"a tap between updates goes to the first in walk order, not by priority",
       {buttonSpec(1, 0), buttonSpec(2, 5)},
       {down(1, 50, 50), up(1), update()},
       {"FE_DOWN 2", "FE_UP 2", "event 2"},
       {"2.acceptDown", "FE_DOWN 2", "2.releaseUp", "FE_UP 2", "event 2"}},
      {"a held finger that stays is released when the widget lets go",
       {buttonSpec(1, 5, takesDownOnly())},
       {down(1, 50, 50), update(), update(), up(1)},
       {"FE_DOWN 1", "FE_RELEASED_STAYED 1"},
       {"1.acceptDown", "FE_DOWN 1", "1.releaseStayed", "FE_RELEASED_STAYED 1"}},
      {"released while moving on it, the free finger is offered at once",
       {buttonSpec(1, 5, takesDownOnly())},
       {down(1, 50, 50), update(), move(1, 55, 50), update()},
       {"FE_DOWN 1", "FE_RELEASED_MOVED 1"},
       {"1.acceptDown", "FE_DOWN 1", "1.releaseMoved", "FE_RELEASED_MOVED 1", "1.acceptEntered"}},
      {"a held finger moved off the widget leaves it",
       {buttonSpec(1, 5)},
       {down(1, 50, 50), update(), move(1, kEmptyX, kEmptyY), update(), up(1)},
       {"FE_DOWN 1", "FE_LEFT 1"},
       {"1.acceptDown", "FE_DOWN 1", "1.releaseLeft", "FE_LEFT 1"}},
  };
  // Each scenario gets its own Rig, so finger ids, widget ids and the journal start afresh and the
  // rows can be reordered freely.
  for (const Scenario& scenario : scenarios) runScenario(scenario);
}

// A moving finger can be taken from its holder by a widget with a smaller priority number, without
// the holder being asked. With an equal or larger number the other widget gets a chance only after
// the holder has let go.
TEST(WidgetManagerTest, HandsMovingFingersOnlyToStrictlyLowerPriorityNumbers) {
  // In the first row the scroll area refuses the finger at down, so button 2 takes it. Moving to x
  // = 60 offers it to the scroll area as an entering finger; the button hears "lost" before
  // "FE_ENTERED 1" is reported. In the second row x = 60 is still on the button (30..70), which
  // keeps the finger, while x = 100 is off it: the button releases it and the scroll area takes it
  // in the same update.
  const Scenario scenarios[] = {
      {"button 5 to scroll area 0: lost, then entered",
       {scrollSpec(1, 0), buttonSpec(2, 5)},
       {down(1, 50, 50), update(), move(1, 60, 50), update(), up(1)},
       {"FE_DOWN 2", "FE_LOST 2", "FE_ENTERED 1", "FE_UP 1"},
       {"1.acceptDown", "2.acceptDown", "FE_DOWN 2", "1.acceptEntered", "2.lost", "FE_LOST 2", "FE_ENTERED 1",
        "1.releaseUp", "FE_UP 1"}},
      {"priorities swapped: no hand-over, the button is asked to release",
       {scrollSpec(1, 5), buttonSpec(2, 0)},
       {down(1, 50, 50), update(), move(1, 60, 50), update(), move(1, 100, 50), update()},
       {"FE_DOWN 2", "FE_LEFT 2", "FE_ENTERED 1"},
       {"2.acceptDown", "FE_DOWN 2", "2.releaseMoved", "2.releaseLeft", "FE_LEFT 2", "1.acceptEntered",
        "FE_ENTERED 1"}},
      {"equal priorities: no hand-over",
       {scrollSpec(1, 5), buttonSpec(2, 5)},
       {down(1, 50, 50), update(), move(1, 60, 50), update()},
       {"FE_DOWN 2"},
       {"2.acceptDown", "FE_DOWN 2", "2.releaseMoved"}},
  };
  for (const Scenario& scenario : scenarios) runScenario(scenario);
}

// The same widgets and steps run twice, so any difference in the journals comes from mMultiTouch
// alone.
TEST(WidgetManagerTest, SingleAndMultiTouch) {
  const std::vector<WidgetSpec> widgets = {buttonSpec(1, 5), WidgetSpec{2, kOtherAt, kSmall, 5, button()}};
  // Finger 2 moves to x = 155, still inside the second button's 130..170, so lifting it counts as
  // a release on that button and not as leaving it.
  const std::vector<Step> steps = {down(1, 50, 50), down(2, 150, 50), update(), move(2, 155, 50),
                                   up(2),           update(),         up(1),    update()};
  // Finger 2 is dropped at touchDown, so its later move and up match no record and button 2 is
  // never asked anything. The second update therefore finds just finger 1, resting, hence
  // "1.releaseStayed".
  Scenario single{"single touch: the second finger is never recorded",
                  widgets,
                  steps,
                  {"FE_DOWN 1", "FE_UP 1", "event 1"},
                  {"1.acceptDown", "FE_DOWN 1", "1.releaseStayed", "1.releaseUp", "FE_UP 1", "event 1"}};
  runScenario(single);
  // "1.releaseStayed" stands before "event 2" because update() deals with the fingers before it
  // updates the widgets.
  Scenario multi{"multi-touch: both fingers are routed",
                 widgets,
                 steps,
                 {"FE_DOWN 1", "FE_DOWN 2", "FE_UP 2", "event 2", "FE_UP 1", "event 1"},
                 {"1.acceptDown", "FE_DOWN 1", "2.acceptDown", "FE_DOWN 2", "2.releaseUp", "FE_UP 2",
                  "1.releaseStayed", "event 2", "1.releaseUp", "FE_UP 1", "event 1"}};
  // The initialiser above stops at the call journal, which leaves this field at its default of
  // false.
  multi.multiTouch = true;
  runScenario(multi);
}

// Finger 1 is held by the button and finger 2 rests on nothing, which separates what a holder is
// told from what happens to a free finger.
TEST(WidgetManagerTest, ClearFingersTellsHoldersResetsEveryWidgetAndSendsNoFocus) {
  Rig rig;
  rig.add(buttonSpec(1, 5));
  rig.add(WidgetSpec{2, kOtherAt, kSmall, 5, button(), false});
  rig.manager.mMultiTouch = true;
  rig.run({down(1, 50, 50), down(2, kEmptyX, kEmptyY), update()});
  // Drops the entries from the press, so the comparison below covers the clearing and what follows
  // it.
  rig.journal.clear();
  // The log is searched for single lines instead of compared whole, since the up(1) after the
  // clearing can log a line of its own about a missing finger.
  testing::internal::CaptureStderr();
  rig.run({clearFingers(), up(1), update()});
  const std::string log = testing::internal::GetCapturedStderr();
  // The invisible widget is reset too; nothing reaches the handler.
  EXPECT_EQ(rig.journal, Journal({"1.lost", "2.reset", "1.reset"}));
  // Both records are gone, the free one included, which is why up(1) journals nothing afterwards.
  EXPECT_TRUE(rig.manager.getFingers().empty());
  EXPECT_NE(log.find("[Orvane] DEBUG:_clearFingers()\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  finger [1]["), std::string::npos) << log;
  // Finger 2 had no holder, and the log lists held fingers.
  EXPECT_EQ(log.find("  finger [2]["), std::string::npos) << log;
}

// A finger held across clearAndDestroyAllWidgets: its holder hears of it before it is freed, and the
// finger is routed afterwards as a free one (under ASan a stale holder would be a use after free).
TEST(WidgetManagerTest, DestroyingWidgetsWithAHeldFingerFreesTheFinger) {
  Rig rig;
  rig.add(buttonSpec(1, 5));
  rig.add(WidgetSpec{2, kOtherAt, kSmall, 3, button()});
  rig.manager.mMultiTouch = true;
  // The second update asks the button about the moved finger and it keeps hold, so finger 7 still
  // has an owner when the widgets are destroyed.
  rig.run({down(7, 50, 50), update(), move(7, 55, 50), update()});
  rig.journal.clear();

  rig.run(destroyWidgets());
  // "1.lost" must come before either deletion, as the holder can be told only while it exists.
  // Deletion runs from the widget added last to the first.
  EXPECT_EQ(rig.journal, Journal({"1.lost", "2.deleted", "1.deleted"}));
  ASSERT_EQ(rig.manager.getFingers().size(), 1u);
  // The finger's record outlives the widgets; just its owner is cleared.
  EXPECT_EQ(rig.manager.getFingers().at(7)->owner, nullptr);
  // Neither count goes back down: layer 1 still gives 2 layers, and id 2 remains the highest
  // although getWidget no longer finds the widgets.
  EXPECT_EQ(rig.manager.getLayerCount(), 2);
  EXPECT_EQ(rig.manager.getHighestId(), 2);
  EXPECT_EQ(rig.manager.getWidget(1), nullptr);

  rig.journal.clear();
  rig.add(buttonSpec(3, 5, buttonAlsoEntered()));
  // The first update offers nothing, as the finger has not moved since the last one. Had widget 3
  // taken it there, the move to (50, 50) would have added "3.releaseMoved" to the journal.
  rig.run({update(), move(7, 50, 50), update(), up(7), update()});
  EXPECT_EQ(rig.journal, Journal({"3.acceptEntered", "FE_ENTERED 3", "3.releaseUp", "FE_UP 3", "event 3"}));
}

// Widgets are updated from last added to first, here 3 then 1, and write into one shared record.
// What widget 3 leaves in it is seen by widget 1 and sent with its event, until the next update
// starts from zeros.
TEST(WidgetManagerTest, EventsShareOneRecordZeroedPerUpdate) {
  Rig rig;
  ScriptedWidget* first = rig.add(buttonSpec(1, 5));
  ScriptedWidget* quiet = rig.add(buttonSpec(2, 5, button(), false));
  ScriptedWidget* last = rig.add(buttonSpec(3, 5));
  int updates = 0;
  // Added last, so updated first: it writes a field only on the first update.
  last->mOnUpdate = [&updates](Widget::WidgetActionRet& ret) {
    if (++updates == 1) ret.float1 = 2.5f;
    ret.int2 = 9;
    return true;
  };
  // Returns true, yet no "event 2" is expected, because the widget is invisible.
  quiet->mOnUpdate = [](Widget::WidgetActionRet&) { return true; };
  // Nobody writes int1, so this reports in both updates; a value other than zero would make "event
  // 1" disappear.
  first->mOnUpdate = [](Widget::WidgetActionRet& ret) { return ret.int1 == 0; };
  rig.run({update(), update()});
  EXPECT_EQ(reportsOnly(rig.journal), Journal({"event 3", "event 1", "event 3", "event 1"}));
  // Two updates with two events each: indexes 0 and 1 belong to the first update, 2 and 3 to the
  // second. The check is fatal because the lines below index the vector.
  ASSERT_EQ(rig.handler.mEvents.size(), 4u);
  EXPECT_EQ(rig.handler.mEvents[1].float1, 2.5f);  // passed on to the next widget
  EXPECT_EQ(rig.handler.mEvents[1].int2, 9);
  EXPECT_EQ(rig.handler.mEvents[2].float1, 0.0f);  // zeroed for the next update
  EXPECT_FALSE(rig.handler.mEvents[2].flag);
}

// The position changes as soon as touchMoved is called, while previousPosition catches up only in
// update(). Between the two, the pair gives the movement since the last update: here (50, 50) to
// (60, 55).
TEST(WidgetManagerTest, FingerRecordsFollowMovesAndUpdates) {
  Rig rig;
  rig.add(buttonSpec(1, 5));
  rig.run(down(4, 50, 50));
  // The pointer is fetched once and read after each step, so it also checks that moves and updates
  // change the record in place instead of replacing it.
  const FingerInfo* finger = rig.manager.getFingers().at(4);
  EXPECT_EQ(finger->state, FingerInfo::FS_NEW);
  EXPECT_EQ(finger->previousPosition, Vector2(50, 50));
  rig.run(update());
  EXPECT_EQ(finger->state, FingerInfo::FS_HELD);
  EXPECT_EQ(finger->owner, rig.manager.getWidget(1));
  rig.run(move(4, 60, 55));
  EXPECT_EQ(finger->state, FingerInfo::FS_MOVED);
  EXPECT_EQ(finger->position, Vector2(60, 55));
  EXPECT_EQ(finger->previousPosition, Vector2(50, 50));
  rig.run(update());
  EXPECT_EQ(finger->state, FingerInfo::FS_HELD);
  EXPECT_EQ(finger->previousPosition, Vector2(60, 55));
}

// Layer count is the highest layer plus one and starts at 1; the highest id starts at -1 while
// there are no widgets. Layers 4, 0 and 2 thus give 5, whatever order they come in.
TEST(WidgetManagerTest, WidgetsAreFoundByIdLatestFirstAndCountLayersAndIds) {
  Rig rig;
  EXPECT_EQ(rig.manager.getLayerCount(), 1);
  EXPECT_EQ(rig.manager.getHighestId(), -1);
  ScriptedWidget* older = rig.add(buttonSpec(12, 5), 4);
  // Shares id 12 with the older widget on purpose: the lookup must return the one added later.
  ScriptedWidget* twin = rig.add(buttonSpec(12, 5), 0);
  ScriptedWidget* low = rig.add(buttonSpec(3, 2), 2);
  EXPECT_EQ(rig.manager.getWidget(12), twin);
  EXPECT_EQ(rig.manager.getWidget(3), low);
  EXPECT_EQ(rig.manager.getWidget(4), nullptr);
  EXPECT_EQ(older->mManager, &rig.manager);
  // getKind() returns the priority that was passed to addWidget.
  EXPECT_EQ(low->getKind(), 2);
  EXPECT_EQ(rig.manager.getLayerCount(), 5);
  EXPECT_EQ(rig.manager.getHighestId(), 12);
}

struct BadInputCase {
  const char* name;
  std::vector<Step> steps;
  bool multiTouch;
  Journal reports;
  const char* log;  // the whole log, DEBUG lines included
};

TEST(WidgetManagerTest, BadFingerInputIsLoggedAndResolved) {
  const int saved = Orvane::Logger::mMinimalSeverityToLog;
  // Lets the DEBUG lines through, which the expected texts include. The setting is static and
  // outlives this test, so it is put back at the end; the checks in the loop are EXPECTs because a
  // failing ASSERT would return before that.
  Orvane::Logger::mMinimalSeverityToLog = 0;
  // In the last row the second down first lifts the old finger, giving "FE_UP 1" and a count of 0.
  // The new record is then pressed by the next update, and the widget's event for the release
  // comes after that "FE_DOWN 1".
  const BadInputCase cases[] = {
      {"unknown finger moved",
       {move(9, 1, 1), update()},
       false,
       {},
       "[Orvane] DEBUG:touchMoved ERROR - moved finger not found in map! 9\n"},
      {"unknown finger lifted",
       {down(1, kEmptyX, kEmptyY), up(9)},
       false,
       {},
       "[Orvane] DEBUG:touchUp WARNING - removed finger not found in map! [9]  fingerCount:1\n"},
      {"second finger with multi-touch off",
       {down(1, 50, 50), down(2, 50, 50), move(2, 55, 50), up(2), update()},
       false,
       {"FE_DOWN 1"},
       "[Orvane] DEBUG:touchMoved ERROR - moved finger not found in map! 2\n"
       "[Orvane] DEBUG:touchUp WARNING - removed finger not found in map! [2]  fingerCount:1\n"},
      {"repeated id with multi-touch off is ignored like any second finger",
       {down(1, 50, 50), update(), down(1, 50, 50), update()},
       false,
       {"FE_DOWN 1"},
       ""},
      {"repeated id with multi-touch on releases the held old finger",
       {down(1, 50, 50), update(), down(1, 50, 50), update()},
       true,
       {"FE_DOWN 1", "FE_UP 1", "FE_DOWN 1", "event 1"},
       "[Orvane] DEBUG:WidgetManager::touchDown WARNING - new finger with same ID [1] as existing finger!  "
       "removing old finger!\n[Orvane] DEBUG:WidgetManager::touchUp - removed finger, fingerCount:0\n"},
  };
  for (const BadInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.add(buttonSpec(1, 5));
    rig.manager.mMultiTouch = c.multiTouch;
    testing::internal::CaptureStderr();
    rig.run(c.steps);
    // Compared whole, so a missing line and an extra one both fail.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log);
    EXPECT_EQ(reportsOnly(rig.journal), c.reports);
  }
  Orvane::Logger::mMinimalSeverityToLog = saved;
}

// touchUp offers an unheld finger only while it is new; a repeated touchDown offers it whatever its
// state, so a finger resting on a widget that refused it at first can still press it.
TEST(WidgetManagerTest, RepeatedDownOffersTheOldFingerWhateverItsState) {
  for (bool repeatDown : {false, true}) {
    SCOPED_TRACE(repeatDown ? "repeated down" : "up");
    Rig rig;
    rig.manager.mMultiTouch = true;
    ScriptedWidget* widget = rig.add(buttonSpec(1, 5, Script()));
    // The widget refuses the finger, and the update ends its time as a new finger. That is the
    // state in which touchUp and a repeated touchDown part ways.
    rig.run({down(1, 50, 50), update()});
    // From here on the widget would accept, so whether it is asked shows up in the journal.
    widget->mScript = button();
    rig.journal.clear();
    rig.run(repeatDown ? down(1, 50, 50) : up(1));
    EXPECT_EQ(rig.journal,
              repeatDown ? Journal({"1.acceptDown", "FE_DOWN 1", "1.releaseUp", "FE_UP 1"}) : Journal());
    // A repeated down replaces the record, leaving one finger in the new state; an up leaves none.
    EXPECT_EQ(rig.manager.getFingers().size(), repeatDown ? 1u : 0u);
    if (repeatDown) {
      EXPECT_EQ(rig.manager.getFingers().at(1)->state, FingerInfo::FS_NEW);
    }
  }
}

// Finger 2 is turned away while finger 1 is down, then accepted at the same spot once mMultiTouch
// is on. A disabled manager refuses finger 3 but keeps the two it has recorded.
TEST(WidgetManagerTest, TouchDownSaysWhetherTheFingerWasRecorded) {
  Rig rig;
  rig.add(buttonSpec(1, 5));
  EXPECT_TRUE(rig.manager.touchDown(1, Vector2(50, 50)));
  EXPECT_FALSE(rig.manager.touchDown(2, Vector2(50, 50)));
  rig.manager.mMultiTouch = true;
  EXPECT_TRUE(rig.manager.touchDown(2, Vector2(50, 50)));
  rig.manager.mEnabled = false;
  EXPECT_FALSE(rig.manager.touchDown(3, Vector2(50, 50)));
  EXPECT_EQ(rig.manager.getFingers().size(), 2u);
}

TEST(WidgetManagerTest, DisabledManagerIgnoresTouchesAndDoesNotUpdate) {
  Rig rig;
  ScriptedWidget* widget = rig.add(buttonSpec(1, 5));
  // Would send an event on any update, so the empty journal below proves that no widget was
  // updated.
  widget->mOnUpdate = [](Widget::WidgetActionRet&) { return true; };
  rig.run({down(1, 50, 50), update()});
  rig.journal.clear();
  rig.manager.mEnabled = false;
  // Even the up is ignored, so finger 1 is still recorded as held afterwards.
  rig.run({move(1, 55, 50), up(1), down(2, 50, 50), update()});
  EXPECT_TRUE(rig.journal.empty());
  EXPECT_EQ(rig.manager.getFingers().size(), 1u);
  EXPECT_EQ(rig.manager.getFingers().at(1)->state, FingerInfo::FS_HELD);
}

// Finger reports carry the name as text, while the event carries the number read from it, which is
// 0 for a name without leading digits.
TEST(WidgetManagerTest, WidgetWhoseNameIsNotANumberReportsAsZero) {
  Rig rig;
  ScriptedWidget* widget = rig.add(buttonSpec(1, 5));
  widget->setName("okButton");
  rig.run({down(1, 50, 50), up(1), update()});
  EXPECT_EQ(reportsOnly(rig.journal), Journal({"FE_DOWN okButton", "FE_UP okButton", "event 0"}));
}

TEST(WidgetManagerTest, WithoutAHandlerFingersAreStillRouted) {
  Journal journal;
  // Built by hand because a Rig comes with a handler. The journal is declared before the manager
  // and must outlive the widget, which writes to it.
  Orvane::WidgetManager manager(nullptr, kScreen);
  ScriptedWidget* widget = new ScriptedWidget(&journal, 1, kButtonAt, kSmall, button());
  manager.addWidget(widget, 5);
  manager.touchDown(1, Vector2(50, 50));
  manager.update(0.016f);
  EXPECT_EQ(manager.getFingers().at(1)->owner, widget);
  manager.touchUp(1, Vector2(50, 50));
  manager.update(0.016f);
  // Checked before the widgets are destroyed, since the deletion adds an entry of its own.
  EXPECT_EQ(journal, Journal({"1.acceptDown", "1.releaseUp"}));
  manager.clearAndDestroyAllWidgets();
}

// The journal is fed here by the handler alone, so it stays empty as long as the base class
// accepts neither the finger going down nor the same finger moving on it.
TEST(WidgetManagerTest, APlainWidgetTakesNoFingerButCountsInTheBoundingArea) {
  Journal journal;
  WidgetTest::RecordingHandler handler(&journal);
  Orvane::WidgetManager manager(&handler, kScreen);
  EXPECT_FALSE(manager.getBoundingArea().valid);
  manager.addWidget(new Widget(1, Orvane::WT_LABEL, Vector2(50, 50), Vector2(40, 40), Orvane::WO_PORTRAIT, 1),
                    0);
  manager.touchDown(1, Vector2(50, 50));
  manager.update(0.016f);
  manager.touchMoved(1, Vector2(55, 50), Vector2());
  manager.update(0.016f);
  manager.touchUp(1, Vector2());
  EXPECT_TRUE(journal.empty());
  // Centre (50, 50) with half of 40 on each side gives 30..70 in both directions. Before any
  // widget was added the area was not valid.
  const Orvane::AABB area = manager.getBoundingArea();
  EXPECT_TRUE(area.valid);
  EXPECT_EQ(area.min, Vector2(30, 30));
  EXPECT_EQ(area.max, Vector2(70, 70));
  manager.clearAndDestroyAllWidgets();
}

}  // namespace
