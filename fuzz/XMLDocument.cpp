// Any bytes as an XML document: walk every element, attribute and property list it holds.
#include <cstdint>
#include <cstdio>
#include <string>

#include "IO/XML.h"
#include "IO/XMLDocument.h"
#include "Utilities/PropertyList.h"

namespace {

// Parses one input and visits its tree depth first, siblings in the loop and children by
// recursion, dropping the values it reads. The entry point parses a private copy of the bytes,
// walks from the root, then tries the lookups by name.
void walk(Orvane::XMLDocument::Iterator it, int depth) {
  // Bounds the recursion on deeply nested input: depths 0 to 64 are visited, anything below is
  // skipped.
  if (depth > 64) return;
  for (; it.mCurrentNode != nullptr; ++it) {
    Orvane::Property value;
    it.getAttribute("name", value);
    for (Orvane::XMLDocument::AttributeIterator a(it.mCurrentNode); a.mCurrentAttribute != nullptr; ++a) {
      a.getName();
      a.getValue();
    }
    Orvane::XML::parseBool(it.mCurrentNode, "flag");
    Orvane::XML::parseAspectRatio(it.mCurrentNode, "ratio");
    Orvane::PropertyList list;
    Orvane::XML::parsePropertyList(it.mCurrentNode, list);
    walk(it.getChildIterator(), depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  // An empty input goes in as a null pointer with length 0.
  Orvane::XMLDocument doc(text.empty() ? nullptr : &text[0], text.size(), "Root");
  if (doc.mXMLDocument == nullptr) return 0;
  walk(doc.getRootIterator(), 0);
  Orvane::XMLDocument::Iterator found = doc.getIteratorTo("Property");
  if (found.mCurrentNode != nullptr) found.getChildNamedIterator("Property");
  return 0;
}
