// The shared vocabulary of animations, their tracks and the animation manager: playback and blend
// modes, event bits, the record listeners receive, and the tags that pick a node-track channel.
#pragma once

namespace Orvane {

class Animation;

enum AnimationPlaybackMode { APM_PlayOnce = 0, APM_Loop = 1, APM_PingPong = 2 };

// Override sets a target to weight times the curve value; additive adds it.
enum AnimationBlendMode { ABM_Override = 0, ABM_Additive = 1 };

enum AnimationEventType {
  AET_Began = 1,
  AET_Paused = 2,
  AET_Stopped = 4,
  AET_Looped = 8,
  AET_Finished = 16,
  AET_Marker = 32
};

struct AnimationCallbackParameters {
  Animation* animation;
  int markerValue;  // -1 for every event but markers
  AnimationEventType event;
};

// Tags selecting the NodeAnimationTrack::loadCurve overload.
struct NodeTrackLocalPos {};
struct NodeTrackLocalAngle {};
struct NodeTrackLocalScale {};

}  // namespace Orvane
