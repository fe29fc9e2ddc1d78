// The zelvo command line.
#pragma once

#include <string>

namespace ZelvoPlatform {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool verbose = false;  // the engine's debug lines too, which a release build keeps quiet
  int frames = -1;       // -1: until the window closes (headless: kDefaultHeadlessFrames)
  std::string screenshot;
  int widthPoints = 320;
  int heightPoints = 480;
  int scale = 2;
  bool scaleGiven = false;  // false: a window too big for the display drops to scale 1
  std::string contentDir;
  std::string dataDir;
  std::string device;  // a hardware model identifier; empty: the newest device
  bool seedGiven = false;
  unsigned seed = 0;    // replaces the time as the random seed
  std::string openURL;  // a link handed to the game once it has started, as the platform would
  std::string level;    // a level image to play at once, as the editor's test play does
  std::string meta;     // its meta file; empty: the one beside the image
  bool editor = false;  // opens the level editor's level browser instead of the title
  // A window's frames stepped by the headless run's clock, one fixed step each, not by the time
  // they take (tools that must repeat a run; no command-line option).
  bool steppedClock = false;
  // With the stepped clock: frames of uneven length, many longer than the frame loop takes in
  // one step, in a fixed cycle, as a window on a loaded machine gets them (no command-line option).
  bool unevenClock = false;
};

constexpr int kDefaultHeadlessFrames = 60;

// Parses argv; false with a one-line reason in error when an option is unknown or malformed.
bool parseCommandLine(int argc, const char* const* argv, Options& options, std::string& error);
const char* usageText();

}  // namespace ZelvoPlatform
