// The cut-ins that play what was bought: where and when each kind of a group starts, that a group
// ends with its last kind (the blocker and the frozen level held until then), the prefill's fill at
// its end, the actors' removal, the hint replay, and kinds that cannot play. The cut-ins are the
// shipped lists over skeletons of 0.1 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Animation/AnimationTypes.h"
#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/WidgetManager.h"
#include "world/objects/StarSeed.h"
#include "LevelScreenFixture.h"
#include "Utilities/ScreenCoord.h"
#include "world/World.h"

namespace ZelvoTest {

namespace {

constexpr float kScreenGameCutinsFrame = 1.0f / 60.0f;
// A start comes in the first frame past its time.
constexpr float kStartSlack = kScreenGameCutinsFrame + 1e-3f;
const char* const kSkeletons[] = {"UI_Cut_in_Prompt", "UI_Cut_in_Diversion", "UI_Cut_in_4Water",
                                  "UI_Cut_in_Invincible", "UI_Cut_in_one"};
const int kActorIds[] = {0, 5, 7, 6, 8};

struct Event {
  float time;
  int kind;
  bool start;
  Orvane::Vector2 place;
};

std::vector<ZC::PropsType> kinds(std::initializer_list<int> values) {
  std::vector<ZC::PropsType> list;
  for (int v : values) list.push_back(static_cast<ZC::PropsType>(v));
  return list;
}

Orvane::Vector2 screenPlace(float fraction) {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  return Orvane::Vector2(screen.x * 0.5f, screen.y * fraction);
}

}  // namespace

class CutinTest : public LevelScreenTest {
protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    serveCutins("/Test/cutin_short.xml", 0.1f);
  }

  // Every cut-in skeleton with one band whose move lasts `seconds`.
  void serveCutins(const std::string& curve, float seconds) {
    mFiles->mFiles[curve] = "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"1\"/><Key position=\"" +
                            std::to_string(seconds) + "\" value=\"1\"/></Keys></Curve>";
    const std::string moves = curve + ".moves";
    mFiles->mFiles[moves] =
        "<Animations><Animation name=\"pop\" fps=\"30\"><NodeAnimationTrack node=\"band\""
        " scaleXRelCurvePath=\"" +
        curve + "\" scaleYRelCurvePath=\"" + curve + "\"/></Animation></Animations>";
    for (const char* name : kSkeletons)
      mFiles->mFiles[std::string("/Zelvo/Skeletons/") + name + ".skeleton"] =
          std::string("<Skeleton name=\"") + name + "\" animations=\"" + moves +
          "\"><Bone name=\"band\"><Sprite name=\"back\" relativePath=\"/Zelvo/Sprites/cutin_banner.xml\""
          " localLayer=\"1\"/>"
          "</Bone></Skeleton>";
  }

  static void buy(OpenLevelScreen& game, const std::vector<ZC::PropsType>& bought) {
    for (ZC::PropsType kind : bought) game.setPropsHasUseAtIndex(kind);
    game.showCutinAnimaiton(bought);
  }

  static bool visible(OpenLevelScreen& game, int id) {
    const Orvane::Widget* widget = game.mWidgetMgr->getWidget(id);
    return widget != nullptr && widget->mVisible;
  }

  static bool enabled(OpenLevelScreen& game, int id) {
    const Orvane::Widget* widget = game.mWidgetMgr->getWidget(id);
    return widget != nullptr && widget->mEnabled;
  }

  // Frames of 1/60 s for `seconds`, with each kind's start (and its actor's place) and end. The
  // blocker and the frozen level are checked against the cut-ins running in every frame.
  std::vector<Event> run(OpenLevelScreen& game, float seconds) {
    std::vector<Event> events;
    bool running[Zelvo::Screen_Game::PROPS_KINDS] = {};
    bool groupOpen = false;
    float t = 0;
    for (int frame = 0; frame < int(seconds / kScreenGameCutinsFrame + 0.5f); ++frame) {
      game.update(kScreenGameCutinsFrame, true);
      t += kScreenGameCutinsFrame;
      for (int kind = 1; kind <= 4; ++kind) {
        const bool now = game.mCutinStarted[kind];
        if (now == running[kind]) continue;
        running[kind] = now;
        Orvane::Vector2 place(-1, -1);
        const Orvane::SkeletonActor* actor = game.mCutinActors[kind - 1];
        if (now && actor != nullptr && actor->getSkeleton() != nullptr)
          place = actor->getSkeleton()->getLocalPosition();
        events.push_back({t, kind, now, place});
      }
      bool pending = false;
      for (int kind = 1; kind <= 4; ++kind) pending = pending || game.mCutinHasKind[kind] || running[kind];
      groupOpen = groupOpen ? pending : running[1] || running[2] || running[3] || running[4];
      EXPECT_EQ(visible(game, Zelvo::Screen_Game::W_Blocker), groupOpen) << "t " << t;
      EXPECT_EQ(game.mIsPaused, groupOpen) << "t " << t;
      EXPECT_EQ(enabled(game, Zelvo::Screen_Game::W_Pause), !groupOpen) << "t " << t;
    }
    return events;
  }

  static std::vector<Event> starts(const std::vector<Event>& events) {
    std::vector<Event> list;
    for (const Event& e : events)
      if (e.start) list.push_back(e);
    return list;
  }

  static const Event* endOf(const std::vector<Event>& events, int kind) {
    for (const Event& e : events)
      if (!e.start && e.kind == kind) return &e;
    return nullptr;
  }

  static bool registered(int kind) {
    return Orvane::CharacterManager::getInstancePtr()->getSkeletonActorWithID(kActorIds[kind]) != nullptr;
  }

  static bool seedsPrefilled(OpenLevelScreen& game) {
    bool any = false;
    for (const Zelvo::InteractiveObject* object : game.mWorld->mObjects) {
      if (object->mType != Zelvo::IOT_StarSeed) continue;
      any = true;
      if (!static_cast<const Zelvo::StarSeed*>(object)->mPrefillPowerup) return false;
    }
    return any;
  }
};

// Each kind of a group takes its place by buying order and starts by strength (immunity, prefill,
// magnet, hints) 0.3, 0.45, 0.6 and 0.75 s after the overlay closed, even when the kind before it
// has already ended; the blocker stays and the level stays frozen until the last one ends, and the
// actors of the power-ups go as their cut-ins end while the hint's stays for the replay.
TEST_F(CutinTest, ScheduleOfAGroup) {
  struct Place {
    int kind;
    float fraction;
  };
  struct Start {
    int kind;
    float time;
  };
  struct Case {
    const char* name;
    std::vector<ZC::PropsType> bought;
    std::vector<Place> places;
    std::vector<Start> starts;
  };
  const Case cases[] = {
      {"magnet, then prefill", kinds({2, 3}), {{2, 0.3f}, {3, 0.7f}}, {{3, 0.3f}, {2, 0.45f}}},
      {"immunity alone", kinds({4}), {{4, 0.5f}}, {{4, 0.3f}}},
      {"all four",
       kinds({1, 2, 3, 4}),
       {{1, 0.224609375f}, {2, 0.4296875f}, {3, 0.634765625f}, {4, 0.83984375f}},
       {{4, 0.3f}, {3, 0.45f}, {2, 0.6f}, {1, 0.75f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenLevelScreen& game = start(kHudLevel);
    buy(game, c.bought);
    const std::vector<Event> events = run(game, 1.5f);
    const std::vector<Event> started = starts(events);
    ASSERT_EQ(started.size(), c.starts.size());
    for (size_t i = 0; i < started.size(); ++i) {
      SCOPED_TRACE(c.starts[i].kind);
      EXPECT_EQ(started[i].kind, c.starts[i].kind);
      EXPECT_GT(started[i].time, c.starts[i].time - 1e-3f);
      EXPECT_LE(started[i].time, c.starts[i].time + kStartSlack);
      const Event* end = endOf(events, started[i].kind);
      ASSERT_NE(end, nullptr);
      EXPECT_NEAR(end->time - started[i].time, 0.1f, 2 * kScreenGameCutinsFrame);
    }
    for (const Place& p : c.places) {
      SCOPED_TRACE(p.kind);
      for (const Event& e : started)
        if (e.kind == p.kind) {
          EXPECT_NEAR(e.place.x, screenPlace(p.fraction).x, 1e-3f);
          EXPECT_NEAR(e.place.y, screenPlace(p.fraction).y, 1e-3f);
        }
    }
    for (int kind = 2; kind <= 4; ++kind) EXPECT_FALSE(registered(kind)) << kind;
    EXPECT_EQ(registered(1), game.mHintCutinShown);
    EXPECT_TRUE(game.mCutinKinds.empty());
    EXPECT_EQ(game.mCutinStep, 1);
    EXPECT_TRUE(enabled(game, Zelvo::Screen_Game::W_Restart));
    EXPECT_TRUE(enabled(game, Zelvo::Screen_Game::W_PowerUp));
  }
}

// Immunity and prefill: the prefill starts at 0.45 s although the immunity ended before, and only
// its end fills the seeds; the level is frozen from 0.3 s until then.
TEST_F(CutinTest, PrefillFillsAtItsEnd) {
  OpenLevelScreen& game = start(kHudLevel);
  ASSERT_FALSE(seedsPrefilled(game));
  buy(game, kinds({4, 3}));
  float filledAt = -1;
  float t = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const bool wasPrefilling = game.mCutinStarted[ZC::PT_PREFILL];
    game.update(kScreenGameCutinsFrame, true);
    t += kScreenGameCutinsFrame;
    const bool filled = game.mWorld->mFillWaterPowerup;
    EXPECT_EQ(filled, seedsPrefilled(game)) << "t " << t;
    if (filled && filledAt < 0) {
      filledAt = t;
      EXPECT_TRUE(wasPrefilling);
      EXPECT_FALSE(game.mIsPaused);
    } else if (!filled && t > 0.3f + kStartSlack) {
      EXPECT_TRUE(game.mIsPaused) << "t " << t;
    }
  }
  EXPECT_NEAR(filledAt, 0.45f + 0.1f, 3 * kScreenGameCutinsFrame);
}

// Kinds outside 1 to 4 take no place and start nothing; a kind named twice plays once.
TEST_F(CutinTest, StrangeKindsAreSkipped) {
  struct Case {
    const char* name;
    std::vector<ZC::PropsType> bought;
    int kind;  // the one cut-in, 0 for none
    float fraction;
  };
  const Case cases[] = {
      {"none of them kinds", kinds({0, 5, -1, 1000}), 0, 0},
      {"prefill twice", kinds({3, 3}), 3, 0.5f},
      {"magnet and an unknown kind", kinds({9, 2}), 2, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenLevelScreen& game = start(kHudLevel);
    game.showCutinAnimaiton(c.bought);
    const std::vector<Event> started = starts(run(game, 1.0f));
    ASSERT_EQ(started.size(), c.kind == 0 ? 0u : 1u);
    if (c.kind == 0) continue;
    EXPECT_EQ(started[0].kind, c.kind);
    EXPECT_NEAR(started[0].place.y, screenPlace(c.fraction).y, 1e-3f);
  }
}

// Only the finished event ends a cut-in; the power-up actor goes after the update it ended in.
TEST_F(CutinTest, OnlyTheFinishedEventEndsACutin) {
  typedef void (Zelvo::Screen_Game::*Handler)(void*);
  const Handler handlers[] = {
      nullptr, &OpenLevelScreen::_animationPowerupCallback1, &OpenLevelScreen::_animationPowerupCallback2,
      &OpenLevelScreen::_animationPowerupCallback3, &OpenLevelScreen::_animationPowerupCallback4};
  for (int kind = 1; kind <= 4; ++kind) {
    SCOPED_TRACE(kind);
    OpenLevelScreen& game = start(kHudLevel);
    buy(game, kinds({kind}));
    for (int i = 0; i < 19 && !game.mCutinStarted[kind]; ++i) game.update(kScreenGameCutinsFrame, true);
    ASSERT_TRUE(game.mCutinStarted[kind]);
    (game.*handlers[kind])(nullptr);
    for (Orvane::AnimationEventType type : {Orvane::AET_Began, Orvane::AET_Paused, Orvane::AET_Stopped,
                                            Orvane::AET_Looped, Orvane::AET_Marker}) {
      Orvane::AnimationCallbackParameters params = {nullptr, 1, type};
      (game.*handlers[kind])(&params);
      EXPECT_TRUE(game.mCutinStarted[kind]) << type;
      EXPECT_TRUE(game.mIsPaused) << type;
    }
    Orvane::AnimationCallbackParameters done = {nullptr, -1, Orvane::AET_Finished};
    (game.*handlers[kind])(&done);
    EXPECT_FALSE(game.mCutinStarted[kind]);
    EXPECT_FALSE(game.mIsPaused);
    EXPECT_FALSE(visible(game, Zelvo::Screen_Game::W_Blocker));
    game.update(kScreenGameCutinsFrame, true);
    EXPECT_EQ(registered(kind), kind == ZC::PT_HITS);
  }
}

// The storyline screen's own animation handler hears only its character: the immunity cut-in's end
// reaches the cut-in's handler and leaves the character's state alone.
TEST_F(CutinTest, CutinEventsPassTheCharacterBy) {
  OpenLevelScreen& game = start(kHudLevel);
  ASSERT_NE(game.mCharacter, nullptr);
  // Frozen from the start, so that the character's own animations stand still.
  game.mIsPaused = true;
  game.mTapPlaying = true;
  buy(game, kinds({4}));
  bool started = false;
  for (int i = 0; i < 36; ++i) {
    game.update(kScreenGameCutinsFrame, true);
    started = started || game.mCutinStarted[ZC::PT_IMMUNITY];
  }
  EXPECT_TRUE(started);
  EXPECT_FALSE(game.mCutinStarted[ZC::PT_IMMUNITY]);
  EXPECT_FALSE(registered(4));
  EXPECT_TRUE(game.mTapPlaying);
}

// A screen destroyed while all four cut-ins play takes every actor with it.
TEST_F(CutinTest, ADestroyedScreenRemovesItsActors) {
  serveCutins("/Test/cutin_long.xml", 5.0f);
  OpenLevelScreen& game = start(kHudLevel);
  buy(game, kinds({1, 2, 3, 4}));
  for (int i = 0; i < 60; ++i) game.update(kScreenGameCutinsFrame, true);
  for (int kind = 1; kind <= 4; ++kind) ASSERT_TRUE(registered(kind)) << kind;
  mGame.reset();
  for (int kind = 1; kind <= 4; ++kind) EXPECT_FALSE(registered(kind)) << kind;
}

// The free-hint button replays the hint cut-in only once it has played: "4Water" on actor 5 at
// the centre, on the kept actor or on a new one.
TEST_F(CutinTest, FreeHintReplaysTheHintCutin) {
  for (bool actorKept : {true, false}) {
    SCOPED_TRACE(actorKept ? "actor kept" : "actor gone");
    OpenLevelScreen& game = start(kHudLevel);
    const Orvane::Widget::WidgetActionRet press = {true, 0, 0, 0, 0};
    game.handleEvent(Zelvo::Screen_Game::W_FreeHint, press, nullptr);
    EXPECT_FALSE(game.mCutinStarted[ZC::PT_HITS]);
    EXPECT_FALSE(registered(ZC::PT_HITS));
    buy(game, kinds({1}));
    game.showFreeButton();
    ASSERT_NE(endOf(run(game, 0.6f), 1), nullptr);
    if (!actorKept) game._removeOneSkeleton(1);
    game.handleEvent(Zelvo::Screen_Game::W_FreeHint, press, nullptr);
    const Orvane::SkeletonActor* actor = game.mCutinActors[0];
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->getCurrentAnimationName(), "4Water");
    EXPECT_NEAR(actor->getSkeleton()->getLocalPosition().x, screenPlace(0.5f).x, 1e-3f);
    EXPECT_NEAR(actor->getSkeleton()->getLocalPosition().y, screenPlace(0.5f).y, 1e-3f);
    EXPECT_TRUE(visible(game, Zelvo::Screen_Game::W_Blocker));
    EXPECT_TRUE(visible(game, Zelvo::Screen_Game::W_FreeHint));
    EXPECT_FALSE(enabled(game, Zelvo::Screen_Game::W_FreeHint));
    EXPECT_NE(endOf(run(game, 0.3f), 1), nullptr);
    EXPECT_TRUE(enabled(game, Zelvo::Screen_Game::W_FreeHint));
    EXPECT_FALSE(visible(game, Zelvo::Screen_Game::W_Hints));
  }
}

// A prefill whose skeleton or list cannot be read, or whose list lacks its animation, ends in the
// frame it would have started, with one error line: the seeds are filled and the level is never
// frozen.
TEST_F(CutinTest, ACutinThatCannotPlayEndsAtOnce) {
  struct Case {
    const char* name;
    const char* path;
    const char* content;
  };
  const Case cases[] = {
      {"unreadable skeleton", "/Zelvo/Skeletons/UI_Cut_in_4Water.skeleton", "not a skeleton"},
      {"unreadable list", "/Zelvo/Animations/UI_Cut_in_4Water.xml", "<nothing/>"},
      {"no such animation", "/Zelvo/Animations/UI_Cut_in_4Water.xml",
       "<AnimationList><Animations><Animation name=\"Other\" armatureName=\"pop\"/></Animations>"
       "</AnimationList>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serveCutins("/Test/cutin_short.xml", 0.1f);
    OpenLevelScreen& game = start(kHudLevel);
    mFiles->mFiles[c.path] = c.content;
    buy(game, kinds({3}));
    testing::internal::CaptureStderr();
    // run() also checks that the blocker never shows and the level never stops.
    EXPECT_TRUE(run(game, 0.3f - kScreenGameCutinsFrame).empty());
    EXPECT_FALSE(game.mWorld->mFillWaterPowerup);
    EXPECT_TRUE(run(game, 2 * kScreenGameCutinsFrame).empty());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(game.mWorld->mFillWaterPowerup);
    EXPECT_TRUE(seedsPrefilled(game));
    EXPECT_TRUE(game.mCutinKinds.empty());
    size_t lines = 0;
    for (size_t at = log.find("cut-in 3"); at != std::string::npos; at = log.find("cut-in 3", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u) << log;
    mFiles->mFiles.erase(c.path);
  }
}

}  // namespace ZelvoTest
