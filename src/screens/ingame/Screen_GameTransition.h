// The cover shown alone on the stack while the menus' memory is released before the demo content:
// it shows its layout for three transition-free updates, on the third unloads the menu character,
// the sound system and the menu atlases (when asked to), tells the game it is done, and from
// then on draws nothing until a navigation pops it.
#pragma once

#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"

namespace Zelvo {

class Screen_GameTransition : public QSScreen, public Orvane::MessageReceiver {
public:
  // The menus' character in the character manager.
  static const int kMenuCharacterId = 1000;
  static const int kDrawnSteps = 3;
  static const char* const kMenuAtlases[6];

  Screen_GameTransition();

  void enter() override;
  void exit() override {}
  void regainedTop() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  // "UnloadCharacters" = 1 asks for the unloading.
  void loadPropertyList(const Orvane::PropertyList& list) override;
  // Ignored: the player cannot leave the cover.
  void backKeyPressed() override {}
  bool messageRx(const Orvane::Message& /*message*/) override { return false; }

  bool mUnloadCharacters;
  // Transition-free updates so far; stops at kDrawnSteps.
  int mStepCounter;

private:
  void _unloadMenus();
};

}  // namespace Zelvo
