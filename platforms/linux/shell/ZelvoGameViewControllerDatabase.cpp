// The message bridge's game database rows: the main menu counts the upgrade steps, runs them one
// message at a time, then has the user database opened for the game; the settings reset it.
#include "GameMessages.h"
#include "Screens/Screen_Overlay.h"
#include "Utilities/Logger.h"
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
  // Coins a kill left between a sale and its hand-over go back to the player.
  if (verifyDatabaseKeyAt(userDatabasePath(mLibraryFolder))) Zelvo::Screen_Overlay::refundPendingPurchases();
}

void ZelvoGameViewController::resetDatabase(const Orvane::Message&) {
  if (!haveFolders(mLibraryFolder, mContentFolder)) return;
  resetDatabaseAt(userDatabasePath(mLibraryFolder), bundleDatabasePath(mContentFolder));
  runLOTWUpdateScript("brellow_asset");
  runLOTWUpdateScript("grimbo_asset");
}

}  // namespace ZelvoPlatform
