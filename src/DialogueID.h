// Ids the game gives its dialogues, so that the answer (MSG_DIALOGUE_YES or MSG_DIALOGUE_NO with
// the key "ID") reaches the one who asked.
#pragma once

namespace Zelvo {

enum DialogueID : int {
  DID_CloudSync = 17,
};

}  // namespace Zelvo
