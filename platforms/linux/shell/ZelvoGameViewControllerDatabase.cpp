// The message bridge's game database rows: the main menu counts the upgrade steps, runs them one
// message at a time, then has the user database opened for the game; the settings reset it.
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "screens/ingame/Screen_Overlay.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "services/AlertPresenter.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

namespace {

bool haveFolders(const std::string& library, const std::string& content) {
  if (!library.empty() && !content.empty()) return true;
  Orvane::Logger::printf("KTB", Orvane::Logger::ERROR,
                         "no database folders set; the database request is ignored\n");
  return false;
}

}  // namespace

void ZelvoGameViewController::queryDatabaseUpdateSteps(const Orvane::Message&) {
  int steps = 0;
  if (haveFolders(mLibraryFolder, mContentFolder))
    steps = getDatabaseUpdateSteps(userDatabasePath(mLibraryFolder), bundleDatabasePath(mContentFolder));
  Orvane::PropertyList answerProperties;
  answerProperties.setValueForKey(Zelvo::KEY_NUM_STEPS, Orvane::Property(steps));
  answer(Zelvo::MSG_DB_UPDATE_STEPS, answerProperties);
}

void ZelvoGameViewController::runDatabaseUpdateStep(const Orvane::Message&) {
  if (!haveFolders(mLibraryFolder, mContentFolder)) return;
  updateDatabaseAt(userDatabasePath(mLibraryFolder), bundleDatabasePath(mContentFolder));
}

void ZelvoGameViewController::verifyDatabaseKey(const Orvane::Message&) {
  if (!haveFolders(mLibraryFolder, mContentFolder)) return;
  const bool readable = verifyDatabaseKeyAt(userDatabasePath(mLibraryFolder));
  tellDatabaseTrouble(readable && !databaseWritable());
  if (!readable) return;
  // The frame-rate check's stored result chooses the quality from the first screen that reads it.
  Zelvo::GameSettings::applyStoredGraphics();
  // Coins a kill left between a sale and its hand-over go back to the player.
  Zelvo::Screen_Overlay::refundPendingPurchases();
}

// Every save would fail, or the progress was lost, without a word to the player otherwise.
void ZelvoGameViewController::tellDatabaseTrouble(bool unwritable) {
  if (mServices.alerts == nullptr) return;
  const std::string title = Orvane::TextManager::getString("WHOOPS");
  const std::string ok = Orvane::TextManager::getString("OK");
  if (mReplacedUnreadable && !mToldDatabaseReplaced) {
    mToldDatabaseReplaced = true;
    mServices.alerts->showAlert(title, Orvane::TextManager::getString("PROGRESS_STARTED_ANEW"), ok);
  }
  if (unwritable && !mToldDatabaseUnwritable) {
    mToldDatabaseUnwritable = true;
    mServices.alerts->showAlert(title, Orvane::TextManager::getString("PROGRESS_CANNOT_BE_SAVED"), ok);
  }
}

// The asker learns within this delivery whether its progress is gone: only then may it clear more.
void ZelvoGameViewController::resetDatabase(const Orvane::Message&) {
  const bool reset = haveFolders(mLibraryFolder, mContentFolder) &&
                     resetDatabaseAt(userDatabasePath(mLibraryFolder), bundleDatabasePath(mContentFolder));
  if (reset) {
    runLOTWUpdateScript("brellow_asset");
    runLOTWUpdateScript("grimbo_asset");
  }
  Orvane::PropertyList answerProperties;
  answerProperties.setValueForKey(Zelvo::KEY_SUCCESS, Orvane::Property(reset ? 1 : 0));
  answer(Zelvo::MSG_DATABASE_RESET, answerProperties);
}

}  // namespace ZelvoPlatform
