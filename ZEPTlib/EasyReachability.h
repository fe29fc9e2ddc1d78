// The content library's host reachability: one process-wide object with a current host name (or
// IPv4 address) and one kept query per host or address. A host's flags come from the platform's
// reachability service the shell installs (the desktop's, looking hosts up, over NetworkManager's
// state); without one, the desktop's looks hosts up alone. Status 0 is not reachable, 1 reachable
// over a transient connection, 2 reachable otherwise.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/NetworkReachabilityService.h"

extern const char* const kERDefaultRouteKey;      // "0.0.0.0"
extern const char* const kERLinkLocalAddressKey;  // "169.254.0.0"
extern const char* const kNetworkReachabilityChangedNotification;

// What a query asks about: a host name, or an IPv4 socket address.
class EasyReachabilityRef {
public:
  static std::shared_ptr<EasyReachabilityRef> forHostName(const std::string& hostName);
  static std::shared_ptr<EasyReachabilityRef> forAddress(const sockaddr_in& address);

  // False when the flags cannot be read (the name did not resolve in time).
  bool getFlags(uint32_t& flags) const;
  const std::string& target() const { return mTarget; }

private:
  EasyReachabilityRef() = default;

  std::string mTarget;
  bool mIsAddress = false;
  sockaddr_in mAddress{};
};

class EasyReachabilityQuery {
public:
  // A run loop is only compared by identity.
  typedef const void* RunLoop;

  EasyReachabilityQuery(const std::string& hostNameOrAddress, std::shared_ptr<EasyReachabilityRef> ref);

  void scheduleOnRunLoop(RunLoop runLoop);
  bool isScheduledOnRunLoop(RunLoop runLoop) const;
  RunLoop startListeningForReachabilityChanges(const std::shared_ptr<EasyReachabilityRef>& ref,
                                               RunLoop runLoop);
  void unscheduleFromAll();

  const std::shared_ptr<EasyReachabilityRef>& reachabilityRef() const { return mReachabilityRef; }
  const std::string& hostNameOrAddress() const { return mHostNameOrAddress; }

private:
  std::shared_ptr<EasyReachabilityRef> mReachabilityRef;
  std::vector<RunLoop> mRunLoops;
  std::string mHostNameOrAddress;
};

// Posts kNetworkReachabilityChangedNotification; the platform would call it on a change.
void EasyReachabilityCallback(const EasyReachabilityRef* ref, uint32_t flags, void* info);

class EasyReachability {
public:
  typedef std::shared_ptr<ZelvoPlatform::NetworkReachabilityService> PlatformService;

  static EasyReachability* sharedReachability();
  static void resetSharedForTests();
  // Asked from the download workers, so it must answer on any thread; none puts back the
  // desktop's own, which looks hosts up without a network state.
  static void setPlatformService(PlatformService service);
  static PlatformService platformService();

  std::string hostName();
  void setHostName(const std::string& hostName);
  std::string address();
  void setAddress(const std::string& address);
  bool networkStatusNotificationsEnabled();
  void setNetworkStatusNotificationsEnabled(bool enabled);
  std::map<std::string, std::shared_ptr<EasyReachabilityQuery>> reachabilityQueries();
  void setReachabilityQueries(const std::map<std::string, std::shared_ptr<EasyReachabilityQuery>>& queries);

  int remoteHostStatus();
  // The host name is set and its status read as one step, so no other caller's host comes between.
  int remoteHostStatusForHostName(const std::string& hostName);
  int internetConnectionStatus();
  int localWiFiConnectionStatus();
  bool isHostReachable(const std::string& hostName);
  bool isNetworkAvailableFlags(uint32_t* flags);
  bool isAdHocWiFiNetworkAvailableFlags(uint32_t* flags);
  static bool isReachableWithoutRequiringConnection(uint32_t flags);
  // 0 unreachable, 1 transient connection, 2 otherwise, from flags that could be read.
  static int statusForFlags(uint32_t flags);

  std::shared_ptr<EasyReachabilityRef> reachabilityRefForHostName(const std::string& hostName);
  std::shared_ptr<EasyReachabilityRef> reachabilityRefForAddress(const std::string& address);
  static bool addressFromString(const std::string& text, sockaddr_in& address);
  void stopListeningForReachabilityChanges();

private:
  EasyReachability() = default;

  // The current host's (or address's) reference; its absence is a caller's mistake, logged.
  std::shared_ptr<EasyReachabilityRef> targetRefLocked();
  static int statusOfRef(const std::shared_ptr<EasyReachabilityRef>& ref);
  std::shared_ptr<EasyReachabilityRef> refLocked(const std::string& key, bool isAddress);
  bool fixedAddressAvailable(const char* key, uint32_t* flags);

  std::recursive_mutex mMutex;
  bool mNetworkStatusNotificationsEnabled = false;
  std::string mHostName;
  std::string mAddress;
  std::map<std::string, std::shared_ptr<EasyReachabilityQuery>> mReachabilityQueries;
};
