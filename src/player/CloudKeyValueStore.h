// CloudKeyValueStore: the platform's cloud key-value store as the cloud sync sees it. The shell
// owns the real one (a stand-in of its own on platforms without such a store) and lends it to
// the game; string values under string keys, written by key, flushed by synchronize.
#pragma once

#include <string>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"

namespace Zelvo {

class CloudKeyValueStore {
public:
  virtual ~CloudKeyValueStore();

  // Whether the platform offers the store at all; fixed for the run.
  virtual bool storeClassExists() const = 0;
  // Whether the store object can be had now: reads, writes and synchronize need it.
  virtual bool hasDefaultStore() const = 0;

  // False, leaving value alone, when the key was never written.
  virtual bool stringForKey(const std::string& key, std::string& value) const = 0;
  virtual void setStringForKey(const std::string& value, const std::string& key) = 0;
  virtual bool synchronize() = 0;

  // One observer hears of values changed elsewhere, on the main thread, never from inside a
  // call of the store's own; adding replaces the observer.
  virtual void addChangeObserver(Orvane::SharedPtr<Orvane::Callback> observer) = 0;
  virtual void removeChangeObserver() = 0;
};

}  // namespace Zelvo
