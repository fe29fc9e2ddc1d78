/*
 * Starts a file read or an existence check for the sound manager and routes the answer to one of
 * its methods; both entry points share one path that differs only in the file manager call.
 */
#include "Sound/SoundFileRequest.h"

namespace Orvane {

void SoundFileRequest::read(SoundManager* manager, Method method, const std::string& path,
                            const PropertyList& options) {
  start(true, manager, method, path, options);
}

void SoundFileRequest::exists(SoundManager* manager, Method method, const std::string& path,
                              const PropertyList& options) {
  start(false, manager, method, path, options);
}

void SoundFileRequest::start(bool read, SoundManager* manager, Method method, const std::string& path,
                             const PropertyList& options) {
  SoundFileRequest* request = new SoundFileRequest(manager, method, options);
  // Owned from here on; the file manager gets request->mOptions because the caller's options may
  // be gone before the answer.
  SharedPtr<Callback> callback(request);
  FileManager* files = FileManager::getInstancePtr();
  if (read)
    files->readFile(path, callback, request->mOptions, FileManager::PP_TryPlatformTags);
  else
    files->fileExists(path, callback, request->mOptions, FileManager::PP_TryPlatformTags);
}

}  // namespace Orvane
