// A test VFS over the default one: it counts every write and sync SQLite makes and, when told,
// kills the process just before the n-th, or fails the n-th write of a journal as a full disk;
// it can also open databases read-only.
// Registered as the default VFS while an instance lives; one at a time.
#pragma once

#include <sqlite3.h>

#include <functional>

namespace ZelvoTest {

class FaultVfs {
public:
  FaultVfs();
  ~FaultVfs();

  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Counts one event of the process (SQLite's writes and syncs call it too); SIGKILL before the
  // event numbered killAt.
  void event();

  int events = 0;
  int killAt = 0;            // 0: never
  int failJournalWrite = 0;  // the n-th write to a journal answers SQLITE_FULL; 0: never
  int journalWrites = 0;
  bool openReadOnly = false;  // databases opened from now on are read-only

  static FaultVfs* sActive;

  // Runs the work in a forked child under a FaultVfs that kills it before event killAt (0:
  // never). Returns the events counted when the child ran to the end, 0 when it was killed, -1
  // when it ended some other way. The child never returns into the test.
  static int runInChild(int killAt, const std::function<void(FaultVfs&)>& work);

private:
  sqlite3_vfs mVfs;
  sqlite3_vfs* mBase;
};

}  // namespace ZelvoTest
