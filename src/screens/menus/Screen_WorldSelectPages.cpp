// The chapter select's pages: built from LevelPackInfo once the layout has loaded, the unlocks
// the stars have earned, the page shown first, and the glide, lock animation and cross-fade of
// the unlock sequence.
#include <algorithm>
#include <cmath>

#include "Animation/Animation.h"
#include "Animation/AnimationTypes.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Containers/MemberCallback.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableSet.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "settings/ScreenSettings.h"
#include "screens/menus/Screen_WorldSelect.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kWorldSelectPagesTag = "Screen_WorldSelect";
const char* const kPackTable = "LevelPackInfo";
const char* const kLockSkeleton = "/Zelvo/Skeletons/packLock.skeleton";
const char* const kLockList = "/Zelvo/Animations/packLock.xml";
const char* const kImageSkeleton = "/Zelvo/Skeletons/packImage.skeleton";
const char* const kImageList = "/Zelvo/Animations/packImage.xml";
const float kSkeletonShare = 0.775f;
const float kDecorationDim = 0.6f;
const float kTallPhoneAspect = 320.0f / 568.0f;
const float kTabletAspect = 0.75f;
const int kJapanese = 9;
// Ids hidden once the pages are cloned. 2000, 6000 and 9000 have no WidgetId name and are not
// cloned by _buildPage, yet they are hidden with the rest.
const int kHiddenTemplates[] = {1000, 2000, 3000, 4000, 5000, 6000, 8000, 9000, 10000};
const Orvane::Vector2 kNoOffset(0, 0);

// Positions in the selected result, not in the table. The order must match kPackColumns entry by
// entry: PC_Unlocked is 2 here, and kPackColumns[2] is table column 4.
enum PackColumn {
  PC_ID,
  PC_PackName,
  PC_Unlocked,
  PC_StarsRequired,
  PC_SubtitleText,
  PC_LockedText,
  PC_LockedTexture,
  PC_IsLevelPack,
  PC_SimulateUnlock,
  PC_MainSkeleton
};
const int kPackColumns[] = {0, 2, 4, 5, 7, 8, 11, 12, 14, 16};

const char* column(int position) {
  return ZC::LevelPackInfoColumns[position];
}

std::string packColumns() {
  std::string text;
  for (int position : kPackColumns) text += (text.empty() ? "" : ", ") + std::string(column(position));
  return text;
}

std::string textAt(const Orvane::DatabaseIterator& row, int index) {
  return row.isNullAtIndex(index) ? std::string() : row.getStringAtIndex(index);
}

bool screenWorldSelectPagesSecondStoryline() {
  return GameSettings::currentStoryline == ZC::SL_VROON;
}

ZC::StorylineType storyline() {
  return static_cast<ZC::StorylineType>(GameSettings::currentStoryline);
}

float length(const Orvane::Vector2& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// The type check is what makes the callers' static_cast valid: a widget of another kind under the
// same id gives null, as a missing one does.
Orvane::Widget* typed(Orvane::WidgetManager* manager, int id, unsigned int type) {
  Orvane::Widget* widget = manager->getWidget(id);
  return widget != nullptr && widget->mWidgetType == type ? widget : nullptr;
}

// The set text goes into the statement as it stands, while the ID is bound. A failed write is
// logged and the unlock still plays.
void writePack(int id, const char* set) {
  if (!Orvane::DatabaseManager::updateEntry(ZC::GAME_DB_ID, kPackTable, set, std::string(column(0)) + " = ?",
                                            Orvane::SQLBindings{id}))
    Orvane::Logger::printf(kWorldSelectPagesTag, Orvane::Logger::ERROR, "pack %d: could not write %s\n", id,
                           set);
}

// Turns fade progress f, running from 1 down to 0, into a colour value. The two directions add up
// to 255: at f = 0.5 the outgoing look gets 127 and the incoming one 128. The clamp matters in the
// last fade step, whose timer may be below zero.
int channel(float f, bool fadingOut) {
  if (f >= 1) return fadingOut ? 255 : 0;
  if (f <= 0) return fadingOut ? 0 : 255;
  return fadingOut ? static_cast<int>(f * 255) : 255 + static_cast<int>(f * -255);
}
}  // namespace

// The order matters: the pages are cloned before the templates are hidden, and _choosePage comes
// after both, since it needs the pages and the filled mUnlockList. A failed layout stops here
// without _finalizeWidgets.
void Screen_WorldSelect::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) {
    Orvane::Logger::printf(kWorldSelectPagesTag, Orvane::Logger::ERROR,
                           "the layout did not load: no pages\n");
    return;
  }
  _fitDecoration();
  _showStarCount();
  updateCoins();
  if (Orvane::Widget* debug = mWidgetMgr->getWidget(W_DebugMenu)) debug->mVisible = false;
  // Taken before the pages: a pack with ID 0 gets clones under the templates' own ids.
  Orvane::Widget* templates[sizeof(kHiddenTemplates) / sizeof(kHiddenTemplates[0])];
  for (size_t i = 0; i < sizeof(kHiddenTemplates) / sizeof(kHiddenTemplates[0]); ++i)
    templates[i] = mWidgetMgr->getWidget(kHiddenTemplates[i]);
  const Templates shapes = {
      static_cast<Orvane::Widget_PushButton*>(typed(mWidgetMgr, W_OpenButton, Orvane::WT_PUSH_BUTTON)),
      static_cast<Orvane::Widget_PushButton*>(typed(mWidgetMgr, W_LockedButton, Orvane::WT_PUSH_BUTTON)),
      static_cast<Orvane::Widget_Label*>(typed(mWidgetMgr, W_Subtitle, Orvane::WT_LABEL)),
      static_cast<Orvane::Widget_Label*>(typed(mWidgetMgr, W_LockedText, Orvane::WT_LABEL)),
      static_cast<Orvane::Widget_Label*>(typed(mWidgetMgr, W_StarsNeeded, Orvane::WT_LABEL)),
      static_cast<Orvane::Widget_Label*>(typed(mWidgetMgr, W_Anchor, Orvane::WT_LABEL))};
  mScrollSet =
      static_cast<Orvane::Widget_ScrollableSet*>(typed(mWidgetMgr, W_Pager, Orvane::WT_SCROLLABLE_SET));
  if (mScrollSet == nullptr)
    Orvane::Logger::printf(kWorldSelectPagesTag, Orvane::Logger::ERROR, "no pager 100: pages not paged\n");

  const std::vector<PackRow> rows = _readPacks();
  const int stars = GameSettings::getStarCount(storyline());
  // Diagonals are compared, so one factor serves both axes. A screen twice the design size gives 2
  // * 0.775 = 1.55; a zero design size falls back to 0.775.
  const float design = length(Orvane::ScreenCoord::sDesignRes);
  const float factor =
      design > 0 ? length(Orvane::ScreenCoord::sScreenSize) / design * kSkeletonShare : kSkeletonShare;
  int lastPlayed = -1;
  // The loop index becomes the pack's page position. lastPlayed is overwritten as the loop goes,
  // so the furthest open pack with a played level wins, and -1 means there was none.
  for (size_t i = 0; i < rows.size(); ++i)
    _addPack(rows[i], static_cast<int>(i), stars, factor, shapes, lastPlayed);

  for (Orvane::Widget* widget : templates)
    if (widget != nullptr) widget->mVisible = false;
  _unifyTextScales();
  if (mScrollSet != nullptr) {
    mScrollSet->setIndex(GameSettings::currentLevelPackIndex);
    if (auto* slider = static_cast<Orvane::Widget_Slider*>(typed(mWidgetMgr, W_Slider, Orvane::WT_SLIDER)))
      mScrollSet->linkSlider(slider);
  }
  _choosePage(lastPlayed);
  _finalizeWidgets(nullptr);
}

void Screen_WorldSelect::_fitDecoration() {
  Orvane::Widget* decoration = mWidgetMgr->getWidget(W_Decoration);
  if (decoration == nullptr) return;
  decoration->mFade = kDecorationDim;
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  // The comparisons below need exact float equality: 640 x 1136 equals 320 / 568 and gets 1.3, 768
  // x 1024 gets 0.8, while 750 x 1334 matches neither and keeps 0.9.
  const float aspect = screen.y > 0 ? screen.x / screen.y : 0;
  float stretch = 0.9f;
  if (aspect == kTallPhoneAspect) stretch = 1.3f;
  if (aspect == kTabletAspect) stretch = 0.8f;
  decoration->setLocalScale(Orvane::Vector2(1.0f, stretch));
}

void Screen_WorldSelect::_showStarCount() {
  auto* label = static_cast<Orvane::Widget_Label*>(typed(mWidgetMgr, W_Stars, Orvane::WT_LABEL));
  if (label == nullptr) return;
  label->setText(std::to_string(GameSettings::getStarCount(storyline())) + "/" +
                 std::to_string(GameSettings::getTotalStarCount(storyline())));
  if (static_cast<int>(Orvane::TextManager::mCurrentLanguage) == kJapanese)
    label->setPadding(0.125f, 0.315f, 0.325f, 0.125f);
}

std::vector<Screen_WorldSelect::PackRow> Screen_WorldSelect::_readPacks() {
  // Column 3 must be 0, negative IDs are left out, and the one placeholder takes the current
  // storyline.
  const std::string where =
      std::string(column(3)) + " = 0 AND " + column(0) + " >= 0 AND " + column(1) + " = ?";
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, packColumns(), kPackTable, where, "",
                               Orvane::SQLBindings{GameSettings::currentStoryline});
  std::vector<PackRow> rows;
  while (row.next()) {
    rows.push_back(PackRow{row.getIntAtIndex(PC_ID), textAt(row, PC_PackName),
                           row.getBoolAtIndex(PC_Unlocked), row.getIntAtIndex(PC_StarsRequired),
                           textAt(row, PC_SubtitleText), textAt(row, PC_LockedText),
                           textAt(row, PC_LockedTexture), row.getBoolAtIndex(PC_IsLevelPack),
                           row.getBoolAtIndex(PC_SimulateUnlock), textAt(row, PC_MainSkeleton)});
  }
  return rows;
}

// A pack needing 30 stars with 30 earned is written as unlocked at once, but is still built locked
// with unlocking set, so the player sees the change. A row that is not a level pack skips this and
// shows its stored state.
void Screen_WorldSelect::_addPack(const PackRow& row, int index, int stars, float skeletonFactor,
                                  const Templates& templates, int& lastPlayed) {
  bool unlocked = row.unlocked;
  mButtonInfos[row.id] = ButtonInfo(row.packName, index, unlocked, row.starsRequired, row.isLevelPack);
  bool unlocking = false;
  bool shownOpen = row.unlocked;
  if (row.isLevelPack) {
    if (row.simulateUnlock) {
      mUnlockList.push_back(std::make_pair(index, row.id));
      // Cleared before the animation runs, so the simulated unlock is not queued again on the next
      // visit.
      writePack(row.id, "SimulateUnlock = 0");
      unlocking = true;
      unlocked = false;
    }
    if (!unlocked && stars >= row.starsRequired) {
      mUnlockList.push_back(std::make_pair(index, row.id));
      // Stored now rather than when the fade ends, so leaving midway does not lose the unlock.
      writePack(row.id, "Unlocked = 1");
      unlocking = true;
    }
    shownOpen = unlocked;
    if (shownOpen &&
        Orvane::DatabaseManager::sumColAsInt(ZC::GAME_DB_ID, "TimesPlayed", "LevelInfo", "PackName = ?",
                                             Orvane::SQLBindings{row.packName}) > 0)
      lastPlayed = index;
  }
  _buildPage(row, shownOpen, unlocking, stars, skeletonFactor, templates);
}

void Screen_WorldSelect::_place(Orvane::Widget* widget, Orvane::Widget_Group* parent, int priority) {
  if (widget == nullptr) return;
  mWidgetMgr->addWidget(widget, priority);
  if (parent != nullptr) parent->addWidget(widget);
}

// An open pack has its button and subtitle directly on the page, a locked one has a locked group,
// and an unlocking one has both groups at the same position, so that _updateCrossFade can colour
// one down and the other up. The open button stays outside the groups.
void Screen_WorldSelect::_buildPage(const PackRow& row, bool shownOpen, bool unlocking, int stars,
                                    float skeletonFactor, const Templates& templates) {
  // Each clone id is a base plus this ID, so an ID of 1000 or more reaches the next range: 3000 +
  // 1000 is already the locked-text base.
  const int id = row.id;
  const Orvane::Vector2 at = templates.openButton != nullptr ? templates.openButton->getLocalPosition()
                                                             : Orvane::ScreenCoord::sScreenSize * 0.5f;
  auto* page = new Orvane::Widget_Group(W_Page + id, at, Orvane::Vector2(1, 1));
  _place(page, nullptr, 2);
  Orvane::Widget_Group* lockedLook = nullptr;
  Orvane::Widget_Group* unlockedLook = nullptr;
  if (!shownOpen) {
    lockedLook = new Orvane::Widget_Group(W_LockedLook + id, at, Orvane::Vector2(100, 100));
    _place(lockedLook, page, 2);
  }
  if (unlocking) {
    unlockedLook = new Orvane::Widget_Group(W_UnlockedLook + id, at, Orvane::Vector2(50, 50));
    _place(unlockedLook, page, 2);
  }
  if (!shownOpen)
    _place(ScreenSettings::copyAndFormatButton(templates.lockedButton, W_LockedButton + id, 0, kNoOffset, "",
                                               row.lockedTexture, row.lockedTexture, false, false),
           lockedLook, 3);
  const std::string lockName =
      (screenWorldSelectPagesSecondStoryline() ? "VROONLOCKSMITH_" : "LOCKSMITH_") + std::to_string(id);
  mLockActors[id] =
      _makeActor(lockName, kLockSkeleton, kLockList, shownOpen ? "open" : "lock", skeletonFactor, mLockScale);
  if (shownOpen || unlocking) {
    mImageActors[id] = _makeActor("PACK_IMAGE_SMITH_" + std::to_string(id), kImageSkeleton, kImageList,
                                  row.mainSkeleton, skeletonFactor, mImageScale);
    _place(ScreenSettings::copyAndFormatButton(templates.openButton, W_OpenButton + id, 0, kNoOffset, "", "",
                                               "", false, false),
           page, 3);
    _place(ScreenSettings::copyAndFormatLabel(templates.subtitle, W_Subtitle + id, 0, kNoOffset,
                                              row.subtitleText, "", true, false, true),
           unlockedLook != nullptr ? unlockedLook : page, 5);
  }
  if (!shownOpen) {
    // In lines as narrow as the page's name: a wider text showed its ends at the screen's edge on
    // the neighbouring pages.
    Orvane::Widget_Label* locked = ScreenSettings::copyAndFormatLabel(
        templates.lockedText, W_LockedText + id, 0, kNoOffset, row.lockedText, "", true, false, true);
    ScreenSettings::wrapTextInLabel(locked, 1.0f);
    _place(locked, lockedLook, 5);
    Orvane::PropertyList missing;
    // The stars still missing: 30 required and 22 earned gives 8. The floor of 0 covers a
    // simulated unlock, where the player may already have more than required.
    missing.setValueForKey("d", Orvane::Property(std::max(0, row.starsRequired - stars)));
    const std::string text = Orvane::StringHelper::formatString(
        Orvane::TextManager::getString(screenWorldSelectPagesSecondStoryline() ? "VROON_NUMBER_STARS"
                                                                               : "NUMBER_STARS"),
        missing);
    _place(ScreenSettings::copyAndFormatLabel(templates.starsNeeded, W_StarsNeeded + id, 0, kNoOffset, text,
                                              "", false, false, false),
           lockedLook, 5);
  }
  _place(ScreenSettings::copyAndFormatLabel(templates.anchor, W_Anchor + id, 0, kNoOffset, "", "", false,
                                            false, false),
         page, 5);
  // Added in row order, rows that are not level packs included, so a pager index equals packIndex.
  if (mScrollSet != nullptr) mScrollSet->addGroup(page);
}

// Returns an actor even when its skeleton fails to load, so users of the maps must test
// getSkeleton(). Each successful call overwrites scale, so the value from the last actor built
// stays.
Orvane::SkeletonActor* Screen_WorldSelect::_makeActor(const std::string& name, const char* skeleton,
                                                      const char* list, const std::string& animation,
                                                      float skeletonFactor, Orvane::Vector2& scale) {
  auto* actor = new Orvane::SkeletonActor();
  actor->loadSkeletonWithAnimationDescriptions(name, skeleton, list);
  actor->init(Orvane::Vector2(1, 1), "", Orvane::Vector2(1, 1), true);
  Orvane::Skeleton* root = actor->getSkeleton();
  if (root == nullptr) {
    Orvane::Logger::printf(kWorldSelectPagesTag, Orvane::Logger::ERROR, "%s: no skeleton from %s\n",
                           name.c_str(), skeleton);
    return actor;
  }
  scale = root->getLocalScale() * skeletonFactor;
  root->setLocalScale(scale);
  // The callback refers to this screen by raw pointer, so the actor must not go on playing after
  // the screen is gone.
  root->getAnimationManager()->registerEventCallback(
      this, Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Screen_WorldSelect>(
                this, &Screen_WorldSelect::_animationEventCallback)));
  if (!actor->playAnimation(animation, 0.0f, Orvane::APM_PlayOnce, -1, true))
    Orvane::Logger::printf(kWorldSelectPagesTag, Orvane::Logger::ERROR, "%s: no animation \"%s\" in %s\n",
                           name.c_str(), animation.c_str(), list);
  return actor;
}

// Two passes: find the smallest scale, then apply it, so scales of 1.0, 0.8 and 0.9 all become
// 0.8. Labels that were not created for a pack are skipped.
void Screen_WorldSelect::_unifyTextScales() {
  float smallest = 0;
  bool found = false;
  for (const auto& pack : mButtonInfos)
    for (int base : {W_Subtitle, W_LockedText})
      if (auto* label =
              static_cast<Orvane::Widget_Label*>(typed(mWidgetMgr, base + pack.first, Orvane::WT_LABEL))) {
        smallest = found ? std::min(smallest, label->mTextScale) : label->mTextScale;
        found = true;
      }
  if (!found) return;
  for (const auto& pack : mButtonInfos)
    for (int base : {W_Subtitle, W_LockedText})
      if (auto* label =
              static_cast<Orvane::Widget_Label*>(typed(mWidgetMgr, base + pack.first, Orvane::WT_LABEL))) {
        label->mTextScale = smallest;
        label->_setTextTopLeft();
      }
}

// Advances the pager by 2 ms, longer than the 1 ms of kInstantGlide, so an instant glide can
// finish within this one step. mScrollSet must not be null.
void Screen_WorldSelect::_stepPager() {
  Orvane::Widget::WidgetActionRet none = {};
  mScrollSet->update(0.002f, none);
}

void Screen_WorldSelect::_choosePage(int lastPlayed) {
  if (mScrollSet == nullptr) return;
  const int current = GameSettings::currentLevelPackIndex;
  // With nothing to glide to, the remembered page is shown, else the last played one; if both are
  // -1 the pager stays put.
  if (mDollyToPackIndex == -1 && mUnlockList.empty()) {
    const int shown = current != -1 ? current : lastPlayed;
    if (shown == -1) return;
    mScrollSet->setIndex(shown);
    _stepPager();
    return;
  }
  // Pairs sort by page index first, so back() is the furthest unlocking page: with unlocks on
  // pages 2 and 4 the pager goes to 4.
  std::sort(mUnlockList.begin(), mUnlockList.end());
  const bool instant = (mDollyToPackIndex != -1 && mDollyToPackIndex == current) ||
                       (!mUnlockList.empty() && mUnlockList.back().first == current);
  const float duration = instant ? kInstantGlide : kGlideLength;
  if (!mUnlockList.empty()) {
    mScrollSet->dollyTo(mUnlockList.back().first, duration);
    if (instant) _stepPager();
  } else {
    mScrollSet->dollyTo(mDollyToPackIndex, kGlideLength);
    _stepPager();
  }
  // Leaves a pause after the glide: 2 s gives a delay of 3 s, an instant one 0.0015 s, which is
  // over by the next normal frame.
  mUnlockDelay = duration * 1.5f;
  // Released by _updateUnlockDelay when nothing unlocks, or by _updateCrossFade once the fade is
  // done.
  _setInputBlocked(true);
  // The unlocked look starts fully transparent; otherwise it would show together with the locked
  // one until the fade begins.
  _colourUnlockGroups(W_UnlockedLook, 0);
}

void Screen_WorldSelect::_setInputBlocked(bool blocked) {
  mInputBlocked = blocked;
  if (mScrollSet != nullptr) mScrollSet->setEnabled(!blocked);
}

Orvane::Widget_Group* Screen_WorldSelect::_group(int id) const {
  return static_cast<Orvane::Widget_Group*>(typed(mWidgetMgr, id, Orvane::WT_GROUP));
}

void Screen_WorldSelect::_colourUnlockGroups(int base, int value) {
  const Orvane::Color colour(value, value, value, value);
  for (const auto& entry : mUnlockList)
    if (Orvane::Widget_Group* group = _group(base + entry.second)) group->setColor(colour);
}

void Screen_WorldSelect::_updateUnlockDelay(float elapsedSeconds) {
  if (mUnlockDelay <= 0) return;
  mUnlockDelay -= elapsedSeconds;
  if (mUnlockDelay > 0) return;
  if (mUnlockList.empty()) {
    // A plain glide ends here. A running fade keeps the input blocked and releases it itself.
    if (!(mFadeTimer > 0)) _setInputBlocked(false);
    return;
  }
  // The fade normally starts when the lock reports that "unlock" has finished. Without a skeleton
  // no such event can come, so the timer is started here.
  for (const auto& entry : mUnlockList) {
    auto lock = mLockActors.find(entry.second);
    if (lock != mLockActors.end() && lock->second->getSkeleton() != nullptr)
      lock->second->playAnimation("unlock", 0.0f, Orvane::APM_PlayOnce, -1, true);
    else
      mFadeTimer = kCrossFadeLength;
  }
}

void Screen_WorldSelect::_updateCrossFade(float elapsedSeconds) {
  if (!(mFadeTimer > 0)) return;
  mFadeTimer -= elapsedSeconds;
  // Last step: the locked group is hidden and the pack counts as unlocked in mButtonInfos. The
  // colours are still set below, because the previous frame left them partway.
  if (mFadeTimer <= 0) {
    for (const auto& entry : mUnlockList) {
      if (Orvane::Widget_Group* locked = _group(W_LockedLook + entry.second)) locked->setVisible(false);
      mButtonInfos[entry.second].unlocked = true;
    }
    _setInputBlocked(false);
  }
  // Scales the 1.5 s timer to 1: a timer of 0.75 gives 0.5, and one at or below zero gives the end
  // colours 0 and 255.
  const float f = mFadeTimer * 2.0f / 3.0f;
  _colourUnlockGroups(W_LockedLook, channel(f, true));
  _colourUnlockGroups(W_UnlockedLook, channel(f, false));
}

// Links the lock animation to the fade by setting mFadeTimer, which _updateCrossFade then counts
// down. The "open" and "lock" animations started by _makeActor may finish too and are ignored by
// name.
void Screen_WorldSelect::_animationEventCallback(void* event) {
  const auto* params = static_cast<Orvane::AnimationCallbackParameters*>(event);
  if (params == nullptr || params->animation == nullptr || params->event != Orvane::AET_Finished) return;
  const std::string& name = params->animation->getName();
  if (name != "unlock" && name != "plainunlock") return;
  // A timer still at its exact start value means another lock finished before any fade step, so
  // locks ending together make one sound. One that ends later restarts the fade.
  if (mFadeTimer != kCrossFadeLength)
    Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(kUnlockSoundGroup, 1.0f, 1.0f);
  mFadeTimer = kCrossFadeLength;
}

}  // namespace Zelvo
