// Turns every screen announcement (MSG_SCREEN_SHOWN) into the ad placements' decision for that
// screen, with the targeting text the ad client is given (MSG_SHOW_ADS). One per process, made on
// first use at the end of start-up and never destroyed; registered after the shell's forwarder.
#pragma once

#include <string>

#include "ScreenManagement/MessageReceiver.h"

namespace Zelvo {

class BurstlyMessageReceiver : public Orvane::MessageReceiver {
public:
  static BurstlyMessageReceiver* getInstance();

  // True for MSG_SCREEN_SHOWN only, which then reaches no screen.
  bool messageRx(const Orvane::Message& message) override;

  // Appends key='value' to the targeting text, after a comma unless the text is empty.
  static void addParam(std::string& list, const std::string& key, const std::string& value);

  // The targeting text for the screen of that name, from the game settings.
  static std::string targetingText(const std::string& screenName);

private:
  BurstlyMessageReceiver();
};

}  // namespace Zelvo
