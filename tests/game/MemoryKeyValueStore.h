// A cloud key-value store in memory that records what the sync asks of it. It can also play a
// platform without the store, or one whose store cannot be had, and a change made elsewhere.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "player/CloudKeyValueStore.h"

namespace ZelvoTest {

class MemoryKeyValueStore : public Zelvo::CloudKeyValueStore {
public:
  enum Presence { KV_Present, KV_NoStoreClass, KV_NoDefaultStore };

  explicit MemoryKeyValueStore(Presence presence = KV_Present) : mPresence(presence) {}

  bool storeClassExists() const override;
  bool hasDefaultStore() const override;
  bool stringForKey(const std::string& key, std::string& value) const override;
  void setStringForKey(const std::string& value, const std::string& key) override;
  bool synchronize() override;
  void addChangeObserver(Orvane::SharedPtr<Orvane::Callback> observer) override;
  void removeChangeObserver() override;

  // Another device's write followed by the platform's notification.
  void changeElsewhere(const std::string& key, const std::string& value);
  // The six sync texts as a device would find them, all keys present.
  void putSyncTexts(const std::string& level, const std::string& pack, const std::string& collectible,
                    const std::string& achievement, const std::string& challenge, const std::string& evil);

  Presence mPresence;
  std::map<std::string, std::string> mValues;
  // "get <key>", "set <key>", "synchronize", "observe", "unobserve", in call order.
  mutable std::vector<std::string> mCalls;
  Orvane::SharedPtr<Orvane::Callback> mObserver;
};

}  // namespace ZelvoTest
