// The menus' shared backdrop: it stays at the bottom of the stack while the player moves between
// menus, draws beneath every screen above it (layer 0), starts the storyline's menu music, and can
// scroll the tiled textures of its labels in one direction with an eased speed.
#pragma once

#include <map>

#include "Math/Vector2.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"

namespace Zelvo {

class Screen_MenuBackground : public QSScreen, public Orvane::MessageReceiver {
public:
  struct AnimationInfo {
    // Non-zero keeps this widget still.
    int halted;
    float timeLeft;
    float speed;
  };

  static const int kMusicGroupFirstStoryline = 1;
  static const int kMusicGroupSecondStoryline = 5;
  static constexpr float kDefaultSpeed = 2.0f;

  Screen_MenuBackground();

  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  // "AnimateDirection" and "AnimateDuration" together start a full-speed scroll.
  void loadPropertyList(const Orvane::PropertyList& list) override;
  bool messageRx(const Orvane::Message& /*message*/) override { return false; }

  // Scrolls every label for duration seconds; asked before the layout is there, it runs once the
  // layout arrives.
  void animate(const Orvane::Vector2& direction, float duration, bool fullSpeedStart);
  // The share of full speed with timeLeft of the scroll to go: without fullSpeedStart it rises
  // over the first half and falls over the second, with it it falls over the whole duration.
  static float speedFactor(float timeLeft, float duration, bool fullSpeedStart);

  std::map<Orvane::Widget*, AnimationInfo> mAnimations;
  Orvane::Vector2 mDirection;
  float mDuration;
  bool mFullSpeedStart;
  bool mPending;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _scroll(Orvane::Widget* widget, AnimationInfo& info, float elapsedSeconds);
};

}  // namespace Zelvo
