#include "services/LinuxSocialNetworkClient.h"

#include "Utilities/Logger.h"
#include "shell/RunLoop.h"

namespace ZelvoPlatform {

namespace {
const char* const kAbsent = "no social network on this platform: not signed in\n";
}

void LinuxSocialNetworkClient::sayAbsent() {
  if (mSaidAbsent) return;
  mSaidAbsent = true;
  Orvane::Logger::printf("SVC", Orvane::Logger::INFO, kAbsent);
}

// A stored token is kept but never makes a session here.
void LinuxSocialNetworkClient::setAccessToken(const std::string& token, double expirationDate) {
  mToken = token;
  mExpiry = expirationDate;
}

// The delegate is read when the turn comes: it may have gone by then.
void LinuxSocialNetworkClient::authorize(const std::vector<std::string>& /*permissions*/) {
  sayAbsent();
  mRunLoop.performNextTurn([this]() {
    if (mDelegate != nullptr) mDelegate->fbDidNotLogin(false);
  });
}

void LinuxSocialNetworkClient::logout() {
  mToken.clear();
  mExpiry = 0;
  mRunLoop.performNextTurn([this]() {
    if (mDelegate != nullptr) mDelegate->fbDidLogout();
  });
}

SocialNetworkClient::RequestId LinuxSocialNetworkClient::failLater() {
  sayAbsent();
  const RequestId request = ++mLastRequest;
  mRunLoop.performNextTurn([this, request]() {
    SocialNetworkClientDelegate::RequestError error;
    error.unauthorised = true;
    error.message = "not signed in";
    if (mDelegate != nullptr) mDelegate->requestDidFail(request, error);
  });
  return request;
}

SocialNetworkClient::RequestId LinuxSocialNetworkClient::requestWithMethodName(
    const std::string& /*method*/, const Parameters& /*parameters*/, const std::string& /*httpMethod*/) {
  return failLater();
}

SocialNetworkClient::RequestId LinuxSocialNetworkClient::requestWithGraphPath(
    const std::string& /*path*/, const Parameters& /*parameters*/, const std::string& /*httpMethod*/,
    const CapturedImage* /*source*/) {
  return failLater();
}

void LinuxSocialNetworkClient::dialog(const std::string& /*name*/, const Parameters* /*parameters*/) {
  sayAbsent();
}

}  // namespace ZelvoPlatform
