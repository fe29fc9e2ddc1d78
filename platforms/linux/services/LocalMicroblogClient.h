// One client of LocalMicroblogService: never logged in, never expired. Its outcomes come on the
// next turn and are dropped when the client has gone by then.
#pragma once

#include <memory>

#include "services/MicroblogClient.h"

namespace ZelvoPlatform {

class LocalMicroblogService;

class LocalMicroblogClient : public MicroblogClient {
public:
  explicit LocalMicroblogClient(LocalMicroblogService& service) : mService(service) {}

  void setDelegate(MicroblogClientDelegate* delegate) override { mDelegate = delegate; }
  void setRootView(View* /*view*/) override {}
  void setRedirectURI(const std::string& /*address*/) override {}
  void setIsUserExclusive(bool exclusive) override { mUserExclusive = exclusive; }
  bool isUserExclusive() const override { return mUserExclusive; }

  bool isLoggedIn() const override { return false; }
  bool isAuthorizeExpired() const override { return false; }

  void logIn() override;
  void logInUsingUserID(const std::string& userID, const std::string& password) override;
  void logOut() override;
  void sendWeiBoWithText(const std::string& text, const CapturedImage* image) override;

private:
  typedef void (*Report)(MicroblogClientDelegate& delegate, MicroblogClient* client);
  void reportNextTurn(Report report);

  LocalMicroblogService& mService;
  MicroblogClientDelegate* mDelegate = nullptr;
  bool mUserExclusive = false;
  // Held only by the client: a queued report sees it expired once the client is destroyed.
  std::shared_ptr<char> mAlive = std::make_shared<char>(0);
};

}  // namespace ZelvoPlatform
