// A message bus of the test's own: dbus-daemon with the session configuration, started as a
// child process and stopped when this goes. Nothing else is on it, so a test plays the services.
#pragma once

#include <string>

#include <sys/types.h>

namespace ZelvoTest {

class PrivateBus {
public:
  PrivateBus() = default;
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // False when dbus-daemon is not installed (absent() then says so) or gives no address.
  bool start();
  bool absent() const { return mAbsent; }
  const std::string& address() const { return mAddress; }

private:
  pid_t mDaemon = -1;
  bool mAbsent = false;
  std::string mAddress;
};

}  // namespace ZelvoTest
