/*
 * Plays both sides of the social network. The calls the game makes are logged and change little
 * else: authorize and logout leave the session as it was, and a request only gets a number. The
 * test then supplies the outcome through completeLogin, failLogin, completeLogout, deliver or
 * fail, which log nothing themselves and call the delegate before they return. Without a delegate
 * the session still changes, but nobody is told.
 */
#include "services/RecordingSocialNetworkClient.h"

namespace ZelvoPlatform {

void RecordingSocialNetworkClient::setApplication(const std::string& appId,
                                                  const std::string& urlSchemeSuffix) {
  mLog.push_back("sn setApplication " + appId + " " + urlSchemeSuffix);
}

// Restores a session silently: unlike completeLogin, it does not call the delegate.
void RecordingSocialNetworkClient::setAccessToken(const std::string& token, double expirationDate) {
  mLog.push_back("sn setAccessToken");
  mToken = token;
  mExpiry = expirationDate;
}

void RecordingSocialNetworkClient::authorize(const std::vector<std::string>& permissions) {
  std::string line = "sn authorize";
  for (const std::string& permission : permissions) line += " " + permission;
  mLog.push_back(line);
}

void RecordingSocialNetworkClient::logout() {
  mLog.push_back("sn logout");
}

bool RecordingSocialNetworkClient::handleOpenURL(const std::string& link) {
  mLog.push_back("sn handleOpenURL " + link);
  return link.compare(0, mLinkScheme.size(), mLinkScheme) == 0;
}

// Parameters is a sorted map, so the text does not depend on insertion order: b=2 and a=1 give "
// a=1 b=2". The leading space lets callers append it directly, and an empty map adds nothing.
std::string RecordingSocialNetworkClient::describe(const Parameters& parameters) const {
  std::string text;
  for (const auto& parameter : parameters) text += " " + parameter.first + "=" + parameter.second;
  return text;
}

SocialNetworkClient::RequestId RecordingSocialNetworkClient::requestWithMethodName(
    const std::string& method, const Parameters& parameters, const std::string& httpMethod) {
  mLog.push_back("sn method " + method + " " + httpMethod + describe(parameters));
  mLastParameters = parameters;
  // Both request methods share this counter, so the first request is 1 and 0 means none was made.
  return ++mLastRequest;
}

SocialNetworkClient::RequestId RecordingSocialNetworkClient::requestWithGraphPath(
    const std::string& path, const Parameters& parameters, const std::string& httpMethod,
    const CapturedImage* source) {
  std::string line = "sn graph " + path + " " + httpMethod + describe(parameters);
  if (source != nullptr)
    line += " source=" + std::to_string(source->width) + "x" + std::to_string(source->height);
  mLog.push_back(line);
  mLastParameters = parameters;
  return ++mLastRequest;
}

void RecordingSocialNetworkClient::dialog(const std::string& name, const Parameters* parameters) {
  // Null parameters log " (none)", while an empty map logs nothing after the name.
  mLog.push_back("sn dialog " + name +
                 (parameters != nullptr ? describe(*parameters) : std::string(" (none)")));
}

// The token and expiry are set before the callback, so a delegate that asks for the session inside
// fbDidLogin sees the new one. completeLogout clears them first for the same reason.
void RecordingSocialNetworkClient::completeLogin(const std::string& token, double expirationDate) {
  mToken = token;
  mExpiry = expirationDate;
  if (mDelegate != nullptr) mDelegate->fbDidLogin();
}

void RecordingSocialNetworkClient::failLogin(bool cancelled) {
  if (mDelegate != nullptr) mDelegate->fbDidNotLogin(cancelled);
}

void RecordingSocialNetworkClient::completeLogout() {
  mToken.clear();
  mExpiry = 0;
  if (mDelegate != nullptr) mDelegate->fbDidLogout();
}

// The number is passed on unchecked, so a test may answer requests in any order, or more than
// once.
void RecordingSocialNetworkClient::deliver(RequestId request, const nlohmann::json& result) {
  if (mDelegate != nullptr) mDelegate->requestDidLoad(request, result);
}

void RecordingSocialNetworkClient::fail(RequestId request, bool unauthorised) {
  SocialNetworkClientDelegate::RequestError error;
  error.unauthorised = unauthorised;
  error.message = unauthorised ? "the access token was refused" : "the network is unreachable";
  if (mDelegate != nullptr) mDelegate->requestDidFail(request, error);
}

}  // namespace ZelvoPlatform
