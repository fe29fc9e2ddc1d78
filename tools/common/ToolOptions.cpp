/*
 * Turns command-line text into checked numbers, pairs and runner options. The number readers
 * require the C library's parser to stop at the terminating zero, and the pair readers split the
 * text first and hand each half to them. Every reader writes its results only after the whole text
 * has passed, so a caller's defaults survive a refusal. The runner options are read in order and
 * take effect as they are met, so those in front of a faulty one stay applied.
 */
#include "ToolOptions.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/FileSystem.h"

namespace ZelvoTools {

bool readWhole(const char* text, long minimum, long maximum, long& value) {
  const bool sign = minimum < 0 && text[0] == '-';
  // strtol itself would skip blanks and take a plus sign, so the first character after a permitted
  // minus must be a digit. With minimum 0, "-5" fails here.
  if (!std::isdigit(static_cast<unsigned char>(text[sign ? 1 : 0]))) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  if (errno == ERANGE || *end != '\0' || number < minimum || number > maximum) return false;
  value = number;
  return true;
}

bool readWhole(const char* text, int minimum, int maximum, int& value) {
  long number = 0;
  if (!readWhole(text, long(minimum), long(maximum), number)) return false;
  value = static_cast<int>(number);
  return true;
}

bool readNumber(const char* text, double& value) {
  char* end = nullptr;
  const double number = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(number)) return false;
  value = number;
  return true;
}

bool readPositive(const char* text, double& value) {
  double number = 0;
  if (!readNumber(text, number) || !(number > 0)) return false;
  value = number;
  return true;
}

namespace {

// Splits "A<separator>B" at the first separator; false without one.
bool splitPair(const char* text, char separator, std::string& first, std::string& second) {
  const char* at = std::strchr(text, separator);
  if (at == nullptr) return false;
  first.assign(text, at);
  second.assign(at + 1);
  return true;
}

bool readWholePair(const char* text, char separator, int minimum, int maximum, int& a, int& b) {
  std::string first, second;
  int x = 0, y = 0;
  // "640x480" gives 640 and 480; "640x480x2" splits into "640" and "480x2", and the second half is
  // refused.
  if (!splitPair(text, separator, first, second) || !readWhole(first.c_str(), minimum, maximum, x) ||
      !readWhole(second.c_str(), minimum, maximum, y))
    return false;
  a = x;
  b = y;
  return true;
}

}  // namespace

bool readSize(const char* text, int minimum, int maximum, int& width, int& height) {
  return readWholePair(text, 'x', minimum, maximum, width, height);
}

bool readWholePoint(const char* text, int minimum, int maximum, int& x, int& y) {
  return readWholePair(text, ',', minimum, maximum, x, y);
}

bool readPoint(const char* text, float& x, float& y) {
  std::string first, second;
  double a = 0, b = 0;
  if (!splitPair(text, ',', first, second) || !readNumber(first.c_str(), a) || !readNumber(second.c_str(), b))
    return false;
  x = static_cast<float>(a);
  y = static_cast<float>(b);
  return true;
}

bool readRunnerOptions(int argc, char** argv, RunnerOptions& options) {
  int at = 1;
  for (; at < argc && argv[at][0] == '-'; ++at) {
    const std::string option = argv[at];
    if (option == "--help") {
      options.help = true;
      break;
    }
    // Tested before the option's name is looked at, so an unknown option in last place gets this
    // message too. The comma expression stores the error and returns false.
    if (at + 1 >= argc) return options.error = "an option lacks its value", false;
    if (option == "--data-dir") {
      const std::string dir = argv[++at];
      ZelvoPlatform::FoundationFolders::set(dir + "/Library", dir + "/Library/Caches", dir + "/tmp");
    } else if (option == "--timeout") {
      if (!readPositive(argv[++at], options.timeoutSeconds))
        return options.error = "--timeout takes a positive number", false;
    } else {
      return options.error = "unknown option", false;
    }
  }
  options.command = at;
  return true;
}

}  // namespace ZelvoTools
