// The victory screen's microblog button: a capture of the screen with a short text, and the
// achievement of a post sent.
#include "game/GameMessages.h"
#include "Graphics/GUI/WidgetManager.h"
#include "ScreenManagement/Message.h"
#include "screens/ingame/Screen_Victory.h"
#include "screens/ShareText.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"

namespace Zelvo {

namespace {

using Orvane::Property;

constexpr int kShareButton = 160;

}  // namespace

bool Screen_Victory::messageRx(const Orvane::Message& message) {
  if (message.mId == MSG_WEIBO_SENT || message.mId == MSG_SHARE_DONE) {
    ShareText::reportShared();
    return false;
  }
  return Screen_Results::messageRx(message);
}

void Screen_Victory::_likeFailed() {
  _showShareButton(true);
}

// The button stays away while the shell captures the screen and posts, so that it is pressed once.
void Screen_Victory::_shareToMicroblog() {
  _showShareButton(false);
  Orvane::PropertyList share;
  share.setValueForKey(KEY_TITLE, Property(Orvane::TextManager::getString("WEIBO_SHARE")));
  share.setValueForKey(KEY_SHARE_MESSAGE, Property(ShareText::weiboContent()));
  _send(MSG_SAVE_SCREENSHOT, share);
}

void Screen_Victory::_showShareButton(bool shown) {
  Orvane::Widget* button = mWidgetMgr->getWidget(kShareButton);
  if (button == nullptr) return;
  button->setEnabled(shown);
  button->mVisible = shown;
}

}  // namespace Zelvo
