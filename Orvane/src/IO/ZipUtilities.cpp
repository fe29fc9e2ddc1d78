/*
 * Applies an XML archive description: it refreshes sounds, textures, atlases and tracks, runs SQL
 * scripts and deletes files. A description comes either from a buffer or through an asynchronous
 * FileManager read whose callback continues the work; both ways parse it into entries first and
 * then apply the files before the deletions. Track, script and deletion paths must resolve inside
 * the base folder. The values that a callback needs wait in mRequests, and the callback must copy
 * them out before it ends the request.
 */
#include "IO/ZipUtilities.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/DatabaseManager.h"
#include "IO/FileHelper.h"
#include "IO/FileManager.h"
#include "IO/XMLDocument.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

// FileManager and the callbacks hold the address of a list in here, and a std::map keeps its
// elements in place while others are added or erased.
std::map<int, PropertyList> ZipUtilities::mRequests;
int ZipUtilities::mNextRequest = 0;

namespace {

const char* const kTag = "Orvane IO";
const char* const kRequestKey = "request";
const char* const kDeleteKey = "delete_file";
const char* const kBasePathKey = "base_path";
const char* const kScriptKeyKey = "script_database_key";
const char* const kFilePathKey = "file_path";
const char* const kVersionKey = "version";
const int kEveryGroup = -1;

typedef XMLDocument::Iterator Iterator;

// How each section of "Files" lists its entries.
struct Section {
  const char* name;
  const char* entryName;
  ZipUtilities::EntryKind kind;
};
// A new kind of section needs a row here as well as a case in readEntry and applyFile.
const Section kSections[] = {
    {"Sounds", "Sound", ZipUtilities::AE_Sound},       {"Textures", "Texture", ZipUtilities::AE_Texture},
    {"Atlases", "Atlas", ZipUtilities::AE_Atlas},      {"StreamedTracks", "Track", ZipUtilities::AE_Track},
    {"SQLScripts", "Script", ZipUtilities::AE_Script},
};

bool attribute(const Iterator& element, const char* name, Property& out) {
  return element.getAttribute(name, out);
}

int intAttribute(const Iterator& element, const char* name, int absent) {
  Property value;
  return attribute(element, name, value) ? value.asInt() : absent;
}

// False when a required attribute is missing.
bool readEntry(const Iterator& element, ZipUtilities::EntryKind kind, ZipUtilities::ArchiveEntry& entry) {
  // Resets the entry, so nothing from an earlier use survives in fields that this kind does not
  // set.
  entry = ZipUtilities::ArchiveEntry{kind, std::string(), false, -1, false, false, 0};
  Property value;
  if (!attribute(element, "path", value)) return false;
  entry.path = value.asString();
  switch (kind) {
    case ZipUtilities::AE_Sound:
    case ZipUtilities::AE_Texture:
      // Sounds and textures reload only on request, while atlases, in the next case, reload unless
      // told otherwise: a Texture with just a path gets false, an Atlas with just a path gets
      // true.
      entry.reload = intAttribute(element, "reload", 0) != 0;
      return true;
    case ZipUtilities::AE_Atlas:
      entry.reload = intAttribute(element, "reload", 1) != 0;
      return true;
    case ZipUtilities::AE_Script:
      // A script has to name its database; there is no default to fall back on.
      if (!attribute(element, "databaseKey", value)) return false;
      entry.databaseKey = value.asInt();
      return true;
    case ZipUtilities::AE_DeleteFile:
      // The presence of the attribute is what counts here; its value is not looked at.
      entry.relative = attribute(element, "relative", value);
      entry.hasVersion = attribute(element, "version", value);
      if (entry.hasVersion) entry.version = value.asInt();
      return true;
    case ZipUtilities::AE_Track:
      return true;
  }
  return false;
}

void readEntries(const Iterator& section, const char* entryName, ZipUtilities::EntryKind kind,
                 std::vector<ZipUtilities::ArchiveEntry>& out) {
  for (XMLDocument::NamedIterator it = section.getChildNamedIterator(entryName); it.mCurrentNode != nullptr;
       ++it) {
    ZipUtilities::ArchiveEntry entry;
    // An incomplete entry is dropped by itself, and the rest of the section is still read.
    if (readEntry(it, kind, entry)) out.push_back(entry);
  }
}

const Section* sectionNamed(const std::string& name) {
  for (const Section& section : kSections) {
    if (name == section.name) return &section;
  }
  return nullptr;
}

// The folder must not be empty, because back() needs a character. The added slash keeps "/a/bc"
// from counting as inside "/a/b".
bool isInsideOrSame(const std::string& path, const std::string& folder) {
  if (path == folder) return true;
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

// An empty result means that the path could not be resolved, for instance because part of it does
// not exist.
std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// Every symbolic link on the way from the folder to the named file must resolve inside it.
bool linksStayInside(const std::string& folder, const std::vector<std::string>& components) {
  // The folder is resolved too, since it may itself be reached through a link, and resolved
  // targets can only be compared with a resolved folder.
  const std::string realFolder = realPath(folder);
  if (realFolder.empty()) return false;
  std::string prefix = folder;
  for (const std::string& component : components) {
    prefix += "/" + component;
    struct stat info;
    if (lstat(prefix.c_str(), &info) != 0) return true;  // nothing further exists
    if (!S_ISLNK(info.st_mode)) continue;
    // A link that leads nowhere is refused along with one that leads outside.
    const std::string target = realPath(prefix);
    if (target.empty() || !isInsideOrSame(target, realFolder)) return false;
  }
  return true;
}

bool readWholeFile(const std::string& path, std::string& text) {
  struct stat info;
  // Directories, pipes and devices are turned away before anything is opened.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return false;
  std::ostringstream contents;
  contents << in.rdbuf();
  text = contents.str();
  // The input stream is tested rather than contents, because streaming an empty file sets the fail
  // bit on contents; an empty file is thus read successfully as empty text.
  return !in.bad();
}

void removeFile(const std::string& path) {
  if (!FileHelper::deleteFile(path))
    Logger::printf(kTag, Logger::ERROR, "Delete failed for file at path: %s\n", path.c_str());
}

// A missing list and a missing key both read as empty text, so callbacks need no null checks of
// their own.
std::string stringValue(const PropertyList* list, const char* key) {
  const Property* value = list != nullptr ? list->getValueForKey(key) : nullptr;
  return value != nullptr ? value->asString() : std::string();
}

int intValue(const PropertyList* list, const char* key, int absent) {
  const Property* value = list != nullptr ? list->getValueForKey(key) : nullptr;
  return value != nullptr ? value->asInt() : absent;
}

}  // namespace

PropertyList& ZipUtilities::newRequest() {
  const int id = mNextRequest++;
  PropertyList& request = mRequests[id];
  // The list carries its own id, which is how endRequest finds it again from the user data alone.
  request.setValueForKey(kRequestKey, Property(id));
  return request;
}

// Destroys the list, so whatever the callback needs must be copied out first.
void ZipUtilities::endRequest(const PropertyList* userData) {
  if (userData == nullptr) return;
  const Property* id = userData->getValueForKey(kRequestKey);
  if (id == nullptr) return;
  std::map<int, PropertyList>::iterator found = mRequests.find(id->asInt());
  // The address is compared as well as the id, so a different list that carries the same id cannot
  // end this request.
  if (found != mRequests.end() && &found->second == userData) mRequests.erase(found);
}

// Returns before the outcome is known; problems show up only in the log. The description may be a
// platform-tagged variant of the given name.
void ZipUtilities::LoadArchiveDescription(const std::string& descriptionPath,
                                          const std::string& userStoreBasePath, bool deleteDescription,
                                          int scriptDatabaseKey) {
  PropertyList& request = newRequest();
  // The values go in before readFile is called, since the callback may run before that call
  // returns.
  request.setValueForKey(kDeleteKey, Property(deleteDescription ? 1 : 0));
  request.setValueForKey(kBasePathKey, Property(userStoreBasePath));
  request.setValueForKey(kScriptKeyKey, Property(scriptDatabaseKey));
  FileManager::getInstancePtr()->readFile(descriptionPath,
                                          SharedPtr<Callback>(new Callback(&_descriptionReadCallback)),
                                          request, FileManager::PP_TryPlatformTags);
}

// False means that the XML was unreadable or had another root. Missing sections are no error and
// just leave their lists empty. The entries hold copies of the text, so the description outlives
// the document.
bool ZipUtilities::parseArchiveDescription(char* buffer, unsigned long length, ArchiveDescription& out,
                                           const std::string& fileName) {
  out = ArchiveDescription();
  XMLDocument document(buffer, length, "ArchiveDescription", fileName);
  if (document.getRootIterator().mCurrentNode == nullptr) return false;

  const Iterator files = document.getIteratorTo("Files");
  for (Iterator section = files.getChildIterator(); section.mCurrentNode != nullptr; ++section) {
    // Sections with unknown names are skipped.
    const Section* known = sectionNamed(section.getNodeName());
    if (known != nullptr) readEntries(section, known->entryName, known->kind, out.files);
  }
  readEntries(document.getIteratorTo("DeleteFiles"), "DeleteFile", AE_DeleteFile, out.deletes);
  return true;
}

// The buffer stays the caller's. True means that the description was parsed; entries that were
// refused or failed are only logged.
bool ZipUtilities::ApplyArchiveDescription(char* buffer, unsigned long length,
                                           const std::string& userStoreBasePath, int scriptDatabaseKey,
                                           const std::string& fileName) {
  ArchiveDescription description;
  if (!parseArchiveDescription(buffer, length, description, fileName)) return false;
  applyDescription(description, userStoreBasePath, scriptDatabaseKey);
  return true;
}

// Joins path to an absolute folder and refuses what would leave it: with "/store", "a//./b.txt"
// gives "/store/a/b.txt", while "../x" fails. On failure resolved is left untouched.
bool ZipUtilities::resolveInsideFolder(const std::string& folder, const std::string& path,
                                       std::string& resolved) {
  // C file functions stop at a null character, so a path holding one would be checked under one
  // name and opened under another.
  if (folder.empty() || folder[0] != '/' || path.find('\0') != std::string::npos) return false;
  std::vector<std::string> components;
  for (const std::string& component : StringHelper::split(path, '/')) {
    if (component.empty() || component == ".") continue;
    if (component == "..") return false;
    components.push_back(component);
  }
  // A path such as "" or "." leaves no components and is refused, so the folder itself can never
  // be the result.
  if (components.empty() || !linksStayInside(folder, components)) return false;
  // Trailing slashes go so that the join adds exactly one; the folder "/" becomes empty here and
  // the component "a" then gives "/a".
  std::string joined = folder;
  while (!joined.empty() && joined.back() == '/') joined.pop_back();
  for (const std::string& component : components) joined += "/" + component;
  resolved = joined;
  return true;
}

void ZipUtilities::_descriptionReadCallback(void* data) {
  FileManager::ReadFileCallbackParameters* params =
      static_cast<FileManager::ReadFileCallbackParameters*>(data);
  const std::string basePath = stringValue(params->userData, kBasePathKey);
  const int scriptKey = intValue(params->userData, kScriptKeyKey, DEFAULT_SCRIPT_DATABASE_KEY);
  const bool deleteDescription = intValue(params->userData, kDeleteKey, 0) != 0;
  // Ends the request on every path, found or not. The user data is gone after this line, which is
  // why the three values were read above.
  endRequest(params->userData);
  if (params->result != FileManager::kReadFound || params->buffer == nullptr) {
    Logger::printf(kTag, Logger::ERROR, "ZipUtilities: archive description %s not found\n",
                   params->path.c_str());
    return;
  }
  ArchiveDescription description;
  const bool parsed = parseArchiveDescription(params->buffer, params->length, description, params->path);
  // The callback owns the buffer and frees it; the pointer is cleared so that nobody uses it again
  // through params. The parsed entries do not refer to it.
  delete[] params->buffer;
  params->buffer = nullptr;
  if (parsed)
    applyDescription(description, basePath, scriptKey);
  else
    Logger::printf(kTag, Logger::ERROR, "ZipUtilities: %s is no archive description\n", params->path.c_str());
  // Only a file of the file system is deleted: other handlers name entries of their own stores.
  if (deleteDescription && params->handlerName == FileManager::getInstancePtr()->mDefaultHandler->getName())
    removeFile(params->actualPath);
}

void ZipUtilities::applyDescription(const ArchiveDescription& description, const std::string& basePath,
                                    int scriptDatabaseKey) {
  // Files come before deletions, so a script that is also listed for deletion is still there to be
  // run.
  for (const ArchiveEntry& entry : description.files) applyFile(entry, basePath, scriptDatabaseKey);
  for (const ArchiveEntry& entry : description.deletes) deleteFile(entry, basePath);
}

void ZipUtilities::applyFile(const ArchiveEntry& entry, const std::string& basePath, int scriptDatabaseKey) {
  switch (entry.kind) {
    case AE_Texture:
      if (entry.reload)
        TextureManager::getManager()->reloadTextureFromDisk(entry.path, SharedPtr<Callback>());
      return;
    case AE_Atlas:
      if (entry.reload) TextureManager::getManager()->reloadTextureAtlas(entry.path, SharedPtr<Callback>());
      return;
    case AE_Sound:
      // The sound manager is called even when reload is false and receives the flag, whereas
      // textures and atlases without it are passed over.
      SoundManager::getInstancePtr()->refreshSound(entry.path, entry.reload, kEveryGroup);
      return;
    case AE_Track:
      refreshTrack(entry, basePath);
      return;
    case AE_Script:
      runScript(entry, basePath, scriptDatabaseKey);
      return;
    // Deletions are carried out by deleteFile from their own list; the case is here to complete
    // the switch.
    case AE_DeleteFile:
      return;
  }
}

void ZipUtilities::refreshTrack(const ArchiveEntry& entry, const std::string& basePath) {
  std::string path;
  if (!resolveInsideFolder(basePath, entry.path, path)) {
    Logger::printf(kTag, Logger::ERROR, "ZipUtilities: track %s is not inside %s; not taken\n",
                   entry.path.c_str(), basePath.c_str());
    return;
  }
  SoundManager::getInstancePtr()->refreshStreamedTrack(path, kEveryGroup);
}

void ZipUtilities::runScript(const ArchiveEntry& entry, const std::string& basePath, int scriptDatabaseKey) {
  // The caller decides which database scripts may touch, and the description has to agree: with a
  // permitted key of 2, an entry for database 3 is logged and not run.
  if (entry.databaseKey != scriptDatabaseKey) {
    Logger::printf(kTag, Logger::ERROR, "ZipUtilities: script %s may not run on database %d\n",
                   entry.path.c_str(), entry.databaseKey);
    return;
  }
  std::string path;
  std::string text;
  if (!resolveInsideFolder(basePath, entry.path, path)) {
    Logger::printf(kTag, Logger::ERROR, "ZipUtilities: script %s is not inside %s; not run\n",
                   entry.path.c_str(), basePath.c_str());
    return;
  }
  if (!readWholeFile(path, text)) {
    Logger::printf(kTag, Logger::ERROR, "ZipUtilities: cannot read script %s\n", path.c_str());
    return;
  }
  // The script is removed only after its transaction returned 0, so one that failed stays on disk.
  if (DatabaseManager::runSQLTransaction(entry.databaseKey, path, text) == 0) removeFile(path);
}

// Deletes at once when no version is given. Otherwise the decision waits for the version file, and
// _versionFileReadCallback makes it.
void ZipUtilities::deleteFile(const ArchiveEntry& entry, const std::string& basePath) {
  std::string path;
  // An entry without the relative attribute is refused even if its path would resolve.
  if (!entry.relative || !resolveInsideFolder(basePath, entry.path, path)) {
    Logger::printf(kTag, Logger::ERROR, "ZipUtilities: refused to delete %s: not a file inside %s\n",
                   entry.path.c_str(), basePath.c_str());
    return;
  }
  if (!entry.hasVersion) {
    removeFile(path);
    return;
  }
  PropertyList& request = newRequest();
  request.setValueForKey(kFilePathKey, Property(path));
  request.setValueForKey(kVersionKey, Property(entry.version));
  request.setValueForKey(kDeleteKey, Property(1));
  // The exact name is required because a platform-tagged variant would describe a different file.
  FileManager::getInstancePtr()->readFile(StringHelper::changeExtension(path, ".ver"),
                                          SharedPtr<Callback>(new Callback(&_versionFileReadCallback)),
                                          request, FileManager::PP_ExactName);
}

// Keeps the file only when its version is at least the one asked for: with 5 wanted, 5 or 6 stays
// and 4 is deleted. A version file that is missing, unreadable or without a number leads to
// deletion too.
void ZipUtilities::_versionFileReadCallback(void* data) {
  FileManager::ReadFileCallbackParameters* params =
      static_cast<FileManager::ReadFileCallbackParameters*>(data);
  const std::string path = stringValue(params->userData, kFilePathKey);
  const int wanted = intValue(params->userData, kVersionKey, 0);
  // Path and version were copied above, because this call destroys the list they came from.
  endRequest(params->userData);
  bool current = false;
  if (params->result == FileManager::kReadFound && params->buffer != nullptr) {
    XMLDocument document(params->buffer, params->length, "Version", params->path);
    Property number;
    // A document that failed to load has its root iterator at the end, so getAttribute returns
    // false and the file counts as out of date.
    current = document.getRootIterator().getAttribute("number", number) && number.asInt() >= wanted;
  }
  // The buffer is null when nothing was found, and delete[] accepts that.
  delete[] params->buffer;
  params->buffer = nullptr;
  // The path is empty when the request data was missing, and then there is nothing to delete.
  if (!current && !path.empty()) removeFile(path);
}

}  // namespace Orvane
