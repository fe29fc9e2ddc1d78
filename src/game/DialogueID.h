// Ids the game gives its dialogues, so that the answer (MSG_DIALOGUE_YES or MSG_DIALOGUE_NO with
// the key "ID") reaches the one who asked.
#pragma once

namespace Zelvo {

enum DialogueID : int {
  DID_Challenge = 11,
  DID_CloudSync = 17,
  // Whether results may be published to the social network, asked after the first like.
  DID_FacebookPublish = 19,
  // The tutorial's prompts that open the hint and the power-up overlays.
  DID_TutorialHints = 23,
  DID_TutorialPowerUp = 24,
  // The notice that a won level could not be stored yet.
  DID_ProgressNotSaved = 41,
};

}  // namespace Zelvo
