// The engine's character: one skeleton plus an animation list that names its animations and adds
// scenes, animation groups with weighted successors, events whose actions play sounds, show and
// animate props, start animations and switch particle emitters, the props (sprites on bones or
// beside the character) and the emitters. The actor owns its skeleton, props and emitters, and
// holds the sound its last sound action started. Random choices go through std::rand.
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Animation/AnimationTypes.h"
#include "Animation/SkeletonActorCueTarget.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/SpriteAnimation.h"
#include "Math/Vector2.h"
#include "Sound/SoundEffectInstance.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class ParticleEmitter;
class Skeleton;
class Sprite;
class SpriteBatch;
class XMLDocument;

class SkeletonActor : public SkeletonActorCueTarget {
public:
  // Always: sound actions play; BeganOnly: only while the last non-marker event was "began";
  // any other value mutes them.
  enum AnimationSoundState : int { ASS_Always = 0, ASS_Muted = 1, ASS_BeganOnly = 2 };

  enum ActionKind { AK_Sound = 1, AK_Prop = 2, AK_Animation = 3, AK_Emitter = 4 };
  enum PropType { PT_Skeleton = 1, PT_Scene = 2 };
  enum PropFlags { PF_Visibility = 2, PF_Animation = 4, PF_RelativeLayer = 16 };

  struct EventActionData {
    explicit EventActionData(int16_t actionKind) : markerIndex(-1), kind(actionKind) {}
    virtual ~EventActionData() {}
    int16_t markerIndex;
    int16_t kind;
  };

  struct SoundActionData : EventActionData {
    SoundActionData()
        : EventActionData(AK_Sound), soundGroupId(-1), soundSpecific(-1), source(0), isVO(false) {}
    int soundGroupId;
    int soundSpecific;
    std::string soundFile;
    int source;  // 0 a sound group, 1 a sound file
    bool isVO;
  };

  struct PropActionData : EventActionData {
    PropActionData()
        : EventActionData(AK_Prop),
          playbackMode(SpriteAnimation::PM_PLAY_ONCE),
          flags(0),
          playOffset(0.0f),
          numLoops(-1),
          relativeLayer(-1),
          visible(true) {}
    SpriteAnimation::PlaybackMode playbackMode;
    int flags;  // PropFlags
    float playOffset;
    int16_t numLoops;
    int16_t relativeLayer;
    bool visible;
    std::string animationName;
    std::string propName;
  };

  struct AnimationActionData : EventActionData {
    AnimationActionData()
        : EventActionData(AK_Animation), playOffset(0.0f), loops(0), crossFade(true), isSpecific(false) {}
    std::string animation;  // an animation name when isSpecific, else a group name
    float playOffset;
    int loops;
    bool crossFade;
    bool isSpecific;
  };

  struct EmitterActionData : EventActionData {
    EmitterActionData() : EventActionData(AK_Emitter), emitterIndex(-1), numParticles(-2), active(false) {}
    int emitterIndex;
    int numParticles;  // -1 unlimited, -2 leaves the emitter's count
    bool active;
  };

  typedef std::vector<SharedPtr<EventActionData> > ActionList;

  struct AnimationData {
    AnimationData() : groupMask(0), sceneMask(~0u), canCrossFade(true) {}
    unsigned groupMask;
    unsigned sceneMask;
    std::map<AnimationEventType, ActionList> events;
    bool canCrossFade;
  };

  // One possible successor of a group.
  struct AnimationGroupData {
    unsigned targetGroupBit;
    int loops;
    int probability;  // a weight
    bool crossFade;
  };

  struct AnimationGroupDataAux {
    std::string targetGroupName;
    int loops;
    int probability;
    bool crossFade;
  };

  struct Prop {
    Sprite* sprite;
    int typeBits;  // PropType
    unsigned sceneMask;
    int relativeLayer;
    std::string startAnimation;
  };

  SkeletonActor();
  ~SkeletonActor() override;

  // Drops the skeleton held, with the props and emitters that hang on it, and asks for another.
  void loadSkeleton(const std::string& name, const std::string& skeletonPath);
  void loadSkeletonWithAnimationDescriptions(const std::string& name, const std::string& skeletonPath,
                                             const std::string& listPath);
  // The same with a skeleton already built (Skeleton::createFromXmlNodes), which the actor takes
  // over: only the list is read. Null leaves the actor without a skeleton, as a file that is none.
  void takeSkeletonWithAnimationDescriptions(const std::string& name, Skeleton* skeleton,
                                             const std::string& listPath);

  // Before the list has loaded, both remember their arguments and run once it has. False when the
  // actor could not be placed (no skeleton, or a scene name the list lacks).
  bool init(const Vector2& position, const std::string& scene, const Vector2& scale, bool screenSpace);
  bool init(const Vector2& position, unsigned int sceneMask, const Vector2& scale, bool screenSpace);

  // False, changing nothing, for a name the list lacks.
  bool playAnimation(std::string name, float offset, AnimationPlaybackMode mode, int loops, bool crossFade);
  bool playAnimation(std::string name, AnimationSoundState state, float offset, AnimationPlaybackMode mode,
                     int loops, bool crossFade);
  bool _playAnimation(int index, AnimationSoundState state, float offset, AnimationPlaybackMode mode,
                      int loops, bool crossFade);
  // A random member of the group in the actor's scene, avoiding none; the current animation again
  // when no member is found in the scene within eleven tries.
  bool playAnimationFromGroup(std::string group, AnimationPlaybackMode mode, int loops, bool crossFade);
  bool playAnimationFromGroup(std::string group, AnimationSoundState state, AnimationPlaybackMode mode,
                              int loops, bool crossFade);
  bool _playAnimationFromGroup(unsigned groupBit, AnimationSoundState state, AnimationPlaybackMode mode,
                               int loops, bool crossFade);
  bool isCurrentAnimationMemberOfGroup(const std::string& group) const;
  // Steps through the list for browsing; returns the skeleton animation now playing.
  std::string playNextAnimation(bool forward, AnimationPlaybackMode mode, bool crossFade);
  // A viewer's fresh start: no current animation, the given sound state until the next animation
  // plays, and no props at all (the scene's included).
  void clearAnimationAndProps(AnimationSoundState soundState);

  void update(float dt);
  void draw(SpriteBatch* batch, bool withProps, bool withEmitters);
  void drawProps(SpriteBatch* batch);
  void setPosition(Vector2 position);
  void setAngle(float angle);
  void setColor(const Color& color);

  void _pauseAnimationSE();
  void _resumeAnimationSE();
  // SoundEffectInstance::State of the animation sound; stopped when there is none.
  int getZelvoSoundState();

  // The first list entry that plays that skeleton animation, or -1.
  int _getAnimationNameIndex(const std::string& armatureName) const;
  static bool eventActionPtrPredicate(SharedPtr<EventActionData> a, SharedPtr<EventActionData> b);

  void playCueAnimation(const std::string& name, int soundState, float offset, AnimationPlaybackMode mode,
                        int loops, bool crossFade) override;
  void pauseCueAnimation() override;

  Skeleton* getSkeleton() const { return mSkeleton; }
  bool isLoaded() const { return mLoaded; }
  bool isInitialised() const { return mInitialised; }
  // Empty when no animation is current.
  std::string getCurrentAnimationName() const;
  std::string getCurrentArmatureName() const;
  int getCurrentAnimation() const { return mCurrentAnimation; }
  unsigned getSceneMask() const { return mSceneMask; }
  AnimationSoundState getSoundState() const { return mSoundState; }
  int getLastEventType() const { return mLastEventType; }
  const std::map<std::string, Prop*>& getProps() const { return mProps; }
  const std::map<std::string, Prop*>& getSceneProps() const { return mSceneProps; }
  const std::vector<ParticleEmitter*>& getEmitters() const { return mEmitters; }
  const std::vector<std::string>& getAnimationNames() const { return mAnimationNames; }
  const std::vector<std::string>& getArmatureNames() const { return mArmatureNames; }
  const std::map<std::string, unsigned>& getGroupBits() const { return mGroupBits; }
  const std::map<std::string, unsigned>& getSceneBits() const { return mSceneBits; }
  const std::map<std::string, AnimationData>& getAnimationData() const { return mAnimationData; }
  const std::map<unsigned, std::vector<std::string> >& getGroupMembers() const { return mGroupMembers; }
  const std::map<unsigned, std::vector<AnimationGroupData> >& getNextGroups() const { return mNextGroups; }
  const SharedPtr<SoundEffectInstance>& getAnimationSound() const { return mAnimationSound; }

  void _skeletonLoaded(void* params);
  void _xmlFileLoaded(void* params);
  void _animationEventCallback(void* params);
  void _doEventAction(SharedPtr<EventActionData> action);
  void _clearNonSceneProps();
  // For a sound file; _gotAnimationGroupSE takes the record of a sound group.
  void _gotAnimationSE(void* params);
  void _gotAnimationGroupSE(void* params);

private:
  struct DeferredInit {
    DeferredInit() : pending(false), byName(false), sceneMask(~0u), screenSpace(false) {}
    bool pending;
    bool byName;
    std::string scene;
    unsigned sceneMask;
    Vector2 position;
    Vector2 scale;
    bool screenSpace;
  };

  SkeletonActor(const SkeletonActor&) = delete;
  SkeletonActor& operator=(const SkeletonActor&) = delete;

  void _clearAnimationGroupData();
  // Takes every prop and emitter off the skeleton held, then deletes it.
  void _dropSkeleton();
  void _takeSkeleton(Skeleton* skeleton);
  void _readListFile(const std::string& listPath);
  // Takes every prop and emitter off the skeleton and deletes them.
  void _clearPropsAndEmitters();
  void _deleteProp(Prop* prop);
  void _readList(const XMLDocument& document);
  void _readScenes(const XMLDocument& document);
  void _readGroups(const XMLDocument& document);
  void _readAnimations(const XMLDocument& document);
  void _readAnimationEntry(xmlNode* element);
  void _readEvents(xmlNode* eventsElement, const std::string& armatureName, AnimationData& data);
  void _readProps(const XMLDocument& document);
  void _readProp(xmlNode* element, int number);
  void _readEmitters(const XMLDocument& document);
  unsigned _groupBit(const std::string& group) const;
  void _chooseSuccessor(const AnimationData& data);
  void _doSoundAction(const SoundActionData& action);
  void _doPropAction(const PropActionData& action);
  void _doAnimationAction(const AnimationActionData& action);
  void _doEmitterAction(const EmitterActionData& action);
  void _takeAnimationSound(const SharedPtr<SoundEffectInstance>& instance);
  void _runDeferredInit();
  void _drawSceneProps(SpriteBatch* batch);
  void _drawEmitters(SpriteBatch* batch);

  int16_t mBrowseIndex;
  Skeleton* mSkeleton;
  std::map<std::string, Prop*> mProps;
  std::map<std::string, Prop*> mSceneProps;
  std::vector<ParticleEmitter*> mEmitters;
  Vector2 mPosition;
  float mAngle;
  Vector2 mScale;
  int mCurrentAnimation;
  unsigned mSceneMask;
  bool mScreenSpace;
  bool mInitialised;
  int mLastEventType;
  // How many event callbacks are running inside one another: an action that starts an animation
  // hears that animation's began event at once.
  int mEventDepth;
  AnimationSoundState mSoundState;
  DeferredInit mDeferredInit;
  std::vector<std::string> mAnimationNames;
  std::vector<std::string> mArmatureNames;
  std::map<std::string, int> mIndexByName;
  std::map<std::string, unsigned> mGroupBits;
  std::map<std::string, unsigned> mSceneBits;
  std::map<std::string, AnimationData> mAnimationData;
  std::map<unsigned, std::vector<std::string> > mGroupMembers;
  std::map<unsigned, std::vector<AnimationGroupData> > mNextGroups;
  bool mLoaded;
  SharedPtr<SoundEffectInstance> mAnimationSound;
  int mSoundAnimation;
  // Reads keep a pointer to their property list until they answer.
  PropertyList mReadRequest;
  // Cleared by the destructor, so answers that arrive later reach nobody.
  SharedPtr<SkeletonActor*> mSelf;
};

}  // namespace Orvane
