// Named notifications between the libraries and the shell. Observers run synchronously on the
// posting thread in the order they were added. An observer added during a post hears the next
// one; a removed observer is never called again once removeObserver has returned on the posting
// thread, so an owner may remove itself (or another) from inside a handler and be destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/PlistValue.h"

namespace ZelvoPlatform {

struct Notification {
  std::string name;
  const void* object;
  PlistValue userInfo;
};

class NotificationCenter {
public:
  typedef uint64_t ObserverId;

  static NotificationCenter& defaultCenter();

  // An empty name hears every name; a null object hears every sender.
  ObserverId addObserver(const std::string& name, const void* object,
                         std::function<void(const Notification&)> block);
  void removeObserver(ObserverId id);
  void postNotification(const std::string& name, const void* object,
                        const PlistValue& userInfo = PlistValue());

private:
  struct Observer {
    ObserverId id;
    std::string name;
    const void* object;
    std::function<void(const Notification&)> block;
    bool removed = false;
  };

  std::mutex mMutex;
  std::vector<std::shared_ptr<Observer>> mObservers;
  ObserverId mNextId = 1;
};

}  // namespace ZelvoPlatform
