// A private X server for the web view's tests: Xvfb on a free display number (it picks one and
// writes it to a pipe), made the process's display while the tests run and ended after them, so
// that the tests need no display of the machine's.
#pragma once

#include <sys/types.h>

#include <string>

namespace ZelvoTest {

class XvfbDisplay {
public:
  // False with the reason when no server could be started.
  bool start(std::string& error);
  void stop();
  const std::string& name() const { return mName; }

private:
  pid_t mServer = -1;
  std::string mName;
  bool mHadDisplay = false;
  std::string mOldDisplay;
};

}  // namespace ZelvoTest
