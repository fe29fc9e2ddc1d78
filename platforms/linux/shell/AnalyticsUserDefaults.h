// The shell's user defaults as the maker's analytics library reads and writes them.
#pragma once

#include "KVXUserDefaults.h"
#include "shell/UserDefaults.h"

namespace ZelvoPlatform {

class AnalyticsUserDefaults : public KVXUserDefaults {
public:
  explicit AnalyticsUserDefaults(UserDefaults& defaults) : mDefaults(defaults) {}

  std::string stringForKey(const std::string& key) const override { return mDefaults.stringForKey(key); }
  void setString(const std::string& key, const std::string& value) override;
  bool boolForKey(const std::string& key) const override { return mDefaults.boolForKey(key); }
  void synchronize() override { mDefaults.synchronize(); }

private:
  UserDefaults& mDefaults;
};

}  // namespace ZelvoPlatform
