// Progress records come from the cloud store, written by other devices or by hand: any text
// must parse without reading outside its buffers, and what the maps hold after a merge must
// come back unchanged through its own text. The input's lines are the six category texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "player/PlayerDataSerializer.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

using Zelvo::PlayerDataSerializer;

namespace {

std::vector<std::string> serializeAll() {
  return {PlayerDataSerializer::serializeLevelPackInfo(),  PlayerDataSerializer::serializeLevelInfo(),
          PlayerDataSerializer::serializeAchievementInfo(), PlayerDataSerializer::serializeCollectibleInfo(),
          PlayerDataSerializer::serializeChallengeInfo(),   PlayerDataSerializer::serializeEvilObjectInfo()};
}

bool mergeAll(const std::vector<std::string>& texts) {
  return PlayerDataSerializer::mergeRemoteInfo(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;  // no database is open here
  std::vector<std::string> texts(6);
  const std::vector<std::string> lines =
      Orvane::StringHelper::split(std::string(reinterpret_cast<const char*>(data), size), '\n');
  for (size_t i = 0; i < lines.size() && i < texts.size(); ++i) texts[i] = lines[i];

  PlayerDataSerializer::resetAll();
  mergeAll(texts);
  const std::vector<std::string> written = serializeAll();
  PlayerDataSerializer::resetAll();
  mergeAll(written);
  if (serializeAll() != written) __builtin_trap();
  // The same records again improve nothing.
  if (mergeAll(written)) __builtin_trap();
  PlayerDataSerializer::resetAll();
  return 0;
}
