// The analytics category of KVXBackendConnection: the analytics endpoint's requests, with the
// core tracking fields, the endpoint's credentials and their own signature.
#include <cstdio>
#include <ctime>

#include "KVXServices.h"
#include "Network/classes/KVXBackendConnection.h"
#include "Network/classes/KVXBackendResponse.h"
#include "Network/classes/utility/KVXUIDevice.h"

using ZelvoPlatform::PlistValue;

namespace {

// The only events that carry a tag.
const struct {
  const char* event;
  const char* tag;
} kEventTags[] = {
    {"game_action", "game_action"},
    {"payment_action", "money"},
    {"app_foreground", "clicked_link"},
};

}  // namespace

// The offset is in seconds, not hours and minutes, and is padded with zeros to five characters,
// sign included. For example 2024, 3, 7, 9, 5, 2, -18000 and "EST" give "2024-03-07 09:05:02
// -18000 (EST)", and an offset of 3600 is written "03600".
std::string KVXBackendConnection::localTimeText(int year, int month, int day, int hour, int minute,
                                                int second, long offsetSeconds, const std::string& zone) {
  char text[96];
  // snprintf cuts the text at 95 characters, so a very long zone name is shortened rather than
  // written past the buffer.
  std::snprintf(text, sizeof text, "%04d%s%02d%s%02d %02d:%02d:%02d %05ld (%s)", year, "-", month, "-", day,
                hour, minute, second, offsetSeconds, zone.c_str());
  return text;
}

// The text holds the device's local time together with its offset; subtracting the offset gives
// UTC.
std::string KVXBackendConnection::UTCTimeString() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 stand for March 2024.
  return localTimeText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec, local.tm_gmtoff, local.tm_zone != nullptr ? local.tm_zone : "");
}

// Gathers the fields that the event requests share. The timestamp has a second use: together with
// the method name it is how the outbound queue tells one event from another.
PlistValue KVXBackendConnection::coreTrackingInfo() const {
  PlistValue info;
  info["session_hash"] = mSessionID;
  info["timestamp"] = unixTimestamp();
  info["UTCTime"] = UTCTimeString();
  info["onlineflag"] = std::to_string(KVXServices::reachabilityStatus());
  info["bundle_id"] = KVXServices::settings().bundleIdentifier;
  info["api_key"] = mAppKey;
  // Left out altogether while empty, rather than sent as an empty field.
  if (!mMacInfo.empty()) info["m_token"] = mMacInfo;
  addIdentifiers(info);
  return info;
}

// The arguments are turned into pairs, URL-encoded and then signed. The HTTP method takes no part
// in the result.
std::string KVXBackendConnection::_analyticsSignatureFromArguments(const PlistValue& arguments,
                                                                   const std::string& /*httpMethod*/) const {
  return signedText(urlEncoded(signedPairs(arguments)));
}

// The value is the word FD, a space, and the user and password joined by a colon: "u" and "p" give
// "FD u:p".
PlistValue KVXBackendConnection::getVellumarCredentials() {
  const KVXSettings settings = KVXServices::settings();
  PlistValue headers;
  headers["Authorization"] = "FD " + settings.endpointUser + ":" + settings.endpointPassword;
  return headers;
}

// Adds credentials but no signature. analyticsCall signs its arguments beforehand, and parameters
// read back from the stored queue are passed on unchanged.
std::shared_ptr<KVXBackendResponse> KVXBackendConnection::credentialedCall(
    const std::shared_ptr<KVXBackendConnection>& connection, const PlistValue& arguments) {
  auto call = std::make_shared<KVXBackendResponse>(connection, arguments, getVellumarCredentials());
  const KVXSettings settings = KVXServices::settings();
  call->setAuthUsername(settings.endpointUser);
  call->setAuthPassword(settings.endpointPassword);
  return call;
}

// Signing has to be the last change to the arguments, since a field added afterwards would not be
// covered. The signature is written into the caller's dictionary. The connection must be owned by
// a shared_ptr, or shared_from_this throws.
std::shared_ptr<KVXBackendResponse> KVXBackendConnection::analyticsCall(PlistValue& arguments) {
  arguments["api_sig"] = _analyticsSignatureFromArguments(arguments, "POST");
  return credentialedCall(shared_from_this(), arguments);
}

// Later writes replace earlier ones, so the order sets the precedence: the caller's fields can
// override a core field, the method or the tag, and a given context overrides a "data" entry among
// the fields.
std::shared_ptr<KVXBackendResponse> KVXBackendConnection::callAnalyticsRemoteMethod(
    const std::string& method, const std::string* context, const PlistValue& fields) {
  PlistValue arguments = coreTrackingInfo();
  arguments["method"] = method;
  // "payment_action" gets the tag "money", for example; an event without a row gets no tag at this
  // step.
  for (const auto& row : kEventTags)
    if (method == row.event) arguments["tag"] = row.tag;
  for (const auto& field : fields.asDictionary()) arguments[field.first] = field.second;
  if (context != nullptr) arguments["data"] = *context;
  return analyticsCall(arguments);
}

std::shared_ptr<KVXBackendResponse> KVXBackendConnection::callAnalyticsRemoteMethod(
    const std::string& method, const std::string* context) {
  return callAnalyticsRemoteMethod(method, context, PlistValue());
}

// Here the precedence is the other way round from callAnalyticsRemoteMethod: the parameters go in
// first and the core fields replace those of the same name, such as session_hash and bundle_id.
std::shared_ptr<KVXBackendResponse> KVXBackendConnection::callInitialAnalyticsRemoteMethod(
    const std::string& method, const PlistValue& parameters) {
  PlistValue arguments;
  // Works on a copy, so the caller's parameters stay as they were when the signature is added.
  arguments.dictionary() = parameters.asDictionary();
  const PlistValue core = coreTrackingInfo();
  for (const auto& field : core.asDictionary()) arguments[field.first] = field.second;
  arguments["method"] = method;
  if (!mClientIdentifier.empty()) arguments["client_id"] = mClientIdentifier;
  return analyticsCall(arguments);
}

// On this connection rather than the most recent one: a later connection to another service
// (the shell's log-level query) would take the stored events elsewhere, or, once released, nowhere.
std::shared_ptr<KVXBackendResponse> KVXBackendConnection::_callAnalyticsRemoteMethodWithPOSTData(
    const PlistValue& postData) {
  return credentialedCall(shared_from_this(), postData);
}

// Hands over to the general remote call and adds none of the core tracking fields itself.
std::shared_ptr<KVXBackendResponse> KVXBackendConnection::_callAnalyticsRemoteMethod(
    const std::string& method, const PlistValue& parameters) {
  return _callRemoteMethod(method, parameters);
}

// Takes the fields by value, so adding the device facts leaves the caller's dictionary alone. A
// field named app_version, model or os_version is replaced by the device's own value.
std::shared_ptr<KVXBackendResponse> KVXBackendConnection::deviceCall(const std::string& method,
                                                                     PlistValue fields) {
  const KVXUIDevice::Facts device = KVXUIDevice::currentDevice().facts();
  fields["app_version"] = KVXServices::settings().bundleVersion;
  fields["model"] = device.model;
  fields["os_version"] = device.systemVersion;
  return _callRemoteMethod(method, fields);
}

// Unlike the queue's method of the same name, this makes a plain device call and puts nothing in
// the outbound queue.
std::shared_ptr<KVXBackendResponse> KVXBackendConnection::analyticsStart() {
  PlistValue fields;
  fields["session_hash"] = mSessionID;
  return deviceCall("app_start", fields);
}

// The method name is "app_stop", whereas the lifecycle event sent through the queue is "app_end".
std::shared_ptr<KVXBackendResponse> KVXBackendConnection::analyticsEnd() {
  PlistValue fields;
  fields["session_hash"] = mSessionID;
  return deviceCall("app_stop", fields);
}

std::shared_ptr<KVXBackendResponse> KVXBackendConnection::analyticsLogEventID(int eventId,
                                                                              const std::string& message) {
  PlistValue fields;
  fields["event_id"] = eventId;
  fields["value"] = message;
  return deviceCall("save_event", fields);
}
