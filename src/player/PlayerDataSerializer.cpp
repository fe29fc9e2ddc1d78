/*
 * Keeps the player's progress in static maps and merges two sources into them: rows of the game
 * database and texts pulled from the cloud. Both go through the same fold functions, which raise
 * numbers and switch flags on but do not lower them. Remote texts are split into records, checked,
 * folded and written back to the database within one transaction; the serialize methods turn the
 * maps into the same text format. The local load should precede a remote merge, because four of
 * the six categories write back only records of entries already known.
 */
#include "player/PlayerDataSerializer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "game/SharedConstants.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

// Challenges are keyed by number, the others by name; evil objects share the collectibles' record
// type and text form.
std::map<std::string, PlayerDataSerializer::LevelPackInfo> PlayerDataSerializer::mLevelPackInfo;
std::map<std::string, PlayerDataSerializer::LevelInfo> PlayerDataSerializer::mLevelInfo;
std::map<std::string, PlayerDataSerializer::AchievementInfo> PlayerDataSerializer::mAchievementInfo;
std::map<std::string, PlayerDataSerializer::CollectibleInfo> PlayerDataSerializer::mCollectibleInfo;
std::map<unsigned int, PlayerDataSerializer::ChallengeInfo> PlayerDataSerializer::mChallengeInfo;
std::map<std::string, PlayerDataSerializer::CollectibleInfo> PlayerDataSerializer::mEvilObjectInfo;

namespace {

using Orvane::StringHelper;
typedef PlayerDataSerializer PDS;

const char* const kPlayerDataSerializerTag = "ZDL";
const unsigned int kMaxStars = 3;

// ---- Folding one value into an entry: shared by the database load and the remote merge ----

bool switchOn(bool& flag, bool wanted) {
  // Flags go from off to on, not back: a wanted value of false leaves the flag as it is. True only
  // when this call changed it.
  if (!wanted || flag) return false;
  flag = true;
  return true;
}

bool foldPack(PDS::LevelPackInfo& entry, const PDS::LevelPackInfo& record) {
  return switchOn(entry.unlocked, record.unlocked);
}

bool foldLevel(PDS::LevelInfo& entry, const PDS::LevelInfo& record) {
  return entry.merge(record.stars, record.unlocked, record.timesFinished, record.bestScore,
                     record.collectibleFound);
}

bool foldAchievement(PDS::AchievementInfo& entry, const PDS::AchievementInfo& record) {
  if (record.progress <= entry.progress) return false;
  entry.progress = record.progress;
  return true;
}

bool foldCollectible(PDS::CollectibleInfo& entry, const PDS::CollectibleInfo& record) {
  // Two separate steps, because joining the calls with || would skip the second flag when the
  // first one changed.
  const bool unlocked = switchOn(entry.unlocked, record.unlocked);
  const bool viewed = switchOn(entry.viewed, record.viewed);
  return unlocked || viewed;
}

bool foldChallenge(PDS::ChallengeInfo& entry, const PDS::ChallengeInfo& record) {
  return switchOn(entry.completed, record.completed);
}

// ---- Loading from the game database ----

template <class Value>
bool foldLocal(std::map<std::string, Value>& map, const std::string& key, const Value& value,
               bool (*fold)(Value&, const Value&)) {
  // emplace leaves an existing entry alone, and only then is the value folded in. A row new to the
  // map counts as a change, so loading a row for the first time gives true and loading the same
  // row again gives false.
  const auto inserted = map.emplace(key, value);
  return inserted.second || fold(inserted.first->second, value);
}

// ---- Reading remote records ----

enum RecordCheck { RC_Good, RC_Clamped, RC_Bad };

// "%i" reading: optional sign, 0x for hexadecimal, a leading 0 for octal; text that does not
// start with a number reads 0. False when the number does not fit 32 bits.
bool readNumber(const std::string& text, int& value) {
  // strtoll sets errno on overflow but does not clear it, so an old ERANGE would make a good
  // number fail.
  errno = 0;
  char* end = nullptr;
  // Base 0 gives the forms above: "010" reads 8, "0x1F" reads 31 and "12abc" reads 12. Reading as
  // long long lets 2147483648 be seen and refused instead of wrapping; value is then left alone.
  const long long number = std::strtoll(text.c_str(), &end, 0);
  if (errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

bool readCount(const std::string& text, uint32_t& value) {
  int number = 0;
  // Negative numbers are refused before the cast, which would turn -1 into 4294967295.
  if (!readNumber(text, number) || number < 0) return false;
  value = static_cast<uint32_t>(number);
  return true;
}

// Flags are read by position; only the exact upper-case letter sets one.
bool flagAt(const std::string& fields, size_t position, char letter) {
  return position < fields.size() && fields[position] == letter;
}

bool readNameKey(const std::string& text, std::string& key) {
  key = text;
  return !key.empty();
}

bool readChallengeKey(const std::string& text, unsigned int& key) {
  int number = 0;
  if (!readNumber(text, number) || number < 0) return false;
  key = static_cast<unsigned int>(number);
  return true;
}

RecordCheck readPackFields(const std::string& fields, PDS::LevelPackInfo& info) {
  info.unlocked = flagAt(fields, 0, 'U');
  return RC_Good;
}

RecordCheck readLevelFields(const std::string& fields, PDS::LevelInfo& info) {
  // The order is the one levelText writes: stars, unlock flag, times finished, best score,
  // collectible. "3,U,12,4500,1" gives 3 stars, unlocked, 12, 4500 and "1".
  const std::vector<std::string> parts = StringHelper::split(fields, ',');
  info = PDS::LevelInfo();
  if (parts.size() < 4) return RC_Good;  // counts as nothing achieved
  int stars = 0;
  if (!readNumber(parts[0], stars) || stars < 0 || !readCount(parts[2], info.timesFinished) ||
      !readCount(parts[3], info.bestScore))
    return RC_Bad;
  const bool clamped = static_cast<unsigned int>(stars) > kMaxStars;
  // Too many stars are cut to the limit and the rest of the record is kept: "7,U,2,900,0" becomes
  // 3 stars with RC_Clamped. Negative stars or bad counts have already rejected the whole record.
  info.stars = static_cast<uint8_t>(clamped ? kMaxStars : stars);
  info.unlocked = flagAt(parts[1], 0, 'U');
  // The fifth field is optional, as levelText ends in a bare comma when the collectible text is
  // empty.
  if (parts.size() >= 5) info.collectibleFound = parts[4];
  return clamped ? RC_Clamped : RC_Good;
}

RecordCheck readAchievementFields(const std::string& fields, PDS::AchievementInfo& info) {
  int progress = 0;
  // Progress above 255 is refused, not cut like stars; the cast to 8 bits would wrap 256 to 0.
  if (!readNumber(fields, progress) || progress < 0 || progress > 255) return RC_Bad;
  info.progress = static_cast<uint8_t>(progress);
  return RC_Good;
}

RecordCheck readCollectibleFields(const std::string& fields, PDS::CollectibleInfo& info) {
  // Position decides, not just the letter: "Uv" is unlocked but not viewed, while "VU" sets
  // neither.
  info.unlocked = flagAt(fields, 0, 'U');
  info.viewed = flagAt(fields, 1, 'V');
  return RC_Good;
}

RecordCheck readChallengeFields(const std::string& fields, PDS::ChallengeInfo& info) {
  info.completed = flagAt(fields, 0, 'C');
  return RC_Good;
}

// How one category's records are read, folded in and written back.
template <class Key, class Value>
struct RecordKind {
  const char* category;
  std::map<Key, Value>& map;
  bool (*readKey)(const std::string&, Key&);
  RecordCheck (*readFields)(const std::string&, Value&);
  bool (*fold)(Value&, const Value&);
  void (*writeBack)(const Key&, const Value&);
  // Write the merged entry for every record, new keys included; otherwise only improvements of
  // entries that were already known, with the record's values.
  bool writeEveryRecord;
};

// Reads the text as key:fields records separated by ';'. A bad record is counted and passed over
// without stopping the others. True means that the map gained or improved an entry, whether or not
// the database was written.
template <class Key, class Value>
bool mergeRecords(const std::string& text, const RecordKind<Key, Value>& kind) {
  bool changed = false;
  int skipped = 0;
  int clamped = 0;
  for (const std::string& piece : StringHelper::split(text, ';')) {
    const std::vector<std::string> parts = StringHelper::split(piece, ':');
    Key key;
    Value record;
    RecordCheck check = RC_Bad;
    // Exactly two parts are expected, and readFields runs only once the key is accepted; otherwise
    // the check stays RC_Bad.
    if (parts.size() == 2 && kind.readKey(parts[0], key)) check = kind.readFields(parts[1], record);
    if (check == RC_Bad) {
      ++skipped;
      continue;
    }
    if (check == RC_Clamped) ++clamped;
    const auto inserted = kind.map.emplace(key, record);
    const bool isNew = inserted.second;
    const bool improved = isNew || kind.fold(inserted.first->second, record);
    changed = changed || improved;
    // With writeEveryRecord even a record that lost is answered by a write: an entry at 200 and a
    // record at 120 write 200. Without it, a new key stays in the map only.
    if (kind.writeEveryRecord)
      kind.writeBack(key, inserted.first->second);
    else if (improved && !isNew)
      kind.writeBack(key, record);
  }
  if (skipped > 0 || clamped > 0)
    Orvane::Logger::printf(kPlayerDataSerializerTag, Orvane::Logger::WARN,
                           "%s from the cloud: %d record(s) malformed or out of range skipped, %d limited\n",
                           kind.category, skipped, clamped);
  return changed;
}

void writePack(const std::string& key, const PDS::LevelPackInfo& info) {
  PDS::_updateLocalLevelPackInfo(key, info);
}
void writeLevel(const std::string& key, const PDS::LevelInfo& info) {
  PDS::_updateLocalLevelInfo(key, info);
}
void writeAchievement(const std::string& key, const PDS::AchievementInfo& info) {
  PDS::_updateLocalAchievementInfo(key, info);
}
void writeCollectible(const std::string& key, const PDS::CollectibleInfo& info) {
  PDS::_updateLocalCollectibleInfo(key, info);
}
void writeEvilObject(const std::string& key, const PDS::CollectibleInfo& info) {
  PDS::_updateLocalEvilObjectInfo(key, info);
}
void writeChallenge(const unsigned int& key, const PDS::ChallengeInfo& info) {
  PDS::_updateLocalChallengeInfo(key, info);
}

// ---- Writing records ----

template <class Key, class Value>
std::string serialize(const std::map<Key, Value>& map, std::string (*keyText)(const Key&),
                      std::string (*fieldText)(const Value&)) {
  // Nothing is escaped, so names and fields must be free of ':' and ';'. The map's sorted order
  // makes equal maps give equal text: packs A unlocked and B locked give "A:U;B:u;", and an empty
  // map gives an empty text.
  std::string text;
  for (const auto& entry : map) text += keyText(entry.first) + ":" + fieldText(entry.second) + ";";
  return text;
}

std::string nameText(const std::string& name) {
  return name;
}
std::string idText(const unsigned int& id) {
  return StringHelper::intToStr(static_cast<int>(id));
}
std::string flag(bool set, char letter) {
  // The letter must be an upper-case one. An unset flag becomes its lower-case form ('U' is 85,
  // and 85 - 65 + 97 = 117 is 'u'), which flagAt does not accept as set but which still holds the
  // flag's position.
  return std::string(1, set ? letter : static_cast<char>(letter - 'A' + 'a'));
}
std::string packText(const PDS::LevelPackInfo& info) {
  return flag(info.unlocked, 'U');
}
std::string levelText(const PDS::LevelInfo& info) {
  // Field order and commas must match readLevelFields, which reads by index; the collectible text
  // comes last and must hold no comma.
  return StringHelper::intToStr(info.stars) + "," + flag(info.unlocked, 'U') + "," +
         StringHelper::intToStr(static_cast<int>(info.timesFinished)) + "," +
         StringHelper::intToStr(static_cast<int>(info.bestScore)) + "," + info.collectibleFound;
}
std::string achievementText(const PDS::AchievementInfo& info) {
  return StringHelper::intToStr(info.progress);
}
std::string collectibleText(const PDS::CollectibleInfo& info) {
  return flag(info.unlocked, 'U') + flag(info.viewed, 'V');
}
std::string challengeText(const PDS::ChallengeInfo& info) {
  return flag(info.completed, 'C');
}

// Keeps the per-row reads and updates of one merge in one transaction: one disk sync, and a
// merge cut short leaves the database as it was.
class Transaction {
public:
  // Remembers whether BEGIN worked, so a COMMIT is sent only for a transaction this object opened.
  Transaction() : mOpen(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, "BEGIN")) {}
  ~Transaction() {
    if (mOpen) Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, "COMMIT");
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

private:
  bool mOpen;
};

}  // namespace

bool PlayerDataSerializer::LevelInfo::merge(uint8_t newStars, bool newUnlocked, uint32_t newTimesFinished,
                                            uint32_t newBestScore, const std::string& newCollectibleFound) {
  // Each field improves on its own, so the result may combine two records: 2 stars and a score of
  // 900 merged with 3 stars and 500 give 3 stars and 900.
  bool changed = false;
  if (stars < newStars) {
    stars = newStars;
    changed = true;
  }
  changed = switchOn(unlocked, newUnlocked) || changed;
  if (timesFinished < newTimesFinished) {
    timesFinished = newTimesFinished;
    changed = true;
  }
  if (bestScore < newBestScore) {
    bestScore = newBestScore;
    changed = true;
  }
  // This text has no order, so a different one replaces the old; empty and "0" count as nothing
  // found and do not erase it.
  if (newCollectibleFound != collectibleFound && newCollectibleFound != "0" && !newCollectibleFound.empty()) {
    collectibleFound = newCollectibleFound;
    changed = true;
  }
  return changed;
}

// ---- Load ----

uint8_t PlayerDataSerializer::_progressFromPercent(float percent) {
  // Maps 0 to 100 percent onto 0 to 255, dropping the fraction: 50 gives 127, 100 gives 255.
  const float scaled = percent * 2.55f;
  // Written as a negation so that NaN also gives 0; with the next line it keeps the cast within a
  // byte, since converting a float outside the range is undefined.
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<uint8_t>(scaled);
}

bool PlayerDataSerializer::initAndMergeLocalInfo() {
  // Each load is called before its result is joined with ||, so all four run even after a change.
  // Challenges and evil objects are not read from the database here.
  bool changed = initAndMergeLocalLevelPackInfo();
  changed = initAndMergeLocalLevelInfo() || changed;
  changed = initAndMergeLocalAchievementInfo() || changed;
  changed = initAndMergeLocalCollectibleInfo() || changed;
  return changed;
}

bool PlayerDataSerializer::initAndMergeLocalLevelPackInfo() {
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID,
                              std::string(ZC::LevelPackInfoColumns[2]) + ", " + ZC::LevelPackInfoColumns[4],
                              "LevelPackInfo");
  bool changed = false;
  while (it.next()) {
    LevelPackInfo info;
    info.unlocked = it.getBoolAtIndex(1);
    changed = foldLocal(mLevelPackInfo, it.getStringAtIndex(0), info, foldPack) || changed;
  }
  return changed;
}

bool PlayerDataSerializer::initAndMergeLocalLevelInfo() {
  const char* const* c = ZC::LevelInfoColumns;
  // Index 0 is the key; 1 to 5 are stars, unlocked, times finished, best score and collectible, in
  // the order selected here.
  Orvane::DatabaseIterator it(
      ZC::GAME_DB_ID,
      std::string(c[1]) + ", " + c[4] + ", " + c[5] + ", " + c[7] + ", " + c[9] + ", " + c[10], "LevelInfo");
  bool changed = false;
  while (it.next()) {
    LevelInfo info;
    info.stars = static_cast<uint8_t>(it.getIntAtIndex(1));
    info.unlocked = it.getBoolAtIndex(2);
    info.timesFinished = static_cast<uint32_t>(it.getIntAtIndex(3));
    info.bestScore = static_cast<uint32_t>(it.getIntAtIndex(4));
    info.collectibleFound = it.getStringAtIndex(5);
    changed = foldLocal(mLevelInfo, it.getStringAtIndex(0), info, foldLevel) || changed;
  }
  return changed;
}

bool PlayerDataSerializer::initAndMergeLocalAchievementInfo() {
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID,
                              std::string(ZC::AchievementsColumns[1]) + ", " + ZC::AchievementsColumns[4],
                              "Achievements");
  bool changed = false;
  while (it.next()) {
    AchievementInfo info;
    // The database holds a percentage, the map and the cloud text the 0 to 255 form, so it is
    // converted before the comparison.
    info.progress = _progressFromPercent(it.getFloatAtIndex(1));
    changed = foldLocal(mAchievementInfo, it.getStringAtIndex(0), info, foldAchievement) || changed;
  }
  return changed;
}

bool PlayerDataSerializer::initAndMergeLocalCollectibleInfo() {
  const char* const* c = ZC::CollectibleInfoColumns;
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID, std::string(c[6]) + ", " + c[1] + ", " + c[2],
                              "CollectibleInfo");
  bool changed = false;
  while (it.next()) {
    CollectibleInfo info;
    info.unlocked = it.getBoolAtIndex(1);
    info.viewed = it.getBoolAtIndex(2);
    changed = foldLocal(mCollectibleInfo, it.getStringAtIndex(0), info, foldCollectible) || changed;
  }
  return changed;
}

// ---- Serialise ----

std::string PlayerDataSerializer::serializeLevelPackInfo() {
  return serialize(mLevelPackInfo, nameText, packText);
}
std::string PlayerDataSerializer::serializeLevelInfo() {
  return serialize(mLevelInfo, nameText, levelText);
}
std::string PlayerDataSerializer::serializeAchievementInfo() {
  return serialize(mAchievementInfo, nameText, achievementText);
}
std::string PlayerDataSerializer::serializeCollectibleInfo() {
  return serialize(mCollectibleInfo, nameText, collectibleText);
}
std::string PlayerDataSerializer::serializeChallengeInfo() {
  return serialize(mChallengeInfo, idText, challengeText);
}
std::string PlayerDataSerializer::serializeEvilObjectInfo() {
  return serialize(mEvilObjectInfo, nameText, collectibleText);
}

// ---- Merge ----

bool PlayerDataSerializer::mergeRemoteInfo(const std::string& levelPackText, const std::string& levelText,
                                           const std::string& achievementText,
                                           const std::string& collectibleText,
                                           const std::string& challengeText,
                                           const std::string& evilObjectText) {
  // Declared first so that its destructor runs after the last merge; the six merges then share one
  // commit.
  Transaction transaction;
  bool changed = deserializeAndMergeLevelPackInfo(levelPackText);
  changed = deserializeAndMergeLevelInfo(levelText) || changed;
  changed = deserializeAndMergeAchievementInfo(achievementText) || changed;
  changed = deserializeAndMergeCollectibleInfo(collectibleText) || changed;
  changed = deserializeAndMergeChallengeInfo(challengeText) || changed;
  changed = deserializeAndMergeEvilObjectInfo(evilObjectText) || changed;
  return changed;
}

bool PlayerDataSerializer::deserializeAndMergeLevelPackInfo(const std::string& text) {
  return mergeRecords(text,
                      RecordKind<std::string, LevelPackInfo>{"LevelPackInfo", mLevelPackInfo, readNameKey,
                                                             readPackFields, foldPack, writePack, false});
}

bool PlayerDataSerializer::deserializeAndMergeLevelInfo(const std::string& text) {
  return mergeRecords(
      text, RecordKind<std::string, LevelInfo>{"LevelInfo", mLevelInfo, readNameKey, readLevelFields,
                                               foldLevel, writeLevel, false});
}

bool PlayerDataSerializer::deserializeAndMergeAchievementInfo(const std::string& text) {
  // The final true hands the merged entry of each accepted record, new achievements included, to
  // the database update.
  return mergeRecords(text, RecordKind<std::string, AchievementInfo>{
                                "AchievementInfo", mAchievementInfo, readNameKey, readAchievementFields,
                                foldAchievement, writeAchievement, true});
}

bool PlayerDataSerializer::deserializeAndMergeCollectibleInfo(const std::string& text) {
  return mergeRecords(text, RecordKind<std::string, CollectibleInfo>{
                                "CollectibleInfo", mCollectibleInfo, readNameKey, readCollectibleFields,
                                foldCollectible, writeCollectible, false});
}

bool PlayerDataSerializer::deserializeAndMergeChallengeInfo(const std::string& text) {
  // Keys go through readChallengeKey, so "007" and "7" name the same challenge.
  return mergeRecords(text, RecordKind<unsigned int, ChallengeInfo>{"ChallengeInfo", mChallengeInfo,
                                                                    readChallengeKey, readChallengeFields,
                                                                    foldChallenge, writeChallenge, true});
}

bool PlayerDataSerializer::deserializeAndMergeEvilObjectInfo(const std::string& text) {
  // Same fields as collectibles, but with its own map and update, so equal names in the two do not
  // mix.
  return mergeRecords(text, RecordKind<std::string, CollectibleInfo>{
                                "EvilObjectInfo", mEvilObjectInfo, readNameKey, readCollectibleFields,
                                foldCollectible, writeEvilObject, false});
}

void PlayerDataSerializer::resetAll() {
  // Empties the maps alone; the database rows stay, and the next initAndMergeLocalInfo takes them
  // in again as new entries.
  mLevelPackInfo.clear();
  mLevelInfo.clear();
  mAchievementInfo.clear();
  mCollectibleInfo.clear();
  mChallengeInfo.clear();
  mEvilObjectInfo.clear();
}

}  // namespace Zelvo
