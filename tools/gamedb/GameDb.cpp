// Developer program: the game database steps of the shell, headless. "upgrade" and "reset" send
// the main menu's and the settings' messages through the real forwarder and bridge; "status" only
// reads; "export" writes the developer export. The passphrases are never printed.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "BuildPaths.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/MessageReceiver.h"
#include "game/SharedConstants.h"
#include "Utilities/Logger.h"
#include "shell/DataFolderLock.h"
#include "shell/Shell.h"
#include "shell/StartupChecks.h"
#include "shell/ZelvoGameViewController.h"

namespace {

using ZelvoPlatform::GameDatabaseOperations;
using ZelvoPlatform::ZelvoGameViewController;

const char* const kUsage =
    "usage: zelvo_gamedb [--data-dir DIR] [--content DIR] [--verbose] COMMAND\n"
    "\n"
    "commands:\n"
    "  status         the versions of the user database (DIR/zelvo.db) and the shipped one\n"
    "                 (CONTENT/Zelvo/Data/zelvo.db), and the number of upgrade steps due\n"
    "  upgrade        what the main menu does: 1029, then 1031 as often as 1030 says, then 1033,\n"
    "                 through the shell's message bridge; prints each answer that reaches the game\n"
    "  reset          1035: a fresh copy of the shipped database in place of the user's\n"
    "  export PLAIN   the developer export of the plain database PLAIN into DIR/encrypt.db\n"
    "  --help         this text\n"
    "\n"
    "DIR defaults to the game's data folder, CONTENT to the build's content folder. Every command\n"
    "but status takes DIR's lock, as the game does: none runs beside a game. --verbose\n"
    "shows the shell's debug lines. Exit status 0 when the user database reads afterwards.\n";

struct Options {
  // The initialisers are the defaults, so a folder option left off the command line keeps the
  // value set here.
  std::string dataDir = ZelvoPlatform::Shell::defaultDataDir();
  std::string contentDir = ZelvoBuild::kContentDir;
  std::string command;
  // Path of the plain database; parse() fills it only after the command export.
  std::string argument;
  bool verbose = false;
};

// Prints every message that gets past the shell, as a screen would see it.
class GamePrinter : public Orvane::MessageReceiver {
public:
  // Listens in the same category that send() broadcasts in.
  GamePrinter() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    std::printf("game sees %d", message.mId);
    for (const auto& entry : message.mProperties)
      std::printf(" %s=%s", entry.first.c_str(), entry.second.asString().c_str());
    std::printf("\n");
    if (message.mId == Zelvo::MSG_DB_UPDATE_STEPS) {
      // An answer without the step property leaves mSteps as it was.
      const Orvane::Property* steps = message.mProperties.getValueForKey(Zelvo::KEY_NUM_STEPS);
      if (steps != nullptr) mSteps = steps->asInt();
    }
    return false;
  }
  // Steps announced by the last answer that carried a count. It stays 0 when none arrives, and the
  // upgrade then sends no step message.
  int mSteps = 0;
};

// -1 when the file does not read under the key.
int versionOf(const std::string& path, const std::string& passphrase) {
  sqlite3* db = nullptr;
  int version = -1;
  // Opened read-only and without the create flag, so a missing file fails here instead of becoming
  // a new empty database.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // The key has to be set before the first statement. Opening does not yet read the contents, so
    // a wrong key only shows when the query below is prepared.
    sqlite3_key(db, passphrase.data(), static_cast<int>(passphrase.size()));
    sqlite3_stmt* stmt = nullptr;
    // Preparing reads the schema, so a wrong key or an absent Settings table ends here with
    // version still -1. So does a missing row or a value not stored as an integer.
    if (sqlite3_prepare_v2(db, "SELECT Value FROM Settings WHERE Name='DatabaseVersion'", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
      version = sqlite3_column_int(stmt, 0);
    // stmt is still null when preparing failed; finalizing null does nothing.
    sqlite3_finalize(stmt);
  }
  // Closed after a failed open too, because SQLite usually hands back a handle even then.
  sqlite3_close(db);
  return version;
}

void printVersion(const char* what, const std::string& path, int version) {
  if (version < 0)
    std::printf("%-8s %s: no readable version\n", what, path.c_str());
  else
    std::printf("%-8s %s: version %d\n", what, path.c_str(), version);
}

// Folder options take the next word as their value. The first bare word is the command, and a
// second one is accepted only after export, so "upgrade x" is refused. False makes main print the
// usage and exit with 2.
bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--data-dir" || arg == "--content") && i + 1 < argc) {
      (arg == "--data-dir" ? options.dataDir : options.contentDir) = argv[++i];
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (options.command.empty() && arg[0] != '-') {
      options.command = arg;
    } else if (options.command == "export" && options.argument.empty()) {
      options.argument = arg;
    } else {
      return false;
    }
  }
  // Checked after the loop because options may stand before or after the command. Export counts as
  // complete only with its path.
  const bool known = options.command == "status" || options.command == "upgrade" ||
                     options.command == "reset" || (options.command == "export" && !options.argument.empty());
  return known;
}

void send(int id) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id));
}

// Serves upgrade and reset. The controller needs its folders and forwarder, and the printer has to
// exist, before the first message goes out: the answer to the query carries the step count the
// loop uses.
int runThroughBridge(const Options& options, const std::string& user) {
  ZelvoGameViewController viewController{ZelvoGameViewController::Services()};
  viewController.setDatabaseFolders(options.dataDir, options.contentDir);
  viewController.createMessageForwarder();
  GamePrinter game;
  if (options.command == "reset") {
    send(Zelvo::MSG_RESET_DATABASE);
  } else {
    send(Zelvo::MSG_QUERY_DB_UPDATE_STEPS);
    // mSteps is read directly after the query, so the answer must have arrived by the time send()
    // returns. With an answer of 3, the step message goes out three times; with 0 only the key
    // check follows.
    for (int i = 0; i < game.mSteps; ++i) send(Zelvo::MSG_RUN_DB_UPDATE_STEP);
    send(Zelvo::MSG_VERIFY_DB_KEY);
  }
  // The game's connection is closed first, so the version below is read through a fresh one, from
  // what the file really holds.
  Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  const int version = versionOf(user, GameDatabaseOperations::getSqliteKey());
  printVersion("user", user, version);
  // The result depends only on whether the user database can be read now, not on the answers
  // printed above.
  return version >= 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Help is recognised here only as the sole argument.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Options options;
  if (!parse(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Orvane::Logger::mMinimalSeverityToLog = options.verbose ? Orvane::Logger::DEBUG : Orvane::Logger::ERROR;
  Zelvo::GameSettings::UserStoreBasePath = options.dataDir;
  const std::string user = GameDatabaseOperations::userDatabasePath(options.dataDir);
  const std::string shipped = GameDatabaseOperations::bundleDatabasePath(options.contentDir);
  // Handled before the lock is taken, so status also works while a game is running.
  if (options.command == "status") {
    printVersion("user", user, versionOf(user, GameDatabaseOperations::getSqliteKey()));
    // The shipped database is opened with its own key, not with the user's.
    printVersion("shipped", shipped, versionOf(shipped, GameDatabaseOperations::getBundleSqliteKey()));
    GameDatabaseOperations operations;
    std::printf("numSteps %d\n", operations.getDatabaseUpdateSteps(user, shipped));
    return 0;
  }
  // Every other command writes the player's database: never beside a game that has it open.
  ZelvoPlatform::DataFolderLock lock;
  std::string error;
  // The lock object lives until main returns, so it covers the whole export, or the whole message
  // exchange and the version check after it.
  if (!ZelvoPlatform::openDataFolder(options.dataDir, lock, error)) {
    std::fprintf(stderr, "zelvo_gamedb: %s\n", error.c_str());
    return 1;
  }
  if (options.command == "export") {
    GameDatabaseOperations operations;
    if (!operations.keyBundleDB(options.argument)) return 1;
    std::printf("exported %s to %s/encrypt.db\n", options.argument.c_str(), options.dataDir.c_str());
    return 0;
  }
  return runThroughBridge(options, user);
}
