// A developer screen that steps through every achievement of the achievement manager (0 next,
// 1 previous, both wrapping), shows its title (4), icon (5) and both descriptions (6, 7), and
// raises its unlock notification (3), shown for 10 s while the screen is open. Nothing stays
// earned: every achievement's progress is cleared right after the notification and on leaving.
#pragma once

#include <cstddef>
#include <string>

#include "screens/QSScreen.h"

namespace Orvane {
class Widget_Label;
}

namespace Zelvo {

class Screen_AchievementsTest : public QSScreen {
public:
  enum WidgetId {
    W_Next = 0,
    W_Previous = 1,
    W_Back = 2,
    W_Unlock = 3,
    W_Title = 4,
    W_Icon = 5,
    W_PreEarned = 6,
    W_Earned = 7
  };
  static constexpr float kNotificationSeconds = 10.0f;
  static constexpr float kDefaultNotificationSeconds = 3.0f;
  static constexpr float kDescriptionScale = 0.7f;
  static const char* const kLayout;

  Screen_AchievementsTest();

  void loadPropertyList(const Orvane::PropertyList& /*list*/) override {}
  void enter() override;
  void exit() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  void backKeyPressed() override;

  // Position in the manager's table.
  size_t mCurrent;
  Orvane::Widget_Label* mTitle;
  Orvane::Widget_Label* mIcon;
  Orvane::Widget_Label* mPreEarned;
  Orvane::Widget_Label* mEarned;
  bool mLeaving;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  void _step(bool forward);
  void _updateUIForCurrentAchievement();
  // Label 6's font at the description scale, wrapped to the width of target.
  void _showDescription(Orvane::Widget_Label* target, const std::string& key);
};

}  // namespace Zelvo
