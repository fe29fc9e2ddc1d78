/*
 * Looks for a file through a chain of handlers, trying a list of platform-tagged names on them.
 * startRequest picks the first name, ask records the request and passes it to a handler, and the
 * handler reports back through the _exist and _read methods. Success drops the record; failure
 * moves to the next tag, then to the next handler, and finally answers the caller with not found.
 * A record is matched by candidate name, handler and the addresses of callback and user data, so
 * the user data must stay alive and in place until the answer.
 */
#include "IO/FileManager.h"

#include "IO/FH_StandardFileSystem.h"
#include "IO/PlatformManager.h"
#include "Utilities/Logger.h"

namespace Orvane {

FileManager* FileManager::sInstance = nullptr;

namespace {

// A ".." component could walk a content name out of every root it is looked up under.
bool leavesItsRoot(const std::string& path) {
  std::string::size_type start = 0;
  // Start may equal the size, which compare accepts as an empty last component; one further would
  // make it throw. "a/../b" stops at its second component, while "a/..b" passes because the whole
  // component has to be "..".
  while (start <= path.size()) {
    std::string::size_type end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

FileManager::FileManager() : mDefaultHandler(new FH_StandardFileSystem()) {
  addFileHandler(DEFAULT_HANDLER_PRIORITY, mDefaultHandler);
  updatePlatformTags();
}

FileManager* FileManager::getInstancePtr() {
  if (sInstance == nullptr) sInstance = new FileManager();
  return sInstance;
}

void FileManager::addFileHandler(int priority, FileHandler* handler) {
  if (handler == nullptr) return;
  mHandlers.insert(std::make_pair(priority, handler));
}

// Drops the first registration of the handler and does not delete it. A request still waiting on a
// removed handler has no successor in handlerAfter, so its last failure ends as not found.
void FileManager::removeFileHandler(FileHandler* handler) {
  for (auto it = mHandlers.begin(); it != mHandlers.end(); ++it) {
    if (it->second == handler) {
      mHandlers.erase(it);
      return;
    }
  }
}

void FileManager::updatePlatformTags() {
  mPlatformTags = PlatformManager::getInstancePtr()->getPrioritizedPlatformTags();
  // The plain name has to come last and the list must never be empty: candidateFor reads index 0,
  // and exact requests use the last index.
  if (mPlatformTags.empty() || !mPlatformTags.back().empty()) mPlatformTags.push_back("");
}

void FileManager::fileExists(const std::string& path, SharedPtr<Callback> callback,
                             const PropertyList& userData, PlatformPolicy policy) {
  startRequest(kExists, path, callback, userData, policy);
}

void FileManager::readFile(const std::string& path, SharedPtr<Callback> callback,
                           const PropertyList& userData, PlatformPolicy policy) {
  startRequest(kRead, path, callback, userData, policy);
}

// Only the bookkeeping ends here; the callback is not invoked on this path.
void FileManager::_existSuccess(const std::string& candidate, FileHandler* handler) {
  succeed(kExists, candidate, handler);
}

void FileManager::_readSuccess(const std::string& candidate, FileHandler* handler) {
  succeed(kRead, candidate, handler);
  Logger::printf("Orvane", Logger::INFO, "_readSuccess('%s')\n", candidate.c_str());
}

void FileManager::_existFail(const std::string& candidate, FileHandler* handler, SharedPtr<Callback> callback,
                             const PropertyList& userData) {
  fail(kExists, candidate, handler, callback, userData);
}

void FileManager::_readFail(const std::string& candidate, FileHandler* handler, SharedPtr<Callback> callback,
                            const PropertyList& userData) {
  fail(kRead, candidate, handler, callback, userData);
}

// Puts the tag before the last dot: "ui/icon.png" with "-HD" becomes "ui/icon-HD.png", and
// "readme" without a dot becomes "readme-HD".
std::string FileManager::candidateFor(const std::string& path, int tagIndex) const {
  const std::string& tag = mPlatformTags[static_cast<size_t>(tagIndex)];
  if (tag.empty()) return path;
  const std::string::size_type dot = path.rfind('.');
  if (dot == std::string::npos) return path + tag;
  return path.substr(0, dot) + tag + path.substr(dot);
}

void FileManager::startRequest(RequestKind kind, const std::string& path, const SharedPtr<Callback>& callback,
                               const PropertyList& userData, PlatformPolicy policy) {
  if (mHandlers.empty()) return;
  if (leavesItsRoot(path)) {
    Logger::printf("Orvane", Logger::ERROR, "FileManager: '%s' leaves its root; not opened\n", path.c_str());
    answerNotFound(kind, path, callback, userData);
    return;
  }
  // Ignored extensions such as ".wav" are asked for by their exact name even when the caller wants
  // tags.
  const bool exact =
      policy != PP_TryPlatformTags || PlatformManager::getInstancePtr()->extensionShouldBeIgnored(path);
  FileRecord record;
  record.originalPath = path;
  record.policy = exact ? PP_ExactName : PP_TryPlatformTags;
  record.tagIndex = exact ? static_cast<int>(mPlatformTags.size()) - 1 : 0;
  const std::string candidate = exact ? path : candidateFor(path, 0);
  ask(kind, mHandlers.begin()->second, candidate, record, callback, userData);
}

void FileManager::ask(RequestKind kind, FileHandler* handler, const std::string& candidate,
                      const FileRecord& record, const SharedPtr<Callback>& callback,
                      const PropertyList& userData) {
  // The record goes in before the handler is called, so a handler that answers before returning
  // still finds it. It is stored under the candidate, not the original path, because that is the
  // name the handler reports.
  FileRecord stored = record;
  stored.handler = handler;
  stored.callback = callback.mResource;
  stored.userData = &userData;
  pendingFor(kind).insert(std::make_pair(candidate, stored));
  if (kind == kExists) {
    handler->fileExists(candidate, callback, userData);
  } else {
    handler->readFile(candidate, callback, userData);
  }
}

FileManager::PendingMap::iterator FileManager::findRecord(PendingMap& pending, const std::string& candidate,
                                                          FileHandler* handler, const Callback* callback,
                                                          const PropertyList* userData) {
  // Best match first: the very request, then any request of this handler, then any at all.
  auto range = pending.equal_range(candidate);
  auto sameHandler = pending.end();
  auto any = pending.end();
  for (auto it = range.first; it != range.second; ++it) {
    const FileRecord& record = it->second;
    if (record.handler == handler) {
      // succeed passes no callback, so it never matches here and settles for the first record of
      // its handler.
      if (callback != nullptr && record.callback == callback && record.userData == userData) return it;
      if (sameHandler == pending.end()) sameHandler = it;
    }
    if (any == pending.end()) any = it;
  }
  return sameHandler != pending.end() ? sameHandler : any;
}

void FileManager::succeed(RequestKind kind, const std::string& candidate, FileHandler* handler) {
  PendingMap& pending = pendingFor(kind);
  auto it = findRecord(pending, candidate, handler, nullptr, nullptr);
  if (it != pending.end()) pending.erase(it);
}

// Compares by address and gives null both for the last handler and for one that is not registered.
FileManager::FileHandler* FileManager::handlerAfter(FileHandler* handler) const {
  for (auto it = mHandlers.begin(); it != mHandlers.end(); ++it) {
    if (it->second != handler) continue;
    ++it;
    return it == mHandlers.end() ? nullptr : it->second;
  }
  return nullptr;
}

// With the tags "-HD" and "" and handlers A then B, "a.png" is tried as A "a-HD.png", A "a.png", B
// "a-HD.png", B "a.png", and then answered as not found.
void FileManager::fail(RequestKind kind, const std::string& candidate, FileHandler* handler,
                       const SharedPtr<Callback>& callback, const PropertyList& userData) {
  PendingMap& pending = pendingFor(kind);
  auto it = findRecord(pending, candidate, handler, callback.mResource, &userData);
  // With no record there is no original path to go on from, so the caller is answered at once.
  if (it == pending.end()) {
    answerNotFound(kind, candidate, callback, userData);
    return;
  }
  // Copied first, since erasing destroys the record, and ask then stores the copy under the next
  // name.
  FileRecord record = it->second;
  pending.erase(it);

  const int nextTag = record.tagIndex + 1;
  if (record.policy == PP_TryPlatformTags && nextTag < static_cast<int>(mPlatformTags.size())) {
    record.tagIndex = nextTag;
    ask(kind, handler, candidateFor(record.originalPath, nextTag), record, callback, userData);
    return;
  }
  FileHandler* next = handlerAfter(handler);
  if (next == nullptr) {
    if (kind == kExists) {
      Logger::printf("Orvane", Logger::DEBUG, "FileManager::_existFail - total failure...\n");
    } else {
      Logger::printf("Orvane", Logger::DEBUG, "FileManager::_readFail - complete fail [%s]\n",
                     candidate.c_str());
    }
    answerNotFound(kind, candidate, callback, userData);
    return;
  }
  if (kind == kExists) {
    Logger::printf("Orvane", Logger::DEBUG, "FileManager::_existFail - trying next handler...\n");
  } else {
    Logger::printf("Orvane", Logger::DEBUG, "FileManager::_readFail - trying next handler\n");
  }
  const bool exact = record.policy == PP_ExactName;
  // The next handler starts over at the first tag, as it may hold a variant the previous one
  // lacked.
  record.tagIndex = exact ? static_cast<int>(mPlatformTags.size()) - 1 : 0;
  ask(kind, next, exact ? record.originalPath : candidateFor(record.originalPath, 0), record, callback,
      userData);
}

// The parameters live on this stack frame, so a callback must not keep the pointer it is given. A
// request without a callback ends silently.
void FileManager::answerNotFound(RequestKind kind, const std::string& candidate,
                                 const SharedPtr<Callback>& callback, const PropertyList& userData) {
  if (callback.mResource == nullptr) return;
  if (kind == kExists) {
    FileExistsCallbackParameters params = {candidate, false, candidate, "NOT_FOUND", &userData};
    callback->invoke(&params);
    return;
  }
  ReadFileCallbackParameters params = {kReadNotFound, candidate,   nullptr,  0,
                                       candidate,     "NOT_FOUND", &userData};
  callback->invoke(&params);
}

}  // namespace Orvane
