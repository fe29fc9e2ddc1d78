/*
 * Delivers named notifications to registered blocks. A post first collects the matching observers
 * under the lock, then calls them one by one without it, so a handler may add, remove or post
 * again without deadlock. Shared ownership keeps an observer's record alive for a post that has
 * already collected it.
 */
#include "foundation/NotificationCenter.h"

#include <algorithm>

namespace ZelvoPlatform {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(
    const std::string& name, const void* object, std::function<void(const Notification&)> block) {
  std::lock_guard<std::mutex> lock(mMutex);
  auto observer = std::make_shared<Observer>();
  observer->id = mNextId++;
  observer->name = name;
  observer->object = object;
  observer->block = std::move(block);
  mObservers.push_back(observer);
  return observer->id;
}

// Erasing alone would not reach a post already under way with its own list, so the record is also
// flagged as removed. An unknown id is ignored.
void NotificationCenter::removeObserver(ObserverId id) {
  std::lock_guard<std::mutex> lock(mMutex);
  auto it = std::find_if(mObservers.begin(), mObservers.end(),
                         [id](const std::shared_ptr<Observer>& observer) { return observer->id == id; });
  if (it == mObservers.end()) return;
  (*it)->removed = true;
  mObservers.erase(it);
}

void NotificationCenter::postNotification(const std::string& name, const void* object,
                                          const PlistValue& userInfo) {
  std::vector<std::shared_ptr<Observer>> listeners;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const std::shared_ptr<Observer>& observer : mObservers) {
      if ((observer->name.empty() || observer->name == name) &&
          (!observer->object || observer->object == object))
        listeners.push_back(observer);
    }
  }
  Notification notification{name, object, userInfo};
  for (const std::shared_ptr<Observer>& observer : listeners) {
    bool removed;
    {
      // Read again before each call, as an earlier handler may have removed this observer.
      std::lock_guard<std::mutex> lock(mMutex);
      removed = observer->removed;
    }
    if (!removed) observer->block(notification);
  }
}

}  // namespace ZelvoPlatform
