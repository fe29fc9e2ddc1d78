/*
 * Plays the sharing messages through recording services, with a real key window, a small GL frame
 * and a temporary folder around them. addServices hands the recorders over before the controller
 * is built, and attach then equips the finished controller. After that, runStep imitates what a
 * player or service does next, and report reads the state that results. The recorders and the
 * pushed screens write to one shared log, which keeps their lines in call order. The screens find
 * it through a file-level pointer, because their loader is a plain function that knows no rig.
 */
#include "SharingRig.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "PackageLevelManager/PackageLevelHandler.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "Utilities/ScreenCoord.h"
#include "gl/Image.h"
#include "services/RecordingMicroblogClient.h"
#include "shell/BlankScreen.h"
#include "shell/DeviceHelpers.h"
#include "shell/FacebookManager.h"
#include "shell/ReferralStorePresenter.h"
#include "shell/WBSendView.h"
#include "views/Button.h"
#include "views/ViewWindow.h"

namespace ZelvoTools {

namespace {

using ZelvoPlatform::CallLog;

// attach uses this size for the GL frame, the device and the screen coordinates, which have to
// agree for the capture to cover the frame.
const int kFrameWidth = 32;
const int kFrameHeight = 48;

// Whatever the bridge pushes: logs its name and list once it is loaded.
class LoggedScreen : public ZelvoPlatform::BlankScreen {
public:
  LoggedScreen(unsigned name, CallLog& log) : BlankScreen(name), mLog(log) {}
  void loadPropertyList(const Orvane::PropertyList& list) override {
    // A screen named 7 that is given k=v logs "pushed 7 k=v".
    std::string line = "pushed " + std::to_string(mName);
    for (const auto& entry : list) line += " " + entry.first + "=" + entry.second.asString();
    mLog.push_back(line);
  }

private:
  CallLog& mLog;
};

// Borrowed from the rig: attach sets it and the destructor clears it, so there can be only one
// attached rig at a time.
CallLog* sScreenLog = nullptr;

// The result goes back through the parameters rather than as a return value. Without a log,
// params->screen is left as it came.
void loadLoggedScreen(void* data) {
  auto* params = static_cast<Orvane::ScreenLoaderParameters*>(data);
  if (sScreenLog != nullptr) params->screen = new LoggedScreen(params->screenName, *sScreenLog);
}

}  // namespace

// The log is held by reference here and handed to the four recorders, so it must outlive the rig.
SharingRig::SharingRig(CallLog& log)
    : mLog(log), mSocialNetwork(log), mMicroblog(log), mSheets(log), mAlerts(log) {
  // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to a
  // literal. If it fails, mFolder stays empty.
  char folder[] = "/tmp/zelvo-msgbridge-XXXXXX";
  if (mkdtemp(folder) != nullptr) mFolder = folder;
}

SharingRig::~SharingRig() {
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::commitScreenChanges();
  Orvane::ScreenManager::update(0);
  if (mController != nullptr) mController->facebookManager.reset();
  ZelvoPlatform::PackageLevelHandler::releaseInstance();
  // Cleared only after the last screen update above, so a load during that update still finds its
  // log.
  sScreenLog = nullptr;
  // The overload with an error code does not throw for file system errors, which matters in a
  // destructor. The empty test skips the removal when no folder was made.
  std::error_code error;
  if (!mFolder.empty()) std::filesystem::remove_all(mFolder, error);
}

// Passes the addresses of the rig's own members, so the rig must stay alive and in place as long
// as the services are used.
void SharingRig::addServices(ZelvoPlatform::ZelvoGameViewController::Services& services) {
  services.socialNetwork = &mSocialNetwork;
  services.microblog = &mMicroblog;
  services.alerts = &mAlerts;
  // Read at this moment, so setting the flag later has no effect. When it is off, the field is
  // left untouched.
  if (mTweetSheet) services.tweetSheets = &mSheets;
  services.settings.socialPageId = "42";
  services.settings.sharePictureUrl = "https://pictures.example/share.png";
  services.settings.storePageUrl = "https://store.example/zelvo";
  services.settings.microblogRedirect = "https://example.invalid/back";
}

// A frame of one colour to capture, a store for the likes cache, the key window.
bool SharingRig::attach(ZelvoPlatform::ZelvoGameViewController& controller) {
  mController = &controller;
  sScreenLog = &mLog;
  Orvane::ScreenManager::addScreenLoader(
      Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(&loadLoggedScreen)), 0);
  // The level store, the library folder and the documents folder all point into the temporary
  // folder, so their files go when the rig does.
  ZelvoPlatform::PackageLevelHandler::setStoreFolder(mFolder);
  ZelvoPlatform::FacebookManager::Place place;
  place.libraryFolder = mFolder;
  controller.facebookManager =
      std::make_unique<ZelvoPlatform::FacebookManager>(mSocialNetwork, place, "1234", "s", "zelvo_game");
  controller.facebookManager->setDelegate(&controller);
  controller.facebookManager->setMIsLoggedIn(mFacebookLoggedIn);
  ZelvoPlatform::ZelvoGameViewController::StartupSettings startup;
  startup.documentsFolder = mFolder;
  controller.setStartupSettings(startup);
  // The window is 320 by 480 while the captured frame is 32 by 48: the same 2:3 shape at a tenth
  // of the size.
  controller.keyWindow = std::make_unique<ZelvoPlatform::ViewWindow>(ZelvoPlatform::ViewRect{0, 0, 320, 480});
  if (!mFrame.create(kFrameWidth, kFrameHeight)) {
    std::fprintf(stderr, "zelvo_msgbridge: no GL context: %s\n", mFrame.error().c_str());
    return false;
  }
  ZelvoPlatform::DeviceHelpers::setDevice("", kFrameWidth, kFrameHeight, 1);
  Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(kFrameWidth, kFrameHeight);
  // The GL calls need the context that mFrame.create made, so they cannot move above it. In 8-bit
  // channels the colour is about 204, 51 and 26.
  glClearColor(0.8f, 0.2f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

// Needs attach to have run, since "memory-warning" goes straight to the controller. The step is
// logged first, so the lines below "-- post" are what that post caused.
bool SharingRig::runStep(const std::string& step) {
  // The login outcomes reach the view controller's client, the post's the newest (the dialog's).
  typedef void (*ClientStep)(ZelvoPlatform::RecordingMicroblogClient&);
  // One step a microblog client can be made to take. toPostDialog chooses between the newest
  // client and the first. The lambdas in the table capture nothing, which lets them convert to the
  // plain function pointer.
  struct Outcome {
    const char* name;
    bool toPostDialog;
    ClientStep run;
  };
  static const Outcome kOutcomes[] = {
      {"login", false, [](ZelvoPlatform::RecordingMicroblogClient& c) { c.completeLogin(); }},
      {"login-fails", false,
       [](ZelvoPlatform::RecordingMicroblogClient& c) { c.failLogin("wrong password"); }},
      {"logout", false, [](ZelvoPlatform::RecordingMicroblogClient& c) { c.completeLogout(); }},
      {"expire", false, [](ZelvoPlatform::RecordingMicroblogClient& c) { c.expireAuthorization(); }},
      {"not-authorised", true, [](ZelvoPlatform::RecordingMicroblogClient& c) { c.refuseAsNotAuthorized(); }},
      {"post", true, [](ZelvoPlatform::RecordingMicroblogClient& c) { c.completePost(); }},
      {"post-fails", true, [](ZelvoPlatform::RecordingMicroblogClient& c) { c.failPost("offline"); }},
  };
  mLog.push_back("-- " + step);
  bool known = true;
  if (step == "memory-warning") {
    mController->didReceiveMemoryWarning();
  } else if (step == "close-tweet") {
    if (!mSheets.finish()) mLog.push_back("(no tweet sheet up)");
  } else if (step == "dismiss") {
    if (!mAlerts.dismissNewest()) mLog.push_back("(no alert up)");
  } else {
    known = false;
    for (const Outcome& outcome : kOutcomes) {
      if (step != outcome.name) continue;
      known = true;
      const auto& clients = mMicroblog.clients();
      // A step that comes before any client exists is still a known step: it logs this note and
      // the run goes on. With a single client, front and back are the same one.
      if (clients.empty())
        mLog.push_back("(no microblog client yet)");
      else
        outcome.run(outcome.toPostDialog ? *clients.back() : *clients.front());
    }
  }
  Orvane::ScreenManager::update(0);
  return known;
}

// Although const, it moves the key window's time forward, so views may change while it runs.
void SharingRig::report() const {
  if (mController == nullptr) return;
  // Ten ticks of 0.1 make one second, which gives animations time to run before the views are
  // looked at.
  for (int i = 0; i < 10; ++i) mController->keyWindow->tick(0.1);
  const auto& views = mController->keyWindow->subviews();
  // The referral store's views are the key window's while it shows (1010).
  const ZelvoPlatform::ReferralStorePresenter* store = mController->referralStorePresenter.get();
  // The store counts as shown only if its root is the topmost view. The empty test must come
  // before back().
  if (store != nullptr && !views.empty() && views.back().get() == store->root()) {
    const ZelvoPlatform::ViewRect& close = store->closeControl()->frame();
    std::printf("referral store: shown, close control at %.0f,%.0f %.0fx%.0f\n", close.x, close.y,
                close.width, close.height);
  } else if (views.empty() || views.back() == mController->weiboRootView) {
    std::printf("post dialog: none\n");
  } else {
    // The cast rests on elimination: the top view is neither the store's root nor weiboRootView,
    // so it is taken for the post dialog. Another kind of view in the key window needs its own
    // branch before this one.
    const auto& sendView = static_cast<const ZelvoPlatform::WBSendView&>(*views.back());
    std::printf("post dialog: shown, text \"%s\", picture %s\n", sendView.contentTextView->text().c_str(),
                sendView.contentImage.empty() ? "none"
                                              : (std::to_string(sendView.contentImage.width) + "x" +
                                                 std::to_string(sendView.contentImage.height))
                                                    .c_str());
  }
  // readPNG fails when there is no such file, and then no capture line is printed.
  ZelvoPlatform::Image file;
  if (ZelvoPlatform::readPNG(mFolder + "/Documents/image.png", file))
    std::printf("capture file: Documents/image.png %dx%d\n", file.width, file.height);
}

}  // namespace ZelvoTools
