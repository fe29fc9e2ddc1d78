#include "LocalCloudFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "foundation/MainThread.h"

namespace {

const char* const kLocalCloudFolderTag = "LocalCloudFolder";
const char* const kLinkScheme = "zelvocloud://";

double modifiedSeconds(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0;
  return static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec * 1e-9;
}

}  // namespace

LocalCloudFolder::LocalCloudFolder(const std::string& folder)
    : mRoot(std::filesystem::path(folder).lexically_normal()), mLinked(true) {}

void LocalCloudFolder::start(const std::string& appKey, const std::string& appSecret) {
  // A local folder needs no authorisation; the key pair only tells whether the build set one.
  if (appKey.empty() || appSecret.empty())
    Orvane::Logger::printf(kLocalCloudFolderTag, Orvane::Logger::INFO,
                           "no application key pair set; serving %s\n", mRoot.c_str());
}

bool LocalCloudFolder::isLinked() const {
  std::error_code error;
  return mLinked && !mRoot.empty() && std::filesystem::is_directory(mRoot, error);
}

void LocalCloudFolder::link() {
  Orvane::Logger::printf(kLocalCloudFolderTag, Orvane::Logger::INFO, "open %sconnect to link %s\n",
                         kLinkScheme, mRoot.c_str());
}

bool LocalCloudFolder::handleOpenURL(const std::string& url) {
  const std::string scheme = kLinkScheme;
  if (url.compare(0, scheme.size(), scheme) != 0) return false;
  const std::string command = url.substr(scheme.size());
  if (command != "connect" && command != "cancel") return false;
  mLinked = command == "connect";
  return true;
}

std::shared_ptr<CloudFolderClient> LocalCloudFolder::createClient(CloudFolderClient::Receiver* receiver) {
  mReceiver = receiver;
  return shared_from_this();
}

bool LocalCloudFolder::resolve(const std::string& servicePath, std::filesystem::path& local) const {
  if (mRoot.empty() || servicePath.empty() || servicePath[0] != '/') return false;
  const std::filesystem::path relative = std::filesystem::path(servicePath.substr(1)).lexically_normal();
  for (const auto& part : relative) {
    if (part == "..") return false;
  }
  local = relative.empty() || relative == "." ? mRoot : mRoot / relative;
  return true;
}

// The service lists a folder's children by name.
bool LocalCloudFolder::describe(const std::string& servicePath, const std::filesystem::path& local,
                                bool withChildren, Metadata& metadata) const {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(local, error);
  if (error || !std::filesystem::exists(status)) return false;
  metadata.path = servicePath;
  metadata.isDirectory = std::filesystem::is_directory(status);
  metadata.lastModified = modifiedSeconds(local);
  if (!metadata.isDirectory || !withChildren) return true;
  std::vector<std::string> names;
  std::filesystem::directory_iterator entries(local, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
    names.push_back(entries->path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    Metadata child;
    const std::string childPath = Orvane::StringHelper::appendPath(servicePath, name);
    if (describe(childPath, local / name, false, child)) metadata.contents.push_back(child);
  }
  return true;
}

void LocalCloudFolder::deliver(std::function<void(Receiver&)> report) {
  std::weak_ptr<LocalCloudFolder> self = weak_from_this();
  ZelvoPlatform::MainThread::perform([self, report]() {
    std::shared_ptr<LocalCloudFolder> folder = self.lock();
    if (folder && folder->mReceiver != nullptr) report(*folder->mReceiver);
  });
}

void LocalCloudFolder::loadMetadata(const std::string& path) {
  std::filesystem::path local;
  Metadata metadata;
  if (!resolve(path, local) || !describe(path, local, true, metadata)) {
    Error error{"no such file or folder", path, ""};
    deliver([error](Receiver& receiver) { receiver.loadMetadataFailed(error); });
    return;
  }
  deliver([metadata](Receiver& receiver) { receiver.loadedMetadata(metadata); });
}

void LocalCloudFolder::loadFile(const std::string& path, const std::string& intoPath) {
  std::filesystem::path local;
  std::error_code error;
  if (resolve(path, local) && std::filesystem::is_regular_file(local, error) &&
      std::filesystem::copy_file(local, intoPath, std::filesystem::copy_options::overwrite_existing, error)) {
    deliver([intoPath](Receiver& receiver) { receiver.loadedFile(intoPath); });
    return;
  }
  Error failure{error ? error.message() : "no such file", path, intoPath};
  deliver([failure](Receiver& receiver) { receiver.loadFileFailed(failure); });
}

void LocalCloudFolder::uploadFile(const std::string& name, const std::string& toFolder,
                                  const std::string& fromPath) {
  const std::string destination = Orvane::StringHelper::appendPath(toFolder, name);
  std::filesystem::path local;
  std::error_code error;
  const bool plainName = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
  const bool inside = plainName && resolve(destination, local);
  if (inside) std::filesystem::create_directories(local.parent_path(), error);
  if (inside && !error &&
      std::filesystem::copy_file(fromPath, local, std::filesystem::copy_options::overwrite_existing, error)) {
    deliver([fromPath](Receiver& receiver) { receiver.uploadProgress(1.0, fromPath); });
    deliver([destination, fromPath](Receiver& receiver) { receiver.uploadedFile(destination, fromPath); });
    return;
  }
  Error failure{inside ? error.message() : "outside the linked folder", destination, ""};
  deliver([failure](Receiver& receiver) { receiver.uploadFileFailed(failure); });
}
