/*
 * Serves existence and read requests from one zip archive, whose entry names are listed once at
 * construction. Both requests resolve the path to an entry name first; a miss goes to the
 * FileManager singleton's fail handler along with the callback. A hit is reported to the manager
 * before the callback runs, and a read must first extract the entry completely.
 */
#include "IO/FH_ZipFileSystem.h"

#include <algorithm>
#include <new>

#include "IO/ZipArchiveReader.h"
#include "Utilities/Logger.h"

namespace Orvane {

// Members initialise in the order the class declares them, not the order written here, so mReader
// has to be declared before mFilenames, which is filled through it.
FileManager::FH_ZipFileSystem::FH_ZipFileSystem(const std::string& archivePath, const std::string& pathPrefix)
    : mReader(new ZipArchiveReader(archivePath)),
      mPathPrefix(pathPrefix),
      mFilenames(mReader->getFilenames()) {
  Logger::printf("Orvane IO", Logger::DEBUG, "List of APK (%d):", static_cast<int>(mFilenames.size()));
  for (const std::string& name : mFilenames) Logger::printf("Orvane IO", Logger::DEBUG, "%s", name.c_str());
}

FileManager::FH_ZipFileSystem::~FH_ZipFileSystem() {
  delete mReader;
}

// Binary search needs mFilenames in ascending string order; with unsorted names, entries that are
// present could be missed.
bool FileManager::FH_ZipFileSystem::hasEntry(const std::string& name) const {
  return std::binary_search(mFilenames.begin(), mFilenames.end(), name);
}

// Drops one leading slash, then tries the bare name before the prefixed one. With prefix
// "assets/", "/ui/a.png" is looked up as "ui/a.png" and then as "assets/ui/a.png". An empty result
// means not found.
std::string FileManager::FH_ZipFileSystem::findEntry(const std::string& candidate) const {
  const std::string name = !candidate.empty() && candidate[0] == '/' ? candidate.substr(1) : candidate;
  if (!name.empty() && hasEntry(name)) return name;
  const std::string prefixed = mPathPrefix + name;
  if (hasEntry(prefixed)) return prefixed;
  return std::string();
}

void FileManager::FH_ZipFileSystem::fileExists(const std::string& path, SharedPtr<Callback> callback,
                                               const PropertyList& userData) {
  const std::string entry = findEntry(path);
  if (entry.empty()) {
    FileManager::getInstancePtr()->_existFail(path, this, callback, userData);
    return;
  }
  // Only the name list is consulted, so an entry can be reported as existing and still fail when
  // read.
  fileExistsSuceeded(path, entry, callback, userData);
}

void FileManager::FH_ZipFileSystem::readFile(const std::string& path, SharedPtr<Callback> callback,
                                             const PropertyList& userData) {
  const std::string entry = findEntry(path);
  if (entry.empty()) {
    FileManager::getInstancePtr()->_readFail(path, this, callback, userData);
    return;
  }
  readFileSucceeded(path, entry, callback, userData);
}

void FileManager::FH_ZipFileSystem::fileExistsSuceeded(const std::string& candidate,
                                                       const std::string& entryName,
                                                       SharedPtr<Callback> callback,
                                                       const PropertyList& userData) {
  FileManager::getInstancePtr()->_existSuccess(candidate, this);
  FileExistsCallbackParameters params = {candidate, true, entryName, getName(), &userData};
  if (callback.mResource != nullptr) callback->invoke(&params);
}

// Reached once the name is resolved, but opening, allocating or extracting can still fail, so
// success is reported only after all three.
void FileManager::FH_ZipFileSystem::readFileSucceeded(const std::string& candidate,
                                                      const std::string& entryName,
                                                      SharedPtr<Callback> callback,
                                                      const PropertyList& userData) {
  char* buffer = nullptr;
  bool ok = mReader->openFile(entryName);
  // The size is that of the reader's current file, so it is asked for only after openFile
  // succeeds.
  const int size = ok ? mReader->getCurrentFileSize() : 0;
  if (ok) {
    buffer = new (std::nothrow) char[static_cast<size_t>(size)];
    if (buffer == nullptr)
      Logger::printf("Orvane", Logger::ERROR, "FH_ZipFileSystem: no memory for %s\n", entryName.c_str());
    ok = buffer != nullptr && mReader->readCurrentFile(buffer);
  }
  if (!ok) {
    // A damaged entry is a failure, never a success with a half-filled buffer; the reader said why.
    delete[] buffer;
    FileManager::getInstancePtr()->_readFail(candidate, this, callback, userData);
    return;
  }
  FileManager::getInstancePtr()->_readSuccess(candidate, this);
  ReadFileCallbackParameters params = {kReadFound, candidate, buffer,   static_cast<unsigned long>(size),
                                       entryName,  getName(), &userData};
  if (callback.mResource != nullptr) {
    // Ownership of the new[] buffer passes to the callback, which also gets the entry name as the
    // location.
    callback->invoke(&params);
  } else {
    delete[] buffer;
  }
}

}  // namespace Orvane
