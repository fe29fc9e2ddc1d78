/*
 * Keeps the process's one record of device facts: some are handed in through setFacts, others are
 * read from the system on first request and then cached. One mutex guards both the facts and the
 * cached values, and a done flag beside each cached value tells an empty result from one not yet
 * worked out.
 */
#include "Network/classes/utility/KVXUIDevice.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include <cstdio>

#include "Network/classes/utility/DataChangeHelper.h"

namespace {

const size_t kHardwareAddressBytes = 6;

}  // namespace

KVXUIDevice& KVXUIDevice::currentDevice() {
  static KVXUIDevice sDevice;
  return sDevice;
}

void KVXUIDevice::setFacts(const Facts& facts) {
  std::lock_guard<std::mutex> hold(mLock);
  mFacts = facts;
}

KVXUIDevice::Facts KVXUIDevice::facts() const {
  std::lock_guard<std::mutex> hold(mLock);
  return mFacts;
}

// Linux has no "en0": the first interface that is not the loopback and has a six-byte
// link-layer address stands for it.
std::string KVXUIDevice::macAddress() const {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return "sysctl mgmtInfoBase failure";
  std::string text = "if_nametoindex failure";
  for (ifaddrs* at = interfaces; at != nullptr; at = at->ifa_next) {
    // An entry may come without an address, so the null test has to precede the family test.
    if (at->ifa_addr == nullptr || at->ifa_addr->sa_family != AF_PACKET || (at->ifa_flags & IFF_LOOPBACK))
      continue;
    const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(at->ifa_addr);
    if (link->sll_halen != kHardwareAddressBytes) continue;
    // Six pairs of hex digits, five colons and the terminating zero make 18.
    char buffer[18];
    std::snprintf(buffer, sizeof buffer, "%02X:%02X:%02X:%02X:%02X:%02X", link->sll_addr[0],
                  link->sll_addr[1], link->sll_addr[2], link->sll_addr[3], link->sll_addr[4],
                  link->sll_addr[5]);
    text = buffer;
    break;
  }
  freeifaddrs(interfaces);
  return text;
}

std::string KVXUIDevice::macInfo() {
  std::lock_guard<std::mutex> hold(mLock);
  if (!mMacInfoDone) {
    // Set before the attempt, so a failure leaves the text empty for the rest of the process; the
    // key table must be in place before the first call.
    mMacInfoDone = true;
    if (!DataChangeHelper::KVXChange(macAddress(), mMacInfo)) mMacInfo.clear();
  }
  return mMacInfo;
}

std::string KVXUIDevice::machineIdentifier() {
  std::lock_guard<std::mutex> hold(mLock);
  if (!mMachineDone) {
    mMachineDone = true;
    utsname name{};
    if (uname(&name) == 0) mMachineIdentifier = name.machine;
  }
  return mMachineIdentifier;
}

bool KVXUIDevice::isFirstGenerationModel(const std::string& machine) {
  return machine == "iPhone1,1" || machine == "iPhone1,2" || machine == "iPod1,1";
}

bool KVXUIDevice::isFirstGeneration() {
  // Called before the lock is taken: machineIdentifier locks the same non-recursive mutex, so
  // calling it under the lock would deadlock.
  const std::string machine = machineIdentifier();
  std::lock_guard<std::mutex> hold(mLock);
  if (!mFirstGenerationDone) {
    mFirstGenerationDone = true;
    mFirstGeneration = isFirstGenerationModel(machine);
  }
  return mFirstGeneration;
}
