/*
 * Runs a visit to a chapter's level list, from loading the layout to starting a level or going
 * back. enter prepares the stored state, the curve and the particles before it asks for the
 * layout; _finishedLoadingWidgets then fills the widgets and the records that later taps are
 * looked up in. update drives the jiggles, gift boxes and sparks, and holds the unlock sequence
 * back until the transition has reported its phase and a short delay has run out. A tap on an open
 * level stores its file and opens the door, and _nextScreen starts the level from that stored
 * file.
 */
#include "screens/menus/Screen_LevelSelect.h"

#include <cstdio>
#include <ctime>

#include "Animation/CurveManager.h"
#include "Containers/MemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Sprite.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenProjection.h"
#include "screens/ShareText.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kScreenLevelSelectTag = "Screen_LevelSelect";
const char* const kJiggleCurvePath = "/Zelvo/Curves/one_to_one_bounce_fade.xml";
const char* const kGrowCurvePath = "/Zelvo/Curves/zero_to_one_with_bounce.xml";
const char* const kParticleTexturePaths[] = {
    "/Zelvo/Textures/Bubble_0.png",
    "/Zelvo/Textures/Bubble_1.png",
    "/Zelvo/Textures/gift_particle_yellow_01.png",
    "/Zelvo/Textures/gift_particle_yellow_02.png",
    "/Zelvo/Textures/gift_particle_purple_01.png",
    "/Zelvo/Textures/gift_particle_purple_02.png",
};
const unsigned kParticleSlots = 50;
// Seconds between two animation steps of the waiting gift boxes; update counts it down in
// mGiftIdleTimer.
const float kGiftIdlePeriod = 0.6f;
const float kUnlockDelay = 0.25f;
const unsigned kTransitionInDone = 4;
// Distance the lever's knob moves on a press, in the knob's local units; handleFocus takes the
// same amount back on release.
const float kLeverTravel = 2.0f;
// strftime output of the opening date, terminator included.
const size_t kDateTextSize = 512;

// Sends under the game category, the one this screen also listens to; messageRx answers false for
// ids it does not handle.
void broadcast(int id, const Orvane::PropertyList& list) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}

void setKey(Orvane::PropertyList& list, const char* key, const std::string& value) {
  list.setValueForKey(key, Orvane::Property(value));
}
}  // namespace

const char* const Screen_LevelSelect::mCalendarLevelIconSprites[3] = {
    "/Zelvo/Sprites/calendar_01.sprite",
    "/Zelvo/Sprites/calendar_02.sprite",
    "/Zelvo/Sprites/calendar_03.sprite",
};
const char* const Screen_LevelSelect::mCalendarLevelIconTextures[3] = {
    "/Zelvo/Textures/calendar_01_4.png",
    "/Zelvo/Textures/calendar_02_4.png",
    "/Zelvo/Textures/calendar_03_4.png",
};

Screen_LevelSelect::Screen_LevelSelect()
    : Screen_TubeScreen(ST_LevelSelect),
      MessageReceiver(MSG_CATEGORY_GAME),
      mOpenStartScale(1, 1),
      mOpenEndScale(1, 1),
      mButtonFontScale(1),
      mJiggleCurveLoaded(false),
      mUnlockDelay(0),
      mStartUnlock(false),
      mOpeningIndex(-1),
      mGiftIdleTimer(kGiftIdlePeriod),
      mParticles(nullptr),
      mLeaving(false) {
  // Requested with an empty callback, so no flag tells when this curve is in, unlike the jiggle
  // curve with mJiggleCurveLoaded.
  Orvane::CurveManager::getManager()->getCurve(&mGrowCurve, kGrowCurvePath,
                                               Orvane::SharedPtr<Orvane::Callback>());
}

Screen_LevelSelect::~Screen_LevelSelect() {
  // Curves still being read must not land in this screen's members.
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mJiggleCurve);
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mGrowCurve);
  delete mParticles;
  // The screen owns its gift sprites: the waiting ones are deleted here, the opening ones in
  // _destroyOpeningGifts.
  for (Orvane::Sprite* gift : mPendingGifts) delete gift;
  _destroyOpeningGifts();
}

void Screen_LevelSelect::enter() {
  Orvane::PropertyList view;
  setKey(view, KEY_METHOD, ANALYTICS_PAGE_VIEW);
  setKey(view, KEY_LOCATION, "screen_levelselect");
  broadcast(MSG_ANALYTICS_EVENT, view);

  Orvane::CurveManager::getManager()->getCurve(
      &mJiggleCurve, kJiggleCurvePath,
      Orvane::SharedPtr<Orvane::Callback>(
          new Orvane::MemberCallback<Screen_LevelSelect>(this, &Screen_LevelSelect::_curveLoadCallback)));

  // The first level of a chapter is always open.
  Orvane::DatabaseIterator first(ZC::GAME_DB_ID, "ID", "LevelInfo", "PackName = ?", "",
                                 Orvane::SQLBindings{GameSettings::currentLevelPackName});
  // This has to be stored before _buildUI, because _loadLevelList reads the Unlocked column as
  // soon as the layout is in. A chapter without rows writes nothing.
  if (first.next())
    Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, "UPDATE LevelInfo SET Unlocked = 1 WHERE ID = ?",
                                           Orvane::SQLBindings{first.getIntAtIndex(0)});

  // Frees the set of an earlier visit; on the first one the pointer is null and the delete does
  // nothing. The texture list is emptied for the same reason, or it would grow by six with each
  // enter.
  delete mParticles;
  mParticles = new Orvane::ParticleSet(kParticleSlots);
  mParticleTextures.clear();
  for (const char* path : kParticleTexturePaths)
    mParticleTextures.push_back(Orvane::TextureManager::getManager()->getTexture(
        path, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false));

  _buildUI();

  Orvane::PropertyList shown;
  shown.setValueForKey(KEY_SCREEN_NAME, Orvane::Property(static_cast<int>(ST_LevelSelect)));
  broadcast(MSG_SCREEN_SHOWN, shown);
}

// Passes mJiggleCurveLoaded on to be set by the shared handler. While it is false, update hands a
// null curve to the jiggles, so mJiggleCurve is not read half loaded.
void Screen_LevelSelect::_curveLoadCallback(void* params) {
  _curveAnswered(params, kJiggleCurvePath, kScreenLevelSelectTag, "tapped buttons keep their shape",
                 mJiggleCurveLoaded);
}

void Screen_LevelSelect::_buildUI() {
  _loadLayout(storylineLayoutPath("LevelSelect"));
}

// Gives null both for a missing widget and for one of another type, which makes the static_cast
// valid. Callers have to test the result, since a layout may lack the button.
Orvane::Widget_PushButton* Screen_LevelSelect::_button(int id) {
  Orvane::Widget* widget = mWidgetMgr->getWidget(id);
  if (widget == nullptr || widget->mWidgetType != Orvane::WT_PUSH_BUTTON) return nullptr;
  return static_cast<Orvane::Widget_PushButton*>(widget);
}

// Fills the screen once the layout is there. On a failed load it returns before any record is
// made, so level and collectible taps find nothing to act on, while the back key still works.
void Screen_LevelSelect::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) {
    Orvane::Logger::printf(kScreenLevelSelectTag, Orvane::Logger::ERROR,
                           "the layout did not load: no level list\n");
    return;
  }
  const std::string& pack = GameSettings::currentLevelPackName;
  const int stars = GameSettings::getStarCountForChapter(pack);
  const int total = GameSettings::getTotalStarCountForChapter(pack);
  Orvane::Widget* starLabel = mWidgetMgr->getWidget(W_Stars);
  if (starLabel != nullptr && starLabel->mWidgetType == Orvane::WT_LABEL)
    static_cast<Orvane::Widget_Label*>(starLabel)->setText(std::to_string(stars) + "/" +
                                                           std::to_string(total));
  updateCoins();
  // Sharing is asked about only when the chapter's star count equals its total, for example 60 of
  // 60. The Facebook reply comes back through messageRx, which accepts it without further action.
  if (stars == total) {
    broadcast(MSG_QUERY_TWITTER_AVAILABLE, Orvane::PropertyList());
    broadcast(MSG_QUERY_FACEBOOK_AVAILABLE, Orvane::PropertyList());
  }
  Orvane::Widget* title = mWidgetMgr->getWidget(W_Title);
  if (title != nullptr && title->mWidgetType == Orvane::WT_LABEL)
    static_cast<Orvane::Widget_Label*>(title)->setText(GameSettings::getChapterTitle(pack));

  // The level list comes first: it sets the looks, records and gift boxes of the level buttons.
  // Finalizing is left to the end, when captions, textures and visibility have their starting
  // values.
  _loadLevelList();
  if (Orvane::Widget* cover = mWidgetMgr->getWidget(W_Cover)) cover->mVisible = false;
  _loadCollectibles();
  _finalizeWidgets(nullptr);
}

// Can be called at any time after the layout has loaded; without a coin button it does nothing.
// The font is fitted again because the number of digits may have changed.
void Screen_LevelSelect::updateCoins() {
  Orvane::Widget_PushButton* coins = _button(W_Coins);
  if (coins == nullptr) return;
  coins->mText = std::to_string(GameSettings::getCoins());
  coins->_resizeFont();
}

// Arms the countdown instead of starting the unlock here, so the first gift box opens from update,
// a quarter of a second after this phase.
void Screen_LevelSelect::notifyTransitionPhaseChange(unsigned int phase) {
  if (phase == kTransitionInDone) mUnlockDelay = kUnlockDelay;
}

void Screen_LevelSelect::update(float elapsedSeconds, bool isTopScreen) {
  Screen_TubeScreen::update(elapsedSeconds, isTopScreen);
  _updateWaitingGifts(elapsedSeconds);
  // Null until the curve has been reported as loaded; the level and collectible jiggles below
  // share it.
  const Orvane::Curve* curve = mJiggleCurveLoaded ? mJiggleCurve.get() : nullptr;
  ScreenSettings::updateJiggles(mButtonJiggles, elapsedSeconds, mWidgetMgr, curve);
  ScreenSettings::updateJiggles(mIdJiggles, elapsedSeconds, mWidgetMgr, curve);
  _updateGiftJiggles(elapsedSeconds);
  // A positive value means the countdown is running, zero or less that it is idle. Crossing zero
  // raises mStartUnlock once: with frames of 0.1 s, 0.25 falls to 0.15, 0.05 and then -0.05, which
  // starts the sequence in that third frame.
  if (mUnlockDelay > 0) {
    mUnlockDelay -= elapsedSeconds;
    if (mUnlockDelay <= 0) mStartUnlock = true;
  }
  if (mStartUnlock) {
    // Starts with the first box in row order. mOpeningIndex is set before the call and stays -1
    // when this visit has nothing to open.
    if (!mOpeningGifts.empty()) {
      mOpeningIndex = 0;
      _playUnlockAnimationForSprite(0);
    }
    mStartUnlock = false;
  }
  mGiftIdleTimer -= elapsedSeconds;
  if (mGiftIdleTimer <= 0) {
    for (Orvane::Sprite* gift : mPendingGifts) gift->update(elapsedSeconds);
    // Adding the period instead of setting it keeps the overshoot, so the rhythm does not drift: a
    // timer at -0.01 goes to 0.59, not 0.6.
    mGiftIdleTimer += kGiftIdlePeriod;
  }
  _updateOpeningGifts(elapsedSeconds);
  _advanceParticles(elapsedSeconds);
  mWidgetMgr->update(elapsedSeconds);
}

// Widgets in three bands, then the gift boxes and their sparks above them.
void Screen_LevelSelect::draw(int layer) {
  if (layer == DL_Background) return;
  const Orvane::Vector2 size = Orvane::ScreenCoord::sScreenSize;
  // Lowest and highest widget layer of each band; -1 leaves that end open. The bands meet without
  // overlap (5 and 6, 15 and 16), so a widget is drawn once. Each is flushed before the next
  // starts, which puts a higher band on top of a lower one.
  const int bands[][2] = {{-1, 5}, {6, 15}, {16, -1}};
  for (const auto& band : bands) {
    mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    ScreenProjection::apply(size.x, size.y);
    mWidgetMgr->drawLayerRange(mSpriteBatch, band[0], band[1]);
    mSpriteBatch.flush();
  }
  // Saves an empty batch when there is no box and no live particle. mParticles is null until enter
  // has run.
  if (mPendingGifts.empty() && mOpeningGifts.empty() &&
      (mParticles == nullptr || mParticles->mLiveCount == 0))
    return;
  // The projection is applied again after this start, as in the bands above, so boxes and widgets
  // share the same coordinates.
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  ScreenProjection::apply(size.x, size.y);
  for (Orvane::Sprite* gift : mPendingGifts) gift->draw(&mSpriteBatch);
  for (Orvane::Sprite* gift : mOpeningGifts) gift->draw(&mSpriteBatch);
  if (mParticles != nullptr)
    mParticles->drawParticles(mSpriteBatch, mParticleTextures, Orvane::Color::White, 0);
  mSpriteBatch.flush();
}

// The order of the tests matters: the last branch takes every id from 320 up, the coin button's
// 321 included, and relies on _tapCollectible to ignore ids without a record. Level ids 300 to 319
// become rows 0 to 19.
void Screen_LevelSelect::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& /*ret*/,
                                     Orvane::Widget* /*widget*/) {
  if (widgetId == W_Back) {
    backKeyPressed();
  } else if (widgetId == W_Lever) {
    // Drops the level buttons' jiggles only; those of collectibles and gift boxes run on.
    mButtonJiggles.clear();
  } else if (widgetId >= W_FirstLevel && widgetId <= W_LastLevel) {
    _tapLevel(widgetId - W_FirstLevel);
  } else if (widgetId >= W_FirstCollectibleEvent) {
    _tapCollectible(widgetId);
  }
}

// Acts on the record made by _setUpLevelButton. An open level leaves through the door, a closed
// undated one jiggles, and a closed dated one shows an alert with its date. A row without a record
// is ignored.
void Screen_LevelSelect::_tapLevel(int row) {
  const auto info = mButtonInfos.find(row);
  if (info == mButtonInfos.end()) return;
  if (info->second.mUnlocked) {
    // Has to be stored before the door opens, since _nextScreen takes the file from this member.
    mSelectedLevelFile = info->second.mLevelFile;
    _openDoor();
    return;
  }
  const int widgetId = W_FirstLevel + row;
  if (row >= static_cast<int>(mLevelNames.size())) {
    mButtonJiggles[widgetId] = ZC::JIGGLE_DURATION;
    return;
  }
  Orvane::DatabaseIterator level(ZC::GAME_DB_ID, "Type, strftime('%s', StartDate)", "LevelInfo",
                                 "Name = ? AND PackName = ?", "",
                                 Orvane::SQLBindings{mLevelNames[row], GameSettings::currentLevelPackName});
  // Type 2 marks a dated level, the value named kDatedLevel in the list code. Other types, and a
  // row that is no longer found, have no date to show and just jiggle.
  if (!level.next() || level.getIntAtIndex(0) != 2) {
    mButtonJiggles[widgetId] = ZC::JIGGLE_DURATION;
    return;
  }
  // The stored date is shown as stored: broken down as universal time.
  const time_t start = static_cast<time_t>(level.getLongAtIndex(1));
  struct tm broken;
  // The translated text itself serves as the strftime format, so it carries the date fields and a
  // literal percent sign in it must be doubled. The buffer starts empty, which is what the alert
  // shows if the date cannot be broken down.
  char text[kDateTextSize] = "";
  if (gmtime_r(&start, &broken) != nullptr)
    std::strftime(text, sizeof text, Orvane::TextManager::getString("DO_NOT_OPEN").c_str(), &broken);
  Orvane::PropertyList alert;
  setKey(alert, "Text", text);
  Orvane::ScreenManager::pushScreen(ST_FullScreenAlert, alert);
  Orvane::ScreenManager::commitScreenChanges();
  // A button without a gift box is not found here. The second test limits the jiggle to boxes
  // still waiting; a repeated tap sets the time back to its full length.
  const auto gift = mButtonGifts.find(_button(widgetId));
  if (gift != mButtonGifts.end() && mPendingGiftButtons.count(gift->second) != 0)
    mGiftJiggles[gift->second] = ZC::JIGGLE_DURATION;
}

// Handles two kinds of record. A collectible has an empty mLevelFile and shows its details once
// unlocked; a bonus button has a level file and starts that level when earned, or explains that it
// is locked.
void Screen_LevelSelect::_tapCollectible(int widgetId) {
  const auto found = mColButtonInfos.find(widgetId);
  if (found == mColButtonInfos.end()) return;
  const Col_ButtonInfo& info = found->second;
  if (info.mUnlocked && !info.mLevelFile.empty()) {
    GameSettings::goPlayLevel(info.mLevelFile, false, -1);
    return;
  }
  mIdJiggles[widgetId] = ZC::JIGGLE_DURATION;
  Orvane::PropertyList dialogue;
  if (!info.mUnlocked) {
    // A locked collectible stops after the jiggle; the dialogue about finding more is meant for
    // the bonus levels.
    if (info.mLevelFile.empty()) return;
    dialogue.setValueForKey("DialogueType", Orvane::Property(1));
    setKey(dialogue, "Header", Orvane::TextManager::getString("THIS_LEVEL_LOCKED"));
    setKey(dialogue, "Body", Orvane::TextManager::getString("FIND_MORE_COLLECTIBLES"));
    ScreenSettings::goDialogue(dialogue);
    return;
  }
  // Stores that the collectible has been seen, so the next time the list is built its mNew comes
  // out false.
  if (info.mNew && GameSettings::currentStoryline == ZC::SL_ZELVO)
    Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                           "UPDATE CollectibleInfo SET HasViewed = 1 WHERE ID = ?",
                                           Orvane::SQLBindings{info.mId});
  dialogue.setValueForKey("DialogueType", Orvane::Property(2));
  setKey(dialogue, "Header", Orvane::TextManager::getString(info.mHeaderKey));
  setKey(dialogue, "Body", Orvane::TextManager::getString(info.mBodyKey));
  setKey(dialogue, "Image", "/Zelvo/Textures/" + info.mImage);
  ScreenSettings::goDialogue(dialogue);
  Orvane::PropertyList event;
  setKey(event, KEY_METHOD, ANALYTICS_GAME_ACTION);
  setKey(event, KEY_ACTION, "view_collectible");
  setKey(event, KEY_CONTEXT, info.mImage);
  broadcast(MSG_ANALYTICS_EVENT, event);
}

// Moves the knob relative to where it is, so it returns to rest only if the events come in pairs:
// down adds 2, up takes 2 away. Other events leave the shift at 0 and the knob untouched.
void Screen_LevelSelect::handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) {
  if (widget == nullptr || widget->getWidgetNameAsInt() != W_Lever) return;
  Orvane::Widget* knob = mWidgetMgr->getWidget(W_LeverKnob);
  if (knob == nullptr) return;
  float shift = 0;
  if (event == Orvane::FE_DOWN || event == Orvane::FE_RELEASED_STAYED) shift = kLeverTravel;
  if (event == Orvane::FE_LEFT || event == Orvane::FE_UP) shift = -kLeverTravel;
  if (shift != 0) knob->setLocalPosition(knob->getLocalPosition() + Orvane::Vector2(0, shift));
}

// Returns true for the messages this screen takes, even those it does nothing with. A login reply
// opens the share dialogue only if the logged-in key is present and not zero, hence the keyExists
// test before the value is read.
bool Screen_LevelSelect::messageRx(const Orvane::Message& message) {
  switch (message.mId) {
    case MSG_DEV_FILES_LISTED:
    case MSG_FACEBOOK_AVAILABILITY:
      return true;
    case MSG_FACEBOOK_LOGIN_STATE:
      if (message.mProperties.keyExists(KEY_IS_LOGGED_IN) &&
          message.mProperties[KEY_IS_LOGGED_IN].asInt() != 0) {
        const std::string format = Orvane::TextManager::getString("FACEBOOK_SHARE_MESSAGE");
        const std::string level = Orvane::TextManager::getString(GameSettings::currentLevelName);
        Orvane::PropertyList share;
        setKey(share, KEY_TITLE, Orvane::TextManager::getString("FACEBOOK_SHARE_TITLE"));
        setKey(share, KEY_SHARE_MESSAGE, ShareText::fillTitle(format, level));
        broadcast(MSG_FACEBOOK_SHARE_DIALOG, share);
      }
      return true;
    default:
      return false;
  }
}

// Shared by the back key and the on-screen back button, so mLeaving stops a second request from
// either of them.
void Screen_LevelSelect::backKeyPressed() {
  if (mLeaving) return;
  mLeaving = true;
  ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
}

void Screen_LevelSelect::_nextScreen() {
  GameSettings::goPlayLevel(mSelectedLevelFile, false, -1);
}

}  // namespace Zelvo
