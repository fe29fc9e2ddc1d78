// The referral store's configuration comes from its server and is handed to the store's page: any
// answer must give either nothing or one call whose argument is a JSON object in plain ASCII, the
// parser's own writing of it, so that nothing of the answer runs as script.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "KVRReferralStoreViewController.h"
#include "Utilities/Logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  const std::string answer(reinterpret_cast<const char*>(data), size);
  std::string script;
  if (!KVRReferralStoreViewController::configurationScript(answer, script)) {
    if (!script.empty()) std::abort();
    return 0;
  }
  const std::string call = "getGCSData(";
  if (script.compare(0, call.size(), call) != 0 || script.back() != ')') std::abort();
  const std::string argument = script.substr(call.size(), script.size() - call.size() - 1);
  for (unsigned char c : argument)
    if (c < 0x20 || c > 0x7e) std::abort();
  const nlohmann::ordered_json document = nlohmann::ordered_json::parse(argument, nullptr, false);
  // The argument is the parser's writing: written again, it stays as it is.
  if (!document.is_object() || document.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace) != argument)
    std::abort();
  return 0;
}
