/*
 * Turns the argument list into Options in one pass from left to right, then checks the rules that
 * involve two options. Values go through small strict parsers that refuse signs, stray spaces and
 * trailing text instead of guessing. The first mistake ends the parse with its reason in error;
 * options read before it stay set, so the caller should use Options only after a true result.
 */
#include "shell/CommandLine.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Utilities/StringHelper.h"

namespace ZelvoPlatform {
namespace {

// Digits only: no sign, no spaces around.
bool isDigits(const char* text) {
  // An empty string has no digit to fail on, so it is refused separately. This is what turns down
  // "x480" and "320x" as sizes.
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text)
    if (*text < '0' || *text > '9') return false;
  return true;
}

// The digit test comes first, so a sign or a space never reaches the library parser. The upper
// bound of 100000 holds for frame counts and for each side of a size alike.
bool parseInt(const char* text, int minimum, int& out) {
  return isDigits(text) && Orvane::StringHelper::parseInt(text, out, 10, nullptr, minimum, 100000);
}

// A value with spaces around it or none at all is a typing slip, never a name the game should
// read as "not given".
const char* malformedText(const char* text) {
  // Returns the reason, or null for a good value. The empty case must come first, since
  // text[length - 1] below needs at least one character.
  if (*text == '\0') return "an empty value";
  const size_t length = std::strlen(text);
  // isspace is undefined for negative values, which a plain char can hold for bytes above 127,
  // hence the cast.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  if (space(text[0]) || space(text[length - 1]))
    return "a value with spaces around it";
  return nullptr;
}

// The level grid is 120 cells high and at least 80 wide: a smaller view gives a cell less than a
// point, and the menus' layouts fold onto themselves.
constexpr int kMinimumSide = 120;

// Splits at the first 'x': "320x480" gives "320" and "480". In "320x480x2" the second part is
// "480x2", which fails the digit test. The width may already be written when the height is
// refused.
bool parseSize(const char* text, int& width, int& height) {
  const char* cross = std::strchr(text, 'x');
  if (cross == nullptr) return false;
  const std::string first(text, cross);
  return parseInt(first.c_str(), kMinimumSide, width) && parseInt(cross + 1, kMinimumSide, height);
}

// Seeds cover the whole 32-bit range, beyond what parseInt allows. 4294967295 passes and
// 4294967296 does not; a number too long even for 64 bits comes back from strtoull as its maximum,
// so the same comparison refuses it.
bool parseSeed(const char* text, unsigned& out) {
  if (!isDigits(text)) return false;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || *text == '-' || value > 0xffffffffull) return false;
  out = static_cast<unsigned>(value);
  return true;
}

}  // namespace

// The minimum side, the default size and the default scale are written out here as text, so a
// change to kMinimumSide or to the defaults in Options must be repeated in these lines.
const char* usageText() {
  return "usage: zelvo [options]\n"
         "  --help             show this text\n"
         "  --version          print the version\n"
         "  --headless         render without a window (EGL, no display)\n"
         "  --verbose          log the engine's debug lines too (a release build shows warnings and errors)\n"
         "  --frames N         stop after N frames\n"
         "  --screenshot FILE  write the last frame as a PNG\n"
         "  --size WxH         view size in points, each side at least 120 (default 320x480)\n"
         "  --scale S          pixels per point (default 2, or 1 when the window would not fit)\n"
         "  --content DIR      the content folder (holds Zelvo/)\n"
         "  --data-dir DIR     the player's data folder (default $XDG_DATA_HOME/zelvo)\n"
         "  --device ID        the hardware model to run as (iPhone2,1, iPad2,1, ...; default the newest)\n"
         "  --seed N           the random seed (default the time)\n"
         "  --open-url LINK    open the game with a link (zelvo://saveimage?u=ADDRESS saves a picture)\n"
         "  --level IMAGE      play that level at once (a content path such as /Zelvo/Levels/test.png);\n"
         "                     the game ends when the level is left (Esc)\n"
         "  --meta FILE        the level's meta file (default: the image's own, IMAGE with .xml)\n"
         "  --editor           open the level editor's level browser instead of the title\n";
}

bool parseCommandLine(int argc, const char* const* argv, Options& options, std::string& error) {
  // Starts at 1 because argv[0] is the program's name. An option given twice keeps its last value,
  // and --help does not end the parse, so a mistake after it is still reported.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // Checks the argument after the option, null when the option stands last, and fills in error
    // itself, so callers just return false.
    auto needsValue = [&](const char* name) {
      if (value == nullptr) {
        error = std::string(name) + " needs a value";
        return false;
      }
      if (const char* wrong = malformedText(value)) {
        error = std::string(name) + " \"" + value + "\": " + wrong;
        return false;
      }
      return true;
    };
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--editor") {
      options.editor = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--frames") {
      if (!needsValue("--frames")) return false;
      // The comma expression assigns the message first and then yields false as the return value;
      // the other one-line refusals work the same way.
      if (!parseInt(value, 1, options.frames)) return error = "--frames needs a count of at least 1", false;
      // Steps over the value, which the next turn would otherwise take for an option.
      ++i;
    } else if (arg == "--screenshot") {
      if (!needsValue("--screenshot")) return false;
      options.screenshot = value;
      ++i;
    } else if (arg == "--size") {
      if (!needsValue("--size")) return false;
      if (!parseSize(value, options.widthPoints, options.heightPoints))
        return error = "--size needs WIDTHxHEIGHT, each side at least " + std::to_string(kMinimumSide), false;
      ++i;
    } else if (arg == "--scale") {
      if (!needsValue("--scale")) return false;
      // parseInt sets only the lower bound here, so 5 is stored first and then refused by the
      // second test.
      if (!parseInt(value, 1, options.scale) || options.scale > 4)
        return error = "--scale needs 1 to 4", false;
      options.scaleGiven = true;
      ++i;
    } else if (arg == "--content") {
      if (!needsValue("--content")) return false;
      options.contentDir = value;
      ++i;
    } else if (arg == "--data-dir") {
      if (!needsValue("--data-dir")) return false;
      options.dataDir = value;
      ++i;
    } else if (arg == "--open-url") {
      if (!needsValue("--open-url")) return false;
      options.openURL = value;
      ++i;
    } else if (arg == "--device") {
      if (!needsValue("--device")) return false;
      options.device = value;
      ++i;
    } else if (arg == "--level") {
      if (!needsValue("--level")) return false;
      options.level = value;
      ++i;
    } else if (arg == "--meta") {
      if (!needsValue("--meta")) return false;
      options.meta = value;
      ++i;
    } else if (arg == "--seed") {
      if (!needsValue("--seed")) return false;
      if (!parseSeed(value, options.seed)) return error = "--seed needs a number from 0 to 4294967295", false;
      options.seedGiven = true;
      ++i;
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  // These checks wait until the whole line is read, so --meta may come before --level. An empty
  // string can stand for "not given" because needsValue refuses empty values.
  if (!options.meta.empty() && options.level.empty()) return error = "--meta needs --level IMAGE", false;
  if (options.editor && !options.level.empty())
    return error = "--editor and --level each open a screen of their own", false;
  return true;
}

}  // namespace ZelvoPlatform
