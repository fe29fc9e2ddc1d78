// screenrun's --voice mode: the voice-line controller over the loopback audio kit and a game
// database made from the content's SQL, asked for one line; prints when each line of the chain
// starts and each state change it reports.
#pragma once

#include <string>

namespace ZelvoTools {

// The game database made in memory from the content's schema and data, so that nothing a screen
// writes outlives the run; false, with one line, when it cannot be made.
bool openContentGameDatabase(const std::string& content);

// The exit status: 0, or 1 when the database or the sounds could not be set up.
int runVoice(const std::string& content, const std::string& line, int frames);

}  // namespace ZelvoTools
