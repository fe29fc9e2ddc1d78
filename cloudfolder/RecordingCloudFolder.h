// The cloud folder service of tests: records every session and client call as one line
// ("loadMetadata /app/Content") and reports nothing by itself; the test sends the reports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CloudFolderClient.h"
#include "CloudFolderSession.h"

class RecordingCloudFolder : public CloudFolderSession,
                             public CloudFolderClient,
                             public std::enable_shared_from_this<RecordingCloudFolder> {
public:
  void start(const std::string& appKey, const std::string& appSecret) override;
  bool isLinked() const override { return linked; }
  void link() override { calls.push_back("link"); }
  // Takes links that begin with ownLinkPrefix; the link is then made when linkOnOpen is set.
  bool handleOpenURL(const std::string& url) override;
  void unlinkAll() override;
  void setLoginListener(LoginListener* listener) override { loginListener = listener; }
  std::shared_ptr<CloudFolderClient> createClient(CloudFolderClient::Receiver* receiver) override;

  void setReceiver(Receiver* receiver_) override { receiver = receiver_; }
  void loadMetadata(const std::string& path) override { calls.push_back("loadMetadata " + path); }
  void loadFile(const std::string& path, const std::string& intoPath) override {
    calls.push_back("loadFile " + path + " " + intoPath);
  }
  void uploadFile(const std::string& name, const std::string& toFolder,
                  const std::string& fromPath) override {
    calls.push_back("uploadFile " + name + " " + toFolder + " " + fromPath);
  }

  bool linked = false;
  bool linkOnOpen = true;
  std::string ownLinkPrefix = "db-test://";
  std::vector<std::string> calls;
  Receiver* receiver = nullptr;
  LoginListener* loginListener = nullptr;
};
