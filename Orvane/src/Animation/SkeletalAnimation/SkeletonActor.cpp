/*
 * Runs a character: a skeleton together with the props, emitters and animation list that belong to
 * it. Skeleton and list are read separately and may arrive in either order, through callbacks that
 * do nothing to an actor already deleted. An init that comes before the list is put aside and run
 * once the list has been dealt with. The actor owns the skeleton, props and emitters; since the
 * latter may hang on the skeleton's bones, they are always cleared before it. Position, angle and
 * scale are kept in the actor, so that a skeleton arriving later can be placed by them.
 */
#include "Animation/SkeletalAnimation/SkeletonActor.h"

#include <cstdio>

#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Containers/GuardedMemberCallback.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Sprite.h"
#include "IO/FileManager.h"
#include "IO/XMLDocument.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

// A skeleton that arrives for an actor that is gone is nobody's but ours.
void deleteOrphanSkeleton(void* params) {
  delete static_cast<Skeleton::SkeletonLoadedCallbackParameters*>(params)->skeleton;
}

// Frees the list file's contents when no actor is left to read them.
void skeletonActorFreeReadBuffer(void* params) {
  delete[] static_cast<FileManager::ReadFileCallbackParameters*>(params)->buffer;
}

}  // namespace

// An index of -1 means that no animation is chosen, and the full scene mask admits all scenes.
// mSelf is the cell shared with guarded callbacks; the destructor empties it.
SkeletonActor::SkeletonActor()
    : mBrowseIndex(-1),
      mSkeleton(nullptr),
      mPosition(0, 0),
      mAngle(0.0f),
      mScale(1, 1),
      mCurrentAnimation(-1),
      mSceneMask(~0u),
      mScreenSpace(false),
      mInitialised(false),
      mLastEventType(AET_Began),
      mEventDepth(0),
      mSoundState(ASS_Always),
      mLoaded(false),
      mSoundAnimation(-1),
      mSelf(new SkeletonActor*(this)) {}

SkeletonActor::~SkeletonActor() {
  *mSelf = nullptr;
  _clearPropsAndEmitters();
  // The skeleton's animation manager holds a callback registered under this actor, so that is
  // taken out before the skeleton is deleted.
  if (mSkeleton != nullptr) mSkeleton->getAnimationManager()->unregisterEventCallback(this);
  delete mSkeleton;
}

void SkeletonActor::_deleteProp(Prop* prop) {
  // Detached first, or the bone would keep a pointer to a deleted child.
  if (prop->sprite->getParent() != nullptr) prop->sprite->getParent()->removeChild(prop->sprite);
  delete prop->sprite;
  delete prop;
}

void SkeletonActor::_clearPropsAndEmitters() {
  // mSceneProps only borrows its pointers from mProps, so it is emptied before the props are
  // deleted.
  mSceneProps.clear();
  for (auto& entry : mProps) _deleteProp(entry.second);
  mProps.clear();
  // Each emitter takes itself out of its parent.
  for (ParticleEmitter* emitter : mEmitters) delete emitter;
  mEmitters.clear();
}

// Leaves the skeleton, the emitters and the animation list in place; only the choice of animation
// and the props go.
void SkeletonActor::clearAnimationAndProps(AnimationSoundState soundState) {
  mCurrentAnimation = -1;
  mSoundState = soundState;
  mSceneProps.clear();
  for (auto& entry : mProps) _deleteProp(entry.second);
  mProps.clear();
}

void SkeletonActor::_dropSkeleton() {
  // Props and emitters hang on the skeleton's bones: they go first.
  _clearPropsAndEmitters();
  if (mSkeleton != nullptr) {
    mSkeleton->getAnimationManager()->unregisterEventCallback(this);
    delete mSkeleton;
    mSkeleton = nullptr;
  }
}

void SkeletonActor::loadSkeleton(const std::string& name, const std::string& skeletonPath) {
  // The old skeleton goes at once, not when the new one arrives, so the actor has none in between.
  // Its props and emitters go too.
  _dropSkeleton();
  Skeleton::loadSkeletonWithCallback(skeletonPath,
                                     GuardedMemberCallback<SkeletonActor>::create(
                                         mSelf, &SkeletonActor::_skeletonLoaded, deleteOrphanSkeleton),
                                     mPosition, mAngle, mScale, name);
}

void SkeletonActor::_skeletonLoaded(void* params) {
  _takeSkeleton(static_cast<Skeleton::SkeletonLoadedCallbackParameters*>(params)->skeleton);
}

void SkeletonActor::_takeSkeleton(Skeleton* skeleton) {
  // A second load answered after the first: the newer skeleton replaces it. With none held, the
  // props a list that answered first made stay.
  if (mSkeleton != nullptr) _dropSkeleton();
  mSkeleton = skeleton;
  // A failed load arrives as null and leaves the actor without a skeleton; the other methods test
  // for that.
  if (mSkeleton == nullptr) return;
  mSkeleton->getAnimationManager()->registerEventCallback(
      this, GuardedMemberCallback<SkeletonActor>::create(mSelf, &SkeletonActor::_animationEventCallback));
  if (mInitialised) return;
  // The position and scale may have changed since the load was asked for, so the current ones are
  // set again.
  mSkeleton->setLocalPosition(mPosition);
  mSkeleton->setLocalScale(mScale);
  mSkeleton->setScreenSpace(mScreenSpace);
}

void SkeletonActor::loadSkeletonWithAnimationDescriptions(const std::string& name,
                                                          const std::string& skeletonPath,
                                                          const std::string& listPath) {
  loadSkeleton(name, skeletonPath);
  _readListFile(listPath);
}

void SkeletonActor::takeSkeletonWithAnimationDescriptions(const std::string& name, Skeleton* skeleton,
                                                          const std::string& listPath) {
  _dropSkeleton();
  // Placed as a skeleton read from its file is.
  if (skeleton != nullptr) {
    skeleton->setName(name);
    skeleton->setLocalPosition(mPosition);
    skeleton->setLocalAngle(mAngle);
    skeleton->setLocalScale(mScale);
  }
  // Taken before the list is read, so that props find their bones and events the animations to put
  // markers on.
  _takeSkeleton(skeleton);
  _readListFile(listPath);
}

void SkeletonActor::_readListFile(const std::string& listPath) {
  // Cleared when the read starts as well as when it arrives, so no entry of the old list can be
  // used in the meantime.
  _clearAnimationGroupData();
  FileManager::getInstancePtr()->readFile(
      listPath,
      GuardedMemberCallback<SkeletonActor>::create(mSelf, &SkeletonActor::_xmlFileLoaded,
                                                   skeletonActorFreeReadBuffer),
      mReadRequest, FileManager::PP_TryPlatformTags);
}

// Empties all tables a list fills, as they refer to each other by index, name and bit. Props and
// emitters are not touched. The two indices are reset because the names they pointed to are gone.
void SkeletonActor::_clearAnimationGroupData() {
  mGroupMembers.clear();
  mArmatureNames.clear();
  mIndexByName.clear();
  mAnimationNames.clear();
  mGroupBits.clear();
  mSceneBits.clear();
  mAnimationData.clear();
  // Read again with the groups; kept, they would be chosen twice as often as the list says.
  mNextGroups.clear();
  mCurrentAnimation = -1;
  mBrowseIndex = -1;
}

void SkeletonActor::_xmlFileLoaded(void* params) {
  const FileManager::ReadFileCallbackParameters& read =
      *static_cast<FileManager::ReadFileCallbackParameters*>(params);
  if (read.result == FileManager::kReadFound && read.buffer != nullptr) {
    XMLDocument document(read.buffer, read.length, "AnimationList", read.path);
    // A document without a usable root adds nothing, and the buffer is still freed below.
    if (document.getRootIterator().mCurrentNode != nullptr) {
      // A second list arriving for one load replaces the first instead of adding to it.
      _clearAnimationGroupData();
      _readList(document);
    }
  } else {
    Logger::printf("Orvane", Logger::ERROR, "animation list '%s' cannot be read\n", read.path.c_str());
  }
  delete[] read.buffer;
  // Set even when the list could not be read; otherwise a deferred init would wait for ever.
  mLoaded = true;
  _runDeferredInit();
}

void SkeletonActor::_runDeferredInit() {
  if (!mDeferredInit.pending) return;
  // Copied and reset before it runs, so the request is used once. mLoaded is true by now, so init
  // does not defer it again.
  const DeferredInit deferred = mDeferredInit;
  mDeferredInit = DeferredInit();
  if (deferred.byName) {
    init(deferred.position, deferred.scene, deferred.scale, deferred.screenSpace);
  } else {
    init(deferred.position, deferred.sceneMask, deferred.scale, deferred.screenSpace);
  }
}

// Turns a scene name into its mask and hands over to the other init. An empty name means all
// scenes; an unknown one returns false and changes nothing.
bool SkeletonActor::init(const Vector2& position, const std::string& scene, const Vector2& scale,
                         bool screenSpace) {
  if (!mLoaded) {
    // Starts from a blank request, so of several early calls the last one counts and nothing of
    // the earlier ones is left in it. The name is kept as text because the scene bits are not
    // known yet.
    mDeferredInit = DeferredInit();
    mDeferredInit.pending = true;
    mDeferredInit.byName = true;
    mDeferredInit.scene = scene;
    mDeferredInit.position = position;
    mDeferredInit.scale = scale;
    mDeferredInit.screenSpace = screenSpace;
    return false;
  }
  unsigned mask = ~0u;
  if (!scene.empty()) {
    std::map<std::string, unsigned>::const_iterator found = mSceneBits.find(scene);
    if (found == mSceneBits.end()) {
      Logger::printf("Orvane", Logger::WARN, "scene name:%s does not match any scenes in this animation\n",
                     scene.c_str());
      return false;
    }
    mask = found->second;
  }
  return init(position, mask, scale, screenSpace);
}

// Chooses the props of the scene and places the skeleton. False means that the call was deferred
// or that there is no skeleton yet; in the second case props and stored placement are already
// updated.
bool SkeletonActor::init(const Vector2& position, unsigned int sceneMask, const Vector2& scale,
                         bool screenSpace) {
  if (!mLoaded) {
    mDeferredInit = DeferredInit();
    mDeferredInit.pending = true;
    mDeferredInit.sceneMask = sceneMask;
    mDeferredInit.position = position;
    mDeferredInit.scale = scale;
    mDeferredInit.screenSpace = screenSpace;
    return false;
  }
  mSceneMask = sceneMask;
  mSceneProps.clear();
  for (auto& entry : mProps) {
    Prop* prop = entry.second;
    // One shared bit is enough: for mask 2, a prop with mask 3 is shown and one with mask 1 is
    // not. A prop with mask 0 never gets in, even for all scenes.
    if (prop->sceneMask & mSceneMask) {
      if (!prop->startAnimation.empty()) prop->sprite->playAnimation(prop->startAnimation);
      mSceneProps[entry.first] = prop;
    }
    prop->sprite->setScreenSpace(screenSpace);
  }
  mPosition = position;
  mScale = scale;
  mScreenSpace = screenSpace;
  if (mSkeleton == nullptr) return false;
  mSkeleton->setLocalPosition(mPosition);
  mSkeleton->setLocalAngle(mAngle);
  mSkeleton->setLocalScale(mScale);
  // Comes after the scale, because it may turn the sign of the scale's y; setting the scale last
  // would undo that.
  mSkeleton->setScreenSpace(mScreenSpace);
  mInitialised = true;
  return true;
}

std::string SkeletonActor::getCurrentAnimationName() const {
  if (mCurrentAnimation < 0 || mCurrentAnimation >= int(mAnimationNames.size())) return std::string();
  return mAnimationNames[size_t(mCurrentAnimation)];
}

// Names and armature names are filled in step, so one index serves both lists.
std::string SkeletonActor::getCurrentArmatureName() const {
  if (mCurrentAnimation < 0 || mCurrentAnimation >= int(mArmatureNames.size())) return std::string();
  return mArmatureNames[size_t(mCurrentAnimation)];
}

void SkeletonActor::update(float dt) {
  if (mSkeleton != nullptr) mSkeleton->update(dt);
  // Runs over all props, not just those of the current scene; hidden ones stand still until they
  // are shown again.
  for (auto& entry : mProps) {
    if (entry.second->sprite->isVisible()) entry.second->sprite->update(dt);
  }
  for (ParticleEmitter* emitter : mEmitters) emitter->update(dt);
}

void SkeletonActor::draw(SpriteBatch* batch, bool withProps, bool withEmitters) {
  if (mSkeleton != nullptr) mSkeleton->draw(batch);
  if (withProps) _drawSceneProps(batch);
  if (withEmitters) _drawEmitters(batch);
}

// Draws without the skeleton. Emitters come first here, whereas draw puts them after the props.
void SkeletonActor::drawProps(SpriteBatch* batch) {
  _drawEmitters(batch);
  _drawSceneProps(batch);
}

void SkeletonActor::_drawSceneProps(SpriteBatch* batch) {
  const int layer = mSkeleton != nullptr ? mSkeleton->getLayer() : 0;
  for (auto& entry : mSceneProps) {
    // Worked out at each draw, so props follow a change of the skeleton's layer: layer 5 with a
    // relative layer of -1 gives 4.
    entry.second->sprite->setLayer(layer + entry.second->relativeLayer);
    entry.second->sprite->draw(batch);
  }
}

void SkeletonActor::_drawEmitters(SpriteBatch* batch) {
  for (ParticleEmitter* emitter : mEmitters) emitter->draw(batch);
}

void SkeletonActor::setPosition(Vector2 position) {
  mPosition = position;
  if (mSkeleton != nullptr) mSkeleton->setLocalPosition(position);
}

void SkeletonActor::setAngle(float angle) {
  mAngle = angle;
  if (mSkeleton != nullptr) mSkeleton->setLocalAngle(angle);
}

// Unlike position and angle, the colour is not kept, so it has to be set again on a skeleton that
// arrives later.
void SkeletonActor::setColor(const Color& color) {
  if (mSkeleton != nullptr) mSkeleton->setColor(color);
}

}  // namespace Orvane
