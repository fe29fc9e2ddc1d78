// The cloud folder service's file client as DropboxResources uses it: metadata, downloads and
// uploads of service paths ("/" + folders inside the account). Every call returns at once; its
// report reaches the receiver later, on the main thread. LocalCloudFolder serves a local folder,
// RecordingCloudFolder records the calls for tests.
#pragma once

#include <string>
#include <vector>

class CloudFolderClient {
public:
  // One file or folder; a folder's children carry their own full service paths.
  struct Metadata {
    std::string path;
    bool isDirectory = false;
    std::vector<Metadata> contents;
    double lastModified = 0;  // seconds since 1970
  };
  // What failed: the service path of the request and, for a download, its local path.
  struct Error {
    std::string description;
    std::string path;
    std::string destinationPath;
  };

  // Every report is optional.
  class Receiver {
  public:
    virtual ~Receiver() = default;
    virtual void loadedMetadata(const Metadata& /*metadata*/) {}
    virtual void metadataUnchanged(const std::string& /*path*/) {}
    virtual void loadMetadataFailed(const Error& /*error*/) {}
    virtual void loadedFile(const std::string& /*localPath*/) {}
    virtual void loadFileFailed(const Error& /*error*/) {}
    virtual void uploadedFile(const std::string& /*destinationPath*/, const std::string& /*sourcePath*/) {}
    virtual void uploadProgress(double /*fraction*/, const std::string& /*sourcePath*/) {}
    virtual void uploadFileFailed(const Error& /*error*/) {}
  };

  virtual ~CloudFolderClient() = default;

  // Reports from now on go to the receiver (not owned); null ends them.
  virtual void setReceiver(Receiver* receiver) = 0;
  virtual void loadMetadata(const std::string& path) = 0;
  virtual void loadFile(const std::string& path, const std::string& intoPath) = 0;
  virtual void uploadFile(const std::string& name, const std::string& toFolder,
                          const std::string& fromPath) = 0;
};
