// Until the game has its title screen, start-up's push of the title finds this blank screen, so
// the game starts on an empty stack top instead of a failed load. Its loader is asked after the
// game's, so the game's own title screen replaces it as soon as the game makes one.
#pragma once

#include "shell/BlankScreen.h"

namespace ZelvoPlatform {

class TitleScreenStandIn : public BlankScreen {
public:
  static constexpr unsigned int kLoaderPriority = 90;

  TitleScreenStandIn();
  // A screen loader callback: fills the record's screen for the title's id only.
  static void screenFromName(void* parameters);
};

}  // namespace ZelvoPlatform
