// A local folder standing in for the linked cloud folder account: its files are the account's,
// service paths are normalised below it and may not leave it. Linked from creation while the
// folder exists (the link a previous launch kept); "zelvocloud://connect" links again after an
// unlink, "zelvocloud://cancel" ends linking without a link. Reports reach the receiver on the
// main thread, after the call returns, as the service's would. Hold it in a shared_ptr.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "CloudFolderClient.h"
#include "CloudFolderSession.h"

class LocalCloudFolder : public CloudFolderSession,
                         public CloudFolderClient,
                         public std::enable_shared_from_this<LocalCloudFolder> {
public:
  explicit LocalCloudFolder(const std::string& folder);

  void start(const std::string& appKey, const std::string& appSecret) override;
  bool isLinked() const override;
  void link() override;
  bool handleOpenURL(const std::string& url) override;
  void unlinkAll() override { mLinked = false; }
  void setLoginListener(LoginListener* listener) override { mLoginListener = listener; }
  std::shared_ptr<CloudFolderClient> createClient(CloudFolderClient::Receiver* receiver) override;

  void setReceiver(Receiver* receiver) override { mReceiver = receiver; }
  void loadMetadata(const std::string& path) override;
  void loadFile(const std::string& path, const std::string& intoPath) override;
  void uploadFile(const std::string& name, const std::string& toFolder, const std::string& fromPath) override;

  // The folder's place of a service path, below its canonical place; false when it would leave
  // the folder or pass through a link.
  bool resolve(const std::string& servicePath, std::filesystem::path& local) const;

private:
  bool describe(const std::string& servicePath, const std::filesystem::path& local, bool withChildren,
                Metadata& metadata) const;
  void deliver(std::function<void(Receiver&)> report);

  std::filesystem::path mRoot;
  bool mLinked;
  Receiver* mReceiver = nullptr;
  LoginListener* mLoginListener = nullptr;
};
