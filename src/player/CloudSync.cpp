/*
 * Moves progress between PlayerDataSerializer's maps and six string values in the cloud store. A
 * pull reads the texts and, with syncing switched on, merges them; a push pulls first and then
 * overwrites each value with the maps' text. messageRx turns game messages and the prompt's answer
 * into these calls, and the store's observer triggers a pull once the game has loaded.
 * initiCloudAvailability has to run first, because until then iCloudAvailable is false and pulls,
 * pushes and clearing return at once.
 */
#include "player/CloudSync.h"

#include <string>

#include "Containers/GuardedMemberCallback.h"
#include "game/DialogueID.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "player/PlayerDataSerializer.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "Text/TextManager.h"
#include "Utilities/PropertyList.h"

namespace Zelvo {

namespace {

typedef PlayerDataSerializer PDS;

// The store's keys in the order they are read and written, each with its map's text.
enum SyncKey {
  SK_Level,
  SK_LevelPack,
  SK_Collectible,
  SK_Achievement,
  SK_Challenge,
  SK_EvilObject,
  SK_Count
};

struct SyncEntry {
  const char* key;
  std::string (*serialize)();
};

// Rows must stay in SyncKey order: getRemotePlayerData fills its texts by row and picks them out
// by SyncKey, so swapped rows would merge one category's text as another's.
const SyncEntry kSyncEntries[SK_Count] = {
    {"LevelInfo", &PDS::serializeLevelInfo},
    {"LevelPackInfo", &PDS::serializeLevelPackInfo},
    {"CollectibleInfo", &PDS::serializeCollectibleInfo},
    {"AchievementInfo", &PDS::serializeAchievementInfo},
    {"ChallengeInfo", &PDS::serializeChallengeInfo},
    {"EvilObjectInfo", &PDS::serializeEvilObjectInfo},
};

const int kYesNoDialogue = 0;

}  // namespace

CloudSync::CloudSync(CloudKeyValueStore* store)
    : iCloudAvailable(false), gameHasLoaded(false), mStore(store), mSelf(new CloudSync*(this)) {}

CloudSync::~CloudSync() {
  *mSelf = nullptr;
}

void CloudSync::initiCloudAvailability() {
  // True implies that mStore is not null; the other methods rely on that and test the flag alone.
  iCloudAvailable = mStore != nullptr && mStore->storeClassExists();
  if (iCloudAvailable) registeriCloudNotifications();
}

void CloudSync::initLocalPlayerData() {
  PDS::initAndMergeLocalInfo();
}

void CloudSync::registeriCloudNotifications() {
  if (!iCloudAvailable) return;
  mStore->addChangeObserver(
      Orvane::GuardedMemberCallback<CloudSync>::create(mSelf, &CloudSync::remotePlayerDataChanged));
}

void CloudSync::unregisteriCloudNotifications() {
  if (iCloudAvailable) mStore->removeChangeObserver();
}

void CloudSync::remotePlayerDataChanged(void*) {
  // Before the load the maps lack the local rows, and a merge would take known records for new
  // ones.
  if (gameHasLoaded) getRemotePlayerData();
}

void CloudSync::getRemotePlayerData() {
  if (!iCloudAvailable || !mStore->hasDefaultStore()) return;
  std::string texts[SK_Count];
  bool anyStored = false;
  // The read stands left of the ||, so it runs for all keys even after one was found; a key never
  // written leaves its text empty.
  for (int i = 0; i < SK_Count; ++i)
    anyStored = mStore->stringForKey(kSyncEntries[i].key, texts[i]) || anyStored;
  // A store that holds no progress neither merges nor asks.
  if (!anyStored) return;
  if (GameSettings::getCloudSyncSetting()) {
    if (PDS::mergeRemoteInfo(texts[SK_LevelPack], texts[SK_Level], texts[SK_Achievement],
                             texts[SK_Collectible], texts[SK_Challenge], texts[SK_EvilObject]))
      updateLocalPlayerDataAndSendToCloud();
    return;
  }
  // Offered again on a later pull when a transition holds it back now.
  if (!GameSettings::hasPromptedForCloudSync() && !Orvane::ScreenManager::isTransitioning())
    _showSyncPrompt();
}

void CloudSync::updateLocalPlayerDataAndSendToCloud() {
  // The setting is tested first, so with syncing off the database is not reread; with it on, a
  // push follows only if the rows added something to the maps.
  if (GameSettings::getCloudSyncSetting() && PDS::initAndMergeLocalInfo()) sendPlayerDataToCloud();
}

void CloudSync::sendPlayerDataToCloud() {
  if (!iCloudAvailable) return;
  // What is stored is merged first: the push replaces each value whole.
  getRemotePlayerData();
  _writeSerializedMaps();
}

void CloudSync::clearCloudData() {
  if (!iCloudAvailable) return;
  // The emptied maps serialise to empty texts, which overwrite the stored values; the keys
  // themselves stay.
  PDS::resetAll();
  _writeSerializedMaps();
}

void CloudSync::_writeSerializedMaps() {
  if (!mStore->hasDefaultStore()) return;
  for (const SyncEntry& entry : kSyncEntries) mStore->setStringForKey(entry.serialize(), entry.key);
  mStore->synchronize();
}

void CloudSync::_showSyncPrompt() {
  Orvane::PropertyList list;
  list.setValueForKey("DialogueType", Orvane::Property(kYesNoDialogue));
  list.setValueForKey("Header", Orvane::Property(Orvane::TextManager::getString("CLOUD_SYNC_PROMPT_HEADER")));
  list.setValueForKey("Body", Orvane::Property(Orvane::TextManager::getString("CLOUD_SYNC_PROMPT_BODY")));
  list.setValueForKey("ID", Orvane::Property(static_cast<int>(DID_CloudSync)));
  Orvane::ScreenManager::pushScreen(ST_Dialogue, list);
  Orvane::ScreenManager::commitScreenChanges();
  // Set as soon as the question is shown, whatever the answer, so it is asked once.
  GameSettings::setPromptedForCloudSync(true);
}

bool CloudSync::_asksAboutSync(const Orvane::Message& message) {
  const Orvane::Property* id = message.mProperties.getValueForKey("ID");
  // Answers to other dialogues arrive as the same messages; the ID tells them apart, and an answer
  // without one is not consumed.
  return id != nullptr && id->asInt() == DID_CloudSync;
}

bool CloudSync::messageRx(const Orvane::Message& message) {
  switch (message.mId) {
    case MSG_SYNC_PLAYER_DATA:
      gameHasLoaded = true;
      initLocalPlayerData();
      getRemotePlayerData();
      return true;
    case MSG_REGISTER_CLOUD_NOTIFICATIONS:
      registeriCloudNotifications();
      return true;
    case MSG_PULL_CLOUD_PLAYER_DATA:
      // Tested here although the pull tests it too: with syncing off, the pull could open the
      // prompt.
      if (GameSettings::getCloudSyncSetting()) getRemotePlayerData();
      return false;
    case MSG_QUERY_CLOUD_AVAILABLE: {
      Orvane::PropertyList answer;
      answer.setValueForKey("iCloudAvailable", Orvane::Property(iCloudAvailable ? 1 : 0));
      Orvane::BroadcastManager::getInstancePtr()->messageTx(
          Orvane::Message(MSG_CATEGORY_GAME, MSG_CLOUD_AVAILABILITY, answer));
      return false;
    }
    case MSG_CLEAR_CLOUD_DATA:
      clearCloudData();
      return false;
    case MSG_DIALOGUE_YES:
      if (!_asksAboutSync(message)) return false;
      // Must precede the pull, which merges only while the setting is on.
      GameSettings::setCloudSyncSetting(true);
      getRemotePlayerData();
      return true;
    case MSG_DIALOGUE_NO:
      if (!_asksAboutSync(message)) return false;
      GameSettings::setCloudSyncSetting(false);
      return true;
    default:
      return false;
  }
}

}  // namespace Zelvo
