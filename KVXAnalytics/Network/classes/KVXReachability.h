// The maker's reachability: is the internet reachable, over Wi-Fi or only a carrier network, and
// is a given host. It asks the platform's reachability service (installed by the shell), keeps
// one query per target it has asked about, and, once notifications are enabled, posts
// "KVXReachabilityChangedNotification" on every change the service reports. One per process.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/NetworkReachabilityService.h"

typedef int KVXNetworkStatus;
enum { KVXNetworkStatusNone = 0, KVXNetworkStatusCarrier = 1, KVXNetworkStatusWiFi = 2 };

extern const char* const KVXReachabilityChangedNotification;
extern const char* const KVXReachabilityPreviousStatusKey;
extern const char* const KVXReachabilityCurrentStatusKey;

class KVXReachabilityQuery {
public:
  typedef ZelvoPlatform::NetworkReachabilityService::Ref Ref;
  typedef ZelvoPlatform::NetworkReachabilityService::RunLoopToken RunLoop;

  bool isScheduledOnRunLoop(RunLoop runLoop) const;
  void scheduleOnRunLoop(RunLoop runLoop);
  // The run loop when both are given (and the reference is then scheduled on it), else null.
  static RunLoop startListeningForReachabilityChanges(Ref ref, RunLoop runLoop, KVXReachabilityQuery* query);

  Ref reachabilityRef() const { return _reachabilityRef; }
  void setReachabilityRef(Ref ref) { _reachabilityRef = ref; }
  const std::vector<RunLoop>& runLoops() const { return _runLoops; }
  void setRunLoops(const std::vector<RunLoop>& runLoops) { _runLoops = runLoops; }
  const std::string& hostNameOrAddress() const { return _hostNameOrAddress; }
  void setHostNameOrAddress(const std::string& target) { _hostNameOrAddress = target; }

private:
  friend class KVXReachability;
  Ref _reachabilityRef = 0;
  std::vector<RunLoop> _runLoops;
  std::string _hostNameOrAddress;
};

class KVXReachability {
public:
  typedef ZelvoPlatform::NetworkReachabilityService::Ref Ref;

  // The service every query goes to (borrowed); without one nothing is reachable.
  static void setPlatformService(ZelvoPlatform::NetworkReachabilityService* service);
  static ZelvoPlatform::NetworkReachabilityService* platformService();
  static KVXReachability* sharedReachability();
  // Drops the shared object (its queries unscheduled); the next sharedReachability makes a new one.
  static void resetSharedReachability();
  // This thread's run loop as the service knows it.
  static KVXReachabilityQuery::RunLoop currentRunLoop();

  ~KVXReachability();

  KVXNetworkStatus internetConnectionStatus();
  KVXNetworkStatus remoteHostStatus();
  // 0 for a URL without a host, which leaves host name and address as they were.
  KVXNetworkStatus internetConnectionStatusForURL(const std::string& url);
  KVXNetworkStatus localWiFiConnectionStatus();
  bool isHostReachable(const std::string& host);
  bool isNetworkAvailableFlags(uint32_t* flags);
  bool isAdHocWiFiNetworkAvailableFlags(uint32_t* flags);
  static bool isReachableWithoutRequiringConnection(uint32_t flags);
  Ref reachabilityRefForHostName(const std::string& hostName);
  Ref reachabilityRefForAddress(const std::string& address);
  static bool addressFromString(const std::string& text, sockaddr_in* address);
  void stopListeningForReachabilityChanges();

  bool networkStatusNotificationsEnabled() const { return _networkStatusNotificationsEnabled.load(); }
  void setNetworkStatusNotificationsEnabled(bool enabled) { _networkStatusNotificationsEnabled.store(enabled); }
  const std::string& hostName() const { return _hostName; }
  void setHostName(const std::string& hostName) { _hostName = hostName; }
  const std::string& address() const { return _address; }
  void setAddress(const std::string& address) { _address = address; }
  const std::map<std::string, std::unique_ptr<KVXReachabilityQuery>>& reachabilityQueries() const {
    return _reachabilityQueries;
  }
  KVXNetworkStatus previousNetworkStatus() const { return mPreviousNetworkStatus; }
  void setPreviousNetworkStatus(KVXNetworkStatus status) { mPreviousNetworkStatus = status; }

  // What the service's callback runs: posts the default route's status against the last one.
  void reachabilityChanged();

private:
  KVXReachability();
  bool targetAvailable(const std::string& target, uint32_t* flags);
  static KVXNetworkStatus statusOfFlags(uint32_t flags);
  KVXReachabilityQuery* storeQuery(const std::string& target, Ref ref);

  std::atomic<bool> _networkStatusNotificationsEnabled{false};
  std::string _hostName;
  std::string _address;
  std::map<std::string, std::unique_ptr<KVXReachabilityQuery>> _reachabilityQueries;
  KVXNetworkStatus mPreviousNetworkStatus = KVXNetworkStatusNone;
};
