/*
 * Serves two kinds of screen, told apart by the id given to the constructor: the in-between
 * screen, which loads a frame and then pushes mNextScreen, and the tabbed list that opens above
 * it. For a list the order is _setupWidgets, which makes the tabs, then _finalizeWidgets, which
 * fills them with rows, then _updateTabs and _readyTransition. mFadeTimer and mClosing drive
 * everything that follows in update: fading, opening the next screen and popping. Closing a list
 * also closes the in-between screen beneath it.
 */
#include "screens/meta/Screen_ScrollGroup.h"

#include <algorithm>

#include "Animation/CurveManager.h"
#include "Containers/MemberCallback.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_Game.h"
#include "screens/ingame/Screen_Popup.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kScreenScrollGroupTag = "Screen_ScrollGroup";
const unsigned int kAnyType = ~0u;
// Tab ids run 701 + i below the labels at 751 + i, and 7001 + i below the tab colour at 7100.
const int kMaxTabs = 49;
// Faded by the screen: every widget from this id on.
const int kFirstFadedId = 100;
// Fractions per second: a full fade takes 1/8 second, and the rest of the timer shows no change.
const float kFadeSpeed = 8.0f;
const float kTabRaise = 0.475f;
const float kRowSpacing = 1.18f;
const float kRowSpacingSecondStoryline = 1.3f;
const float kScrollingGroupMargin = 1.1f;
const int kHiddenTemplates[] = {900, 750, 700, 1000, 1500, 2000, 3000, 4000, 2500, 3500, 4500, 5000, 6000};
const Orvane::Color kTransparent(0, 0, 0, 0);
const Orvane::Color kOpaqueBlack(0, 0, 0, 255);

bool secondStoryline() {
  return GameSettings::currentStoryline == ZC::SL_VROON;
}

float topEdge(const Orvane::Widget& widget) {
  // The local position is the widget's centre and y grows downwards: at y = 300 with a height of
  // 80 the top edge is 260 and the bottom edge 340.
  return widget.getLocalPosition().y - widget.getSize().y * 0.5f;
}

float bottomEdge(const Orvane::Widget& widget) {
  return widget.getLocalPosition().y + widget.getSize().y * 0.5f;
}

// 1 with the whole fade to go, 0 once the widgets have their own colours; a closing fade starts
// past the opening one's end and stays at 1.
float fadeFraction(float timeLeft, bool closing) {
  // When opening, 0.125 seconds or more left gives 1, and 0.0625 gives 0.5. When closing, 0.4375
  // seconds left gives 0.5, and 0.375 or less gives 1.
  const float x = closing ? 0.5f - timeLeft : timeLeft;
  return std::min(1.0f, std::max(0.0f, kFadeSpeed * x));
}

int blendChannel(int from, int to, float fraction) {
  // The cast drops the decimals: from 200 to 0 at a fraction of 0.25 gives 150.
  return static_cast<int>(from + fraction * (to - from));
}

Orvane::Color blend(const Orvane::Color& from, const Orvane::Color& to, float fraction) {
  return Orvane::Color(blendChannel(from.r, to.r, fraction), blendChannel(from.g, to.g, fraction),
                       blendChannel(from.b, to.b, fraction), blendChannel(from.a, to.a, fraction));
}

// A bare label (white without a texture) draws no background: fading one in would flash a quad,
// and leaving it transparent would lose a plain-coloured one for good.
bool drawsBackground(const Orvane::Widget_Label& label, const Orvane::Color& background) {
  return label.mBGTexture || background != Orvane::Color::White;
}
}  // namespace

const char* const Screen_ScrollGroup::kCurvePath = "/Zelvo/Curves/one_to_one_bounce_fade.xml";

Screen_ScrollGroup::ButtonInfo::ButtonInfo() : mIndex(-1), mFlag1(false), mFlag2(false) {}

Screen_ScrollGroup::ButtonInfo::ButtonInfo(int index, bool flag1, bool flag2, const std::string& text1,
                                           const std::string& text2, const std::string& text3,
                                           const std::string& text4)
    : mIndex(index),
      mFlag1(flag1),
      mFlag2(flag2),
      mText1(text1),
      mText2(text2),
      mText3(text3),
      mText4(text4) {}

// A tab count of -1 means the tabs are not made yet, and _updateTabs does nothing until the count
// is set.
Screen_ScrollGroup::Screen_ScrollGroup(int screenId)
    : QSScreen(static_cast<unsigned int>(screenId)),
      mCurrentTab(0),
      mTabCount(-1),
      mFadeTimer(0),
      mFadeColour(kTransparent),
      mClosing(false),
      mIsTransitionScreen(screenId == ST_ScrollGroup),
      mNextScreen(0),
      mTabColour(Orvane::Color::White),
      mCurveLoaded(false),
      mClock(0),
      mIsChallengeScreen(false),
      mLeaving(false),
      mPushedNext(false) {}

Screen_ScrollGroup::~Screen_ScrollGroup() {
  // A curve still being read must not land in this screen's member.
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mCurve);
}

void Screen_ScrollGroup::loadPropertyList(const Orvane::PropertyList& list) {
  if (list.keyExists("NextScreen")) mNextScreen = list["NextScreen"].asInt();
  // Stored unchecked; _updateTabs falls back to the first tab when the value is out of range.
  if (list.keyExists("BonusLevelType")) mCurrentTab = list["BonusLevelType"].asInt();
  // The key's presence is enough; its value is not read.
  if (list.keyExists("IsChallengeScreen")) mIsChallengeScreen = true;
}

void Screen_ScrollGroup::enter() {
  // The manager writes into mCurve through this address, so the member must stay in place until
  // the answer comes or the destructor cancels the request.
  Orvane::CurveManager::getManager()->getCurve(
      &mCurve, kCurvePath,
      Orvane::SharedPtr<Orvane::Callback>(
          new Orvane::MemberCallback<Screen_ScrollGroup>(this, &Screen_ScrollGroup::_curveLoadCallback)));
  mClock = 0;
  mFadeColour = kTransparent;
  // A list screen gets no layout from here.
  if (mIsTransitionScreen) _buildUI();
}

void Screen_ScrollGroup::_curveLoadCallback(void* params) {
  _curveAnswered(params, kCurvePath, kScreenScrollGroupTag, "pressed rows keep their shape", mCurveLoaded);
}

void Screen_ScrollGroup::_buildUI() {
  _loadLayout(storylineLayoutPath("ScrollGroup_Transition"));
}

// The in-between screen's frame is only dressing: without it the list still opens above.
void Screen_ScrollGroup::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result))
    Orvane::Logger::printf(kScreenScrollGroupTag, Orvane::Logger::ERROR,
                           "the in-between layout did not load\n");
  // Called even after a failed load, because it starts the timer by which _updateFade opens the
  // next screen.
  _readyTransition();
}

// Returns null for a missing widget as well as for one of the wrong type. The typed finders below
// rely on this check, since their static_cast tests nothing itself.
Orvane::Widget* Screen_ScrollGroup::_findTyped(int id, unsigned int type) {
  Orvane::Widget* widget = mWidgetMgr->getWidget(id);
  if (widget == nullptr) {
    _reportOnce(id, "is not in the layout");
    return nullptr;
  }
  if (type != kAnyType && widget->mWidgetType != type) {
    _reportOnce(id, "is of another type");
    return nullptr;
  }
  return widget;
}

void Screen_ScrollGroup::_reportOnce(int id, const char* what) {
  // insert reports false for an id already in the set, so each id is logged once, for its first
  // problem only, however often the lookups repeat.
  if (!mReportedIds.insert(id).second) return;
  Orvane::Logger::printf(kScreenScrollGroupTag, Orvane::Logger::ERROR, "screen %u: widget %d %s: left out\n",
                         mName, id, what);
}

Orvane::Widget* Screen_ScrollGroup::_findWidget(int id) {
  return _findTyped(id, kAnyType);
}

Orvane::Widget_Label* Screen_ScrollGroup::_findLabel(int id) {
  return static_cast<Orvane::Widget_Label*>(_findTyped(id, Orvane::WT_LABEL));
}

Orvane::Widget_PushButton* Screen_ScrollGroup::_findButton(int id) {
  return static_cast<Orvane::Widget_PushButton*>(_findTyped(id, Orvane::WT_PUSH_BUTTON));
}

Orvane::Widget_Group* Screen_ScrollGroup::_findGroup(int id) {
  return static_cast<Orvane::Widget_Group*>(_findTyped(id, Orvane::WT_GROUP));
}

Orvane::Widget_ScrollableGroup* Screen_ScrollGroup::_findScrollable(int id) {
  return static_cast<Orvane::Widget_ScrollableGroup*>(_findTyped(id, Orvane::WT_SCROLLABLE_GROUP));
}

void Screen_ScrollGroup::_setupWidgets(int tabCount, Orvane::Vector2& rowStep) {
  // On this path, and when a row marker is missing, rowStep is left as the caller passed it, so it
  // needs a value beforehand.
  if (mIsTransitionScreen) return;
  if (tabCount > kMaxTabs) {
    Orvane::Logger::printf(kScreenScrollGroupTag, Orvane::Logger::ERROR, "%d tabs asked for, %d made\n",
                           tabCount, kMaxTabs);
    // With 49 tabs the last button id is 749, just below the label template at 750.
    tabCount = kMaxTabs;
  }
  if (Orvane::Widget* area = _findWidget(W_ScrollArea)) {
    _layOutFrame(area);
    _createTabs(tabCount, area);
  }
  Orvane::Widget* rowTop = _findWidget(W_RowTop);
  Orvane::Widget* rowBottom = _findWidget(W_RowBottom);
  if (rowTop == nullptr || rowBottom == nullptr) return;
  const float spacing = secondStoryline() ? kRowSpacingSecondStoryline : kRowSpacing;
  // The distance runs from the top of one marker to the bottom of the other, plus a gap: edges at
  // 100 and 200 give a step of 118, or 130 in the second storyline.
  rowStep = Orvane::Vector2(0, (bottomEdge(*rowBottom) - topEdge(*rowTop)) * spacing);
}

void Screen_ScrollGroup::_layOutFrame(Orvane::Widget* area) {
  const Orvane::Vector2 a = area->mBaseSize;
  Orvane::Widget* top = _findWidget(W_TopBar);
  Orvane::Widget* left = _findWidget(W_LeftBar);
  Orvane::Widget* bottom = _findWidget(W_BottomBar);
  Orvane::Widget* right = _findWidget(W_RightBar);
  const bool second = secondStoryline();
  // The left bar's width sets the frame's thickness. For an area of 800 x 400 and a left bar 20
  // wide, the first storyline gets side bars of 20 x 400 and top and bottom bars of 800 x 20. In
  // the second storyline the left bar becomes 20 x 402 and the right one 404 high at its own
  // width, the bottom bar keeps its height and the top bar is left alone.
  if (left != nullptr) {
    const float b = left->mBaseSize.x;
    left->setBaseSize(Orvane::Vector2(b, second ? 1.005f * a.y : a.y));
    if (right != nullptr)
      right->setBaseSize(second ? Orvane::Vector2(right->mBaseSize.x, 1.01f * a.y) : Orvane::Vector2(b, a.y));
    if (bottom != nullptr) bottom->setBaseSize(Orvane::Vector2(a.x, second ? bottom->mBaseSize.y : b));
    if (top != nullptr && !second) top->setBaseSize(Orvane::Vector2(a.x, b));
  }
  Orvane::Widget* header = _findWidget(W_Header);
  if (header != nullptr && top != nullptr) {
    const float barHeight = top->getSize().y;
    const float headerHeight = header->getSize().y;
    const Orvane::Vector2 at = top->getLocalPosition();
    // Under a visible bar the header's top edge meets the bar's bottom edge; a hidden bar leaves
    // no gap, and the two top edges coincide. With the bar at y = 50, 20 high, and a header 60
    // high, that is y = 90 or y = 70.
    const float y =
        top->mVisible ? at.y + (barHeight + headerHeight) / 2 : at.y + (headerHeight - barHeight) / 2;
    header->setLocalPosition(Orvane::Vector2(at.x, y));
  }
  Orvane::Widget* footer = _findWidget(W_Footer);
  if (footer == nullptr || bottom == nullptr) return;
  const Orvane::Vector2 at = bottom->getLocalPosition();
  // Half the summed heights makes the footer's lower edge touch the bar's upper edge; 0.4 lets the
  // two overlap.
  const float share = second ? 0.4f : 0.5f;
  // Worked out while the footer's base height is still positive, because the last step of this
  // method negates it.
  footer->setLocalPosition(Orvane::Vector2(at.x, at.y - share * (bottom->getSize().y + footer->getSize().y)));
  if (second && header != nullptr) {
    const Orvane::Vector2 headerAt = header->getLocalPosition();
    // Lowers y by two per cent, for example from 200 to 196, after the header has been placed
    // against the top bar.
    header->setLocalPosition(Orvane::Vector2(headerAt.x, headerAt.y * 0.98f));
  }
  // Drawn upside down.
  footer->setBaseSize(Orvane::Vector2(footer->mBaseSize.x, -footer->mBaseSize.y));
}

void Screen_ScrollGroup::_createTabs(int tabCount, Orvane::Widget* area) {
  Orvane::Widget_PushButton* button = _findButton(W_TabButton);
  Orvane::Widget_Label* label = _findLabel(W_TabLabel);
  Orvane::Widget_Group* group = _findGroup(W_TabGroup);
  Orvane::Vector2 step(0, 0);
  if (button != nullptr) {
    const Orvane::Vector2 size = button->getSize();
    const Orvane::Vector2 areaSize = area->getSize();
    // Lines the button's left edge up with the area's and lets it overlap the area slightly. For a
    // button 40 high the centre lies 19 above the area's top edge, so its bottom edge reaches 1
    // below it.
    const Orvane::Vector2 target(area->getLocalPosition().x - areaSize.x / 2 + size.x / 2,
                                 topEdge(*area) - kTabRaise * size.y);
    const Orvane::Vector2 moved = target - button->getLocalPosition();
    button->applyPositionOffset(moved);
    // Moved by the same amount, so the label keeps its place relative to the button.
    if (label != nullptr) label->applyPositionOffset(moved);
    // One button width per tab sets the copies side by side.
    step = Orvane::Vector2(size.x, 0);
  }
  // The plain lookup comes first because this widget is optional: _findLabel alone would log its
  // absence as an error.
  if (mWidgetMgr->getWidget(W_TabColour) != nullptr)
    if (Orvane::Widget_Label* colour = _findLabel(W_TabColour)) mTabColour = colour->mBGColor;
  for (int i = 0; i < tabCount; ++i) {
    // A tab beyond the supplied names gets an empty caption instead of reading past the vector.
    const std::string name = i < static_cast<int>(mTabNames.size()) ? mTabNames[i] : std::string();
    if (group != nullptr) {
      // The group starts empty at the template's place; _finalizeTab moves and resizes it around
      // its rows.
      auto* copy = new Orvane::Widget_Group(W_TabGroup + 1 + i, group->getLocalPosition(), group->mBaseSize);
      copy->setLayer(group->getLayer());
      mWidgetMgr->addWidget(copy, 0);
    }
    if (button != nullptr)
      mWidgetMgr->addWidget(ScreenSettings::copyAndFormatButton(button, W_TabButton + 1 + i, i, step, name,
                                                                "", "", false, true),
                            0);
    if (label == nullptr) continue;
    Orvane::Widget_Label* copy =
        ScreenSettings::copyAndFormatLabel(label, W_TabLabel + 1 + i, i, step, name, "", false, false, true);
    copy->mVisible = false;
    mWidgetMgr->addWidget(copy, 1);
  }
}

// rows maps each row widget to its tab index. The tabs must exist already, since _finalizeTab
// looks up the group made for each index.
void Screen_ScrollGroup::_finalizeWidgets(int tabCount, const std::map<Orvane::Widget*, int>& rows) {
  // These widgets are only patterns to copy from or measure, so they are hidden once that work is
  // done.
  for (int id : kHiddenTemplates)
    if (Orvane::Widget* widget = mWidgetMgr->getWidget(id)) widget->mVisible = false;
  Orvane::Widget* area = tabCount > 0 ? _findWidget(W_ScrollArea) : nullptr;
  if (area != nullptr)
    for (int i = 0; i < std::min(tabCount, kMaxTabs); ++i) _finalizeTab(i, area, rows);
  // Rows of no usable tab still go to the manager, which owns them from here on.
  for (const auto& row : rows) mWidgetMgr->addWidget(row.first, 2);
}

// Row edges are measured from the scroll area's top edge, so a list that fits stays as laid out.
void Screen_ScrollGroup::_finalizeTab(int tab, Orvane::Widget* area,
                                      const std::map<Orvane::Widget*, int>& rows) {
  Orvane::Widget_Group* group = _findGroup(W_TabGroup + 1 + tab);
  // The rows of such a tab are not lost: the caller still hands them to the manager.
  if (group == nullptr) return;
  const Orvane::Vector2 areaSize = area->getSize();
  const float areaTop = topEdge(*area);
  // Starting from the area's own extent keeps the group at least as tall as the area. With an area
  // 400 high and rows ending at 900, the group is centred 450 below the area's top, and the margin
  // makes it 990 high. Rows ending at 300 leave it at exactly 400, and nothing scrolls.
  float bottom = areaSize.y;
  float top = 0;
  for (const auto& row : rows) {
    if (row.second != tab) continue;
    bottom = std::max(bottom, bottomEdge(*row.first) - areaTop);
    top = std::min(top, topEdge(*row.first) - areaTop);
  }
  const bool scrolls = bottom > areaSize.y;
  group->setLocalPosition(Orvane::Vector2(area->getLocalPosition().x, areaTop + (bottom + top) / 2));
  group->setBaseSize(Orvane::Vector2(areaSize.x, (bottom - top) * (scrolls ? kScrollingGroupMargin : 1.0f)));
  for (const auto& row : rows)
    if (row.second == tab) group->addWidget(row.first);
  // It spans the whole screen width but only the area's height.
  auto* scroller =
      new Orvane::Widget_ScrollableGroup(W_ScrollFirst + 1 + tab, area->getLocalPosition(),
                                         Orvane::Vector2(Orvane::ScreenCoord::sScreenSize.x, areaSize.y));
  scroller->setGroup(group);
  // Vertical movement is allowed for the snap and withdrawn afterwards if the rows fit, so a short
  // list is positioned like a long one and then locked.
  scroller->setDirectionMask(Orvane::Vector2(0, 1));
  scroller->snapTo(Orvane::Vector2(0, -1));
  if (!scrolls) scroller->setDirectionMask(Orvane::Vector2(0, 0));
  mWidgetMgr->addWidget(scroller, 0);
}

void Screen_ScrollGroup::_updateTabs() {
  if (mTabCount < 0) return;
  // The same cap as in _setupWidgets, so no tab is looked up that was never made.
  const int tabs = std::min(mTabCount, kMaxTabs);
  if (tabs > 0 && (mCurrentTab < 0 || mCurrentTab >= tabs)) {
    Orvane::Logger::printf(kScreenScrollGroupTag, Orvane::Logger::ERROR, "tab %d of %d: showing the first\n",
                           mCurrentTab, tabs);
    mCurrentTab = 0;
  }
  Orvane::Widget_PushButton* selected = _findButton(W_SelectedTab);
  Orvane::Widget_PushButton* unselected = _findButton(W_UnselectedTab);
  for (int i = 0; i < tabs; ++i) {
    const bool current = i == mCurrentTab;
    // The look is copied from one of two pattern buttons, so switching tabs changes no widget ids.
    Orvane::Widget_PushButton* look = current ? selected : unselected;
    Orvane::Widget_PushButton* button = _findButton(W_TabButton + 1 + i);
    if (button != nullptr && look != nullptr) {
      button->mTexture = look->mTexture;
      // Has to follow the texture change, so that the tile is applied to the new texture.
      button->_applyTile();
      button->mTextColor = look->mTextColor;
      button->mTextHilightColor = look->mTextHilightColor;
    }
    // Group and scroller are switched together: hiding the rows alone would leave the other tabs'
    // scrollers enabled over the same area.
    if (Orvane::Widget_Group* group = _findGroup(W_TabGroup + 1 + i)) group->setVisible(current);
    if (Orvane::Widget_ScrollableGroup* scroller = _findScrollable(W_ScrollFirst + 1 + i))
      scroller->setEnabled(current);
  }
}

void Screen_ScrollGroup::_readyTransition() {
  mFadeTimer = kFadeLength;
  for (Orvane::Widget* widget = mWidgetMgr->_firstWidget(); widget != nullptr;
       widget = mWidgetMgr->_nextWidget(widget)) {
    if (widget->getWidgetNameAsInt() < kFirstFadedId) continue;
    // The colours are stored before they are cleared. Calling this again while the widgets are
    // still transparent would store transparent as their own colour, and they would never
    // reappear.
    auto& remembered = mRememberedColours[widget];
    if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON) {
      auto* button = static_cast<Orvane::Widget_PushButton*>(widget);
      remembered = std::make_pair(button->mColor, button->mTextColor);
      button->mColor = kTransparent;
      button->mTextColor = kTransparent;
    } else if (widget->mWidgetType == Orvane::WT_LABEL) {
      auto* label = static_cast<Orvane::Widget_Label*>(widget);
      remembered = std::make_pair(label->mBGColor, label->mTextColor);
      if (drawsBackground(*label, label->mBGColor)) label->mBGColor = kTransparent;
      label->mTextColor = kTransparent;
    } else {
      // Only a placeholder, because _applyFade changes just buttons and labels.
      remembered = std::make_pair(kOpaqueBlack, kOpaqueBlack);
    }
  }
}

void Screen_ScrollGroup::update(float elapsedSeconds, bool isTopScreen) {
  mClock += elapsedSeconds;
  mWidgetMgr->update(elapsedSeconds);
  // Until the curve has arrived the jiggles are updated with a null curve.
  ScreenSettings::updateJiggles(mJiggles, elapsedSeconds, mWidgetMgr, mCurveLoaded ? mCurve.get() : nullptr);
  // Back on top without having left: the next screen never came, or went without a back key.
  if (mIsTransitionScreen && mPushedNext && isTopScreen && !mClosing) {
    Orvane::Logger::printf(kScreenScrollGroupTag, Orvane::Logger::ERROR,
                           "screen %d is not above the in-between screen: closing\n", mNextScreen);
    backKeyPressed();
  }
  _updateFade(elapsedSeconds);
}

void Screen_ScrollGroup::_updateFade(float elapsedSeconds) {
  // A timer at zero means no fade is running, so each action below happens once per start of the
  // timer.
  if (mFadeTimer <= 0) return;
  const float before = mFadeTimer;
  const float after = before - elapsedSeconds;
  mFadeTimer = after;
  // Kept as it was at the start of the step, because _openNextScreen can set mClosing through
  // backKeyPressed.
  const bool closing = mClosing;
  const float fractionBefore = fadeFraction(before, closing);
  const float fractionAfter = fadeFraction(after, closing);
  // While time remains, an opening in-between screen pushes the list at once and a closing list
  // pops at once. An opening list and a closing in-between screen let the fade run to its end.
  if (after > 0) {
    if (mIsTransitionScreen && !closing) {
      // Cleared before the call, because _openNextScreen may fall back to backKeyPressed, which
      // starts the timer again; clearing it afterwards would cancel that closing.
      mFadeTimer = 0;
      _openNextScreen();
    } else if (!mIsTransitionScreen && closing) {
      // Once: a second pop would take the screen beneath too.
      mFadeTimer = 0;
      // Lifted before the pop so that the level beneath draws again as soon as it is uncovered.
      _setLevelDrawPause(false);
      Orvane::ScreenManager::popScreen(false);
      Orvane::ScreenManager::commitScreenChanges();
    }
  } else {
    mFadeTimer = 0;
    if (closing) {
      // Popping the last screen would leave an empty stack, so the chapter select is opened
      // instead.
      if (Orvane::ScreenManager::getScreenCount() <= 1) {
        ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
      } else {
        Orvane::ScreenManager::popScreen(false);
        Orvane::ScreenManager::commitScreenChanges();
      }
    }
  }
  // The colours are rewritten only when the clamped fraction moves, which skips the part of the
  // fade where it stays at 1.
  if (fractionAfter != fractionBefore) _applyFade(fractionAfter);
}

// A level under the list need not draw while the list covers it, nor a result popup update or
// draw.
void Screen_ScrollGroup::_setLevelDrawPause(bool paused) {
  if (Orvane::GameScreen* game = Orvane::ScreenManager::getScreenWithName(ST_Game))
    static_cast<Screen_Game*>(game)->setIsDrawPause(paused);
  Screen_Popup::setCovered(paused);
}

void Screen_ScrollGroup::_openNextScreen() {
  if (mNextScreen <= 0) {
    Orvane::Logger::printf(kScreenScrollGroupTag, Orvane::Logger::ERROR,
                           "no \"NextScreen\" to open: closing\n");
    backKeyPressed();
    return;
  }
  // Lets update notice that this screen is on top again although the list was pushed.
  mPushedNext = true;
  _setLevelDrawPause(true);
  Orvane::PropertyList keys;
  keys.setValueForKey("CurrentTabValue", Orvane::Property(mCurrentTab));
  Orvane::ScreenManager::pushScreen(static_cast<unsigned int>(mNextScreen), keys);
  Orvane::ScreenManager::commitScreenChanges();
}

void Screen_ScrollGroup::_applyFade(float fraction) {
  for (const auto& entry : mRememberedColours) {
    Orvane::Widget* widget = entry.first;
    const Orvane::Color& first = entry.second.first;
    const Orvane::Color& second = entry.second.second;
    if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON) {
      auto* button = static_cast<Orvane::Widget_PushButton*>(widget);
      // Each step starts from the remembered colour and not the current one, so rounding does not
      // add up and a fraction of 0 restores the original exactly.
      button->mColor = blend(first, mFadeColour, fraction);
      button->mTextColor = blend(second, mFadeColour, fraction);
    } else if (widget->mWidgetType == Orvane::WT_LABEL) {
      auto* label = static_cast<Orvane::Widget_Label*>(widget);
      label->mTextColor = blend(second, mFadeColour, fraction);
      // Tested on the remembered background, since the current one may be halfway through the
      // fade.
      if (drawsBackground(*label, first)) label->mBGColor = blend(first, mFadeColour, fraction);
    }
  }
}

void Screen_ScrollGroup::draw(int layer) {
  if (layer != DL_Background) _drawWidgets();
}

void Screen_ScrollGroup::backKeyPressed() {
  // A second press would refill the timer and start the closing again.
  if (mLeaving) return;
  mLeaving = true;
  mFadeTimer = kFadeLength;
  mClosing = true;
  // The list passes the key on to the in-between screen, whose own call ends here, so the two do
  // not call each other in turn.
  if (mIsTransitionScreen) return;
  if (Orvane::GameScreen* between = Orvane::ScreenManager::getScreenWithName(ST_ScrollGroup))
    between->backKeyPressed();
}

}  // namespace Zelvo
