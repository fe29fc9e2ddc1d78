// The ads' screen-announcement receiver lives for the whole process and consumes every
// announcement it sees; a case that wants it has it for its own length only, or every later case's
// screens would stop announcing themselves to the recorders made after it.
#pragma once

#include "screens/BurstlyMessageReceiver.h"
#include "ScreenManagement/BroadcastManager.h"

namespace ZelvoTest {

class AdsReceiverScope {
public:
  // Made before the case's own receivers, as at start-up.
  AdsReceiverScope() {
    Zelvo::BurstlyMessageReceiver* ads = Zelvo::BurstlyMessageReceiver::getInstance();
    Orvane::BroadcastManager* broadcasts = Orvane::BroadcastManager::getInstancePtr();
    if (!broadcasts->hasReceiver(ads)) broadcasts->_addReceiver(ads);
  }
  ~AdsReceiverScope() { leave(); }
  AdsReceiverScope(const AdsReceiverScope&) = delete;
  AdsReceiverScope& operator=(const AdsReceiverScope&) = delete;

  // Also for a process whose start-up code made the receiver.
  static void leave() {
    Zelvo::BurstlyMessageReceiver* ads = Zelvo::BurstlyMessageReceiver::getInstance();
    Orvane::BroadcastManager* broadcasts = Orvane::BroadcastManager::getInstancePtr();
    if (broadcasts->hasReceiver(ads)) broadcasts->_removeReceiver(ads);
  }
};

}  // namespace ZelvoTest
