// Fuzz target: the level editor's metafile reader over arbitrary bytes; every group it gives must
// come from a "Group" element, so no more groups than the text holds such elements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screens/editor/Screen_Editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> buffer(data, data + size);
  const std::vector<std::vector<std::string> > groups =
      Zelvo::Screen_Editor::readMetafileGroups(buffer.data(), buffer.size());
  const std::string text(data, data + size);
  size_t elements = 0;
  for (size_t at = text.find("<Group"); at != std::string::npos; at = text.find("<Group", at + 1)) ++elements;
  if (groups.size() > elements) std::abort();
  return 0;
}
