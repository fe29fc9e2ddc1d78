// A private X server: Xvfb on a free display number (it picks one and writes it to a pipe), made
// the process's display while it runs and ended after, so that a test or a tool in a real window
// needs no display of the machine's.
#pragma once

#include <sys/types.h>

#include <string>

namespace ZelvoTools {

class XvfbDisplay {
public:
  ~XvfbDisplay() { stop(); }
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

}  // namespace ZelvoTools
