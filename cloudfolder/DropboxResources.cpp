/*
 * Connects the cloud folder client with the file handler and the delegate, and remembers what the
 * service has said. Questions are settled from fileCache and failedFiles where these suffice;
 * otherwise a request goes to dbClient, and a pending map keeps the handler's key or the wanted
 * extension until the report for that path arrives. startup has to run on a linked session first,
 * as it creates the client and the timer that pumps the handler's queue. Beside this runs a
 * polling cycle for the tweaker file, in which each answer schedules the next poll.
 */
#include "DropboxResources.h"

#include <cstdarg>
#include <cstdio>
#include <limits>

#include "DropboxFileHandler.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "foundation/MainThread.h"

namespace {

const char* const kTag = "Dropbox";
const double kPumpInterval = 0.1;
// Seconds until the next poll of the tweaker file: the shorter wait follows an unchanged date, the
// longer one a finished download.
const double kUnchangedTweakerDelay = 5.0;
const double kDownloadedTweakerDelay = 10.0;

// A service path without its last component, as the service names folders: "/a/b" of "/a/b/c".
std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  // "/a" gives "/", not an empty string, so a path directly under the root still has a folder to
  // ask for.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string lastComponent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension of the last component, without its dot; empty when it has none.
std::string pathExtension(const std::string& path) {
  const std::string name = lastComponent(path);
  const size_t dot = name.find_last_of('.');
  // A leading dot does not start an extension: ".profile" has none, while "a.tar.gz" gives "gz".
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

// The waiting entry leaves before its answer goes out: the answer may ask for the same path again.
bool takeKey(std::map<std::string, std::string>& pending, const std::string& path, std::string& key) {
  auto entry = pending.find(path);
  if (entry == pending.end()) return false;
  key = entry->second;
  pending.erase(entry);
  return true;
}

std::string joined(const std::set<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) text += path + "\n";
  return text;
}

}  // namespace

// With an account already linked, the delegate hears of success before the constructor returns, so
// it must not count on holding the finished pointer yet. Otherwise linking starts here and ends in
// handleOpenURL. The modified date starts at the lowest double so that the first real date of the
// tweaker file counts as newer.
DropboxResources::DropboxResources(void* parentViewController, const std::string& apiKey,
                                   const std::string& apiSecret, DropboxResourcesDelegate* delegate_,
                                   const Environment& environment)
    : mParentController(parentViewController),
      delegate(delegate_),
      tweakerModifiedDate(-std::numeric_limits<double>::max()),
      tweakerDestPath("NONE"),
      mEnvironment(environment) {
  CloudFolderSession* session = mEnvironment.session.get();
  if (session == nullptr) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "no cloud folder session\n");
    return;
  }
  session->start(apiKey, apiSecret);
  session->setLoginListener(this);
  if (session->isLinked()) {
    startup();
    if (delegate != nullptr) delegate->DropboxResourcesInitSuccess(this);
  } else {
    session->link();
  }
}

DropboxResources::~DropboxResources() {
  // The delayed polls capture this and would run on a destroyed object if they were not cancelled.
  for (uint64_t id : mDelayedPolls) ZelvoPlatform::MainThread::cancelPerform(id);
  if (dbClient) dbClient->setReceiver(nullptr);
  if (mEnvironment.session) mEnvironment.session->setLoginListener(nullptr);
  DropboxFileHandler* handler = DropboxFileHandler::getInstancePtr();
  // The handler is shared and outlives this object. Its pointer is cleared only while it still
  // names this one, so that a successor already registered stays in place.
  if (handler->mResources == this) handler->mResources = nullptr;
}

void DropboxResources::verbose(const char* format, ...) const {
  if (!verboseLogging) return;
  // Lines longer than 1023 characters are cut. The finished text is then logged through "%s", so a
  // percent sign in a path is not taken as a format.
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "%s\n", line);
}

void DropboxResources::startup() {
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "Startup!\n");
  if (!mEnvironment.session) return;
  dbClient = mEnvironment.session->createClient(this);
  rootPath = "/" + mEnvironment.bundleIdentifier;
  verbose("requesting metadata for %s", rootPath.c_str());
  // The answer for the root does two jobs in loadedMetadata: it puts the root's entries in the
  // cache and starts the tweaker polling.
  if (dbClient) dbClient->loadMetadata(rootPath);
  pumpTimer = std::make_unique<ZelvoPlatform::Timer>(kPumpInterval, true, [this]() { updatePump(); });
}

bool DropboxResources::handleOpenURL(const std::string& url) {
  // False leaves the link to others. Once the session has claimed it the result is true, even if
  // the account did not get linked.
  if (!mEnvironment.session || !mEnvironment.session->handleOpenURL(url)) return false;
  if (mEnvironment.session->isLinked()) {
    Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "App linked successfully!\n");
    startup();
    if (delegate != nullptr) delegate->DropboxResourcesInitSuccess(this);
  } else {
    Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "App did link successfully!\n");
    if (delegate != nullptr) delegate->DropboxResourcesInitFailOrCancel(this);
  }
  return true;
}

bool DropboxResources::isLoggedIn() const {
  const bool linked = mEnvironment.session && mEnvironment.session->isLinked();
  verbose("isLoggedIn: %d", linked ? 1 : 0);
  return linked;
}

void DropboxResources::logOut() {
  if (mEnvironment.session) mEnvironment.session->unlinkAll();
  // Dropping the timer ends the regular pumping; a later startup makes a new one.
  pumpTimer.reset();
}

std::string DropboxResources::fullServicePath(const std::string& key) const {
  // The caches and pending maps for metadata hold full service paths, so a handler key must pass
  // through here before it is looked up.
  return Orvane::StringHelper::appendPath(rootPath, key);
}

bool DropboxResources::folderKnown(const std::string& folder, const std::string& file) const {
  // True when the question can be settled without asking the service: the folder is in the cache,
  // or the folder or the file itself has failed before.
  return fileCache.count(folder) != 0 || failedFiles.count(folder) != 0 || failedFiles.count(file) != 0;
}

void DropboxResources::fileManagerQueryExists(const std::string& key) {
  const std::string file = fullServicePath(key);
  const std::string folder = folderOf(file);
  verbose("fileManagerQueryExists:%s  checking cache for:%s", key.c_str(), folder.c_str());
  if (folderKnown(folder, file)) {
    verbose("cache for this directory exists!");
    // This answers inside the handler's own call, so the handler must have recorded the request
    // before asking.
    DropboxFileHandler::getInstancePtr()->notifyFileExists(key, fileCache.count(file) != 0);
    return;
  }
  verbose("no cache for this directory... requesting...");
  if (!dbClient) return;
  // Two requests go out: the folder's answer fills the cache for later questions about its files,
  // the file's own answer settles this one. For "/app/Fonts/a.fnt" the folder is "/app/Fonts".
  dbClient->loadMetadata(folder);
  pendingExists[file] = key;
  dbClient->loadMetadata(file);
}

void DropboxResources::fileManagerLoad(const std::string& key) {
  const std::string file = fullServicePath(key);
  const std::string folder = folderOf(file);
  verbose("fileManagerLoad:%s  checking cache for:%s", key.c_str(), folder.c_str());
  if (folderKnown(folder, file)) {
    verbose("cache contains this directory!");
    if (fileCache.count(file) == 0) {
      verbose("file is NOT in cache, return FAILURE!");
      DropboxFileHandler::getInstancePtr()->notifyFileReadFail(key);
      return;
    }
    verbose("file IS in cache...");
  } else {
    verbose("cache does not contain directory, requesting metadata now");
    // The download below does not wait for this answer. A file that turns out to be missing is
    // reported through loadFileFailed.
    if (dbClient) dbClient->loadMetadata(folder);
  }
  if (!dbClient) return;
  // Two files of one name from different folders must not share a local copy: the second
  // download would take the first one's waiting entry.
  const std::string name = lastComponent(file);
  std::string local = getTempFile(name);
  // If "x.png" is waiting for another key, the next tries are "1_x.png", "2_x.png" and so on. A
  // repeat of the same key keeps its name. The count is tested first because indexing a missing
  // entry would insert one.
  for (int n = 1; pendingFiles.count(local) != 0 && pendingFiles[local] != key; ++n)
    local = getTempFile(std::to_string(n) + "_" + name);
  verbose("DropboxResources: request to load file at path:%s  into:%s", file.c_str(), local.c_str());
  pendingFiles[local] = key;
  verbose("pendingFiles: %zu", pendingFiles.size());
  dbClient->loadFile(file, local);
}

void DropboxResources::getFilesInDirectory(const std::string& directory, const std::string& extension) {
  const std::string full = Orvane::StringHelper::appendPath(rootPath, directory);
  verbose("getFilesInDirectory: fullDirectory:%s", full.c_str());
  // Without a linked account the cache is the only source, so it answers even for a folder it does
  // not know.
  const bool known = fileCache.count(full) != 0 || failedFiles.count(full) != 0 || !isLoggedIn();
  // Directories with "Levels/" in their path skip the cache, so their listing is requested from
  // the service each time.
  if (known && !Orvane::StringHelper::stringContains(directory, "Levels/")) {
    verbose("cache exists for this directory (or we are not connected)...");
    std::vector<std::string> files;
    for (const std::string& cached : fileCache) {
      if (!Orvane::StringHelper::stringContains(cached, full)) continue;
      // Skips the folder and its slash, so that a further slash marks a deeper entry. For
      // "/app/Fonts" the search starts at 11: "/app/Fonts/a.fnt" has no slash from there and
      // stays, "/app/Fonts/x/b.fnt" has one at 12 and is left out.
      const size_t from = cached.size() > full.size() + 1 ? full.size() + 1 : full.size();
      if (cached.find('/', std::min(from, cached.size())) != std::string::npos) continue;
      verbose("file %s belongs is inside directory %s", cached.c_str(), full.c_str());
      // The cache holds bare paths without a directory flag, so an entry with no extension is
      // taken for a directory.
      const std::string ext = pathExtension(cached);
      if (ext == extension) {
        verbose("extension match!  adding to result array...");
        files.push_back(cached);
      } else if (ext.empty()) {
        verbose("directory!  adding to result array...");
        files.push_back(cached);
      }
    }
    if (delegate != nullptr) delegate->DropboxResourcesGotFiles(files, directory, extension);
    return;
  }
  verbose("not in cache, requesting metadata...");
  // One entry waits per directory: a second call before the answer replaces the extension.
  pendingDirectories[full] = extension;
  verbose("pendingDirectories: %zu", pendingDirectories.size());
  if (dbClient) dbClient->loadMetadata(full);
}

void DropboxResources::saveFile(const std::string& localPath, const std::string& toPath) {
  if (!dbClient) return;
  const std::string destination = Orvane::StringHelper::appendPath(rootPath, toPath);
  verbose("DropboxResources: uploading to path: %s", destination.c_str());
  dbClient->uploadFile(lastComponent(destination), folderOf(destination), localPath);
}

void DropboxResources::invalidateCache() {
  // An upload does not add to the cache, and failed paths stay noted, so clearing both sets is
  // what makes later questions go to the service again. Requests already waiting are not touched.
  fileCache.clear();
  failedFiles.clear();
}

void DropboxResources::logCaches() const {
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "CACHE CONTENTS [%d]:\n%s\n",
                         static_cast<int>(fileCache.size()), joined(fileCache).c_str());
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "FAILED LIST CONTENTS [%d]\n%s\n",
                         static_cast<int>(failedFiles.size()), joined(failedFiles).c_str());
}

void DropboxResources::updatePump() {
  verbose("Update Pump!");
  // Starts requests that were held back by the handler's limit, even when no new request or answer
  // comes along to pump the queue.
  DropboxFileHandler::getInstancePtr()->_pumpQueue();
}

// Without a tweaker path the poll would ask for the root again, whose answer polls again: a loop
// of requests. The cycle waits until a path is set.
void DropboxResources::pollTweakerFile() {
  if (tweakerFilePath.empty()) {
    verbose("no tweaker file path, not polling");
    return;
  }
  if (dbClient) dbClient->loadMetadata(Orvane::StringHelper::appendPath(rootPath, tweakerFilePath));
}

void DropboxResources::pollTweakerFileAfter(double seconds) {
  // The id is known only after performAfterDelay returns, yet the action needs it to remove
  // itself, so both share it through a pointer. This relies on the action running later, not
  // inside the call. What remains in mDelayedPolls is what the destructor has to cancel.
  auto id = std::make_shared<uint64_t>(0);
  *id = ZelvoPlatform::MainThread::performAfterDelay(seconds, [this, id]() {
    mDelayedPolls.erase(*id);
    pollTweakerFile();
  });
  mDelayedPolls.insert(*id);
}

std::string DropboxResources::getTempFile(const std::string& name) const {
  // A copy's name comes from a service path; it may not climb out of the temporary folder.
  const bool plain = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
  // An empty name, ".", ".." or a name with a slash becomes "file".
  return Orvane::StringHelper::appendPath(mEnvironment.temporaryFolder, plain ? name : std::string("file"));
}

void DropboxResources::loadedMetadata(const CloudFolderClient::Metadata& metadata) {
  const std::string& path = metadata.path;
  verbose("loadedMetadata: %s", path.c_str());
  if (path == rootPath) {
    pollTweakerFile();
  } else if (!tweakerFilePath.empty() &&
             path == Orvane::StringHelper::appendPath(rootPath, tweakerFilePath)) {
    verbose("this is the tweaker path!");
    // Only a strictly later date leads to a download; an equal one just schedules the next poll.
    if (!(metadata.lastModified > tweakerModifiedDate)) {
      pollTweakerFileAfter(kUnchangedTweakerDelay);
    } else {
      tweakerModifiedDate = metadata.lastModified;
      // loadedFile recognises the tweaker download by this path, so it is set before the request
      // goes out.
      tweakerDestPath = getTempFile(lastComponent(path));
      if (dbClient) dbClient->loadFile(path, tweakerDestPath);
    }
  } else {
    std::string key;
    if (takeKey(pendingExists, path, key)) {
      verbose(" pending exist, original path: %s", key.c_str());
      DropboxFileHandler::getInstancePtr()->notifyFileExists(key, true);
    }
  }
  answerPendingDirectory(metadata);
  // Only directories are cached: a single file's metadata answers its query above, while its path
  // enters the cache through its folder's contents.
  if (metadata.isDirectory) addToCache(metadata);
}

void DropboxResources::answerPendingDirectory(const CloudFolderClient::Metadata& metadata) {
  verbose("pendingDirectories: %zu", pendingDirectories.size());
  auto pending = pendingDirectories.find(metadata.path);
  if (pending == pendingDirectories.end()) return;
  verbose("got metadata for a pending directory!  adding files...");
  const std::string extension = pending->second;
  std::vector<std::string> files;
  for (const CloudFolderClient::Metadata& child : metadata.contents) {
    if (pathExtension(child.path) == extension) {
      verbose("extension match!");
      files.push_back(child.path);
    } else if (child.isDirectory) {
      verbose("directory!!");
      files.push_back(child.path);
    }
  }
  // The entry goes before the delegate is told, as the delegate may ask for the same directory
  // again. The extension was copied for that reason.
  pendingDirectories.erase(pending);
  // With the root "/app", "/app/Levels/a" is reported as "/Levels/a". The size test matters
  // because substr throws when its start lies past the end.
  const std::string relative =
      metadata.path.size() >= rootPath.size() ? metadata.path.substr(rootPath.size()) : "";
  if (delegate != nullptr) delegate->DropboxResourcesGotFiles(files, relative, extension);
}

void DropboxResources::addToCache(const CloudFolderClient::Metadata& metadata) {
  verbose("got metadata for directory: %s", metadata.path.c_str());
  fileCache.insert(metadata.path);
  for (const CloudFolderClient::Metadata& child : metadata.contents) {
    verbose(child.isDirectory ? "adding directory to cache: %s" : "adding file to cache: %s",
            child.path.c_str());
    fileCache.insert(child.path);
  }
}

void DropboxResources::metadataUnchanged(const std::string& path) {
  verbose("metadata unchanged: %s", path.c_str());
}

void DropboxResources::loadMetadataFailed(const CloudFolderClient::Error& error) {
  verbose("metadata failed: %s", error.description.c_str());
  verbose("error userdata:%s", error.path.c_str());
  // Noted before the answer goes out, so that a question asked from within the answer is settled
  // by folderKnown. A failed folder settles it for the files directly in it too.
  failedFiles.insert(error.path);
  std::string key;
  if (!takeKey(pendingExists, error.path, key)) return;
  verbose(" pending exist, original path: %s", key.c_str());
  DropboxFileHandler::getInstancePtr()->notifyFileExists(key, false);
}

void DropboxResources::loadedFile(const std::string& localPath) {
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "File loaded into path: %s\n", localPath.c_str());
  // The tweaker download has no entry in pendingFiles, so it must be told apart by its path before
  // the lookup.
  if (localPath == tweakerDestPath) {
    if (delegate != nullptr) delegate->tweakerFileUpdated(localPath);
    pollTweakerFileAfter(kDownloadedTweakerDelay);
    return;
  }
  std::string key;
  if (!takeKey(pendingFiles, localPath, key)) return;
  verbose(" pending file, original path: %s", key.c_str());
  DropboxFileHandler::getInstancePtr()->notifyFileReadSuccess(key, localPath);
}

void DropboxResources::loadFileFailed(const CloudFolderClient::Error& error) {
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "There was an error loading the file - %s\n",
                         error.description.c_str());
  verbose("error userdata:%s", error.path.c_str());
  verbose("  dbpath (destination): %s", error.destinationPath.c_str());
  // Later loads of this path fail at once, unless the cache lists the file; then the download is
  // tried again.
  failedFiles.insert(error.path);
  std::string key;
  // Downloads wait under their local path, not their service path, hence the destination here.
  if (!takeKey(pendingFiles, error.destinationPath, key)) return;
  verbose(" pending file, back to original path: %s", key.c_str());
  DropboxFileHandler::getInstancePtr()->notifyFileReadFail(key);
}

// Upload results end in the log: no request waits for them and the delegate is not told.
void DropboxResources::uploadedFile(const std::string& destinationPath, const std::string& sourcePath) {
  Orvane::Logger::printf(kTag, Orvane::Logger::INFO, "File uploaded successfully to path: %s from: %s\n",
                         destinationPath.c_str(), sourcePath.c_str());
}

void DropboxResources::uploadProgress(double fraction, const std::string& sourcePath) {
  verbose("Dropbox upload progress [%f] %s", fraction, sourcePath.c_str());
}

void DropboxResources::uploadFileFailed(const CloudFolderClient::Error& error) {
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Dropbox upload failed: %s\n",
                         error.description.c_str());
}

void DropboxResources::loginSucceeded() {
  verbose("login succeeded");
  // Only passes the news on; the client and timer come from startup, which the constructor or
  // handleOpenURL calls.
  if (delegate != nullptr) delegate->DropboxResourcesInitSuccess(this);
}

void DropboxResources::loginFailed(const std::string& description) {
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "login failed: %s\n", description.c_str());
  if (delegate != nullptr) delegate->DropboxResourcesInitFailOrCancel(this);
}
