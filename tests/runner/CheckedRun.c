/* Runs a test's command and fails the test when the command ends with another status than the
 * one expected. ctest stops looking at the status of an entry judged by its output; this line,
 * which the entry's failure pattern matches, brings it back. The command's output goes straight
 * to ctest, unbuffered, so that a hung command still shows what it printed before its timeout.
 *
 *   zelvo_checked_run STATUS COMMAND [ARGUMENTS...]
 */
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

static volatile pid_t child = -1;

static void forward(int signal_number) {
  if (child > 0) {
    kill(child, signal_number);
  }
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: zelvo_checked_run STATUS COMMAND [ARGUMENTS...]\n");
    return 2;
  }
  char* end = NULL;
  long expected = strtol(argv[1], &end, 10);
  if (end == argv[1] || *end != '\0' || expected < 0 || expected > 255) {
    fprintf(stderr, "zelvo_checked_run: the status \"%s\" is not one of 0 to 255\n", argv[1]);
    return 2;
  }
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    fprintf(stderr, "zelvo_checked_run: cannot start %s: %s\n", argv[2], strerror(errno));
    return 2;
  }
  if (pid == 0) {
    /* ctest ends a timed-out entry with SIGKILL, which this process cannot pass on: the command
     * goes with it instead of running on unwatched. */
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
      _exit(127);
    }
    execvp(argv[2], argv + 2);
    fprintf(stderr, "zelvo_checked_run: cannot start %s: %s\n", argv[2], strerror(errno));
    _exit(127);
  }
  child = pid;
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = forward;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, NULL);
  sigaction(SIGINT, &action, NULL);
  sigaction(SIGHUP, &action, NULL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      fprintf(stderr, "zelvo_checked_run: lost %s: %s\n", argv[2], strerror(errno));
      return 2;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == expected) {
    return 0;
  }
  fflush(stdout);
  if (WIFEXITED(status)) {
    fprintf(stderr, "zelvo_checked_run: %s ended with status %d, expected %ld\n", argv[2],
            WEXITSTATUS(status), expected);
  } else if (WIFSIGNALED(status)) {
    fprintf(stderr, "zelvo_checked_run: %s ended with status %d (killed by signal %s), expected %ld\n",
            argv[2], 128 + WTERMSIG(status), strsignal(WTERMSIG(status)), expected);
  }
  return 1;
}
