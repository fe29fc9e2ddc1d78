// ZipUtilities: applies the archive description that comes with content arriving after
// installation (a downloaded pack, a content step of a database upgrade). The description lists
// sounds, textures, atlases and streamed tracks to refresh, SQL scripts to run and old files to
// delete; each goes to the manager that owns it. A static class.
//
// Descriptions come with downloaded packs, so they are outside input: every file a description
// deletes or runs must lie inside the pack's own folder (the base path of its request), and its
// scripts run only on the database key the caller allows, each in one transaction.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Utilities/PropertyList.h"

namespace Orvane {

class ZipUtilities {
public:
  enum EntryKind { AE_Sound, AE_Texture, AE_Atlas, AE_Track, AE_Script, AE_DeleteFile };

  // One listed file with the attributes its kind uses.
  struct ArchiveEntry {
    EntryKind kind;
    std::string path;
    bool reload;      // sounds, textures and atlases, with each kind's default applied
    int databaseKey;  // scripts
    bool relative;    // deletes
    bool hasVersion;  // deletes
    int version;
  };

  struct ArchiveDescription {
    std::vector<ArchiveEntry> files;    // in document order
    std::vector<ArchiveEntry> deletes;  // in document order, applied after the files
  };

  // The game database, the only one a description's scripts may touch unless the caller says so.
  static const int DEFAULT_SCRIPT_DATABASE_KEY = 1000;

  // Reads the description through the file manager and applies it when the read completes.
  // userStoreBasePath is the pack's content folder, carried with this request only.
  static void LoadArchiveDescription(const std::string& descriptionPath, const std::string& userStoreBasePath,
                                     bool deleteDescription,
                                     int scriptDatabaseKey = DEFAULT_SCRIPT_DATABASE_KEY);

  // Applies a description the caller has read itself (one that must come from a known file, not
  // through the file manager's search). False when the buffer is no archive description.
  static bool ApplyArchiveDescription(char* buffer, unsigned long length,
                                      const std::string& userStoreBasePath,
                                      int scriptDatabaseKey = DEFAULT_SCRIPT_DATABASE_KEY,
                                      const std::string& fileName = std::string());

  // False when the buffer is no archive description; entries without a required attribute are
  // left out. The buffer stays the caller's.
  static bool parseArchiveDescription(char* buffer, unsigned long length, ArchiveDescription& out,
                                      const std::string& fileName = std::string());

  // The file `path` names inside `folder`: path is read relative to it (a leading '/' joins),
  // must hold no "..", must name something below the folder, and no symbolic link on the way
  // may lead out of it. False, with `resolved` untouched, otherwise.
  static bool resolveInsideFolder(const std::string& folder, const std::string& path, std::string& resolved);

  static void _descriptionReadCallback(void* data);
  static void _versionFileReadCallback(void* data);

private:
  static void applyDescription(const ArchiveDescription& description, const std::string& basePath,
                               int scriptDatabaseKey);
  static void applyFile(const ArchiveEntry& entry, const std::string& basePath, int scriptDatabaseKey);
  static void refreshTrack(const ArchiveEntry& entry, const std::string& basePath);
  static void runScript(const ArchiveEntry& entry, const std::string& basePath, int scriptDatabaseKey);
  static void deleteFile(const ArchiveEntry& entry, const std::string& basePath);
  // Files a request the file manager keeps a pointer to until it completes; returns its list.
  static PropertyList& newRequest();
  static void endRequest(const PropertyList* userData);

  static std::map<int, PropertyList> mRequests;
  static int mNextRequest;
};

}  // namespace Orvane
