/*
 * Ties a receiver's registration with BroadcastManager to its lifetime: the constructor adds it
 * and the destructor removes it, so a destroyed receiver does not stay registered.
 */
#include "ScreenManagement/MessageReceiver.h"

#include "ScreenManagement/BroadcastManager.h"
#include "Utilities/Logger.h"

namespace Orvane {

MessageReceiver::MessageReceiver(MessageCategory mask) : mCategoryMask(mask) {
  BroadcastManager::getInstancePtr()->_addReceiver(this);
}

MessageReceiver::~MessageReceiver() {
  Logger::printf("Orvane", Logger::DEBUG, "MessageReceiver::~MessageReceiver()\n");
  BroadcastManager::getInstancePtr()->_removeReceiver(this);
}

bool MessageReceiver::messageRx(const Message& /*message*/) {
  return false;
}

}  // namespace Orvane
