// Construction, the login and the token record.
#include "shell/FacebookManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

const char* const kTag = "ZDL";
const char* const kTokenKey = "FB_accessToken";
const char* const kExpiryKey = "FB_expiryDate";
// A record is a few hundred bytes; anything far larger is not ours.
const std::streamsize kMaxRecordBytes = 64 * 1024;

// stat follows links, and any failure of it, not just a missing file, counts as absent.
bool fileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Written beside the record and renamed over it, readable by the user only.
bool writeAtomically(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  // A short write counts as failure. The mode given to open applies only to a newly created file,
  // so fchmod also narrows a temporary left from an earlier run. fsync comes before the rename so
  // that the record's name never moves to bytes not yet flushed.
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                       fchmod(fd, 0600) == 0 && fsync(fd) == 0;
  // Kept apart from the test above so that the descriptor is closed even when the write failed.
  const bool closed = close(fd) == 0;
  if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  // After a failure only the temporary goes; an earlier record stays as it was.
  std::remove(temporary.c_str());
  return false;
}

}  // namespace

// The order matters: the client gets its application and delegate, then the stored token if there
// is a record, and only then is asked whether the session is valid. That answer, not the presence
// of a record, decides the login state.
FacebookManager::FacebookManager(SocialNetworkClient& client, const Place& place, const std::string& appId,
                                 const std::string& urlSchemeSuffix, const std::string& appSecret,
                                 const std::string& appNamespace)
    : mFacebook(client), mPlace(place), mAppID(appId), mAppSecret(appSecret), mAppNamespace(appNamespace) {
  mFacebook.setApplication(appId, urlSchemeSuffix);
  mFacebook.setDelegate(this);
  if (fileExists(pathForDataFile())) decodeAccessTokens();
  mIsLoggedIn = mFacebook.isSessionValid();
}

FacebookManager::FacebookManager(SocialNetworkClient& client, const Place& place, const std::string& appId,
                                 const std::string& appSecret, const std::string& appNamespace)
    : FacebookManager(client, place, appId, std::string(), appSecret, appNamespace) {}

FacebookManager::~FacebookManager() {
  // The client outlives the manager and would otherwise keep a pointer to a destroyed delegate.
  mFacebook.setDelegate(nullptr);
}

std::string FacebookManager::pathForDataFile() const {
  return mPlace.libraryFolder + "/" + kTokenFile;
}

bool FacebookManager::encodeAccessTokens() {
  if (!mIsLoggedIn) return false;
  nlohmann::json record;
  record[kTokenKey] = mFacebook.accessToken();
  record[kExpiryKey] = mFacebook.expirationDate();
  if (writeAtomically(pathForDataFile(), record.dump())) return true;
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "cannot write the social-network token record\n");
  return false;
}

bool FacebookManager::decodeAccessTokens() {
  // No more than one byte past the cap is ever read, and nothing past it is parsed.
  std::ifstream file(pathForDataFile(), std::ios::binary);
  // The extra byte reveals an oversized file: 65536 bytes reach end of file and pass, while 65537
  // fill the buffer and are refused.
  std::string bytes(static_cast<size_t>(kMaxRecordBytes) + 1, '\0');
  file.read(&bytes[0], kMaxRecordBytes + 1);
  bytes.resize(static_cast<size_t>(file.gcount()));
  const bool whole = file.eof() && !file.bad() && static_cast<std::streamsize>(bytes.size()) <= kMaxRecordBytes;
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // fails the next check.
  const nlohmann::json record = whole ? nlohmann::json::parse(bytes, nullptr, false) : nlohmann::json();
  // contains must come before each lookup, since operator[] on a const object requires the key to
  // exist.
  if (!whole || !record.is_object() ||
      !record.contains(kTokenKey) || !record[kTokenKey].is_string() || !record.contains(kExpiryKey) ||
      !record[kExpiryKey].is_number()) {
    Orvane::Logger::printf(kTag, Orvane::Logger::WARN, "the social-network token record is unreadable\n");
    return false;
  }
  mFacebook.setAccessToken(record[kTokenKey].get<std::string>(), record[kExpiryKey].get<double>());
  return true;
}

void FacebookManager::removeTokenRecord() {
  if (fileExists(pathForDataFile())) std::remove(pathForDataFile().c_str());
}

// Takes the client's present answer as the login state; without a valid session the record goes
// too, so the next launch does not load it.
void FacebookManager::authenticateSession() {
  mIsLoggedIn = mFacebook.isSessionValid();
  if (!mIsLoggedIn) removeTokenRecord();
}

void FacebookManager::login() {
  mFacebook.authorize(std::vector<std::string>());
}

void FacebookManager::loginWithPermissions(const std::vector<std::string>& permissions) {
  mFacebook.authorize(permissions);
}

// The flag and the record change in fbDidLogout, not here.
void FacebookManager::logout() {
  mFacebook.logout();
}

bool FacebookManager::handleURL(const std::string& link) {
  return mFacebook.handleOpenURL(link);
}

void FacebookManager::createDialogOfType(int kind, const SocialNetworkClient::Parameters* parameters) {
  // Indexed by DialogKind, so the order must match the enum: DK_AppRequests is 2 and gives
  // "apprequests".
  static const char* const kNames[] = {"feed", "oauth", "apprequests"};
  if (kind < DK_Feed || kind > DK_AppRequests) {
    Orvane::Logger::printf(kTag, Orvane::Logger::WARN, "no social-network dialog of kind %d\n", kind);
    return;
  }
  mFacebook.dialog(kNames[kind], parameters);
}

void FacebookManager::fbDidLogin() {
  // Set first, because encodeAccessTokens writes nothing while it is false. A failed write is
  // logged and the login still counts.
  mIsLoggedIn = true;
  encodeAccessTokens();
  if (mDelegate != nullptr) mDelegate->loginSuccess();
}

void FacebookManager::fbDidNotLogin(bool cancelled) {
  mIsLoggedIn = false;
  if (mDelegate != nullptr) mDelegate->loginFailed(cancelled);
}

void FacebookManager::fbDidLogout() {
  mIsLoggedIn = false;
  // Done before the delegate is told, so that it finds the state and the disk already cleared.
  removeTokenRecord();
  if (mDelegate != nullptr) mDelegate->logoutSuccess();
}

std::string FacebookManager::getHexStringFromData(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  // High half first and always two digits a byte, so zeros are kept: 0x0A gives "0a".
  for (uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace ZelvoPlatform
