// The level-result popup: an alternative results screen over the in-game screen. Its layout's
// decoration, captions and score counters come down into place and count up, the earned stars
// pop, the buttons slide in from their side; beside the results stands a scene chosen by
// storyline and level kind (the running character, the tube of the second storyline with its
// drifting actors, or the balloons of bonus levels). Replay and next level hand back to the
// in-game screen after the widgets have left; the other buttons navigate away.
//
// Owned here: the balloons, the balloon string, the wind ribbons and the render buffer. The
// character, the bird and the results actor belong to the character manager and stay there; the
// evil agent is removed from it when the popup goes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/Particles/RibbonParticleSet.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"
#include "screens/ingame/Screen_Results.h"

namespace Orvane {
class Node;
class SkeletonActor;
class SoundEffectInstance;
}  // namespace Orvane

namespace Zelvo {

class SeaweedStrand;

class Screen_Popup : public Screen_Results {
public:
  enum AnimationType { AT_Slide = 0, AT_Pop = 1, AT_ColourFade = 2, AT_CountUp = 3, AT_Wobble = 4 };

  struct AnimationInformation {
    float timer = 0;
    float delay = 0;
    float duration = 1.25f;
    bool animatingIn = true;
    Orvane::Vector2 home;
    Orvane::Vector2 offset;
    float peak = 0;
    float wobblePeriod = 0;
    float wobbleFrequency = 0;
    float wobbleAmplitude = 0;
    int countTarget = 0;
    int countRate = 0;
    Orvane::Color colour = Orvane::Color(0, 0, 0, 255);
    std::vector<AnimationType> kinds;
  };

  static const float INTRO_DURATION;
  static const Orvane::Vector2 TUBE_TILE_SPEED;
  static const Orvane::Vector2 TUBE_TILE_SPEED_VROON;
  static const Orvane::Vector2 MOVE_DIRECTION;

  Screen_Popup();
  ~Screen_Popup() override;

  void enter() override;
  void exit() override;
  void recreateGraphicsContext() override;
  void beingStacked() override;
  void regainedTop() override;
  void update(float dt, bool isTop) override;
  void draw(int pass) override;
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void backKeyPressed() override;
  void accelerometerChanged(float, float, float) override {}
  void handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  // The screens that cover a popup on the stack (the lists, the collectibles) switch its updates
  // and drawing off while they do.
  static void setCovered(bool covered);

  void _animateWidgetsOut(const Orvane::Vector2& direction);
  // The like count as the label shows it (10K, 1.5M), after `text` when that is not empty.
  void _updateFacebookLikeLabel(const std::string& text);
  void _hideLikeAndEnlargenLikeLabel();

  // Scene (Screen_PopupScene.cpp).
  void _setupRenderBuffer(int width, int height);
  void _addWindParticles();
  void _gotSE(void* params);
  void _animationEventCallback(void* params);
  void _animationEventCallbackEvilAgent(void* params);
  void _animationEventCallbackBird(void* params);
  void _animationEventCallbackZelvoresults(void* params);
  void _animationEventCallbackVroon(void* params);
  void _animationEventCallbackBloatle(void* params);

  // Results.
  int mScoreStars;
  int mScoreTime;
  int mScoreOverflow;
  bool mIsBonus;
  bool mIsSecret;
  std::string mCollectibleID;
  std::string mEvilAgentName;
  Orvane::Vector2 mTextureTile;
  std::map<Orvane::Widget*, AnimationInformation> mWidgetAnimations;
  // Switched off by the screens that cover this one from button 303, on when they leave.
  bool mDrawEnabled;
  bool mUpdateEnabled;
  // The like label's text; no widget of the shipped layouts shows it.
  std::string mLikeLabelText;
  bool mBackKeyUsed;

  // Scene.
  Orvane::SkeletonActor* mCharacter;
  Orvane::SkeletonActor* mBalloon;
  Orvane::SkeletonActor* mBloatle;
  SeaweedStrand* mBalloonString;
  Orvane::Node* mStringBone;
  float mBalloonTimer;
  Orvane::SharedPtr<Orvane::RenderTexture2D> mRenderBuffer;
  Orvane::SkeletonActor* mEvilAgent;
  Orvane::SkeletonActor* mBird;
  Orvane::SkeletonActor* mResultsActor;
  bool mTubeMode;
  Orvane::Widget* mTubeLabel;
  std::vector<Orvane::Vector2> mTubeTiles;
  std::vector<int> mTubeTileKinds;
  Orvane::Widget* mTubeTileWidgetA;
  Orvane::Widget* mTubeTileWidgetB;
  bool mTapPlaying;
  bool mWindEnabled;
  Orvane::RibbonParticleSet<10>* mWindRibbons;
  Orvane::SharedPtr<Orvane::Texture> mWindTexture;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mWindSound;
  float mLastFrameTime;

protected:
  void _finishedLoadingWidgets(void* result) override;
  void _queueOwnFacebookActions() override;
  void _likesArrived(bool counted) override;
  void _likeSucceeded() override;

private:
  void _buildUI();

  // Set-up of the loaded layout.
  void _setUpStarsAndCaptions();
  void _setUpBackground();
  void _buildRecords();
  void _setUpCollectibleButton();
  void _setUpChallenge();
  void _buildButtonRecords();
  void _armRecords();

  // The frame (Screen_PopupAnimation.cpp).
  void _updateWidgetRecords(float dt);
  void _applyTimedKinds(Orvane::Widget* widget, const AnimationInformation& record, float p);
  void _applyOpenKinds(Orvane::Widget* widget, const AnimationInformation& record);

  // Scene steps (Screen_PopupScene.cpp).
  void _setUpScene();
  void _setUpWind();
  void _requestWindSound();
  void _prepareTubeTiles();
  void _prepareBalloons();
  void _prepareActors();
  void _stepTubeTiles();
  void _stepScene(float dt);
  void _stepWind(float dt);
  void _driftWithTube(Orvane::SkeletonActor* actor, float step);
  void _drawTubeTiles();
  void _drawActors();
  void _drawBalloons();
  void _tapScene();
  void _runOut();
  void _releaseScene();
  void _refreshManagedActors();
  void _registerOn(Orvane::SkeletonActor* actor, void (Screen_Popup::*callback)(void*));
  void _unregisterFrom(Orvane::SkeletonActor* actor);
  Orvane::Vector2 _balloonAreaSize() const;
};

}  // namespace Zelvo
