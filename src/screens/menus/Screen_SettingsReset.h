// The reset confirmation, on the settings backdrop: the player presses the buttons 30, 31 and 32
// in the order of RESET_ORDER (four presses), confirms in a yes/no dialogue, and the game database
// is replaced by the shipped one, the achievements cleared and the social network logged out; when
// the shell cannot replace it nothing is reset and a notice says so. A wrong press starts the
// order again. Pressed buttons bounce along the bounce curve.
#pragma once

#include <map>

#include "Animation/Curve.h"
#include "Containers/SharedPtr.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"

namespace Zelvo {

class Screen_SettingsReset : public QSScreen, public Orvane::MessageReceiver {
public:
  enum WidgetId { W_FirstOrderButton = 30, W_Back = 100, W_Instructions = 200, W_SecondText = 201 };
  enum DialogueId { DI_Confirm = 0, DI_Notice = 1, DI_Failed = 2 };
  static const int kOrderLength = 4;
  static const int RESET_ORDER[kOrderLength];
  static const int kClickSoundGroup = 10;
  static const int kWrongSoundGroup = 12;
  static const int kWrongSoundIndex = 1;
  static constexpr float kPressLength = 0.4f;
  static const char* const kCurvePath;

  Screen_SettingsReset();
  ~Screen_SettingsReset() override;

  void enter() override;
  // Pulls the cloud copy when sync is on (as stored after a reset).
  void exit() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void backKeyPressed() override;
  // Touches go on to the screens beneath.
  bool consumesInput() override { return false; }
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  bool messageRx(const Orvane::Message& message) override;

  // Correct presses so far, 0..3 between presses.
  int mCorrectPresses;
  // Seconds since each pressed button's last press, up to kPressLength.
  std::map<int, float> mPressTimers;
  Orvane::SharedPtr<Orvane::Curve> mCurve;
  bool mCurveLoaded;
  bool mLeaving;
  // The shell's answer to the last reset request: true only when the new database is in place.
  bool mDatabaseReset = false;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  void _curveLoadCallback(void* params);
  void _orderPressed(int index);
  void _bouncePressedButtons(float elapsedSeconds);
  void _resetGame();
};

}  // namespace Zelvo
