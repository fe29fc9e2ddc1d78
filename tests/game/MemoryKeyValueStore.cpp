/*
 * Keeps the stored texts in a map and appends a line to a call log for each read, write,
 * synchronize and observer change that comes through the store interface. The two helpers for
 * tests write the map directly and leave the log alone, so the log shows what the sync did and not
 * what a test arranged.
 */
#include "MemoryKeyValueStore.h"

namespace ZelvoTest {

bool MemoryKeyValueStore::storeClassExists() const {
  return mPresence != KV_NoStoreClass;
}

bool MemoryKeyValueStore::hasDefaultStore() const {
  return mPresence == KV_Present;
}

// A missing key is logged too and leaves value untouched; a key holding an empty text still
// returns true.
bool MemoryKeyValueStore::stringForKey(const std::string& key, std::string& value) const {
  mCalls.push_back("get " + key);
  const auto found = mValues.find(key);
  if (found == mValues.end()) return false;
  value = found->second;
  return true;
}

void MemoryKeyValueStore::setStringForKey(const std::string& value, const std::string& key) {
  mCalls.push_back("set " + key);
  mValues[key] = value;
}

bool MemoryKeyValueStore::synchronize() {
  mCalls.push_back("synchronize");
  return true;
}

void MemoryKeyValueStore::addChangeObserver(Orvane::SharedPtr<Orvane::Callback> observer) {
  mCalls.push_back("observe");
  mObserver = observer;
}

void MemoryKeyValueStore::removeChangeObserver() {
  mCalls.push_back("unobserve");
  mObserver = Orvane::SharedPtr<Orvane::Callback>();
}

void MemoryKeyValueStore::changeElsewhere(const std::string& key, const std::string& value) {
  mValues[key] = value;
  // The map is written first, so an observer that reads the key during this call gets the new
  // text.
  if (mObserver) mObserver->invoke(nullptr);
}

void MemoryKeyValueStore::putSyncTexts(const std::string& level, const std::string& pack,
                                       const std::string& collectible, const std::string& achievement,
                                       const std::string& challenge, const std::string& evil) {
  mValues["LevelInfo"] = level;
  mValues["LevelPackInfo"] = pack;
  mValues["CollectibleInfo"] = collectible;
  mValues["AchievementInfo"] = achievement;
  mValues["ChallengeInfo"] = challenge;
  mValues["EvilObjectInfo"] = evil;
}

}  // namespace ZelvoTest
