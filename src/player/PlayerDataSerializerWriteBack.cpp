// PlayerDataSerializer: writing merged entries back into their database rows.
#include "player/PlayerDataSerializer.h"

#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "game/SharedConstants.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

using Orvane::DatabaseIterator;
using Orvane::SQLBindings;
using Orvane::SQLValue;

// The columns of one row that improve, joined into one update.
class RowUpdate {
public:
  // Column texts and values grow in step, so the nth "?" in mSet takes the nth entry of mValues.
  // Two calls for columns a and b give "a=?,b=?" and two values.
  void set(const char* column, const SQLValue& value) {
    if (!mSet.empty()) mSet += ",";
    mSet += std::string(column) + "=?";
    mValues.push_back(value);
  }
  // Flags are only ever switched on.
  void setFlag(const char* column, bool stored, bool wanted) {
    // A stored true with a wanted false adds nothing, so an entry that lags behind the row cannot
    // lock it again.
    if (wanted && !stored) set(column, 1);
  }
  bool empty() const { return mSet.empty(); }

  // The key is bound last because its "?" stands in the condition, after those of the set list. It
  // then stays in mValues, so an object is good for one apply only. With no improving column the
  // database is not touched.
  void apply(const char* table, const char* keyColumn, const SQLValue& key) {
    if (mSet.empty()) return;
    mValues.push_back(key);
    Orvane::DatabaseManager::updateEntry(ZC::GAME_DB_ID, table, mSet, std::string(keyColumn) + "=?", mValues);
  }

private:
  std::string mSet;
  SQLBindings mValues;
};

// Collectibles and evil objects keep the same two flags in tables of their own.
void updateFlags(const char* table, const char* keyColumn, const char* unlockedColumn,
                 const char* viewedColumn, const std::string& name,
                 const PlayerDataSerializer::CollectibleInfo& info) {
  RowUpdate update;
  {
    // The braces end the iterator's life before the update runs, so the row is no longer being
    // read when it is written. The other write-backs below use the same block.
    DatabaseIterator row(ZC::GAME_DB_ID, std::string(unlockedColumn) + ", " + viewedColumn, table,
                         std::string(keyColumn) + "=?", "", SQLBindings{name});
    if (!row.next()) return;
    update.setFlag(unlockedColumn, row.getBoolAtIndex(0), info.unlocked);
    update.setFlag(viewedColumn, row.getBoolAtIndex(1), info.viewed);
  }
  update.apply(table, keyColumn, name);
}

}  // namespace

void PlayerDataSerializer::_updateLocalLevelPackInfo(const std::string& name, const LevelPackInfo& info) {
  const char* const* c = ZC::LevelPackInfoColumns;
  RowUpdate update;
  {
    DatabaseIterator row(ZC::GAME_DB_ID, c[4], "LevelPackInfo", std::string(c[2]) + "=?", "",
                         SQLBindings{name});
    // A name without a row is dropped here; no row is ever inserted.
    if (!row.next()) return;
    update.setFlag(c[4], row.getBoolAtIndex(0), info.unlocked);
  }
  update.apply("LevelPackInfo", c[2], name);
}

void PlayerDataSerializer::_updateLocalLevelInfo(const std::string& name, const LevelInfo& info) {
  const char* const* c = ZC::LevelInfoColumns;
  RowUpdate update;
  {
    // Result indexes follow this column order: 0 is c[4], 1 is c[5], 2 is c[7], 3 is c[9] and 4 is
    // c[10]. A change to the list must be carried into the reads below.
    DatabaseIterator row(ZC::GAME_DB_ID,
                         std::string(c[4]) + ", " + c[5] + ", " + c[7] + ", " + c[9] + ", " + c[10],
                         "LevelInfo", std::string(c[1]) + "=?", "", SQLBindings{name});
    if (!row.next()) return;
    // Strictly greater, so equal values cause no write.
    if (info.stars > row.getIntAtIndex(0)) update.set(c[4], static_cast<int>(info.stars));
    update.setFlag(c[5], row.getBoolAtIndex(1), info.unlocked);
    // Counts are unsigned 32-bit. They are bound as 64-bit values so that one above 2147483647 is
    // still written as a positive number.
    if (info.timesFinished > static_cast<uint32_t>(row.getIntAtIndex(2)))
      update.set(c[7], static_cast<int64_t>(info.timesFinished));
    if (info.bestScore > static_cast<uint32_t>(row.getIntAtIndex(3)))
      update.set(c[9], static_cast<int64_t>(info.bestScore));
    const std::string& found = info.collectibleFound;
    // This text has no better or worse: a differing value replaces the stored one, except "0" and
    // empty, which mean none and must not wipe a find.
    if (found != row.getStringAtIndex(4) && found != "0" && !found.empty()) update.set(c[10], found);
  }
  update.apply("LevelInfo", c[1], name);
}

void PlayerDataSerializer::_updateLocalAchievementInfo(const std::string& name, const AchievementInfo& info) {
  const char* const* c = ZC::AchievementsColumns;
  float percent = 0.0f;
  {
    DatabaseIterator row(ZC::GAME_DB_ID, c[4], "Achievements", std::string(c[1]) + "=?", "",
                         SQLBindings{name});
    if (!row.next()) return;
    // Both sides are compared on the 0..255 scale. Returning here also skips the report at the
    // end, so only a real gain is announced.
    if (info.progress <= _progressFromPercent(row.getFloatAtIndex(0))) return;
    // The factor is 100/255: progress 255 gives about 100 percent, 128 about 50.2.
    percent = static_cast<float>(info.progress) * 0.3921569f;
  }
  // Written as the eight-decimal text other installations write, so the stored value matches theirs.
  RowUpdate update;
  update.set(c[4], Orvane::StringHelper::floatToStr(percent));
  update.apply("Achievements", c[1], name);
  Orvane::AchievementManager::getInstancePtr()->reportAchievement(name, percent, false);
}

void PlayerDataSerializer::_updateLocalCollectibleInfo(const std::string& name, const CollectibleInfo& info) {
  const char* const* c = ZC::CollectibleInfoColumns;
  updateFlags("CollectibleInfo", c[6], c[1], c[2], name, info);
}

void PlayerDataSerializer::_updateLocalEvilObjectInfo(const std::string& name, const CollectibleInfo& info) {
  const char* const* c = ZC::EvilObjectInfoColumns;
  // The key and flag columns sit at other indexes than in CollectibleInfo, so the two calls are
  // not interchangeable.
  updateFlags("EvilObjectInfo", c[1], c[4], c[5], name, info);
}

void PlayerDataSerializer::_updateLocalChallengeInfo(unsigned int id, const ChallengeInfo& info) {
  const char* const* c = ZC::VroonChallengeInfoColumns;
  RowUpdate update;
  {
    DatabaseIterator row(ZC::GAME_DB_ID, c[2], "VroonChallengeInfo", std::string(c[0]) + "=?", "",
                         SQLBindings{static_cast<int64_t>(id)});
    // The id was bound as a 64-bit value, which keeps large unsigned ids positive; the update
    // below must bind its key the same way to hit the same row.
    if (!row.next()) return;
    update.setFlag(c[2], row.getBoolAtIndex(0), info.completed);
  }
  update.apply("VroonChallengeInfo", c[0], static_cast<int64_t>(id));
}

}  // namespace Zelvo
