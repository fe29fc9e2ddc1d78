// The achievements gallery (500): every achievement of the achievement manager as an image
// button, three to a row under the chapter titles. Unearned ones are dark with a "?", earned ones
// not yet looked at carry a "new" badge; a tap opens the detail dialogue (ID 20), whose yes starts
// the achievement's level three frames later. Opened only over the in-between screen (525).
//
// The buttons are clones of hidden templates; the widget manager owns them, and mSelectedButton
// points into the base's mRows.
#pragma once

#include <map>
#include <string>

#include "ScreenManagement/MessageReceiver.h"
#include "screens/meta/Screen_ScrollGroup.h"
#include "Utilities/Achievement.h"

namespace Zelvo {

class Screen_Achievements : public Screen_ScrollGroup, public Orvane::MessageReceiver {
public:
  enum WidgetId {
    W_Back = 150,
    W_PlatformView = 151,
    W_Header = 1000,
    W_Silent = 1100,
    W_Separator = 1500,
    W_FirstColumn = 2000,
    W_SecondColumn = 3000,
    W_ThirdColumn = 4000,
    W_NewBadge = 6000,
    W_HiddenWhenBuilt = 10000,
  };
  static const int kDetailDialogueId = 20;
  static const int kLaunchFrames = 3;
  static const char* const TAB_NAMES[1];
  static const char* const kLayout;

  Screen_Achievements();

  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  // The gallery reads no keys, not even the base's.
  void loadPropertyList(const Orvane::PropertyList& /*list*/) override {}
  void backKeyPressed() override;
  void handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  bool messageRx(const Orvane::Message& message) override;

  // A category 16 message; shared with the collectibles gallery.
  static void broadcast(int id, const Orvane::PropertyList& keys);
  static bool onTablet();
  // "/Zelvo/Textures/" + image with "_Detail" before its four-character extension.
  static std::string detailImagePath(const std::string& image);

  ButtonInfo* mSelectedButton;
  int mLaunchCountdown;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _addAchievement(int i, const Orvane::Achievement& achievement, const Orvane::Vector2& step,
                       std::map<Orvane::Widget*, int>& tab);
  void _addRowHead(int i, int row, const Orvane::Vector2& step, std::map<Orvane::Widget*, int>& tab);
  void _openDetail(int widgetId, ButtonInfo& entry);
  void _launchLevel();
};

}  // namespace Zelvo
