// The local cache of what the shell has learned about the maker's level albums and photos: turns
// a level package and a level number into the network's object ids and keeps each level's like
// count and the player's like. A process-wide singleton (getInstance); tools and tests may make
// their own over another file. The context holds every record; each write changes it and saves
// it whole to the SQLite file in one transaction, and a save that fails leaves the changes to the
// next one. Values from the network are bound, never spliced into SQL.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PackageLevelManager/Level.h"
#include "PackageLevelManager/LevelPackage.h"

struct sqlite3;

namespace ZelvoPlatform {

class PackageLevelHandler {
public:
  static constexpr const char* kStoreFile = "Rillmoor.sqlite";
  // Where a store that cannot be used is moved, beside it.
  static constexpr const char* kSetAsideSuffix = ".damaged";
  static const int kStoreVersion = 1;

  struct ManagedObjectContext {
    std::vector<LevelPackage> packages;
    std::vector<Level> levels;
  };

  // The documents folder the singleton's store lives in; set before its first use.
  static void setStoreFolder(const std::string& folder);
  static PackageLevelHandler* getInstance();
  static void releaseInstance();

  // An empty path: no store, every lookup finds nothing.
  explicit PackageLevelHandler(const std::string& storePath);
  ~PackageLevelHandler();
  PackageLevelHandler(const PackageLevelHandler&) = delete;
  PackageLevelHandler& operator=(const PackageLevelHandler&) = delete;

  bool isStoreOpen() const { return mDb != nullptr; }
  bool hasUnsavedChanges() const { return mUnsaved; }
  const std::string& storePath() const { return mStorePath; }

  // Writes. Rows are the network's maps; a value's text is as textOf gives it.
  void saveLevelPackages(const nlohmann::json& rows);
  void saveLevel(const nlohmann::json& row);
  void updateLevelInfo(const nlohmann::json& likeInfo, const std::string& levelId);
  // updateLevelInfo with a like-information row's "like_info" and "object_id".
  void updateLevelInfoFromRow(const nlohmann::json& row);
  void updateLevelWithLevelID(const std::string& levelId, const nlohmann::json& info);
  void resetUserLikes();
  void clearLevelPackages();
  void clearLevels();
  // Writes the context; true when it is all in the file.
  bool saveContext();

  // Reads. Ids and names match whole values, ignoring case; a level name is sought in the
  // caption with a space added at both ends. Results are in ascending order of the key named in
  // each; the first is "the first". A null context reference, or no store, finds nothing; the
  // reason then goes to error when given.
  std::vector<LevelPackage> fetchLevelPackagesWithContext(const ManagedObjectContext** context,
                                                          std::string* error) const;
  std::optional<std::string> getLevelPackageIDWithIdOrName(const std::string& idOrName,
                                                           const ManagedObjectContext** context,
                                                           std::string* error) const;
  std::vector<Level> fetchLevelsWithPackageIdOrName(const std::string& packageId,
                                                    const ManagedObjectContext** context,
                                                    std::string* error) const;
  std::vector<Level> fetchLevelsWithLevelIdOrName(const std::string& levelId,
                                                  const ManagedObjectContext** context,
                                                  std::string* error) const;
  bool existLevelsWithLevelPackageId(const std::string& packageId, const ManagedObjectContext** context,
                                     std::string* error) const;
  bool existLevelIDWithLevelId(const std::string& levelId, const ManagedObjectContext** context,
                               std::string* error) const;
  std::optional<std::string> getLevelIDWithLevelName(const std::string& levelName,
                                                     const std::string& packageId,
                                                     const ManagedObjectContext** context,
                                                     std::string* error) const;
  // Valid until the next write.
  const Level* getLevelObjectWithLevelName(const std::string& levelName, const std::string& packageId,
                                           const ManagedObjectContext** context, std::string* error) const;
  const Level* getLevelObjectWithLevelId(const std::string& levelId, const ManagedObjectContext** context,
                                         std::string* error) const;

  // The text form of a row's value: a text as it is, a number as written (12 as "12"), a flag as
  // "1" or "0", anything else (missing, null, a list or a map) as "".
  static std::string textOf(const nlohmann::json& row, const char* key);
  // How a photo's caption carries the level's number: " %02d " (7 as " 07 ").
  static std::string levelNameForNumber(int number);
  static bool sameText(const std::string& a, const std::string& b);
  static bool containsText(const std::string& text, const std::string& part);

private:
  bool readable(const ManagedObjectContext** context, std::string* error) const;
  // The levels that meet every condition given (null: none), in ascending order of levelId.
  std::vector<const Level*> levelsWhere(const std::string* packageId, const std::string* levelId,
                                        const std::string* levelName) const;
  const Level* firstLevel(const std::string* packageId, const std::string* levelId,
                          const std::string* levelName, const ManagedObjectContext** context,
                          std::string* error) const;
  void setLikes(const std::string& levelId, const nlohmann::json& info, bool withUserLikes);
  void changed();

  // The store (PackageLevelHandlerStore.cpp).
  bool openStore();
  bool prepareStore();
  bool loadStore();
  void closeStore();
  void setStoreAside();

  static std::mutex sLock;
  static std::string sStoreFolder;
  static PackageLevelHandler* sInstance;

  std::string mStorePath;
  sqlite3* mDb = nullptr;
  ManagedObjectContext mContext;
  bool mUnsaved = false;
};

}  // namespace ZelvoPlatform
