/*
 * Runs a dbus-daemon as a child and learns its address from the child's standard output through a
 * pipe. The destructor ends the child, also when start() failed after spawning it.
 */
#include "PrivateBus.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>

extern char** environ;

namespace ZelvoTest {

namespace {
const int kAddressWaitMs = 10000;
}

bool PrivateBus::start() {
  int pipeEnds[2];
  // Close-on-exec keeps the pipe out of other children; the copy made by dup2 loses the flag, so
  // the daemon keeps its output.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  // Its complaints about this sandbox's limits are not the test's.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* arguments[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                       const_cast<char*>("--nofork"), const_cast<char*>("--print-address=1"), nullptr};
  const int spawned = posix_spawnp(&mDaemon, "dbus-daemon", &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  // With our write end closed, the read below sees the end of the pipe if the daemon dies.
  close(pipeEnds[1]);
  if (spawned != 0) {
    mDaemon = -1;
    mAbsent = spawned == ENOENT;
    close(pipeEnds[0]);
    return false;
  }
  // The address is the first line the daemon prints.
  std::string line;
  pollfd wait{pipeEnds[0], POLLIN, 0};
  char c = 0;
  while (poll(&wait, 1, kAddressWaitMs) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') line += c;
  close(pipeEnds[0]);
  if (c != '\n' || line.empty()) return false;
  mAddress = line;
  return true;
}

PrivateBus::~PrivateBus() {
  if (mDaemon <= 0) return;
  kill(mDaemon, SIGTERM);
  int status = 0;
  // Collects the child, which would otherwise stay a zombie.
  waitpid(mDaemon, &status, 0);
}

}  // namespace ZelvoTest
