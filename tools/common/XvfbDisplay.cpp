/*
 * Starts Xvfb as a child process, learns its display number through a pipe and points DISPLAY at
 * it until stop. start blocks until the number or end of file arrives, and stop waits for the
 * child to exit before it puts the environment back.
 */
#include "XvfbDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace ZelvoTools {

bool XvfbDisplay::start(std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = "no pipe for Xvfb";
    return false;
  }
  mServer = fork();
  if (mServer == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent's copy of the write end must go, or the read loop would never see end of file when
  // the child dies.
  close(fds[1]);
  if (mServer < 0) {
    close(fds[0]);
    error = "cannot fork for Xvfb";
    return false;
  }
  // The number arrives when the server accepts connections; end of file when it gave up.
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    stop();
    error = "Xvfb did not start";
    return false;
  }
  mName = ":" + number;
  const char* old = std::getenv("DISPLAY");
  mHadDisplay = old != nullptr;
  mOldDisplay = old != nullptr ? old : "";
  setenv("DISPLAY", mName.c_str(), 1);
  return true;
}

void XvfbDisplay::stop() {
  // The guard matters: kill with -1 would signal every process this one may signal.
  if (mServer > 0) {
    kill(mServer, SIGTERM);
    waitpid(mServer, nullptr, 0);
  }
  mServer = -1;
  // The name is set only once a server has answered, so DISPLAY is restored only if it was
  // changed, and a second stop does nothing.
  if (mName.empty()) return;
  if (mHadDisplay)
    setenv("DISPLAY", mOldDisplay.c_str(), 1);
  else
    unsetenv("DISPLAY");
  mName.clear();
}

}  // namespace ZelvoTools
