// The social-network client of tests and tools: logs each call (never a token), numbers the
// requests, and delivers the outcomes the test gives, at once. A session is valid while a token
// is held whose expiry is after mNow.
#pragma once

#include "services/CallLog.h"
#include "services/SocialNetworkClient.h"

namespace ZelvoPlatform {

class RecordingSocialNetworkClient : public SocialNetworkClient {
public:
  explicit RecordingSocialNetworkClient(CallLog& log) : mLog(log) {}

  void setApplication(const std::string& appId, const std::string& urlSchemeSuffix) override;
  void setDelegate(SocialNetworkClientDelegate* delegate) override { mDelegate = delegate; }
  bool isSessionValid() const override { return !mToken.empty() && mExpiry > mNow; }
  std::string accessToken() const override { return mToken; }
  double expirationDate() const override { return mExpiry; }
  void setAccessToken(const std::string& token, double expirationDate) override;
  void authorize(const std::vector<std::string>& permissions) override;
  void logout() override;
  bool handleOpenURL(const std::string& link) override;
  RequestId requestWithMethodName(const std::string& method, const Parameters& parameters,
                                  const std::string& httpMethod) override;
  RequestId requestWithGraphPath(const std::string& path, const Parameters& parameters,
                                 const std::string& httpMethod, const CapturedImage* source) override;
  void dialog(const std::string& name, const Parameters* parameters) override;

  // The outcomes, as the network would give them.
  void completeLogin(const std::string& token, double expirationDate);
  void failLogin(bool cancelled);
  void completeLogout();
  void deliver(RequestId request, const nlohmann::json& result);
  void fail(RequestId request, bool unauthorised);

  RequestId mLastRequest = 0;
  // The last request's parameters.
  Parameters mLastParameters;
  double mNow = 1.0e9;
  std::string mLinkScheme = "fb";  // links whose scheme starts so are the client's

private:
  std::string describe(const Parameters& parameters) const;

  CallLog& mLog;
  SocialNetworkClientDelegate* mDelegate = nullptr;
  std::string mToken;
  double mExpiry = 0;
};

}  // namespace ZelvoPlatform
