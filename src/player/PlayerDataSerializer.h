// PlayerDataSerializer: the syncable part of the player's progress, mirrored in six maps, and its
// text records for the cloud key-value store. It loads the maps from the game database, writes
// each map as one text, and folds remote texts back in, writing every improvement of a known row
// back to the database. Entries only ever improve. Static members only; the maps live for the run.
//
// Remote texts come from other devices and may have been edited: records that do not parse or
// carry numbers out of range are skipped with a log line, stars are limited to 3.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Zelvo {

class PlayerDataSerializer {
public:
  PlayerDataSerializer() = delete;

  struct LevelPackInfo {
    bool unlocked = false;
  };

  struct LevelInfo {
    uint8_t stars = 0;
    bool unlocked = false;
    uint32_t timesFinished = 0;
    uint32_t bestScore = 0;
    std::string collectibleFound;  // "0" or empty for none

    // Folds one level's values in; true when anything improved.
    bool merge(uint8_t stars, bool unlocked, uint32_t timesFinished, uint32_t bestScore,
               const std::string& collectibleFound);
  };

  struct AchievementInfo {
    uint8_t progress = 0;  // 0..100 percent scaled to 0..255
  };

  struct CollectibleInfo {
    bool unlocked = false;
    bool viewed = false;
  };

  struct ChallengeInfo {
    bool completed = false;
  };

  // Each true when the database held something the maps did not.
  static bool initAndMergeLocalInfo();
  static bool initAndMergeLocalLevelPackInfo();
  static bool initAndMergeLocalLevelInfo();
  static bool initAndMergeLocalAchievementInfo();
  static bool initAndMergeLocalCollectibleInfo();

  static std::string serializeLevelPackInfo();
  static std::string serializeLevelInfo();
  static std::string serializeAchievementInfo();
  static std::string serializeCollectibleInfo();
  static std::string serializeChallengeInfo();
  static std::string serializeEvilObjectInfo();

  // Each true when a record added or improved an entry.
  static bool mergeRemoteInfo(const std::string& levelPackText, const std::string& levelText,
                              const std::string& achievementText, const std::string& collectibleText,
                              const std::string& challengeText, const std::string& evilObjectText);
  static bool deserializeAndMergeLevelPackInfo(const std::string& text);
  static bool deserializeAndMergeLevelInfo(const std::string& text);
  static bool deserializeAndMergeAchievementInfo(const std::string& text);
  static bool deserializeAndMergeCollectibleInfo(const std::string& text);
  static bool deserializeAndMergeChallengeInfo(const std::string& text);
  static bool deserializeAndMergeEvilObjectInfo(const std::string& text);

  // Write-back of one entry into its database row: only columns that improve, in one update;
  // nothing when the row is missing.
  static void _updateLocalLevelPackInfo(const std::string& name, const LevelPackInfo& info);
  static void _updateLocalLevelInfo(const std::string& name, const LevelInfo& info);
  static void _updateLocalAchievementInfo(const std::string& name, const AchievementInfo& info);
  static void _updateLocalCollectibleInfo(const std::string& name, const CollectibleInfo& info);
  static void _updateLocalChallengeInfo(unsigned int id, const ChallengeInfo& info);
  static void _updateLocalEvilObjectInfo(const std::string& name, const CollectibleInfo& info);

  static void resetAll();

  // PercentComplete (0..100) as progress, truncated; stray stored values stay inside 8 bits.
  static uint8_t _progressFromPercent(float percent);

  static std::map<std::string, LevelPackInfo> mLevelPackInfo;
  static std::map<std::string, LevelInfo> mLevelInfo;
  static std::map<std::string, AchievementInfo> mAchievementInfo;
  static std::map<std::string, CollectibleInfo> mCollectibleInfo;
  static std::map<unsigned int, ChallengeInfo> mChallengeInfo;
  static std::map<std::string, CollectibleInfo> mEvilObjectInfo;
};

}  // namespace Zelvo
