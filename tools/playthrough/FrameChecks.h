// What the playthrough looks for after every frame, whatever the screen: textures that stand in
// for a file that could not be read, and labels or buttons that show the text tables'
// missing-text marker, a placeholder left unfilled or a character their font has no glyph for;
// and on each frame it draws, the error texture's colours. Each fault is reported once.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "gl/Image.h"

namespace ZelvoTools {

class FrameChecks {
public:
  // Append the faults not reported before to `faults`.
  void afterFrame(std::vector<std::string>& faults);
  void afterDrawnFrame(const ZelvoPlatform::Image& frame, std::vector<std::string>& faults);

  // Pixels in the error texture's pink and magenta checks (or a blend of the two).
  static int errorPixels(const ZelvoPlatform::Image& frame);
  // The paths of the textures that borrowed the error texture, by the cache's names.
  static std::vector<std::string> missingTextures();
  // "screen S widget W: TEXT" for each visible text with the missing-text marker or an unfilled
  // "%s", "%d" or "%i".
  static std::vector<std::string> missingTexts();
  // "screen S widget W: U+XXXX in TEXT" for each visible text with a character its font has no
  // glyph for (drawn as a question mark).
  static std::vector<std::string> missingGlyphs();

private:
  void _report(const std::string& fault, std::vector<std::string>& faults);

  std::set<std::string> mReported;
};

}  // namespace ZelvoTools
