// The file manager's handler for the linked cloud folder: exists queries and reads of allowed
// extensions go to the linked folder (DropboxResources), a few at a time, each tried under every base path in turn;
// whatever the folder cannot supply goes back to the file manager for the next handler. A request
// for a path already with the service joins it. One process-wide instance; the shell fills its
// settings when the link is made and registers it ahead of the bundle's handler. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "IO/FileManager.h"
#include "Utilities/PropertyList.h"

// What the handler asks of the linked folder: DropboxResources answers, and reports back through
// the handler's notify calls. The two use each other (the folder's resources drive the handler's
// queue and the handler asks them for files), so the handler knows them only through this.
class DropboxFileSource {
public:
  virtual void fileManagerQueryExists(const std::string& key) = 0;
  virtual void fileManagerLoad(const std::string& key) = 0;

protected:
  ~DropboxFileSource() = default;
};

class DropboxFileHandler : public Orvane::FileManager::FileHandler {
public:
  // One request; copies share the callbacks.
  struct RequestInfo {
    uint32_t type = 0;  // 0 exists query, 1 read
    std::string path;
    std::string fullPath;
    Orvane::SharedPtr<Orvane::Callback> existsCallback;
    Orvane::SharedPtr<Orvane::Callback> readCallback;
    Orvane::PropertyList userData;
    uint32_t basePathIndex = 0;
  };

  // Requests may start while this many or fewer wait on the service.
  static const size_t kMaxWaitingToStart = 4;

  static DropboxFileHandler* getInstancePtr();
  // A fresh instance for the next test; the old one must be out of the file manager's chain.
  static void resetSharedForTests();

  void fileExists(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                  const Orvane::PropertyList& properties) override;
  void readFile(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                const Orvane::PropertyList& properties) override;
  std::string getName() override { return "DROPBOX"; }

  void init(DropboxFileSource* resources) { mResources = resources; }
  void _pumpQueue();
  bool _extensionAllowed(const std::string& path) const;
  void notifyFileExists(const std::string& key, bool exists);
  void notifyFileReadSuccess(const std::string& key, const std::string& localPath);
  void notifyFileReadFail(const std::string& key);

  DropboxFileSource* mResources = nullptr;
  std::multimap<std::string, RequestInfo> mPendingExists;
  std::multimap<std::string, RequestInfo> mPendingReads;
  std::deque<RequestInfo> mQueue;
  std::vector<std::string> mBasePaths;
  std::set<std::string> mAllowedExtensions;
  std::set<std::string> mIgnoredFiles;
  std::set<std::string> mIgnoredFolders;

private:
  DropboxFileHandler() = default;

  // False: handed back at once.
  bool serves(const std::string& path, uint32_t type) const;
  void request(uint32_t type, const std::string& path, const Orvane::SharedPtr<Orvane::Callback>& callback,
               const Orvane::PropertyList& properties);
  std::multimap<std::string, RequestInfo>& pendingFor(uint32_t type) {
    return type == 0 ? mPendingExists : mPendingReads;
  }
  // The request under the next base path, or back to the file manager when none is left.
  void retryOrHandBack(RequestInfo entry);
  void handBack(const RequestInfo& entry);
  static std::vector<RequestInfo> takePending(std::multimap<std::string, RequestInfo>& pending,
                                              const std::string& key);
  bool readInto(const RequestInfo& entry, const std::string& localPath);

  static DropboxFileHandler* sInstance;
};
