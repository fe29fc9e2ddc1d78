// The desktop's reachability: NetworkManager's state, connectivity, primary connection type and
// metered flag, read over D-Bus and followed through its PropertiesChanged signals. The bus is
// polled once a run loop turn and never waited on, so the first answer comes a turn or two after
// start. Without a bus or without NetworkManager on it the network reads as unreachable, and the
// log says so once. Signals count only from the connection that owns NetworkManager's name.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/ReachabilityClient.h"
#include "shell/TurnSource.h"

struct sd_bus;

namespace ZelvoPlatform {

class NetworkManagerReachability : public ReachabilityClient, public TurnSource {
public:
  // NetworkManager's own values (NMState, NMConnectivityState, NMMetered).
  enum { StateConnectedGlobal = 70 };
  enum { ConnectivityUnknown = 0, ConnectivityNone = 1, ConnectivityFull = 4 };
  enum { MeteredUnknown = 0, MeteredYes = 1, MeteredNo = 2, MeteredGuessYes = 3, MeteredGuessNo = 4 };

  struct NetworkFlags {
    uint32_t state = 0;
    uint32_t connectivity = ConnectivityUnknown;
    std::string primaryConnectionType;  // "802-11-wireless", "802-3-ethernet", "gsm", ...
    uint32_t metered = MeteredUnknown;
  };

  // An empty address is the system bus (DBUS_SYSTEM_BUS_ADDRESS, when set, names it).
  explicit NetworkManagerReachability(const std::string& busAddress = std::string());
  ~NetworkManagerReachability() override;
  NetworkManagerReachability(const NetworkManagerReachability&) = delete;
  NetworkManagerReachability& operator=(const NetworkManagerReachability&) = delete;

  // Connects and asks NetworkManager for its properties; false when there is no bus.
  bool start();
  void runTurn() override;

  int internetConnectionStatus() const override { return statusForFlags(mFlags); }
  void setChangeObserver(ChangeObserver observer) override;

  // True once NetworkManager has answered, or it is known that nothing will.
  bool answered() const { return mAnswered; }
  const NetworkFlags& flags() const { return mFlags; }

  // Full connectivity over a connection that costs nothing: 2; mobile or metered: 1 (the
  // transient connection); anything less: 0.
  static int statusForFlags(const NetworkFlags& flags);

private:
  // The bus's callbacks, beside the sd-bus types they take.
  struct BusHandlers;
  friend struct BusHandlers;

  void askForProperties();
  void report();
  // No NetworkManager to follow: the flags go, the status is 0 and is reported.
  void unreachable(const char* why, const char* detail);

  std::string mAddress;
  sd_bus* mBus = nullptr;
  std::string mOwner;  // NetworkManager's unique name; empty while it is not on the bus
  NetworkFlags mFlags;
  int mPreviousStatus = NotReachable;
  bool mAnswered = false;
  bool mSaidUnreachable = false;
  ChangeObserver mObserver;
};

}  // namespace ZelvoPlatform
