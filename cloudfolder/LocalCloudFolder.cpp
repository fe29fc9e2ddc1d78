/*
 * Serves the cloud folder's session and client calls from a directory on disk. A request's service
 * path goes first through resolve, which gives a local place or refuses it; describe or
 * copyThroughTemporary then does the disk work within the call, and deliver queues the outcome for
 * the receiver. Session and client are one object, so createClient hands out this object itself
 * and keeps only the latest receiver.
 */
#include "LocalCloudFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "foundation/MainThread.h"

namespace {

const char* const kLocalCloudFolderTag = "LocalCloudFolder";
const char* const kLinkScheme = "zelvocloud://";

// Far more entries than a folder of levels holds; a larger folder is refused, not listed.
const size_t kMaxListedChildren = 4096;

// Looks at the entry itself, where a plain status would follow the link. A missing path is no
// link, so resolve also accepts names that do not exist yet, as an upload needs.
bool isLink(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

// The bytes of a regular file that is no link, into a fresh file beside destination, which then
// takes destination's name: a link or a reader at destination never sees a part-written file, and
// a link there is replaced, not followed.
bool copyThroughTemporary(const std::filesystem::path& source, const std::filesystem::path& destination,
                          std::string& failure) {
  // O_NOFOLLOW fails with ELOOP when the last part of the path is a link; links among the folders
  // above it are not its concern.
  const int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat info {};
  // The check is made on the open descriptor, so the file tested is the file read even if its name
  // changes hands in between.
  if (in < 0 || ::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    // errno is read before close, which may overwrite it.
    failure = in < 0 && errno == ELOOP ? "a link" : in < 0 ? std::strerror(errno) : "not a file";
    if (in >= 0) ::close(in);
    return false;
  }
  // The temporary sits in the destination's own folder because rename cannot cross file systems.
  // For "/a/save.txt" the pattern is "/a/.save.txt.XXXXXX".
  std::string pattern = (destination.parent_path() / ("." + destination.filename().string() + ".XXXXXX")).string();
  // mkstemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
  // null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int out = ::mkstemp(name.data());
  if (out < 0) {
    failure = std::strerror(errno);
    ::close(in);
    return false;
  }
  // As a file copied in place would be, not private to this process.
  bool ok = ::fchmod(out, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH) == 0;
  char buffer[65536];
  // Ends when read returns 0 at the end of the file or when ok turns false. An interrupted read
  // leaves ok true and is tried again.
  for (ssize_t n; ok && (n = ::read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    // write may take less than asked: of 65536 bytes it may take 4096, and the next round then
    // offers the other 61440.
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t written = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (written < 0 && errno == EINTR) continue;
      ok = written > 0;
      if (ok) done += written;
    }
  }
  if (!ok) failure = std::strerror(errno);
  ::close(in);
  // close can be the first call to report a failed write, so it must succeed before the rename.
  // Testing ok keeps the text of an earlier failure.
  if (::close(out) != 0 && ok) {
    failure = std::strerror(errno);
    ok = false;
  }
  if (ok && ::rename(name.data(), destination.c_str()) != 0) {
    failure = std::strerror(errno);
    ok = false;
  }
  // Each failure after mkstemp comes through here, so no temporary stays behind; after a
  // successful rename its name is already gone.
  if (!ok) ::unlink(name.data());
  return ok;
}

// Seconds since 1970 with the fraction kept: 100 s and 500000000 ns give 100.5. A file that cannot
// be examined gives 0.
double modifiedSeconds(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0;
  return static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec * 1e-9;
}

}  // namespace

LocalCloudFolder::LocalCloudFolder(const std::string& folder)
    : mRoot(std::filesystem::path(folder).lexically_normal()), mLinked(true) {}

void LocalCloudFolder::start(const std::string& appKey, const std::string& appSecret) {
  // A local folder needs no authorisation; the key pair only tells whether the build set one.
  if (appKey.empty() || appSecret.empty())
    Orvane::Logger::printf(kLocalCloudFolderTag, Orvane::Logger::INFO,
                           "no application key pair set; serving %s\n", mRoot.c_str());
}

// The disk is asked on each call, so a folder removed while running reads as unlinked, and as
// linked again once it is back.
bool LocalCloudFolder::isLinked() const {
  std::error_code error;
  return mLinked && !mRoot.empty() && std::filesystem::is_directory(mRoot, error);
}

void LocalCloudFolder::link() {
  Orvane::Logger::printf(kLocalCloudFolderTag, Orvane::Logger::INFO, "open %sconnect to link %s\n",
                         kLinkScheme, mRoot.c_str());
}

// The rest of the URL must match a command exactly; anything else returns false and leaves the
// link state alone. True means the URL was taken, which holds for "cancel" as well.
bool LocalCloudFolder::handleOpenURL(const std::string& url) {
  const std::string scheme = kLinkScheme;
  if (url.compare(0, scheme.size(), scheme) != 0) return false;
  const std::string command = url.substr(scheme.size());
  if (command != "connect" && command != "cancel") return false;
  mLinked = command == "connect";
  return true;
}

// shared_from_this throws when no shared_ptr owns the object.
std::shared_ptr<CloudFolderClient> LocalCloudFolder::createClient(CloudFolderClient::Receiver* receiver) {
  mReceiver = receiver;
  return shared_from_this();
}

// Below the folder's canonical place, through no link: a link inside the folder could point
// anywhere the player's files are.
bool LocalCloudFolder::resolve(const std::string& servicePath, std::filesystem::path& local) const {
  if (mRoot.empty() || servicePath.empty() || servicePath[0] != '/') return false;
  // Inner steps back are worked out in the text alone: "/a/../b" becomes "b", while "/../b" keeps
  // its leading ".." and is refused below.
  const std::filesystem::path relative = std::filesystem::path(servicePath.substr(1)).lexically_normal();
  for (const auto& part : relative) {
    if (part == "..") return false;
  }
  std::error_code error;
  // Links leading to the root itself are resolved here, so the root may be reached through one;
  // only the parts after it are tested. The weak form also accepts a root that does not exist yet.
  std::filesystem::path place = std::filesystem::weakly_canonical(mRoot, error);
  if (error || place.empty()) return false;
  for (const auto& part : relative) {
    // A trailing slash leaves an empty last part, as in "/Content/". For "/" alone there are no
    // parts and the place is the root.
    if (part.empty() || part == ".") continue;
    place /= part;
    if (isLink(place)) {
      Orvane::Logger::printf(kLocalCloudFolderTag, Orvane::Logger::ERROR, "%s refused: %s is a link\n",
                             servicePath.c_str(), place.c_str());
      return false;
    }
  }
  local = place;
  return true;
}

// The service lists a folder's children by name; links are no part of the folder.
bool LocalCloudFolder::describe(const std::string& servicePath, const std::filesystem::path& local,
                                bool withChildren, Metadata& metadata) const {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(local, error);
  if (error || !std::filesystem::exists(status) || std::filesystem::is_symlink(status)) return false;
  metadata.path = servicePath;
  metadata.isDirectory = std::filesystem::is_directory(status);
  metadata.lastModified = modifiedSeconds(local);
  // Children are described with withChildren false, so the recursion stops one level down and a
  // child folder arrives with empty contents.
  if (!metadata.isDirectory || !withChildren) return true;
  std::vector<std::string> names;
  std::filesystem::directory_iterator entries(local, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    // Tested before adding, so 4096 entries pass and the next one refuses the folder. Links count
    // here too, since they are dropped only later.
    if (names.size() == kMaxListedChildren) {
      Orvane::Logger::printf(kLocalCloudFolderTag, Orvane::Logger::ERROR,
                             "%s not listed: more than %zu entries\n", servicePath.c_str(), kMaxListedChildren);
      return false;
    }
    names.push_back(entries->path().filename().string());
  }
  // A listing broken off by an error fails as a whole; a partial one would look like files having
  // been deleted.
  if (error) return false;
  // Directory order is unspecified; sorting by bytes gives the same listing each time, with "B"
  // before "a".
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    Metadata child;
    const std::string childPath = Orvane::StringHelper::appendPath(servicePath, name);
    // A child that is a link or has vanished since the scan is left out, and the others are still
    // listed.
    if (describe(childPath, local / name, false, child)) metadata.contents.push_back(child);
  }
  return true;
}

// The queued report holds the folder weakly and is dropped if the folder is gone by then. The
// receiver is looked up when the report runs, so clearing it silences reports already queued.
void LocalCloudFolder::deliver(std::function<void(Receiver&)> report) {
  std::weak_ptr<LocalCloudFolder> self = weak_from_this();
  ZelvoPlatform::MainThread::perform([self, report]() {
    std::shared_ptr<LocalCloudFolder> folder = self.lock();
    if (folder && folder->mReceiver != nullptr) report(*folder->mReceiver);
  });
}

void LocalCloudFolder::loadMetadata(const std::string& path) {
  std::filesystem::path local;
  Metadata metadata;
  if (!resolve(path, local) || !describe(path, local, true, metadata)) {
    Error error{"no such file or folder", path, ""};
    deliver([error](Receiver& receiver) { receiver.loadMetadataFailed(error); });
    return;
  }
  deliver([metadata](Receiver& receiver) { receiver.loadedMetadata(metadata); });
}

void LocalCloudFolder::loadFile(const std::string& path, const std::string& intoPath) {
  std::filesystem::path local;
  // Stands when resolve refuses the path; copyThroughTemporary replaces it with its own reason.
  std::string failure = "no such file";
  if (resolve(path, local) && copyThroughTemporary(local, intoPath, failure)) {
    deliver([intoPath](Receiver& receiver) { receiver.loadedFile(intoPath); });
    return;
  }
  Error error{failure, path, intoPath};
  deliver([error](Receiver& receiver) { receiver.loadFileFailed(error); });
}

void LocalCloudFolder::uploadFile(const std::string& name, const std::string& toFolder,
                                  const std::string& fromPath) {
  const std::string destination = Orvane::StringHelper::appendPath(toFolder, name);
  std::filesystem::path local;
  std::error_code error;
  std::string failure = "outside the linked folder";
  // The name must be a single path part: "../x" would otherwise be normalised into a folder other
  // than toFolder.
  const bool plainName = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
  bool copied = plainName && resolve(destination, local);
  if (copied) {
    // The temporary file is made in this folder, so it must exist first. Success is judged by
    // error, as the return value is also false for folders already there.
    std::filesystem::create_directories(local.parent_path(), error);
    // A link made between the check and the copy: the folders are checked again once they exist.
    std::filesystem::path again;
    // The order matters: nothing is copied after a failed folder creation or a changed place. In
    // the latter case failure keeps its first text.
    copied = !error && resolve(destination, again) && again == local &&
             copyThroughTemporary(fromPath, local, failure);
    if (error) failure = error.message();
  }
  if (copied) {
    // The copy is complete by now, so the single progress report is the full 1.0, queued ahead of
    // the completion.
    deliver([fromPath](Receiver& receiver) { receiver.uploadProgress(1.0, fromPath); });
    deliver([destination, fromPath](Receiver& receiver) { receiver.uploadedFile(destination, fromPath); });
    return;
  }
  Error report{failure, destination, ""};
  deliver([report](Receiver& receiver) { receiver.uploadFileFailed(report); });
}
