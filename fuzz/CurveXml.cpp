// Any bytes as a curve XML file: load the curve, then evaluate it inside, between and far outside
// its keys under every loop type and write it in every binary layout.
#include <libxml/parser.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "Animation/Curve.h"
#include "Utilities/Logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
  (void)quiet;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  xmlDoc* doc = xmlReadMemory(reinterpret_cast<const char*>(data), static_cast<int>(size), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return 0;
  std::unique_ptr<Orvane::Curve> curve(Orvane::Curve::loadFromXml(xmlDocGetRootElement(doc)));
  xmlFreeDoc(doc);
  if (!curve) return 0;
  const float xs[] = {-1e30f, -3.5f, -0.25f, 0.0f, 0.5f, 1.0f, 2.25f, 1e30f, NAN, INFINITY};
  for (unsigned loop = 0; loop <= 5; ++loop) {
    curve->setPreLoop(static_cast<Orvane::CurveLoopType>(loop));
    curve->setPostLoop(static_cast<Orvane::CurveLoopType>(loop));
    for (float x : xs) curve->evaluate(x);
  }
  const Orvane::CompressionRecord range = {-10.0f, 10.0f};
  for (unsigned flags = 0; flags <= 7; ++flags) {
    std::vector<char> buffer(curve->getWriteSize(flags) + 1);
    curve->writeToBuffer(buffer.data(), flags, range, range);
  }
  return 0;
}
