// A drawable node that shows one of its named frame animations at a time, at its world transform
// and tinted by its colour. The sprite owns its animations through shared handles (the current one
// may be a removed animation still held); the owner of the sprite sets its event callback.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/SpriteAnimation.h"
#include "Graphics/Textures/Texture.h"
#include "SceneGraph/DrawableNode.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class SpriteBatch;

class Sprite : public DrawableNode {
public:
  // result 1: done (also for a file that cannot be read: no animations); 4: not a sprite document.
  struct SpriteLoadedCallbackParameters {
    int result;
    Sprite* sprite;
  };

  // event: SpriteAnimation::EVENT_*; value: the marker's value, -1 for the other events.
  struct SpriteEventCallbackParameters {
    Sprite* sprite;
    SharedPtr<SpriteAnimation> animation;
    int event;
    int value;
  };

  Sprite(const std::string& name, Vector2 position, float angle, Vector2 scale, int kind);
  // Shows texture at size as a one-frame animation of animationName, current and not playing.
  Sprite(const std::string& name, SharedPtr<Texture> texture, Vector2 position, Vector2 size, float angle,
         std::string animationName, int kind);
  ~Sprite() override;

  // The callback hears exactly once, after the file was read and every atlas it names answered.
  void loadFromXML(const std::string& path, SharedPtr<Callback> callback);
  void loadAnimationsFromXML(const std::string& path);

  // Replaces an animation of the same name; the only animation of the set becomes current.
  SharedPtr<SpriteAnimation> addAnimation(SharedPtr<SpriteAnimation> animation);
  // Null for an unknown name, and the current animation stays.
  SharedPtr<SpriteAnimation> setAnimation(const std::string& name);
  SharedPtr<SpriteAnimation> getAnimation(const std::string& name) const;
  void removeAnimation(const std::string& name);
  SharedPtr<SpriteAnimation> playAnimation(const std::string& name);
  SharedPtr<SpriteAnimation> playAnimation(const std::string& name, float offset);
  SharedPtr<SpriteAnimation> playAnimation(const std::string& name, float offset,
                                           SpriteAnimation::PlaybackMode mode, int loops);

  void update(float dt);
  virtual void draw(SpriteBatch* batch);
  Vector2 getCurrentSize() const;

  bool isVisible() const { return mVisible; }
  void setVisible(bool visible) { mVisible = visible; }
  bool isScreenSpace() const { return mScreenSpace; }
  void setScreenSpace(bool screenSpace) { mScreenSpace = screenSpace; }
  const Color& getTint() const { return mTint; }
  void setTint(const Color& tint) { mTint = tint; }
  const SharedPtr<Callback>& getEventCallback() const { return mEventCallback; }
  void setEventCallback(const SharedPtr<Callback>& callback) { mEventCallback = callback; }
  const SharedPtr<SpriteAnimation>& getCurrentAnimation() const { return mCurrentAnimation; }
  const std::map<std::string, SharedPtr<SpriteAnimation> >& getAnimations() const { return mAnimations; }

  // The drawn colour: each channel tint x frame / 255, truncated.
  static Color tintedColor(const Color& tint, const Color& frame);

  void _animationFileRead(void* params);
  void _animationLoaded(void* params);

private:
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  template <typename Play>
  SharedPtr<SpriteAnimation> _play(const std::string& name, Play play);
  void _sendEvent(int event, int value);
  // One load share is done; the last one tells the load callback with result.
  void _finishLoad(int result);

  std::map<std::string, SharedPtr<SpriteAnimation> > mAnimations;
  SharedPtr<SpriteAnimation> mCurrentAnimation;
  // Animations whose atlas is still awaited, held here so that they die with the sprite.
  std::vector<SharedPtr<SpriteAnimation> > mLoadingAnimations;
  int mPendingLoads;
  SharedPtr<Callback> mLoadCallback;
  bool mVisible;
  bool mScreenSpace;
  Color mTint;
  SharedPtr<Callback> mEventCallback;
  // File reads keep a pointer to their property list until they answer.
  PropertyList mReadRequest;
  // Cleared by the destructor, so answers that arrive later reach nobody.
  SharedPtr<Sprite*> mSelf;
};

}  // namespace Orvane
