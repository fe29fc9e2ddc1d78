// The credits: the layout's credit lines, the application's version (asked of the shell and put
// into label 200's placeholder) and four link buttons whose pages the shell opens by number. The
// first frame of each visit earns "ACH_DEDODO_CHINA". The back button (50) or the back key leads
// back to the settings screen over the settings backdrop.
#pragma once

#include <string>

#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"

namespace Zelvo {

class Screen_Credits : public QSScreen, public Orvane::MessageReceiver {
public:
  enum WidgetId {
    W_Back = 50,
    W_Version = 200,
    W_Terms = 300,
    W_Privacy = 301,
    W_FittedFirst = 400,
    W_Support = 402,
    W_Home = 404,
    W_FittedLast = 404
  };
  // The version line's buffer, terminator included.
  static const size_t kVersionBufferSize = 128;

  Screen_Credits();

  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  // Never consumes: the version answer reaches the receivers after this screen too.
  bool messageRx(const Orvane::Message& message) override;
  void backKeyPressed() override;

  // The line with its first "%s" replaced by the version, cut to fit the buffer without splitting a
  // character. The line is the text table's, so it is never used as a format.
  static std::string versionLine(const std::string& line, const std::string& version);

  bool mAchievementReported;
  bool mLeaving;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
};

}  // namespace Zelvo
