// Something that listens to broadcast messages. A receiver joins the broadcast manager's list
// when it is made and leaves it when it is destroyed; the manager never owns it.
#pragma once

#include "ScreenManagement/Message.h"

namespace Orvane {

class MessageReceiver {
public:
  explicit MessageReceiver(MessageCategory mask);
  virtual ~MessageReceiver();
  MessageReceiver(const MessageReceiver&) = delete;
  MessageReceiver& operator=(const MessageReceiver&) = delete;

  // True when the message is consumed, so that no later receiver sees it.
  virtual bool messageRx(const Message& message);

  MessageCategory getCategoryMask() const { return mCategoryMask; }

private:
  const MessageCategory mCategoryMask;
};

}  // namespace Orvane
