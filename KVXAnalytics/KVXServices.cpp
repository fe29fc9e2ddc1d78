/*
 * Keeps one process-wide set of borrowed services and settings behind a mutex. Installing replaces
 * the whole set in one locked step, while a getter locks just for its own read, so two getters in
 * a row may see different installs.
 */
#include "KVXServices.h"

#include <mutex>

#include "foundation/ReachabilityClient.h"

namespace {

struct Installed {
  std::mutex lock;
  KVXUserDefaults* defaults = nullptr;
  const ZelvoPlatform::ReachabilityClient* reachability = nullptr;
  KVXSettings settings;
};

// Read from transfer threads too, hence the lock.
Installed& installed() {
  static Installed sInstalled;
  return sInstalled;
}

}  // namespace

void KVXServices::install(KVXUserDefaults* defaults, const ZelvoPlatform::ReachabilityClient* reachability,
                          const KVXSettings& settings) {
  Installed& at = installed();
  std::lock_guard<std::mutex> hold(at.lock);
  at.defaults = defaults;
  at.reachability = reachability;
  at.settings = settings;
}

void KVXServices::uninstall() {
  install(nullptr, nullptr, KVXSettings());
}

KVXUserDefaults* KVXServices::defaults() {
  Installed& at = installed();
  std::lock_guard<std::mutex> hold(at.lock);
  return at.defaults;
}

int KVXServices::reachabilityStatus() {
  Installed& at = installed();
  std::lock_guard<std::mutex> hold(at.lock);
  // Asked while the lock is held, so the client must not call back into this class: the mutex is
  // not recursive.
  return at.reachability == nullptr ? 0 : at.reachability->internetConnectionStatus();
}

KVXSettings KVXServices::settings() {
  Installed& at = installed();
  std::lock_guard<std::mutex> hold(at.lock);
  return at.settings;
}
