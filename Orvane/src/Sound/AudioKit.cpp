/*
 * Turns a result code into a fixed English text by using it as a table index, with one fallback
 * for codes out of range.
 */
#include "Sound/AudioKit.h"

namespace Orvane {

namespace {

// The texts follow the order of the result codes; a code added without its text would leave a null
// pointer at the end.
const char* const kErrorTexts[AudioKit::RESULT_COUNT] = {
    "No errors.",
    "An invalid parameter was passed to this function.",
    "An invalid object handle was used.",
    "Cannot call this command after the system has been initialized.",
    "The audio system has not been initialized or no audio kit is installed.",
    "Error initializing output device.",
    "A call to playSound failed because no channel was available.",
    "File not found.",
    "Error loading file.",
    "Unsupported file or audio format.",
    "Not enough memory or resources.",
    "A command issued was not supported by this object.",
};

}  // namespace

const char* AudioKit::errorString(int result) {
  if (result < 0 || result >= RESULT_COUNT) return "Unknown error.";
  return kErrorTexts[result];
}

}  // namespace Orvane
