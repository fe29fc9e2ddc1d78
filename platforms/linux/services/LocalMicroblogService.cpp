#include "services/LocalMicroblogService.h"

#include "Utilities/Logger.h"
#include "services/LocalMicroblogClient.h"

namespace ZelvoPlatform {

// Key and secret would identify the application to a real service; here they reach nobody.
std::unique_ptr<MicroblogClient> LocalMicroblogService::createClient(const std::string& /*appKey*/,
                                                                     const std::string& /*appSecret*/) {
  return std::make_unique<LocalMicroblogClient>(*this);
}

void LocalMicroblogService::sayAbsent() {
  if (mSaidAbsent) return;
  mSaidAbsent = true;
  Orvane::Logger::printf("SVC", Orvane::Logger::INFO, "no microblog on this platform: not signed in\n");
}

}  // namespace ZelvoPlatform
