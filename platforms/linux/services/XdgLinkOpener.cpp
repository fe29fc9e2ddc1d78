#include "services/XdgLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "Utilities/Logger.h"
#include "services/LinkAddress.h"

extern char** environ;

namespace ZelvoPlatform {

namespace {

const char* const kTag = "ZDL";
const int kPollMilliseconds = 10;

// Starts args[0], looked up on PATH, with args as its argument vector; with outputFd >= 0 its
// standard output goes there.
bool spawnChild(const std::vector<std::string>& args, int outputFd, pid_t& pid) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error == 0) return true;
  Orvane::Logger::printf(kTag, Orvane::Logger::WARN, "cannot start %s: %s\n", argv[0], std::strerror(error));
  return false;
}

bool exitedCleanly(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// False when the child still runs after the wait; it is then reaped in the background.
bool waitAtMost(pid_t pid, int milliseconds, int& status) {
  for (int waited = 0;; waited += kPollMilliseconds) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return true;
    if (done < 0 && errno != EINTR) return true;
    if (waited >= milliseconds) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
  }
  std::thread([pid]() { waitFor(pid); }).detach();
  return false;
}

// The child's standard output (its first few kilobytes) and whether it exited with 0.
bool runForOutput(const std::vector<std::string>& args, std::string& output) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = 0;
  const bool started = spawnChild(args, fds[1], pid);
  close(fds[1]);
  char buffer[256];
  for (ssize_t n; started && (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (output.size() < 4096) output.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  return started && exitedCleanly(waitFor(pid));
}

bool haveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

bool XdgLinkOpener::openURL(const std::string& address) {
  if (LinkAddress::schemeOf(address).empty()) {
    Orvane::Logger::printf(kTag, Orvane::Logger::WARN, "not a link address: \"%s\"\n", address.c_str());
    return false;
  }
  // The opener hands the address to whatever program claims its scheme: files, shares and other
  // programs' schemes are no page to open for the game.
  std::string scheme = LinkAddress::schemeOf(address);
  for (char& c : scheme)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (scheme != "http" && scheme != "https" && scheme != "mailto") {
    Orvane::Logger::printf(kTag, Orvane::Logger::WARN, "not opened: \"%s\" is no web page or mail address\n",
                           address.c_str());
    return false;
  }
  pid_t pid = 0;
  if (!spawnChild({"xdg-open", address}, -1, pid)) return false;
  int status = 0;
  // An opener that stays in the foreground has found a program for the address.
  if (!waitAtMost(pid, mOpenWaitMilliseconds, status)) return true;
  return exitedCleanly(status);
}

bool XdgLinkOpener::canOpenURL(const std::string& address) {
  const std::string scheme = LinkAddress::schemeOf(address);
  if (scheme.empty() || !haveDisplay()) return false;
  std::string handler;
  if (!runForOutput({"xdg-mime", "query", "default", "x-scheme-handler/" + scheme}, handler)) return false;
  return handler.find_first_not_of(" \t\r\n") != std::string::npos;
}

}  // namespace ZelvoPlatform
