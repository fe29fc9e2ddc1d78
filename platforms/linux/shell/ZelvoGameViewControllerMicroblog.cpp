// The view controller as the microblog client's delegate (the login flow's alerts, dialogues and
// analytics) and as the post dialog's (its outcome); the post dialog itself and the game's
// one-button dialogue the flow shows.
#include "game/GameMessages.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "services/AlertPresenter.h"
#include "shell/DeviceHelpers.h"
#include "shell/WBSendView.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

// Carries a microblog login through to a sent post. The client's callbacks keep indicatorAnimating
// in step with the login and show its outcome; dismissing the success alert leads through
// alertDismissed to weiboSendViewShow, which builds the post dialog with this controller as its
// delegate. The dialog's callbacks then hide it and, for a sent or failed post, show a one-button
// dialogue. Outcomes the game must know of go out through answer.
typedef ZelvoGameViewController VC;

namespace {

const char* const kZelvoGameViewControllerMicroblogTag = "ZDL";
const int kOneButtonDialogue = 1;
const float kSendViewContentScale = 6;

}  // namespace

void VC::showDialogWithContent(const std::string& text, int dialogueId) {
  // Text and id reach the dialogue screen through this property list. The header is deliberately
  // an empty string, and the callbacks below pass 0 as the id.
  Orvane::PropertyList list;
  list.setValueForKey("DialogueType", Orvane::Property(kOneButtonDialogue));
  list.setValueForKey("Header", Orvane::Property(std::string()));
  list.setValueForKey("Body", Orvane::Property(text));
  list.setValueForKey(Zelvo::KEY_DIALOGUE_ID, Orvane::Property(dialogueId));
  Orvane::ScreenManager::pushScreen(Zelvo::ST_Dialogue, list);
  Orvane::ScreenManager::commitScreenChanges();
}

void VC::engineDidReceiveUserID(MicroblogClient* client, const std::string& userID,
                                const std::string& password) {
  client->logInUsingUserID(userID, password);
  // Stays set until engineAlreadyLoggedIn, engineDidLogIn or engineDidFailToLogIn clears it, so a
  // login has to end in one of these three.
  indicatorAnimating = true;
}

void VC::engineAlreadyLoggedIn(MicroblogClient* client) {
  indicatorAnimating = false;
  // The indicator stops in either case, but the alert needs both an exclusive user and an alert
  // presenter.
  if (client->isUserExclusive() && mServices.alerts != nullptr)
    mServices.alerts->showAlert("", "Logout First", "OK");
}

void VC::engineDidLogIn(MicroblogClient* /*client*/) {
  indicatorAnimating = false;
  if (mServices.alerts != nullptr) {
    const std::string success = Orvane::TextManager::getString("WEIBO_LOGIN_SUCCESS");
    // The tag comes back to alertDismissed when the player closes the alert, and that opens the
    // post dialog. The callback holds this controller by plain pointer, so the controller must
    // outlive the alert. Without a presenter no post dialog follows, though the login event below
    // is still sent.
    mServices.alerts->showAlert(success, success, Orvane::TextManager::getString("OK"),
                                kWeiboLoginSuccessAlertTag, [this](int tag) { alertDismissed(tag); });
  }
  Orvane::PropertyList event;
  event.setValueForKey(Zelvo::KEY_METHOD, Orvane::Property("game_action"));
  event.setValueForKey(Zelvo::KEY_CONTEXT, Orvane::Property("Weibo"));
  event.setValueForKey(Zelvo::KEY_ACTION, Orvane::Property("login"));
  event.setValueForKey(Zelvo::KEY_TYPE, Orvane::Property("Weibo"));
  answer(Zelvo::MSG_ANALYTICS_EVENT, event);
}

void VC::engineDidFailToLogIn(MicroblogClient* /*client*/, const std::string& /*error*/) {
  indicatorAnimating = false;
  // The client's error text is dropped; the player sees one fixed message whatever the cause.
  showDialogWithContent(Orvane::TextManager::getString("WEIBO_LOGIN_WRONG"), 0);
}

void VC::engineDidLogOut(MicroblogClient* /*client*/) {
  showDialogWithContent(Orvane::TextManager::getString("WEIBO_LOGOUT"), 0);
}

void VC::engineAuthorizeExpired(MicroblogClient* /*client*/) {
  showDialogWithContent(Orvane::TextManager::getString("WEIBO_LOST"), 0);
}

void VC::alertDismissed(int tag) {
  if (tag == kWeiboLoginSuccessAlertTag) weiboSendViewShow();
}

// The desktop has no status bar: the application frame and the screen are the whole window.
void VC::weiboSendViewShow() {
  // The window's frame is read below, so without a window there is nothing to place the dialog in.
  if (keyWindow == nullptr) {
    Orvane::Logger::printf(kZelvoGameViewControllerMicroblogTag, Orvane::Logger::ERROR,
                           "no window for the post dialog\n");
    return;
  }
  const ServiceSettings& settings = mServices.settings;
  WBSendView::Context place;
  place.service = mServices.microblog;
  place.redirectURI = settings.microblogRedirect;
  place.alerts = mServices.alerts;
  // Borrowed pointers: keyWindow keeps ownership, and the dialog must not outlive the window.
  place.keyWindow = keyWindow.get();
  place.windows = {keyWindow.get()};
  place.applicationFrame = keyWindow->frame();
  place.screenHeight = keyWindow->frame().height;
  place.deviceModel = DeviceHelpers::isIpad() ? "iPad" : "iPhone";
  // Passed as a function, so the dialog gets the orientation at the moment it asks and not the one
  // at creation.
  place.statusBarOrientation = [this]() { return static_cast<int>(interfaceOrientation); };
  const std::shared_ptr<WBSendView> sendView =
      WBSendView::create(place, settings.microblogAppKey, settings.microblogAppSecret,
                         Orvane::TextManager::getString("WEIBO_CONTENT"), &screenShot);
  sendView->contentScaleFactor = kSendViewContentScale;
  // Set before show, so that the dialog has a receiver for its outcome from the moment it is
  // visible.
  sendView->delegate = this;
  sendView->show(true);
}

void VC::sendViewDidFinishSending(WBSendView& sendView) {
  // The post dialog is hidden before the game's dialogue goes up. MSG_WEIBO_SENT follows for
  // success alone; the failure callback sends the game no message.
  sendView.hide(true);
  showDialogWithContent(Orvane::TextManager::getString("WEIBO_SEND_SUCCESS"), 0);
  answer(Zelvo::MSG_WEIBO_SENT, Orvane::PropertyList());
}

void VC::sendViewDidFailWithError(WBSendView& sendView, const std::string& /*error*/) {
  sendView.hide(true);
  showDialogWithContent(Orvane::TextManager::getString("WEIBO_SEND_FALL"), 0);
}

void VC::sendViewNotAuthorized(WBSendView& sendView) {
  // Closes without a word to the player, as does the expired case below; the text about a lost
  // login comes from engineAuthorizeExpired.
  sendView.hide(true);
}

void VC::sendViewAuthorizeExpired(WBSendView& sendView) {
  sendView.hide(true);
}

}  // namespace ZelvoPlatform
