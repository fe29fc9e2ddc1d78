/*
 * Answers existence and read requests from the disk. Each request is turned into an ordered list
 * of candidate locations, and the first one that works is reported to the FileManager singleton
 * and then to the callback. When none works, the request and its callback go to the manager's fail
 * handler instead. Base paths both build candidates and permit absolute names, while user stores
 * only permit them.
 */
#include "IO/FH_StandardFileSystem.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>

#include "IO/FileHelper.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

// Compares text only. The added slash keeps siblings apart: root "/data" accepts "/data/a" but not
// "/database/a", and the root itself does not count as inside.
bool isInside(const std::string& name, const std::string& root) {
  if (root.empty()) return false;
  std::string prefix = root;
  if (prefix.back() != '/') prefix += '/';
  return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

// stat follows symbolic links, so a link to a regular file passes. Directories must be refused
// here because fopen may open one for reading.
bool isRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// kNotOpened lets the caller try the next location, whereas kReadError ends the search.
enum ReadOutcome { kNotOpened, kReadError, kRead };

// Reads a whole regular file into a new[] buffer (zero-length for an empty file).
ReadOutcome readWhole(const std::string& path, char*& buffer, unsigned long& length) {
  if (!isRegularFile(path)) return kNotOpened;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return kNotOpened;
  // Staying at -1 when the seek fails lets the check below cover both a failed seek and a failed
  // ftell.
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return kReadError;
  }
  buffer = new (std::nothrow) char[static_cast<size_t>(size)];
  const bool ok = buffer != nullptr &&
                  std::fread(buffer, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
  std::fclose(file);
  if (!ok) {
    delete[] buffer;
    buffer = nullptr;
    return kReadError;
  }
  length = static_cast<unsigned long>(size);
  return kRead;
}

}  // namespace

// Duplicates are dropped only within one priority; the same directory under another priority
// becomes a second entry.
void FileManager::FH_StandardFileSystem::addBasePath(const std::string& directory, unsigned priority) {
  auto range = mBasePaths.equal_range(priority);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == directory) return;
  }
  mBasePaths.insert(std::make_pair(priority, directory));
}

void FileManager::FH_StandardFileSystem::addUserStore(const std::string& directory) {
  for (const std::string& store : mUserStores) {
    if (store == directory) return;
  }
  mUserStores.push_back(directory);
}

bool FileManager::FH_StandardFileSystem::insideARoot(const std::string& name) const {
  // An embedded NUL is refused because c_str() would end the path there, so the file opened would
  // differ from the name checked.
  if (name.empty() || name[0] != '/' || name.find('\0') != std::string::npos) return false;
  for (const auto& base : mBasePaths) {
    if (isInside(name, base.second)) return true;
  }
  for (const std::string& store : mUserStores) {
    if (isInside(name, store)) return true;
  }
  return false;
}

std::vector<std::string> FileManager::FH_StandardFileSystem::locationsFor(const std::string& name) const {
  std::vector<std::string> locations;
  if (name.find('\0') != std::string::npos) return locations;
  if (insideARoot(name)) {
    locations.push_back(name);
  } else if (!name.empty() && name[0] == '/' && FileHelper::fileExists(name)) {
    // Content names look absolute too; only a real file that would have opened is worth a line.
    Logger::printf("Orvane", Logger::WARN, "FH_StandardFileSystem: '%s' is outside every root; not opened\n",
                   name.c_str());
  }
  // No separator is inserted, so the base or the name must supply it: "/data" and "/ui/a.png" give
  // "/data/ui/a.png". Absolute names get these candidates too, after the literal one.
  for (const auto& base : mBasePaths) locations.push_back(base.second + name);
  return locations;
}

void FileManager::FH_StandardFileSystem::fileExists(const std::string& path, SharedPtr<Callback> callback,
                                                    const PropertyList& userData) {
  for (const std::string& location : locationsFor(path)) {
    if (!FileHelper::fileExists(location)) continue;
    FileManager::getInstancePtr()->_existSuccess(path, this);
    FileExistsCallbackParameters params = {path, true, location, getName(), &userData};
    if (callback.mResource != nullptr) callback->invoke(&params);
    return;
  }
  FileManager::getInstancePtr()->_existFail(path, this, callback, userData);
}

void FileManager::FH_StandardFileSystem::readFile(const std::string& path, SharedPtr<Callback> callback,
                                                  const PropertyList& userData) {
  for (const std::string& location : locationsFor(path)) {
    char* buffer = nullptr;
    unsigned long length = 0;
    const ReadOutcome outcome = readWhole(location, buffer, length);
    if (outcome == kNotOpened) continue;
    if (outcome == kReadError) {
      Logger::printf("Orvane", Logger::ERROR, "FH_StandardFileSystem: cannot read '%s'\n", location.c_str());
      // A file that opened but could not be read ends in failure, so a copy in a later location
      // never silently replaces it.
      break;
    }
    FileManager::getInstancePtr()->_readSuccess(path, this);
    ReadFileCallbackParameters params = {kReadFound, path, buffer, length, location, getName(), &userData};
    if (callback.mResource != nullptr) {
      // The callback takes over the new[] buffer; without a callback it is freed here.
      callback->invoke(&params);
    } else {
      delete[] buffer;
    }
    return;
  }
  FileManager::getInstancePtr()->_readFail(path, this, callback, userData);
}

}  // namespace Orvane
