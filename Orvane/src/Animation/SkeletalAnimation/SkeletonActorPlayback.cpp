// What a loaded actor does while it plays: animations by name or by group, the actions of the
// skeleton's animation events, the choice of a successor group and the animation sound.
#include <cstdlib>

#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Containers/GuardedMemberCallback.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Sprite.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

// Used only when the caller asks for a cross-fade and the animation's data permits one.
const float kCrossFadeSeconds = 0.5f;
// Candidates examined after the first before a group gives up on the scene.
const int kMaxGroupTries = 10;
// A list whose began actions start each other again would recurse without end; deeper chains than
// any list needs are cut with a line.
const int kMaxEventDepth = 8;

// Zero plays once; any other count loops, negative ones included, so -1 and 3 both give APM_Loop.
// The count itself travels separately to the manager.
AnimationPlaybackMode modeForLoops(int loops) {
  return loops != 0 ? APM_Loop : APM_PlayOnce;
}

}  // namespace

// Without an explicit sound state the start inherits mSoundState, which the last accepted start
// left behind.
bool SkeletonActor::playAnimation(std::string name, float offset, AnimationPlaybackMode mode, int loops,
                                  bool crossFade) {
  return playAnimation(name, mSoundState, offset, mode, loops, crossFade);
}

// An unknown name returns before _playAnimation, so the running animation, its props and its
// emitters stay as they were.
bool SkeletonActor::playAnimation(std::string name, AnimationSoundState state, float offset,
                                  AnimationPlaybackMode mode, int loops, bool crossFade) {
  std::map<std::string, int>::const_iterator found = mIndexByName.find(name);
  if (found == mIndexByName.end()) {
    Logger::printf("Orvane", Logger::WARN, "actor has no animation '%s'\n", name.c_str());
    return false;
  }
  return _playAnimation(found->second, state, offset, mode, loops, crossFade);
}

// Named, group, browsing and event-driven starts all end here. Once the index passes the check,
// props, emitters, sound state and current index are changed even if there is no skeleton to play
// on and the result is false.
bool SkeletonActor::_playAnimation(int index, AnimationSoundState state, float offset,
                                   AnimationPlaybackMode mode, int loops, bool crossFade) {
  if (!mLoaded || index < 0 || index >= int(mArmatureNames.size())) return false;
  _clearNonSceneProps();
  for (ParticleEmitter* emitter : mEmitters) emitter->setActive(false);
  mSoundState = state;
  // Set before the manager is called, so that an event raised during the start already sees the
  // new index; _doSoundAction copies it to mark whose sound it requests.
  mCurrentAnimation = index;
  if (mSkeleton == nullptr) return false;
  const std::string armature = mArmatureNames[size_t(index)];
  std::map<std::string, AnimationData>::const_iterator data =
      mAnimationData.find(mAnimationNames[size_t(index)]);
  // An animation without a data entry counts as able to cross-fade, leaving the decision to the
  // caller.
  const bool canCrossFade = data == mAnimationData.end() || data->second.canCrossFade;
  AnimationManager* manager = mSkeleton->getAnimationManager();
  if (canCrossFade && crossFade) return manager->crossFade(armature, offset, kCrossFadeSeconds, mode, loops);
  return manager->playAnimation(armature, offset, mode, loops);
}

bool SkeletonActor::playAnimationFromGroup(std::string group, AnimationPlaybackMode mode, int loops,
                                           bool crossFade) {
  return _playAnimationFromGroup(_groupBit(group), mSoundState, mode, loops, crossFade);
}

bool SkeletonActor::playAnimationFromGroup(std::string group, AnimationSoundState state,
                                           AnimationPlaybackMode mode, int loops, bool crossFade) {
  return _playAnimationFromGroup(_groupBit(group), state, mode, loops, crossFade);
}

// Draws random members until one has a scene mask sharing a bit with mSceneMask and a known index.
// If none turns up, the current animation is started again instead. An unknown bit or an empty
// group returns false and changes nothing.
bool SkeletonActor::_playAnimationFromGroup(unsigned groupBit, AnimationSoundState state,
                                            AnimationPlaybackMode mode, int loops, bool crossFade) {
  std::map<unsigned, std::vector<std::string> >::const_iterator members = mGroupMembers.find(groupBit);
  if (members == mGroupMembers.end()) {
    Logger::printf("Orvane", Logger::ERROR, "actor has no animation group of bit %u\n", groupBit);
    return false;
  }
  const std::vector<std::string>& names = members->second;
  if (names.empty()) return false;
  const int count = int(names.size());
  int e = std::rand() % count;
  // The first candidate is examined with tries at 0 and the loop ends when tries reaches 11, so at
  // most eleven are examined. Only the previous candidate is excluded from a redraw: with three
  // members the order 0, 1, 0 is possible, and a suitable member can be missed.
  for (int tries = 0;;) {
    std::map<std::string, AnimationData>::const_iterator data = mAnimationData.find(names[size_t(e)]);
    if (data != mAnimationData.end() && (data->second.sceneMask & mSceneMask)) {
      std::map<std::string, int>::const_iterator index = mIndexByName.find(names[size_t(e)]);
      if (index != mIndexByName.end())
        return _playAnimation(index->second, state, 0.0f, mode, loops, crossFade);
    }
    // A lone member has no alternative, and the redraw below would spin forever looking for a
    // different index.
    if (count == 1) break;
    int f = std::rand() % count;
    while (f == e) f = std::rand() % count;
    if (++tries > kMaxGroupTries) break;
    e = f;
  }
  // If nothing has been played yet and the index is out of range, _playAnimation rejects it and
  // returns false.
  return _playAnimation(mCurrentAnimation, state, 0.0f, mode, loops, crossFade);
}

// Tests the group mask in the animation's data, not the member lists used for drawing. An unknown
// group, an invalid current index or missing data all answer false without a log line.
bool SkeletonActor::isCurrentAnimationMemberOfGroup(const std::string& group) const {
  std::map<std::string, unsigned>::const_iterator bit = mGroupBits.find(group);
  if (bit == mGroupBits.end()) return false;
  if (mCurrentAnimation < 0 || mCurrentAnimation >= int(mAnimationNames.size())) return false;
  std::map<std::string, AnimationData>::const_iterator data =
      mAnimationData.find(mAnimationNames[size_t(mCurrentAnimation)]);
  if (data == mAnimationData.end()) return false;
  return (data->second.groupMask & bit->second) != 0;
}

// Steps a browsing cursor of its own, so animations started by other means do not move it. It
// wraps at both ends: with five animations, forward from 4 gives 0 and back from 0 gives 4. The
// armature name is returned whether or not the start succeeded, and is empty only when there are
// no animations or the name itself is empty.
std::string SkeletonActor::playNextAnimation(bool forward, AnimationPlaybackMode mode, bool crossFade) {
  const int count = int(mArmatureNames.size());
  if (count == 0) return std::string();
  int index = mBrowseIndex + (forward ? 1 : -1);
  if (index >= count) index = 0;
  if (index < 0) index = count - 1;
  mBrowseIndex = int16_t(index);
  Logger::printf("Orvane", Logger::DEBUG, "Play Animation %d/%d\n", index, count - 1);
  _playAnimation(index, ASS_Always, 0.0f, mode, -1, crossFade);
  return mArmatureNames[size_t(index)];
}

// Drops the props that the previous animation's actions brought in and keeps those typed PT_Scene.
// Only the map entries go; the Prop objects are not deleted. A dropped prop counts as new to
// _doPropAction, which then stops its sprite's animation again.
void SkeletonActor::_clearNonSceneProps() {
  for (std::map<std::string, Prop*>::iterator it = mSceneProps.begin(); it != mSceneProps.end();) {
    if (it->second->typeBits & PT_Scene) {
      ++it;
    } else {
      // Erasing invalidates the iterator, so the loop continues from the one erase returns.
      it = mSceneProps.erase(it);
    }
  }
}

// The index found here is also used on mAnimationNames, so both lists must keep the same order and
// length.
int SkeletonActor::_getAnimationNameIndex(const std::string& armatureName) const {
  for (size_t i = 0; i < mArmatureNames.size(); ++i) {
    if (mArmatureNames[i] == armatureName) return int(i);
  }
  return -1;
}

// Translates the armature animation in the record to the actor's own name and data, runs the
// actions listed for that event, and at the end of an animation may start a successor. Records for
// animations the actor does not know are ignored.
void SkeletonActor::_animationEventCallback(void* params) {
  const AnimationCallbackParameters& record = *static_cast<AnimationCallbackParameters*>(params);
  if (record.animation == nullptr) return;
  const int index = _getAnimationNameIndex(record.animation->getName());
  if (index < 0) return;
  std::map<std::string, AnimationData>::const_iterator found =
      mAnimationData.find(mAnimationNames[size_t(index)]);
  if (found == mAnimationData.end()) return;
  const AnimationData& data = found->second;
  // Markers leave the last event type alone, so a marker reached after AET_Began can still sound
  // under ASS_BeganOnly.
  if (record.event != AET_Marker) mLastEventType = record.event;
  // Eight nested events may run; a ninth finds the depth at 8 and is skipped.
  if (mEventDepth >= kMaxEventDepth) {
    Logger::printf("Orvane", Logger::ERROR,
                   "animation list: the events of '%s' start animations %d deep; the rest are skipped\n",
                   mAnimationNames[size_t(index)].c_str(), mEventDepth);
    return;
  }
  // Must be matched by the decrement at the end. A return in between would leave the count raised
  // and bring the limit closer for every later event.
  ++mEventDepth;
  bool animationLast = false;
  std::map<AnimationEventType, ActionList>::const_iterator actions = data.events.find(record.event);
  if (actions != data.events.end()) {
    for (const SharedPtr<EventActionData>& action : actions->second) {
      // Actions of all markers share one list, so the marker's value picks out its own.
      if (record.event == AET_Marker && action->markerIndex != record.markerValue) continue;
      _doEventAction(action);
      // Only the last action run counts. A finished list of sound then animation suppresses the
      // successor; animation then sound does not, and the successor replaces what the list
      // started.
      animationLast = action->kind == AK_Animation;
    }
  }
  if (record.event == AET_Finished && !animationLast) _chooseSuccessor(data);
  --mEventDepth;
}

// Makes a weighted draw among the successors of each table entry that shares a group bit with the
// finished animation. The break leaves only the inner loop, so when several entries match, the
// last one visited with a positive total decides.
void SkeletonActor::_chooseSuccessor(const AnimationData& data) {
  const AnimationGroupData* chosen = nullptr;
  for (const auto& entry : mNextGroups) {
    if (!(entry.first & data.groupMask) || entry.second.empty()) continue;
    int total = 0;
    for (const AnimationGroupData& successor : entry.second) total += successor.probability;
    // Weights that add up to nothing choose nothing; there is nothing to draw from.
    if (total <= 0) continue;
    // With weights 1 and 3, d runs from 0 to 3: 0 picks the first successor, 1 to 3 the second. A
    // weight of 0 is never picked, because the sum does not grow.
    const int d = std::rand() % total;
    int sum = 0;
    for (const AnimationGroupData& successor : entry.second) {
      sum += successor.probability;
      if (sum >= d + 1) {
        chosen = &successor;
        break;
      }
    }
  }
  // A target bit of 0 can win the draw and means that nothing follows.
  if (chosen == nullptr || chosen->targetGroupBit == 0) return;
  // Copied: the successor lives in a table the started animation must not be able to disturb.
  const AnimationGroupData successor = *chosen;
  _playAnimationFromGroup(successor.targetGroupBit, mSoundState, modeForLoops(successor.loops),
                          successor.loops, successor.crossFade);
}

// The kind field alone decides the downcast, so it must match the object's real type. Other kinds
// do nothing.
void SkeletonActor::_doEventAction(SharedPtr<EventActionData> action) {
  if (!action) return;
  switch (action->kind) {
    case AK_Sound:
      _doSoundAction(*static_cast<SoundActionData*>(action.get()));
      break;
    case AK_Prop:
      _doPropAction(*static_cast<PropActionData*>(action.get()));
      break;
    case AK_Animation:
      _doAnimationAction(*static_cast<AnimationActionData*>(action.get()));
      break;
    case AK_Emitter:
      _doEmitterAction(*static_cast<EmitterActionData*>(action.get()));
      break;
    default:
      break;
  }
}

// Requests a sound if the sound state allows it; playback waits for the callback, which ends in
// _takeAnimationSound.
void SkeletonActor::_doSoundAction(const SoundActionData& action) {
  const bool audible =
      mSoundState == ASS_Always || (mSoundState == ASS_BeganOnly && mLastEventType == AET_Began);
  if (!audible) return;
  SoundManager* sound = SoundManager::getInstancePtr();
  if (action.source == 1) {
    if (action.soundFile.empty()) return;
    if (mAnimationSound) mAnimationSound->stop();
    // Recorded before the request, because the callback compares it with the animation current on
    // arrival.
    mSoundAnimation = mCurrentAnimation;
    sound->getSoundFile(action.soundFile,
                        GuardedMemberCallback<SkeletonActor>::create(mSelf, &SkeletonActor::_gotAnimationSE),
                        PropertyList(), false);
    return;
  }
  // A group request leaves the old sound running until the new instance arrives, whereas the file
  // branch stops it at once.
  if (action.soundGroupId == -1 || action.soundSpecific != -1) return;
  mSoundAnimation = mCurrentAnimation;
  sound->newSoundFromGroup(
      action.soundGroupId,
      GuardedMemberCallback<SkeletonActor>::create(mSelf, &SkeletonActor::_gotAnimationGroupSE),
      PropertyList());
}

// The cast has to match the request that registered the callback: this one serves getSoundFile,
// the next newSoundFromGroup.
void SkeletonActor::_gotAnimationSE(void* params) {
  _takeAnimationSound(static_cast<SoundManager::SoundFileInstanceLoadedParameters*>(params)->instance);
}

void SkeletonActor::_gotAnimationGroupSE(void* params) {
  _takeAnimationSound(static_cast<SoundManager::GroupSoundLoadedParameters*>(params)->instance);
}

// Ends the old sound before taking the new one; an empty instance just clears the member. The
// check compares indexes, not starts: a sound asked for by animation 2 is stopped if 5 is now
// current, but plays if 2 was merely restarted.
void SkeletonActor::_takeAnimationSound(const SharedPtr<SoundEffectInstance>& instance) {
  if (mAnimationSound) mAnimationSound->stop();
  mAnimationSound = instance;
  if (!mAnimationSound) return;
  // A sound that arrives after its animation was replaced would speak over the wrong one.
  if (mCurrentAnimation == mSoundAnimation) {
    mAnimationSound->play(1.0f);
  } else {
    mAnimationSound->stop();
  }
}

// Applies only the fields whose flags are set. The first use of a prop enters it in mSceneProps
// and stops whatever its sprite was playing; later actions leave that running unless PF_Animation
// replaces it.
void SkeletonActor::_doPropAction(const PropActionData& action) {
  if (action.propName.empty()) return;
  std::map<std::string, Prop*>::const_iterator found = mProps.find(action.propName);
  if (found == mProps.end()) return;
  Sprite* sprite = found->second->sprite;
  if (mSceneProps.find(action.propName) == mSceneProps.end()) {
    mSceneProps[action.propName] = found->second;
    if (sprite->getCurrentAnimation()) sprite->getCurrentAnimation()->stop();
  }
  if (action.flags & PF_Visibility) sprite->setVisible(action.visible);
  if (action.flags & PF_Animation) {
    if (sprite->getCurrentAnimation()) sprite->getCurrentAnimation()->stop();
    sprite->playAnimation(action.animationName, action.playOffset, action.playbackMode, action.numLoops);
  }
  if (action.flags & PF_RelativeLayer) found->second->relativeLayer = action.relativeLayer;
}

// Reads the name as an animation or as a group, depending on isSpecific, and keeps the present
// sound state. A specific name that is unknown is passed over silently.
void SkeletonActor::_doAnimationAction(const AnimationActionData& action) {
  if (action.animation.empty()) return;
  const AnimationPlaybackMode mode = modeForLoops(action.loops);
  if (action.isSpecific) {
    std::map<std::string, int>::const_iterator index = mIndexByName.find(action.animation);
    if (index != mIndexByName.end())
      _playAnimation(index->second, mSoundState, action.playOffset, mode, action.loops, action.crossFade);
    return;
  }
  _playAnimationFromGroup(_groupBit(action.animation), mSoundState, mode, action.loops, action.crossFade);
}

// _playAnimation switches all emitters off, so an animation that needs one must turn it on through
// such an action.
void SkeletonActor::_doEmitterAction(const EmitterActionData& action) {
  if (action.emitterIndex < 0 || action.emitterIndex >= int(mEmitters.size())) return;
  ParticleEmitter* emitter = mEmitters[size_t(action.emitterIndex)];
  emitter->setActive(action.active);
  // The sign turns only when the emitter's mode differs from the actor's. A gravity scale of 2
  // becomes -2 on the first action and stays there on repeats, since the modes then agree.
  if (mScreenSpace != emitter->usesScreenSpeed()) {
    // Screen space runs y down, so gravity turns round with it.
    emitter->setGravityScale(-emitter->getGravityScale());
    emitter->setUseScreenSpeed(mScreenSpace);
  }
  // Values from -1 upward are handed on; -2 or lower leaves the emitter's count untouched.
  if (action.numParticles >= -1) emitter->setParticlesLeft(action.numParticles);
}

// Only a playing sound is paused and only a paused one resumed, so the pair cannot restart a sound
// that has stopped.
void SkeletonActor::_pauseAnimationSE() {
  if (mAnimationSound && mAnimationSound->getState() == SoundEffectInstance::SES_Playing)
    mAnimationSound->pause();
}

void SkeletonActor::_resumeAnimationSE() {
  if (mAnimationSound && mAnimationSound->getState() == SoundEffectInstance::SES_Paused)
    mAnimationSound->resume();
}

// Having no sound at all reads as stopped.
int SkeletonActor::getZelvoSoundState() {
  return mAnimationSound ? mAnimationSound->getState() : int(SoundEffectInstance::SES_Stopped);
}

// The integer is cast as it stands, so it must be a valid AnimationSoundState. The result is
// dropped; an unknown name shows up only as a warning in the log.
void SkeletonActor::playCueAnimation(const std::string& name, int soundState, float offset,
                                     AnimationPlaybackMode mode, int loops, bool crossFade) {
  playAnimation(name, AnimationSoundState(soundState), offset, mode, loops, crossFade);
}

// Pauses the skeleton's animation only; the animation sound has its own pause above.
void SkeletonActor::pauseCueAnimation() {
  if (mSkeleton != nullptr) mSkeleton->getAnimationManager()->pauseCurrentAnimation();
}

}  // namespace Orvane
