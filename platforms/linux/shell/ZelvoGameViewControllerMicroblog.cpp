// The view controller as the microblog client's delegate: the login flow's alerts, dialogues and
// analytics; and the game's one-button dialogue the flow shows.
#include "GameMessages.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenTypes.h"
#include "Text/TextManager.h"
#include "services/AlertPresenter.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

typedef ZelvoGameViewController VC;

namespace {

const int kOneButtonDialogue = 1;

}  // namespace

void VC::showDialogWithContent(const std::string& text, int dialogueId) {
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
  indicatorAnimating = true;
}

void VC::engineAlreadyLoggedIn(MicroblogClient* client) {
  indicatorAnimating = false;
  if (client->isUserExclusive() && mServices.alerts != nullptr)
    mServices.alerts->showAlert("", "Logout First", "OK");
}

void VC::engineDidLogIn(MicroblogClient* /*client*/) {
  indicatorAnimating = false;
  if (mServices.alerts != nullptr) {
    const std::string success = Orvane::TextManager::getString("WEIBO_LOGIN_SUCCESS");
    mServices.alerts->showAlert(success, success, Orvane::TextManager::getString("OK"),
                                kWeiboLoginSuccessAlertTag, nullptr);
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
  showDialogWithContent(Orvane::TextManager::getString("WEIBO_LOGIN_WRONG"), 0);
}

void VC::engineDidLogOut(MicroblogClient* /*client*/) {
  showDialogWithContent(Orvane::TextManager::getString("WEIBO_LOGOUT"), 0);
}

void VC::engineAuthorizeExpired(MicroblogClient* /*client*/) {
  showDialogWithContent(Orvane::TextManager::getString("WEIBO_LOST"), 0);
}

}  // namespace ZelvoPlatform
