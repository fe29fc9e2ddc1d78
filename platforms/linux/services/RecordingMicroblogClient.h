// A client of RecordingMicroblogService: logs its calls, answers the login questions from the
// service's shared state and reports the outcomes a test gives, at once.
#pragma once

#include "services/MicroblogClient.h"

namespace ZelvoPlatform {

class RecordingMicroblogService;

class RecordingMicroblogClient : public MicroblogClient {
public:
  RecordingMicroblogClient(RecordingMicroblogService& service, int number);
  ~RecordingMicroblogClient() override;

  void setDelegate(MicroblogClientDelegate* delegate) override { mDelegate = delegate; }
  void setRootView(View* view) override { mRootView = view; }
  void setRedirectURI(const std::string& address) override;
  void setIsUserExclusive(bool exclusive) override;
  bool isUserExclusive() const override { return mUserExclusive; }

  bool isLoggedIn() const override;
  bool isAuthorizeExpired() const override;

  void logIn() override;
  void logInUsingUserID(const std::string& userID, const std::string& password) override;
  void logOut() override;
  void sendWeiBoWithText(const std::string& text, const CapturedImage* image) override;

  // The outcomes, as the service would give them.
  void answerPrompt(const std::string& userID, const std::string& password);
  void reportAlreadyLoggedIn();
  void completeLogin();
  void failLogin(const std::string& error);
  void completeLogout();
  void expireAuthorization();
  void refuseAsNotAuthorized();
  void completePost();
  void failPost(const std::string& error);

  const std::string& name() const { return mName; }
  MicroblogClientDelegate* delegate() const { return mDelegate; }
  View* rootView() const { return mRootView; }
  // The picture of the last post, sharing its pixels; empty for a text-only post.
  CapturedImage mLastImage;

private:
  void record(const std::string& line);

  RecordingMicroblogService& mService;
  std::string mName;
  MicroblogClientDelegate* mDelegate = nullptr;
  View* mRootView = nullptr;
  bool mUserExclusive = false;
};

}  // namespace ZelvoPlatform
