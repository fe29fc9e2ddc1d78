/*
 * Serves existence checks and reads from the mFiles map, either at once or when the test asks for
 * it. Both kinds of request are noted in mAsked and packed into a Request, which goes to answer()
 * directly or waits in mPending for answerPending(). An answer first tells the FileManager how it
 * went and then, if the file was found, invokes the callback.
 */
#include "DeferredFileHandler.h"

#include <cstring>

namespace ZelvoTest {

using Orvane::FileManager;

void DeferredFileHandler::fileExists(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                                     const Orvane::PropertyList& userData) {
  mAsked.push_back(path);
  // Only the address of userData is kept, so the caller's list must live until the request is
  // answered.
  Request request = {false, path, callback, &userData};
  if (mDeferred) {
    mPending.push_back(request);
  } else {
    answer(request);
  }
}

void DeferredFileHandler::readFile(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                                   const Orvane::PropertyList& userData) {
  mAsked.push_back(path);
  Request request = {true, path, callback, &userData};
  if (mDeferred) {
    mPending.push_back(request);
  } else {
    answer(request);
  }
}

void DeferredFileHandler::answerPending(bool newestFirst) {
  while (!mPending.empty()) {
    const auto next = newestFirst ? mPending.end() - 1 : mPending.begin();
    // Copied and erased before it is answered, since the answer may start new requests that grow
    // mPending and invalidate the iterator.
    const Request request = *next;
    mPending.erase(next);
    answer(request);
  }
}

void DeferredFileHandler::answer(const Request& request) {
  FileManager* manager = FileManager::getInstancePtr();
  auto file = mFiles.find(request.path);
  if (file == mFiles.end()) {
    if (request.read) {
      manager->_readFail(request.path, this, request.callback, *request.userData);
    } else {
      manager->_existFail(request.path, this, request.callback, *request.userData);
    }
    return;
  }
  if (!request.read) {
    manager->_existSuccess(request.path, this);
    FileManager::FileExistsCallbackParameters params = {request.path, true, "mem:" + request.path, mName,
                                                        request.userData};
    if (request.callback.mResource != nullptr) request.callback->invoke(&params);
    return;
  }
  // The callback takes over the buffer; without one it is freed here.
  char* buffer = new char[file->second.size()];
  std::memcpy(buffer, file->second.data(), file->second.size());
  manager->_readSuccess(request.path, this);
  FileManager::ReadFileCallbackParameters params = {FileManager::kReadFound, request.path,          buffer,
                                                    file->second.size(),     "mem:" + request.path, mName,
                                                    request.userData};
  if (request.callback.mResource != nullptr) {
    request.callback->invoke(&params);
  } else {
    delete[] buffer;
  }
}

}  // namespace ZelvoTest
