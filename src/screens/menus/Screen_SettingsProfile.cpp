/*
 * Keeps the profile screen's rows stacked as they open and close. mRows pairs each row's widget
 * with a timer: a positive value counts down the closing animation, and the other states are
 * marked by fixed values. Each step turns the timers into scales and places every row after the
 * first by the scaled heights above it. Only the reset row begins open; the answers to queries
 * sent after loading open the others, and taps on the login rows close them again.
 */
#include "screens/menus/Screen_SettingsProfile.h"

#include <algorithm>
#include <cmath>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/menus/Screen_Settings.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

namespace {
const float kRussianWrap = 0.7f;
// The gap under each row, as a share of the screen height.
const float kRowGap = 0.01f;
const int kGroupMemberCount = 4;

bool isGroup(const Orvane::Widget* widget) {
  return widget->mWidgetType == Orvane::WT_GROUP;
}

// A group shows, hides and moves its members with it.
void show(Orvane::Widget* widget, bool visible) {
  if (isGroup(widget))
    static_cast<Orvane::Widget_Group*>(widget)->setVisible(visible);
  else
    widget->mVisible = visible;
}

void place(Orvane::Widget* widget, const Orvane::Vector2& position) {
  if (isGroup(widget))
    static_cast<Orvane::Widget_Group*>(widget)->setLocalPosition(position);
  else
    widget->setLocalPosition(position);
}

// The first half second fades the row from white to clear, the second shrinks it along a sine.
void stepClosing(Orvane::Widget* widget, float& timer, float elapsedSeconds) {
  // The exact comparison works because _closeRow stores this very value and the first real step
  // moves it on. Disabling the widget stops further taps and brings in the disabled colours faded
  // below.
  if (timer == Screen_SettingsProfile::kClosing) widget->setEnabled(false);
  const float t = timer - elapsedSeconds;
  // A count that lands on exactly 0 or -1 would read as open or closed again.
  timer = t > 0 ? t : Screen_SettingsProfile::kClosedForGood;
  // With 0.75 left g is 0.5 and c is 127; from 0.5 down c is 0 and the button is fully clear.
  const float g = (t - 0.5f) * 2.0f;
  const int c = g <= 0 ? 0 : g >= 1 ? 255 : static_cast<int>(g * 255.0f);
  if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON) {
    auto* button = static_cast<Orvane::Widget_PushButton*>(widget);
    button->mDisabledColor = Orvane::Color(c, c, c, c);
    button->mDisabledTextColor = Orvane::Color(c, c, c, c);
  }
  const float halfTurn = static_cast<float>(M_PI);
  const float a = 2.0f * t;
  // At 0.5 left the angle is a quarter turn and the scale 1, at 0.25 it is 0 and the scale 0.5.
  // The last step always lands on scale 0, which matters because a row closed for good is not
  // scaled again.
  const float angle = a <= 0 ? -halfTurn / 2 : -halfTurn / 2 + halfTurn * std::min(a, 1.0f);
  const float u = std::sin(angle) * 0.5f + 0.5f;
  widget->setLocalScale(Orvane::Vector2(u, u));
}

// Half the row's height plus its gap, both at the row's present scale.
float halfStep(const Orvane::Widget* widget) {
  // A row 100 high at scale 1 on a screen 1000 high gives 50 + 10 = 60, so two such rows lie 120
  // apart. At scale 0 both parts vanish and the row takes no room.
  const float height = widget->mBaseSize.y * widget->getWorldScale().y;
  return height / 2 + kRowGap * Orvane::ScreenCoord::sScreenSize.y * widget->getLocalScale().y;
}
}  // namespace

Screen_SettingsProfile::Screen_SettingsProfile()
    : QSScreen(ST_SettingsProfile), MessageReceiver(MSG_CATEGORY_GAME), mLeaving(false) {}

void Screen_SettingsProfile::enter() {
  _buildUI();
}

void Screen_SettingsProfile::_buildUI() {
  _loadLayout(layoutPath("SettingsProfile", ""));
}

void Screen_SettingsProfile::exit() {
  // Read on the way out, so the pull follows the setting as the player leaves it.
  if (GameSettings::getCloudSyncSetting()) Screen_Settings::_broadcast(MSG_PULL_CLOUD_PLAYER_DATA);
}

// Relies on the layout numbering a row's four members in sequence from firstMember. Missing
// members are passed over, and a missing or different group widget leaves them ungrouped.
void Screen_SettingsProfile::_groupMembers(int groupId, int firstMember) {
  Orvane::Widget* group = mWidgetMgr->getWidget(groupId);
  if (group == nullptr || !isGroup(group)) return;
  for (int id = firstMember; id < firstMember + kGroupMemberCount; ++id) {
    Orvane::Widget* member = mWidgetMgr->getWidget(id);
    if (member != nullptr) static_cast<Orvane::Widget_Group*>(group)->addWidget(member);
  }
}

void Screen_SettingsProfile::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  const float wrap = Orvane::TextManager::mCurrentLanguage == Orvane::RUSSIAN ? kRussianWrap : 1.0f;
  for (int id : {W_CloudText, W_PostsText}) {
    Orvane::Widget* label = Screen_Settings::_widgetOfType(mWidgetMgr, id, Orvane::WT_LABEL);
    if (label != nullptr) ScreenSettings::wrapTextInLabel(static_cast<Orvane::Widget_Label*>(label), wrap);
  }
  // The grouping must come before the first timer step, which hides the closed rows and has to
  // take their members along.
  _groupMembers(W_CloudRow, W_CloudToggle);
  _groupMembers(W_PostsRow, W_PostsToggle);
  // The order here is the order down the screen, and the first row found anchors the rest.
  const struct {
    int id;
    float timer;
  } rows[] = {{W_Reset, kOpen},
              {W_FacebookLogout, kClosed},
              {W_Twitter, kClosed},
              {W_CloudRow, kClosed},
              {W_PostsRow, kClosed}};
  // The entries point at widgets of the layout just loaded, so none from an earlier load may
  // remain.
  mRows.clear();
  for (const auto& row : rows) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(row.id);
    if (widget != nullptr) mRows.emplace_back(widget, row.timer);
  }
  // A step of no time hides and places the rows at once, while update holds its own steps back
  // until the transition is over.
  _updateWidgetsUsingTimer(0);
  for (int id : {W_Unused, W_DevUnlink}) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget != nullptr) widget->mVisible = false;
  }
  // The queries come last because their answers open rows through mRows, which must be filled by
  // then.
  for (int id :
       {MSG_QUERY_CLOUD_AVAILABLE, MSG_DEV_QUERY_LINKED, MSG_QUERY_FACEBOOK_LOGIN, MSG_QUERY_TWITTER_LOGIN})
    Screen_Settings::_broadcast(id);
}

void Screen_SettingsProfile::_updateWidgetsUsingTimer(float elapsedSeconds) {
  Orvane::Vector2 position;
  for (size_t i = 0; i < mRows.size(); ++i) {
    Orvane::Widget* widget = mRows[i].first;
    float& timer = mRows[i].second;
    // The first row's position is only read, so it stays where the layout put it.
    if (i == 0) position = widget->getLocalPosition();
    if (timer > 0) {
      // Scaled before the heights are taken below, so the rows underneath close up in the same
      // step.
      stepClosing(widget, timer, elapsedSeconds);
    } else if (timer == kClosed) {
      widget->setLocalScale(Orvane::Vector2(0, 0));
      show(widget, false);
    } else if (timer == kOpen) {
      widget->setLocalScale(Orvane::Vector2(1, 1));
      show(widget, true);
    }
    if (i > 0) {
      // The distance between two rows is the lower half step of the upper one plus the upper half
      // step of this one.
      position.y += halfStep(widget);
      place(widget, position);
    }
    position.y += halfStep(widget);
  }
}

void Screen_SettingsProfile::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
  // Held during a transition, so that a closing row does not run out before the screen has
  // settled.
  if (!Orvane::ScreenManager::isTransitioning()) _updateWidgetsUsingTimer(elapsedSeconds);
}

void Screen_SettingsProfile::draw(int layer) {
  if (layer != DL_Background) _drawWidgets();
}

void Screen_SettingsProfile::backKeyPressed() {
  if (mLeaving) return;
  mLeaving = true;
  ScreenSettings::goSettings(false, Orvane::PropertyList());
}

bool Screen_SettingsProfile::_changeRow(int widgetId, float from, float to) {
  for (auto& row : mRows) {
    // A row in any state but the expected one is left alone, so a repeated answer does not disturb
    // an open row, nor does one revive a row that is closing or closed for good.
    if (row.first->getWidgetNameAsInt() != widgetId || row.second != from) continue;
    row.second = to;
    return true;
  }
  return false;
}

void Screen_SettingsProfile::_openRow(int widgetId) {
  if (_changeRow(widgetId, kClosed, kOpen)) _updateWidgetsUsingTimer(0);
}

void Screen_SettingsProfile::_closeRow(int widgetId) {
  _changeRow(widgetId, kOpen, kClosing);
}

Orvane::Widget_Toggle* Screen_SettingsProfile::_toggle(int widgetId) {
  return static_cast<Orvane::Widget_Toggle*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, widgetId, Orvane::WT_TOGGLE));
}

void Screen_SettingsProfile::_setToggle(int widgetId, bool on) {
  Orvane::Widget_Toggle* toggle = _toggle(widgetId);
  if (toggle != nullptr) toggle->mOn = on;
}

void Screen_SettingsProfile::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                         Orvane::Widget*) {
  switch (widgetId) {
    case W_Back:
      backKeyPressed();
      return;
    case W_Reset:
      ScreenSettings::goSettingsReset(true);
      return;
    case W_FacebookLogout:
      Screen_Settings::_broadcast(MSG_FACEBOOK_LOGOUT);
      // A negative value also keeps the posts row shut when a later login answer arrives, as
      // messageRx opens it only from 0 up.
      GameSettings::setAllowFacebookPublishing(-1);
      _closeRow(W_FacebookLogout);
      _closeRow(W_PostsRow);
      return;
    case W_Twitter:
      Screen_Settings::_broadcast(MSG_TWITTER_LOGIN_TOGGLE);
      _closeRow(W_Twitter);
      return;
    case W_CloudToggle:
      // The cloud switch takes its new state from the event, while the posts switch below flips
      // the stored setting.
      GameSettings::setCloudSyncSetting(ret.flag);
      _updateCloudButton();
      return;
    case W_PostsToggle:
      // Both 0 and a negative value turn into 1; only 1 turns into 0.
      GameSettings::setAllowFacebookPublishing(GameSettings::getAllowFacebookPublishing() != 1 ? 1 : 0);
      _updateFacebookPostsToggle();
      return;
    case W_DevUnlink:
      Screen_Settings::_broadcast(MSG_DEV_UNLINK);
      return;
    default:
      return;
  }
}

namespace {
// A missing key counts as no, the same as any value but 1.
bool answeredOne(const Orvane::Message& message, const char* key) {
  const Orvane::Property* value = message.mProperties.getValueForKey(key);
  return value != nullptr && value->asInt() == 1;
}
}  // namespace

// Only positive answers change anything: a negative one neither closes a row nor hides a widget,
// yet it still counts as handled.
bool Screen_SettingsProfile::messageRx(const Orvane::Message& message) {
  switch (message.mId) {
    case MSG_DEV_LINK_STATE:
      if (answeredOne(message, KEY_LOGGED_IN)) {
        Orvane::Widget* unlink = mWidgetMgr->getWidget(W_DevUnlink);
        if (unlink != nullptr) unlink->mVisible = true;
      }
      return true;
    case MSG_TWITTER_LOGIN_STATE:
      if (answeredOne(message, KEY_IS_LOGGED_IN_TWITTER)) _openRow(W_Twitter);
      return true;
    case MSG_FACEBOOK_LOGIN_STATE:
      if (answeredOne(message, KEY_IS_LOGGED_IN)) {
        _openRow(W_FacebookLogout);
        const int allow = GameSettings::getAllowFacebookPublishing();
        if (allow >= 0) {
          _openRow(W_PostsRow);
          // The toggle is set before its label is refreshed, because the label's text and side are
          // taken from the toggle.
          _setToggle(W_PostsToggle, allow == 1);
          _updateFacebookPostsToggle();
        }
      }
      return true;
    case MSG_CLOUD_AVAILABILITY:
      if (answeredOne(message, KEY_ICLOUD_AVAILABLE)) {
        _openRow(W_CloudRow);
        _setToggle(W_CloudToggle, GameSettings::getCloudSyncSetting());
        _updateCloudButton();
      }
      return true;
    default:
      return false;
  }
}

void Screen_SettingsProfile::_updateCloudButton() {
  Screen_Settings::_updateToggleLabel(mWidgetMgr, _toggle(W_CloudToggle), W_CloudLabel);
}

void Screen_SettingsProfile::_updateFacebookPostsToggle() {
  Screen_Settings::_updateToggleLabel(mWidgetMgr, _toggle(W_PostsToggle), W_PostsLabel);
}

}  // namespace Zelvo
