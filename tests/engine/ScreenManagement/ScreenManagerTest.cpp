/*
 * Checks the order in which the screen manager does its work: queued pushes, pops and swaps,
 * transitions, updates, drawing and input. A loader and a transition factory hand it recording
 * screens and scripted transitions, and both kinds write the calls they get into one event list
 * that the tests compare. A stack change takes three steps: queue it, commit it with or without a
 * transition, and call update, which applies it. The manager's state is static and outlives a
 * test, so the fixture empties the stack before and after each one and resets the hooks at the
 * end.
 */
#include "ScreenManagement/ScreenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ScreenManagement/GameScreen.h"
#include "ScreenManagement/Transition.h"
#include "ScreenManagement/TransitionLoader.h"
#include "Utilities/ScreenCoord.h"

namespace {

using Orvane::Callback;
using Orvane::GameScreen;
using Orvane::PropertyList;
using Orvane::ScreenManager;
using Orvane::SharedPtr;
using Orvane::Transition;
using Orvane::Vector2;
using Events = std::vector<std::string>;

const unsigned int kFade = 100;  // the scripted transitions' ids
const unsigned int kLong = 101;
const unsigned int kUnknownId = 777;  // no factory knows it
const unsigned int kNoScreen = 999;   // no loader knows it

// Coordinates are cut to whole points, so touch 7 going down at (160, 120) becomes "down 7
// 160,120".
std::string touchText(const char* what, int id, Vector2 p) {
  return std::string(what) + " " + std::to_string(id) + " " + std::to_string(int(p.x)) + "," +
         std::to_string(int(p.y));
}

// A screen that writes every call it gets into the shared event list, named by its id.
// Its memory is handed to the next screen made, last freed first, as the plain allocator often
// does and AddressSanitizer's never does, so that the stack cannot get by on telling screens apart
// by their addresses.
class RecordingScreen : public GameScreen {
public:
  // The event list is held by reference and is still written to by the destructor, so it has to
  // outlive the screen.
  RecordingScreen(unsigned int name, Events& events) : GameScreen(name), mEvents(events) {}
  ~RecordingScreen() override { log("destroyed"); }

  // Takes the block freed last, so a screen made right after another's deletion gets the same
  // address. Requests of another size, as from a derived class, go to the plain allocator.
  static void* operator new(size_t size) {
    std::vector<void*>& freed = freedBlocks();
    if (size != sizeof(RecordingScreen) || freed.empty()) return ::operator new(size);
    void* block = freed.back();
    freed.pop_back();
    return block;
  }
  // The virtual destructor makes the size passed here that of the real object, which decides
  // between keeping the block and freeing it.
  static void operator delete(void* block, size_t size) {
    if (size == sizeof(RecordingScreen))
      freedBlocks().push_back(block);
    else
      ::operator delete(block);
  }
  // Never destroyed, so that the blocks it keeps stay reachable for the leak check at exit.
  static std::vector<void*>& freedBlocks() {
    static std::vector<void*>* blocks = new std::vector<void*>();
    return *blocks;
  }

  // Logs before running the hook, so that events caused by the hook come after this one in the
  // list.
  void enter() override {
    log("enter");
    if (onEnter) onEnter();
  }
  void exit() override { log("exit"); }
  void beingStacked() override { log("beingStacked"); }
  void regainedTop() override { log("regainedTop"); }
  // The hook runs last because it may get this very screen deleted; no member may be touched after
  // it returns.
  void update(float, bool isTopScreen) override {
    log(isTopScreen ? "update top" : "update");
    if (onUpdate) onUpdate();
  }
  void draw(int layerPass) override { log("draw " + std::to_string(layerPass)); }
  // Keeps a copy, so a test can look at the list after the push or swap that carried it is over.
  void loadPropertyList(const PropertyList& list) override {
    log("loadPropertyList");
    mLoaded = list;
  }
  void touchDown(int id, Vector2 p) override { log(touchText("down", id, p)); }
  void touchMoved(int id, Vector2 p, Vector2 previous) override {
    log(touchText("moved", id, p) + touchText(" from", id, previous));
  }
  void touchUp(int id, Vector2 p) override { log(touchText("up", id, p)); }
  void backKeyPressed() override { log("backKey"); }
  void accelerometerChanged(float x, float, float) override { log("accel " + std::to_string(int(x))); }
  bool consumesInput() override { return mConsumes; }
  void notifyTransitionPhaseChange(unsigned int phase) override {
    log("phase " + std::to_string(phase));
    if (onPhase) onPhase(phase);
  }

  void log(const std::string& what) { mEvents.push_back(std::to_string(mName) + " " + what); }

  Events& mEvents;
  // By default input stops at this screen. Setting it to false lets touches and accelerometer
  // changes go on to the screen below.
  bool mConsumes = true;
  PropertyList mLoaded;
  std::function<void()> onEnter;
  std::function<void()> onUpdate;
  std::function<void(unsigned int)> onPhase;
};

// A transition that reports a fixed list of phases, one per update, then 4 (done).
class ScriptedTransition : public Transition {
public:
  ScriptedTransition(unsigned int id, std::vector<unsigned int> script, Events& events)
      : mId(id), mScript(std::move(script)), mEvents(events) {}
  ~ScriptedTransition() override { log("destroyed"); }
  void setup(float duration) override { log("setup " + std::to_string(duration)); }
  // The two overloads log different texts, which shows whether the property list of the commit
  // came along.
  void setup(float duration, const PropertyList& list) override {
    log("setup " + std::to_string(duration) + " with " + list["key"].asString());
  }
  // Elapsed time is ignored: each call takes one step through the script, so the number of updates
  // alone decides the phase.
  unsigned int update(float) override { return mNext < mScript.size() ? mScript[mNext++] : TP_Done; }
  void draw() override { log("draw"); }
  void log(const std::string& what) { mEvents.push_back("T" + std::to_string(mId) + " " + what); }

  unsigned int mId;
  std::vector<unsigned int> mScript;
  size_t mNext = 0;
  Events& mEvents;
};

// A fade as the built-in kinds time it: covering, covering once more as the cover completes,
// covered for one frame, uncovering, done.
const std::vector<unsigned int> kFadeScript = {1, 1, 2, 3, 3, 4};

class ScreenManagerTest;
// The loader and the factory are plain functions and find the running test through this pointer.
// While it is null they answer nothing.
ScreenManagerTest* gTest = nullptr;

void screenLoader(void* data);
void transitionFactory(void* data);

class ScreenManagerTest : public ::testing::Test {
public:
  GameScreen* makeScreen(unsigned int name) {
    if (name == kNoScreen) return nullptr;
    auto* screen = new RecordingScreen(name, mEvents);
    // The hook runs before the manager gets the screen, so callbacks it installs are in place when
    // the screen is entered.
    if (mOnCreate) mOnCreate(screen);
    return screen;
  }

  // An id without a script gives null, which is how a test gets an unknown transition.
  Transition* makeTransition(unsigned int id) {
    auto script = mScripts.find(id);
    return script == mScripts.end() ? nullptr : new ScriptedTransition(id, script->second, mEvents);
  }

protected:
  void SetUp() override {
    // The loader list is not restored after a test, so the loader is registered once per process;
    // repeating this would add another copy for every test. The factory list is saved and put back
    // instead.
    static bool loaderAdded = false;
    if (!loaderAdded) ScreenManager::addScreenLoader(SharedPtr<Callback>(new Callback(&screenLoader)), 50);
    loaderAdded = true;
    mSavedFactories = Orvane::TransitionLoader::mTransitionFunctions;
    Orvane::TransitionLoader::mTransitionFunctions.push_back(
        SharedPtr<Callback>(new Callback(&transitionFactory)));
    // Has to be set before clearStack, which may run queued pushes and so call the loader.
    gTest = this;
    Orvane::ScreenCoord::sScreenSize = Vector2(320, 480);
    clearStack();
    mEvents.clear();
  }

  void TearDown() override {
    // Comes first while gTest still points here: leftover pushes need the loader, and dying
    // screens write into this test's event list.
    clearStack();
    ScreenManager::mPreUpdateCallback = SharedPtr<Callback>();
    ScreenManager::mPostUpdateCallback = SharedPtr<Callback>();
    ScreenManager::mPreDrawCallback = SharedPtr<Callback>();
    ScreenManager::mPostDrawCallback = SharedPtr<Callback>();
    ScreenManager::mTouchFirstResponderCallback = SharedPtr<Callback>();
    // These are statics of the manager, so a value left by one test would change the next.
    ScreenManager::mLayerCount = 1;
    ScreenManager::mBackKeyPressed = false;
    Orvane::TransitionLoader::mTransitionFunctions = mSavedFactories;
    gTest = nullptr;
  }

  // Runs out every transition and queued change, then empties the stack; the queue is left held.
  void clearStack() {
    mOnCreate = nullptr;
    // The limit of 100 updates keeps a held transition from looping forever; the assertions at the
    // end then report it.
    for (int i = 0; i < 100 && ScreenManager::isTransitioning(); ++i) ScreenManager::update(0.1f);
    // Queued changes are run before popAllScreens, because that call counts the screens stacked at
    // that moment. A push still waiting in the queue would otherwise upset the count.
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0);
    ScreenManager::popAllScreens();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0);
    ASSERT_EQ(ScreenManager::peekTop(), nullptr);
    ASSERT_FALSE(ScreenManager::isTransitioning());
  }

  // Pushes the screens and applies the change at once; the events so far are forgotten.
  void stackOf(const std::vector<unsigned int>& names) {
    // The pushes only queue up; one commit and one update then apply them all, in the order given.
    for (unsigned int name : names) ScreenManager::pushScreen(name);
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0);
    ASSERT_EQ(stackNames(), names);
    mEvents.clear();
  }

  // Lists the stack from the bottom (index 0) upwards. The walk ends at the top screen rather than
  // at a count, since getScreenAt asserts on an index past the end. An empty stack gives an empty
  // list.
  static std::vector<unsigned int> stackNames() {
    std::vector<unsigned int> names;
    GameScreen* top = ScreenManager::peekTop();
    for (int i = 0; top != nullptr; ++i) {
      names.push_back(ScreenManager::getScreenAt(i)->mName);
      if (ScreenManager::getScreenAt(i) == top) break;
    }
    return names;
  }

  // The cast holds because the screens in these tests all come from makeScreen.
  static RecordingScreen* screen(unsigned int name) {
    return static_cast<RecordingScreen*>(ScreenManager::getScreenWithName(name));
  }

  // The events of one screen (or of a transition, "T<id>"), without the name.
  Events eventsOf(const std::string& who) const {
    // The space after the name is part of the match: "1" looks for "1 " and so skips events of
    // screen 10 or 100. The same number of characters is then cut off, turning "1 phase 2" into
    // "phase 2".
    Events result;
    for (const std::string& e : mEvents)
      if (e.compare(0, who.size() + 1, who + " ") == 0) result.push_back(e.substr(who.size() + 1));
    return result;
  }

  Events mEvents;
  // kUnknownId is left out, so the factory has nothing for it. kLong covers for eight updates,
  // longer than the six a fade takes to finish.
  std::map<unsigned int, std::vector<unsigned int>> mScripts = {{kFade, kFadeScript},
                                                                {kLong, {1, 1, 1, 1, 1, 1, 1, 1}}};
  std::function<void(RecordingScreen*)> mOnCreate;
  std::vector<SharedPtr<Callback>> mSavedFactories;
};

// Answers by filling in the screen field of the parameters; for kNoScreen it stays null.
void screenLoader(void* data) {
  auto* parameters = static_cast<Orvane::ScreenLoaderParameters*>(data);
  if (gTest != nullptr) parameters->screen = gTest->makeScreen(parameters->screenName);
}

void transitionFactory(void* data) {
  auto* parameters = static_cast<Orvane::TransitionLoaderParameters*>(data);
  if (gTest != nullptr) parameters->transition = gTest->makeTransition(parameters->transitionId);
}

TEST_F(ScreenManagerTest, FadeCommittedPushTakesEffectOneFrameAfterTheCoveredPhase) {
  stackOf({1});
  ScreenManager::pushScreen(2);
  ScreenManager::commitScreenChanges(kFade, 1.0f);
  ASSERT_TRUE(ScreenManager::isTransitioning());

  // The frame on which each screen entered, and the stack after every frame.
  std::vector<std::vector<unsigned int>> stacks;
  // One update for each phase of the script, so the loop ends on the update that reports 4 (done).
  for (size_t frame = 0; frame < kFadeScript.size(); ++frame) {
    ScreenManager::update(1.0f / 60);
    stacks.push_back(stackNames());
  }
  // Phase 2 is reported by the third update and the stack changes in the fourth, while the
  // transition is already in phase 3.
  const std::vector<std::vector<unsigned int>> expected = {{1}, {1}, {1}, {1, 2}, {1, 2}, {1, 2}};
  EXPECT_EQ(stacks, expected);
  EXPECT_FALSE(ScreenManager::isTransitioning());
  EXPECT_EQ(eventsOf("T100"), (Events{"setup 1.000000", "destroyed"}));

  Events phasesOf1, phasesOf2;
  for (const std::string& e : eventsOf("1"))
    if (e.compare(0, 5, "phase") == 0) phasesOf1.push_back(e);
  for (const std::string& e : eventsOf("2"))
    if (e.compare(0, 5, "phase") == 0) phasesOf2.push_back(e);
  // The script reports 1 and 3 twice, yet a screen hears of a phase only when it changes. Screen 2
  // joins in the fourth frame and so misses 1 and 2.
  EXPECT_EQ(phasesOf1, (Events{"phase 1", "phase 2", "phase 3", "phase 4"}));
  EXPECT_EQ(phasesOf2, (Events{"phase 3", "phase 4"}));
  // The new screen enters at the start of the frame after phase 2, before the screens update.
  const Events all = mEvents;
  const auto phase2 = std::find(all.begin(), all.end(), "1 phase 2");
  const auto enter = std::find(all.begin(), all.end(), "2 enter");
  ASSERT_NE(enter, all.end());
  // No update of screen 1 between the two events means that the queue ran ahead of the screen
  // updates in that frame.
  EXPECT_EQ(std::count(phase2, enter, "1 update top"), 0);
  EXPECT_EQ(*(enter + 1), "1 beingStacked");
}

// Needs the manager as the program starts, so it runs in a fresh copy of the test program.
TEST(ScreenManagerFirstUpdate, ChangesQueuedBeforeTheFirstUpdateRunWithoutACommit) {
  // The threadsafe style starts the test program again for the child, so the manager's statics
  // have their start values there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The first update runs the queue without a commit. After it the queue is held: the push of 2
  // survives two updates unapplied until a commit releases it. The child exits with 0 only if all
  // three observations hold, and firstRan is tested first so that an empty stack is not
  // dereferenced.
  EXPECT_EXIT(
      {
        static Events events;
        ScreenManager::pushScreen(9);  // no loader yet: not even queued
        ScreenManager::addScreenLoader(SharedPtr<Callback>(new Callback([](void* data) {
                                         auto* p = static_cast<Orvane::ScreenLoaderParameters*>(data);
                                         p->screen = new RecordingScreen(p->screenName, events);
                                       })),
                                       50);
        ScreenManager::pushScreen(1);
        ScreenManager::update(0);
        const bool firstRan = ScreenManager::peekTop() != nullptr &&
                              ScreenManager::getScreenAt(0)->mName == 1 &&
                              ScreenManager::getScreenWithName(9) == nullptr;
        ScreenManager::pushScreen(2);
        ScreenManager::update(0);
        ScreenManager::update(0);
        const bool secondWaits = firstRan && ScreenManager::peekTop()->mName == 1;
        ScreenManager::commitScreenChanges();
        ScreenManager::update(0);
        const bool secondRanAfterCommit = firstRan && ScreenManager::peekTop()->mName == 2;
        std::fprintf(stderr, "first ran %d, second waited %d, ran after commit %d\n", firstRan, secondWaits,
                     secondRanAfterCommit);
        std::_Exit(firstRan && secondWaits && secondRanAfterCommit ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ScreenManagerAssertions, StopOnAnIndexOutsideTheStackAndOnANullLoader) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Nothing has been pushed in the child, so even index 0 is out of range. The pattern is a
  // regular expression matched against the assertion text, hence the escaped parentheses.
  EXPECT_DEATH(ScreenManager::getScreenAt(0), "i < mScreenStack.size\\(\\)");
  EXPECT_DEATH(
      {
        ScreenManager::addScreenLoader(SharedPtr<Callback>(), 1);
        ScreenManager::pushScreen(1);
        ScreenManager::update(0);
      },
      "mResource != 0");
}

TEST_F(ScreenManagerTest, PopsRespectPoppabilityAndAlwaysTellTheNewTop) {
  struct Case {
    const char* name;
    bool poppable;
    bool force;
    std::vector<unsigned int> stackAfter;
    Events eventsOf2;
  };
  // A refused pop leaves screen 2 in place but still sends it regainedTop. With force the flag is
  // ignored, and the result is the same as for a poppable screen.
  const Case cases[] = {
      {"refused", false, false, {1, 2}, {"regainedTop"}},
      {"forced", false, true, {1}, {"exit", "destroyed"}},
      {"poppable", true, false, {1}, {"exit", "destroyed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stackOf({1, 2});
    screen(2)->mIsPoppable = c.poppable;
    ScreenManager::popScreen(c.force);
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0);
    EXPECT_EQ(stackNames(), c.stackAfter);
    Events lifecycle;
    // The prefix covers both "update" and "update top", leaving only the calls that belong to the
    // stack change.
    for (const std::string& e : eventsOf("2"))
      if (e.compare(0, 6, "update") != 0) lifecycle.push_back(e);
    EXPECT_EQ(lifecycle, c.eventsOf2);
    // After a real pop screen 1 hears regainedTop before its first update. After a refused one it
    // stays covered and is only updated.
    EXPECT_EQ(eventsOf("1").front(), c.stackAfter.size() == 1 ? "regainedTop" : "update");
    clearStack();
  }
}

TEST_F(ScreenManagerTest, PopAllPopsTheScreensStackedWhenItWasCalled) {
  struct Case {
    const char* name;
    bool pushFirst;
    std::vector<unsigned int> stackAfter;
  };
  // Stack 1, 2, 3: pop-all counts 3 whatever is queued around it.
  const Case cases[] = {{"push queued before", true, {1}}, {"push queued after", false, {4}}};
  // With the push queued first, screen 4 is on top when the three pops run, so they take 4, 3 and
  // 2 and leave 1. With the push queued last they take 3, 2 and 1, and 4 lands on an empty stack.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stackOf({1, 2, 3});
    // Pop-all has to remove this screen all the same in the second case, so it does not respect
    // the flag.
    screen(1)->mIsPoppable = false;
    if (c.pushFirst) ScreenManager::pushScreen(4);
    ScreenManager::popAllScreens();
    if (!c.pushFirst) ScreenManager::pushScreen(4);
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0);
    EXPECT_EQ(stackNames(), c.stackAfter);
    clearStack();
  }
}

TEST_F(ScreenManagerTest, SwapEntersTheNewScreenTwiceAndExitsTheOldOnce) {
  stackOf({1, 2});
  PropertyList list;
  list["Level"] = Orvane::Property(std::string("a.png"));
  ScreenManager::swapScreen(3, list);
  ScreenManager::commitScreenChanges();
  ScreenManager::update(0);
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{1, 3}));
  // The new screen is loaded and entered while the old one still exists, and entered again once
  // the old one is deleted. Screen 1 gets beingStacked although it was covered before the swap
  // too.
  const Events expected = {"3 loadPropertyList", "3 enter",      "2 exit",  "2 destroyed", "3 enter",
                           "1 beingStacked",     "3 update top", "1 update"};
  EXPECT_EQ(mEvents, expected);
  EXPECT_EQ(screen(3)->mLoaded["Level"].asString(), "a.png");
}

// A top screen that replaces itself and drives the stack from its own update is gone when its
// update returns: the outer update leaves the stack to the nested one.
TEST_F(ScreenManagerTest, AScreenMayReplaceItselfAndUpdateTheStackFromItsUpdate) {
  stackOf({1, 2});
  // Kept only to compare addresses; the screen behind it is deleted during the update below.
  const GameScreen* old = screen(2);
  // The nested update is the last statement, because it deletes the screen that owns this
  // function.
  screen(2)->onUpdate = [] {
    ScreenManager::popScreen(true);
    ScreenManager::pushScreen(3);
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0);
  };
  ScreenManager::update(0);
  // The single "1 update" at the end comes from the nested update. The outer one would add a
  // second if it went on down the stack.
  const Events expected = {
      "2 update top", "2 exit",         "2 destroyed",  "1 regainedTop", "3 loadPropertyList",
      "3 enter",      "1 beingStacked", "3 update top", "1 update"};
  EXPECT_EQ(mEvents, expected);
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{1, 3}));
  // RecordingScreen's operator new hands out the block freed last, so screen 3 sits where screen 2
  // was. A check by address alone would take it for the old one.
  EXPECT_EQ(screen(3), old) << "the case is meant to make the new screen at the old one's address";
}

// Whatever a screen's nested update changed, the screens below it were updated by that update
// and are not updated again.
TEST_F(ScreenManagerTest, AStackChangedFromAScreensUpdateIsUpdatedOnce) {
  struct Case {
    const char* name;
    std::function<void()> change;
    Events events;
    std::vector<unsigned int> stackAfter;
  };
  const Case cases[] = {
      {"swapped",
       [] { ScreenManager::swapScreen(3, PropertyList()); },
       {"2 update top", "3 loadPropertyList", "3 enter", "2 exit", "2 destroyed", "3 enter", "1 beingStacked",
        "3 update top", "1 update"},
       {1, 3}},
      {"covered",
       [] { ScreenManager::pushScreen(3); },
       {"2 update top", "3 loadPropertyList", "3 enter", "2 beingStacked", "3 update top", "2 update",
        "1 update"},
       {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stackOf({1, 2});
    // In the "covered" case screen 2 survives and is updated again by the nested update. The
    // counter makes that second call return at once instead of pushing without end.
    int calls = 0;
    // Both captures are used before the nested update, since in the "swapped" case that update
    // deletes the screen and this function with it.
    screen(2)->onUpdate = [&calls, &c] {
      if (calls++ > 0) return;
      c.change();
      ScreenManager::commitScreenChanges();
      ScreenManager::update(0);
    };
    ScreenManager::update(0);
    EXPECT_EQ(mEvents, c.events);
    EXPECT_EQ(stackNames(), c.stackAfter);
    clearStack();
    mEvents.clear();
  }
}

TEST_F(ScreenManagerTest, ScreensThatStopUpdatesBelowStillLetEveryScreenDraw) {
  stackOf({1, 2, 3});
  // Screen 2 itself is still updated; the flag only keeps the update from going on to screen 1.
  screen(2)->mUpdateScreensBelow = false;
  ScreenManager::mLayerCount = 2;
  ScreenManager::update(0.5f);
  ScreenManager::draw(Orvane::DM_Screens);
  // Updates go from the top down, drawing from the bottom up. The layer pass is the outer loop, so
  // pass 0 covers all three screens before pass 1 begins.
  const Events expected = {"3 update top", "2 update", "1 draw 0", "2 draw 0",
                           "3 draw 0",     "1 draw 1", "2 draw 1", "3 draw 1"};
  EXPECT_EQ(mEvents, expected);
}

TEST_F(ScreenManagerTest, TouchesAreScaledToPointsAndRouted) {
  struct Case {
    const char* name;
    bool transition;
    bool hookHandles;
    bool topConsumes;
    Events screenEvents;
  };
  // Positions arrive as fractions of the 320 x 480 view: (0.5, 0.25) becomes 160,120 and (0.1,
  // 1.0) becomes 32,480. When the top screen does not consume input, the one below gets each event
  // right after it.
  const Case cases[] = {
      {"plain", false, false, true, {"2 down 7 160,120", "2 moved 7 32,480 from 7 160,120", "2 up 7 32,480"}},
      {"handled by the hook", false, true, true, {}},
      {"during a transition", true, false, true, {}},
      {"passed down",
       false,
       false,
       false,
       {"2 down 7 160,120", "1 down 7 160,120", "2 moved 7 32,480 from 7 160,120",
        "1 moved 7 32,480 from 7 160,120", "2 up 7 32,480", "1 up 7 32,480"}},
  };
  // Static, because the callback below is a lambda without captures and could not reach ordinary
  // locals.
  static Events hookEvents;
  static bool handles = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stackOf({1, 2});
    screen(2)->mConsumes = c.topConsumes;
    hookEvents.clear();
    handles = c.hookHandles;
    ScreenManager::mTouchFirstResponderCallback = SharedPtr<Callback>(new Callback([](void* data) {
      auto* p = static_cast<Orvane::TouchResponderParameters*>(data);
      EXPECT_FALSE(p->handled);
      // Writes the event type (0 down, 1 moved, 2 up), the position and the previous position,
      // which is 0,0 except for a move.
      hookEvents.push_back(std::to_string(p->eventType) + touchText("", p->touchId, p->position) +
                           touchText("", p->touchId, p->previousPosition));
      p->handled = handles;
    }));
    // Nothing is queued, yet the transition starts. No update follows before the touches, so it is
    // still running for all three.
    if (c.transition) ScreenManager::commitScreenChanges(kLong, 1.0f);
    mEvents.clear();
    ScreenManager::touchDown(7, Vector2(0.5f, 0.25f));
    ScreenManager::touchMoved(7, Vector2(0.1f, 1.0f), Vector2(0.5f, 0.25f));
    ScreenManager::touchUp(7, Vector2(0.1f, 1.0f));
    EXPECT_EQ(mEvents, c.screenEvents);
    // The hook sees the same three events in every case, even while a transition keeps them from
    // the screens.
    EXPECT_EQ(hookEvents, (Events{"0 7 160,120 7 0,0", "1 7 32,480 7 160,120", "2 7 32,480 7 0,0"}));
    ScreenManager::mTouchFirstResponderCallback = SharedPtr<Callback>();
    clearStack();
  }
}

TEST_F(ScreenManagerTest, AccelerometerAndBackKeyReachTheScreens) {
  stackOf({1, 2, 3});
  screen(3)->mConsumes = false;
  ScreenManager::accelerometerChanged(-3, 0, 0);
  // Screen 3 lets the event through and screen 2 consumes it, so screen 1 hears nothing.
  EXPECT_EQ(mEvents, (Events{"3 accel -3", "2 accel -3"}));
  mEvents.clear();
  ScreenManager::mBackKeyPressed = true;
  ScreenManager::update(0);
  ScreenManager::update(0);
  // The key is delivered once, ahead of the update, and the flag is cleared by it; the second
  // update brings no further backKey.
  EXPECT_EQ(eventsOf("3"), (Events{"backKey", "update top", "update top"}));
  EXPECT_FALSE(ScreenManager::mBackKeyPressed);
}

TEST_F(ScreenManagerTest, TwoTransitionsFollowTheFirstAndEndTogether) {
  stackOf({1});
  PropertyList list;
  list["key"] = Orvane::Property(std::string("v"));
  ScreenManager::pushScreen(2);
  ScreenManager::commitScreenChanges({kFade, kUnknownId, kLong}, 0.25f, list);
  // The unknown id in the middle is passed over, and the other two are set up at commit time with
  // the same duration and list.
  EXPECT_EQ(mEvents, (Events{"T100 setup 0.250000 with v", "T101 setup 0.250000 with v"}));
  mEvents.clear();
  ScreenManager::draw(Orvane::DM_Transitions | Orvane::DM_Screens);
  // Transitions are drawn after the screens and last to first, so the first one ends up on top.
  EXPECT_EQ(mEvents, (Events{"1 draw 0", "T101 draw", "T100 draw"}));
  // Six updates finish the fade, while the second transition still has two covering phases left in
  // its script.
  for (size_t frame = 0; frame < kFadeScript.size(); ++frame) ScreenManager::update(0.1f);
  EXPECT_FALSE(ScreenManager::isTransitioning());
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{1, 2}));
  Events phases;
  for (const std::string& e : eventsOf("1"))
    if (e.compare(0, 5, "phase") == 0) phases.push_back(e);
  // Only the first transition's phases reach the screens; the second goes on reporting 1 and none
  // of that shows here.
  EXPECT_EQ(phases, (Events{"phase 1", "phase 2", "phase 3", "phase 4"}));
  // Deleted last to first, although the second had not finished.
  Events destroyed;
  for (const std::string& e : mEvents)
    if (e.find("destroyed") != std::string::npos) destroyed.push_back(e);
  EXPECT_EQ(destroyed, (Events{"T101 destroyed", "T100 destroyed"}));
}

TEST_F(ScreenManagerTest, AnUnknownTransitionLeavesTheQueueWaitingForACommit) {
  stackOf({1});
  ScreenManager::pushScreen(2);
  ScreenManager::commitScreenChanges(kUnknownId, 0.5f);
  // With no transition made, the commit has no effect: the pushed screen stays queued instead of
  // appearing at once, and a plain commit is needed to apply it.
  EXPECT_FALSE(ScreenManager::isTransitioning());
  ScreenManager::update(0);
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{1}));
  ScreenManager::commitScreenChanges();
  ScreenManager::update(0);
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{1, 2}));
}

TEST_F(ScreenManagerTest, AHoldingTopScreenStopsTransitionsUntilReleased) {
  stackOf({1});
  // The top screen's flag keeps the manager from advancing the transition at all, however many
  // updates pass.
  screen(1)->mHoldTransitions = true;
  ScreenManager::commitScreenChanges(kFade, 1.0f);
  for (int frame = 0; frame < 10; ++frame) ScreenManager::update(0.1f);
  EXPECT_TRUE(ScreenManager::isTransitioning());
  EXPECT_EQ(eventsOf("T100"), (Events{"setup 1.000000"}));  // never advanced
  EXPECT_EQ(std::count(mEvents.begin(), mEvents.end(), "1 phase 1"), 0);
  // The hold flag itself stays set; the release flag overrides it. The script has not moved yet,
  // so the full six updates are needed from here.
  screen(1)->mTransitionHoldReleased = true;
  for (size_t frame = 0; frame < kFadeScript.size(); ++frame) ScreenManager::update(0.1f);
  EXPECT_FALSE(ScreenManager::isTransitioning());
}

TEST_F(ScreenManagerTest, HooksRunAroundTheScreensInFrameOrder) {
  static Events* events = nullptr;
  // Assigned on each run, since the list belongs to this fixture object while the static pointer
  // outlives it.
  events = &mEvents;
  ScreenManager::mPreUpdateCallback = SharedPtr<Callback>(new Callback(
      [](void* data) { events->push_back("pre-update " + std::to_string(*static_cast<float*>(data))); }));
  ScreenManager::mPostUpdateCallback = SharedPtr<Callback>(new Callback(
      [](void* data) { events->push_back("post-update " + std::to_string(*static_cast<float*>(data))); }));
  ScreenManager::mPreDrawCallback = SharedPtr<Callback>(new Callback(
      [](void* data) { events->push_back(data == nullptr ? "pre-draw" : "pre-draw with data"); }));
  ScreenManager::mPostDrawCallback = SharedPtr<Callback>(new Callback(
      [](void* data) { events->push_back(data == nullptr ? "post-draw" : "post-draw with data"); }));
  stackOf({1});
  ScreenManager::commitScreenChanges(kLong, 1.0f);
  // Drops the setup event and the hook calls made while the stack was built, leaving exactly one
  // frame to compare.
  mEvents.clear();
  ScreenManager::update(0.5f);
  ScreenManager::draw(Orvane::DM_All);
  // The update hooks get a pointer to the frame time, the draw hooks get null. The phase change is
  // announced after the post-update hook, so the transition advances once the screens are done.
  const Events expected = {"pre-update 0.500000", "1 update top", "post-update 0.500000",
                           "1 phase 1",           "pre-draw",     "1 draw 0",
                           "T101 draw",           "post-draw"};
  EXPECT_EQ(mEvents, expected);
  mEvents.clear();
  // With the screens bit alone neither the transition nor the draw hooks take part.
  ScreenManager::draw(Orvane::DM_Screens);
  EXPECT_EQ(mEvents, (Events{"1 draw 0"}));
}

TEST_F(ScreenManagerTest, LoadersAreAskedByPriorityAndAMissingScreenIsSkipped) {
  static std::string lastWinner;
  // Registered once: they only answer 700, which the fixture's loader (priority 50) also answers.
  static bool added = false;
  if (!added) {
    ScreenManager::addScreenLoader(SharedPtr<Callback>(new Callback([](void* data) {
                                     auto* p = static_cast<Orvane::ScreenLoaderParameters*>(data);
                                     if (p->screenName == 700) lastWinner += ", 10 first";
                                   })),
                                   10);  // knows 700 but makes nothing
    ScreenManager::addScreenLoader(SharedPtr<Callback>(new Callback([](void* data) {
                                     auto* p = static_cast<Orvane::ScreenLoaderParameters*>(data);
                                     if (p->screenName != 700) return;
                                     lastWinner += ", 10 second";
                                     // Makes a screen named 701 instead of 700, so the stack shows
                                     // which loader provided it; the fixture's loader would have
                                     // made 700.
                                     p->screen = gTest->makeScreen(701);
                                   })),
                                   10);
    ScreenManager::addScreenLoader(SharedPtr<Callback>(new Callback([](void* data) {
                                     auto* p = static_cast<Orvane::ScreenLoaderParameters*>(data);
                                     if (p->screenName == 700) lastWinner += ", 5";
                                   })),
                                   5);
    added = true;
  }
  lastWinner.clear();
  stackOf({1});
  ScreenManager::pushScreen(kNoScreen);
  ScreenManager::pushScreen(700);
  ScreenManager::commitScreenChanges();
  ::testing::internal::CaptureStderr();
  ScreenManager::update(0);
  const std::string log = ::testing::internal::GetCapturedStderr();
  // The entry without a screen is reported and skipped, and the push queued behind it still runs.
  EXPECT_NE(log.find("ERROR loading screen with name [999], loader returned NULL."), std::string::npos)
      << log;
  // Lower numbers are asked first and equal ones in the order they were added. A loader that
  // leaves the screen null passes the question on, and the first screen made ends the search, so
  // priority 50 is not needed.
  EXPECT_EQ(lastWinner, ", 5, 10 first, 10 second");
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{1, 701}));
}

TEST_F(ScreenManagerTest, AScreenThatPopsItselfAsItEntersLeavesInTheSamePass) {
  // The queue grows (and moves in memory) while its entries are being run.
  mOnCreate = [](RecordingScreen* s) {
    if (s->mName != 2) return;
    // Both changes are queued while the manager is running the entry for screen 2 and are applied
    // in the same pass, without another commit.
    s->onEnter = [] {
      PropertyList big;
      // Fifty entries of 100 characters make damage to a queued list visible; the last key is read
      // back at the end.
      for (int i = 0; i < 50; ++i) big["k" + std::to_string(i)] = Orvane::Property(std::string(100, 'x'));
      ScreenManager::popScreen(false);
      ScreenManager::pushScreen(3, big);
    };
  };
  stackOf({1});
  ScreenManager::pushScreen(2);
  ScreenManager::commitScreenChanges();
  ScreenManager::update(0);
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{1, 3}));
  EXPECT_EQ(eventsOf("2"), (Events{"loadPropertyList", "enter", "exit", "destroyed"}));
  // Screen 1 is covered by 2, uncovered by its pop and covered again by 3, all before the one
  // update it gets that frame.
  EXPECT_EQ(eventsOf("1"), (Events{"beingStacked", "regainedTop", "beingStacked", "update"}));
  EXPECT_EQ(screen(3)->mLoaded.getValueForKey("k49")->asString(), std::string(100, 'x'));
}

TEST_F(ScreenManagerTest, ATransitionCommittedAsTheLastOneEndsRunsItsOwnCourse) {
  stackOf({1});
  // A screen that starts the next navigation when it hears that the last one is done.
  static bool chained;
  chained = false;
  screen(1)->onPhase = [](unsigned int phase) {
    // The chained fade ends with the same phase, so without the flag this would start one
    // navigation after another.
    if (phase != Transition::TP_Done || chained) return;
    chained = true;
    ScreenManager::pushScreen(5);
    ScreenManager::commitScreenChanges(kFade, 1.0f);
  };
  ScreenManager::commitScreenChanges(kFade, 1.0f);
  // The first fade ends in the last of these updates, and the next is committed from inside that
  // report.
  for (size_t frame = 0; frame < kFadeScript.size(); ++frame) ScreenManager::update(0.1f);
  ASSERT_TRUE(chained);
  // Clearing away the finished transition must not take the one just committed with it.
  EXPECT_TRUE(ScreenManager::isTransitioning());
  // The new fade needs its own six updates, so it starts at its first phase rather than inheriting
  // the old one's progress.
  for (size_t frame = 0; frame < kFadeScript.size(); ++frame) ScreenManager::update(0.1f);
  EXPECT_FALSE(ScreenManager::isTransitioning());
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{1, 5}));
}

}  // namespace
