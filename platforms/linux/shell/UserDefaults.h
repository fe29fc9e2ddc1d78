// Stands in for the platform's user defaults: a few flags and texts kept in one file of the data
// folder, read once and written whole on synchronize (a temporary file renamed over the old one,
// so a kill never leaves half a file). A missing or broken file reads as no defaults.
#pragma once

#include <map>
#include <string>

namespace ZelvoPlatform {

class UserDefaults {
public:
  static constexpr const char* kFileName = "user-defaults.txt";
  static constexpr size_t kMaxFileBytes = 64 * 1024;

  explicit UserDefaults(std::string path);

  bool boolForKey(const std::string& key) const;
  void setBool(const std::string& key, bool value);
  std::string stringForKey(const std::string& key) const;
  // Keys and values are single lines without '='; anything else is refused (false).
  bool setString(const std::string& key, const std::string& value);
  // False (logged) when the file could not be written; the values stay in memory.
  bool synchronize();

private:
  void load();

  std::string mPath;
  std::map<std::string, std::string> mValues;
};

}  // namespace ZelvoPlatform
