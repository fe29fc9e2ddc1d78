// The process-wide registry of skeleton actors by id. It owns every actor registered with it:
// removing an id destroys its actor, and whatever is still registered at exit is destroyed then.
#pragma once

#include <map>
#include <set>

namespace Orvane {

class SkeletonActor;

class CharacterManager {
public:
  // Created on first use.
  static CharacterManager* getInstancePtr();

  // A new empty actor under id; null, creating nothing, when the id is taken.
  SkeletonActor* createSkeletonActorWithID(int id);
  SkeletonActor* getSkeletonActorWithID(int id) const;
  // Destroys the actor and forgets the id and its holders; false when there is none.
  bool removeSkeletonActorWithID(int id);
  // Owners that share an actor by id (two worlds alive at once) each take a hold on it; the actor
  // goes with the last hold released. Releasing a hold the owner does not have does nothing and
  // gives false, as does holding an id with no actor.
  bool holdSkeletonActorWithID(int id, const void* owner);
  bool releaseSkeletonActorWithID(int id, const void* owner);

  const std::map<int, SkeletonActor*>& getSkeletonActors() const { return mActors; }

private:
  CharacterManager();
  ~CharacterManager();
  CharacterManager(const CharacterManager&) = delete;
  CharacterManager& operator=(const CharacterManager&) = delete;

  std::map<int, SkeletonActor*> mActors;
  std::map<int, std::set<const void*>> mHolders;
};

}  // namespace Orvane
