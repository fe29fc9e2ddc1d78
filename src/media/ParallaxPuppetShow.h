// Plays a puppet-show file: named sprites and skeletal puppets placed at depths in a y-up world,
// seen through an orthographic camera, with a timeline of camera moves (or camera curves),
// full-screen transitions, element animations and tint changes. The depth is both the element's
// parallax factor and the source of its drawing layer. The show owns its camera, controller,
// batch, elements, their animations and the running transition; the owner may hand it a
// soundtrack, which the show plays, pauses, resumes and stops.
#pragma once

#include <libxml/tree.h>

#include <map>
#include <string>

#include "Animation/AnimationManager.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Camera.h"
#include "Graphics/CameraController.h"
#include "Graphics/Color.h"
#include "Graphics/SpriteBatch.h"
#include "Math/Vector2.h"
#include "SceneGraph/DrawableNode.h"
#include "ScreenManagement/Transition.h"
#include "Sound/SoundEffectInstance.h"
#include "Utilities/PropertyList.h"

namespace Zelvo {

class ParallaxPuppetShow {
public:
  enum ElementType { ET_Sprite = 0, ET_Skeleton = 1 };
  enum TransitionType { TT_Wipe = 0, TT_Fade = 1, TT_Block = 2 };

  struct ShowElement {
    // An Orvane::Sprite or Orvane::Skeleton as type says; null when nothing could be made.
    Orvane::DrawableNode* object;
    Orvane::AnimationManager* animations;
    int type;
    float depth;
    int layerBias;
  };
  struct CameraMove {
    Orvane::Vector2 startPos;
    Orvane::Vector2 endPos;
    // Negative: keep the camera's size.
    float startWidth;
    float endWidth;
    float duration;
  };
  struct TransitionData {
    int type;
    float duration;
    Orvane::PropertyList properties;
  };
  struct AnimationCue {
    std::string elementName;
    std::string animationName;
  };
  struct ColorCue {
    std::string elementName;
    Orvane::Color color;
  };

  ParallaxPuppetShow();
  ~ParallaxPuppetShow();
  ParallaxPuppetShow(const ParallaxPuppetShow&) = delete;
  ParallaxPuppetShow& operator=(const ParallaxPuppetShow&) = delete;

  void init(const std::string& path);
  // Deferred until the file and everything it loads have arrived.
  void start();
  // False while loaded and not playing (not started yet, or stopped after the Duration).
  bool update(float dt);
  void draw();
  // Both act on the soundtrack only.
  void pause();
  void resume();

  static int _stringToElementType(const std::string& text);
  static int _stringToTransitionType(const std::string& text);
  void _gotXmlFile(void* params);
  void _skeletonLoaded(void* params);
  void _doneLoading();
  void _fireCameraMoves(float previous, float now);
  void _fireTransitions(float previous, float now);
  void _fireAnimationCues(float previous, float now);
  void _fireColorCues(float previous, float now);

  bool mLoaded;
  bool mStartRequested;
  float mTime;
  bool mPlaying;
  Orvane::Camera mCamera;
  Orvane::CameraController mCameraController;
  Orvane::AnimationManager* mCameraAnimations;
  float mCameraCurveX;
  float mCameraCurveY;
  float mCameraCurveHeight;
  Orvane::SpriteBatch mSpriteBatch;
  std::multimap<std::string, ShowElement> mElements;
  std::multimap<float, CameraMove> mCameraMoves;
  std::multimap<float, TransitionData> mTransitions;
  std::multimap<float, AnimationCue> mAnimationCues;
  std::multimap<float, ColorCue> mColorCues;
  Orvane::Transition* mCurrentTransition;
  float mDuration;
  int mPendingLoads;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mSoundtrack;

private:
  void _loadFromXml(const std::string& path);
  void _clearScene();
  void _startNow();
  // The readers of the file's sections; an entry missing a required attribute is skipped.
  void _readScene(xmlNode* scene);
  void _readElement(xmlNode* element);
  void _readSprite(xmlNode* element, const std::string& name, ShowElement& show);
  void _readCameraMoves(xmlNode* section);
  void _readTransitions(xmlNode* section);
  void _readChoreography(xmlNode* section);
  void _readElementAnimation(xmlNode* entry);
  void _readAnimationCues(xmlNode* section);
  void _readColorCues(xmlNode* section);
  // The first element of that name, or end.
  std::multimap<std::string, ShowElement>::iterator _findElement(const std::string& name);

  Orvane::SharedPtr<ParallaxPuppetShow*> mSelf;
};

}  // namespace Zelvo
