// Navigation between the game's screens. Static functions only: each queues pops and pushes of
// screen-type ids on Orvane::ScreenManager and commits them at once or behind the default fade,
// so nothing changes before the stack's next update. This holds the operations the game-data
// layer calls (chapter and level select, the game screen, the pack intro film, the main menu).
#pragma once

#include "ScreenTypes.h"
#include "Utilities/PropertyList.h"

namespace Zelvo {

class ScreenSettings {
public:
  static void goMainMenu(bool firstLoad);
  // Adds "DollyToPackIndex" when the puppet show is on the stack.
  static void goChapterSelect(bool unused, Orvane::PropertyList props);
  static void goLevelSelect(bool unused);
  // Pops back to the game screen, pushing it with props when it is not on the stack.
  static void goGame(Orvane::PropertyList props);
  // Plays the intro film of a pack when there is one, else goes on at once (maybe after return).
  static void goPreoff(int packIndex, ScreenTypes nextScreen, ScreenTypes unused);

  // Queues pops down to the screen id; pushes it with props when it was not there. True when the
  // screen was already on the stack. Commits nothing.
  static bool _popToRevealScreen(ScreenTypes id, Orvane::PropertyList props);
  static void popToRevealScreen(ScreenTypes id, Orvane::PropertyList props);
  // Keeps the menu background beneath the menu screen id.
  static void _goMenuScreen(ScreenTypes id, bool unused, Orvane::PropertyList props);
  // Commits behind the engine's fade (id 1), optionally with the "LOADING" caption.
  static void _fadeCommitScreen(bool withLoadingText);
  static void _setDefaultTransitionProperties(Orvane::PropertyList& list, bool withLoadingText);
  // File-exists completion of the film check; receives FileManager::FileExistsCallbackParameters.
  static void _payoffFileExists(void* record);
};

}  // namespace Zelvo
