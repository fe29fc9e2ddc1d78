/*
 * Appends a line to calls and then sets the plain fields that a test reads or presets;
 * handleOpenURL records a URL before judging it, so refused ones are listed too.
 */
#include "RecordingCloudFolder.h"

// The key pair's values are not recorded: tests see only that it came.
void RecordingCloudFolder::start(const std::string& appKey, const std::string& appSecret) {
  calls.push_back(appKey.empty() || appSecret.empty() ? "start without key" : "start");
}

bool RecordingCloudFolder::handleOpenURL(const std::string& url) {
  calls.push_back("handleOpenURL " + url);
  if (url.compare(0, ownLinkPrefix.size(), ownLinkPrefix) != 0) return false;
  // With linkOnOpen false, an accepted URL also ends an existing link.
  linked = linkOnOpen;
  return true;
}

void RecordingCloudFolder::unlinkAll() {
  calls.push_back("unlinkAll");
  linked = false;
}

std::shared_ptr<CloudFolderClient> RecordingCloudFolder::createClient(
    CloudFolderClient::Receiver* receiver_) {
  calls.push_back("createClient");
  receiver = receiver_;
  return shared_from_this();
}
