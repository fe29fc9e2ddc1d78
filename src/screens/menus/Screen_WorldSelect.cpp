/*
 * Shows the level packs as pages and leads from a tapped pack to its level select. The pack ID
 * ties everything together: button, page and anchor ids are a base plus that ID, and mButtonInfos
 * and both actor maps are searched by it. A tap on an unlocked level pack goes through the door,
 * while other known packs only jiggle their page. The lock and picture skeletons are no widgets,
 * so this screen updates, tints, scales, places, draws and deletes them itself.
 */
#include "screens/menus/Screen_WorldSelect.h"

#include <cstdlib>
#include <sstream>

#include "Animation/CurveManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Containers/MemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/DatabaseIterator.h"
#include "IO/PlatformManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenProjection.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Utilities/ScreenCoord.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kLayoutFirstStoryline = "/Zelvo/Data/SN_WorldSelect_christmas.xml";
const char* const kLayoutSecondStoryline = "/Zelvo/Data/SN_WorldSelect_Vroon.xml";
const char* const kPageViewLocation = "screen_world_select";
const float kMusicVolume = 0.5f;
const Orvane::Color kPressedTint(80, 80, 80, 255);

void broadcast(int id, const Orvane::PropertyList& list) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}

bool secondStoryline() {
  return GameSettings::currentStoryline == ZC::SL_VROON;
}

// Only the second storyline has music of its own here, and only while the player has music on.
bool musicWanted() {
  return secondStoryline() && GameSettings::musicOn;
}

// True when the second storyline's music started.
bool playStorylineMusic() {
  return Orvane::SoundManager::getInstancePtr()->playMusicFromGroup(Screen_WorldSelect::kMusicGroup, false);
}

// The pack ID a tapped widget stands for: ids 6001-6999 and the locked buttons count from their
// own base, every other id from the open buttons'.
int packIdOfWidget(int id) {
  // Id 6003 gives 3. Both ranges leave out their base, so 6000 itself falls through to the last
  // line.
  if (id > 6000 && id < 7000) return id - 6000;
  if (id > Screen_WorldSelect::W_LockedButton && id < Screen_WorldSelect::W_LockedButton + 1000)
    return id - Screen_WorldSelect::W_LockedButton;
  return id - Screen_WorldSelect::W_OpenButton;
}

// (position, ID) of the packs listed in text (blank-separated) among every level pack with ID > 0;
// byId says whether the list holds IDs or positions. Every entry counts, the last one too.
std::vector<std::pair<int, int> > listedPacks(const std::string& text, bool byId) {
  // The result follows the order of the text, not of the database, and an entry written twice is
  // listed twice.
  std::vector<std::string> entries;
  std::istringstream in(text);
  for (std::string entry; std::getline(in, entry, ' ');) entries.push_back(entry);
  std::vector<std::pair<int, int> > ids;
  {
    const std::string where =
        std::string(ZC::LevelPackInfoColumns[0]) + " > 0 AND " + ZC::LevelPackInfoColumns[12];
    Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, ZC::LevelPackInfoColumns[0], "LevelPackInfo", where);
    // Positions count only the rows that pass the condition, starting from 0.
    for (int position = 0; rows.next(); ++position)
      ids.push_back(std::make_pair(position, rows.getIntAtIndex(0)));
  }
  std::vector<std::pair<int, int> > listed;
  for (size_t i = 0; i < entries.size(); ++i) {
    char* end = nullptr;
    const long value = std::strtol(entries[i].c_str(), &end, 10);
    // strtol stops at the first character it cannot read, so "12x" is dropped while "12" stays.
    // Two blanks in a row make an empty entry, dropped as well.
    if (entries[i].empty() || end == nullptr || *end != '\0') continue;
    for (const auto& row : ids) {
      // With pack IDs 1, 2 and 4 in that order, the entry "2" yields (1, 2) when read as an ID and
      // (2, 4) when read as a position. A value that fits no row adds nothing.
      if ((byId ? row.second : row.first) == value) listed.push_back(row);
    }
  }
  return listed;
}
}  // namespace

const char* const Screen_WorldSelect::kCurvePath = "/Zelvo/Curves/one_to_one_bounce_fade.xml";

Screen_WorldSelect::ButtonInfo::ButtonInfo()
    : packIndex(-1), unlocked(true), starsRequired(0), isLevelPack(true) {}

Screen_WorldSelect::ButtonInfo::ButtonInfo(const std::string& name, int index, bool isUnlocked, int stars,
                                           bool levelPack)
    : packName(name), packIndex(index), unlocked(isUnlocked), starsRequired(stars), isLevelPack(levelPack) {}

Screen_WorldSelect::Screen_WorldSelect()
    : Screen_TubeScreen(ST_WorldSelect),
      mScrollSet(nullptr),
      mUnlockDelay(0),
      mFadeTimer(0),
      mDollyToPackIndex(-1),
      mInputBlocked(false),
      mLockScale(0, 0),
      mImageScale(0, 0),
      mRetryMusic(false),
      mLeaving(false),
      mCurveLoaded(false) {}

Screen_WorldSelect::~Screen_WorldSelect() {
  // The pending request holds the address of mJiggleCurve, so it must end before that member does.
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mJiggleCurve);
  _deleteActors(mLockActors);
  _deleteActors(mImageActors);
}

// Both maps own their actors. Each skeleton's event callback is taken off while the actor still
// gives access to it, and clearing the map leaves no pointer to a deleted actor.
void Screen_WorldSelect::_deleteActors(std::map<int, Orvane::SkeletonActor*>& actors) {
  for (auto& entry : actors) {
    if (Orvane::Skeleton* skeleton = entry.second->getSkeleton())
      skeleton->getAnimationManager()->unregisterEventCallback(this);
    delete entry.second;
  }
  actors.clear();
}

void Screen_WorldSelect::loadPropertyList(const Orvane::PropertyList& list) {
  if (list.keyExists("ReloadFonts")) GameSettings::reloadGameFonts();
  // The ID key wins when both are present. With neither, mUnlockList keeps what it had.
  const bool byId = list.keyExists("UnlockPacksByWidgetID");
  if (byId || list.keyExists("UnlockPacksByPackIndex")) {
    mUnlockList =
        listedPacks(list[byId ? "UnlockPacksByWidgetID" : "UnlockPacksByPackIndex"].asString(), byId);
  }
  if (list.keyExists("DollyToPackIndex")) mDollyToPackIndex = list["DollyToPackIndex"].asInt();
}

void Screen_WorldSelect::enter() {
  Orvane::PropertyList view;
  view.setValueForKey(KEY_METHOD, Orvane::Property(std::string(ANALYTICS_PAGE_VIEW)));
  view.setValueForKey(KEY_LOCATION, Orvane::Property(std::string(kPageViewLocation)));
  broadcast(MSG_ANALYTICS_EVENT, view);
  Orvane::CurveManager::getManager()->getCurve(
      &mJiggleCurve, kCurvePath,
      Orvane::SharedPtr<Orvane::Callback>(
          new Orvane::MemberCallback<Screen_WorldSelect>(this, &Screen_WorldSelect::_curveLoaded)));
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  const int playing = sound->getCurrentMusicGroup();
  // Only menu music, groups 0 and 1, gives way to the storyline's; any other group plays on.
  if (musicWanted() && (playing == 0 || playing == 1)) {
    // A start that fails is remembered, and update tries again on later frames.
    mRetryMusic = !playStorylineMusic();
    sound->setMusicVolume(kMusicVolume);
  }
  _buildUI();
  GameSettings::lastChallengeAttempt = -1;
  Orvane::PropertyList shown;
  shown.setValueForKey(KEY_SCREEN_NAME, Orvane::Property(static_cast<int>(ST_WorldSelect)));
  broadcast(MSG_SCREEN_SHOWN, shown);
}

void Screen_WorldSelect::_curveLoaded(void* params) {
  _curveAnswered(params, kCurvePath, "Screen_WorldSelect", "tapped locks keep their shape", mCurveLoaded);
}

void Screen_WorldSelect::_buildUI() {
  // The storyline is read at this moment, so it has to be set before the screen is entered.
  _loadLayout(secondStoryline() ? kLayoutSecondStoryline : kLayoutFirstStoryline);
}

void Screen_WorldSelect::updateCoins() {
  Orvane::Widget* widget = mWidgetMgr->getWidget(W_Coins);
  // The type is checked first, because the cast below does not check it.
  if (widget == nullptr || widget->mWidgetType != Orvane::WT_PUSH_BUTTON) return;
  auto* button = static_cast<Orvane::Widget_PushButton*>(widget);
  button->mText = std::to_string(GameSettings::getCoins());
  // The number of digits may have changed, so the font is fitted to the new text.
  button->_resizeFont();
}

void Screen_WorldSelect::update(float elapsedSeconds, bool isTopScreen) {
  // The whole screen stands still during a transition: widgets, skeletons and jiggles get no time,
  // and the music is not retried.
  if (Orvane::ScreenManager::isTransitioning()) return;
  if (Orvane::PlatformManager::getInstancePtr()->mDeviceType == Orvane::PlatformManager::kDeviceTablet)
    broadcast(MSG_QUERY_AD_HEIGHT, Orvane::PropertyList());
  // The wish for music is asked again on each try, as the setting may have changed since enter.
  // The first successful start ends the retries.
  if (mRetryMusic && musicWanted()) mRetryMusic = !playStorylineMusic();
  mWidgetMgr->update(elapsedSeconds);
  Screen_TubeScreen::update(elapsedSeconds, isTopScreen);
  _updateUnlockDelay(elapsedSeconds);
  _updateCrossFade(elapsedSeconds);
  for (auto& entry : mLockActors) entry.second->update(elapsedSeconds);
  for (auto& entry : mImageActors) entry.second->update(elapsedSeconds);
  _updatePageJiggles(elapsedSeconds);
}

// The page squashes through the shared jiggle; its skeletons follow the page's scale.
void Screen_WorldSelect::_updatePageJiggles(float elapsedSeconds) {
  // Until the curve is loaded a null pointer is passed in its place.
  ScreenSettings::updateJiggles(mPageJiggles, elapsedSeconds, mWidgetMgr,
                                mCurveLoaded ? mJiggleCurve.get() : nullptr);
  for (const auto& jiggle : mPageJiggles) {
    Orvane::Widget* page = mWidgetMgr->getWidget(jiggle.first);
    if (page == nullptr) continue;
    // The skeleton's scale is worked out afresh from its stored base, so nothing adds up over the
    // frames. A squash of (0.75, 1.25) on a base of (0.5, 0.5) gives (0.375, 0.625).
    const Orvane::Vector2 squash = page->getLocalScale();
    const int packId = jiggle.first - W_Page;
    auto lock = mLockActors.find(packId);
    if (lock != mLockActors.end() && lock->second->getSkeleton() != nullptr)
      lock->second->getSkeleton()->setLocalScale(
          Orvane::Vector2(squash.x * mLockScale.x, squash.y * mLockScale.y));
    auto image = mImageActors.find(packId);
    if (image != mImageActors.end() && image->second->getSkeleton() != nullptr)
      image->second->getSkeleton()->setLocalScale(
          Orvane::Vector2(squash.x * mImageScale.x, squash.y * mImageScale.y));
  }
}

void Screen_WorldSelect::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& /*ret*/,
                                     Orvane::Widget* /*widget*/) {
  // The block covers each button, the back button included.
  if (mInputBlocked) return;
  // The fixed buttons are sorted out first, because packIdOfWidget turns whatever id it is given
  // into a number, which might happen to be a pack's.
  switch (widgetId) {
    case W_Back:
      backKeyPressed();
      return;
    case W_Collectibles:
    case W_CollectiblesToo:
      mPageJiggles.clear();
      ScreenSettings::goCollectibles(widgetId);
      return;
    case W_Achievements:
      mPageJiggles.clear();
      ScreenSettings::goAchievements(widgetId);
      return;
    case W_DebugMenu:
      mPageJiggles.clear();
      ScreenSettings::goDebugMenu(false);
      return;
    case W_Challenges:
      mPageJiggles.clear();
      ScreenSettings::goChallenges(widgetId);
      return;
    case W_Coins:
      // The coin display is a push button, but tapping it does nothing.
      return;
    default:
      break;
  }
  auto info = mButtonInfos.find(packIdOfWidget(widgetId));
  // Widgets that stand for no known pack end here.
  if (info == mButtonInfos.end()) return;
  if (!info->second.isLevelPack || !info->second.unlocked) {
    // The page's timer is set to its full length, so another tap during a jiggle starts it over.
    mPageJiggles[W_Page + info->first] = ZC::JIGGLE_DURATION;
    return;
  }
  _openDoor();
  GameSettings::currentLevelPackName = info->second.packName;
  GameSettings::currentLevelPackIndex = info->second.packIndex;
}

void Screen_WorldSelect::handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) {
  // A null widget counts as id 0, which is below the open buttons' range, so it tints nothing.
  const int id = widget != nullptr ? widget->getWidgetNameAsInt() : 0;
  if (id > W_OpenButton && id < W_OpenButton + 1000) {
    const bool pressed = event == Orvane::FE_DOWN || event == Orvane::FE_ENTERED ||
                         event == Orvane::FE_RELEASED_MOVED || event == Orvane::FE_RELEASED_STAYED;
    const bool released = event == Orvane::FE_LEFT || event == Orvane::FE_UP || event == Orvane::FE_LOST;
    // An event in neither group leaves the colour as it is.
    if (pressed || released) {
      const Orvane::Color colour = pressed ? kPressedTint : Orvane::Color::White;
      // A pack may have a lock, a picture, both or neither, so each map is searched on its own.
      for (auto* actors : {&mLockActors, &mImageActors}) {
        auto actor = actors->find(id - W_OpenButton);
        if (actor != actors->end()) actor->second->setColor(colour);
      }
    }
  }
  // The base class gets the event in each case, whether or not a skeleton was tinted.
  QSScreen::handleFocus(widget, event);
}

void Screen_WorldSelect::backKeyPressed() {
  // The first back press decides; later ones would start the same change of screen again.
  if (mLeaving) return;
  mLeaving = true;
  mPageJiggles.clear();
  ScreenSettings::goHub(false, Orvane::PropertyList());
}

// Reached from handleEvent by way of _openDoor. Running jiggles are dropped here, as on the
// screen's other exits.
void Screen_WorldSelect::_nextScreen() {
  mPageJiggles.clear();
  ScreenSettings::goLevelSelect(true);
}

// Layer bands with the pack skeletons between them: pictures, then locks, over layers up to 9.
void Screen_WorldSelect::draw(int layer) {
  if (layer == DL_Background) return;
  // The projection is set before the first batch is drawn.
  ScreenProjection::apply(Orvane::ScreenCoord::sScreenSize.x, Orvane::ScreenCoord::sScreenSize.y);
  // Each band is a batch of its own and is flushed before the next begins. That keeps the
  // skeletons above layer 9 and below layer 10, which sorting by layer within a single batch would
  // not ensure.
  _drawLayers(-1, 5);
  _drawLayers(6, 9);
  _drawActors(mImageActors);
  _drawActors(mLockActors);
  _drawLayers(10, 15);
  _drawLayers(16, -1);
}

void Screen_WorldSelect::_drawLayers(int first, int last) {
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  mWidgetMgr->drawLayerRange(mSpriteBatch, first, last);
  mSpriteBatch.flush();
}

void Screen_WorldSelect::_drawActors(const std::map<int, Orvane::SkeletonActor*>& actors) {
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  for (const auto& entry : actors) {
    // The place is taken from the anchor widget at each draw, so a skeleton follows its page when
    // the page moves. An actor without an anchor is not drawn.
    Orvane::Widget* anchor = mWidgetMgr->getWidget(W_Anchor + entry.first);
    if (anchor == nullptr) continue;
    entry.second->setPosition(anchor->getWorldPosition());
    entry.second->draw(&mSpriteBatch, true, false);
  }
  mSpriteBatch.flush();
}

}  // namespace Zelvo
