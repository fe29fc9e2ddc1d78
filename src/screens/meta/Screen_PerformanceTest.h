// The frame-rate check over a running level: after a warm-up second it measures 4-second windows
// of the frames the stack is given (the level below keeps running), drops the two longest frames,
// and steps the graphics quality down (4, then 2, then 1) until the rest average more than 25
// frames a second. It stores the chosen quality ("Graphics", 0 when even 1 fails) and whether the
// device keeps the high frame rate ("TargetFramerate") in Settings, then opens the hub. It shows a
// progress bar (0), a status line (1) and the running rate (2); the back key does not stop it.
#pragma once

#include <string>

#include "screens/QSScreen.h"

namespace Zelvo {

class Screen_PerformanceTest : public QSScreen {
public:
  enum WidgetId { W_Progress = 0, W_Status = 1, W_Rate = 2 };
  static constexpr float kWarmUpSeconds = 1.0f;
  static constexpr float kWindowSeconds = 4.0f;
  static constexpr int kDroppedFrames = 2;
  static constexpr float kPassRate = 25.0f;
  static constexpr float kHighRateWhileMeasuring = 45.0f;
  static constexpr float kHighRateStored = 35.0f;
  static constexpr int kFirstLevel = 4;

  Screen_PerformanceTest();

  void loadPropertyList(const Orvane::PropertyList& /*list*/) override {}
  void enter() override;
  void exit() override {}
  void beingStacked() override {}
  void regainedTop() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void backKeyPressed() override;

  // The platform memory class of a quality level: 64 x 2^(level - 1).
  static int memoryClassOfLevel(int level);

  float mWindowTime;
  int mWindowFrames;
  int mLevel;
  bool mWarmedUp;
  bool mDone;
  bool mReady;
  bool mEnded;
  float mLongest;
  float mSecondLongest;
  bool mLeaving;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  void _onPerformanceTestEnded();
  void _clearWindow();
  void _noteFrame(float elapsedSeconds);
  // Shows the window's progress and running rate.
  void _showProgress();
  // Decides on a full window: pass, fail at level 1, or the next level down.
  void _evaluate();
  void _finish();
  void _stepDown();
  // The platform's memory class and flags word, then the level's graphics rebuilt for it.
  static void _applyMemoryClass(int memoryClass);
  void _setLabel(int id, const std::string& text);
  static void _storeSetting(const char* name, int value);
};

}  // namespace Zelvo
