/*
 * Stores what an attempt achieved and passes it on to the results screen and analytics.
 * _pushLevelResultsScreen leads: it reads the old stars, has the result written, then builds the
 * results from the members that the write filled in. Writes run inside a database savepoint that
 * is kept whole or not at all. Counters and won results are cleared only after it was kept, so a
 * failed write leaves them in memory and a later one takes them along. A challenge has its own
 * table and stores just its counters.
 */
#include <algorithm>

#include "game/DialogueID.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "world/GameState.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/Widget_Label.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/Screen_Dialogue.h"
#include "screens/ingame/Screen_Game.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {

using Orvane::DatabaseIterator;
using Orvane::DatabaseManager;
using Orvane::Property;
using Orvane::SQLBindings;

const char* const kScreenGameResultsTag = "Screen_Game";
const char* const kLevelInfo = "LevelInfo";

// Positions in ZC::LevelInfoColumns, not in a query's result, so they have to follow the order of
// that array.
enum LevelColumn {
  LI_Filename = 2,
  LI_Stars = 4,
  LI_TimesPlayed = 6,
  LI_TimesFinished = 7,
  LI_ParTime = 8,
  LI_BestScore = 9,
  LI_CollectibleFound = 10,
  LI_PlayTime = 11,
  LI_TimesRetried = 12
};
// Positions in ZC::VroonChallengeInfoColumns, under the same rule.
enum ChallengeColumn { VC_ID = 0, VC_Completed = 2, VC_TimesPlayed = 5, VC_TimesCompleted = 6 };

// Stored times beyond a day are not par times; the bound keeps the score arithmetic in range.
constexpr int kMaxSeconds = 24 * 60 * 60;
constexpr int kEditorGoal = 20;

const char* LI(LevelColumn c) {
  return ZC::LevelInfoColumns[c];
}

// The text serves as a condition and, in _writeCollectible, also as an assignment with a bound
// value.
std::string bound(const char* column) {
  return std::string(column) + "=?";
}

// Clamps before the cast, since converting a float beyond int's range is undefined. 75.9 becomes
// 75, -2 becomes 0, and anything over a day becomes 86400.
int wholeSeconds(float seconds) {
  return static_cast<int>(std::min(std::max(seconds, 0.0f), static_cast<float>(kMaxSeconds)));
}

// Rows are keyed by the level's path without its extension, which is what levelFile returns.
SQLBindings levelRow(const std::string& levelPath) {
  return SQLBindings{Screen_Game::levelFile(levelPath)};
}

// Takes the first matching row, where storedStars takes the last. A missing row and a stored 0
// look the same to the caller.
int firstInt(const char* column, const SQLBindings& row) {
  DatabaseIterator it(ZC::GAME_DB_ID, column, kLevelInfo, bound(LI(LI_Filename)), "", row);
  return it.next() ? it.getIntAtIndex(0) : 0;
}

// The best stored before this result: the last matching row read, 0 without one.
int storedStars(const SQLBindings& row) {
  DatabaseIterator it(ZC::GAME_DB_ID, LI(LI_Stars), kLevelInfo, bound(LI(LI_Filename)), "", row);
  int stars = 0;
  while (it.next()) stars = std::max(0, it.getIntAtIndex(0));
  return stars;
}

std::string packNumber() {
  return Orvane::StringHelper::intToStr(GameSettings::currentLevelPackIndex + 1);
}

// The fields shared by the collectible and success events. The pack is sent as text and the level
// as a number, both counted from 1.
Orvane::PropertyList gameAction(const char* action, int level) {
  Orvane::PropertyList event;
  event.setValueForKey(KEY_METHOD, Property(ANALYTICS_GAME_ACTION));
  event.setValueForKey(KEY_CONTEXT, Property(packNumber()));
  event.setValueForKey(KEY_ACTION, Property(action));
  event.setValueForKey(KEY_LEVEL, Property(level));
  return event;
}

void analytics(const Orvane::PropertyList& event) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_ANALYTICS_EVENT, event));
}

// False once a statement failed: on a full disk SQLite ends the transaction itself, and what
// follows would be committed piece by piece.
bool whole(const DatabaseManager::Savepoint& work) {
  return !DatabaseManager::failedSince(work);
}

// Keeps the savepoint's work only when no statement failed; says once what was lost.
bool keep(const DatabaseManager::Savepoint& work, const char* what) {
  if (DatabaseManager::endSavepoint(work, work.open && !DatabaseManager::failedSince(work))) return true;
  Orvane::Logger::printf(kScreenGameResultsTag, Orvane::Logger::ERROR,
                         "%s not written; kept for the next write\n", what);
  return false;
}

}  // namespace

// A dot in a folder name is no extension.
std::string Screen_Game::levelFile(const std::string& path) {
  return Orvane::StringHelper::getPath(path) + levelBaseName(path);
}

// Pays coins for the stars beyond the stored best and returns the number of those stars, not of
// coins. With 1 stored and 3 won it pays 2 * Star2Coin and returns 2. It does not raise the stored
// count; the caller does that afterwards. Without a row nothing is paid.
int Screen_Game::updateCoinsbyStar(int key, const std::string& table, const std::string& column,
                                   const int& stars, const std::string& condition,
                                   const Orvane::SQLBindings& bindings) {
  int stored = 0;
  {
    // The block ends the query before setAddCoins is called.
    DatabaseIterator it(key, column, table, condition, "", bindings);
    if (!it.next()) return 0;
    // A negative count is no star count: it would award stars never won.
    stored = std::max(0, it.getIntAtIndex(0));
  }
  if (stored >= stars) return 0;
  GameSettings::setAddCoins((stars - stored) * ZC::Star2Coin);
  return stars - stored;
}

void Screen_Game::_flushCounters() {
  if (GameSettings::currentLevelIsChallenge)
    _updateDatabaseChallengeInfo();
  else
    _updateDatabase(false);
}

// The level a result belongs to, as the unlock and the collectible rows read it from the settings.
Screen_Game::WonResult::Level Screen_Game::WonResult::Level::current() {
  // The braces fill the members by position, so the order here has to match the declaration of
  // Level.
  return Level{GameSettings::currentLevelPackName, GameSettings::currentLevelName,
               GameSettings::currentLevelIndex,    GameSettings::currentStoryline,
               GameSettings::currentLevelIsBonus,  GameSettings::currentLevelIsLOTW,
               GameSettings::currentLevelIsChallenge};
}

// The inverse of current(): a setting added to one has to be added to the other, or
// _writeWonResult would not put it back.
void Screen_Game::WonResult::Level::apply() const {
  GameSettings::currentLevelPackName = packName;
  GameSettings::currentLevelName = name;
  GameSettings::currentLevelIndex = index;
  GameSettings::currentStoryline = storyline;
  GameSettings::currentLevelIsBonus = bonus;
  GameSettings::currentLevelIsLOTW = weekly;
  GameSettings::currentLevelIsChallenge = challenge;
}

// Writes the current level's counters and all wins still waiting, in one savepoint. With won set,
// the present result joins the queue first, so it is written last.
void Screen_Game::_updateDatabase(bool won) {
  mIsNewBestScore = false;
  // Without a path there is no row for the counters; the call goes on only for a new win or for
  // wins still waiting.
  if (mLevelPath.empty() && !won && mUnsavedWins.empty()) return;
  // A won result stays here until the database keeps it: every later write takes it along.
  if (won)
    mUnsavedWins.push_back(WonResult{mLevelPath, mStarsCollected, mPlayTime, _goalOverflow(), mCollectibleFound,
                                     WonResult::Level::current()});
  const DatabaseManager::Savepoint work = DatabaseManager::beginSavepoint(ZC::GAME_DB_ID);
  if (work.open) {
    if (!mLevelPath.empty()) _writeLevelCounters(work);
    // Only the entry just added is reported, which is the last one and only when won is set; older
    // wins are stored silently.
    for (size_t i = 0; i < mUnsavedWins.size(); ++i)
      _writeWonResult(mUnsavedWins[i], won && i + 1 == mUnsavedWins.size(), work);
  }
  // The deltas and mUnsavedWins are left as they are, so the next call tries the same work again.
  if (!keep(work, won ? "the won level" : "the level's counters")) {
    // Nothing of the result was stored, so none of it is reported either.
    mCoinsEarned = 0;
    mIsNewBestScore = false;
    return;
  }
  mUnsavedWins.clear();
  // This also sets mPlayTime to 0, so a caller that needs the time afterwards has to copy it
  // first.
  if (!mLevelPath.empty()) _clearLevelCounters();
}

// Adds to the stored values instead of replacing them, so a delta must not be written twice:
// _updateDatabase clears them once the savepoint is kept.
void Screen_Game::_writeLevelCounters(const DatabaseManager::Savepoint& work) {
  const SQLBindings row = levelRow(mLevelPath);
  const std::string byFile = bound(LI(LI_Filename));
  const struct {
    LevelColumn column;
    int delta;
  } counters[] = {{LI_TimesPlayed, mTimesPlayedDelta},
                  {LI_TimesFinished, mTimesFinishedDelta},
                  {LI_PlayTime, wholeSeconds(mPlayTime)},
                  {LI_TimesRetried, mTimesRetriedDelta}};
  // The check comes before every statement, so the first failure stops the rest.
  for (const auto& counter : counters)
    if (whole(work))
      DatabaseManager::updateEntryViaAddition(ZC::GAME_DB_ID, kLevelInfo, LI(counter.column), counter.delta,
                                              byFile, row);
}

// Only the attempt being ended reports its coins, par time and best score to the results.
void Screen_Game::_writeWonResult(const WonResult& result, bool reported,
                                  const DatabaseManager::Savepoint& work) {
  if (!whole(work)) return;
  // The collectible and the unlock read the current level from GameSettings. A waiting win may
  // belong to an earlier level, so its settings are put in place for the writes and the present
  // ones restored at the end. A return added in between would leave the wrong level current.
  const WonResult::Level now = WonResult::Level::current();
  result.level.apply();
  if (!result.levelPath.empty()) {
    const SQLBindings row = levelRow(result.levelPath);
    const std::string byFile = bound(LI(LI_Filename));
    const int key = ZC::GAME_DB_ID;
    // Has to run before the stored stars are raised by the next statement; afterwards the
    // difference would be 0 and no coins would be paid.
    const int coins =
        updateCoinsbyStar(key, kLevelInfo, LI(LI_Stars), result.stars, byFile, row) * ZC::Star2Coin;
    DatabaseManager::updateEntryWithLargestValue(key, kLevelInfo, LI(LI_Stars), result.stars, byFile, row);
    // A missing or negative par time counts as 0, and a longer one is cut to a day.
    const int parTime = std::min(std::max(firstInt(LI(LI_ParTime), row), 0), kMaxSeconds);
    const std::vector<int> scores =
        GameSettings::calculateScores(wholeSeconds(result.playTime), parTime, result.stars, result.goalOverflow);
    // The fourth score is the one kept as the best; the first three go to the results screen as
    // time, stars and overflow. Whether this update raised the value becomes IsHighScore.
    const bool best =
        DatabaseManager::updateEntryWithLargestValue(key, kLevelInfo, LI(LI_BestScore), scores[3], byFile, row);
    if (reported) {
      mCoinsEarned = coins;
      mParTime = parTime;
      mIsNewBestScore = best;
    }
    // Asked again because the statements above may have failed since the first check.
    if (!result.collectible.empty() && whole(work)) _writeCollectible(result.collectible, row);
  }
  // The next level opens with the win it follows from, never without it, and a level the
  // database does not list (the editor's, a downloaded one) opens nothing of the pack the
  // current-level state still names.
  if (whole(work) &&
      (result.levelPath.empty() || DatabaseManager::numResults(ZC::GAME_DB_ID, LI(LI_Filename), kLevelInfo,
                                                               bound(LI(LI_Filename)),
                                                               levelRow(result.levelPath)) > 0))
    GameSettings::unlockNextLevel();
  now.apply();
}

// Marks the find in the table of the storyline it belongs to, then notes it in the level's own
// row. In another storyline just the level's row is written.
void Screen_Game::_writeCollectible(const std::string& name, const SQLBindings& row) {
  const SQLBindings found{name};
  const int key = ZC::GAME_DB_ID;
  if (GameSettings::currentStoryline == ZC::SL_VROON) {
    DatabaseManager::updateEntry(key, "EvilObjectInfo", std::string(ZC::EvilObjectInfoColumns[4]) + "=1",
                                 bound(ZC::EvilObjectInfoColumns[1]), found);
    GameSettings::lastCollectedObjName = name;
  } else if (GameSettings::currentStoryline == ZC::SL_ZELVO) {
    DatabaseManager::updateEntry(key, "CollectibleInfo", std::string(ZC::CollectibleInfoColumns[1]) + "=1",
                                 bound(ZC::CollectibleInfoColumns[6]), found);
  }
  // The bindings follow the order of the question marks: first the new value, then the file name
  // from the level's row key.
  DatabaseManager::updateEntry(key, kLevelInfo, bound(LI(LI_CollectibleFound)), bound(LI(LI_Filename)),
                               SQLBindings{name, row[0]});
}

// Gives 0 without a world or game state, so results can still be worked out.
int Screen_Game::_goalOverflow() const {
  return mWorld && mWorld->mGameState ? mWorld->mGameState->getGoalOverflow() : 0;
}

void Screen_Game::_clearLevelCounters() {
  mTimesPlayedDelta = 0;
  mTimesFinishedDelta = 0;
  mPlayTime = 0;
  mTimesRetriedDelta = 0;
}

// Like _updateDatabase, but on the challenge's row and without a queue: if the write fails, the
// deltas themselves stay for the next call. Play time and retries are not stored here, so they are
// not cleared either.
void Screen_Game::_updateDatabaseChallengeInfo() {
  const DatabaseManager::Savepoint work = DatabaseManager::beginSavepoint(ZC::GAME_DB_ID);
  if (work.open) {
    const char* const* column = ZC::VroonChallengeInfoColumns;
    const SQLBindings challenge{GameSettings::currentLevelChallengeID};
    const std::string byId = bound(column[VC_ID]);
    const int key = ZC::GAME_DB_ID;
    DatabaseManager::updateEntryViaAddition(key, "VroonChallengeInfo", column[VC_TimesPlayed],
                                            mTimesPlayedDelta, byId, challenge);
    DatabaseManager::updateEntryViaAddition(key, "VroonChallengeInfo", column[VC_TimesCompleted],
                                            mTimesFinishedDelta, byId, challenge);
    // Set to 1 by a finished attempt and not set back by later unfinished ones.
    if (mTimesFinishedDelta > 0)
      DatabaseManager::updateEntry(key, "VroonChallengeInfo", std::string(column[VC_Completed]) + "=1", byId,
                                   challenge);
  }
  if (!keep(work, "the challenge's counters")) return;
  mTimesPlayedDelta = 0;
  mTimesFinishedDelta = 0;
}

void Screen_Game::_pushLevelResultsScreen() {
  // A run-out that ends inside a restart fade belongs to the attempt being restarted.
  if (mResultsPushed || mRestartTransition != nullptr) return;
  // The challenge path does not set the coins, so a value from an earlier win would otherwise be
  // shown and reported.
  mCoinsEarned = 0;
  ++mTimesFinishedDelta;
  // Copied first because a successful _updateDatabase clears mPlayTime, and both the results and
  // the events need it.
  const float playTime = mPlayTime;
  int prevStars = 0;
  if (GameSettings::currentLevelIsChallenge) {
    _updateDatabaseChallengeInfo();
  } else {
    // Read before the write raises it, or the results screen could not tell new stars from old
    // ones. For a challenge it stays 0.
    prevStars = storedStars(levelRow(mLevelPath));
    _updateDatabase(true);
  }
  // Follows the write, which sets mCoinsEarned, mParTime and mIsNewBestScore.
  const Orvane::PropertyList results = _levelResults(prevStars, playTime);
  _sendResultEvents(playTime);
  if (!mCameFromEditor) {
    ScreenSettings::goLevelResults(results);
  } else if (Orvane::Widget_Label* title = _label(W_Title)) {
    title->mTextColor = Orvane::Color::White;
    title->mVisible = true;
    // The overflow counts from the goal of 20, so it is added back: an overflow of 3 shows as
    // 23/20.
    title->setText("LEVEL WON! (" + Orvane::StringHelper::intToStr(_goalOverflow() + kEditorGoal) + "/20)");
  }
  // The player is told once; mToldUnsavedWin keeps later failed writes from repeating it.
  if (!mUnsavedWins.empty() && !mToldUnsavedWin) _tellWinNotSaved();
  mEndStateTime = 0;
  mIsPaused = true;
  mVisualHintsActive = false;
  // Makes further calls return at the top, so a win is counted and stored once.
  mResultsPushed = true;
}

// Queued behind the results screen so that it shows over it once the fade is through.
void Screen_Game::_tellWinNotSaved() {
  mToldUnsavedWin = true;
  Orvane::PropertyList keys;
  keys.setValueForKey("DialogueType", Property(static_cast<int>(DT_Ok)));
  keys.setValueForKey("Header", Property(Orvane::TextManager::getString("WHOOPS")));
  keys.setValueForKey("Body", Property(Orvane::TextManager::getString("PROGRESS_NOT_SAVED")));
  keys.setValueForKey("ID", Property(static_cast<int>(DID_ProgressNotSaved)));
  Orvane::ScreenManager::pushScreen(ST_Dialogue, keys);
  // From the editor no results screen was requested, so the dialogue is committed here.
  if (mCameFromEditor) Orvane::ScreenManager::commitScreenChanges();
}

// Works the scores out again from the given time, with the par time that the write has just read.
// mPlayTime may already be 0 here, so it is not used.
Orvane::PropertyList Screen_Game::_levelResults(int prevStars, float playTime) const {
  const std::vector<int> scores =
      GameSettings::calculateScores(wholeSeconds(playTime), mParTime, mStarsCollected, _goalOverflow());
  const bool bonus = mWorld && mWorld->mIsBonusLevel;
  Orvane::PropertyList list;
  list.setValueForKey("PrevStars", Property(prevStars));
  list.setValueForKey("ScoreTime", Property(scores[0]));
  list.setValueForKey("ScoreStars", Property(scores[1]));
  list.setValueForKey("ScoreOverflow", Property(scores[2]));
  list.setValueForKey("Stars", Property(mStarsCollected));
  list.setValueForKey("Coins", Property(mCoinsEarned));
  // The part after the point is cut off: par 60 and 45.5 seconds played give 14. It is negative
  // when the par time was missed, so 63.5 seconds give -3.
  list.setValueForKey("BonusTime", Property(static_cast<int>(static_cast<float>(mParTime) - playTime)));
  list.setValueForKey("IsHighScore", Property(mIsNewBestScore ? 1 : 0));
  list.setValueForKey("IsBonus", Property(bonus ? 1 : 0));
  list.setValueForKey("IsSecret", Property(GameSettings::currentLevelIsSecret ? 1 : 0));
  list.setValueForKey("IsWeekly", Property(GameSettings::currentLevelIsLOTW ? 1 : 0));
  // True when this result reaches three stars and the stored one had fewer.
  list.setValueForKey("IsFirstTrignome", Property(prevStars < 3 && mStarsCollected == 3 ? 1 : 0));
  list.setValueForKey("LocationTag", Property(mWorld ? mWorld->getWorldlocationTag() : std::string()));
  if (GameSettings::currentStoryline == ZC::SL_VROON)
    list.setValueForKey("EvilAgentName", Property(GameSettings::currentAgentName));
  // Set just for secret and bonus levels; for others the key is absent, not 1.
  if (GameSettings::currentLevelIsSecret || bonus) list.setValueForKey("AttemptPackUnlock", Property(0));
  if (!mCollectibleFound.empty()) list.setValueForKey("CollectibleID", Property(mCollectibleFound));
  list.setValueForKey("ZelvoHeadUp", Property(0));
  return list;
}

// Sent whether or not the result could be stored; after a failed write the coin event carries an
// amount of 0. The collectible event goes out just when something was found.
void Screen_Game::_sendResultEvents(float playTime) {
  const int level = GameSettings::currentLevelIndex + 1;
  if (!mCollectibleFound.empty()) {
    Orvane::PropertyList found = gameAction("collectible", level);
    found.setValueForKey(KEY_TYPE, Property(mCollectibleFound));
    analytics(found);
  }
  Orvane::PropertyList success = gameAction("success", level);
  success.setValueForKey(KEY_MESSAGE, Property(mStarsCollected));
  analytics(success);
  Orvane::PropertyList coins;
  coins.setValueForKey(KEY_METHOD, Property(ANALYTICS_IN_APP_CURRENCY_ACTION));
  coins.setValueForKey("currency", Property("coin"));
  coins.setValueForKey("amount", Property(static_cast<float>(mCoinsEarned)));
  coins.setValueForKey(KEY_TYPE, Property("earn_coins"));
  coins.setValueForKey("subtype", Property("consumable"));
  coins.setValueForKey(KEY_CONTEXT, Property(packNumber()));
  // Read after the write, so coins from this win are part of the balance.
  coins.setValueForKey("balance", Property(GameSettings::getCoins()));
  coins.setValueForKey(KEY_LEVEL, Property(level));
  analytics(coins);
  Orvane::PropertyList timing;
  timing.setValueForKey(KEY_METHOD, Property(ANALYTICS_STEP_TIMING));
  // The pack goes out as a number here, unlike the text used in the other events.
  timing.setValueForKey(KEY_CONTEXT, Property(GameSettings::currentLevelPackIndex + 1));
  timing.setValueForKey(KEY_LOCATION, Property(level));
  timing.setValueForKey("elapsed_time", Property(playTime));
  analytics(timing);
}

}  // namespace Zelvo
