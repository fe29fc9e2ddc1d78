// One frame-by-frame animation of a sprite: frames cut from one ImageList atlas, each with its own
// offset, size, angle and colour, played once, looped or ping-ponged at a frame rate, with markers
// that fire at set times. Frames read from a sprite file wait as imports until the atlas is in.
#pragma once

#include <libxml/tree.h>

#include <map>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class SpriteAnimation {
public:
  enum PlaybackMode { PM_PLAY_ONCE = 0, PM_LOOP = 1, PM_PINGPONG = 2 };

  // Event bits of a step; 1 is the sprite's "started".
  static constexpr int EVENT_STARTED = 1;
  static constexpr int EVENT_FINISHED = 4;
  static constexpr int EVENT_LOOPED = 8;
  static constexpr int EVENT_MARKER = 32;

  // Frame slots one animation may hold; a file asking for more is cut there.
  static constexpr int MAX_FRAMES = 4096;

  struct AnimationFrame {
    Vector2 offset;  // of the frame's centre, in the sprite's local units
    Vector2 size;    // before the sprite's world scale
    float angle;     // relative to the sprite, radians
    Color color;
    SharedPtr<Texture> texture;  // the atlas region, for its UV rectangle
  };

  struct FrameImport {
    std::string imageName;  // texture base path + frame name
    Vector2 offset;
    Vector2 scale;
    float angle;
    Color color;
  };

  typedef int AnimationMarker;

  // result: the atlas load result of the texture manager.
  struct AnimationLoadedCallbackParameters {
    int result;
    SpriteAnimation* animation;
  };

  SpriteAnimation();
  // One frame showing the whole texture at size; the middle vectors are not used.
  SpriteAnimation(std::string name, SharedPtr<Texture> texture, Vector2, Vector2, Vector2 size);
  ~SpriteAnimation();

  // Reads an "Animation" element and asks for its atlas; loadCallback hears once how that went
  // (result 4 without asking when the element lacks a required attribute).
  void loadFromXML(xmlNode* animationElement, SharedPtr<Callback> loadCallback);
  static PlaybackMode _parsePlaybackMode(std::string text);

  // Returns the event bits of the step (0, EVENT_FINISHED, EVENT_LOOPED or EVENT_MARKER).
  int update(float dt, int& markerValue);
  void play(float offset);
  void play(float offset, PlaybackMode mode, int loops);
  void pause();
  void stop();
  // Replaces a marker at the same time; the next marker to fire is the first again.
  void addMarkerEvent(float time, int value);

  // Where and how large the current frame is drawn for an owner transform; nothing is written
  // without frames. screenSpace (y down) turns the frame's angle the other way.
  void projectCurrentFrame(const Vector2& position, float angle, const Vector2& scale, Vector2& outPosition,
                           float& outAngle, Vector2& outSize, Rect& outUVs, bool screenSpace) const;
  Vector2 getFrameSize() const;
  Color getCurrentFrameColor() const;

  const std::string& getName() const { return mName; }
  bool isPlaying() const { return mPlaying; }
  PlaybackMode getPlaybackMode() const { return mPlaybackMode; }
  void setPlaybackMode(PlaybackMode mode) { mPlaybackMode = mode; }
  int getCurrentFrameIndex() const { return mCurrentFrameIndex; }
  float getCurrentTime() const { return mCurrentTime; }
  float getDuration() const { return mDuration; }
  float getFps() const { return mFps; }
  float getSpeed() const { return mSpeed; }
  void setSpeed(float speed) { mSpeed = speed; }
  int getDirection() const { return mDirection; }
  int getLoopCount() const { return mLoopCount; }
  int getLoopsLeft() const { return mLoopsLeft; }
  const std::vector<AnimationFrame>& getFrames() const { return mFrames; }
  const SharedPtr<Texture>& getAtlasTexture() const { return mAtlasTexture; }

  void _loadedAtlas(void* params);

private:
  SpriteAnimation(const SpriteAnimation&) = delete;
  SpriteAnimation& operator=(const SpriteAnimation&) = delete;

  bool _readAttributes(xmlNode* element, std::string& atlas, std::string& basePath);
  void _readFrames(xmlNode* element, const std::string& basePath);
  bool _resolveFrame(const FrameImport& import);
  // The turn at either end of the animation; t is the time past the step.
  int _wrap(float& t, bool atEnd, float previousTime);
  void _setFrameFromTime();
  void _answerLoad(int result);

  std::string mName;
  bool mPlaying;
  PlaybackMode mPlaybackMode;
  float mFps;
  std::vector<AnimationFrame> mFrames;
  int mCurrentFrameIndex;
  float mCurrentTime;
  int mDirection;
  float mSpeed;
  float mDuration;
  int mLoopCount;
  int mLoopsLeft;
  SharedPtr<Texture> mAtlasTexture;
  std::map<float, AnimationMarker> mMarkers;
  std::map<float, AnimationMarker>::const_iterator mMarkerCursor;
  std::vector<FrameImport> mFrameImports;
  SharedPtr<Callback> mLoadCallback;
  std::string mAtlasName;
  // Cleared by the destructor, so an atlas that arrives later reaches nobody.
  SharedPtr<SpriteAnimation*> mSelf;
};

}  // namespace Orvane
