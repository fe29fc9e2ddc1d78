/*
 * Builds signed calls for a backend and keeps the login state that its replies bring. A public
 * request method fills a dictionary and hands it to _callRemoteMethod, which adds the connection's
 * own fields, signs the lot and wraps it in a response object without sending it. The signature is
 * made from sorted, percent-encoded pairs, so the arguments must be final before signing. When a
 * reply is read, the response object passes it back to _processStandardResponseFields, which
 * updates the login fields.
 */
#include "Network/classes/KVXBackendConnection.h"

#include <sys/random.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "Network/classes/KVXBackendResponse.h"
#include "Network/classes/utility/DataChangeHelper.h"
#include "Network/classes/utility/KVXUIDevice.h"
#include "foundation/Crypto.h"

using ZelvoPlatform::PlistValue;

const char* const kKVXBackendConnectionFailureNotification = "BackendConnectionFailureNotification";

namespace {

// A plain pointer that owns nothing: it does not keep the connection alive, the shared pointers
// held by callers and calls do.
KVXBackendConnection* gSharedBackend = nullptr;

const char* const kHexDigits = "0123456789ABCDEF";
const char* const kUnreservedMarks = "-._~";
// Neither ':' nor '/' is in this set, so in a URL they become %3A and %2F.
const char* const kURLKeptMarks = "!$'()*,-.;@_~";

bool isAsciiAlphanumeric(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Works byte by byte, so a two-byte UTF-8 letter such as C3 A9 becomes "%C3%A9". The bytes must be
// unsigned: a negative char would give a negative index into the digits. Three output characters
// per byte is the worst case, hence the reserve.
std::string percentEncoded(const std::string& text, const char* kept) {
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    // strchr also finds the terminating zero, so a zero byte has to be ruled out first to be
    // encoded as %00.
    if (isAsciiAlphanumeric(c) || (c != 0 && std::strchr(kept, c) != nullptr)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 15];
    }
  }
  return out;
}

// Leaves the key out when there is no value, so an unknown identifier is neither sent nor signed
// as an empty field.
void setIfPresent(PlistValue& arguments, const char* key, const std::string& value) {
  if (!value.empty()) arguments[key] = value;
}

// A missing identifier and a failed change both give an empty text, which setIfPresent later drops
// from the call.
std::string scrambled(const std::string& identifier) {
  std::string text;
  if (identifier.empty() || !DataChangeHelper::KVXChange(identifier, text)) return std::string();
  return text;
}

// A missing, empty or non-text value keeps what the field held, so a reply that says nothing about
// the login does not erase it.
void copyTextField(const PlistValue& reply, const char* key, std::string& field) {
  const PlistValue* value = reply.find(key);
  if (value != nullptr && value->type() == PlistValue::PV_String && !value->asString().empty())
    field = value->asString();
}

}  // namespace

KVXBackendConnection::KVXBackendConnection(const std::string& url, const std::string& key,
                                           const std::string& secret)
    : mApiURL(url), mAppKey(key), mAppSecret(secret) {
  gSharedBackend = nullptr;
  KVXUIDevice& device = KVXUIDevice::currentDevice();
  mMacInfo = device.macInfo();
  const KVXUIDevice::Facts facts = device.facts();
  mVendorID = scrambled(facts.vendorIdentifier);
  mAdvertisingID = scrambled(facts.advertisingIdentifier);
  mSessionID = newSessionIdentifier();
  gSharedBackend = this;
}

std::shared_ptr<KVXBackendConnection> KVXBackendConnection::initWithURL(const std::string& url,
                                                                        const std::string& key,
                                                                        const std::string& secret) {
  // The constructor is private, which rules out make_shared. The object must be owned by a shared
  // pointer because _callRemoteMethod uses shared_from_this.
  return std::shared_ptr<KVXBackendConnection>(new KVXBackendConnection(url, key, secret));
}

KVXBackendConnection::~KVXBackendConnection() {
  gSharedBackend = nullptr;
}

KVXBackendConnection* KVXBackendConnection::sharedBackendConnection() {
  return gSharedBackend;
}

std::string KVXBackendConnection::newSessionIdentifier() {
  unsigned char bytes[16] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::memcpy(bytes, &now, sizeof now);
  }
  // Sets the version and variant bits of a random (version 4) UUID: a byte 0xAB here becomes 0x4B,
  // and 0xFF in byte 8 becomes 0xBF.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  for (size_t i = 0; i < sizeof bytes; ++i) {
    // Dashes before these bytes give the usual 8-4-4-4-12 grouping, 36 characters with upper-case
    // digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHexDigits[bytes[i] >> 4];
    text += kHexDigits[bytes[i] & 15];
  }
  return text;
}

std::string KVXBackendConnection::unixTimestamp() {
  const double seconds =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  char text[32];
  // Rounds to the nearest second instead of cutting off: a fraction of .6 gives the next second.
  std::snprintf(text, sizeof text, "%.0f", seconds);
  return text;
}

std::string KVXBackendConnection::parameterEncoded(const std::string& text) {
  return percentEncoded(text, kUnreservedMarks);
}

std::string KVXBackendConnection::urlEncoded(const std::string& text) {
  return percentEncoded(text, kURLKeptMarks);
}

// The multipart body and the signature both take their texts from here, so a change in number
// formatting changes both together. A real gets up to 15 significant digits, so 0.1 is "0.1".
std::string KVXBackendConnection::textForm(const PlistValue& value) {
  switch (value.type()) {
    case PlistValue::PV_String:
      return value.asString();
    case PlistValue::PV_Integer:
      return std::to_string(value.asInteger());
    case PlistValue::PV_Bool:
      return value.asBool() ? "1" : "0";
    case PlistValue::PV_Real: {
      char text[32];
      std::snprintf(text, sizeof text, "%.15g", value.asReal());
      return text;
    }
    default:
      // Arrays, dictionaries, data and null have no text form; signedPairs would sign such an
      // array as "key=".
      return std::string();
  }
}

// The dictionary's own order is the ascending byte order the signature wants.
std::string KVXBackendConnection::signedPairs(const PlistValue& arguments) {
  std::string joined;
  for (const auto& entry : arguments.asDictionary()) {
    // Binary values are sent in the body but take no part in the signature.
    if (entry.second.type() == PlistValue::PV_Data) continue;
    std::string value = textForm(entry.second);
    // The plus is then encoded itself, so "x y" is signed as "x%2By", while the body carries the
    // text with its space. The arguments a = "x y" and b = true give "a=x%2By&b=1".
    for (char& c : value)
      if (c == ' ') c = '+';
    if (!joined.empty()) joined += '&';
    joined += entry.first + "=" + parameterEncoded(value);
  }
  return joined;
}

std::string KVXBackendConnection::_signatureFromArguments(const PlistValue& arguments,
                                                          const std::string& httpMethod) const {
  // The pairs are encoded a second time here, so "a=x%2By&b=1" becomes "a%3Dx%252By%26b%3D1". No
  // '&' is left inside a part, which keeps the two joining ones unambiguous.
  return signedText(httpMethod + "&" + urlEncoded(mApiURL) + "&" + urlEncoded(signedPairs(arguments)));
}

std::string KVXBackendConnection::signedText(const std::string& text) const {
  // The digest is 20 bytes, so its Base64 text has 28 characters and ends in one '=', which the
  // parameter encoding turns into %3D.
  const std::vector<uint8_t> digest = ZelvoPlatform::hmacSha1(mAppSecret + "&", text.data(), text.size());
  return parameterEncoded(ZelvoPlatform::base64Encode(digest.data(), digest.size()));
}

void KVXBackendConnection::addIdentifiers(PlistValue& arguments) const {
  setIfPresent(arguments, "ios_vendor_id", mVendorID);
  setIfPresent(arguments, "ios_advertising_id", mAdvertisingID);
}

// Copies the caller's fields first so that the connection's fields win over equal keys.
std::shared_ptr<KVXBackendResponse> KVXBackendConnection::_callRemoteMethod(const std::string& method,
                                                                            const PlistValue& parameters) {
  PlistValue arguments;
  arguments.dictionary() = parameters.asDictionary();
  arguments["method"] = method;
  arguments["format"] = "plist";
  arguments["api_key"] = mAppKey;
  setIfPresent(arguments, "m_token", mMacInfo);
  arguments["timestamp"] = unixTimestamp();
  addIdentifiers(arguments);
  setIfPresent(arguments, "client_id", mClientIdentifier);
  // Must stay the last field added: the signature covers what the dictionary holds at this moment
  // and cannot include itself.
  arguments["api_sig"] = _signatureFromArguments(arguments, "POST");
  return std::make_shared<KVXBackendResponse>(shared_from_this(), arguments);
}

void KVXBackendConnection::_processStandardResponseFields(const PlistValue& reply) {
  if (reply.type() != PlistValue::PV_Dictionary) return;
  copyTextField(reply, "authenticated", mAuthenticatedUsername);
  copyTextField(reply, "authenticated_id", mAuthenticatedID);
  copyTextField(reply, "authenticated_email", mAuthenticatedEmailAddress);
  copyTextField(reply, "authenticated_avatar", mAuthenticatedAvatar);
}

std::shared_ptr<KVXBackendResponse> KVXBackendConnection::loginUsername(const std::string& username,
                                                                        const std::string& password) {
  PlistValue fields;
  fields["username"] = username;
  fields["password"] = password;
  return _callRemoteMethod("brennic.auth.login", fields);
}

std::shared_ptr<KVXBackendResponse> KVXBackendConnection::logout() {
  // Cleared before the call is even sent, so authenticated() turns false at once, whatever the
  // backend answers.
  mAuthenticatedUsername.clear();
  mAuthenticatedID.clear();
  return _callRemoteMethod("brennic.auth.logout", PlistValue());
}

std::shared_ptr<KVXBackendResponse> KVXBackendConnection::createUsername(const std::string& username,
                                                                         const std::string& password,
                                                                         const std::string& email,
                                                                         const std::string& avatar) {
  PlistValue fields;
  fields["username"] = username;
  fields["password"] = password;
  fields["email"] = email;
  fields["avatar"] = avatar;
  return _callRemoteMethod("brennic.auth.create", fields);
}

std::shared_ptr<KVXBackendResponse> KVXBackendConnection::getCommentsForApp(const std::string& app,
                                                                            const std::string& entityId,
                                                                            int type) {
  PlistValue fields;
  fields["app"] = app;
  fields["type"] = type;
  fields["entity_id"] = entityId;
  // Fixed paging: this asks for the first page of 20 comments.
  fields["page"] = 0;
  fields["per_page"] = 20;
  return _callRemoteMethod("brennic_comments_get", fields);
}

std::shared_ptr<KVXBackendResponse> KVXBackendConnection::addComment(const std::string& comment,
                                                                     const std::string& entityId,
                                                                     const std::string& app, int type) {
  PlistValue fields;
  fields["comment"] = comment;
  fields["app"] = app;
  fields["entity_id"] = entityId;
  fields["type"] = type;
  return _callRemoteMethod("brennic_comments_add", fields);
}
