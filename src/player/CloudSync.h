// CloudSync: mirrors the player's progress to the cloud key-value store and merges what other
// devices wrote there: availability, pull and merge, the one-time sync prompt, push, clear and
// change notifications. The shell owns it together with the store (which it only borrows) and
// calls it from its message bridge and lifecycle handlers; the records are PlayerDataSerializer's.
#pragma once

#include "player/CloudKeyValueStore.h"
#include "Containers/SharedPtr.h"
#include "ScreenManagement/Message.h"

namespace Zelvo {

class CloudSync {
public:
  explicit CloudSync(CloudKeyValueStore* store);
  ~CloudSync();
  CloudSync(const CloudSync&) = delete;
  CloudSync& operator=(const CloudSync&) = delete;

  void initiCloudAvailability();
  void initLocalPlayerData();
  void registeriCloudNotifications();
  void unregisteriCloudNotifications();
  // The store's change notification.
  void remotePlayerDataChanged(void* unused);
  void getRemotePlayerData();
  void updateLocalPlayerDataAndSendToCloud();
  void sendPlayerDataToCloud();
  void clearCloudData();

  // The shell's message bridge offers every message here; true when it is consumed.
  bool messageRx(const Orvane::Message& message);

  bool iCloudAvailable;
  bool gameHasLoaded;

private:
  void _showSyncPrompt();
  void _writeSerializedMaps();
  static bool _asksAboutSync(const Orvane::Message& message);

  CloudKeyValueStore* mStore;
  // Points at this object; cleared on destruction so a late notification reaches nobody.
  Orvane::SharedPtr<CloudSync*> mSelf;
};

}  // namespace Zelvo
