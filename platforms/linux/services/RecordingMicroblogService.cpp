/*
 * Makes numbered recording clients and tracks the living ones by plain pointer, in creation order,
 * while the caller owns them.
 */
#include "services/RecordingMicroblogService.h"

#include <algorithm>

#include "services/RecordingMicroblogClient.h"

namespace ZelvoPlatform {

std::unique_ptr<MicroblogClient> RecordingMicroblogService::createClient(const std::string& appKey,
                                                                         const std::string& appSecret) {
  mLastKey = appKey;
  mLastSecret = appSecret;
  // mMade only rises, so numbers aren't reused: with mb1 destroyed, the next client is still mb2.
  auto client = std::make_unique<RecordingMicroblogClient>(*this, ++mMade);
  mClients.push_back(client.get());
  mLog.push_back(client->name() + " created");
  return client;
}

void RecordingMicroblogService::forget(RecordingMicroblogClient* client) {
  mClients.erase(std::remove(mClients.begin(), mClients.end(), client), mClients.end());
}

}  // namespace ZelvoPlatform
