/*
 * Sets a won level's results up and reacts to input on them; the frame-by-frame playing is done by
 * update(). loadPropertyList() stores the result, enter() prepares the character and requests a
 * layout, and _finishedLoadingWidgets() turns the loaded widgets into timed records. Each record
 * holds a countdown, and update() reads these to move, scale and fade its widget. Choosing a way
 * out rewrites the same records as fade-outs. Replay and an unlockable next level then wait for
 * the leave timer, while the other exits change screen at once.
 */
#include "screens/ingame/Screen_Victory.h"

#include "screens/ingame/Screen_MenuOverlay.h"

#include <algorithm>
#include <cmath>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Containers/MemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_Game.h"
#include "screens/ingame/Screen_MenuOverlay.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {

using Orvane::Property;
using Orvane::Widget;

const char* const kScreenVictoryTag = "Screen_Victory";
const char* const kScreenVictoryLayout = "/Zelvo/Data/SN_Victory_christmas.xml";
const char* const kBonusLayout = "/Zelvo/Data/SN_Victory_Bonus.xml";
const char* const kWeeklyLayout = "/Zelvo/Data/SN_Victory_Weekly.xml";
const char* const kRingTexture = "/Zelvo/Textures/bell_lightRing.png";
const char* const kStarTexture = "/Zelvo/Textures/bell_lightStar.png";
const char* const kSkeleton = "/Zelvo/Skeletons/KIV_InGame.skeleton";
const char* const kAnimations = "/Zelvo/Animations/KIV_InGame.xml";
constexpr int kCharacterId = 0;
// A burst of sparkles takes six slots and a ring one, so 50 hold eight bursts with two slots over.
constexpr unsigned kParticleSlots = 50;
// Added to every armed timer. A record therefore holds its starting state for its delay plus 0.3 s
// before it moves, and because all get the same slack their relative timing is unchanged.
constexpr float kArmSlack = 0.3f;
constexpr float kLeaveDelay = 1.5f;
constexpr int kMusicGroup = 9;

// The layouts must use these numbers, and several loops do arithmetic on them: slots 110-112,
// stars 120-122, scores 150-153. From 130 to 135 the coins (even) alternate with their empty
// places (odd). The animation code repeats 120, 130, 162 and 170 as constants of its own, so a
// change here has to be made there too.
enum WidgetIds {
  W_Character = 30,
  W_FirstSlot = 110,
  W_FirstStar = 120,
  W_FirstCoin = 130,
  W_TimeScore = 150,
  W_StarScore = 151,
  W_OverflowScore = 152,
  W_TotalScore = 153,
  W_Share = 160,
  W_CollectibleFrame = 161,
  W_CollectiblePicture = 162,
  W_Counter = 170,
  W_Replay = 300,
  W_Back = 301,
  W_Next = 302,
  W_Hub = 303,
  W_Chapters = 304
};

Orvane::SharedPtr<Orvane::Texture> texture(const std::string& path) {
  return Orvane::TextureManager::getManager()->getTexture(path, Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

}  // namespace

const float Screen_Victory::INTRO_DURATION = ZC::DEFAULT_TRANSITION_FADE_LENGTH;
const Orvane::Vector2 Screen_Victory::TUBE_TILE_SPEED = Orvane::Vector2(0.0045f, 0);

Screen_Victory::Screen_Victory()
    : Screen_Results(ST_Victory, kMusicGroup),
      mCoins(0),
      mPrevStars(0),
      mScoreStars(0),
      mScoreTime(0),
      mScoreOverflow(0),
      mIsBonus(false),
      mIsWeekly(false),
      mHasCollectible(false),
      mTapPlaying(false),
      mElapsed(0),
      mAchievementsChecked(false),
      mParticles(nullptr),
      mHasCharacter(false),
      mBackKeyUsed(false) {}

// The animation callback holds a raw pointer to this screen, so it must be gone before the object
// is, even if exit() was not called. After exit() the particle pointer is null and the delete does
// nothing.
Screen_Victory::~Screen_Victory() {
  _stopListening();
  delete mParticles;
}

// Has to run before enter(): the bonus flag decides whether there is a character, both flags
// choose the layout, and the star and coin counts set the timing of the whole sequence.
void Screen_Victory::loadPropertyList(const Orvane::PropertyList& list) {
  _readInt(list, "PrevStars", mPrevStars);
  _readInt(list, "Stars", mStars);
  _readInt(list, "Coins", mCoins);
  _readInt(list, "ScoreStars", mScoreStars);
  _readInt(list, "ScoreTime", mScoreTime);
  _readInt(list, "ScoreOverflow", mScoreOverflow);
  // Outside the three stars there are no widgets to show them with.
  mStars = std::min(std::max(mStars, 0), 3);
  // Clamped like mStars, because _setUpCoins() compares the two to decide whether empty coin
  // places show.
  mPrevStars = std::min(std::max(mPrevStars, 0), 3);
  mIsBonus = _flagOf(list, "IsBonus") == 1;
  mIsWeekly = _flagOf(list, "IsWeekly") == 1;
  mIsFirstTrignome = _flagOf(list, "IsFirstTrignome") == 1;
  if (const Property* collectible = list.getValueForKey("CollectibleID")) {
    mCollectibleID = collectible->asString();
    mHasCollectible = true;
  }
  // Keep the ring first and the star second: _ring() and _sparkles() give their particles 0 and 1,
  // and drawParticles() is handed this vector. Clearing it first keeps a second load from
  // appending duplicates.
  mParticleTextures.clear();
  mParticleTextures.push_back(texture(kRingTexture));
  mParticleTextures.push_back(texture(kStarTexture));
}

// Null in three cases: no character at enter, drawing switched off, or the actor deleted
// meanwhile. Callers must test the result each time and must not keep it across frames.
Orvane::SkeletonActor* Screen_Victory::_character() const {
  if (!mHasCharacter || !mDrawCharacter) return nullptr;
  return Orvane::CharacterManager::getInstancePtr()->getSkeletonActorWithID(kCharacterId);
}

// Only a skeleton still held by the manager can be told; a deleted one took the entry with it.
void Screen_Victory::_stopListening() {
  // Asks the manager directly instead of _character(), which gives null once mDrawCharacter is
  // off. The registration would then stay behind on a skeleton that still exists.
  Orvane::SkeletonActor* actor =
      Orvane::CharacterManager::getInstancePtr()->getSkeletonActorWithID(kCharacterId);
  if (actor != nullptr && actor->getSkeleton() != nullptr)
    actor->getSkeleton()->getAnimationManager()->unregisterEventCallback(this);
}

// Plays one animation of the group once; false when there is no character to play it or the actor
// refuses.
bool Screen_Victory::_playCharacterGroup(const char* group, bool crossFade) {
  Orvane::SkeletonActor* actor = _character();
  return actor != nullptr && actor->playAnimationFromGroup(group, Orvane::APM_PlayOnce, -1, crossFade);
}

// The achievement check is requested at once for a bonus level, which has no character here.
// Otherwise it waits for the character's first finished animation, so that the run-in is not
// disturbed by its results.
void Screen_Victory::enter() {
  mAchievementsChecked = false;
  const bool zelvo = GameSettings::currentStoryline == ZC::SL_ZELVO;
  if (zelvo && mIsBonus) {
    _send(MSG_CHECK_ACHIEVEMENTS);
  } else if (zelvo) {
    Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
    Orvane::SkeletonActor* actor = characters->getSkeletonActorWithID(kCharacterId);
    // An actor 0 that already exists is reused as it is; only a newly created one loads the
    // skeleton and gets a zero-length update. The assignment inside the condition is intended,
    // since `actor` is used below in both cases.
    if (actor == nullptr && (actor = characters->createSkeletonActorWithID(kCharacterId)) != nullptr) {
      actor->loadSkeletonWithAnimationDescriptions("KIV", kSkeleton, kAnimations);
      actor->update(0);
    }
    mHasCharacter = actor != nullptr && actor->getSkeleton() != nullptr;
    if (mHasCharacter)
      actor->getSkeleton()->getAnimationManager()->registerEventCallback(
          this, Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Screen_Victory>(
                    this, &Screen_Victory::_animationEventCallback)));
    // Without its run-in the character never finishes a move that would ask for the check.
    if (!mHasCharacter || actor->getGroupBits().count("V_RunIn") == 0) {
      Orvane::Logger::printf(kScreenVictoryTag, Orvane::Logger::WARN,
                             "the character has no skeleton or no \"V_RunIn\"\n");
      // Set before sending, so that a later finished animation does not ask for the check a second
      // time.
      mAchievementsChecked = true;
      _send(MSG_CHECK_ACHIEVEMENTS);
    }
  }
  // Comes after the character's preparation, because the loaded layout leads to _setUpCharacter(),
  // which finds no actor until mHasCharacter is set.
  _buildUI();
  Orvane::PropertyList shown;
  shown.setValueForKey(KEY_SCREEN_NAME, Property(static_cast<int>(ST_Victory)));
  _send(MSG_SCREEN_SHOWN, shown);
  _startMusic();
  _send(MSG_QUERY_FACEBOOK_LOGIN);
  Orvane::SoundManager::getInstancePtr()->setAllPaused(false);
  // Entering again without an exit() in between would otherwise leak the old set.
  delete mParticles;
  mParticles = new Orvane::ParticleSet(kParticleSlots);
  mParticles->mIntegrator.mDamping = 0.001f;
}

// The null matters: update(), draw(), _sparkles() and _ring() test mParticles and do nothing
// without it.
void Screen_Victory::exit() {
  _stopListening();
  delete mParticles;
  mParticles = nullptr;
}

void Screen_Victory::_buildUI() {
  const char* layout = kScreenVictoryLayout;
  if (GameSettings::currentStoryline == ZC::SL_ZELVO) {
    if (mIsBonus) layout = kBonusLayout;
    // Tested second, so a result flagged both bonus and weekly gets the weekly layout.
    if (mIsWeekly) layout = kWeeklyLayout;
  }
  _loadLayout(layout);
}

// Runs the set-up once the widgets exist. If the layout failed, nothing is armed and nothing is
// published.
void Screen_Victory::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) {
    Orvane::Logger::printf(kScreenVictoryTag, Orvane::Logger::ERROR, "the results layout did not load\n");
    return;
  }
  if (auto* counter = static_cast<Orvane::Widget_PushButton*>(mWidgetMgr->getWidget(W_Counter))) {
    // The player's coins already include this award, so the counter starts below them and each
    // landing coin adds 10. With 120 coins and an award of 20 it shows 100, then 110, then 120.
    counter->mText = Orvane::StringHelper::intToStr(GameSettings::getCoins() - mCoins);
    counter->_resizeFont();
  }
  _setUpStars();
  _setUpCoins();
  _shrinkScoreTexts();
  const float tiles[] = {1.2f, 0.8f, 1.0f};
  // The three labels scroll at different speeds: 0.0054, 0.0036 and 0.0045 along x, and a quarter
  // of that on a bonus level. The type test guards the cast.
  for (int id = 10; id <= 12; ++id) {
    Widget* widget = mWidgetMgr->getWidget(id);
    if (widget == nullptr || widget->mWidgetType != Orvane::WT_LABEL) continue;
    static_cast<Orvane::Widget_Label*>(widget)->setTileAnimation(TUBE_TILE_SPEED * tiles[id - 10] *
                                                                 (mIsBonus ? 0.25f : 1.0f));
  }
  mLeaveTimer = kLeaveDelay;
  _setUpCharacter();
  _setUpCollectible();
  // Building must come before arming, since the timers are sums of the delays and durations set
  // there. Both come after the layout changes above, because arming stores each widget's current
  // position as the place it returns to.
  _buildRecords();
  _armRecords();
  _publishLevelResultsToFacebook();
  if (GameSettings::onLastLevelInPack())
    Screen_MenuOverlay::unlockStoryEntriesAfter(GameSettings::currentLevelPackIndex);
}

void Screen_Victory::_setUpStars() {
  const Widget* slot = mWidgetMgr->getWidget(W_FirstSlot);
  for (int i = 0; i < 3; ++i) {
    if (Widget* empty = mWidgetMgr->getWidget(W_FirstSlot + i)) empty->mFade = 0.5f;
    Widget* star = mWidgetMgr->getWidget(W_FirstStar + i);
    if (star == nullptr) continue;
    star->mVisible = i < mStars;
    if (!star->mVisible) continue;
    star->setLocalScale(Orvane::Vector2(1, 1));
    // Each star takes the size of the first slot, whatever its own slot measures. Without that
    // slot it keeps the size from the layout.
    if (slot != nullptr) star->setBaseSize(slot->mBaseSize);
  }
}

// N = coins awarded / 10 flying coins: they are the last N stars of this result, in order. Coins
// of stars won before are gone; slots of stars still to win show unless a best of more stars
// already took them. Combinations no result makes change nothing.
void Screen_Victory::_setUpCoins() {
  const int n = mCoins / ZC::Star2Coin;
  const bool known = n == 0 || n == 3 || (n >= 1 && n <= 2 && n <= mStars);
  // The sign needs its own test: an award of -5 divides to 0 and would pass as a known case.
  if (!known || mCoins < 0) return;
  const int won = n == 3 ? 3 : mStars;
  // The same start as in _buildRecords(), so coins leave as the scores fade in. Two stars give 0.2
  // + 0.3 = 0.5.
  const float base = 0.1f * mStars + 0.3f * (mStars - 1);
  int order = 0;
  for (int j = 0; j < 3; ++j) {
    Widget* coin = mWidgetMgr->getWidget(W_FirstCoin + 2 * j);
    Widget* slot = mWidgetMgr->getWidget(W_FirstCoin + 2 * j + 1);
    // Two stars and 10 coins give n = 1 and won = 2. Place 0 shows neither coin nor slot, the coin
    // of place 1 flies, and place 2 shows its empty slot.
    const bool flies = j >= won - n && j < won;
    const bool slotShows = !flies && j >= won && (n > 0 || mPrevStars <= mStars);
    if (coin != nullptr) coin->mVisible = flies;
    if (slot != nullptr) slot->mVisible = slotShows;
    if (!flies || coin == nullptr) continue;
    GoldAnimationInformation& flight = mCoinFlights[coin];
    // `order` counts only flying coins, so the first leaves without a gap for those that don't. In
    // the two-star example the delay is 0.9 and the timer 0.9 + 1.0 + 0.3 = 2.2: the coin rests
    // 1.2 s, then flies for 1 s.
    flight.delay = base + 0.4f + 0.3f * static_cast<float>(order++);
    flight.timer = flight.delay + flight.duration + kArmSlack;
    flight.coin = coin;
    flight.home = coin->getLocalPosition();
  }
}

void Screen_Victory::_setUpCharacter() {
  Orvane::SkeletonActor* actor = _character();
  const Widget* anchor = mWidgetMgr->getWidget(W_Character);
  if (actor == nullptr || mIsBonus) return;
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const float x = anchor != nullptr ? anchor->getLocalPosition().x : screen.x * 0.5f;
  // Only x is taken from the anchor widget here; update() moves the actor to the anchor's full
  // position each frame.
  actor->init(Orvane::Vector2(x, -0.5f * screen.y), "LevelResults", Orvane::Vector2(1, -1), true);
  actor->setAngle(0);
  if (Orvane::Skeleton* skeleton = actor->getSkeleton()) {
    // Scales by the ratio of the screen diagonals, so the character keeps its proportions on any
    // aspect ratio. A screen of the design size gives 0.75, one twice as large in both directions
    // 1.5.
    const float fit = 0.75f * screen.length() / Orvane::ScreenCoord::sDesignRes.length();
    skeleton->setLocalScale(skeleton->getLocalScale() * fit);
  }
  actor->playAnimationFromGroup("V_RunIn", Orvane::APM_PlayOnce, -1, false);
}

void Screen_Victory::_setUpCollectible() {
  Widget* frame = mWidgetMgr->getWidget(W_CollectibleFrame);
  Widget* picture = mWidgetMgr->getWidget(W_CollectiblePicture);
  if (!mHasCollectible) {
    if (frame != nullptr) {
      frame->mVisible = false;
      // Disabled as well as hidden, so that the frame takes no input while there is nothing to
      // show.
      frame->setEnabled(false);
    }
    if (picture != nullptr) picture->mVisible = false;
    return;
  }
  if (picture != nullptr && picture->mWidgetType == Orvane::WT_LABEL)
    static_cast<Orvane::Widget_Label*>(picture)->setBGTexture(
        texture("/Zelvo/Textures/" + GameSettings::getCollectibleTextureName(mCollectibleID)));
}

// The kinds are built, then moved in: GCC 12 warns falsely on a list assigned to an empty vector.
void Screen_Victory::_buildRecords() {
  // Equals the settle delay of the last star won: 0.1, 0.5 and 0.9 for one, two and three stars.
  // That settle lasts 0.4, so what starts at base + 0.4 follows directly on it. With no stars the
  // base is -0.3, which still leaves the later delays positive.
  const float base = 0.1f * mStars + 0.3f * (mStars - 1);
  // In the order of the score widgets 150-153, which index it below; the last is the sum of the
  // other three.
  const int scores[] = {mScoreTime, mScoreStars, mScoreOverflow, mScoreTime + mScoreStars + mScoreOverflow};
  for (int id = 100; id <= W_CollectiblePicture; ++id) {
    Widget* widget = mWidgetMgr->getWidget(id);
    if (widget == nullptr) continue;
    AnimationInformation record;
    // The record without kinds is still stored at the end of the loop. It does nothing on the way
    // in, but _animateWidgetsOut() needs it to fade the slot with the rest. The odd coin places
    // get the same treatment.
    if (id >= W_FirstSlot && id <= W_FirstSlot + 2) {
      // An empty slot only stands there.
    } else if (id >= W_FirstStar && id <= W_FirstStar + 2) {
      const int i = id - W_FirstStar;
      record.kinds = std::vector<AnimationType>{AT_Pop};
      record.delay = 0.3f * i;
      record.duration = 0.1f;
      FuckingAnimationInformation& settle = mSettleAnimations[widget];
      // Takes the star from the 1.1 its pop ends at down to 1. The delays are 0.1, 0.5 and 0.9,
      // none earlier than the end of that star's pop at 0.1, 0.4 and 0.7.
      settle.delay = 0.1f * (i + 1) + 0.3f * i;
      settle.duration = 0.4f;
      settle.peak = 1.1f;
    } else if (id >= W_FirstCoin && id <= W_FirstCoin + 5) {
      if ((id - W_FirstCoin) % 2 == 0) {
        record.kinds = std::vector<AnimationType>{AT_Pop};
        record.delay = 0.3f * ((id - W_FirstCoin) / 2);
        record.duration = 0.1f;
      }
    } else if (id >= 140 && id <= W_TotalScore) {
      // Captions and the four scores beside them fade in together.
      record.kinds = std::vector<AnimationType>{AT_FadeIn};
      record.delay = base + 0.4f;
      record.duration = 0.3f;
      if (id >= W_TimeScore && id <= W_TotalScore && widget->mWidgetType == Orvane::WT_LABEL)
        static_cast<Orvane::Widget_Label*>(widget)->setText(
            Orvane::StringHelper::intToStr(scores[id - W_TimeScore]));
    } else if (id == W_Share || id == W_CollectibleFrame) {
      // Hidden now, or it would show at its final place until the first update.
      widget->mFade = 0;
      record.kinds = std::vector<AnimationType>{AT_SlideInFadeIn};
      record.offset = Orvane::Vector2(id == W_Share ? -0.2f : 0.2f, 0);
      record.delay = base + 1.0f;
      record.duration = 0.2f;
    } else if (id == W_CollectiblePicture) {
      record.kinds = std::vector<AnimationType>{AT_Pop};
      record.delay = base + 1.2f;
      record.duration = 0.5f;
      FuckingAnimationInformation& settle = mSettleAnimations[widget];
      // The picture stays at the pop's 1.1 for a long time and shrinks to 1 only about 18 s in.
      settle.delay = 17.8f;
      settle.duration = 0.5f;
      settle.peak = 1.1f;
    } else {
      widget->mFade = 0;
      record.kinds = std::vector<AnimationType>{AT_SlideInFadeIn};
      // Low ids get a delay far below zero: id 100 gives -6 - 1.9 + 0.9 = -7, its timer ends up
      // negative, and _armRecords() shows it at once. Id 123 gives 0.9 + 0.4 + 0.9 = 2.2 and
      // slides in late.
      record.delay = 0.3f * (id - 120) + 0.1f * (id - 119) + 0.9f;
    }
    mWidgetAnimations[widget] = record;
  }
  const float width = Orvane::ScreenCoord::sScreenSize.x;
  for (int id = W_Replay; id <= W_Chapters; ++id) {
    Widget* button = mWidgetMgr->getWidget(id);
    if (button == nullptr) continue;
    AnimationInformation record;
    record.kinds = std::vector<AnimationType>{AT_SlideIn};
    record.delay = base + 0.7f;
    record.duration = 0.3f;
    const float x = button->getLocalPosition().x;
    // Buttons in the outer fifths of the screen come from their own side, the others along y.
    // Offsets count in half screens, so -1 starts a button half a screen width to the left of its
    // place.
    record.offset = x < 0.2f * width ? Orvane::Vector2(-1, 0)
                                     : (x > 0.8f * width ? Orvane::Vector2(1, 0) : Orvane::Vector2(0, 1.5f));
    mWidgetAnimations[button] = record;
  }
}

void Screen_Victory::_armRecords() {
  for (auto& entry : mWidgetAnimations) {
    AnimationInformation& record = entry.second;
    // Counts down to zero. The movement takes up the last `duration` seconds, and all before that
    // is waiting.
    record.timer = record.delay + record.duration + kArmSlack;
    record.home = entry.first->getLocalPosition();
    record.animatingIn = true;
    // A record that would end before it starts shows where it ends.
    if (record.timer <= 0) _applyKinds(entry.first, record, 0, false);
  }
  for (auto& entry : mSettleAnimations)
    entry.second.timer = entry.second.delay + entry.second.duration + kArmSlack;
}

void Screen_Victory::_animationEventCallback(void* params) {
  auto* event = static_cast<Orvane::AnimationCallbackParameters*>(params);
  if (event == nullptr || event->event != Orvane::AET_Finished) return;
  // Cleared by whichever animation finishes, which lets the character be tapped again.
  mTapPlaying = false;
  if (!mAchievementsChecked) {
    mAchievementsChecked = true;
    _send(MSG_CHECK_ACHIEVEMENTS);
  }
  Orvane::SkeletonActor* actor = _character();
  if (actor == nullptr) return;
  // Keeps the character running: a finished run-in, tap or run starts the next run. Other groups,
  // such as the way out, are left to end.
  if (actor->isCurrentAnimationMemberOfGroup("V_SimpleRun") ||
      actor->isCurrentAnimationMemberOfGroup("V_Tap") || actor->isCurrentAnimationMemberOfGroup("V_RunIn"))
    actor->playAnimationFromGroup("V_SimpleRun", Orvane::APM_PlayOnce, -1, false);
}

// Turns every record into a fade-out, whatever it was doing, so a widget caught halfway through
// sliding in fades where it stands. The timers get 0 + 1.25 + 0.3 = 1.55 s, and the leave timer
// restarts beside them.
void Screen_Victory::_animateWidgetsOut() {
  mLeaveTimer = kLeaveDelay;
  for (auto& entry : mWidgetAnimations) {
    AnimationInformation& record = entry.second;
    record.delay = 0;
    record.duration = 1.25f;
    record.kinds = std::vector<AnimationType>{AT_FadeOut};
    record.home = entry.first->getLocalPosition();
    record.animatingIn = false;
    record.timer = record.delay + record.duration + kArmSlack;
    // The fade scales the text colour down from this saved value each frame; scaling the button's
    // current colour instead would darken it again and again.
    if (entry.first->mWidgetType == Orvane::WT_PUSH_BUTTON)
      record.colour = static_cast<Orvane::Widget_PushButton*>(entry.first)->mTextColor;
  }
  _stopListening();
}

void Screen_Victory::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&, Orvane::Widget*) {
  // Once replay or the next level is chosen, a further press must not change the choice or restart
  // the fade.
  if (mLeaving) return;
  switch (widgetId) {
    case W_Share:
      _shareToMicroblog();
      break;
    case W_Character:
      // Further taps are ignored until an animation finishes, so that the tap animation isn't
      // restarted halfway.
      if (mTapPlaying) break;
      mTapPlaying = true;
      _playCharacterGroup("V_Tap", false);
      break;
    case W_Replay:
      // No screen change here: _updateLeave() tells the in-game screen once the leave timer has
      // run out, and reads this flag to choose between replay and next level.
      mReplayChosen = true;
      mLeaving = true;
      _animateWidgetsOut();
      _playCharacterGroup("V_RunBack", true);
      break;
    case W_Back:
      _animateWidgetsOut();
      _clearChallenge();
      if (GameSettings::currentLevelIsLOTW)
        ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
      else
        backKeyPressed();
      break;
    case W_Next: {
      Orvane::PropertyList shown;
      shown.setValueForKey(KEY_SCREEN_NAME, Property(static_cast<int>(ST_Victory)));
      shown.setValueForKey("GameWin", Property(1));
      shown.setValueForKey("LeveLInfo", Property(1));
      _send(MSG_SCREEN_SHOWN, shown);
      // Only this case stays on the screen until the widgets have left. A locked next level leads
      // to the chapter select after a pack's last level and to the level select otherwise.
      if (GameSettings::nextLevelUnlockable()) {
        mLeaving = true;
        mReplayChosen = false;
        _clearChallenge();
        _playCharacterGroup("V_RunOut", true);
      } else if (GameSettings::onLastLevelInPack()) {
        ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
      } else {
        ScreenSettings::goLevelSelect(false);
      }
      _animateWidgetsOut();
      break;
    }
    case W_Hub:
      _animateWidgetsOut();
      _clearChallenge();
      ScreenSettings::goHub(false, Orvane::PropertyList());
      break;
    case W_Chapters:
      _animateWidgetsOut();
      _clearChallenge();
      ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
      break;
    default:
      break;
  }
}

void Screen_Victory::handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) {
  // Focus on the character gets no handling at all; every other widget has the base class's.
  if (widget != nullptr && widget->getWidgetNameAsInt() == W_Character) return;
  QSScreen::handleFocus(widget, event);
}

void Screen_Victory::backKeyPressed() {
  // Works once per screen object, so a second press during the transition can't request another
  // screen. The back button arrives here too.
  if (mBackKeyUsed) return;
  mBackKeyUsed = true;
  // These tests come first, so a bonus or weekly level returns to the level select even when it is
  // also secret.
  if (mIsBonus || mIsWeekly) {
    ScreenSettings::goLevelSelect(false);
    return;
  }
  if (GameSettings::currentLevelIsSecret) {
    ScreenSettings::goMainMenu(false);
    return;
  }
  _goBackToPack();
}

}  // namespace Zelvo
