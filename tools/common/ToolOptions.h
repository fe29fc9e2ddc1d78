// The developer programs' command-line reading: whole numbers, seconds, sizes and points checked to
// the last character, and the options the network runners take in front of their command.
#pragma once

#include <string>

namespace ZelvoTools {

// A decimal number within [minimum, maximum] that is all of text: no blank before it, and a sign
// only where minimum lets a number be negative.
bool readWhole(const char* text, long minimum, long maximum, long& value);
// readWhole for an int.
bool readWhole(const char* text, int minimum, int maximum, int& value);
// A finite number above 0 that is all of text.
bool readPositive(const char* text, double& value);
// A finite number that is all of text.
bool readNumber(const char* text, double& value);
// "WxH": two whole numbers within [minimum, maximum], all of text.
bool readSize(const char* text, int minimum, int maximum, int& width, int& height);
// "X,Y": two finite numbers, all of text.
bool readPoint(const char* text, float& x, float& y);
// "X,Y": two whole numbers within [minimum, maximum] each, all of text.
bool readWholePoint(const char* text, int minimum, int maximum, int& x, int& y);

// The options in front of a runner's command: "--help", "--data-dir DIR" (the foundation's folders
// under DIR) and "--timeout SECONDS".
struct RunnerOptions {
  double timeoutSeconds = 30;
  bool help = false;
  // The index of the first argument after the options.
  int command = 1;
  // Why the options were refused, in the words the usage line follows.
  std::string error;
};

// Reads until the first argument that is no option; stops at "--help" (help set) or at the first
// fault (false, error set). timeoutSeconds keeps the caller's default unless "--timeout" is given.
bool readRunnerOptions(int argc, char** argv, RunnerOptions& options);

}  // namespace ZelvoTools
