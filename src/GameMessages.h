// Ids of the broadcast messages the game-data layer and its navigation send (category 16).
#pragma once

namespace Zelvo {

enum : unsigned int { MSG_CATEGORY_GAME = 16 };

enum GameMessageId : int {
  MSG_ANALYTICS_EVENT = 1013,
  MSG_HIDE_ADS = 1042,
  MSG_LANGUAGE_CHANGED = 1078,
  MSG_MAP_LOCALIZED_VOICE = 1112,
};

}  // namespace Zelvo
