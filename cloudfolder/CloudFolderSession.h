// The cloud folder service's session: whether an account is linked, linking through a link the
// platform opens later, unlinking, and the file client of the linked account. Login reports go
// to the listener on the main thread.
#pragma once

#include <memory>
#include <string>

#include "CloudFolderClient.h"

class CloudFolderSession {
public:
  class LoginListener {
  public:
    virtual ~LoginListener() = default;
    virtual void loginSucceeded() {}
    virtual void loginFailed(const std::string& /*description*/) {}
  };

  virtual ~CloudFolderSession() = default;

  // The application's key and secret; the session serves the whole account.
  virtual void start(const std::string& appKey, const std::string& appSecret) = 0;
  virtual bool isLinked() const = 0;
  // Starts linking; the answer comes as a link handed to handleOpenURL.
  virtual void link() = 0;
  // True when the link is the session's own; linking is then complete, linked or not.
  virtual bool handleOpenURL(const std::string& url) = 0;
  virtual void unlinkAll() = 0;
  virtual void setLoginListener(LoginListener* listener) = 0;
  // The client of the linked account, reporting to receiver (not owned).
  virtual std::shared_ptr<CloudFolderClient> createClient(CloudFolderClient::Receiver* receiver) = 0;
};
