/*
 * Plays a microblog client whose outcomes are given by hand. logIn, logOut and a post are written
 * to the service's log under the client's name and complete nothing themselves. A login, logout or
 * expiry takes effect when the matching outcome method updates the flags in the service and then
 * calls the delegate, if one is set. A change made through one client therefore shows in the
 * others, but only that client's own delegate is told.
 */
#include "services/RecordingMicroblogClient.h"

#include "services/RecordingMicroblogService.h"

namespace ZelvoPlatform {

RecordingMicroblogClient::RecordingMicroblogClient(RecordingMicroblogService& service, int number)
    : mService(service), mName("mb" + std::to_string(number)) {}

RecordingMicroblogClient::~RecordingMicroblogClient() {
  // The service keeps a plain pointer to this client, so it is removed here; the service must
  // outlive its clients.
  mService.forget(this);
}

void RecordingMicroblogClient::record(const std::string& line) {
  mService.log().push_back(mName + " " + line);
}

void RecordingMicroblogClient::setRedirectURI(const std::string& address) {
  record("setRedirectURI " + address);
}

void RecordingMicroblogClient::setIsUserExclusive(bool exclusive) {
  mUserExclusive = exclusive;
  record(std::string("setIsUserExclusive ") + (exclusive ? "1" : "0"));
}

bool RecordingMicroblogClient::isLoggedIn() const {
  return mService.mLoggedIn;
}

bool RecordingMicroblogClient::isAuthorizeExpired() const {
  return mService.mExpired;
}

void RecordingMicroblogClient::logIn() {
  record("logIn");
}

void RecordingMicroblogClient::logInUsingUserID(const std::string& userID, const std::string& /*password*/) {
  record("logInUsingUserID " + userID);
}

void RecordingMicroblogClient::logOut() {
  record("logOut");
}

void RecordingMicroblogClient::sendWeiBoWithText(const std::string& text, const CapturedImage* image) {
  // Assigned for a text-only post too, so the picture of an earlier post doesn't linger.
  mLastImage = image != nullptr ? *image : CapturedImage();
  // An empty image logs as "none", the same as null; one of 640 by 480 logs as "640x480".
  const std::string picture =
      mLastImage.empty() ? std::string("none")
                         : std::to_string(mLastImage.width) + "x" + std::to_string(mLastImage.height);
  record("send " + text + " | image " + picture);
}

void RecordingMicroblogClient::answerPrompt(const std::string& userID, const std::string& password) {
  if (mDelegate != nullptr) mDelegate->engineDidReceiveUserID(this, userID, password);
}

void RecordingMicroblogClient::reportAlreadyLoggedIn() {
  if (mDelegate != nullptr) mDelegate->engineAlreadyLoggedIn(this);
}

void RecordingMicroblogClient::completeLogin() {
  mService.mLoggedIn = true;
  // A login ends an earlier expiry. Both flags change before the delegate call, so the delegate
  // can already read them.
  mService.mExpired = false;
  if (mDelegate != nullptr) mDelegate->engineDidLogIn(this);
}

void RecordingMicroblogClient::failLogin(const std::string& error) {
  if (mDelegate != nullptr) mDelegate->engineDidFailToLogIn(this, error);
}

void RecordingMicroblogClient::completeLogout() {
  mService.mLoggedIn = false;
  if (mDelegate != nullptr) mDelegate->engineDidLogOut(this);
}

void RecordingMicroblogClient::expireAuthorization() {
  // mLoggedIn stays as it was: after a login and an expiry, isLoggedIn and isAuthorizeExpired both
  // return true.
  mService.mExpired = true;
  if (mDelegate != nullptr) mDelegate->engineAuthorizeExpired(this);
}

void RecordingMicroblogClient::refuseAsNotAuthorized() {
  if (mDelegate != nullptr) mDelegate->engineNotAuthorized(this);
}

void RecordingMicroblogClient::completePost() {
  if (mDelegate != nullptr) mDelegate->engineDidSendPost(this);
}

void RecordingMicroblogClient::failPost(const std::string& error) {
  if (mDelegate != nullptr) mDelegate->engineDidFailToSendPost(this, error);
}

}  // namespace ZelvoPlatform
