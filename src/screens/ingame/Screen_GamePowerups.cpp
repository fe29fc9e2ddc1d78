// The power-ups of a level: what was bought for this try, which are unlocked (read from the game
// database at every load, written back so that a stored unlock is never lowered), and what the
// level title decides: the dialogue that offers power-ups after repeated won replays, and the tip
// that unlocks a power-up on the level that introduces it.
#include <string>

#include "game/DialogueID.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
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
#include "world/World.h"

namespace Zelvo {

namespace {
const char* const kPowerUpTable = "PowerUpInfo";
const char* const kLevelTable = "LevelInfo";
constexpr int kPowerUpRowType = 1;
constexpr int kReplaysPerOffer = 3;
constexpr int kAllStars = 3;

// The level that introduces a power-up, and the hint book's tip for it (its ZC::TutorialType).
struct UnlockTip {
  int pack;
  int level;
  ZC::PropsType kind;
  int tipType;
};
const UnlockTip kUnlockTips[] = {
    {0, 1, ZC::PT_METALLIC, 1},
    {0, 7, ZC::PT_PREFILL, 2},
    {1, 0, ZC::PT_IMMUNITY, 3},
};

std::string whereColumn(const char* column) {
  return std::string(column) + " = ?";
}
}  // namespace

void Screen_Game::setPropsHasUseAtIndex(int kind) {
  if (kind >= 0 && kind < PROPS_KINDS) mPropsHasUse[kind] = true;
}

bool Screen_Game::isPropsHasUseAtIndex(int kind) const {
  return isCutinKind(kind) && mPropsHasUse[kind];
}

bool Screen_Game::isPropsUnlockedAtIndex(int kind) const {
  return kind >= ZC::PT_METALLIC && kind <= ZC::PT_IMMUNITY && mPropsUnlocked[kind];
}

void Screen_Game::showFreeButton() {
  _setWidgetVisible(W_Hints, false);
  _setWidgetVisible(W_FreeHint, true);
  _setWidgetEnabled(W_FreeHint, true);
}

// Only a whole 1 unlocks: NULL or text in the column reads as locked.
void Screen_Game::_unlockPowerup() {
  const char* const* columns = ZC::PowerUpInfoColumns;
  Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, std::string(columns[0]) + ", " + columns[7], kPowerUpTable,
                                whereColumn(columns[1]), "", Orvane::SQLBindings{kPowerUpRowType});
  while (rows.next()) {
    const int kind = rows.getIntAtIndex(0);
    if (kind < 0 || kind >= PROPS_KINDS) continue;
    mPropsUnlocked[kind] = !rows.isNullAtIndex(1) && rows.getIntAtIndex(1) == 1;
  }
}

void Screen_Game::_updatePowerupUnlock() {
  for (int kind = ZC::PT_METALLIC; kind <= ZC::PT_IMMUNITY; ++kind)
    Orvane::DatabaseManager::updateEntryWithLargestValue(
        ZC::GAME_DB_ID, kPowerUpTable, ZC::PowerUpInfoColumns[7], mPropsUnlocked[kind] ? 1 : 0,
        whereColumn(ZC::PowerUpInfoColumns[0]), Orvane::SQLBindings{kind});
}

void Screen_Game::_powerupTitleDecisions() {
  if (mWorld == nullptr || mWorld->mIsBonusLevel) return;
  const Orvane::SQLBindings level{levelFile(mLevelPath)};
  const std::string byFilename = whereColumn(ZC::LevelInfoColumns[2]);
  if (mWinReplayCount > 0 && mWinReplayCount % kReplaysPerOffer == 0) {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, ZC::LevelInfoColumns[4], kLevelTable, byFilename, "", level);
    if (row.next() && row.getIntAtIndex(0) != kAllStars) _showIsGoToPowerDialog();
  }
  for (const UnlockTip& tip : kUnlockTips) {
    if (GameSettings::currentLevelPackIndex != tip.pack || GameSettings::currentLevelIndex != tip.level)
      continue;
    // Only for a power-up not yet met: the second storyline's chapters count from 0 as the first's
    // do, and its second level brought the magnet's tip and tutorial back to a player who had it.
    if (mPropsUnlocked[tip.kind]) continue;
    // Only on the first play of the level.
    if (Orvane::DatabaseManager::getPlayerPlayedTime(ZC::GAME_DB_ID, kLevelTable, ZC::LevelInfoColumns[6],
                                                     byFilename, level) != 1)
      continue;
    mPropsUnlocked[tip.kind] = true;
    _updatePowerupUnlock();
    Orvane::PropertyList list;
    list.setValueForKey("TipType", Orvane::Property(tip.tipType));
    ScreenSettings::goHitBookShow(list);
  }
}

void Screen_Game::_showIsGoToPowerDialog() {
  _showGoToDialog("is_need_power", DID_TutorialPowerUp, DT_UsePowerup, "POWERUP_LOST_THREETIME");
}

}  // namespace Zelvo
