/*
 * Listens to the game's message category and replies to the query for database upgrade steps with
 * a count of 0. The reply is broadcast from inside messageRx, before the query's handling returns.
 */
#include "DatabaseAnswers.h"

#include "game/GameMessages.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"

namespace ZelvoTools {

DatabaseAnswers::DatabaseAnswers() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}

// Answered during the query, as the shell's bridge does.
bool DatabaseAnswers::messageRx(const Orvane::Message& message) {
  if (message.mId != Zelvo::MSG_QUERY_DB_UPDATE_STEPS) return false;
  Orvane::PropertyList count;
  count.setValueForKey(Zelvo::KEY_NUM_STEPS, Orvane::Property(0));
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_DB_UPDATE_STEPS, count));
  return false;
}

}  // namespace ZelvoTools
