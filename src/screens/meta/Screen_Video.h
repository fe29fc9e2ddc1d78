// The live cut-scene: the shell plays one movie in its own view over the game's surface while
// this screen draws a black backdrop and the skip prompt. Two taps skip; the end of the movie or
// a skip replaces the whole stack with the screen named when the screen was opened. The screen
// owns its three widgets (through the widget manager) and talks to the shell only by message.
#pragma once

#include <string>

#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"

namespace Zelvo {

class Screen_Video : public QSScreen, public Orvane::MessageReceiver {
public:
  enum WidgetId { W_Canvas = 0, W_Backdrop = 1, W_Prompt = 2 };

  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kHoldSeconds = 2.0f;
  // T / 0.3 in the slides, kept as the single-precision constant.
  static constexpr float kSlideRate = 3.3333333f;
  static constexpr float kPromptBand = 0.075f;

  Screen_Video();

  void enter() override;
  void exit() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void handleFocus(Orvane::Widget*, Orvane::FocusEvent) override {}
  bool messageRx(const Orvane::Message& message) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  void _buildUI();
  void playMovie(std::string url);
  void progressToNextScreen(void* unused);

  std::string mNextLevelName;
  int mPackIndex;
  std::string mMovieURL;
  bool mPromptShown;
  float mShrinkHeight;
  float mShrinkTarget;
  bool mSlideInRunning;
  float mSlideInTime;
  bool mSlideOutRunning;
  float mSlideOutTime;
  bool mHoldRunning;
  float mHoldTime;
  // -1 until a NextScreen key arrives: then the movie leads to the chapter select.
  int mNextScreen;
  bool mResumeAllowed;
  // Set by the first move on: a skip and the movie's end during the fade lead on once.
  bool mLeaving = false;

private:
  void _sendAnimationEvent(const char* action);
  void _setPromptVisible(bool visible);
  void _stepPrompt(float elapsedSeconds);
};

}  // namespace Zelvo
