// A developer screen that shows one skeleton actor of SKELETON_ACTORS at a time (8 previous,
// 9 next, wrapping) and plays its animations: 0 next, 1 previous, 6 again, 7 pause or resume,
// once or looped (toggle 3) and with or without cross-fade (toggle 4); label 5 names the
// animation. The screen owns its camera and controller for its life and its actor from enter to
// exit; the first actor stands where the in-game character would, later ones at plain scale.
#pragma once

#include <cstddef>

#include "Math/Vector2.h"
#include "screens/QSScreen.h"

namespace Orvane {
class Camera;
class CameraController;
class SkeletonActor;
class Widget_Label;
class Widget_Toggle;
}  // namespace Orvane

namespace Zelvo {

class Screen_AnimationTest : public QSScreen {
public:
  enum WidgetId {
    W_NextAnimation = 0,
    W_PreviousAnimation = 1,
    W_Back = 2,
    W_Loop = 3,
    W_CrossFade = 4,
    W_AnimationName = 5,
    W_Replay = 6,
    W_Pause = 7,
    W_PreviousActor = 8,
    W_NextActor = 9,
    W_Stripe = 501,
    W_FirstInGame = 502,
    W_LastInGame = 505
  };
  // The kinds of _playAnimation besides replaying.
  enum PlayKind { PK_Next = 0, PK_Previous = 1, PK_Replay = 6 };
  struct ActorFiles {
    const char* skeleton;
    const char* animations;
  };
  static constexpr size_t kActorCount = 11;
  static const ActorFiles SKELETON_ACTORS[kActorCount];
  static constexpr int kMusicGroup = 2;
  static constexpr int kActorLayer = 9;
  static constexpr float kEnteringScale = 0.18f;
  static const char* const kLayout;

  Screen_AnimationTest();
  ~Screen_AnimationTest() override;

  // "CameraSize" (its height; the width follows the screen) and "CameraPos" set the camera.
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void enter() override;
  void exit() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  void backKeyPressed() override;

  Orvane::Camera* mCamera;
  Orvane::CameraController* mCameraController;
  Orvane::SkeletonActor* mActor;
  unsigned mActorIndex;
  Orvane::Widget_Label* mAnimationName;
  Orvane::Widget_Toggle* mLoop;
  Orvane::Widget_Toggle* mCrossFade;
  bool mLeaving;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  // A new actor of the current entry, not yet placed.
  void _loadCurrentActor();
  // Where the in-game character stands: a little below the middle, by its world offset.
  Orvane::Vector2 _characterPosition() const;
  // No animation, muted until one plays, no props.
  void _clearActor();
  void _reloadCurrentActor();
  void _playAnimation(int kind);
  void _togglePause();
  void _showInGameWidgets(bool inGame);
};

}  // namespace Zelvo
