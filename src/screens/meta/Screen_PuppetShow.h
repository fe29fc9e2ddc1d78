// Plays one puppet-show file with an optional soundtrack: a first tap shows the skip prompt for
// two seconds, a tap while it is up skips, a drag pans the show's camera. At the end of the show
// or on a skip it moves on as the story state says (intro story, pack intro, or neither). The
// screen owns the show and holds the soundtrack instance the sound manager delivered.
#pragma once

#include <string>

#include "Containers/SharedPtr.h"
#include "media/ParallaxPuppetShow.h"
#include "screens/QSScreen.h"
#include "Sound/SoundEffectInstance.h"

namespace Zelvo {

class Screen_PuppetShow : public QSScreen {
public:
  enum WidgetId { W_Canvas = 0, W_Restart = 1, W_SkipPrompt = 3 };

  static constexpr float kPromptSeconds = 2.0f;
  static const char* const kIntroShow;

  Screen_PuppetShow();
  ~Screen_PuppetShow() override;

  void enter() override;
  void exit() override;
  void beingStacked() override;
  void regainedTop() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void backKeyPressed() override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  void _buildUI();
  void _fileExists(void* params);
  void _gotSoundtrack(void* params);

  ParallaxPuppetShow mShow;
  float mSkipTimer;
  bool mFinished;
  int mNextScreen;
  int mSoundtrackGroup;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mSoundtrack;
  bool mPackIntro;
  bool mIntroStory;
  std::string mLevelAfterPackIntro;
  bool mLeaving;

private:
  // Where the story state sends the player; some states stay on the show's last frame.
  void _leave();
  void _showPrompt(bool visible);

  Orvane::SharedPtr<Screen_PuppetShow*> mSelf;
};

}  // namespace Zelvo
