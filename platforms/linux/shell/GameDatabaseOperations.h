// GameDatabaseOperations: the view controller's work on the game database: counting and running
// the upgrade steps from the shipped database's version, the first-run copy, the reset, and the
// passphrases. ZelvoGameViewController derives from it; the message bridge calls it.
//
// Every new user database is built beside the old one (copy, re-key, check, sync) and renamed
// over it, and every upgrade step is one transaction, so a kill at any moment leaves a readable
// database of the old or the new version. An unreadable user database is moved aside, never
// deleted. Database key 1000 is left closed by a step and open after a reset.
#pragma once

#include <functional>
#include <string>

struct sqlite3;

namespace ZelvoPlatform {

class GameDatabaseOperations {
public:
  // The moments around the file work of a new database, for tests that stop the process there.
  enum FileStage { FS_Copying, FS_Copied, FS_Checked, FS_MovingAside, FS_Renaming, FS_Renamed };

  virtual ~GameDatabaseOperations() = default;

  // How many 1031 steps the upgrade takes: 1 when either database has no readable version.
  int getDatabaseUpdateSteps(const std::string& userPath, const std::string& bundlePath);
  // One step: the first-run copy, the replacement of an unreadable user database, or the script
  // and content description from the user's version to the next.
  void updateDatabaseAt(const std::string& userPath, const std::string& bundlePath);
  // A fresh copy of the shipped database, left open under key 1000; false, the old one open again
  // and untouched, when no fresh copy could be put in its place.
  bool resetDatabaseAt(const std::string& userPath, const std::string& bundlePath);
  // Opens the user database under key 1000 for the game, its stored values read within their
  // ranges, and checks that the key reads it.
  bool verifyDatabaseKeyAt(const std::string& userPath);
  // Whether the database open under key 1000 takes a write (made and rolled back): a read-only
  // file, or a disk or folder that takes no journal, refuses every save.
  bool databaseWritable();

  void vertifySqliteKey(int key);
  void vertifyBundleSqlite(int key);
  // Moves a fresh copy of the shipped database from the bundle passphrase to the user's.
  bool rekeyBundleDB(const std::string& path);
  // Developer export of a plain database into the Library's "encrypt.db" under the export key.
  bool keyBundleDB(const std::string& path);
  static std::string getSqliteKey();
  static std::string getBundleSqliteKey();
  static std::string getExportKey();

  // Removes the outdated downloaded assets, U/"ZEPT"/"Zelvo".
  void deleteOldHDAssets();

  static std::string userDatabasePath(const std::string& libraryFolder);
  static std::string bundleDatabasePath(const std::string& contentFolder);
  // Where the message bridge finds the user database (the Library folder) and the shipped one.
  void setDatabaseFolders(const std::string& libraryFolder, const std::string& contentFolder);

  std::function<void(FileStage)> mFileStageHook;

protected:
  // Set by a 1031 that could not do its step: the rest of this run's steps wait for the next start.
  bool mDatabaseStepFailed = false;
  // Set when an unreadable user database was moved aside and replaced by the shipped one.
  bool mReplacedUnreadable = false;
  std::string mLibraryFolder;
  std::string mContentFolder;

private:
  // VR_BadVersion: the database reads but its version row is missing or holds no version.
  enum VersionRead { VR_Version, VR_Unreadable, VR_Unavailable, VR_BadVersion };

  VersionRead readVersionAt(const std::string& path, bool bundle, int& version);
  static VersionRead readVersion(sqlite3* db, int& version);
  bool doUpdateStep(const std::string& userPath, const std::string& bundlePath);
  bool repairVersion(const std::string& userPath, const std::string& bundlePath, int shipped, int& version);
  bool runUpdateStep(const std::string& userPath, const std::string& bundlePath, int from);
  bool applyUpdateStep(sqlite3* db, const std::string& bundlePath, int from);
  void applyContentDescription(const std::string& path);
  bool installFreshCopy(const std::string& userPath, const std::string& bundlePath, bool keepOld);
  bool buildFreshCopy(const std::string& temporary, const std::string& bundlePath);
  bool moveAsideWithJournal(const std::string& path);
  bool checkUserCopy(const std::string& path);
  void stage(FileStage at);
};

}  // namespace ZelvoPlatform
