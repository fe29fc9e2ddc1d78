// The process-wide registry of skeleton actors by id. It owns every actor registered with it:
// removing an id destroys its actor, and whatever is still registered at exit is destroyed then.
#pragma once

#include <map>

namespace Orvane {

class SkeletonActor;

class CharacterManager {
public:
  // Created on first use.
  static CharacterManager* getInstancePtr();

  // A new empty actor under id; null, creating nothing, when the id is taken.
  SkeletonActor* createSkeletonActorWithID(int id);
  SkeletonActor* getSkeletonActorWithID(int id) const;
  // Destroys the actor and forgets the id; false when there is none.
  bool removeSkeletonActorWithID(int id);

  const std::map<int, SkeletonActor*>& getSkeletonActors() const { return mActors; }

private:
  CharacterManager();
  ~CharacterManager();
  CharacterManager(const CharacterManager&) = delete;
  CharacterManager& operator=(const CharacterManager&) = delete;

  std::map<int, SkeletonActor*> mActors;
};

}  // namespace Orvane
