// The app's folders as the maker's libraries know them (library, caches, temporary), set by the
// shell under its data folder; until then in the user's private cache folder (or a fresh
// temporary one). And what the desktop says of free space and backups.
#pragma once

#include <cstdint>
#include <string>

namespace ZelvoPlatform {

class FoundationFolders {
public:
  // The folders are made if missing.
  static void set(const std::string& library, const std::string& caches, const std::string& temporary);
  static std::string library();
  static std::string caches();
  static std::string temporary();
};

// Bytes a non-privileged writer may still use on the file system of the path; 0 when unknown.
uint64_t freeSpaceAt(const std::string& path);
// The mark is a user extended attribute on the file; false (with a line) where the file is
// missing or its file system keeps no such attributes.
bool setExcludedFromBackup(const std::string& path, bool excluded);
bool isExcludedFromBackup(const std::string& path);

}  // namespace ZelvoPlatform
