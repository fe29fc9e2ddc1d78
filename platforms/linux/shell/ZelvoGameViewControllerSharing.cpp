// The bridge's sharing rows: the tweet sheet (none on the desktop), and the microblog post with a
// screen capture: the capture replaces the last one, goes to the documents folder as a PNG, and
// the microblog's client is made on first use, its root view over the game letting fingers
// through, since the desktop's client shows no screens of its own.
#include <filesystem>
#include <system_error>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Utilities/Logger.h"
#include "gl/Image.h"
#include "services/TweetSheet.h"
#include "shell/MessageArguments.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

typedef ZelvoGameViewController VC;

namespace {

const char* const kTag = "ZDL";
const char* const kCaptureFolder = "Documents";
const char* const kCaptureFile = "image.png";

}  // namespace

void VC::queryTwitterAvailable(const Orvane::Message& /*message*/) {
  answerAvailability(Zelvo::MSG_TWITTER_AVAILABILITY, twitterAvailable);
}

// While the sheet holds the capture a memory warning keeps it; the sheet's end restarts frames.
void VC::postTweet(const Orvane::Message& message) {
  TweetSheetPresenter* sheets = mServices.tweetSheets;
  if (!twitterAvailable || sheets == nullptr) return;
  TweetSheet sheet;
  const Orvane::Property* text = message.mProperties.getValueForKey(Zelvo::KEY_MESSAGE);
  if (text != nullptr) sheet.initialText = text->asString();
  int capture = 0;
  if (MessageArguments::intForKey(message.mProperties, Zelvo::KEY_CAPTURE_SCREEN, capture) && capture != 0) {
    replaceScreenShot(false);
    sheet.image = screenShot;
    Zelvo::GameSettings::isTakingScreenShot = true;
  }
  sheet.completion = [this, sheets]() {
    sheets->dismissSheet(true);
    Zelvo::GameSettings::isTakingScreenShot = false;
    startAnimation();
  };
  sheets->presentSheet(std::move(sheet), true);
}

// The previous capture goes first, so that two are never held at once.
void VC::replaceScreenShot(bool viaFlipY) {
  screenShot = CapturedImage();
  screenShotBuffer.reset();
  screenShot = viaFlipY ? getUIImageFromScreen(false, true) : getUIImageFromScreen();
}

// Nothing reads the file back: a failed write is logged and the post goes on.
void VC::writeScreenShotFile() {
  if (screenShot.empty() || screenShot.width <= 0 || screenShot.height <= 0 ||
      mStartup.documentsFolder.empty())
    return;
  const size_t count = static_cast<size_t>(screenShot.width) * screenShot.height;
  if (screenShot.pixels->size() < count * 4) return;
  const std::filesystem::path root = std::filesystem::path(mStartup.documentsFolder).lexically_normal();
  const std::filesystem::path folder = (root / kCaptureFolder).lexically_normal();
  const std::filesystem::path path = (folder / kCaptureFile).lexically_normal();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The capture's fourth byte is not alpha: the file is opaque.
  Image image(screenShot.width, screenShot.height);
  image.pixels.assign(screenShot.pixels->begin(), screenShot.pixels->begin() + count * 4);
  for (size_t i = 0; i < count; ++i) image.pixels[i * 4 + 3] = 255;
  const std::filesystem::path temporary = path.string() + ".part";
  if (!writePNG(temporary.string(), image)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::WARN, "cannot write the capture %s\n", temporary.c_str());
    std::filesystem::remove(temporary, error);
    return;
  }
  std::filesystem::rename(temporary, path, error);
  if (error)
    Orvane::Logger::printf(kTag, Orvane::Logger::WARN, "cannot place the capture %s\n", path.c_str());
}

// Empty settings still make the client: it fails as it would without a network.
void VC::createWeiboEngine() {
  if (weiboEngine != nullptr || mServices.microblog == nullptr) return;
  const ServiceSettings& settings = mServices.settings;
  weiboEngine = mServices.microblog->createClient(settings.microblogAppKey, settings.microblogAppSecret);
  if (keyWindow != nullptr) {
    weiboRootView = std::make_shared<View>(keyWindow->frame());
    weiboRootView->userInteractionEnabled = false;
    keyWindow->addSubview(weiboRootView);
  }
  weiboEngine->setRootView(weiboRootView.get());
  weiboEngine->setDelegate(this);
  weiboEngine->setRedirectURI(settings.microblogRedirect);
  weiboEngine->setIsUserExclusive(false);
}

void VC::shareToMicroblog(bool viaFlipY) {
  replaceScreenShot(viaFlipY);
  writeScreenShotFile();
  createWeiboEngine();
  if (weiboEngine == nullptr) return;
  if (weiboEngine->isLoggedIn() && !weiboEngine->isAuthorizeExpired())
    weiboSendViewShow();
  else
    weiboEngine->logIn();
}

void VC::saveScreenshot(const Orvane::Message& /*message*/) {
  shareToMicroblog(false);
}

void VC::weiboShare(const Orvane::Message& /*message*/) {
  shareToMicroblog(true);
}

}  // namespace ZelvoPlatform
