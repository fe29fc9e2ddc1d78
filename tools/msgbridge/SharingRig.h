// The sharing rows' stand-ins for msgbridge: a recording social network and microblog, a
// headless frame to capture, the key window the post dialog goes into, a dialogue screen that
// logs what it was pushed with, and the steps the player or a service takes after the message.
// Files go into a temporary folder that is removed at the end.
#pragma once

#include <memory>
#include <string>

#include "gl/HeadlessContext.h"
#include "services/CallLog.h"
#include "services/RecordingAlertPresenter.h"
#include "services/RecordingMicroblogService.h"
#include "services/RecordingSocialNetworkClient.h"
#include "services/RecordingTweetSheetPresenter.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoTools {

class SharingRig {
public:
  explicit SharingRig(ZelvoPlatform::CallLog& log);
  ~SharingRig();

  bool mFacebookLoggedIn = false;
  bool mTweetSheet = false;

  void setMicroblogLoggedIn(bool loggedIn) { mMicroblog.mLoggedIn = loggedIn; }
  void addServices(ZelvoPlatform::ZelvoGameViewController::Services& services);
  // False when no frame can be made to capture.
  bool attach(ZelvoPlatform::ZelvoGameViewController& controller);
  // False for an unknown step.
  bool runStep(const std::string& step);
  // The post dialog and the capture file as they are now.
  void report() const;

private:
  ZelvoPlatform::CallLog& mLog;
  ZelvoPlatform::RecordingSocialNetworkClient mSocialNetwork;
  ZelvoPlatform::RecordingMicroblogService mMicroblog;
  ZelvoPlatform::RecordingTweetSheetPresenter mSheets;
  ZelvoPlatform::RecordingAlertPresenter mAlerts;
  ZelvoPlatform::HeadlessContext mFrame;
  ZelvoPlatform::ZelvoGameViewController* mController = nullptr;
  std::string mFolder;
};

}  // namespace ZelvoTools
