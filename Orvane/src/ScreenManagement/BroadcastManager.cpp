/*
 * Passes each message to registered receivers in registration order until one of them claims it.
 * messageTx walks a copy of the list, and mDeliveries tracks the copies in use so that
 * _removeReceiver can blank a departing receiver in them too.
 */
#include "ScreenManagement/BroadcastManager.h"

#include <algorithm>

#include "ScreenManagement/MessageReceiver.h"
#include "Utilities/Logger.h"

namespace Orvane {

BroadcastManager* BroadcastManager::getInstancePtr() {
  // Created on first use and not deleted here, so the pointer stays usable during static
  // destruction.
  static BroadcastManager* instance = new BroadcastManager();
  return instance;
}

BroadcastManager::BroadcastManager() {
  Logger::printf("Orvane", Logger::DEBUG, "BroadcastManager::BroadcastManager()\n");
}

// Duplicates are not filtered, and the count logged is the one before the addition.
void BroadcastManager::_addReceiver(MessageReceiver* receiver) {
  Logger::printf("Orvane", Logger::DEBUG, "BroadcastManager::_addReceiver( %p ) count %d\n",
                 static_cast<void*>(receiver), static_cast<int>(mReceivers.size()));
  mReceivers.push_back(receiver);
}

bool BroadcastManager::hasReceiver(const MessageReceiver* receiver) const {
  return std::find(mReceivers.begin(), mReceivers.end(), receiver) != mReceivers.end();
}

void BroadcastManager::_removeReceiver(MessageReceiver* receiver) {
  Logger::printf("Orvane", Logger::DEBUG, "BroadcastManager::_removeReceiver( %p )...",
                 static_cast<void*>(receiver));
  const int countBefore = static_cast<int>(mReceivers.size());
  std::vector<MessageReceiver*>::iterator found = std::find(mReceivers.begin(), mReceivers.end(), receiver);
  if (found == mReceivers.end()) {
    Logger::printf("Orvane", Logger::FATAL, "not found!  new count %d\n", countBefore);
    return;
  }
  mReceivers.erase(found);
  // Entries are blanked rather than erased, so the indexes used by running loops stay put.
  for (size_t i = 0; i < mDeliveries.size(); ++i)
    std::replace(mDeliveries[i]->begin(), mDeliveries[i]->end(), receiver,
                 static_cast<MessageReceiver*>(nullptr));
  Logger::printf("Orvane", Logger::DEBUG, "found.  new count %d\n", countBefore);
}

void BroadcastManager::messageTx(const Message& message) {
  Logger::printf("Orvane", Logger::DEBUG, "BroadcastManager::messageTx( cat:%d, id:%d )...\n",
                 static_cast<int>(message.mCategory), message.mId);
  // Handlers may make and destroy receivers, so walk a copy that departures are blanked from.
  std::vector<MessageReceiver*> receivers(mReceivers);
  // Nested sends push their own copy, so entries must be popped in reverse order before the local
  // vector goes away. Receivers added meanwhile are not in this copy.
  mDeliveries.push_back(&receivers);
  for (size_t i = 0; i < receivers.size(); ++i) {
    MessageReceiver* receiver = receivers[i];
    // The mask selects by shared bits: mask 5 accepts category 4 and skips category 2.
    if (receiver == nullptr || (receiver->getCategoryMask() & message.mCategory) == 0) continue;
    // A true result ends delivery, so later receivers do not get the message.
    if (receiver->messageRx(message)) break;
  }
  mDeliveries.pop_back();
}

}  // namespace Orvane
