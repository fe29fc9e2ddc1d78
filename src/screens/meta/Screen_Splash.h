// The logos before the title: "/Zelvo/Splash/splash_logo_<n>.png" from n = 0 on, each faded in
// over a second, held a little over two and faded out over one, in label 10 of its layout. The
// first number without a file ends the run and opens the title screen with the "FirstLaunch" the
// splash was given. Taps, the back key and messages change nothing.
#pragma once

#include <string>

#include "screens/QSScreen.h"

namespace Zelvo {

class Screen_Splash : public QSScreen {
public:
  enum WidgetId { W_Logo = 10 };
  static constexpr float kFadeLength = 1.0f;
  static constexpr float kHoldLength = 2.0f;

  Screen_Splash();
  ~Screen_Splash() override;

  void loadPropertyList(const Orvane::PropertyList& list) override;
  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;

  static std::string logoPath(int index);

  bool mFirstLaunch;
  float mHoldTimer;
  float mFadeTimer;
  int mLogoIndex;
  bool mFadingIn;
  bool mFadingOut;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  void _checkLogoFiles(int index);
  void _fileExistsCallback(void* result);
  void _nextScreen();
  // Label 10's colour multiplier, when the layout has the label.
  void _setLogoFade(float fade);

  bool mNextScreenDue;
  Orvane::SharedPtr<Screen_Splash*> mGuard;
};

}  // namespace Zelvo
