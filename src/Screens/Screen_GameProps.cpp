#include "GameSettings.h"
#include "Screens/Screen_Game.h"

// The try's power-up flags as the overlays above the level read and set them.
namespace Zelvo {

void Screen_Game::setPropsHasUseAtIndex(int kind) {
  if (kind >= 0 && kind < PROPS_KINDS) mPropsHasUse[kind] = true;
}

bool Screen_Game::isPropsHasUseAtIndex(int kind) const {
  return kind >= 1 && kind < PROPS_KINDS && mPropsHasUse[kind];
}

bool Screen_Game::isPropsUnlockedAtIndex(int kind) const {
  return kind >= 2 && kind < PROPS_KINDS && mPropsUnlocked[kind];
}

void Screen_Game::showCutinAnimaiton(std::vector<ZC::PropsType> kinds) {
  mCutinKinds = kinds;
}

void Screen_Game::showFreeButton() {
  _setWidgetVisible(W_Hints, false);
  _setWidgetVisible(W_FreeHint, true);
  _setWidgetEnabled(W_FreeHint, true);
}

void Screen_Game::showTutorial(int type) {
  mTutorialType = type;
}

}  // namespace Zelvo
