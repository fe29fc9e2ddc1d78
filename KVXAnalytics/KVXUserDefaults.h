// The user defaults as the maker's library reads and writes them; the shell adapts its own
// defaults to this, tests use a map.
#pragma once

#include <string>

class KVXUserDefaults {
public:
  virtual ~KVXUserDefaults() = default;

  // Empty when the key is absent.
  virtual std::string stringForKey(const std::string& key) const = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  virtual bool boolForKey(const std::string& key) const = 0;
  virtual void synchronize() = 0;
};
