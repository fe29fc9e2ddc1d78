/*
 * Turns each login, logout and post into a report queued on the service's run loop, so that the
 * delegate is never called from inside the request itself. The requests differ just in the
 * delegate method they pick; reportNextTurn does the rest.
 */
#include "services/LocalMicroblogClient.h"

#include "services/LocalMicroblogService.h"
#include "shell/RunLoop.h"

namespace ZelvoPlatform {

// The delegate is read when the turn comes: it may have changed by then.
void LocalMicroblogClient::reportNextTurn(Report report) {
  std::weak_ptr<char> alive = mAlive;
  mService.runLoop().performNextTurn([this, alive, report]() {
    // The expiry test must come first: once the client is destroyed, reading mDelegate through
    // this would touch freed memory. The weak pointer does not itself keep the client alive.
    if (alive.expired() || mDelegate == nullptr) return;
    report(*mDelegate, this);
  });
}

void LocalMicroblogClient::logIn() {
  mService.sayAbsent();
  reportNextTurn([](MicroblogClientDelegate& delegate, MicroblogClient* client) {
    delegate.engineDidFailToLogIn(client, "not signed in");
  });
}

void LocalMicroblogClient::logInUsingUserID(const std::string& /*userID*/, const std::string& /*password*/) {
  logIn();
}

void LocalMicroblogClient::logOut() {
  reportNextTurn(
      [](MicroblogClientDelegate& delegate, MicroblogClient* client) { delegate.engineDidLogOut(client); });
}

void LocalMicroblogClient::sendWeiBoWithText(const std::string& /*text*/, const CapturedImage* /*image*/) {
  mService.sayAbsent();
  reportNextTurn([](MicroblogClientDelegate& delegate, MicroblogClient* client) {
    delegate.engineNotAuthorized(client);
  });
}

}  // namespace ZelvoPlatform
