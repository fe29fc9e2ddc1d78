/*
 * Shows the result of a finished level and leads on from it. loadPropertyList() takes in the
 * stars, scores and flags, and enter() uses them to build the scene and choose a layout. Once that
 * layout has loaded, the widgets are filled in, moved or hidden, and each gets an animation record
 * that is armed last, from its final position. The buttons lead to a replay, the next level or
 * another screen; most of the ways on within the game first turn the same records round to move
 * the widgets out. mLeaving and mBackKeyUsed keep a choice from being made twice.
 */
#include "screens/ingame/Screen_Popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/DatabaseIterator.h"
#include "world/objects/SeaweedStrand.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_Game.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "Utilities/ValueTweaker.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {

using Orvane::Property;
using Orvane::Vector2;
using Orvane::Widget;

const char* const kScreenPopupTag = "Screen_Popup";
constexpr int kMusicGroup = 1;
// The leave timer outlasts the exit slide of 1.25 by 0.25, so the widgets have time to finish
// moving.
constexpr float kLeaveDelay = 1.5f;
constexpr float kSlideDuration = 1.25f;
constexpr float kButtonSlideDuration = 0.75f;
const Vector2 kSlideOffset(0, -2);

// These numbers must match the widget ids in the layout files. Several are bases for arithmetic:
// stars are W_FirstStar + 0 to 2, collectible pictures are W_FirstCollectible + index, and the
// four scores follow the order of the counts in _buildRecords().
enum WidgetIds {
  W_Background = 10,
  W_Scene = 30,
  W_StarModel = 120,
  W_FirstStar = 130,
  W_Caption = 142,
  W_TimeScore = 150,
  W_StarScore = 151,
  W_OverflowScore = 152,
  W_TotalScore = 153,
  W_ChallengePanel = 160,
  W_ChallengeFrame = 191,
  W_ChallengeText = 192,
  W_Replay = 300,
  W_Back = 301,
  W_Next = 302,
  W_Extra = 303,
  W_MainMenu = 304,
  W_CollectiblePicture = 310,
  W_FirstCollectible = 311
};

// Gives null for a missing widget as well as for one of another type, so one check covers layouts
// that lack the widget or use it differently.
Orvane::Widget_Label* asLabel(Widget* widget) {
  return widget != nullptr && widget->mWidgetType == Orvane::WT_LABEL
             ? static_cast<Orvane::Widget_Label*>(widget)
             : nullptr;
}

Orvane::Widget_PushButton* asButton(Widget* widget) {
  return widget != nullptr && widget->mWidgetType == Orvane::WT_PUSH_BUTTON
             ? static_cast<Orvane::Widget_PushButton*>(widget)
             : nullptr;
}

// Does nothing unless the widget is a push button. The font is fitted after the text is set, as
// the fit depends on it.
void setCaption(Widget* widget, const std::string& text) {
  if (Orvane::Widget_PushButton* button = asButton(widget)) {
    button->mText = text;
    button->_resizeFont();
  }
}

void hide(Widget* widget) {
  if (widget != nullptr) widget->mVisible = false;
}

void show(Widget* widget) {
  if (widget != nullptr) widget->mVisible = true;
}

// Moves only x and keeps the height. The local position is set from the screen width, so this
// suits widgets whose local coordinates are screen coordinates.
void centreHorizontally(Widget* widget) {
  if (widget == nullptr) return;
  widget->setLocalPosition(Vector2(Orvane::ScreenCoord::sScreenSize.x * 0.5f, widget->getLocalPosition().y));
}

bool secondStoryline() {
  return GameSettings::currentStoryline == ZC::SL_VROON;
}

}  // namespace

const float Screen_Popup::INTRO_DURATION = ZC::DEFAULT_TRANSITION_FADE_LENGTH;
const Vector2 Screen_Popup::TUBE_TILE_SPEED = Vector2(0.0025f, 0);
const Vector2 Screen_Popup::TUBE_TILE_SPEED_VROON = Vector2(0, 0.0075f);
// Also used negated: Replay moves the scene one way, Back and Next the other.
const Vector2 Screen_Popup::MOVE_DIRECTION = Vector2(-0.2f, 0);

Screen_Popup::Screen_Popup()
    : Screen_Results(ST_Popup, kMusicGroup),
      mScoreStars(0),
      mScoreTime(0),
      mScoreOverflow(0),
      mIsBonus(false),
      mIsSecret(false),
      mDrawEnabled(true),
      mUpdateEnabled(true),
      mBackKeyUsed(false),
      mCharacter(nullptr),
      mBalloon(nullptr),
      mBloatle(nullptr),
      mBalloonString(nullptr),
      mStringBone(nullptr),
      mBalloonTimer(0),
      mEvilAgent(nullptr),
      mBird(nullptr),
      mResultsActor(nullptr),
      mTubeMode(false),
      mTubeLabel(nullptr),
      mTubeTileWidgetA(nullptr),
      mTubeTileWidgetB(nullptr),
      mTapPlaying(false),
      mWindEnabled(false),
      mWindRibbons(nullptr),
      mLastFrameTime(0) {}

Screen_Popup::~Screen_Popup() {
  // The tweaker's mappings are filed under this object as owner, so they have to go before the
  // object does.
  Orvane::ValueTweaker::removeMappingsForOwner(this);
  _releaseScene();
}

void Screen_Popup::setCovered(bool covered) {
  // Does nothing when no popup is on the stack. Both flags change together, so a covered popup is
  // neither drawn nor updated under them.
  auto* popup = static_cast<Screen_Popup*>(Orvane::ScreenManager::getScreenWithName(ST_Popup));
  if (popup == nullptr) return;
  popup->mDrawEnabled = !covered;
  popup->mUpdateEnabled = !covered;
}

void Screen_Popup::loadPropertyList(const Orvane::PropertyList& list) {
  _readInt(list, "Stars", mStars);
  _readInt(list, "ScoreTime", mScoreTime);
  _readInt(list, "ScoreStars", mScoreStars);
  _readInt(list, "ScoreOverflow", mScoreOverflow);
  // Outside the three stars there are no widgets to show them with.
  mStars = std::min(std::max(mStars, 0), 3);
  mIsBonus = _flagOf(list, "IsBonus") == 1;
  mIsSecret = _flagOf(list, "IsSecret") == 1;
  mIsFirstTrignome = _flagOf(list, "IsFirstTrignome") == 1;
  // Without this key mCollectibleID keeps its value; while it is empty, a level that is no bonus
  // hides the collectible button and no collectible action is queued.
  if (const Property* collectible = list.getValueForKey("CollectibleID"))
    mCollectibleID = collectible->asString();
  if (const Property* agent = list.getValueForKey("EvilAgentName")) mEvilAgentName = agent->asString();
}

void Screen_Popup::enter() {
  // The properties must have been loaded before this point, since the layout depends on the bonus
  // and secret flags. Work on the widgets belongs in _finishedLoadingWidgets(), because the layout
  // may arrive later.
  _setUpScene();
  _buildUI();
  _send(MSG_SHOW_INTERSTITIAL_AD);
  _setUpWind();
  _startMusic();
  _requestWindSound();
  _send(MSG_QUERY_FACEBOOK_LOGIN);
  // Lifts a pause that covers every sound group, such as the one the pause menu sets, after the
  // music has been started.
  Orvane::SoundManager::getInstancePtr()->setAllPaused(false);
}

void Screen_Popup::_buildUI() {
  std::string layout = "/Zelvo/Data/SN_PopupTest.xml";
  // Later tests win. In the second storyline secret beats bonus; in SL_ZELVO a challenge beats
  // both. A storyline that is neither keeps the first layout.
  if (secondStoryline()) {
    layout = "/Zelvo/Data/SN_Popup_vroon.xml";
    if (mIsBonus) layout = "/Zelvo/Data/SN_Popup_Bonus_vroon.xml";
    if (mIsSecret) layout = "/Zelvo/Data/SN_Popup_Secret_vroon.xml";
  } else if (GameSettings::currentStoryline == ZC::SL_ZELVO) {
    if (mIsBonus) layout = "/Zelvo/Data/SN_Popup_Bonus.xml";
    if (mIsSecret) layout = "/Zelvo/Data/SN_Popup_Secret.xml";
    if (GameSettings::currentLevelIsChallenge) layout = "/Zelvo/Data/SN_Popup_vroon_challenge.xml";
  }
  _loadLayout(layout);
}

void Screen_Popup::_finishedLoadingWidgets(void* result) {
  // A failed load leaves the widgets without texts and without records.
  if (!_layoutLoaded(result)) {
    Orvane::Logger::printf(kScreenPopupTag, Orvane::Logger::ERROR, "the popup layout did not load\n");
    return;
  }
  _prepareTubeTiles();
  _setUpStarsAndCaptions();
  _prepareBalloons();
  _setUpBackground();
  _prepareActors();
  _buildRecords();
  // From here the order counts: this step and the challenge step move and hide buttons, the button
  // records choose a direction from the resulting positions, and _armRecords() stores those
  // positions as home.
  _setUpCollectibleButton();
  _setUpChallenge();
  _buildButtonRecords();
  _armRecords();
  _publishLevelResultsToFacebook();
}

void Screen_Popup::_setUpStarsAndCaptions() {
  const Widget* model = mWidgetMgr->getWidget(W_StarModel);
  for (int i = 0; i < 3; ++i) {
    Widget* star = mWidgetMgr->getWidget(W_FirstStar + i);
    if (star == nullptr) continue;
    // With 2 stars, widgets 130 and 131 are shown and 132 is hidden. Only the shown ones take
    // their size from the model widget.
    star->mVisible = i < mStars;
    if (!star->mVisible) continue;
    star->setLocalScale(Vector2(1, 1));
    if (model != nullptr) star->setBaseSize(model->mBaseSize);
  }
  if (secondStoryline())
    if (Orvane::Widget_Label* caption = asLabel(mWidgetMgr->getWidget(W_Caption)))
      caption->setText(Orvane::TextManager::getString("BONUS_MISC_SLUDGE"));
  _shrinkScoreTexts();
}

void Screen_Popup::_setUpBackground() {
  Orvane::Widget_Label* background = asLabel(mWidgetMgr->getWidget(W_Background));
  if (background == nullptr) return;
  // A bonus level scrolls at a quarter of the speed: 0.0025 becomes 0.000625, and in tube mode
  // 0.0075 becomes 0.001875.
  const Vector2 speed = mTubeMode ? TUBE_TILE_SPEED_VROON : TUBE_TILE_SPEED;
  background->setTileAnimation(speed * (mIsBonus ? 0.25f : 1.0f));
  mTextureTile = background->getTextureTile();
}

// The kinds are built, then moved in: GCC 12 warns falsely on a list assigned to an empty vector.
void Screen_Popup::_buildRecords() {
  // The order is that of widgets 150 to 153, so widget 152 counts up to counts[2], the overflow
  // score, and 153 to the sum of all three.
  const int counts[] = {mScoreTime, mScoreStars, mScoreOverflow, mScoreStars + mScoreTime + mScoreOverflow};
  for (int id = 100; id <= W_ChallengeText; ++id) {
    Widget* widget = mWidgetMgr->getWidget(id);
    if (widget == nullptr) continue;
    AnimationInformation record;
    record.duration = kSlideDuration;
    record.offset = kSlideOffset;
    // Stars pop in one after another, at 1.25, 1.275 and 1.3; the first delay equals the length of
    // a slide.
    if (id >= W_FirstStar && id < W_FirstStar + 3) {
      record.kinds = std::vector<AnimationType>{AT_Pop};
      record.delay = 1.25f + 0.025f * (id - W_FirstStar);
    } else if (id >= W_TimeScore && id <= W_TotalScore) {
      record.kinds = std::vector<AnimationType>{AT_Slide, AT_CountUp};
      record.countTarget = counts[id - W_TimeScore];
      record.countRate = id == W_TotalScore ? 1750 : 1000;
    } else {
      record.kinds = std::vector<AnimationType>{AT_Slide};
    }
    // Records are keyed by widget pointer, so they are valid only as long as the widgets of this
    // layout exist.
    mWidgetAnimations[widget] = record;
  }
}

void Screen_Popup::_setUpCollectibleButton() {
  Widget* extra = mWidgetMgr->getWidget(W_Extra);
  Orvane::Widget_Label* picture = asLabel(mWidgetMgr->getWidget(W_CollectiblePicture));
  if (Orvane::Widget_PushButton* button = asButton(extra)) {
    if (picture != nullptr) button->addLabel(picture);
    if (secondStoryline()) setCaption(button, Orvane::TextManager::getString("EVIL_AGENTS"));
  }
  // A bonus level offers the button without a picture, even if a collectible was found too.
  if (mIsBonus) {
    show(extra);
    hide(picture);
  } else if (!mCollectibleID.empty()) {
    const int index = GameSettings::getCollectibleTextureIndex(mCollectibleID);
    Orvane::Widget_Label* source = asLabel(mWidgetMgr->getWidget(W_FirstCollectible + index));
    // The index has to be tested as well as the widget: with -1 the lookup yields id 310, which is
    // the picture itself and not a source for it.
    if (picture != nullptr && source != nullptr && index >= 0) picture->setBGTexture(source->mBGTexture);
  } else {
    hide(extra);
    hide(picture);
    // With the extra button gone, Back moves to the middle of the row.
    centreHorizontally(mWidgetMgr->getWidget(W_Back));
  }
}

void Screen_Popup::_setUpChallenge() {
  const bool challenge = GameSettings::currentLevelIsChallenge;
  const bool vroonBonus = secondStoryline() && mIsBonus;
  // A bonus level of the second storyline gets the challenge caption but keeps its scores and
  // stars; only Back is hidden. This case is also taken when both conditions hold.
  if (!challenge && !vroonBonus) return;
  setCaption(mWidgetMgr->getWidget(W_Extra), Orvane::TextManager::getString("CHALLENGES"));
  if (vroonBonus) {
    hide(mWidgetMgr->getWidget(W_Back));
    return;
  }
  // A challenge shows its description in place of stars and scores. Next is hidden too, and its
  // place goes to the extra button.
  for (int id : {160, 120, 121, 122, 130, 131, 132, 140, 141, 142, 143, 150, 151, 152, 153, 302})
    hide(mWidgetMgr->getWidget(id));
  Widget* extra = mWidgetMgr->getWidget(W_Extra);
  // This undoes the hiding in _setUpCollectibleButton(), so the challenge step has to run after
  // it.
  show(extra);
  hide(mWidgetMgr->getWidget(W_CollectiblePicture));
  if (const Widget* next = mWidgetMgr->getWidget(W_Next))
    if (extra != nullptr) extra->setLocalPosition(next->getLocalPosition());
  centreHorizontally(mWidgetMgr->getWidget(W_Back));
  bool available = false;
  const std::string description =
      GameSettings::getChallengeDescription(GameSettings::currentLevelChallengeID, available);
  if (Orvane::Widget_Label* text = asLabel(mWidgetMgr->getWidget(W_ChallengeText)))
    text->setText(Orvane::TextManager::getString("VROON_CHALLENGE") + "\n" + description);
  show(mWidgetMgr->getWidget(W_ChallengeText));
  show(mWidgetMgr->getWidget(W_ChallengeFrame));
}

void Screen_Popup::_buildButtonRecords() {
  const float width = Orvane::ScreenCoord::sScreenSize.x;
  for (int id = W_Replay; id <= W_MainMenu; ++id) {
    Widget* button = mWidgetMgr->getWidget(id);
    if (button == nullptr) continue;
    AnimationInformation record;
    record.kinds = std::vector<AnimationType>{AT_Slide};
    // The buttons wait longer the more stars there are: 1.25 with none, 1.325 with three.
    record.delay = 1.25f + 0.025f * mStars;
    record.duration = kButtonSlideDuration;
    const float x = button->getLocalPosition().x;
    // The side follows from the position: on a width of 1000, x = 300 takes the offset (-1, 0), x
    // = 700 takes (1, 0), and anything from 450 to 550 takes (0, 1.5). A Back button that was
    // centred earlier therefore falls in the last group.
    record.offset =
        x < 0.45f * width ? Vector2(-1, 0) : (x > 0.55f * width ? Vector2(1, 0) : Vector2(0, 1.5f));
    mWidgetAnimations[button] = record;
  }
}

void Screen_Popup::_armRecords() {
  for (auto& entry : mWidgetAnimations) {
    AnimationInformation& record = entry.second;
    // The timer covers the wait and the movement: a button after three stars starts at 1.325 +
    // 0.75 = 2.075.
    record.timer = record.delay + record.duration;
    record.home = entry.first->getLocalPosition();
    record.animatingIn = true;
  }
}

void Screen_Popup::_animateWidgetsOut(const Vector2& direction) {
  mLeaveTimer = kLeaveDelay;
  for (auto& entry : mWidgetAnimations) {
    AnimationInformation& record = entry.second;
    record.delay = 0;
    record.duration = kSlideDuration;
    // Replacing the kinds drops the pop and the count-up, so on the way out every recorded widget
    // just slides, all without delay.
    record.kinds = std::vector<AnimationType>{AT_Slide};
    record.timer = kSlideDuration;
    // Home is read again from where the widget stands now, which may be in the middle of its
    // entrance.
    record.home = entry.first->getLocalPosition();
    record.animatingIn = false;
    // The scene gets its own direction: MOVE_DIRECTION times 6 gives (-1.2, 0). The other widgets
    // keep the offset they came in with.
    if (entry.first->getWidgetNameAsInt() == W_Scene) record.offset = direction * 6.0f;
  }
  _refreshManagedActors();
  _unregisterFrom(mCharacter);
}

void Screen_Popup::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&, Orvane::Widget*) {
  // After Replay, or Next with a level to go to, further taps are ignored while the widgets move
  // out.
  if (mLeaving) return;
  switch (widgetId) {
    case W_Scene:
      _tapScene();
      break;
    case W_Replay:
      mReplayChosen = true;
      mLeaving = true;
      _animateWidgetsOut(MOVE_DIRECTION);
      break;
    case W_Back:
      _animateWidgetsOut(-MOVE_DIRECTION);
      _clearChallenge();
      backKeyPressed();
      break;
    case W_Next:
      // Only a next level that can be unlocked makes the popup leave by itself with _runOut().
      // Otherwise Next opens the chapter select.
      if (GameSettings::nextLevelUnlockable()) {
        mLeaving = true;
        mReplayChosen = false;
        _clearChallenge();
        _runOut();
      } else {
        ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
      }
      _animateWidgetsOut(-MOVE_DIRECTION);
      break;
    case W_Extra:
      // The same condition as in _setUpChallenge(), so the button's caption and its destination
      // agree. Change both together.
      if (GameSettings::currentLevelIsChallenge || (secondStoryline() && mIsBonus)) {
        // The storyline is overwritten on the next line, so the fact that the player came from
        // SL_ZELVO has to be noted first.
        if (GameSettings::currentStoryline == ZC::SL_ZELVO) GameSettings::zelvoLevel2Challenge = true;
        GameSettings::currentStoryline = ZC::SL_VROON;
        GameSettings::going2ChallengeFromResult = true;
        ScreenSettings::goChallenges(W_Extra);
      } else {
        ScreenSettings::goCollectiblesWithType(W_Extra, true);
      }
      break;
    case W_MainMenu:
      ScreenSettings::goMainMenu(false);
      break;
    default:
      break;
  }
}

void Screen_Popup::handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) {
  // The scene is a tappable widget, but focus events on it stop here and don't reach the common
  // handling that the other widgets get.
  if (widget != nullptr && widget->getWidgetNameAsInt() == W_Scene) return;
  QSScreen::handleFocus(widget, event);
}

void Screen_Popup::backKeyPressed() {
  // The Back button and the back key both end here, and only the first call has an effect. Bonus
  // is tested before secret, so a level with both flags goes to the chapter select.
  if (mBackKeyUsed) return;
  mBackKeyUsed = true;
  if (mIsBonus) {
    ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
    return;
  }
  if (mIsSecret) {
    ScreenSettings::goMainMenu(false);
    return;
  }
  _goBackToPack();
}

void Screen_Popup::_queueOwnFacebookActions() {
  if (mCollectibleID.empty()) return;
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "ID", "CollectibleInfo", "BaseName=?", "",
                               Orvane::SQLBindings{mCollectibleID});
  // A collectible without a row is still queued, with the id -1.
  const int id = row.next() ? row.getIntAtIndex(0) : -1;
  _queueFacebookAction("find", "collectible", Orvane::TextManager::getString("NAME_" + mCollectibleID),
                       "Secret Files", id);
}

void Screen_Popup::_likesArrived(bool counted) {
  // The order matters: the plain count is written first, and if the user already likes the post,
  // the text with the caption replaces it.
  if (counted) _updateFacebookLikeLabel("");
  if (mUserLikes) _hideLikeAndEnlargenLikeLabel();
}

void Screen_Popup::_likeSucceeded() {
  _hideLikeAndEnlargenLikeLabel();
}

void Screen_Popup::_updateFacebookLikeLabel(const std::string& text) {
  float v = static_cast<float>(mLikeCount);
  std::string suffix;
  // The larger limit is tested first. 1234567 becomes "1.2M" and 12345 becomes "12.3K", while 9999
  // keeps all its digits and gets no suffix.
  if (mLikeCount >= 1000000) {
    suffix = "M";
    v *= 0.000001f;
  } else if (mLikeCount >= 10000) {
    suffix = "K";
    v *= 0.001f;
  }
  // The engine's float text keeps its own precision; with a suffix one decimal is wanted.
  std::string count = Orvane::StringHelper::floatToStr(v);
  if (!suffix.empty()) {
    char shortened[48];
    std::snprintf(shortened, sizeof shortened, "%.1f", static_cast<double>(v));
    count = shortened;
  }
  const size_t point = count.rfind('.');
  // Cuts the fraction when its first digit is 0, before the suffix is added: 20000 gives "20.0",
  // then "20", then "20K". A count below 10000 loses any zero fraction the engine wrote.
  if (point != std::string::npos && point + 1 < count.size() && count[point + 1] == '0') count.erase(point);
  count += suffix;
  mLikeLabelText = text.empty() ? count : text + " " + count;
}

void Screen_Popup::_hideLikeAndEnlargenLikeLabel() {
  // Changes only the label's text, putting the localized caption before the count; no widget is
  // hidden or resized here.
  _updateFacebookLikeLabel(Orvane::TextManager::getString("FB_POST_LIKE"));
}

}  // namespace Zelvo
