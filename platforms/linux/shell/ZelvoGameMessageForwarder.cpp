/*
 * Relays received messages to the view controller's messageRx and returns its answer; the pointer
 * given to the constructor must not be null.
 */
#include "shell/ZelvoGameMessageForwarder.h"

#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

ZelvoGameMessageForwarder::ZelvoGameMessageForwarder(ZelvoGameViewController* viewController)
    : MessageReceiver(kCategoryMask), mViewController(viewController) {}

bool ZelvoGameMessageForwarder::messageRx(const Orvane::Message& message) {
  return mViewController->messageRx(message);
}

}  // namespace ZelvoPlatform
