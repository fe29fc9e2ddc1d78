/*
 * Keeps a second game out of a data folder by holding an flock on a file in it. The lock belongs
 * to the open descriptor, so mFile is set only once the lock is taken, and closing it in the
 * destructor releases the lock. The file itself stays behind.
 */
#include "shell/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ZelvoPlatform {

DataFolderLock::~DataFolderLock() {
  if (mFile >= 0) close(mFile);
}

bool DataFolderLock::acquire(const std::string& folder, std::string& error) {
  if (mFile >= 0) return true;
  const std::string path = folder + "/" + kFileName;
  // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, which would hold
  // the lock after the game ends.
  const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (file < 0) {
    // Saved at once, since stat can overwrite errno.
    const int reason = errno;
    struct stat info {};
    if (reason == EISDIR || (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
      error = "the lock file " + path + " is a folder; the game needs it to be a file (remove the folder)";
    else
      error = "cannot write to the data folder " + folder + ": " + std::strerror(reason);
    return false;
  }
  if (flock(file, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    close(file);
    error = reason == EWOULDBLOCK ? "the game is already running with the data folder " + folder
                                  : "cannot lock " + path + ": " + std::strerror(reason);
    return false;
  }
  mFile = file;
  return true;
}

}  // namespace ZelvoPlatform
