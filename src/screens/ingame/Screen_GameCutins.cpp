// The cut-ins that play what was bought over the frozen level: their places, the staggered starts
// of a group bought together, and their ends. A group ends when the last of its kinds has finished,
// so a kind that starts late still plays and still takes effect.
#include <algorithm>

#include "Animation/AnimationManager.h"
#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Containers/GuardedMemberCallback.h"
#include "screens/ingame/Screen_Game.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "world/World.h"

namespace Zelvo {

namespace {
const char* const kScreenGameCutinsTag = "Screen_Game";
const char* const kSkeletonName = "UI_Cut_in_one";
// Used when the hint cut-in is shown again by itself, outside a bought group.
const char* const kReplaySkeleton = "/Zelvo/Skeletons/UI_Cut_in_one.skeleton";
const char* const kReplayList = "/Zelvo/Animations/UI_Cut_in_one.xml";
const char* const kReplayAnimation = "4Water";
constexpr float kDesignWidth = 320.0f;
constexpr int kCutinLayer = 11;

// What one kind needs to play. key is also the name under which the kind's place is kept in
// mCutinPositions between buying and starting.
struct CutinKind {
  const char* key;
  const char* skeleton;
  const char* list;
  const char* animation;
};

// By kind; entry 0 is no kind.
const CutinKind kCutins[Screen_Game::PROPS_KINDS] = {
    {"", "", "", ""},
    {"PT_HITS", "/Zelvo/Skeletons/UI_Cut_in_Prompt.skeleton", "/Zelvo/Animations/UI_Cut_in_Prompt.xml",
     "Prompt"},
    {"PT_METALLIC", "/Zelvo/Skeletons/UI_Cut_in_Diversion.skeleton",
     "/Zelvo/Animations/UI_Cut_in_Diversion.xml", "Diversion"},
    {"PT_PREFILL", "/Zelvo/Skeletons/UI_Cut_in_4Water.skeleton", "/Zelvo/Animations/UI_Cut_in_4Water.xml",
     "UI_Cut_in_4Water"},
    {"PT_IMMUNITY", "/Zelvo/Skeletons/UI_Cut_in_Invincible.skeleton",
     "/Zelvo/Animations/UI_Cut_in_Invincible.xml", "Invincible"},
};

// Screen-height fractions of a group of n kinds, in buying order.
const float kPlaces[Screen_Game::CUTIN_SLOTS][Screen_Game::CUTIN_SLOTS] = {
    {0.5f},
    {0.3f, 0.7f},
    {0.25f, 0.5f, 0.75f},
    {0.224609375f, 0.4296875f, 0.634765625f, 0.83984375f},
};
// Seconds after the overlay closed at which the first to fourth cut-in of a group start.
const float kStarts[Screen_Game::CUTIN_SLOTS] = {0.3f, 0.45f, 0.6f, 0.75f};
// The strongest kind of a group starts first.
const ZC::PropsType kStartOrder[] = {ZC::PT_IMMUNITY, ZC::PT_PREFILL, ZC::PT_METALLIC, ZC::PT_HITS};

Orvane::Vector2 screenCentre() {
  return Orvane::ScreenCoord::sScreenSize * 0.5f;
}

// A null parameter or an event other than the finish leaves the cut-in running.
bool finished(void* params) {
  return params != nullptr &&
         static_cast<Orvane::AnimationCallbackParameters*>(params)->event == Orvane::AET_Finished;
}
}  // namespace

void Screen_Game::_initCutinPos() {
  // Row n holds the places of a group of n + 1 kinds; on a screen 480 high a pair stands at 144
  // and 336. This must have run before a group is shown, since _setCutinInfo reads the rows
  // without checking their length.
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  for (int n = 0; n < CUTIN_SLOTS; ++n) {
    mCutinSlots[n].clear();
    for (int i = 0; i <= n; ++i)
      mCutinSlots[n].push_back(Orvane::Vector2(screen.x * 0.5f, screen.y * kPlaces[n][i]));
  }
}

// Kinds outside 1 to 4, and a kind named twice, take no place in the group.
void Screen_Game::showCutinAnimaiton(std::vector<ZC::PropsType> kinds) {
  mCutinKinds.clear();
  bool named[PROPS_KINDS] = {};
  for (ZC::PropsType kind : kinds) {
    // The range test comes first because kind indexes named.
    if (!isCutinKind(kind) || named[kind]) continue;
    named[kind] = true;
    mCutinKinds.push_back(kind);
  }
  _setCutinInfo(int(mCutinKinds.size()));
}

// Gives each kind its place in buying order and marks the group's size in mCutinSize, from which
// _updateCutin learns how many timers to run. The order of starting is a separate matter, settled
// by kStartOrder.
void Screen_Game::_setCutinInfo(int count) {
  int place = 0;
  for (ZC::PropsType kind : mCutinKinds) {
    if (!isCutinKind(kind)) continue;
    if (count >= 1 && count <= CUTIN_SLOTS && place < count) {
      mCutinPositions[kCutins[kind].key] = mCutinSlots[count - 1][size_t(place)];
      mCutinSize[count - 1] = true;
    }
    ++place;
    mCutinHasKind[kind] = true;
  }
}

// All timers of the group advance together, while mCutinStep keeps the starts in order and allows
// one for each timer. A long first frame of 0.5 seconds passes 0.3 and 0.45, so it starts the
// first two cut-ins and leaves a third waiting.
void Screen_Game::_updateCutin(float dt) {
  int count = 0;
  for (int n = 0; n < CUTIN_SLOTS; ++n)
    if (mCutinSize[n]) count = n + 1;
  for (int i = 0; i < count; ++i) {
    mCutinTimers[i] += dt;
    if (mCutinTimers[i] <= kStarts[i] || mCutinStep != i + 1) continue;
    ++mCutinStep;
    _initPowerupAnimation();
    // A cut-in that could not play may have ended the group.
    if (!mCutinSize[count - 1]) return;
  }
}

// Starts the first kind in kStartOrder that is wanted and not yet started, then returns, so a call
// uses up one kind. Buying hints and then immunity puts hints at 0.3 of the height and immunity at
// 0.7, yet immunity starts first.
void Screen_Game::_initPowerupAnimation() {
  for (ZC::PropsType kind : kStartOrder) {
    if (!mCutinHasKind[kind] || mCutinStarted[kind]) continue;
    if (kind == ZC::PT_HITS) {
      _showHintImageAnim();
      mHintCutinShown = true;
    }
    mCutinStarted[kind] = true;
    _holdForCutin(true);
    const CutinKind& cutin = kCutins[kind];
    const auto place = mCutinPositions.find(cutin.key);
    const Orvane::Vector2 position = place != mCutinPositions.end() ? place->second : screenCentre();
    // A cut-in that cannot play is finished at once; otherwise its kind would stay started and the
    // level would stay held.
    if (!_playCutin(kind, cutin.skeleton, cutin.list, cutin.animation, position)) _finishCutin(kind);
    return;
  }
}

void Screen_Game::_replayHintCutin() {
  if (!mHintCutinShown) return;
  _showHintImageAnim();
  // Only the started flag is set, since this cut-in belongs to no group; _finishCutin accepts
  // either flag.
  mCutinStarted[ZC::PT_HITS] = true;
  _holdForCutin(true);
  if (!_playCutin(ZC::PT_HITS, kReplaySkeleton, kReplayList, kReplayAnimation, screenCentre()))
    _finishCutin(ZC::PT_HITS);
}

// Returns false when no finish event is to be expected, so the caller must finish the kind itself.
// kind must be 1 to 4, as it indexes the handlers directly and the actor slots less one. An actor
// already known under the id is started again without loading.
bool Screen_Game::_playCutin(ZC::PropsType kind, const char* skeleton, const char* list,
                             const char* animation, const Orvane::Vector2& position) {
  typedef void (Screen_Game::*Handler)(void*);
  static const Handler kHandlers[PROPS_KINDS] = {
      nullptr, &Screen_Game::_animationPowerupCallback1, &Screen_Game::_animationPowerupCallback2,
      &Screen_Game::_animationPowerupCallback3, &Screen_Game::_animationPowerupCallback4};
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  const int id = CUTIN_ACTOR_IDS[kind - 1];
  Orvane::SkeletonActor* actor = characters->getSkeletonActorWithID(id);
  if (actor == nullptr) {
    actor = characters->createSkeletonActorWithID(id);
    if (actor == nullptr) return false;
    actor->loadSkeletonWithAnimationDescriptions(kSkeletonName, skeleton, list);
    actor->update(0);
  }
  const float scale = Orvane::ScreenCoord::sScreenSize.x / kDesignWidth * zoom;
  if (!actor->init(position, "", Orvane::Vector2(scale, scale), true) || actor->getSkeleton() == nullptr) {
    Orvane::Logger::printf(kScreenGameCutinsTag, Orvane::Logger::ERROR, "cut-in %d: no skeleton from %s\n",
                           int(kind), skeleton);
    return false;
  }
  actor->setAngle(0);
  actor->getSkeleton()->setLayer(kCutinLayer);
  actor->getSkeleton()->getAnimationManager()->registerEventCallback(
      this, Orvane::GuardedMemberCallback<Screen_Game>::create(mGuard, kHandlers[kind]));
  if (!actor->playAnimation(animation, 0.0f, Orvane::APM_PlayOnce, -1, false)) {
    Orvane::Logger::printf(kScreenGameCutinsTag, Orvane::Logger::ERROR,
                           "cut-in %d: no animation \"%s\" in %s\n", int(kind), animation, list);
    return false;
  }
  // Filled only after the steps above have worked, since a filled slot is what gets the actor
  // updated and drawn.
  mCutinActors[kind - 1] = actor;
  return true;
}

void Screen_Game::_animationPowerupCallback1(void* params) {
  if (finished(params)) _finishCutin(ZC::PT_HITS);
}

void Screen_Game::_animationPowerupCallback2(void* params) {
  if (finished(params)) _finishCutin(ZC::PT_METALLIC);
}

void Screen_Game::_animationPowerupCallback3(void* params) {
  if (finished(params)) _finishCutin(ZC::PT_PREFILL);
}

void Screen_Game::_animationPowerupCallback4(void* params) {
  if (finished(params)) _finishCutin(ZC::PT_IMMUNITY);
}

// A finished animation and a failed start both end here. The kind's own flags are cleared before
// the others are searched, so the last kind to end finds none left and releases the level.
void Screen_Game::_finishCutin(ZC::PropsType kind) {
  // The frame removes the actors of slots 2 to 4 once their update has returned; the hint's stays.
  mCutinActors[kind - 1] = nullptr;
  // An end arriving after a reset belongs to no group.
  if (!mCutinHasKind[kind] && !mCutinStarted[kind]) return;
  mCutinHasKind[kind] = false;
  mCutinStarted[kind] = false;
  // The water takes effect at the end of its own cut-in, without waiting for the rest of the
  // group.
  if (kind == ZC::PT_PREFILL && mWorld != nullptr) {
    mWorld->setAcitveFillWater(true);
    mWorld->powerup(1);
  }
  for (int other = ZC::PT_HITS; other <= ZC::PT_IMMUNITY; ++other)
    if (mCutinHasKind[other] || mCutinStarted[other]) return;
  // The hint cut-in hands the frozen level to the stroke replay (which does nothing without strokes).
  const bool replay = kind == ZC::PT_HITS ||
                      std::find(mCutinKinds.begin(), mCutinKinds.end(), ZC::PT_HITS) != mCutinKinds.end();
  // The reset empties mCutinKinds, so replay has to be worked out before it.
  _resetCutinState();
  _holdForCutin(false);
  if (replay) _activateVisualHints();
}

void Screen_Game::_resetCutinState() {
  for (int kind = 0; kind < PROPS_KINDS; ++kind) {
    mCutinHasKind[kind] = false;
    mCutinStarted[kind] = false;
  }
  mCutinKinds.clear();
  for (int i = 0; i < CUTIN_SLOTS; ++i) {
    mCutinTimers[i] = 0;
    mCutinSize[i] = false;
  }
  // Steps count from 1, which lets the first timer start the next group; at 0 no cut-in would ever
  // start.
  mCutinStep = 1;
}

// mCutinHoldsPause marks the pause as the cut-in's own, so that regainedTop does not lift it when
// the screen comes back on top.
void Screen_Game::_holdForCutin(bool hold) {
  _setWidgetVisible(W_Blocker, hold);
  mIsPaused = hold;
  mCutinHoldsPause = hold;
  _setPlayButtonsEnabled(!hold);
}

void Screen_Game::_setPlayButtonsEnabled(bool enabled) {
  for (int id : {int(W_Restart), int(W_Pause), int(W_PowerUp)}) _setWidgetEnabled(id, enabled);
  // Once hints are bought the free-hint button takes the place of the normal one, which is hidden
  // whether the buttons are being switched on or off.
  if (!mPropsHasUse[ZC::PT_HITS]) {
    _setWidgetEnabled(W_Hints, enabled);
    return;
  }
  _setWidgetEnabled(W_Hints, false);
  _setWidgetVisible(W_Hints, false);
  _setWidgetVisible(W_FreeHint, true);
  _setWidgetEnabled(W_FreeHint, enabled);
}

}  // namespace Zelvo
