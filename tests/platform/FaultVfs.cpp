/*
 * Puts a thin SQLite VFS in front of the default one so that a test can break a database at a
 * chosen moment. faultOpen places a FaultFile header before the base VFS's own file object and
 * installs kMethods; later calls on that file go through the header to the base, and writes and
 * syncs report to FaultVfs::event first. The callbacks find their counters and switches through
 * the static sActive, so an instance must outlive the connections opened under it. runInChild
 * forks, runs the work under its own instance and gets the event count back through a pipe.
 */
#include "FaultVfs.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace ZelvoTest {

FaultVfs* FaultVfs::sActive = nullptr;

namespace {

// The wrapped file follows our header; the base VFS's file lives right after it.
struct FaultFile {
  // Must stay the first member: SQLite holds a sqlite3_file pointer and fault() casts it straight
  // back to the header.
  sqlite3_file base;
  bool journal;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FaultFile* fault(sqlite3_file* file) {
  return reinterpret_cast<FaultFile*>(file);
}

int faultClose(sqlite3_file* f) {
  return fault(f)->real()->pMethods->xClose(fault(f)->real());
}
int faultRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return fault(f)->real()->pMethods->xRead(fault(f)->real(), buffer, amount, offset);
}
int faultWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  FaultVfs* vfs = FaultVfs::sActive;
  vfs->event();
  // The counter moves for journal writes alone and is raised before the comparison. With
  // failJournalWrite = 2 the first write passes, the second answers SQLITE_FULL without reaching
  // the disk, and the third passes again; 0 can't match because the count is at least 1 here.
  if (fault(f)->journal && ++vfs->journalWrites == vfs->failJournalWrite) return SQLITE_FULL;
  return fault(f)->real()->pMethods->xWrite(fault(f)->real(), buffer, amount, offset);
}
int faultTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return fault(f)->real()->pMethods->xTruncate(fault(f)->real(), size);
}
int faultSync(sqlite3_file* f, int flags) {
  FaultVfs::sActive->event();
  return fault(f)->real()->pMethods->xSync(fault(f)->real(), flags);
}
int faultFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return fault(f)->real()->pMethods->xFileSize(fault(f)->real(), size);
}
int faultLock(sqlite3_file* f, int level) {
  return fault(f)->real()->pMethods->xLock(fault(f)->real(), level);
}
int faultUnlock(sqlite3_file* f, int level) {
  return fault(f)->real()->pMethods->xUnlock(fault(f)->real(), level);
}
int faultCheckReservedLock(sqlite3_file* f, int* out) {
  return fault(f)->real()->pMethods->xCheckReservedLock(fault(f)->real(), out);
}
int faultFileControl(sqlite3_file* f, int op, void* arg) {
  return fault(f)->real()->pMethods->xFileControl(fault(f)->real(), op, arg);
}
int faultSectorSize(sqlite3_file* f) {
  return fault(f)->real()->pMethods->xSectorSize(fault(f)->real());
}
int faultDeviceCharacteristics(sqlite3_file* f) {
  return fault(f)->real()->pMethods->xDeviceCharacteristics(fault(f)->real());
}

// Version 1 methods only: no shared memory, no memory mapping, so SQLite uses neither.
const sqlite3_io_methods kMethods = {1,
                                     faultClose,
                                     faultRead,
                                     faultWrite,
                                     faultTruncate,
                                     faultSync,
                                     faultFileSize,
                                     faultLock,
                                     faultUnlock,
                                     faultCheckReservedLock,
                                     faultFileControl,
                                     faultSectorSize,
                                     faultDeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int faultOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  FaultFile* wrapped = fault(file);
  // Clears the header but not the base's part behind it. pMethods stays null until the open
  // succeeds, which keeps SQLite from closing a file that was not opened.
  std::memset(wrapped, 0, sizeof(FaultFile));
  wrapped->journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
  // As a file the process may not write: root could write any, so the mode bits cannot show it.
  if (FaultVfs::sActive->openReadOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0)
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  const int rc = base->xOpen(base, name, wrapped->real(), flags, outFlags);
  // SQLite calls xClose only on a file whose methods are set.
  if (rc == SQLITE_OK && wrapped->real()->pMethods) wrapped->base.pMethods = &kMethods;
  return rc;
}

int faultDelete(sqlite3_vfs* vfs, const char* name, int sync) {
  sqlite3_vfs* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  return base->xDelete(base, name, sync);
}
int faultAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  sqlite3_vfs* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  return base->xAccess(base, name, flags, out);
}
int faultFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  sqlite3_vfs* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  return base->xFullPathname(base, name, size, out);
}
int faultRandomness(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  return base->xRandomness(base, size, out);
}
int faultSleep(sqlite3_vfs* vfs, int micros) {
  sqlite3_vfs* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  return base->xSleep(base, micros);
}
int faultCurrentTime(sqlite3_vfs* vfs, double* out) {
  sqlite3_vfs* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  return base->xCurrentTime(base, out);
}
int faultGetLastError(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  return base->xGetLastError(base, size, out);
}

}  // namespace

// The base has to be looked up before this VFS is registered as the default, or the lookup would
// find the wrapper itself.
FaultVfs::FaultVfs() : mBase(sqlite3_vfs_find(nullptr)) {
  std::memset(&mVfs, 0, sizeof mVfs);
  // At version 1 SQLite leaves the later fields alone and takes the time from xCurrentTime.
  mVfs.iVersion = 1;
  // SQLite allocates this many bytes for each file, so it must cover the header and the base's
  // object that real() finds behind it.
  mVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + mBase->szOsFile;
  mVfs.mxPathname = mBase->mxPathname;
  mVfs.zName = "zelvo-fault";
  mVfs.pAppData = mBase;
  mVfs.xOpen = faultOpen;
  mVfs.xDelete = faultDelete;
  mVfs.xAccess = faultAccess;
  mVfs.xFullPathname = faultFullPathname;
  mVfs.xRandomness = faultRandomness;
  mVfs.xSleep = faultSleep;
  mVfs.xCurrentTime = faultCurrentTime;
  mVfs.xGetLastError = faultGetLastError;
  // Set before registering, since faultOpen reads sActive as soon as SQLite can reach this VFS.
  sActive = this;
  sqlite3_vfs_register(&mVfs, 1);
}

// Registering the base again makes it the default once more. Close the databases first: a write or
// sync after this would go through a null sActive.
FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&mVfs);
  sqlite3_vfs_register(mBase, 1);
  sActive = nullptr;
}

namespace {
const int kChildSeconds = 120;
}  // namespace

int FaultVfs::runInChild(int killAt, const std::function<void(FaultVfs&)>& work) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    int events = 0;
    {
      // The inner block ends the instance, and so restores the base VFS, before the child reports;
      // the count is copied out while the instance still exists.
      FaultVfs vfs;
      vfs.killAt = killAt;
      work(vfs);
      events = vfs.events;
    }
    const ssize_t written = write(fds[1], &events, sizeof events);
    // Leaves without running the exit handlers or flushing the stdio buffers that the child
    // inherited from the test program.
    _exit(written == sizeof events ? 0 : 1);
  }
  // The parent has to drop its own copy of the write end. Otherwise a killed child would not show
  // as end of file, and poll would wait out the full 120 seconds.
  close(fds[1]);
  int events = -1;
  // A child that never answers (a lock another thread held at the fork) fails the case, not the run.
  pollfd answer{fds[0], POLLIN, 0};
  ssize_t got = -1;
  // A hang-up wakes poll as well as an answer does: after a kill, read returns 0 bytes and the
  // exit status below decides the result.
  if (poll(&answer, 1, kChildSeconds * 1000) == 1)
    got = read(fds[0], &events, sizeof events);
  else {
    std::fprintf(stderr, "the child did not finish within %d s\n", kChildSeconds);
    ::kill(child, SIGABRT);
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return 0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == sizeof events ? events : -1;
}

void FaultVfs::event() {
  ++events;
  // SIGKILL can't be caught, so no destructor or SQLite clean-up runs and the files stay as the
  // earlier calls left them. With killAt = 3 two events go through and the third write or sync
  // never reaches the base.
  if (events == killAt) ::kill(::getpid(), SIGKILL);
}

}  // namespace ZelvoTest
