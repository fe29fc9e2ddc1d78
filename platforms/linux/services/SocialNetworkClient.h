// The social-network client as the shell's social-network manager uses it: the login's validity
// and access token, authorisation with permissions, logout, returning links, legacy method
// requests, Graph requests and dialogs. Every outcome reaches the one delegate later, on the main
// thread. LinuxSocialNetworkClient is the desktop's; RecordingSocialNetworkClient stands in for
// it in tests and tools.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/CapturedImage.h"

namespace ZelvoPlatform {

class SocialNetworkClientDelegate {
public:
  typedef uint64_t RequestId;

  struct RequestError {
    bool unauthorised = false;  // the network refused the access token
    std::string message;
  };

  virtual ~SocialNetworkClientDelegate() = default;

  virtual void fbDidLogin() = 0;
  virtual void fbDidNotLogin(bool cancelled) = 0;
  virtual void fbDidLogout() = 0;
  virtual void requestDidLoad(RequestId request, const nlohmann::json& result) = 0;
  virtual void requestDidFail(RequestId request, const RequestError& error) = 0;
};

class SocialNetworkClient {
public:
  typedef SocialNetworkClientDelegate::RequestId RequestId;
  typedef std::map<std::string, std::string> Parameters;

  virtual ~SocialNetworkClient() = default;

  virtual void setApplication(const std::string& appId, const std::string& urlSchemeSuffix) = 0;
  // Borrowed; null stops the outcomes.
  virtual void setDelegate(SocialNetworkClientDelegate* delegate) = 0;

  // A token that is there and not expired.
  virtual bool isSessionValid() const = 0;
  virtual std::string accessToken() const = 0;
  // Seconds since the epoch.
  virtual double expirationDate() const = 0;
  virtual void setAccessToken(const std::string& token, double expirationDate) = 0;

  virtual void authorize(const std::vector<std::string>& permissions) = 0;
  virtual void logout() = 0;
  // True when the link was the client's.
  virtual bool handleOpenURL(const std::string& link) = 0;

  virtual RequestId requestWithMethodName(const std::string& method, const Parameters& parameters,
                                          const std::string& httpMethod) = 0;
  // source: a picture to send with the parameters, or null.
  virtual RequestId requestWithGraphPath(const std::string& path, const Parameters& parameters,
                                         const std::string& httpMethod, const CapturedImage* source) = 0;
  // parameters may be null. The dialog's outcome is not reported.
  virtual void dialog(const std::string& name, const Parameters* parameters) = 0;
};

}  // namespace ZelvoPlatform
