// The desktop has no microblog client: nobody is signed in, and it says so once. A login, with
// the client's screens or a user and password, fails on the next turn of the run loop; a post is
// refused as not authorised and a logout succeeds, also on the next turn. The run loop outlives
// the service, the service its clients.
#pragma once

#include "services/MicroblogClient.h"

namespace ZelvoPlatform {

class RunLoop;

class LocalMicroblogService : public MicroblogService {
public:
  explicit LocalMicroblogService(RunLoop& runLoop) : mRunLoop(runLoop) {}

  std::unique_ptr<MicroblogClient> createClient(const std::string& appKey,
                                                const std::string& appSecret) override;

  RunLoop& runLoop() { return mRunLoop; }
  void sayAbsent();

private:
  RunLoop& mRunLoop;
  bool mSaidAbsent = false;
};

}  // namespace ZelvoPlatform
