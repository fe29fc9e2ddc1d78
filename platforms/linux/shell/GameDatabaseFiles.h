// GameDatabaseFiles: the file-system steps that put a new game database in place so that a kill
// at any point leaves either the old or the new file: copies made beside the target and synced,
// renames followed by a sync of the folder, files moved aside instead of deleted. A static class.
#pragma once

#include <string>

namespace ZelvoPlatform {

class GameDatabaseFiles {
public:
  enum Kind { FK_Missing, FK_File, FK_Other };

  static Kind kindOf(const std::string& path);
  // SQLite's rollback journal of a database file.
  static std::string journalOf(const std::string& path);
  static std::string folderOf(const std::string& path);

  // Copies to `to`, which must not exist, and syncs it; a partial copy is removed.
  static bool copySynced(const std::string& from, const std::string& to);
  static bool syncFile(const std::string& path);
  static bool syncFolder(const std::string& folder);
  // Renames and syncs the folder, so the new name survives a power cut.
  static bool renameSynced(const std::string& from, const std::string& to);
  // Renames to the first free name `path` + suffix + "-" + n; `aside` receives it.
  static bool moveAside(const std::string& path, const std::string& suffix, std::string& aside);
  // Removes a file, a link or a folder with all it holds; links are removed, never followed.
  static bool removeTree(const std::string& path);
  // Removes a file and its journal; false when one of them stays.
  static bool removeWithJournal(const std::string& path);
};

}  // namespace ZelvoPlatform
