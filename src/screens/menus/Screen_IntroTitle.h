// The first screen of every run. While it shows, it brings up the sound system and the game fonts
// and fades in the warning picture (label 10, swapped for the current language's own picture when
// one exists), holds it, and hands over: to the intro-story film on the first launch, else to the
// main menu, which it enters within the same frame. It has no buttons and ignores the back key.
#pragma once

#include <string>

#include "screens/QSScreen.h"
#include "Text/Language.h"

namespace Orvane {
class Widget_Label;
}  // namespace Orvane

namespace Zelvo {

class Screen_IntroTitle : public QSScreen {
public:
  enum WidgetId { W_Warning = 10 };
  static constexpr float kFadeLength = 1.0f;
  static constexpr float kHoldLength = 4.0f;

  Screen_IntroTitle();
  ~Screen_IntroTitle() override;

  void loadPropertyList(const Orvane::PropertyList& list) override;
  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;

  // "/Zelvo/Textures/warning_" + the language's code + ".webp"; empty for simplified Chinese,
  // whose picture is the layout's own.
  static std::string localizedWarningPath(Orvane::Language language);
  // The sound list, volumes, subtitles and voice-over mapping; a level played alone needs them too.
  static void setUpSound();

  float mFadeTimer;
  bool mFading;
  bool mHolding;
  float mHoldTimer;
  bool mFirstLaunch;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  void _fileExistsCallback(void* params);
  void _setWarningFade(float fade);
  // Destroys this screen on the main-menu path: nothing of it may be touched afterwards.
  void _leave();
  // Null when the layout has no label 10.
  Orvane::Widget_Label* _warningLabel();

  Orvane::SharedPtr<Screen_IntroTitle*> mGuard;
};

}  // namespace Zelvo
