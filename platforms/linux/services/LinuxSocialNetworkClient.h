// The desktop has no social-network client: nobody is signed in, and it says so. No session is
// ever valid; a login ends "not completed", every request fails as unauthorised and a logout
// succeeds, each on the next turn of the run loop; it takes no link and opens no dialog.
#pragma once

#include <string>

#include "services/SocialNetworkClient.h"

namespace ZelvoPlatform {

class RunLoop;

class LinuxSocialNetworkClient : public SocialNetworkClient {
public:
  explicit LinuxSocialNetworkClient(RunLoop& runLoop) : mRunLoop(runLoop) {}

  void setApplication(const std::string& /*appId*/, const std::string& /*urlSchemeSuffix*/) override {}
  void setDelegate(SocialNetworkClientDelegate* delegate) override { mDelegate = delegate; }
  bool isSessionValid() const override { return false; }
  std::string accessToken() const override { return mToken; }
  double expirationDate() const override { return mExpiry; }
  void setAccessToken(const std::string& token, double expirationDate) override;
  void authorize(const std::vector<std::string>& permissions) override;
  void logout() override;
  bool handleOpenURL(const std::string& /*link*/) override { return false; }
  RequestId requestWithMethodName(const std::string& method, const Parameters& parameters,
                                  const std::string& httpMethod) override;
  RequestId requestWithGraphPath(const std::string& path, const Parameters& parameters,
                                 const std::string& httpMethod, const CapturedImage* source) override;
  void dialog(const std::string& name, const Parameters* parameters) override;

private:
  void sayAbsent();
  RequestId failLater();

  RunLoop& mRunLoop;
  SocialNetworkClientDelegate* mDelegate = nullptr;
  std::string mToken;
  double mExpiry = 0;
  RequestId mLastRequest = 0;
  bool mSaidAbsent = false;
};

}  // namespace ZelvoPlatform
