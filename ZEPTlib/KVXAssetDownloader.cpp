/*
 * Carries one item from an empty destination file to its closing notification. startDownload hands
 * the transfer to the shared copier, whose callbacks update the status, tell the weakly held
 * delegate and post notifications. A plain file is then finished; an archive goes on to a thread
 * of its own, which unpacks it into a staging folder and moves the result into place. Completion,
 * failure and cancelling compete for one atomic flag, so at most one closing notification is
 * posted. The unpacking thread uses the object directly and has to end before the object does.
 */
#include "KVXAssetDownloader.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "EasyReachability.h"
#include "IO/ZipUtilities.h"
#include "KVXAssetManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "foundation/FileSystem.h"
#include "foundation/MainThread.h"
#include "foundation/NotificationCenter.h"

using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLError;

const char* const DownloadStartedNotification = "DownloadStartedNotification";
const char* const DownloadProgressUpdateNotification = "DownloadProgressUpdateNotification";
const char* const DownloadSucceededNotification = "DownloadSucceededNotification";
const char* const DownloadFailedNotification = "DownloadFailedNotification";
const char* const DownloadCancelledNotification = "DownloadCancelledNotification";
const char* const PercentKey = "PercentKey";
const char* const ErrorMsgKey = "ErrorMsgKey";

namespace fs = std::filesystem;

namespace {
const char* const kTag = "ZEPT";
constexpr int kErrorUnpackFailed = KVXAssetDownloader::kErrorUnpackFailed;
// Entry names longer than this are refused rather than cut.
const size_t kMaxEntryName = 4096;
const size_t kCopyChunk = 65536;

URLError makeError(int code, const std::string& description) {
  URLError error;
  error.domain = KVXAssetManager::kErrorDomain;
  error.code = code;
  error.description = description;
  return error;
}

// Reads errno, so it has to be called straight after the failing call. The error's code is then
// the errno value, not one of the kError constants.
URLError systemError(const char* what, const std::string& path) {
  return makeError(errno, std::string(what) + " " + path + ": " + std::strerror(errno));
}

// The extension of the file name itself, without its dot ("" when it has none).
std::string extensionOf(const std::string& path) {
  const std::string name = Orvane::StringHelper::removePath(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string withoutExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "/a.b/pack" stays whole, while
  // "/a.b/pack.zip" becomes "/a.b/pack".
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

// Every folder from `folder` down to the parent of `path` (which lies below it).
bool makeParents(const std::string& folder, const std::string& path) {
  // The search starts behind the folder's own slash: for "/a/b" and "/a/b/c/d.txt" it starts at
  // index 5, finds the slash at 6 and makes "/a/b/c". The last part, "d.txt", has no slash after
  // it and is left to the caller. EEXIST is fine, as entries share folders.
  for (size_t slash = path.find('/', folder.size() + 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string parent = path.substr(0, slash);
    if (::mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Copies the open entry into `path`, refusing more bytes than the entry declares.
bool writeEntry(unzFile zip, const std::string& path, uint64_t declaredSize, std::vector<uint8_t>& buffer) {
  // O_NOFOLLOW makes the open fail on a symbolic link instead of writing through it; O_TRUNC lets
  // a later entry of the same name replace an earlier one.
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (file < 0) return false;
  uint64_t written = 0;
  bool ok = true;
  for (;;) {
    const int got = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
    // Negative is a read or decompression error, 0 the regular end of the entry; both leave the
    // loop, but only the first clears ok.
    if (got < 0) ok = false;
    if (got <= 0) break;
    written += uint64_t(got);
    // Checked before the write, so no more than the declared size reaches the disk, whatever the
    // data expands to. A short write counts as a failure too.
    if (written > declaredSize || ::write(file, buffer.data(), size_t(got)) != got) {
      ok = false;
      break;
    }
  }
  // close comes first in the expression so that the descriptor is released even when ok is already
  // false; its result counts because a write error may only show here.
  ok = ::close(file) == 0 && ok;
  // An entry that ends early is refused as well, not just one that runs over.
  return ok && written == declaredSize;
}
// Every entry of the archive into the (empty) folder, each name and size checked first.
bool unpackInto(const std::string& archivePath, const std::string& folder, URLError& error) {
  unzFile zip = unzOpen64(archivePath.c_str());
  if (zip == nullptr) {
    error = makeError(kErrorUnpackFailed, "Unable to open archive " + archivePath);
    return false;
  }
  // Every name and size is checked before anything is written.
  struct Entry {
    std::string path;
    uint64_t size;
    bool isFolder;
  };
  std::vector<Entry> entries;
  uint64_t total = 0;
  // One byte more than the longest accepted name, for the terminator.
  std::vector<char> name(kMaxEntryName + 1);
  int rc = unzGoToFirstFile(zip);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    // Leaving here keeps rc at UNZ_OK, which the check after the loop reports as a damaged
    // archive.
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) !=
            UNZ_OK ||
        info.size_filename > kMaxEntryName)
      break;
    const std::string entryName(name.data(), info.size_filename);
    Entry entry;
    // Zip archives mark a folder by a trailing slash in its name.
    entry.isFolder = !entryName.empty() && entryName.back() == '/';
    entry.size = info.uncompressed_size;
    if (!Orvane::ZipUtilities::resolveInsideFolder(folder, entryName, entry.path)) {
      error = makeError(kErrorUnpackFailed, "Archive entry \"" + entryName + "\" leaves its folder");
      unzClose(zip);
      return false;
    }
    // Sizes are the archive's word: a sum that wraps would pass the room check below.
    if (entry.size > UINT64_MAX - total) {
      error = makeError(kErrorUnpackFailed, "Archive sizes overflow in " + archivePath);
      unzClose(zip);
      return false;
    }
    total += entry.size;
    entries.push_back(entry);
  }
  // Only a walk that reached the end of the list counts; any other value means that some entries
  // were not checked.
  if (rc != UNZ_END_OF_LIST_OF_FILE) {
    error = makeError(kErrorUnpackFailed, "Damaged archive " + archivePath);
    unzClose(zip);
    return false;
  }
  // The folder is the staging one, so this measures the disk the files are written to. A total
  // equal to the free space is refused too.
  if (total >= ZelvoPlatform::freeSpaceAt(folder)) {
    error = makeError(kErrorUnpackFailed, "Not enough room to unpack " + archivePath);
    unzClose(zip);
    return false;
  }
  std::vector<uint8_t> buffer(kCopyChunk);
  // The second walk goes through the archive in the same order as the first, so the current file
  // and the list's entry stay paired; both must advance once per turn.
  rc = unzGoToFirstFile(zip);
  for (const Entry& entry : entries) {
    bool ok = rc == UNZ_OK && makeParents(folder, entry.path);
    // The folder may be there already, made by makeParents for a file listed before it.
    if (ok && entry.isFolder) ok = ::mkdir(entry.path.c_str(), 0755) == 0 || errno == EEXIST;
    if (ok && !entry.isFolder) {
      // The entry is closed below whether or not it was written, and ok stays false once any step
      // has failed.
      ok = unzOpenCurrentFile(zip) == UNZ_OK;
      ok = ok && writeEntry(zip, entry.path, entry.size, buffer);
      // A checksum that does not match shows as an error of the close.
      ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
    }
    if (!ok) {
      error = makeError(kErrorUnpackFailed, "Unable to unpack " + entry.path);
      unzClose(zip);
      return false;
    }
    rc = unzGoToNextFile(zip);
  }
  unzClose(zip);
  return true;
}

// The staged files moved to the same places below the folder, replacing what is there.
bool moveIntoPlace(const std::string& staging, const std::string& folder, URLError& error) {
  std::error_code failure;
  // The iterator yields a folder before its contents, so the target folder exists by the time its
  // files are renamed into it. An error while listing ends the loop through the condition and is
  // reported after it.
  for (fs::recursive_directory_iterator it(staging, failure); !failure && it != fs::recursive_directory_iterator();
       it.increment(failure)) {
    // With folder "/c/p", the staged "/c/p.unpacking-ab12cd/x/y.txt" goes to "/c/p/x/y.txt".
    const fs::path target = fs::path(folder) / fs::relative(it->path(), staging);
    if (it->is_directory(failure)) {
      // An existing folder is kept and merged into: files in it that the archive doesn't name
      // stay.
      if (!fs::is_directory(target)) fs::create_directory(target, failure);
    } else {
      // rename replaces an existing file in one step but can't cross file systems, so the staging
      // folder has to stay on the target's one.
      fs::rename(it->path(), target, failure);
    }
    if (failure) {
      error = makeError(kErrorUnpackFailed, "Unable to move " + target.string() + ": " + failure.message());
      return false;
    }
  }
  if (failure) error = makeError(kErrorUnpackFailed, "Unable to read " + staging + ": " + failure.message());
  return !failure;
}

}  // namespace

KVXAssetDownloader::KVXAssetDownloader(std::shared_ptr<KVXAssetDownloadItem> item,
                                       std::weak_ptr<KVXAssetDownloaderNotifyProtocol> delegate)
    : mDelegate(std::move(delegate)), mItem(std::move(item)) {}

KVXAssetDownloader::~KVXAssetDownloader() {
  // Destroying a std::thread that is still joinable ends the program, so the thread is joined or
  // detached first.
  waitForUnpacking();
}

std::shared_ptr<KVXAssetDownloaderNotifyProtocol> KVXAssetDownloader::_delegate() const {
  return mDelegate.lock();
}

bool KVXAssetDownloader::_claimEnd() {
  // exchange returns the former value: the first caller gets true and may post, each later one
  // gets false.
  return !mEnded.exchange(true);
}

void KVXAssetDownloader::postForItem(const char* name, const std::shared_ptr<KVXAssetDownloadItem>& item,
                                     const PlistValue& userInfo) {
  // The lambda holds the shared item, which keeps the raw pointer given as the notification's
  // object valid until a queued post has run. The name is captured as a pointer, so it must
  // outlive the post, as the constants above do.
  auto post = [name, item, userInfo]() {
    ZelvoPlatform::NotificationCenter::defaultCenter().postNotification(name, item.get(), userInfo);
  };
  if (ZelvoPlatform::MainThread::isMainThread())
    post();
  else
    ZelvoPlatform::MainThread::perform(post);
}

// Flattens the error into plain property list values under ErrorMsgKey; errorFromUserInfo reads
// the same three keys back and leaves the defaults of a URLError for missing ones.
PlistValue KVXAssetDownloader::userInfoForError(const URLError& error) {
  PlistValue record{PlistValue::Dictionary()};
  record["domain"] = PlistValue(error.domain);
  record["code"] = PlistValue(error.code);
  record["description"] = PlistValue(error.description);
  PlistValue info{PlistValue::Dictionary()};
  info[ErrorMsgKey] = record;
  return info;
}

URLError KVXAssetDownloader::errorFromUserInfo(const PlistValue& userInfo) {
  URLError error;
  const PlistValue* record = userInfo.find(ErrorMsgKey);
  if (record == nullptr) return error;
  if (const PlistValue* domain = record->find("domain")) error.domain = domain->asString();
  if (const PlistValue* code = record->find("code")) error.code = int(code->asInteger());
  if (const PlistValue* description = record->find("description"))
    error.description = description->asString();
  return error;
}

// Failures here are only returned, with no post and no delegate call, so the caller has to report
// them.
bool KVXAssetDownloader::startDownload(URLError* error) {
  const std::string path = mItem->destinationPath();
  struct stat info;
  // lstat looks at a link itself, so a symbolic link is removed and not its target. A folder at
  // this path can't be unlinked and makes the start fail.
  if (::lstat(path.c_str(), &info) == 0 && ::unlink(path.c_str()) != 0) {
    mCurrentStatus = StatusFailed;
    if (error != nullptr) *error = systemError("Unable to remove", path);
    return false;
  }
  // Creating the empty file now shows that the destination can be written before any transfer is
  // asked for.
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (file < 0 || ::close(file) != 0) {
    mCurrentStatus = StatusFailed;
    if (error != nullptr)
      *error = makeError(kErrorDestinationNotCreated, "Unable to create destination file for writing");
    return false;
  }
  // shared_from_this needs the downloader to be owned by a shared_ptr. An item limit of 0 falls
  // back to kMaxAnswerBytes.
  EasyURLCopy::sharedCopier()->startDownloadingWithLimit(
      mItem->sourceURL(), mItem->destinationURL(), shared_from_this(), true, -1,
      mItem->maxBytes() != 0 ? mItem->maxBytes() : kMaxAnswerBytes);
  mCurrentStatus = StatusStarted;
  return true;
}

// Unpacking that has already begun isn't interrupted; it runs on, but its ending finds the flag
// claimed and posts nothing. Likewise, a cancel after another ending still tells the delegate but
// posts no second notification.
void KVXAssetDownloader::cancelDownload() {
  EasyURLCopy::sharedCopier()->cancelAllPendingDownloadsForDelegate(this);
  mCurrentStatus = StatusCancelled;
  _removePartialFile();
  if (auto delegate = _delegate()) delegate->downloadDidCancel(*mItem);
  if (_claimEnd()) postForItem(DownloadCancelledNotification, mItem);
}

bool KVXAssetDownloader::networkIsReachable(bool wifiOnly) const {
  const int status = EasyReachability::sharedReachability()->remoteHostStatus();
  return wifiOnly ? status == 2 : status != 0;
}

void KVXAssetDownloader::downloadForURLStartedWithResponse(const std::string&, const std::string&,
                                                           const ZelvoPlatform::URLResponse& response, int) {
  mCurrentStatus = StatusResponded;
  // The delegate is locked anew for each call, as it may go away in between.
  if (auto delegate = _delegate()) delegate->downloadDidReceiveResponse(*mItem, response);
  postForItem(DownloadStartedNotification, mItem);
  if (auto delegate = _delegate()) delegate->downloadDidStart(*mItem);
}

void KVXAssetDownloader::downloadForURLHasCompletedPercent(const std::string&, const std::string&,
                                                           float fraction, int) {
  mPercentageDownloaded = fraction;
  if (auto delegate = _delegate()) delegate->downloadDidCompletePercentage(*mItem, fraction);
  // The value is sent as text and as the copier's fraction, not scaled: 0.5 becomes "0.500000".
  // The longest finite float needs 47 characters in this format, which fits with the terminator.
  char text[48];
  std::snprintf(text, sizeof(text), "%f", double(fraction));
  PlistValue info{PlistValue::Dictionary()};
  info[PercentKey] = PlistValue(std::string(text));
  postForItem(DownloadProgressUpdateNotification, mItem, info);
}

void KVXAssetDownloader::downloadForURLFailedWithError(const std::string&, const std::string&,
                                                       const URLError& error, int) {
  mCurrentStatus = StatusFailed;
  // Removed before anyone is told, so that a listener doesn't find the partial file.
  _removePartialFile();
  if (_claimEnd()) postForItem(DownloadFailedNotification, mItem, userInfoForError(error));
  if (auto delegate = _delegate()) delegate->downloadDidFailWithError(*mItem, error);
}

void KVXAssetDownloader::downloadForURLCompleteWithObject(const std::string& srcURL,
                                                          const std::string& dstURL,
                                                          const std::vector<uint8_t>&, int) {
  // For an archive this means only that the transfer is complete; unpacking can still fail and
  // post a failure.
  mCurrentStatus = StatusComplete;
  if (mItem->isArchive()) {
    Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "downloadForURL:%s toURL:%s \n", srcURL.c_str(),
                           dstURL.c_str());
    // Guards mUnpackThread against waitForUnpacking, which may run on another thread.
    std::lock_guard<std::mutex> lock(mUnpackMutex);
    const std::string path = mItem->destinationPath();
    mUnpackThread = std::thread([this, path]() { unzipTheFile(path); });
    return;
  }
  auto delegate = _delegate();
  if (!delegate) return;
  // The delegate hears at once, on the copier's calling thread, while the success notification
  // waits for the main thread. The captured self keeps the downloader alive until then, even if
  // the delegate's owner has let it go.
  delegate->downloadDidFinishLoading(*mItem);
  std::shared_ptr<KVXAssetDownloader> self = shared_from_this();
  ZelvoPlatform::MainThread::perform([self]() { self->notifyDownloadComplete(); });
}

void KVXAssetDownloader::unzipTheFile(const std::string& path) {
  const std::string extension = extensionOf(path);
  // The comparison is case-sensitive: "zip" passes, "ZIP" is refused.
  if (!extension.empty() && extension != "zip") {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR,
                           "KVDownloadManagerFileNotZip: Attempted to unzip file of type \"%s\".\n",
                           extension.c_str());
    _unpackFailed(makeError(kErrorUnpackFailed, "Attempted to unzip file of type \"" + extension + "\"."));
    return;
  }
  const std::string archivePath = withoutExtension(path) + ".zip";
  // "/c/pack.zip" unpacks into "/c/pack" when the item is a directory and into "/c" otherwise. For
  // a file directly under the root the second form is empty, hence the "/" below.
  std::string folder = mItem->isDirectory() ? withoutExtension(path) : path.substr(0, path.rfind('/'));
  if (folder.empty()) folder = "/";
  URLError error;
  if (!_unpack(archivePath, folder, error)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Unzip %s failed: %s\n", archivePath.c_str(),
                           error.description.c_str());
    _unpackFailed(error);
    return;
  }
  if (auto delegate = _delegate()) delegate->downloadDidFinishLoading(*mItem);
  std::shared_ptr<KVXAssetDownloader> self = shared_from_this();
  ZelvoPlatform::MainThread::perform([self]() { self->notifyZipComplete(); });
}

// Same order as a failed transfer, but on the unpacking thread: the archive is removed, the
// failure posted, and the delegate told last, which lets a waiting operation finish.
void KVXAssetDownloader::_unpackFailed(const URLError& error) {
  _removePartialFile();
  if (_claimEnd()) postForItem(DownloadFailedNotification, mItem, userInfoForError(error));
  if (auto delegate = _delegate()) delegate->downloadDidFailWithError(*mItem, error);
}

// A download that did not end well leaves no file that could be taken for its content.
void KVXAssetDownloader::_removePartialFile() {
  const std::string path = mItem->destinationPath();
  struct stat info;
  // A missing file is no error, and a folder at the path is left alone.
  if (!path.empty() && ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && ::unlink(path.c_str()) != 0)
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Unable to remove %s: %s\n", path.c_str(),
                           std::strerror(errno));
}

bool KVXAssetDownloader::_unpack(const std::string& archivePath, const std::string& folder, URLError& error) {
  if (mItem->isDirectory() && ::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
    error = systemError("Unable to create", folder);
    return false;
  }
  // Unpacked beside its place and moved in only once whole, so that an archive failing part-way
  // leaves nothing where the game reads content first.
  std::string staging = folder + ".unpacking-XXXXXX";
  // mkdtemp replaces the six X characters in place, so staging then holds the real name. Its
  // folder is private to the user (0700), which doesn't carry over, because only its contents are
  // moved.
  if (::mkdtemp(&staging[0]) == nullptr) {
    error = systemError("Unable to create", staging);
    return false;
  }
  // Moving starts only when every entry was unpacked in full with a matching size and checksum.
  const bool unpacked = unpackInto(archivePath, staging, error) && moveIntoPlace(staging, folder, error);
  std::error_code ignored;
  // Done after success and failure alike; an error of the clean-up must not replace the unpacking
  // result.
  fs::remove_all(staging, ignored);
  if (!unpacked) return false;
  // The archive goes only after its contents are in place; on failure _unpackFailed removes the
  // downloaded file.
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "Unzip %s successful, removing zip file\n",
                         archivePath.c_str());
  ::unlink(archivePath.c_str());
  return true;
}

void KVXAssetDownloader::notifyDownloadComplete() {
  // Runs later on the main thread; a cancel that came in between has claimed the end, and then no
  // success is posted.
  if (_claimEnd()) postForItem(DownloadSucceededNotification, mItem);
}

void KVXAssetDownloader::notifyZipComplete() {
  if (_claimEnd()) postForItem(DownloadSucceededNotification, mItem);
}

// May be called repeatedly: after a join or detach the thread is no longer joinable, so the
// destructor's call after the operation's returns at once. The lock is held during the join, so
// code on the unpacking thread must not take mUnpackMutex while another thread waits here.
void KVXAssetDownloader::waitForUnpacking() {
  std::lock_guard<std::mutex> lock(mUnpackMutex);
  if (!mUnpackThread.joinable()) return;
  // The unpacking thread itself may drop the last reference; it is ending, so it is let go.
  if (mUnpackThread.get_id() == std::this_thread::get_id())
    mUnpackThread.detach();
  else
    mUnpackThread.join();
}
