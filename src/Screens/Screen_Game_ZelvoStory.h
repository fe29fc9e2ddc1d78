// The in-game screen the factory makes for 513: the abstract in-game screen with the storyline's
// ends of a level. A lost level is tried again once the loss has sunk in (at once in a bonus
// level); a won one plays its jingle and fades the music. The storyline character joins here.
#pragma once

#include "Screens/Screen_Game.h"

namespace Zelvo {

class Screen_Game_ZelvoStory : public Screen_Game {
public:
  Screen_Game_ZelvoStory();

  // The win jingle of the won state has been started.
  bool mWinJinglePlayed;

protected:
  void _finalLoadStep() override;
  void _updateLostState() override;
  void _updateWonState() override;

private:
  // The lost level starts again and the shell hears that the level screen shows anew.
  void _replayAfterLoss();
};

}  // namespace Zelvo
