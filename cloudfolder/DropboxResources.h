// The linked cloud folder: the one object that talks to the cloud folder service. It keeps which
// service paths exist (folders whose metadata came and their children) and which failed, the
// requests waiting for the service, the tweakables file's polling cycle, and the 0.1 s timer that
// keeps DropboxFileHandler's queue moving. The session and its client are shared with whoever made
// them; the delegate is borrowed (the owner outlives the object). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "CloudFolderClient.h"
#include "CloudFolderSession.h"
#include "DropboxFileHandler.h"
#include "DropboxResourcesDelegate.h"

namespace ZelvoPlatform {
class Timer;
}

class DropboxResources : public CloudFolderClient::Receiver,
                         public CloudFolderSession::LoginListener,
                         public DropboxFileSource {
public:
  // Where the object finds its service and the application's folder name and temporary folder.
  struct Environment {
    std::shared_ptr<CloudFolderSession> session;
    std::string bundleIdentifier;
    std::string temporaryFolder;
  };

  DropboxResources(void* parentViewController, const std::string& apiKey, const std::string& apiSecret,
                   DropboxResourcesDelegate* delegate, const Environment& environment);
  ~DropboxResources() override;
  DropboxResources(const DropboxResources&) = delete;
  DropboxResources& operator=(const DropboxResources&) = delete;

  void setTweakerFilePath(const std::string& path) { tweakerFilePath = path; }
  void startup();
  bool handleOpenURL(const std::string& url);
  bool isLoggedIn() const;
  void logOut();
  void fileManagerQueryExists(const std::string& key) override;
  void fileManagerLoad(const std::string& key) override;
  void getFilesInDirectory(const std::string& directory, const std::string& extension);
  void saveFile(const std::string& localPath, const std::string& toPath);
  void invalidateCache();
  void logCaches() const;
  void updatePump();
  void pollTweakerFile();
  std::string getTempFile(const std::string& name) const;

  void* parentController() const { return mParentController; }
  const std::string& getRootPath() const { return rootPath; }
  const std::string& getTweakerDestPath() const { return tweakerDestPath; }
  bool hasClient() const { return dbClient != nullptr; }
  bool pumpRunning() const { return pumpTimer != nullptr; }
  const std::set<std::string>& cachedPaths() const { return fileCache; }
  const std::set<std::string>& failedPaths() const { return failedFiles; }
  bool verboseLogging = false;

  // The client's and session's reports.
  void loadedMetadata(const CloudFolderClient::Metadata& metadata) override;
  void metadataUnchanged(const std::string& path) override;
  void loadMetadataFailed(const CloudFolderClient::Error& error) override;
  void loadedFile(const std::string& localPath) override;
  void loadFileFailed(const CloudFolderClient::Error& error) override;
  void uploadedFile(const std::string& destinationPath, const std::string& sourcePath) override;
  void uploadProgress(double fraction, const std::string& sourcePath) override;
  void uploadFileFailed(const CloudFolderClient::Error& error) override;
  void loginSucceeded() override;
  void loginFailed(const std::string& description) override;

private:
  void verbose(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  std::string fullServicePath(const std::string& key) const;
  bool folderKnown(const std::string& folder, const std::string& file) const;
  void pollTweakerFileAfter(double seconds);
  void addToCache(const CloudFolderClient::Metadata& metadata);
  void answerPendingDirectory(const CloudFolderClient::Metadata& metadata);

  void* mParentController;
  std::shared_ptr<CloudFolderClient> dbClient;
  DropboxResourcesDelegate* delegate;
  std::string rootPath;
  std::string tweakerFilePath;
  double tweakerModifiedDate;
  std::string tweakerDestPath;
  std::map<std::string, std::string> pendingExists;
  std::map<std::string, std::string> pendingFiles;
  std::map<std::string, std::string> pendingDirectories;
  std::set<std::string> fileCache;
  std::set<std::string> failedFiles;
  std::unique_ptr<ZelvoPlatform::Timer> pumpTimer;
  Environment mEnvironment;
  // Delayed tweaker polls still to come; cancelled when the object goes.
  std::set<uint64_t> mDelayedPolls;
};
