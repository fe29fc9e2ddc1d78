// The test programs' databases skip SQLite's syncs to the disk. The tests check what is written
// and in which order, which a sync does not change (a killed process loses nothing the kernel
// holds), and waiting for the disk was a quarter of a database test's time. The kill cases' own
// VFS sits above this one and still counts every sync.
#include <sqlite3.h>

#include <mutex>

namespace {

sqlite3_vfs gVfs;
sqlite3_vfs* gBase = nullptr;
std::mutex gMutex;

// The base VFS has a few sets of file methods; each gets one copy without the sync, made at its
// first open and never freed, as files may still be closed during the program's exit.
struct MethodsCopy {
  const sqlite3_io_methods* original;
  sqlite3_io_methods* copy;
};
MethodsCopy gCopies[8];

int skipSync(sqlite3_file*, int) { return SQLITE_OK; }

const sqlite3_io_methods* withoutSync(const sqlite3_io_methods* methods) {
  std::lock_guard<std::mutex> lock(gMutex);
  for (MethodsCopy& entry : gCopies) {
    if (entry.original == methods) return entry.copy;
    if (entry.original == nullptr) {
      entry.original = methods;
      entry.copy = new sqlite3_io_methods(*methods);
      entry.copy->xSync = skipSync;
      return entry.copy;
    }
  }
  return methods;
}

int openWithoutSync(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  const int rc = gBase->xOpen(gBase, name, file, flags, outFlags);
  if (rc == SQLITE_OK && file->pMethods != nullptr) file->pMethods = withoutSync(file->pMethods);
  return rc;
}

int deleteWithoutSync(sqlite3_vfs*, const char* name, int) { return gBase->xDelete(gBase, name, 0); }

const bool gRegistered = [] {
  gBase = sqlite3_vfs_find(nullptr);
  if (gBase == nullptr) return false;
  gVfs = *gBase;
  gVfs.pNext = nullptr;
  gVfs.zName = "zelvo-test-nosync";
  gVfs.xOpen = openWithoutSync;
  gVfs.xDelete = deleteWithoutSync;
  return sqlite3_vfs_register(&gVfs, 1) == SQLITE_OK;
}();

}  // namespace
