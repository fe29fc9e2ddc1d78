/*
 * Turns the file manager's requests into questions to the linked folder, and the folder's answers
 * back into callbacks. A request waits in mQueue until _pumpQueue moves it into a pending map
 * under its full path and calls mResources; the notify call that later brings the same key takes
 * out every entry waiting under it. A hit goes to the callbacks, a miss queues the entry again
 * under its next base path, and after the last one it returns to the file manager. Each notify
 * call pumps the queue at its end, so an answer makes room for the next start.
 */
#include "DropboxFileHandler.h"

#include <cstdio>

#include "Utilities/StringHelper.h"

DropboxFileHandler* DropboxFileHandler::sInstance = nullptr;

DropboxFileHandler* DropboxFileHandler::getInstancePtr() {
  if (sInstance == nullptr) sInstance = new DropboxFileHandler();
  return sInstance;
}

void DropboxFileHandler::resetSharedForTests() {
  delete sInstance;
  sInstance = nullptr;
}

bool DropboxFileHandler::_extensionAllowed(const std::string& path) const {
  return mAllowedExtensions.count(Orvane::StringHelper::getExtension(path)) != 0;
}

bool DropboxFileHandler::serves(const std::string& path, uint32_t type) const {
  // Nothing can be asked without a source or a base path, and request relies on this test when it
  // takes mBasePaths[0].
  if (mResources == nullptr || mBasePaths.empty()) return false;
  if (!_extensionAllowed(path) || mIgnoredFiles.count(path) != 0) return false;
  // Ignored folders hold back reads only: an exists query still goes out for a path inside one.
  if (type == 0) return true;
  for (const std::string& folder : mIgnoredFolders) {
    if (Orvane::StringHelper::stringContains(path, folder)) return false;
  }
  return true;
}

void DropboxFileHandler::fileExists(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                                    const Orvane::PropertyList& properties) {
  request(0, path, callback, properties);
}

void DropboxFileHandler::readFile(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                                  const Orvane::PropertyList& properties) {
  request(1, path, callback, properties);
}

void DropboxFileHandler::request(uint32_t type, const std::string& path,
                                 const Orvane::SharedPtr<Orvane::Callback>& callback,
                                 const Orvane::PropertyList& properties) {
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  if (!serves(path, type)) {
    if (type == 0) {
      files->_existFail(path, this, callback, properties);
    } else {
      files->_readFail(path, this, callback, properties);
    }
    return;
  }
  std::multimap<std::string, RequestInfo>& pending = pendingFor(type);
  // The pending maps are keyed by full path, so the plain path has to be compared entry by entry.
  // The copy keeps the fullPath and basePathIndex of the request under way, so the newcomer shares
  // its answer and, after a miss, goes on to the same next base path.
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (it->second.path != path) continue;
    RequestInfo joined = it->second;
    (type == 0 ? joined.existsCallback : joined.readCallback) = callback;
    joined.userData = properties;
    pending.insert(std::make_pair(it->first, joined));
    return;
  }
  RequestInfo info;
  info.type = type;
  info.path = path;
  info.fullPath = mBasePaths[0] + path;
  (type == 0 ? info.existsCallback : info.readCallback) = callback;
  info.userData = properties;
  mQueue.push_back(info);
  _pumpQueue();
}

void DropboxFileHandler::_pumpQueue() {
  if (mQueue.empty() || mResources == nullptr) return;
  // Joined requests count as well. With the limit at 4, one more may start while four are waiting;
  // at five, nothing starts until an answer comes in.
  if (mPendingExists.size() + mPendingReads.size() > kMaxWaitingToStart) return;
  RequestInfo info = mQueue.front();
  mQueue.pop_front();
  // Recorded before the call: the answer may come before it returns.
  pendingFor(info.type).insert(std::make_pair(info.fullPath, info));
  if (info.type == 0) {
    mResources->fileManagerQueryExists(info.fullPath);
  } else {
    mResources->fileManagerLoad(info.fullPath);
  }
}

std::vector<DropboxFileHandler::RequestInfo> DropboxFileHandler::takePending(
    std::multimap<std::string, RequestInfo>& pending, const std::string& key) {
  // The entries are copied out and erased before a callback runs: a callback may request the same
  // path again, and an entry added under this key must not be erased unanswered.
  std::vector<RequestInfo> entries;
  auto range = pending.equal_range(key);
  for (auto it = range.first; it != range.second; ++it) entries.push_back(it->second);
  pending.erase(range.first, range.second);
  return entries;
}

void DropboxFileHandler::handBack(const RequestInfo& entry) {
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  if (entry.type == 0) {
    files->_existFail(entry.path, this, entry.existsCallback, entry.userData);
  } else {
    files->_readFail(entry.path, this, entry.readCallback, entry.userData);
  }
}

void DropboxFileHandler::retryOrHandBack(RequestInfo entry) {
  // With two base paths, a miss at index 0 gives 1 and queues the entry under the second path; a
  // miss there gives 2, which is past the end, and hands the entry back.
  ++entry.basePathIndex;
  if (entry.basePathIndex < mBasePaths.size()) {
    entry.fullPath = mBasePaths[entry.basePathIndex] + entry.path;
    mQueue.push_back(entry);
    return;
  }
  handBack(entry);
}

void DropboxFileHandler::notifyFileExists(const std::string& key, bool exists) {
  for (RequestInfo& entry : takePending(mPendingExists, key)) {
    if (!exists) {
      retryOrHandBack(entry);
      continue;
    }
    Orvane::FileManager::getInstancePtr()->_existSuccess(entry.path, this);
    // The parameters point into the local entry, so userData is valid only while invoke runs.
    Orvane::FileManager::FileExistsCallbackParameters params = {entry.path, true, key, getName(),
                                                                &entry.userData};
    if (entry.existsCallback) entry.existsCallback->invoke(&params);
  }
  _pumpQueue();
}

// Each waiting request gets a buffer of its own; its receiver frees it.
bool DropboxFileHandler::readInto(const RequestInfo& entry, const std::string& localPath) {
  FILE* file = fopen(localPath.c_str(), "rb");
  if (file == nullptr) return false;
  long length = -1;
  if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
  // The extra byte is neither set nor counted in the reported length, so receivers must go by the
  // length.
  char* buffer = length >= 0 ? new char[static_cast<size_t>(length) + 1] : nullptr;
  // A short read counts as a failure, so a receiver gets the whole file or the request moves on.
  const bool read = buffer != nullptr && fseek(file, 0, SEEK_SET) == 0 &&
                    fread(buffer, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
  fclose(file);
  if (!read) {
    delete[] buffer;
    return false;
  }
  Orvane::FileManager::getInstancePtr()->_readSuccess(entry.path, this);
  Orvane::FileManager::ReadFileCallbackParameters params = {Orvane::FileManager::kReadFound,
                                                            entry.path,
                                                            buffer,
                                                            static_cast<unsigned long>(length),
                                                            localPath,
                                                            getName(),
                                                            &entry.userData};
  if (entry.readCallback) {
    entry.readCallback->invoke(&params);
  } else {
    delete[] buffer;
  }
  return true;
}

// A copy that cannot be read counts as a failed download of that base path.
void DropboxFileHandler::notifyFileReadSuccess(const std::string& key, const std::string& localPath) {
  for (RequestInfo& entry : takePending(mPendingReads, key)) {
    if (!readInto(entry, localPath)) retryOrHandBack(entry);
  }
  _pumpQueue();
}

void DropboxFileHandler::notifyFileReadFail(const std::string& key) {
  for (RequestInfo& entry : takePending(mPendingReads, key)) retryOrHandBack(entry);
  _pumpQueue();
}
