// The shell's broadcast receiver: registered before every other receiver with mask 63, it hands
// every message to the view controller's bridge and answers what the bridge answers.
#pragma once

#include "ScreenManagement/MessageReceiver.h"

namespace ZelvoPlatform {

class ZelvoGameViewController;

class ZelvoGameMessageForwarder : public Orvane::MessageReceiver {
public:
  static const Orvane::MessageCategory kCategoryMask = 63;

  // The view controller is not owned; it deletes the forwarder before it goes.
  explicit ZelvoGameMessageForwarder(ZelvoGameViewController* viewController);

  bool messageRx(const Orvane::Message& message) override;

private:
  ZelvoGameViewController* mViewController;
};

}  // namespace ZelvoPlatform
