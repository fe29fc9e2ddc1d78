// NetworkManager as tests need it: its object with the State, Connectivity,
// PrimaryConnectionType and Metered properties on a bus of the test's (PrivateBus), their
// PropertiesChanged signals, and leaving the bus. Served from the test's own thread: process()
// answers what has come without waiting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sd_bus;
struct sd_bus_slot;

namespace ZelvoTest {

class FakeNetworkManager {
public:
  struct Properties {
    uint32_t state = 70;        // connected, global
    uint32_t connectivity = 4;  // full
    std::string primaryConnectionType = "802-11-wireless";
    uint32_t metered = 4;         // guessed not metered
    bool wirelessEnabled = true;  // says nothing about reaching the internet
  };

  FakeNetworkManager() = default;
  ~FakeNetworkManager();
  FakeNetworkManager(const FakeNetworkManager&) = delete;
  FakeNetworkManager& operator=(const FakeNetworkManager&) = delete;

  // Connects and serves the object; with takeName it also owns NetworkManager's name (false
  // when it cannot). Without it, its signals are those of an impostor.
  bool start(const std::string& busAddress, bool takeName = true);
  // The new values; a PropertiesChanged signal names those that changed.
  void set(const Properties& properties);
  // A PropertiesChanged signal that names the properties as invalidated, without values.
  void invalidate(const std::vector<std::string>& names);
  void leaveBus();
  void process();

  Properties mProperties;

private:
  void emit(const std::vector<std::string>& changed, const std::vector<std::string>& invalidated);

  sd_bus* mBus = nullptr;
  sd_bus_slot* mObject = nullptr;
};

}  // namespace ZelvoTest
