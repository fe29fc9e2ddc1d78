/*
 * Shows the collectibles of the game database on a scrolling page, opens a dialogue with name,
 * text and picture for a found one, and plays two animated figures that react to taps. enter
 * requests the jiggle curve and the layout; when the layout arrives, buttons and chapter titles
 * are filled in, the page is assembled, the fade-in is prepared and the figures are created, in
 * that order. From then on update drives widgets, figures, jiggles and fade, while handleEvent
 * sends taps to the dialogue, a figure or the way back. The buttons' data is kept in mButtons,
 * keyed by widget id.
 */
#include "screens/meta/Screen_Collectibles.h"

#include <algorithm>
#include <cmath>

#include "Animation/CurveManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Containers/MemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "IO/DatabaseIterator.h"
#include "IO/PlatformManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenProjection.h"
#include "screens/meta/Screen_Achievements.h"
#include "screens/meta/Screen_Challenges.h"
#include "screens/Screen_Dialogue.h"
#include "screens/ingame/Screen_Popup.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kScreenCollectiblesTag = "Screen_Collectibles";
const char* const kScreenCollectiblesTextureFolder = "/Zelvo/Textures/";
// Fade fraction per second of remaining time. The fraction leaves 1 only when less than 1/8 s
// remains, so the widgets stay invisible until then and appear in the last 0.125 s.
const float kFadeSpeed = 8.0f;
// Share of the screen height added below the lowest widget, 200 on a screen 800 high.
const float kPageMargin = 0.25f;
// Diagonal of a 320 by 480 screen, the size at which _makeActor's screen factor is 1.
const float kDesignDiagonal = std::sqrt(320.0f * 320.0f + 480.0f * 480.0f);
const float kPhoneActorDrop = 25.0f;
const Orvane::Color kTransparent(0, 0, 0, 0);

// Turns the remaining time into a fraction from 0 to 1; the lower bound catches a timer that the
// last frame took below zero.
float clampedFade(float seconds) {
  return std::min(1.0f, std::max(0.0f, kFadeSpeed * seconds));
}

// Fraction 0 gives the saved value and 1 the target. The offset is truncated towards zero: 255 to
// 0 at 0.5 is 255 - 127 = 128.
int fadeChannel(int saved, int target, float fraction) {
  return saved + static_cast<int>(fraction * static_cast<float>(target - saved));
}

Orvane::Color fade(const Orvane::Color& saved, const Orvane::Color& target, float fraction) {
  return Orvane::Color(fadeChannel(saved.r, target.r, fraction), fadeChannel(saved.g, target.g, fraction),
                       fadeChannel(saved.b, target.b, fraction), fadeChannel(saved.a, target.a, fraction));
}
}  // namespace

const char* const Screen_Collectibles::kCurvePath = "/Zelvo/Curves/one_to_one_bounce_fade.xml";

Screen_Collectibles::Screen_Collectibles()
    : QSScreen(ST_Collectibles),
      MessageReceiver(MSG_CATEGORY_GAME),
      mCurveLoaded(false),
      mBackPressed(false),
      mFadeTimer(0),
      mFadeColour(kTransparent),
      mTapGuard(false),
      mLeaving(false),
      mDoll(nullptr),
      mBell(nullptr) {}

// The pending curve request has to be cancelled because its callback points to this screen. The
// figures belong to the screen, unlike the widgets, and either may be null. setCovered(false)
// takes back what enter set.
Screen_Collectibles::~Screen_Collectibles() {
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mCurve);
  Screen_Popup::setCovered(false);
  delete mDoll;
  delete mBell;
}

// Gives the text keys for the dialogue's header and body. With the base name X, type 1 gives
// NAME_X and PURPOSE_X, type 0 gives NAME_X and PERSONALITY_X, and other types use X itself for
// both.
std::pair<std::string, std::string> Screen_Collectibles::textKeys(int type, const std::string& baseName) {
  if (type == 1) return std::make_pair("NAME_" + baseName, "PURPOSE_" + baseName);
  if (type == 0) return std::make_pair("NAME_" + baseName, "PERSONALITY_" + baseName);
  return std::make_pair(baseName, baseName);
}

// Sends the page view before the layout is requested and the screen-shown message after it;
// neither waits for the widgets to be filled in.
void Screen_Collectibles::enter() {
  Screen_Popup::setCovered(true);
  Orvane::CurveManager::getManager()->getCurve(
      &mCurve, kCurvePath,
      Orvane::SharedPtr<Orvane::Callback>(
          new Orvane::MemberCallback<Screen_Collectibles>(this, &Screen_Collectibles::_curveLoadCallback)));
  mFadeColour = kTransparent;
  Orvane::PropertyList view;
  view.setValueForKey("method", Orvane::Property(std::string("page_view")));
  view.setValueForKey("location", Orvane::Property(std::string("screen_collectibles")));
  Screen_Achievements::broadcast(MSG_ANALYTICS_EVENT, view);
  _buildUI();
  Orvane::PropertyList shown;
  shown.setValueForKey("ScreenName", Orvane::Property(static_cast<int>(ST_Collectibles)));
  Screen_Achievements::broadcast(MSG_SCREEN_SHOWN, shown);
}

// Passes mCurveLoaded on for _curveAnswered to set; while it is false, update hands the jiggles no
// curve.
void Screen_Collectibles::_curveLoadCallback(void* params) {
  _curveAnswered(params, kCurvePath, kScreenCollectiblesTag, "tapped collectibles keep their shape",
                 mCurveLoaded);
}

void Screen_Collectibles::_buildUI() {
  _loadLayout(storylineLayoutPath("Collectibles"));
}

void Screen_Collectibles::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  // The steps below use these three widgets without checking them again.
  if (mWidgetMgr->getWidget(W_FirstCollectible) == nullptr || mWidgetMgr->getWidget(W_Page) == nullptr ||
      mWidgetMgr->getWidget(W_PageTop) == nullptr) {
    Orvane::Logger::printf(kScreenCollectiblesTag, Orvane::Logger::ERROR,
                           "the layout lacks widget 1, 400 or 2003: no page\n");
    return;
  }
  _fillButtons();
  _fillChapterTitles();
  _layOutPage();
  // Has to follow the filling steps: it saves the current colours and blanks them, so a colour set
  // later would show at once and be overwritten by the fade.
  _readyTransition();
  mDoll = _makeActor("DOLL", "/Zelvo/Skeletons/Clection_Doll.skeleton", "/Zelvo/Animations/Clection_Doll.xml",
                     W_Doll);
  mBell = _makeActor("BELL", "/Zelvo/Skeletons/Clection_Bell.skeleton", "/Zelvo/Animations/Clection_Bell.xml",
                     W_Bell);
}

// Gives each collectible's button its icon and, for all but the first database row, the size,
// layer and press behaviour of widget 1, so that the layout needs to style just that one.
void Screen_Collectibles::_fillButtons() {
  const Orvane::Widget* first = mWidgetMgr->getWidget(W_FirstCollectible);
  const Orvane::Vector2 size = first->mBaseSize;
  const int layer = first->getLayer();
  // The cast is made only for a push button; otherwise the defaults false and white apply.
  const bool reactOnDown = first->mWidgetType == Orvane::WT_PUSH_BUTTON &&
                           static_cast<const Orvane::Widget_PushButton*>(first)->mReactOnDown;
  const Orvane::Color disabled = first->mWidgetType == Orvane::WT_PUSH_BUTTON
                                     ? static_cast<const Orvane::Widget_PushButton*>(first)->mDisabledColor
                                     : Orvane::Color::White;
  Orvane::DatabaseIterator it(
      ZC::GAME_DB_ID, "SELECT ID, Unlocked, Type, IconTexture, FullTexture, BaseName FROM CollectibleInfo");
  // firstRow is cleared in the loop's step, which also runs after a continue, so a first row
  // without a button still counts as the first.
  for (bool firstRow = true; it.next(); firstRow = false) {
    const int id = it.getIntAtIndex(0);
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget == nullptr || widget->mWidgetType != Orvane::WT_PUSH_BUTTON) {
      Orvane::Logger::printf(kScreenCollectiblesTag, Orvane::Logger::ERROR,
                             "collectible %d has no button in the layout\n", id);
      continue;
    }
    auto* button = static_cast<Orvane::Widget_PushButton*>(widget);
    button->mTexture =
        Screen_Challenges::loadTexture(kScreenCollectiblesTextureFolder + it.getStringAtIndex(3));
    // Applied after each change of mTexture, as in the challenge list.
    button->_applyTile();
    if (!firstRow) {
      button->setBaseSize(size);
      button->setLayer(layer);
      button->mReactOnDown = reactOnDown;
      button->mDisabledColor = disabled;
    }
    const bool found = it.getBoolAtIndex(1);
    // An unfound collectible keeps its icon texture but is disabled and captioned with a question
    // mark. It still gets an entry in mButtons with found false, which keeps its place visible
    // below and makes handleEvent ignore it.
    if (!found) {
      button->setEnabled(false);
      button->mText = "?";
      button->_resizeFont();
      button->mDisabledTextColor = Orvane::Color::White;
    }
    const auto keys = textKeys(it.getIntAtIndex(2), it.getStringAtIndex(5));
    mButtons[id] = ButtonInfo(id, found, keys.first, keys.second, it.getStringAtIndex(4));
  }
  // A place the layout keeps for a collectible the database does not have would show an empty frame.
  for (int id = W_FirstCollectible; id <= W_LastCollectible; ++id) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget != nullptr && mButtons.count(id) == 0) widget->mVisible = false;
  }
}

// Fills the title labels in the order the query returns the packs, all styled after the first
// label. If that one is missing or no label, the titles stay as the layout has them.
void Screen_Collectibles::_fillChapterTitles() {
  const Orvane::Widget* first = mWidgetMgr->getWidget(W_FirstChapter);
  if (first == nullptr || first->mWidgetType != Orvane::WT_LABEL) return;
  const auto* model = static_cast<const Orvane::Widget_Label*>(first);
  const int layer = model->getLayer();
  const Orvane::Vector2 size = model->mBaseSize;
  const Orvane::Color colour = model->mTextColor;
  // The first storyline's chapters in either storyline: the collectibles are all found there.
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID,
                              "SELECT PackName FROM LevelPackInfo WHERE Storyline = ? AND ID >= 0",
                              Orvane::SQLBindings{static_cast<int>(ZC::SL_ZELVO)});
  // Ends when either the ids or the packs run out; the id is tested first, so no record is fetched
  // without a label to use it on. A gap in the ids also ends it, which keeps the remaining packs
  // from being shown out of step.
  for (int id = W_FirstChapter; id <= W_LastChapter && it.next(); ++id) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget == nullptr || widget->mWidgetType != Orvane::WT_LABEL) return;
    auto* label = static_cast<Orvane::Widget_Label*>(widget);
    label->setLayer(layer);
    label->setBaseSize(size);
    label->mTextColor = colour;
    label->setText(GameSettings::getChapterTitle(it.getStringAtIndex(0)));
  }
}

// Moves the widgets from the first collectible to the last chapter title into the page group, fits
// the group to them and puts it into a vertical scroller over the full screen.
void Screen_Collectibles::_layOutPage() {
  auto* page = static_cast<Orvane::Widget_Group*>(mWidgetMgr->getWidget(W_Page));
  Orvane::Widget* anchor = mWidgetMgr->getWidget(W_PageTop);
  // The type is checked before any use as a group; when it fails, the widgets stay where the
  // layout put them and nothing scrolls.
  if (page->mWidgetType != Orvane::WT_GROUP) {
    Orvane::Logger::printf(kScreenCollectiblesTag, Orvane::Logger::ERROR,
                           "widget 400 is no group: the page stays as laid out\n");
    return;
  }
  // Read before the page is moved and before the anchor joins it.
  const float top = anchor->getWorldPosition().y;
  float bottom = 0;
  for (int id = W_FirstCollectible; id <= W_LastChapter; ++id) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget == nullptr) continue;
    page->addWidget(widget);
    // Tracks the lowest edge. Positions are centres, so half the scaled height is added.
    bottom = std::max(bottom,
                      widget->getWorldPosition().y + widget->mBaseSize.y * widget->getWorldScale().y * 0.5f);
  }
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  bottom += kPageMargin * screen.y;
  // Calls Widget's version by name and so skips any override in Widget_Group. With a top of 50 and
  // a bottom of 1250 the page is centred at y 650 and made 1200 high.
  page->Orvane::Widget::setLocalPosition(Orvane::Vector2(0.5f * screen.x, (top + bottom) / 2));
  page->setBaseSize(Orvane::Vector2(page->mBaseSize.x, bottom - top));
  page->addWidget(anchor);
  auto* scroller = new Orvane::Widget_ScrollableGroup(W_Scroller, screen * 0.5f, screen);
  scroller->setGroup(page);
  scroller->setDirectionMask(Orvane::Vector2(0, 1));
  mWidgetMgr->addWidget(scroller, 0);
  scroller->snapTo(Orvane::Vector2(0, -1));
}

// Creates a figure at the place of a layout widget, or returns null when the layout has none;
// update, draw and handleEvent all accept a null figure. The position is read once, so the figure
// does not follow the widget later.
Orvane::SkeletonActor* Screen_Collectibles::_makeActor(const char* name, const char* skeleton,
                                                       const char* animations, int at) {
  Orvane::Widget* place = mWidgetMgr->getWidget(at);
  if (place == nullptr) return nullptr;
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  // Scales by the diagonal, so the aspect ratio matters little: 640 by 960 gives 2, which makes s
  // 1.4 on a phone and 1.8 on a tablet.
  const float k = std::sqrt(screen.x * screen.x + screen.y * screen.y) / kDesignDiagonal;
  const bool tablet = Screen_Achievements::onTablet();
  const float s = k * (tablet ? 0.9f : 0.7f);
  auto* actor = new Orvane::SkeletonActor();
  actor->loadSkeletonWithAnimationDescriptions(name, skeleton, animations);
  // On phones the figure sits 25 lower than its widget, since y grows downwards.
  const Orvane::Vector2 position =
      place->getWorldPosition() + Orvane::Vector2(0, tablet ? 0 : kPhoneActorDrop);
  // Placed and scaled by init, which waits for the skeleton when it is still loading.
  actor->init(position, "", Orvane::Vector2(s, s), true);
  actor->playAnimation("Hit", 0, Orvane::APM_PlayOnce, -1, true);
  return actor;
}

// Saves the colours of all buttons and labels and makes them transparent, ready for update to fade
// them back in. The range runs to the highest id, so it also covers widgets outside the page.
void Screen_Collectibles::_readyTransition() {
  mFadeTimer = kFadeLength;
  for (int id = W_FirstCollectible; id <= mWidgetMgr->getHighestId(); ++id) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget == nullptr) continue;
    if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON) {
      auto* button = static_cast<Orvane::Widget_PushButton*>(widget);
      mRememberedColours[widget] = std::make_pair(button->mColor, button->mTextColor);
      button->mColor = kTransparent;
      button->mTextColor = kTransparent;
    } else if (widget->mWidgetType == Orvane::WT_LABEL) {
      auto* label = static_cast<Orvane::Widget_Label*>(widget);
      // The pair holds background then text for labels, and tint then text for buttons; _applyFade
      // reads it in the same order.
      mRememberedColours[widget] = std::make_pair(label->mBGColor, label->mTextColor);
      label->mBGColor = kTransparent;
      label->mTextColor = kTransparent;
    }
  }
}

// The timer counts down to 0 and the work below it stops there. The figures are updated here
// because the widget manager does not know them.
void Screen_Collectibles::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
  if (mDoll != nullptr) mDoll->update(elapsedSeconds);
  if (mBell != nullptr) mBell->update(elapsedSeconds);
  ScreenSettings::updateJiggles(mJiggles, elapsedSeconds, mWidgetMgr, mCurveLoaded ? mCurve.get() : nullptr);
  if (mFadeTimer <= 0) return;
  const float before = clampedFade(mFadeTimer);
  mFadeTimer -= elapsedSeconds;
  const float after = clampedFade(mFadeTimer);
  if (mFadeTimer <= 0) mFadeTimer = 0;
  // Skips frames in which the clamped fraction stays put, such as 0.5 s to 0.48 s, where both are
  // 1. The frame that passes zero still counts: from 0.05 s with a 0.1 s step the fraction goes
  // from 0.4 to 0, which puts back the exact saved colours.
  if (after != before) _applyFade(after);
}

// Computes each colour from the saved one rather than from the current one, so rounding does not
// build up over the frames.
void Screen_Collectibles::_applyFade(float fraction) {
  for (const auto& entry : mRememberedColours) {
    if (entry.first->mWidgetType == Orvane::WT_PUSH_BUTTON) {
      auto* button = static_cast<Orvane::Widget_PushButton*>(entry.first);
      button->mColor = fade(entry.second.first, mFadeColour, fraction);
      button->mTextColor = fade(entry.second.second, mFadeColour, fraction);
      continue;
    }
    auto* label = static_cast<Orvane::Widget_Label*>(entry.first);
    label->mTextColor = fade(entry.second.second, mFadeColour, fraction);
    // A label without a background texture keeps the transparent background from _readyTransition.
    if (label->mBGTexture) label->mBGColor = fade(entry.second.first, mFadeColour, fraction);
  }
}

// Draws in every pass except the background one. The figures are no widgets, so they get a sprite
// batch of their own after the widgets, and none is started when both are missing.
void Screen_Collectibles::draw(int pass) {
  if (pass == DL_Background) return;
  _drawWidgets();
  if (mDoll == nullptr && mBell == nullptr) return;
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  ScreenProjection::apply(Orvane::ScreenCoord::sScreenSize.x, Orvane::ScreenCoord::sScreenSize.y);
  if (mBell != nullptr) mBell->draw(&mSpriteBatch, true, false);
  if (mDoll != nullptr) mDoll->draw(&mSpriteBatch, true, false);
  mSpriteBatch.flush();
}

void Screen_Collectibles::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                      Orvane::Widget*) {
  // Once the back button has been taken, further widget events are dropped.
  if (!ret.flag || mBackPressed) return;
  if (widgetId == W_Back) {
    mBackPressed = true;
    backKeyPressed();
    return;
  }
  if (widgetId >= W_FirstCollectible && widgetId <= W_LastCollectible) {
    const auto info = mButtons.find(widgetId);
    // A set mTapGuard blocks further collectibles, so a quick second tap cannot open a second
    // dialogue on top. Unfound collectibles and ids without a database row end here too.
    if (mTapGuard || info == mButtons.end() || !info->second.found) return;
    // Starts the countdown that update passes to updateJiggles together with the curve.
    mJiggles[widgetId] = ZC::JIGGLE_DURATION;
    _openDialogue(info->second);
    mTapGuard = true;
    return;
  }
  // Other ids give null and are ignored, as is a figure that was never created.
  Orvane::SkeletonActor* actor = widgetId == W_Doll ? mDoll : widgetId == W_Bell ? mBell : nullptr;
  if (actor != nullptr) actor->playAnimation("Hit", 0, Orvane::APM_PlayOnce, 1, false);
}

// Resolves the text keys at the time of the tap and adds ChangeTexture in the second storyline
// only. The view is then reported with the picture's file name as its context, not the translated
// name.
void Screen_Collectibles::_openDialogue(const ButtonInfo& info) {
  Orvane::PropertyList keys;
  keys.setValueForKey("DialogueType", Orvane::Property(static_cast<int>(DT_Collectible)));
  keys.setValueForKey("Header", Orvane::Property(Orvane::TextManager::getString(info.nameKey)));
  keys.setValueForKey("Body", Orvane::Property(Orvane::TextManager::getString(info.bodyKey)));
  keys.setValueForKey("Image", Orvane::Property(kScreenCollectiblesTextureFolder + info.fullPicture));
  if (GameSettings::currentStoryline == ZC::SL_VROON)
    keys.setValueForKey("ChangeTexture", Orvane::Property(1));
  ScreenSettings::goDialogue(keys);
  Orvane::PropertyList viewed;
  viewed.setValueForKey("method", Orvane::Property(std::string("game_action")));
  viewed.setValueForKey("action", Orvane::Property(std::string("view_collectible")));
  viewed.setValueForKey("context", Orvane::Property(info.fullPicture));
  Screen_Achievements::broadcast(MSG_ANALYTICS_EVENT, viewed);
}

// Keeps focus events of the two silent widgets from reaching the base. A null widget counts as id
// 0 and is still passed on.
void Screen_Collectibles::handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) {
  const int id = widget != nullptr ? widget->getWidgetNameAsInt() : 0;
  if (id == W_SilentFirst || id == W_SilentSecond) return;
  QSScreen::handleFocus(widget, event);
}

// The class listens to the game category but consumes none of its messages.
bool Screen_Collectibles::messageRx(const Orvane::Message& /*message*/) {
  return false;
}

// Reached from the back button as well as directly, so mLeaving makes sure that the change to the
// chapter selection is requested once.
void Screen_Collectibles::backKeyPressed() {
  if (mLeaving) return;
  mLeaving = true;
  ScreenSettings::goChapterSelect(true, Orvane::PropertyList());
}

}  // namespace Zelvo
