// A named, timed set of tracks with its own clock: speed, playback mode and loop count, optional
// snapping to whole frames, markers, and loop and finish events. Each update advances the clock and
// applies every track with a weight and a blend mode, so that the AnimationManager can cross-fade two
// animations. The animation owns its tracks; its manager owns it.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "Animation/AnimationCueAnimationTrack.h"
#include "Animation/AnimationTypes.h"
#include "Animation/NodeAnimationTrack.h"
#include "Animation/NumericAnimationTrack.h"
#include "Animation/SkeletonActorCueAnimationTrack.h"
#include "Animation/SpriteAnimationTrack.h"
#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"

namespace Orvane {

class AnimationManager;
class SkeletonNodeLookup;

class Animation {
public:
  struct Marker {
    float time;
    int value;
  };

  Animation(std::string name, AnimationManager* manager);
  // A deep copy of every track, with no loops done and no markers hit.
  Animation(const Animation& other);
  ~Animation();
  Animation& operator=(const Animation&) = delete;

  // Each takes ownership, binds the track to this animation and raises the length to the track's.
  void addNumericTrack(NumericAnimationTrack* track);
  void addNodeTrack(NodeAnimationTrack* track);
  void addSpriteTrack(SpriteAnimationTrack* track);
  void addAnimationCueTrack(AnimationCueAnimationTrack* track);
  void addSkeletonActorCueTrack(SkeletonActorCueAnimationTrack* track);
  // Markers at equal times fire in the order they were added.
  void addMarker(float time, int value);

  // loops: the number of repeats after the first pass; -1 repeats for ever.
  void play(AnimationPlaybackMode mode, float offset, int loops, AnimationBlendMode blend);
  void play();
  void pause();
  // Advances the clock when playing and applies the tracks either way; returns the event bits
  // (AET_Looped, AET_Finished, AET_Marker) of the step.
  int update(float dt, float weight, bool flip);
  void applyTracks(float weight, bool flip);
  // Takes the clock and settings of other (not its tracks or markers).
  void copyProperties(const Animation& other);
  void raiseLength(float length);

  // An "Animation" element of an Animations file, its tracks bound to the skeleton's nodes by name.
  static Animation* createAnimationFromXmlNode(xmlNode* node, SkeletonNodeLookup* skeleton);

  const std::string& getName() const { return mName; }
  float getLength() const { return mLength; }
  float getTime() const { return mTime; }
  float getAppliedTime() const { return mAppliedTime; }
  bool isPlaying() const { return mPlaying; }
  bool isForward() const { return mForward; }
  int getLoopsDone() const { return mLoopsDone; }
  int getLoopsRemaining() const { return mLoopsRemaining; }
  const std::vector<int>& getHitMarkers() const { return mHitMarkers; }
  AnimationBlendMode getBlendMode() const { return mBlendMode; }
  void setBlendMode(AnimationBlendMode blend) { mBlendMode = blend; }
  AnimationPlaybackMode getPlaybackMode() const { return mPlaybackMode; }
  float getSpeed() const { return mSpeed; }
  void setSpeed(float speed) { mSpeed = speed; }
  float getFps() const { return mFps; }
  void setFps(float fps) { mFps = fps; }
  bool getForceFPS() const { return mForceFPS; }
  void setForceFPS(bool force) { mForceFPS = force; }
  bool areSpriteTracksMuted() const { return mSpriteTracksMuted; }
  void setSpriteTracksMuted(bool muted) { mSpriteTracksMuted = muted; }
  const SharedPtr<Callback>& getEventCallback() const { return mEventCallback; }
  void setEventCallback(const SharedPtr<Callback>& callback) { mEventCallback = callback; }
  AnimationManager* getManager() const { return mManager; }
  void setManager(AnimationManager* manager) { mManager = manager; }
  const std::vector<NumericAnimationTrack*>& getNumericTracks() const { return mNumericTracks; }
  const std::vector<NodeAnimationTrack*>& getNodeTracks() const { return mNodeTracks; }
  const std::vector<SpriteAnimationTrack*>& getSpriteTracks() const { return mSpriteTracks; }

private:
  int _checkTime();
  // Looping back to the start: counts the loop and rewinds the event tracks.
  int _loop();
  int _finish();
  void _rewindEventTracks();
  void _notify(AnimationEventType event, int value);
  static void _readNodeTrack(Animation* animation, xmlNode* element, SkeletonNodeLookup* skeleton);
  static void _readSpriteTrack(Animation* animation, xmlNode* element, SkeletonNodeLookup* skeleton);

  std::string mName;
  std::vector<NumericAnimationTrack*> mNumericTracks;
  std::vector<NodeAnimationTrack*> mNodeTracks;
  std::vector<SpriteAnimationTrack*> mSpriteTracks;
  std::vector<AnimationCueAnimationTrack*> mAnimationCueTracks;
  std::vector<SkeletonActorCueAnimationTrack*> mSkeletonActorCueTracks;
  std::vector<Marker> mMarkers;
  SharedPtr<Callback> mEventCallback;
  AnimationManager* mManager;
  AnimationBlendMode mBlendMode;
  AnimationPlaybackMode mPlaybackMode;
  float mLength;
  float mTime;
  float mAppliedTime;
  float mSpeed;
  float mFps;
  int mLoopsDone;
  int mLoopsRemaining;
  int mMarkerCount;
  int mLastHitMarker;
  std::vector<int> mHitMarkers;
  bool mPlaying;
  bool mForward;
  bool mSpriteTracksMuted;
  bool mForceFPS;
};

}  // namespace Orvane
