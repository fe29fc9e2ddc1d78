// The manager's queries, Graph requests and their results.
#include <cstdio>

#include "Utilities/Logger.h"
#include "shell/FacebookManager.h"

namespace ZelvoPlatform {

namespace {

const char* const kFacebookManagerRequestsTag = "ZDL";
const char* const kPost = "POST";
const char* const kPhotoCaption = "The professor is in!";

// Open Graph names go into a request path: letters, digits and underscores only.
bool isWord(const std::string& text) {
  // Needed because the loop would let an empty name pass.
  if (text.empty()) return false;
  for (char c : text) {
    if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
      return false;
  }
  return true;
}

}  // namespace

// The text is never converted to a number, so its length cannot overflow anything: "007" passes,
// while "", "-5" and "1 2" fail.
bool FacebookManager::isDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Keeps the text inside its quotes: it's becomes it\'s. The backslash is escaped too, or one at
// the end of the text would cancel the closing quote.
std::string FacebookManager::quotedQueryText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\' || c == '\'') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Goes byte by byte, so a UTF-8 character becomes several escapes: é, the bytes C3 A9, gives
// %C3%A9, and a space gives %20.
std::string FacebookManager::percentEscaped(const std::string& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string escaped;
  for (char c : text) {
    // char may be signed; the unsigned copy keeps byte >> 4 between 0 and 15 for bytes from 0x80
    // up, as the digit table needs.
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
    if (unreserved) {
      escaped += c;
      continue;
    }
    escaped += '%';
    escaped += kDigits[byte >> 4];
    escaped += kDigits[byte & 15];
  }
  return escaped;
}

// Stands before each use of an id in a query or path, where it is inserted unescaped. The log line
// names the sort of id but not its value.
bool FacebookManager::checkedId(const char* what, const std::string& id) const {
  if (isDigits(id)) return true;
  Orvane::Logger::printf(kFacebookManagerRequestsTag, Orvane::Logger::WARN,
                         "social-network %s is not a number: nothing sent\n", what);
  return false;
}

// Ties the client's request id to a kind, which requestDidLoad later hands to the delegate. An id
// seen again takes the newer kind.
void FacebookManager::remember(RequestId request, int kind) {
  mRequests[request] = kind;
}

// Sends the query text as given, so the caller must have checked or quoted whatever it put in.
void FacebookManager::makeFQLQuery(const std::string& query, int kind) {
  const SocialNetworkClient::Parameters parameters = {{"query", query}};
  // The id is known only when the client call returns, so the answer must arrive after that to
  // find its entry.
  remember(mFacebook.requestWithMethodName("fql.query", parameters, kPost), kind);
}

void FacebookManager::fetchAlbums(const std::string& ownerId) {
  if (!checkedId("album owner", ownerId)) return;
  makeFQLQuery("SELECT object_id, name FROM album WHERE owner='" + ownerId + "'", RK_Albums);
}

void FacebookManager::fetchPhotos(const std::string& albumId) {
  if (!checkedId("album", albumId)) return;
  makeFQLQuery("SELECT object_id, caption, album_object_id, like_info FROM photo WHERE album_object_id='" +
                   albumId + "'",
               RK_Photos);
}

void FacebookManager::getLikesForItem(const std::string& photoId) {
  if (!checkedId("photo", photoId)) return;
  makeFQLQuery("SELECT like_info, object_id FROM photo WHERE object_id='" + photoId + "'", RK_LikeInfo);
}

void FacebookManager::likeItem(const std::string& objectId) {
  if (!checkedId("object", objectId)) return;
  // Object 123 is liked by a POST to "123/likes", with no parameters and no image.
  remember(
      mFacebook.requestWithGraphPath(objectId + "/likes", SocialNetworkClient::Parameters(), kPost, nullptr),
      RK_Like);
}

void FacebookManager::fetchAlbumByName(const std::string& albumName, const std::string& ownerId) {
  if (!checkedId("album owner", ownerId)) return;
  // The owner is digits only and goes in as it stands; the name is free text, so it is quoted
  // instead of checked.
  makeFQLQuery("SELECT object_id, name FROM album WHERE owner='" + ownerId + "' AND name='" +
                   quotedQueryText(albumName) + "'",
               RK_AlbumByName);
}

void FacebookManager::fetchPhotoByIndex(int number, const std::string& albumId) {
  if (!checkedId("album", albumId)) return;
  char digits[16];
  // Pads to two digits: 7 searches for "07", 12 for "12" and 123 for "123". The buffer has room
  // for any 32-bit int, at most 11 characters and the terminator.
  std::snprintf(digits, sizeof digits, "%02d", number);
  // strpos counts from 0, so >=0 also accepts a caption that begins with the digits. Several
  // photos can match, and then several rows come back.
  makeFQLQuery("SELECT object_id, caption, album_object_id, src_big FROM photo WHERE album_object_id='" +
                   albumId + "' AND strpos(caption,'" + digits + "')>=0",
               RK_PhotoByIndex);
}

// Every value of the object's query is escaped, so no value can add a parameter of its own.
void FacebookManager::publishActionWithType(const std::string& actionType, const std::string& objectType,
                                            const std::string& objectTitle,
                                            const std::string& redirectPhotoID, const std::string& locale,
                                            const std::string& imageURL) {
  const std::string page = std::string("http://") + mPlace.objectPageHost + kObjectPagePath;
  // A title "A&B" goes in as A%26B, and the slashes of imageURL as %2F, so the page gets each
  // value back whole.
  const std::string objectURL =
      page + "?object_type=" + percentEscaped(objectType) + "&object_title=" + percentEscaped(objectTitle) +
      "&fbid=" + percentEscaped(redirectPhotoID) + "&locale=" + percentEscaped(locale) +
      "&image_url=" + percentEscaped(imageURL);
  publishActionWithURL(objectURL, actionType, objectType);
}

void FacebookManager::publishActionWithURL(const std::string& objectURL, const std::string& actionType,
                                           const std::string& objectType) {
  // The namespace and action form the path "me/namespace:action" and objectType becomes a
  // parameter name, so an empty or unusual one of the three stops the request. objectURL is not
  // examined here.
  if (!isWord(mAppNamespace) || !isWord(actionType) || !isWord(objectType)) {
    Orvane::Logger::printf(kFacebookManagerRequestsTag, Orvane::Logger::WARN,
                           "social-network action or object type is not a plain name: nothing sent\n");
    return;
  }
  const SocialNetworkClient::Parameters parameters = {{objectType, objectURL}};
  remember(
      mFacebook.requestWithGraphPath("me/" + mAppNamespace + ":" + actionType, parameters, kPost, nullptr),
      RK_Action);
}

void FacebookManager::postImageToWall(const CapturedImage& image) {
  postImageToWall(image, std::string());
}

void FacebookManager::postImageToWall(const CapturedImage& image, const std::string& message) {
  SocialNetworkClient::Parameters parameters = {{"message", message}, {"caption", kPhotoCaption}};
  // The parameter is left out altogether while no key has been set.
  if (!mAPIKey.empty()) parameters["api_key"] = mAPIKey;
  remember(mFacebook.requestWithGraphPath("me/photos", parameters, kPost, &image), RK_PhotoPost);
}

// Only remembered requests are answered, once; a single map is a list of one.
void FacebookManager::requestDidLoad(RequestId request, const nlohmann::json& result) {
  const auto found = mRequests.find(request);
  if (found == mRequests.end()) return;
  const int kind = found->second;
  // The kind is copied first because erase invalidates found. Erasing before the delegate call
  // lets the delegate start new requests from inside it, and clears the entry even when there is
  // no delegate.
  mRequests.erase(found);
  if (mDelegate == nullptr) return;
  // A result that is neither a list nor a map, such as a bare true, ends the request without a
  // delegate call.
  if (result.is_array()) {
    mDelegate->requestSuccessful(kind, result);
  } else if (result.is_object()) {
    nlohmann::json rows = nlohmann::json::array();
    rows.push_back(result);
    mDelegate->requestSuccessful(kind, rows);
  }
}

// Only a refused token makes the stored record worthless; a network failure keeps it.
void FacebookManager::requestDidFail(RequestId request, const RequestError& error) {
  // Erasing an unknown id does nothing, so a failure of a request not remembered here is still
  // logged and can still remove the record. The delegate hears of no failure.
  mRequests.erase(request);
  Orvane::Logger::printf(kFacebookManagerRequestsTag, Orvane::Logger::WARN,
                         "social-network request failed: %s\n", error.message.c_str());
  if (error.unauthorised) removeTokenRecord();
}

}  // namespace ZelvoPlatform
