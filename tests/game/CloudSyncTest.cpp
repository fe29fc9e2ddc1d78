// The cloud sync against a recording store: availability, pulls that merge or ask, the prompt
// and its answers, pushes, clearing, change notifications and the shell's messages.
#include "player/CloudSync.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "MemoryKeyValueStore.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/MessageReceiver.h"
#include "game/ScreenTypes.h"
#include "SyncDataFixture.h"
#include "Text/TextManager.h"

using Zelvo::GameSettings;
using Zelvo::PlayerDataSerializer;

namespace ZelvoTest {
namespace {

// Stands in for the shell's message bridge: offers every message to the sync first and
// remembers what it answered.
class RecordingBridge : public Orvane::MessageReceiver {
public:
  explicit RecordingBridge(Zelvo::CloudSync& sync) : MessageReceiver(63), mSync(sync) {}
  bool messageRx(const Orvane::Message& message) override {
    // The sync gets the message before it is recorded, and its answer is returned unchanged, so a
    // message the sync consumes stops here and receivers registered later do not get it.
    const bool handled = mSync.messageRx(message);
    mSeen.push_back({message.mId, handled});
    if (message.mId == Zelvo::MSG_CLOUD_AVAILABILITY)
      mAvailability.push_back(message.mProperties["iCloudAvailable"].asBool());
    return handled;
  }
  Zelvo::CloudSync& mSync;
  std::vector<std::pair<int, bool> > mSeen;
  std::vector<bool> mAvailability;
};

// Registered after the bridge: sees only what the bridge left unhandled.
class LaterReceiver : public Orvane::MessageReceiver {
public:
  LaterReceiver() : MessageReceiver(63) {}
  bool messageRx(const Orvane::Message& message) override {
    mIds.push_back(message.mId);
    return false;
  }
  std::vector<int> mIds;
};

// One level record: the tests read L3 back with 2 stars, the first field, and a best score of 800,
// the fourth. The local database starts with 0 stars for L3, so a merge is easy to tell from no
// merge.
const char* const kRemoteLevels = "L3:2,U,1,800,0;";

class CloudSyncTest : public SyncDataTest {
protected:
  void SetUp() override {
    // The base fixture is set up first; the texts added after it are the ones the prompt test
    // expects to find in the dialogue.
    SyncDataTest::SetUp();
    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
    Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC]["CLOUD_SYNC_PROMPT_HEADER"] = "Cloud Sync";
    Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC]["CLOUD_SYNC_PROMPT_BODY"] = "Sync?";
  }

  // The main menu's announcement that the game data is ready.
  void gameLoaded() { send(Zelvo::MSG_SYNC_PLAYER_DATA); }

  static void send(int id, int dialogueId = -1) {
    Orvane::PropertyList list;
    // A negative id leaves the key out, as for messages that do not answer a dialogue.
    if (dialogueId >= 0) list.setValueForKey("ID", Orvane::Property(dialogueId));
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, list));
  }

  int dialoguesOnStack() {
    settle();
    int count = 0;
    for (unsigned int name : stackNames()) count += name == Zelvo::ST_Dialogue ? 1 : 0;
    return count;
  }

  // Gives the answer to the first message with this id. A test that sends the same id twice needs
  // another way to tell the two apart, such as LaterReceiver.
  bool wasHandled(int id) const {
    for (const auto& seen : mBridge.mSeen)
      if (seen.first == id) return seen.second;
    // Without this failure, a message that was not delivered would look like one the sync left
    // unhandled.
    ADD_FAILURE() << "message " << id << " never reached the bridge";
    return false;
  }

  std::vector<std::string> writes() const {
    std::vector<std::string> calls;
    // Keeps the writes and the final synchronize, and drops other calls such as "observe", so the
    // result can be compared directly with kPushOrder.
    for (const std::string& call : mStore.mCalls)
      if (call.compare(0, 4, "set ") == 0 || call == "synchronize") calls.push_back(call);
    return calls;
  }

  // The order of these members matters: the sync holds a pointer to the store and the bridge a
  // reference to the sync, so each is built after what it uses and destroyed before it.
  MemoryKeyValueStore mStore;
  Zelvo::CloudSync mSync{&mStore};
  RecordingBridge mBridge{mSync};
};

// A push writes all six texts and then synchronizes once. Vectors are compared element by element,
// so a changed order fails the tests as well.
const std::vector<std::string> kPushOrder = {
    "set LevelInfo",     "set LevelPackInfo",  "set CollectibleInfo", "set AchievementInfo",
    "set ChallengeInfo", "set EvilObjectInfo", "synchronize"};

TEST_F(CloudSyncTest, AvailabilityFollowsTheStoreAndIsAnsweredOnRequest) {
  mSync.initiCloudAvailability();
  EXPECT_TRUE(mSync.iCloudAvailable);
  // Finding the store also starts listening for its changes, which is the single call recorded
  // here.
  EXPECT_EQ(std::vector<std::string>{"observe"}, mStore.mCalls);
  send(Zelvo::MSG_QUERY_CLOUD_AVAILABLE);
  EXPECT_EQ(std::vector<bool>{true}, mBridge.mAvailability);
}

TEST_F(CloudSyncTest, WithoutTheStoreEveryOperationReturnsAtOnce) {
  mStore.mPresence = MemoryKeyValueStore::KV_NoStoreClass;
  mSync.initiCloudAvailability();
  EXPECT_FALSE(mSync.iCloudAvailable);
  // Progress is stored and sync is switched on, so a pull that went ahead by mistake would show up
  // as 2 stars for L3.
  mStore.putSyncTexts(kRemoteLevels, "", "", "", "", "");
  GameSettings::setCloudSyncSetting(true);
  gameLoaded();
  mSync.sendPlayerDataToCloud();
  mSync.clearCloudData();
  send(Zelvo::MSG_REGISTER_CLOUD_NOTIFICATIONS);
  mSync.unregisteriCloudNotifications();
  EXPECT_TRUE(mStore.mCalls.empty());
  EXPECT_EQ("0", level("L3", "Stars"));
  send(Zelvo::MSG_QUERY_CLOUD_AVAILABLE);
  EXPECT_EQ(std::vector<bool>{false}, mBridge.mAvailability);
}

TEST_F(CloudSyncTest, WithoutADefaultStorePullPushAndClearStopAtTheStore) {
  mStore.mPresence = MemoryKeyValueStore::KV_NoDefaultStore;
  mStore.putSyncTexts(kRemoteLevels, "", "", "", "", "");
  mSync.initiCloudAvailability();
  // The store class exists, so the sync reports itself available and starts observing; the missing
  // default store is noticed later, inside each operation.
  EXPECT_TRUE(mSync.iCloudAvailable);
  GameSettings::setCloudSyncSetting(true);
  // Fills the maps from the database, so that finding them empty after the clear means something.
  PlayerDataSerializer::initAndMergeLocalInfo();
  mSync.getRemotePlayerData();
  mSync.sendPlayerDataToCloud();
  EXPECT_EQ("0", level("L3", "Stars"));
  // The clear has already emptied the maps when it finds no store.
  mSync.clearCloudData();
  EXPECT_TRUE(PlayerDataSerializer::mLevelInfo.empty());
  EXPECT_EQ(std::vector<std::string>{"observe"}, mStore.mCalls);
}

TEST_F(CloudSyncTest, AStoreWithoutProgressNeitherMergesNorAsks) {
  mSync.initiCloudAvailability();
  gameLoaded();
  EXPECT_EQ(0, dialoguesOnStack());
  // The flag must stay unset when nothing was asked, or the prompt could not come once progress
  // does appear in the store.
  EXPECT_FALSE(GameSettings::hasPromptedForCloudSync());
  GameSettings::setCloudSyncSetting(true);
  mSync.getRemotePlayerData();
  EXPECT_TRUE(writes().empty());
}

TEST_F(CloudSyncTest, ThePromptIsShownOnceWithItsTexts) {
  // The prompt needs stored progress, sync switched off and no earlier prompt; the fixture
  // provides the last two.
  mStore.mValues["LevelInfo"] = kRemoteLevels;
  mSync.initiCloudAvailability();
  gameLoaded();
  EXPECT_TRUE(wasHandled(Zelvo::MSG_SYNC_PLAYER_DATA));
  ASSERT_EQ(1, dialoguesOnStack());
  const Orvane::PropertyList& prompt = topProperties();
  EXPECT_EQ(0, prompt["DialogueType"].asInt());
  EXPECT_EQ("Cloud Sync", prompt["Header"].asString());
  EXPECT_EQ("Sync?", prompt["Body"].asString());
  // The sync recognises the answer by this id: a yes or no is taken as its own only when it
  // carries 17.
  EXPECT_EQ(17, prompt["ID"].asInt());
  EXPECT_TRUE(GameSettings::hasPromptedForCloudSync());
  // Asking is not merging.
  EXPECT_EQ("0", level("L3", "Stars"));

  // The flag set by the first prompt holds back a second one, although sync is still off and the
  // store still has progress.
  mSync.getRemotePlayerData();
  EXPECT_EQ(1, dialoguesOnStack());
}

TEST_F(CloudSyncTest, APromptHeldBackByATransitionComesOnTheNextPull) {
  mStore.mValues["LevelInfo"] = kRemoteLevels;
  mSync.initiCloudAvailability();
  Orvane::ScreenManager::pushScreen(Zelvo::ST_MainMenu);
  // The half-second transition is still running when the game reports that it has loaded, so the
  // dialogue cannot be pushed and the flag stays unset for a later try.
  Orvane::ScreenManager::commitScreenChanges(1, 0.5f);
  ASSERT_TRUE(Orvane::ScreenManager::isTransitioning());
  gameLoaded();
  EXPECT_FALSE(GameSettings::hasPromptedForCloudSync());
  EXPECT_EQ(0, dialoguesOnStack());

  send(Zelvo::MSG_PULL_CLOUD_PLAYER_DATA);  // sync is off: this message does not pull
  EXPECT_EQ(0, dialoguesOnStack());
  // A change from elsewhere does pull with sync off, since the game has loaded, and this time the
  // prompt gets through.
  mStore.changeElsewhere("LevelPackInfo", "LP_TWO:U;");
  EXPECT_EQ(1, dialoguesOnStack());
  EXPECT_TRUE(GameSettings::hasPromptedForCloudSync());
}

TEST_F(CloudSyncTest, AnsweringYesMergesAtOnce) {
  mStore.mValues["LevelInfo"] = kRemoteLevels;
  mSync.initiCloudAvailability();
  gameLoaded();
  EXPECT_EQ(1, dialoguesOnStack());
  // Registered after the bridge, so it receives the answer with id 16, which the sync leaves
  // alone, but not the one with id 17.
  LaterReceiver later;
  send(Zelvo::MSG_DIALOGUE_YES, 16);  // another dialogue's answer
  EXPECT_FALSE(GameSettings::getCloudSyncSetting());
  send(Zelvo::MSG_DIALOGUE_YES, 17);
  EXPECT_TRUE(GameSettings::getCloudSyncSetting());
  EXPECT_EQ("2", level("L3", "Stars"));
  EXPECT_EQ("800", level("L3", "BestScore"));
  EXPECT_EQ(std::vector<int>{Zelvo::MSG_DIALOGUE_YES}, later.mIds);  // the answer to 17 was consumed
  // The merge found nothing the database lacked beyond it, so nothing is sent back.
  EXPECT_TRUE(writes().empty());
}

TEST_F(CloudSyncTest, AnsweringNoLeavesTheDatabaseAlone) {
  mStore.mValues["LevelInfo"] = kRemoteLevels;
  // Sync starts switched on, so that the refusal has something to switch off.
  GameSettings::setCloudSyncSetting(true);
  mSync.initiCloudAvailability();
  send(Zelvo::MSG_DIALOGUE_NO, 17);
  EXPECT_TRUE(wasHandled(Zelvo::MSG_DIALOGUE_NO));
  EXPECT_FALSE(GameSettings::getCloudSyncSetting());
  send(Zelvo::MSG_PULL_CLOUD_PLAYER_DATA);
  EXPECT_FALSE(wasHandled(Zelvo::MSG_PULL_CLOUD_PLAYER_DATA));
  EXPECT_EQ("0", level("L3", "Stars"));
}

TEST_F(CloudSyncTest, OnlyProgressBeyondTheMapsIsPushed) {
  GameSettings::setCloudSyncSetting(true);
  mSync.initiCloudAvailability();
  // The store holds one challenge and five empty texts, so the pull has something to merge even
  // though the database adds nothing new.
  mStore.putSyncTexts("", "", "", "", "9:C;", "");
  gameLoaded();
  // The merge changed the maps, but they already held all of the database: nothing to send.
  EXPECT_TRUE(writes().empty());

  // A level won since, then a change from elsewhere: the merge is followed by a whole push.
  exec("UPDATE LevelInfo SET Stars=3 WHERE Name='L4'");
  // The pull that follows merges the remote challenge and picks up the new stars of L4. Because
  // the database was ahead of the maps, all six texts go out and not just the changed one.
  mStore.changeElsewhere("ChallengeInfo", "9:C;10:C;");
  EXPECT_EQ(kPushOrder, writes());
  EXPECT_EQ("9:C;10:C;", mStore.mValues["ChallengeInfo"]);
  EXPECT_EQ(PlayerDataSerializer::serializeLevelInfo(), mStore.mValues["LevelInfo"]);
  EXPECT_NE(std::string::npos, mStore.mValues["LevelInfo"].find("L4:3,"));
  // A kind of progress with no entries is still written, as an empty text.
  EXPECT_EQ("", mStore.mValues["EvilObjectInfo"]);

  // Nothing new in the database: entering the background sends nothing.
  mStore.mCalls.clear();
  // The previous push brought the maps level with the database, so the comparison finds nothing to
  // send. The changed stars of L3 below make the same call push again.
  mSync.updateLocalPlayerDataAndSendToCloud();
  EXPECT_TRUE(writes().empty());
  exec("UPDATE LevelInfo SET Stars=2 WHERE Name='L3'");
  mSync.updateLocalPlayerDataAndSendToCloud();
  EXPECT_EQ(kPushOrder, writes());
  // With sync off nothing leaves the device.
  mStore.mCalls.clear();
  GameSettings::setCloudSyncSetting(false);
  exec("UPDATE LevelInfo SET Stars=3 WHERE Name='L3'");
  mSync.updateLocalPlayerDataAndSendToCloud();
  EXPECT_TRUE(writes().empty());
}

TEST_F(CloudSyncTest, APushMergesWhatIsStoredBeforeReplacingIt) {
  GameSettings::setCloudSyncSetting(true);
  mSync.initiCloudAvailability();
  // A push sends the maps, so they have to be filled from the database first.
  PlayerDataSerializer::initAndMergeLocalInfo();
  mStore.mValues["LevelInfo"] = "FROM_ELSEWHERE:3,U,1,10,0;";
  mSync.sendPlayerDataToCloud();
  // The stored text is read and merged before it is overwritten. A plain overwrite would lose the
  // progress another device had put there; here both its level and the local L1 end up in the same
  // text.
  EXPECT_NE(std::string::npos, mStore.mValues["LevelInfo"].find("FROM_ELSEWHERE:3,U,1,10,0;"));
  EXPECT_NE(std::string::npos, mStore.mValues["LevelInfo"].find("L1:3,U,"));
}

TEST_F(CloudSyncTest, ClearingWritesSixEmptyTextsThatStillCountAsStored) {
  GameSettings::setCloudSyncSetting(true);
  mSync.initiCloudAvailability();
  gameLoaded();
  // Pushes directly, because loading the game sends nothing when the maps already hold the
  // database's progress. The assertion after it makes sure there is something to clear.
  mSync.sendPlayerDataToCloud();
  ASSERT_FALSE(mStore.mValues["LevelInfo"].empty());

  mStore.mCalls.clear();
  send(Zelvo::MSG_CLEAR_CLOUD_DATA);
  // The sync acts on the request but reports it as unhandled, so later receivers get it too.
  EXPECT_FALSE(wasHandled(Zelvo::MSG_CLEAR_CLOUD_DATA));
  EXPECT_EQ(kPushOrder, writes());
  for (const auto& value : mStore.mValues) EXPECT_EQ("", value.second) << value.first;
  EXPECT_TRUE(PlayerDataSerializer::mLevelInfo.empty());

  // Six empty values merge nothing; with sync off and never asked, they bring the prompt.
  mSync.getRemotePlayerData();
  EXPECT_TRUE(PlayerDataSerializer::mLevelInfo.empty());
  GameSettings::setCloudSyncSetting(false);
  mSync.getRemotePlayerData();
  EXPECT_EQ(1, dialoguesOnStack());
  EXPECT_EQ("3", level("L1", "Stars"));  // the database keeps its progress
}

TEST_F(CloudSyncTest, ChangesElsewhereArePulledOnlyOnceTheGameHasLoaded) {
  GameSettings::setCloudSyncSetting(true);
  mSync.initiCloudAvailability();
  // The notification comes too early and is dropped, but the text stays in the store, so the pull
  // made when the game has loaded still finds it.
  mStore.changeElsewhere("LevelInfo", kRemoteLevels);
  EXPECT_EQ("0", level("L3", "Stars"));
  gameLoaded();
  EXPECT_EQ("2", level("L3", "Stars"));
  mStore.changeElsewhere("LevelInfo", "L4:1,U,1,100,0;");
  EXPECT_EQ("1", level("L4", "Stars"));

  // Entering the background stops listening; re-registering listens again.
  mSync.unregisteriCloudNotifications();
  mStore.changeElsewhere("LevelInfo", "L4:3,U,1,100,0;");
  EXPECT_EQ("1", level("L4", "Stars"));
  send(Zelvo::MSG_REGISTER_CLOUD_NOTIFICATIONS);
  EXPECT_TRUE(wasHandled(Zelvo::MSG_REGISTER_CLOUD_NOTIFICATIONS));
  // The store already holds this text from the unheard change; calling this again raises a
  // notification that the sync can hear now.
  mStore.changeElsewhere("LevelInfo", "L4:3,U,1,100,0;");
  EXPECT_EQ("3", level("L4", "Stars"));
}

TEST_F(CloudSyncTest, ANotificationAfterTheSyncIsGoneReachesNobody) {
  // This store is declared outside the inner block so that it outlives the sync and can still send
  // a notification after the sync is destroyed. The destructor has to stop listening, or the store
  // would call into an object that no longer exists.
  MemoryKeyValueStore store;
  {
    Zelvo::CloudSync sync(&store);
    sync.initiCloudAvailability();
    // Set by hand, so that the check for a loaded game cannot be what keeps the change from being
    // pulled.
    sync.gameHasLoaded = true;
  }
  GameSettings::setCloudSyncSetting(true);
  store.changeElsewhere("LevelInfo", kRemoteLevels);
  EXPECT_EQ("0", level("L3", "Stars"));
}

}  // namespace
}  // namespace ZelvoTest
