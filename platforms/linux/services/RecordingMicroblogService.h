// The microblog service of tests and tools. Its clients log each call into the shared log (never
// a secret or password) as "mbN ..." with N the client's number from 1, and share one login state:
// a login completed on one client is seen by every other. The outcomes are the test's, given
// through the clients and delivered at once.
#pragma once

#include <vector>

#include "services/CallLog.h"
#include "services/MicroblogClient.h"

namespace ZelvoPlatform {

class RecordingMicroblogClient;

class RecordingMicroblogService : public MicroblogService {
public:
  explicit RecordingMicroblogService(CallLog& log) : mLog(log) {}

  std::unique_ptr<MicroblogClient> createClient(const std::string& appKey,
                                                const std::string& appSecret) override;

  // The clients alive, oldest first; lastClient is null when there are none.
  const std::vector<RecordingMicroblogClient*>& clients() const { return mClients; }
  RecordingMicroblogClient* lastClient() const { return mClients.empty() ? nullptr : mClients.back(); }

  CallLog& log() { return mLog; }
  void forget(RecordingMicroblogClient* client);

  // The authorisation every client shares.
  bool mLoggedIn = false;
  bool mExpired = false;
  // What the last client was made with; for checks, never logged.
  std::string mLastKey;
  std::string mLastSecret;

private:
  CallLog& mLog;
  std::vector<RecordingMicroblogClient*> mClients;  // not owned
  int mMade = 0;
};

}  // namespace ZelvoPlatform
