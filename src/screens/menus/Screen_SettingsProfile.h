// The account screen, on the settings backdrop: a column of rows (reset, social log-out, microblog
// log-in, the cloud-sync switch, the posting switch) that the shell's answers open and the
// player's taps close, each with a fade and a shrink while the rows below close the gap. A row's
// timer is its state: 0 open, -1 closed, (0, 1] closing, -2 closed for good. Only a closed row
// opens and only an open one closes.
#pragma once

#include <utility>
#include <vector>

#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"

namespace Orvane {
class Widget_Toggle;
}  // namespace Orvane

namespace Zelvo {

class Screen_SettingsProfile : public QSScreen, public Orvane::MessageReceiver {
public:
  enum WidgetId {
    W_Back = 100,
    W_Reset = 110,
    W_FacebookLogout = 120,
    W_Twitter = 125,
    W_CloudRow = 129,
    W_CloudToggle = 130,
    W_CloudLabel = 132,
    W_CloudText = 133,
    W_PostsRow = 139,
    W_PostsToggle = 140,
    W_PostsLabel = 142,
    W_PostsText = 143,
    W_Unused = 1000,
    W_DevUnlink = 1001
  };
  static constexpr float kOpen = 0.0f;
  static constexpr float kClosed = -1.0f;
  static constexpr float kClosing = 1.0f;
  static constexpr float kClosedForGood = -2.0f;

  Screen_SettingsProfile();

  void enter() override;
  // Pulls the cloud copy when sync is on, so a switch made here takes effect on leaving.
  void exit() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void backKeyPressed() override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  bool messageRx(const Orvane::Message& message) override;

  // Steps the closing rows by dt and stacks the rows under the first one.
  void _updateWidgetsUsingTimer(float elapsedSeconds);

  // In screen order; built once the layout is there.
  std::vector<std::pair<Orvane::Widget*, float> > mRows;
  bool mLeaving;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  void _updateCloudButton();
  void _updateFacebookPostsToggle();
  // Moves the row of widget id found in state from to state to; false when there is none.
  bool _changeRow(int widgetId, float from, float to);
  void _openRow(int widgetId);
  void _closeRow(int widgetId);
  // Null when absent or not a toggle.
  Orvane::Widget_Toggle* _toggle(int widgetId);
  void _setToggle(int widgetId, bool on);
  void _groupMembers(int groupId, int firstMember);
};

}  // namespace Zelvo
