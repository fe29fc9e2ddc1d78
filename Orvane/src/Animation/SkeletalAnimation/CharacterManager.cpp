/*
 * Owns the skeleton actors by ID and keeps, beside them, the set of owners holding each one. An
 * actor goes when it is removed outright or when its last holder lets go; an actor nobody ever
 * held stays until removal or exit.
 */
#include "Animation/SkeletalAnimation/CharacterManager.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"

namespace Orvane {

CharacterManager* CharacterManager::getInstancePtr() {
  // A function-local instance, so that the actors still registered go at exit.
  static CharacterManager instance;
  return &instance;
}

CharacterManager::CharacterManager() {}

CharacterManager::~CharacterManager() {
  for (auto& entry : mActors) delete entry.second;
  mActors.clear();
}

// A taken ID gives null and leaves the existing actor alone.
SkeletonActor* CharacterManager::createSkeletonActorWithID(int id) {
  if (mActors.find(id) != mActors.end()) return nullptr;
  SkeletonActor* actor = new SkeletonActor();
  mActors[id] = actor;
  return actor;
}

SkeletonActor* CharacterManager::getSkeletonActorWithID(int id) const {
  std::map<int, SkeletonActor*>::const_iterator found = mActors.find(id);
  return found == mActors.end() ? nullptr : found->second;
}

bool CharacterManager::removeSkeletonActorWithID(int id) {
  std::map<int, SkeletonActor*>::iterator found = mActors.find(id);
  if (found == mActors.end()) return false;
  SkeletonActor* actor = found->second;
  // Forgotten first, so that the actor's teardown cannot find itself here.
  mActors.erase(found);
  mHolders.erase(id);
  delete actor;
  return true;
}

// Holders form a set, so holding twice with the same owner counts once and needs one release.
bool CharacterManager::holdSkeletonActorWithID(int id, const void* owner) {
  if (mActors.find(id) == mActors.end()) return false;
  mHolders[id].insert(owner);
  return true;
}

bool CharacterManager::releaseSkeletonActorWithID(int id, const void* owner) {
  std::map<int, std::set<const void*>>::iterator holders = mHolders.find(id);
  if (holders == mHolders.end() || holders->second.erase(owner) == 0) return false;
  // With holders A and B, releasing A keeps the actor; releasing B then deletes it, and pointers
  // to it die.
  if (holders->second.empty()) removeSkeletonActorWithID(id);
  return true;
}

}  // namespace Orvane
