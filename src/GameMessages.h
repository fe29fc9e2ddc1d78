// Ids of the broadcast messages the game-data layer and its navigation send (category 16).
#pragma once

namespace Zelvo {

enum : unsigned int { MSG_CATEGORY_GAME = 16 };

enum GameMessageId : int {
  MSG_ANALYTICS_EVENT = 1013,
  MSG_DIALOGUE_YES = 1015,
  MSG_DIALOGUE_NO = 1016,
  MSG_REGISTER_CLOUD_NOTIFICATIONS = 1034,
  MSG_HIDE_ADS = 1042,
  MSG_SYNC_PLAYER_DATA = 1043,
  MSG_LANGUAGE_CHANGED = 1078,
  MSG_PULL_CLOUD_PLAYER_DATA = 1093,
  MSG_QUERY_CLOUD_AVAILABLE = 1094,
  MSG_CLOUD_AVAILABILITY = 1095,
  MSG_MAP_LOCALIZED_VOICE = 1112,
  MSG_CLEAR_CLOUD_DATA = 1114,
};

}  // namespace Zelvo
