// Delivers broadcast messages to the registered receivers, in registration order, until one
// consumes the message. Receivers register and leave on their own (MessageReceiver); the
// manager holds them without owning them and lives for the whole run.
#pragma once

#include <vector>

#include "ScreenManagement/Message.h"

namespace Orvane {

class MessageReceiver;

class BroadcastManager {
public:
  static BroadcastManager* getInstancePtr();

  // Synchronous: returns once every receiver reached has seen the message. Receivers made
  // during the delivery miss it; receivers destroyed during it are not called again.
  void messageTx(const Message& message);

  void _addReceiver(MessageReceiver* receiver);
  void _removeReceiver(MessageReceiver* receiver);
  bool hasReceiver(const MessageReceiver* receiver) const;

private:
  BroadcastManager();

  std::vector<MessageReceiver*> mReceivers;
  // The receiver lists of the deliveries under way (a handler may send a message of its own);
  // a receiver that leaves is blanked out of each so that no delivery calls it afterwards.
  std::vector<std::vector<MessageReceiver*>*> mDeliveries;
};

}  // namespace Orvane
