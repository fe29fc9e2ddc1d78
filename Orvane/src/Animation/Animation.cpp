/*
 * Moves a clip's clock over its tracks and markers and applies the tracks at the time reached.
 * update() scales the step by the speed, lets _checkTime() fire markers and deal with the clip's
 * ends, then calls applyTracks(). Events leave by two ways: at once through the clip's own
 * callback, and as the bit mask update() returns, with the marker values kept in mHitMarkers until
 * the next update. The clip owns its tracks. It can also be built from an XML element, whose node
 * and sprite names are looked up in a skeleton.
 */
#include "Animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Animation/SkeletonNodeLookup.h"
#include "IO/XML.h"
#include "SceneGraph/PCSNode.h"
#include "Utilities/Assert.h"

namespace Orvane {

namespace {

// Empties the list as well, so that no pointer to a deleted track stays behind.
template <typename T>
void deleteAll(std::vector<T*>& tracks) {
  for (T* track : tracks) delete track;
  tracks.clear();
}

// Each clip deletes its own tracks, so two clips must not share one: every track is cloned and the
// clone bound to the new owner.
template <typename T>
void copyAll(const std::vector<T*>& from, std::vector<T*>& to, Animation* owner) {
  to.reserve(from.size());
  for (const T* track : from) {
    T* copy = new T(*track);
    copy->setAnimation(owner);
    to.push_back(copy);
  }
}

// The type is tested first, because the children of an element also include text nodes, such as
// the white space between tags.
bool isElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// A missing attribute reads as an empty string. xmlGetProp hands out an allocated copy, which has
// to go back through xmlFree.
std::string textAttribute(xmlNode* element, const char* name) {
  xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::string();
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

float floatAttribute(xmlNode* element, const char* name) {
  return Property(textAttribute(element, name)).asFloat();
}

}  // namespace

Animation::Animation(std::string name, AnimationManager* manager)
    : mName(name),
      mManager(manager),
      mBlendMode(ABM_Override),
      mPlaybackMode(APM_PlayOnce),
      mLength(0.0f),
      mTime(0.0f),
      mAppliedTime(0.0f),
      mSpeed(1.0f),
      mFps(0.0f),
      mLoopsDone(0),
      mLoopsRemaining(0),
      mMarkerCount(0),
      mLastHitMarker(-1),
      mPlaying(false),
      mForward(true),
      mSpriteTracksMuted(false),
      mForceFPS(false) {}

// A deep copy that carries on from the source's time, direction and marker position. The count of
// finished loops starts at 0 again, and the list of hit markers starts empty.
Animation::Animation(const Animation& other)
    : mName(other.mName),
      mMarkers(other.mMarkers),
      mEventCallback(other.mEventCallback),
      mManager(other.mManager),
      mBlendMode(other.mBlendMode),
      mPlaybackMode(other.mPlaybackMode),
      mLength(other.mLength),
      mTime(other.mTime),
      mAppliedTime(other.mAppliedTime),
      mSpeed(other.mSpeed),
      mFps(other.mFps),
      mLoopsDone(0),
      mLoopsRemaining(other.mLoopsRemaining),
      mMarkerCount(other.mMarkerCount),
      mLastHitMarker(other.mLastHitMarker),
      mPlaying(other.mPlaying),
      mForward(other.mForward),
      mSpriteTracksMuted(other.mSpriteTracksMuted),
      mForceFPS(other.mForceFPS) {
  copyAll(other.mNumericTracks, mNumericTracks, this);
  copyAll(other.mNodeTracks, mNodeTracks, this);
  copyAll(other.mSpriteTracks, mSpriteTracks, this);
  copyAll(other.mAnimationCueTracks, mAnimationCueTracks, this);
  // These tracks are not bound to a clip, here or in addSkeletonActorCueTrack(), so copyAll() does
  // not fit them.
  for (const SkeletonActorCueAnimationTrack* track : other.mSkeletonActorCueTracks) {
    mSkeletonActorCueTracks.push_back(new SkeletonActorCueAnimationTrack(*track));
  }
  // One update passes a marker at most once, so room for every marker is enough to keep update()
  // from allocating.
  mHitMarkers.reserve(mMarkers.size());
}

Animation::~Animation() {
  deleteAll(mNumericTracks);
  deleteAll(mNodeTracks);
  deleteAll(mSpriteTracks);
  deleteAll(mAnimationCueTracks);
  deleteAll(mSkeletonActorCueTracks);
}

void Animation::raiseLength(float length) {
  if (length > mLength) mLength = length;
}

// Ownership passes to the clip, here and in the other add methods: the destructor deletes the
// track.
void Animation::addNumericTrack(NumericAnimationTrack* track) {
  track->setAnimation(this);
  mNumericTracks.push_back(track);
  raiseLength(track->getTrackLength());
}

void Animation::addNodeTrack(NodeAnimationTrack* track) {
  track->setAnimation(this);
  mNodeTracks.push_back(track);
  raiseLength(track->getTrackLength());
}

void Animation::addSpriteTrack(SpriteAnimationTrack* track) {
  track->setAnimation(this);
  mSpriteTracks.push_back(track);
  raiseLength(track->getTrackLength());
}

void Animation::addAnimationCueTrack(AnimationCueAnimationTrack* track) {
  track->setAnimation(this);
  mAnimationCueTracks.push_back(track);
  raiseLength(track->getTrackLength());
}

void Animation::addSkeletonActorCueTrack(SkeletonActorCueAnimationTrack* track) {
  mSkeletonActorCueTracks.push_back(track);
  raiseLength(track->getTrackLength());
}

// Keeps the markers sorted by time, which _checkTime() needs because it stops at the first marker
// not yet reached. A marker goes after those with the same time, so equal ones fire in the order
// they were added.
void Animation::addMarker(float time, int value) {
  std::vector<Marker>::iterator at = mMarkers.begin();
  while (at != mMarkers.end() && !(at->time > time)) ++at;
  Marker marker = {time, value};
  mMarkers.insert(at, marker);
  ++mMarkerCount;
  // Sized here so that an update never allocates.
  mHitMarkers.reserve(mMarkers.size());
}

// loops counts the repeats after the first pass: in loop mode, 2 gives three passes, 0 a single
// one, and a negative count repeats without end.
void Animation::play(AnimationPlaybackMode mode, float offset, int loops, AnimationBlendMode blend) {
  ORVANE_ASSERT(mode >= APM_PlayOnce && mode <= APM_PingPong, "known playback mode");
  ORVANE_ASSERT(blend == ABM_Override || blend == ABM_Additive, "known blend mode");
  mTime = offset;
  mPlaying = true;
  mBlendMode = blend;
  mPlaybackMode = mode;
  mLoopsRemaining = loops;
  // Rewound for any offset, so that the sprite animation due at the offset is the one started.
  _rewindEventTracks();
  // -1 stands for no marker passed yet; the next one due is at mLastHitMarker + 1.
  mLastHitMarker = -1;
  if (offset != 0.0f) {
    // A marker exactly at the offset is still ahead.
    while (mLastHitMarker + 1 < mMarkerCount && mMarkers[mLastHitMarker + 1].time < offset) ++mLastHitMarker;
    for (SpriteAnimationTrack* track : mSpriteTracks) track->apply(offset);
    // seek() just moves the place in the cue list, so cues before the offset are skipped and not
    // started.
    for (AnimationCueAnimationTrack* track : mAnimationCueTracks) track->seek(offset);
  }
  // Sent last, so that the callback finds the clip already at its offset.
  _notify(AET_Began, -1);
}

// Resumes from where the clip stands: time, loop count, markers and event tracks are left as they
// are, yet the callback hears AET_Began again.
void Animation::play() {
  mPlaying = true;
  _notify(AET_Began, -1);
}

void Animation::pause() {
  mPlaying = false;
  _notify(AET_Paused, -1);
}

// Returns the AET_Marker, AET_Looped and AET_Finished bits of this step. The values behind
// AET_Marker stay readable in mHitMarkers until the next call clears them.
int Animation::update(float dt, float weight, bool flip) {
  mHitMarkers.clear();
  int bits = 0;
  if (mPlaying) {
    dt *= mSpeed;
    mTime += mForward ? dt : -dt;
    bits = _checkTime();
    // With a forced frame rate the applied time drops to the start of its frame: at 10 frames per
    // second, 0.37 becomes 0.3. mTime keeps the fraction, so that small steps still add up to the
    // next frame.
    mAppliedTime = (mForceFPS && mFps > 0.0f) ? std::floor(mTime * mFps) / mFps : mTime;
  }
  // Runs while paused too, so the clip holds its pose and a changed fade weight still takes
  // effect.
  applyTracks(weight, flip);
  return bits;
}

// Fires the markers reached, then handles a clock that ran past either end. One call makes at most
// one wrap or turn: looping with a length of 1, a time of 2.5 becomes 1.5 and the next update
// wraps again.
int Animation::_checkTime() {
  int bits = 0;
  // A loop, because a long step can pass several markers. The index moves on before the callback
  // runs, and nothing fires on the way back of a ping-pong.
  while (mForward && mLastHitMarker + 1 < mMarkerCount && mTime >= mMarkers[mLastHitMarker + 1].time) {
    ++mLastHitMarker;
    const int value = mMarkers[mLastHitMarker].value;
    _notify(AET_Marker, value);
    mHitMarkers.push_back(value);
    bits |= AET_Marker;
  }
  // Strictly greater: a time exactly at the end still belongs to this pass.
  if (mTime > mLength) {
    if (mPlaybackMode == APM_PingPong) {
      // Reflects the overshoot at the end: with a length of 2, a time of 2.3 turns into 1.7. The
      // turn is not reported as a loop; that happens back at the start.
      mTime = mLength - (mTime - mLength);
      mForward = false;
      return bits;
    }
    if (mPlaybackMode == APM_Loop && mLoopsRemaining != 0) {
      // The overshoot is kept, 2.3 becoming 0.3 for a length of 2, so that repeated loops do not
      // drift.
      mTime -= mLength;
      // Makes every marker due again. Those inside the overshoot fire in the next update, since
      // this call's marker loop has already run.
      mLastHitMarker = -1;
      return bits | _loop();
    }
    return bits | _finish();
  }
  // The start is the far end of a ping-pong's way back: without loops left the clip finishes here,
  // otherwise it turns forward again, -0.2 becoming 0.2.
  if (mTime < 0.0f && mPlaybackMode == APM_PingPong) {
    if (mLoopsRemaining == 0) return bits | _finish();
    // Markers fire on the first forward pass only: the hit marker stays.
    mTime = -mTime;
    mForward = true;
    return bits | _loop();
  }
  return bits;
}

// Counts the pass, reports it and rewinds the event tracks for the next pass. A remaining count of
// 2 drops to 1, while a negative one is left alone and so never runs out.
int Animation::_loop() {
  ++mLoopsDone;
  if (mLoopsRemaining > 0) --mLoopsRemaining;
  _notify(AET_Looped, -1);
  _rewindEventTracks();
  return AET_Looped;
}

// The flag is cleared before the callback runs, so a callback that calls play() leaves the clip
// playing.
int Animation::_finish() {
  mPlaying = false;
  _notify(AET_Finished, -1);
  return AET_Finished;
}

void Animation::_rewindEventTracks() {
  for (SpriteAnimationTrack* track : mSpriteTracks) track->rewind();
  for (AnimationCueAnimationTrack* track : mAnimationCueTracks) track->rewind();
}

// The parameters live on the stack: a callback must not keep the pointer after it returns.
void Animation::_notify(AnimationEventType event, int value) {
  if (!mEventCallback) return;
  AnimationCallbackParameters params = {this, value, event};
  mEventCallback->invoke(&params);
}

// Numeric and node tracks blend by weight; the event tracks take just the time. Muting silences
// the sprite tracks alone, so the cues of a muted clip still fire.
void Animation::applyTracks(float weight, bool flip) {
  for (NumericAnimationTrack* track : mNumericTracks)
    track->apply(mBlendMode, mAppliedTime, weight, 1.0f, flip);
  for (NodeAnimationTrack* track : mNodeTracks) track->apply(mBlendMode, mAppliedTime, weight, 1.0f, flip);
  if (!mSpriteTracksMuted) {
    for (SpriteAnimationTrack* track : mSpriteTracks) track->apply(mAppliedTime);
  }
  for (AnimationCueAnimationTrack* track : mAnimationCueTracks) track->apply(mAppliedTime);
  for (SkeletonActorCueAnimationTrack* track : mSkeletonActorCueTracks) track->apply(mAppliedTime);
}

// Takes over the playback state of another clip but neither its tracks nor its markers.
// AnimationManager uses it to hand the state of a fading copy back to its source.
void Animation::copyProperties(const Animation& other) {
  // Must come before the name is overwritten below. Sprite tracks are paired by their place in the
  // list, which has meaning just between clips of the same name.
  if (mName == other.mName) {
    const size_t shared = std::min(mSpriteTracks.size(), other.mSpriteTracks.size());
    for (size_t i = 0; i < shared; ++i)
      mSpriteTracks[i]->setLastEventIndex(other.mSpriteTracks[i]->getLastEventIndex());
  }
  mName = other.mName;
  mLength = other.mLength;
  mEventCallback = other.mEventCallback;
  mManager = other.mManager;
  mBlendMode = other.mBlendMode;
  mPlaybackMode = other.mPlaybackMode;
  mTime = other.mTime;
  mAppliedTime = other.mAppliedTime;
  mSpeed = other.mSpeed;
  mFps = other.mFps;
  mLoopsDone = other.mLoopsDone;
  mLoopsRemaining = other.mLoopsRemaining;
  // The markers stay this clip's own, so the indices are cut to fit them: from a count of 5 with
  // last hit 4, a clip with 3 markers takes a count of 3 and last hit 2.
  mMarkerCount = std::min(other.mMarkerCount, static_cast<int>(mMarkers.size()));
  mLastHitMarker = std::min(other.mLastHitMarker, mMarkerCount - 1);
  mPlaying = other.mPlaying;
  mForward = other.mForward;
  mSpriteTracksMuted = other.mSpriteTracksMuted;
  mForceFPS = other.mForceFPS;
}

// Returns null unless the node is an Animation element and there is a skeleton. The caller owns
// the result, which has no manager until one is set, as AnimationManager::addAnimation() does.
Animation* Animation::createAnimationFromXmlNode(xmlNode* node, SkeletonNodeLookup* skeleton) {
  if (node == nullptr || skeleton == nullptr || !isElement(node, "Animation")) return nullptr;
  Animation* animation = new Animation(textAttribute(node, "name"), nullptr);
  animation->mFps = floatAttribute(node, "fps");
  animation->mForceFPS = XML::parseBool(node, "forceFPS");
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (isElement(child, "NodeAnimationTrack")) _readNodeTrack(animation, child, skeleton);
    if (isElement(child, "SpriteAnimationTrack")) _readSpriteTrack(animation, child, skeleton);
  }
  return animation;
}

// A track whose node the skeleton does not know is left out; the node tree is printed, so that the
// wrong name can be compared with the real ones.
void Animation::_readNodeTrack(Animation* animation, xmlNode* element, SkeletonNodeLookup* skeleton) {
  Node* node = skeleton->getNode(textAttribute(element, "node"));
  if (node == nullptr) {
    PCSNode::printTree(skeleton->getNodeTreeRoot());
    return;
  }
  NodeAnimationTrack* track = new NodeAnimationTrack(node);
  // Bound first, so that curves arriving later still lengthen this animation.
  track->setAnimation(animation);
  const std::string angle = textAttribute(element, "angleRelCurvePath");
  const std::string posX = textAttribute(element, "posXRelCurvePath");
  const std::string posY = textAttribute(element, "posYRelCurvePath");
  const std::string scaleX = textAttribute(element, "scaleXRelCurvePath");
  const std::string scaleY = textAttribute(element, "scaleYRelCurvePath");
  if (!angle.empty()) track->loadCurve(NodeTrackLocalAngle(), angle);
  // One axis is enough to load the pair; the other is then passed as an empty path.
  if (!posX.empty() || !posY.empty()) track->loadCurve(NodeTrackLocalPos(), posX, posY);
  if (!scaleX.empty() || !scaleY.empty()) track->loadCurve(NodeTrackLocalScale(), scaleX, scaleY);
  animation->addNodeTrack(track);
}

void Animation::_readSpriteTrack(Animation* animation, xmlNode* element, SkeletonNodeLookup* skeleton) {
  Sprite* sprite = skeleton->getSprite(textAttribute(element, "sprite"));
  if (sprite == nullptr) return;
  SpriteAnimationTrack* track = new SpriteAnimationTrack(sprite);
  for (xmlNode* event = element->children; event != nullptr; event = event->next) {
    if (!isElement(event, "SpriteAnimationEvent")) continue;
    track->addSpriteAnimationEvent(floatAttribute(event, "time"), textAttribute(event, "animationName"),
                                   XML::parseBool(event, "loops"), floatAttribute(event, "playOffset"),
                                   XML::parseBool(event, "singleFrame"));
  }
  // Added after its events, because the clip's length is raised from the track length at this
  // moment.
  animation->addSpriteTrack(track);
}

}  // namespace Orvane
