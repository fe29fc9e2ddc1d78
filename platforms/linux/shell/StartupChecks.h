// What the shell checks before anything is shown, so that a game that could not load its
// content or save the player's progress stops at once instead of running on. Each check
// returns false with a one-line reason.
#pragma once

#include <string>

#include "shell/DataFolderLock.h"

namespace ZelvoPlatform {

// The content folder holds Zelvo/ and every start-up file, each readable, and the shipped
// database decodes under its passphrase.
bool checkContent(const std::string& contentDir, std::string& error);
// Makes the data folder and takes its lock, then makes the user folders and checks that each
// can be written. Nothing is written before the lock is held.
bool openDataFolder(const std::string& dataDir, DataFolderLock& lock, std::string& error);

}  // namespace ZelvoPlatform
