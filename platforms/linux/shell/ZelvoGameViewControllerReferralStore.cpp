// The cross-promotion referral store over the game: the game's frame loop stops while the store
// is the window's root, and restarts when the player closes it.
#include <fstream>
#include <sstream>

#include "KVRReferralStoreViewController.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "foundation/MainThread.h"
#include "services/Device.h"
#include "shell/DeviceHelpers.h"
#include "shell/EAGLView.h"
#include "shell/ReferralStorePresenter.h"
#include "shell/RunLoop.h"
#include "shell/ZelvoGameAppDelegate.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

namespace {

// Opens the referral store in place of the running game and brings the game back afterwards.
// goReferralStore stops the frame loop, makes the presenter, fills a platform record with
// services, device facts and settings, and puts the store on the window.
// referralStoreViewControllerDidFinish undoes this and restarts the loop. The presenter is
// borrowed by the store's callbacks and by the run loop, so it has to live until both have let go
// of it.
const char* const kZelvoGameViewControllerReferralStoreTag = "ZDL";
const char* const kResourceFolder = "/Zelvo/ReferralStore/";

// Takes what follows the first underscore: "en_US" gives "US", and "en" gives an empty string.
std::string countryOf(const std::string& localeIdentifier) {
  const size_t underscore = localeIdentifier.find('_');
  return underscore == std::string::npos ? std::string() : localeIdentifier.substr(underscore + 1);
}

}  // namespace

typedef ZelvoGameViewController VC;

KVRReferralStoreDeviceInfo::Facts VC::referralStoreDeviceFacts() const {
  KVRReferralStoreDeviceInfo::Facts facts;
  DeviceHelpers::platformString(facts.model);
  if (mServices.device != nullptr) facts.systemVersion = mServices.device->systemVersion();
  facts.systemName = "Linux";
  facts.preferredLanguages.push_back(mStartup.locale.language);
  facts.countryCode = countryOf(mStartup.locale.localeIdentifier);
  facts.hasScreenScale = true;
  facts.screenScale = DeviceHelpers::screenScale();
  // A screen size not yet known is reported through this flag; the width and height are copied
  // regardless, so they count only when it is true.
  facts.hasScreen = Orvane::ScreenCoord::sScreenSize.x > 0 && Orvane::ScreenCoord::sScreenSize.y > 0;
  facts.screenWidth = Orvane::ScreenCoord::sScreenSize.x;
  facts.screenHeight = Orvane::ScreenCoord::sScreenSize.y;
  return facts;
}

// The hosts and addresses are settings of the build: the page names them by placeholders.
std::string VC::fillReferralStorePage(std::string text, const std::string& contentHost,
                                      const std::string& supportURL) {
  const std::pair<const char*, const std::string*> fields[] = {{"@REFERRAL_CONTENT_HOST@", &contentHost},
                                                               {"@URL_SUPPORT@", &supportURL}};
  for (const auto& field : fields) {
    const std::string name = field.first;
    // The search goes on behind the inserted value, so a value that contains its own placeholder
    // is not filled again and the loop ends.
    for (size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + field.second->size()))
      text.replace(at, name.size(), *field.second);
  }
  return text;
}

// Pages of the bundle's resource folder, by name and type; the names are the store's own.
bool VC::referralStoreResource(const std::string& name, const std::string& type, std::string& text) const {
  // The folder constant has a slash at both ends, so name "index" and type "html" read
  // "/Zelvo/ReferralStore/index.html" below the content folder. A file that cannot be opened
  // leaves text as it was.
  std::ifstream file(mStartup.contentFolder + kResourceFolder + name + "." + type, std::ios::binary);
  if (!file) return false;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  text = fillReferralStorePage(bytes.str(), mServices.settings.referralStoreContentHost,
                               mServices.links.mAddresses[NamedLinks::URL_SUPPORT]);
  return true;
}

void VC::showReferralStore(const Orvane::Message& /*message*/) {
  goReferralStore();
}

void VC::goReferralStore() {
  // A second request while the store is open is ignored; going on would replace the presenter that
  // the open store still uses.
  if (referralStore) return;
  stopAnimation();
  referralStorePresenter =
      std::make_unique<ReferralStorePresenter>(keyWindow.get(), view, mServices.createWebView);
  KVRReferralStoreViewController::Platform platform;
  // A plain pointer for the callback below: the presenter remains owned by the member and must
  // outlive the store's use of createWebView.
  ReferralStorePresenter* presenter = referralStorePresenter.get();
  platform.createWebView = [presenter](const WebViewRect& frame) { return presenter->createWebView(frame); };
  platform.linkOpener = mServices.linkOpener;
  platform.analytics = mServices.analytics;
  platform.hasConnectivity = mServices.referralStoreConnectivity;
  platform.resourceText = [this](const std::string& name, const std::string& type, std::string& text) {
    return referralStoreResource(name, type, text);
  };
  // A snapshot taken at opening, as is the orientation below; later changes do not reach the
  // record.
  platform.device = referralStoreDeviceFacts();
  platform.bundleIdentifier = mServices.settings.bundleIdentifier;
  platform.settings.contentHost = mServices.settings.referralStoreContentHost;
  platform.settings.apiHost = mServices.settings.referralStoreApiHost;
  platform.settings.credentialUser = mServices.settings.referralStoreUser;
  platform.settings.credentialPassword = mServices.settings.referralStorePassword;
  platform.parentIsLandscape =
      interfaceOrientation == IO_LandscapeLeft || interfaceOrientation == IO_LandscapeRight;
  referralStore = std::make_unique<KVRReferralStoreViewController>(platform);
  referralStore->delegate = this;
  // The game gives up its place as the window's root before the store is announced and presented.
  if (appDelegate != nullptr) appDelegate->switchRootViewController(nullptr);
  referralStore->viewWillAppear(false);
  presenter->present(*referralStore);
  if (mStartup.runLoop != nullptr) mStartup.runLoop->addTurnSource(presenter);
}

// The store and its views go on the next turn: this call may come from the store's own button.
void VC::referralStoreViewControllerDidFinish(KVRReferralStoreViewController& store) {
  // A repeated call from the same closing store stops here too, since release below has emptied
  // the member.
  if (&store != referralStore.get()) return;
  if (appDelegate != nullptr) appDelegate->resetRootViewController();
  // Taken off the run loop before the presenter can be destroyed, or the loop would keep calling
  // through a dangling pointer.
  if (mStartup.runLoop != nullptr) mStartup.runLoop->removeTurnSource(referralStorePresenter.get());
  store.viewWillDisappear(false);
  referralStorePresenter->dismiss();
  // Releasing empties both members at once, so a new store could already be opened. Ownership
  // moves into shared pointers held by the empty task below, and the objects live at least until
  // that task is let go.
  std::shared_ptr<KVRReferralStoreViewController> leaving(referralStore.release());
  std::shared_ptr<ReferralStorePresenter> views(referralStorePresenter.release());
  MainThread::perform([leaving, views]() {});
  // Restored before the frames start again, so the first of them is drawn into the game's own
  // framebuffer.
  if (view != nullptr) view->setFramebuffer();
  startAnimation();
  Orvane::Logger::printf(kZelvoGameViewControllerReferralStoreTag, Orvane::Logger::INFO,
                         "referral store closed\n");
}

}  // namespace ZelvoPlatform
