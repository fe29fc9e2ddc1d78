// The microblog client as the view controller and the post dialog use it: login with the
// client's own screens or a user and password, the logged-in and expiry questions, the
// user-exclusive option and posting a text with an optional picture. Every outcome reaches the
// client's one delegate later, on the main thread.
// Clients made by one MicroblogService share its authorisation, so a login through the view
// controller's client is seen by the post dialog's own client.
#pragma once

#include <memory>
#include <string>

#include "shell/CapturedImage.h"

namespace ZelvoPlatform {

class MicroblogClient;
class View;

// Every report is optional.
class MicroblogClientDelegate {
public:
  virtual ~MicroblogClientDelegate() = default;

  // The client's user-and-password prompt was answered.
  virtual void engineDidReceiveUserID(MicroblogClient* /*client*/, const std::string& /*userID*/,
                                      const std::string& /*password*/) {}
  virtual void engineAlreadyLoggedIn(MicroblogClient* /*client*/) {}
  virtual void engineDidLogIn(MicroblogClient* /*client*/) {}
  virtual void engineDidFailToLogIn(MicroblogClient* /*client*/, const std::string& /*error*/) {}
  virtual void engineDidLogOut(MicroblogClient* /*client*/) {}
  virtual void engineNotAuthorized(MicroblogClient* /*client*/) {}
  virtual void engineAuthorizeExpired(MicroblogClient* /*client*/) {}
  // The outcome of sendWeiBoWithText.
  virtual void engineDidSendPost(MicroblogClient* /*client*/) {}
  virtual void engineDidFailToSendPost(MicroblogClient* /*client*/, const std::string& /*error*/) {}
};

class MicroblogClient {
public:
  virtual ~MicroblogClient() = default;

  // Borrowed; null stops the reports.
  virtual void setDelegate(MicroblogClientDelegate* delegate) = 0;
  // The view the client's own login screens go over; borrowed, may be null.
  virtual void setRootView(View* view) = 0;
  virtual void setRedirectURI(const std::string& address) = 0;
  virtual void setIsUserExclusive(bool exclusive) = 0;
  virtual bool isUserExclusive() const = 0;

  virtual bool isLoggedIn() const = 0;
  virtual bool isAuthorizeExpired() const = 0;

  // With the client's own screens.
  virtual void logIn() = 0;
  virtual void logInUsingUserID(const std::string& userID, const std::string& password) = 0;
  virtual void logOut() = 0;

  // A null or empty image posts the text alone.
  virtual void sendWeiBoWithText(const std::string& text, const CapturedImage* image) = 0;
};

class MicroblogService {
public:
  virtual ~MicroblogService() = default;

  // Key and secret are the application's; the caller sets the redirect address and delegate.
  virtual std::unique_ptr<MicroblogClient> createClient(const std::string& appKey,
                                                        const std::string& appSecret) = 0;
};

}  // namespace ZelvoPlatform
