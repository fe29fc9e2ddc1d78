// The current device as the maker's libraries see it: the facts the shell hands over at launch
// (model, system version, vendor and advertising identifiers) and the ones read from the system
// here (hardware address, model identifier), each worked out once per process.
#pragma once

#include <mutex>
#include <string>

class KVXUIDevice {
public:
  // An empty identifier is one the platform does not offer.
  struct Facts {
    std::string model = "Linux";
    std::string systemVersion;
    std::string vendorIdentifier;
    std::string advertisingIdentifier;
    // The current locale's language code, as device tokens are filed under it.
    std::string localeLanguage = "en";
  };

  static KVXUIDevice& currentDevice();

  void setFacts(const Facts& facts);
  Facts facts() const;

  // The first network interface's hardware address as "%02X:..."; a failure text in its place
  // when none can be read.
  std::string macAddress() const;
  // macAddress scrambled; empty when scrambling is not possible.
  std::string macInfo();
  std::string machineIdentifier();
  // True on the first phones and players ("iPhone1,1", "iPhone1,2", "iPod1,1"), never on Linux.
  bool isFirstGeneration();
  static bool isFirstGenerationModel(const std::string& machine);

private:
  KVXUIDevice() = default;

  mutable std::mutex mLock;
  Facts mFacts;
  bool mMacInfoDone = false;
  std::string mMacInfo;
  bool mMachineDone = false;
  std::string mMachineIdentifier;
  bool mFirstGenerationDone = false;
  bool mFirstGeneration = false;
};
