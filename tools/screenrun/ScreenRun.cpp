// Runs the game's screens headless: registers the game's transitions and screen loader as the shell
// does, pushes screens by id, runs frames of update and draw, and writes the last frame as a PNG.
#include <GLES/gl.h>
#include <climits>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "BuildPaths.h"
#include "Containers/MemberCallback.h"
#include "DatabaseAnswers.h"
#include "game/GameMessages.h"
#include "GameSetUp.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseManager.h"
#include "IO/FH_ZipFileSystem.h"
#include "IO/FileManager.h"
#include "ListDemoScreen.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/GameScreen.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/Notification.h"
#include "screens/NotificationSingleton.h"
#include "screens/ScreenLoader.h"
#include "screens/ingame/Screen_Game.h"
#include "game/SharedConstants.h"
#include "ToolOptions.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/Logger.h"
#include "VoiceRun.h"
#include "gl/HeadlessContext.h"
#include "gl/Image.h"

namespace ZelvoTools {

bool openContentGameDatabase(const std::string& content) {
  // An in-memory database lasts only while it is open, so the content's SQL is run afresh each
  // time and nothing is written to disk.
  if (!Orvane::DatabaseManager::openDatabase(":memory:", ZC::GAME_DB_ID)) return false;
  // The schema goes first: the data's rows need its tables.
  for (const char* file : {"/Zelvo/Data/schema.sql", "/Zelvo/Data/data.sql"}) {
    std::ifstream in(content + file);
    std::stringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed, so the same test covers a missing
    // file and SQL that does not run.
    if (!in || Orvane::DatabaseManager::runSQLTransaction(ZC::GAME_DB_ID, file, text.str()) != 0) {
      std::fprintf(stderr, "zelvo_screenrun: cannot make the game database from %s%s\n", content.c_str(),
                   file);
      // Closed on failure so that no half-filled database stays open under the game's id.
      Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
      return false;
    }
  }
  return true;
}

}  // namespace ZelvoTools

namespace {

const char* const kUsage =
    "usage: zelvo_screenrun --push IDS [--transition ID] [--storyline N] [--frames N] [--size WxH]\n"
    "                       [--png OUT] [--probe X,Y] [--content DIR] [--props K=V,...]\n"
    "                       [--notify TEXT] [--busy]\n"
    "                       [--list TABSxROWS] [--buy KINDS] [--hints] [--gamedb]\n"
    "                       [--pack NAME,INDEX] [--tap X,Y@FRAME]...\n"
    "       zelvo_screenrun --voice NAME [--frames N] [--content DIR]\n"
    "\n"
    "Registers the game's transitions and its screen loader as the shell does, pushes the screens\n"
    "IDS (screen-type ids, comma separated, bottom first) headless and commits them at once, or\n"
    "behind the transition ID over one second. Then runs N frames (default 30) of the screen\n"
    "stack's update and draw at 1/60 s each and prints the stack, bottom first, and whether a\n"
    "transition still runs. --png writes the last frame, --probe prints one of its pixels (x, y\n"
    "from the top left). --storyline sets the current storyline (1000 or 1001) before the\n"
    "pushes. --props gives every pushed screen a property list: whole numbers as ints, the\n"
    "rest as texts (--push 506 --props DialogueType=3,Header=Rate shows a dialogue type).\n"
    "--notify installs the notification overlay as the main menu does and queues TEXT on the\n"
    "standard banner for 3 s; --busy spins the download indicator. Both are drawn above the\n"
    "screens and the overlay's state is printed after the stack.\n"
    "--list makes screen 990 a tabbed list of TABS tabs of ROWS rows on the list layout\n"
    "(--list 3x12 --push 525 --props NextScreen=990,BonusLevelType=1 opens it over the\n"
    "in-between screen on its second tab).\n"
    "--buy hands the power-up kinds KINDS (comma separated, in buying order) to the level screen\n"
    "(513) once its level is ready, as an overlay does as it closes: each kind marked bought, the\n"
    "magnet's and the immunity's messages sent, then the cut-ins asked for (--push 513 --props\n"
    "Level=/Zelvo/Levels/hud_test.png --buy 3,2). Each cut-in's start (with its place on the\n"
    "screen) and finish is printed with the seconds since the purchase.\n"
    "--hints buys the hints once the level title has gone (--buy 1 at that moment): the hint\n"
    "cut-in plays, then the level's hint strokes are replayed; each stroke's start (\"replay\n"
    "stroke I of N\") and the replay's end are printed as well, and --png shows the last frame.\n"
    "--gamedb opens a game database made in memory from the content's schema and data, as the\n"
    "level and the screens over it read it (--gamedb --push 513,520 --props\n"
    "Level=/Zelvo/Levels/zelvo/1-1.png shows the pause menu over the first level), with the\n"
    "achievements of its Achievements table (--gamedb --push 500 shows their gallery).\n"
    "With --gamedb the main menu's first load is told that the database needs no upgrade step\n"
    "(--gamedb --push 518 --props FirstLoad=1 --frames 90 runs it to the menu).\n"
    "The content tree defaults to the build's; the texture pack, texture settings,\n"
    "interface atlas, English texts and fonts are loaded from it. There is no sound.\n"
    "--pack makes NAME (at position INDEX of its storyline) the current chapter before the pushes,\n"
    "as the chapter select does before it opens the level select. --tap puts a finger down at X,Y\n"
    "(screen pixels from the top left) before frame FRAME and lifts it before the next one\n"
    "(--gamedb --pack LP_ONE,0 --push 519,517 --tap 55,125@20 starts the chapter's first level);\n"
    "--tap may be given again for further taps. The player's data folder is a fresh folder under\n"
    "the temporary folder, removed when the run ends.\n"
    "--voice runs the voice-line controller alone for N frames (default 30) over the loopback\n"
    "audio kit and a game database made from the content's SQL: it asks for the VoiceInfo line\n"
    "whose Filename is NAME and prints, with the time, each line of its chain as it starts and\n"
    "each state change of the playing line.\n";

// What the command line asked for, filled by parse and then only read. The defaults describe a
// plain run: a 320x480 view, 30 frames and no extras.
struct Options {
  std::vector<unsigned int> screens;
  // Negative means no transition: the pushes are committed at once.
  int transition = -1;
  int storyline = 1000;
  int frames = 30;
  int width = 320;
  int height = 480;
  std::string png;
  bool probe = false;
  int probeX = 0;
  int probeY = 0;
  std::string content = ZelvoBuild::kContentDir;
  Orvane::PropertyList props;
  bool notify = false;
  std::string notifyText;
  bool busy = false;
  // Negative means that no list was asked for; 0 is a valid number of tabs.
  int listTabs = -1;
  int listRows = 0;
  std::vector<unsigned int> buy;
  bool hints = false;
  std::string voice;
  bool gameDatabase = false;
  std::string pack;
  int packIndex = -1;
  // Position in screen pixels, and the frame before which the finger goes down.
  struct Tap {
    int x, y, frame;
  };
  std::vector<Tap> taps;
};

// Whole non-negative numbers only.
bool parseNumber(const std::string& text, int& value) {
  // The upper bound fits an int with room to spare, so parseProps can negate the value and
  // parseIds can cast it to unsigned without loss.
  return ZelvoTools::readWhole(text.c_str(), 0, 999999999, value);
}

// Reads "513,520" as 513 and 520, in that order. Ids are appended to what the vector already
// holds, so an option given twice adds to its first list. On a bad piece the ids read before it
// stay in the vector, but the caller stops the program then.
bool parseIds(const std::string& text, std::vector<unsigned int>& ids) {
  size_t start = 0;
  // With <= rather than <, an empty last piece, as after the comma in "513,", is still handed to
  // parseNumber instead of being dropped silently.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string::npos ? text.size() : comma;
    int id = 0;
    if (!parseNumber(text.substr(start, end - start), id)) return false;
    ids.push_back(static_cast<unsigned int>(id));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return !ids.empty();
}

// "key=value" pairs split at commas; a value of digits (with an optional minus) is an int.
bool parseProps(const std::string& text, Orvane::PropertyList& props) {
  // For "DialogueType=3,Header=Rate" the first pass stores the int 3 and the second the text Rate.
  // A comma cannot be part of a value, while a further '=' can, since only the first one splits
  // the pair. A comma at the very end is accepted: start then equals the size and the loop stops.
  size_t start = 0;
  while (start < text.size()) {
    const size_t comma = text.find(',', start);
    const std::string pair =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t equals = pair.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    const std::string key = pair.substr(0, equals);
    const std::string value = pair.substr(equals + 1);
    // One minus is taken off before the digits are read and put back by the negation below: "-5"
    // is read as 5 and stored as -5. With "--5" a minus is left over, so the value is kept as a
    // text.
    const std::string digits = !value.empty() && value[0] == '-' ? value.substr(1) : value;
    int number = 0;
    if (parseNumber(digits, number))
      props.setValueForKey(key, Orvane::Property(value[0] == '-' ? -number : number));
    else
      props.setValueForKey(key, Orvane::Property(value));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return !text.empty();
}

// "NAME,INDEX" with a name and a whole number.
bool parsePack(const std::string& text, std::string& name, int& index) {
  // Splits at the last comma, so that only the part after it has to be a number: "LP_ONE,0" gives
  // LP_ONE and 0. A comma at position 0 would mean an empty name.
  const size_t comma = text.rfind(',');
  if (comma == std::string::npos || comma == 0) return false;
  name = text.substr(0, comma);
  return parseNumber(text.substr(comma + 1), index);
}

// 0 to go on, -1 after --help, otherwise the exit status.
int parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but stands last matches no branch below and ends as a bad
    // argument.
    const bool hasValue = i + 1 < argc;
    bool ok = true;
    if (arg == "--help") {
      std::printf("%s", kUsage);
      return -1;
    } else if (arg == "--push" && hasValue) {
      ok = parseIds(argv[++i], options.screens);
    } else if (arg == "--transition" && hasValue) {
      ok = parseNumber(argv[++i], options.transition);
    } else if (arg == "--storyline" && hasValue) {
      ok = parseNumber(argv[++i], options.storyline);
    } else if (arg == "--frames" && hasValue) {
      // At least one frame has to run, as report reads back the last one drawn.
      ok = parseNumber(argv[++i], options.frames) && options.frames >= 1 && options.frames <= 100000;
    } else if (arg == "--size" && hasValue) {
      ok = ZelvoTools::readSize(argv[++i], 1, 4096, options.width, options.height);
    } else if (arg == "--png" && hasValue) {
      options.png = argv[++i];
    } else if (arg == "--probe" && hasValue) {
      // Any int is accepted here, since a later --size may still change the view; the bounds are
      // checked after the loop.
      options.probe = ZelvoTools::readWholePoint(argv[++i], INT_MIN, INT_MAX, options.probeX, options.probeY);
      ok = options.probe;
    } else if (arg == "--props" && hasValue) {
      ok = parseProps(argv[++i], options.props);
    } else if (arg == "--notify" && hasValue) {
      options.notify = true;
      options.notifyText = argv[++i];
    } else if (arg == "--busy") {
      options.busy = true;
    } else if (arg == "--gamedb") {
      options.gameDatabase = true;
    } else if (arg == "--list" && hasValue) {
      ok = ZelvoTools::readSize(argv[++i], 0, INT_MAX, options.listTabs, options.listRows) &&
           options.listTabs <= 49 && options.listRows <= ZelvoTools::ListDemoScreen::kMaxRows;
    } else if (arg == "--buy" && hasValue) {
      ok = parseIds(argv[++i], options.buy);
    } else if (arg == "--hints") {
      options.hints = true;
      // Replaces whatever --buy has listed so far with the hints alone, while a --buy that follows
      // adds its kinds after them.
      options.buy.assign(1, ZC::PT_HITS);
    } else if (arg == "--voice" && hasValue) {
      options.voice = argv[++i];
      ok = !options.voice.empty();
    } else if (arg == "--pack" && hasValue) {
      ok = parsePack(argv[++i], options.pack, options.packIndex);
    } else if (arg == "--tap" && hasValue) {
      char tail = 0;
      Options::Tap tap = {-1, -1, -1};
      // The trailing %c catches leftovers: "55,125@20" converts three fields, "55,125@20x" four,
      // which is refused. Negative numbers convert as well and so need their own test.
      ok = std::sscanf(argv[++i], "%d,%d@%d%c", &tap.x, &tap.y, &tap.frame, &tail) == 3 && tap.x >= 0 &&
           tap.y >= 0 && tap.frame >= 0;
      options.taps.push_back(tap);
    } else if (arg == "--content" && hasValue) {
      options.content = argv[++i];
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "zelvo_screenrun: bad argument %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  // A run needs something to do: screens to push, or a voice line, which needs no screens.
  if (options.screens.empty() && options.voice.empty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  // Valid positions run from 0 to size - 1, so x 320 is already outside a view 320 wide. report
  // relies on this when it reads the pixel.
  if (options.probe && (options.probeX < 0 || options.probeY < 0 || options.probeX >= options.width ||
                        options.probeY >= options.height)) {
    std::fprintf(stderr, "zelvo_screenrun: --probe %d,%d is outside the view\n", options.probeX,
                 options.probeY);
    return 2;
  }
  return 0;
}

// The list demo answers to its id ahead of the game's loader.
struct ListDemoLoader {
  int tabs;
  int rows;
  // The stack passes its request as an untyped record. For any other id the request's screen is
  // left untouched, so that the game's own loader can fill it.
  void load(void* record) {
    auto* request = static_cast<Orvane::ScreenLoaderParameters*>(record);
    if (request->screenName == ZelvoTools::ListDemoScreen::kScreenId)
      request->screen = new ZelvoTools::ListDemoScreen(request->screenName, tabs, rows);
  }
};

// The overlay as the main menu's first load installs it, with what was asked of it.
void setUpOverlay(const Options& options) {
  // Without either option the overlay is not even created here.
  if (!options.notify && !options.busy) return;
  Zelvo::NotificationSingleton* overlay = Zelvo::NotificationSingleton::getInstancePtr();
  overlay->installOverlay();
  if (options.notify)
    overlay->notify(options.notifyText, Zelvo::NotificationSingleton::kStandardType, 3.0f, 0);
  overlay->setBusy(options.busy);
}

void printOverlay(const Options& options) {
  if (!options.notify && !options.busy) return;
  const Zelvo::NotificationSingleton* overlay = Zelvo::NotificationSingleton::getInstancePtr();
  // Listed in the order of the banner's state values, so state 2 prints "showing". The mask below
  // keeps the index within these four entries.
  static const char* const kStates[] = {"animating in", "animating out", "showing", "idle"};
  const Zelvo::Notification* banner = overlay->mCurrentNotification;
  if (banner == nullptr)
    std::printf("banner: none\n");
  else
    std::printf("banner: %s %s\n", overlay->mCurrentType.c_str(), kStates[banner->mState & 3]);
  std::printf("busy: %s\n", overlay->mBusy ? "on" : "off");
}

// The achievements come with the database, as the main menu's first load reads them.
bool openGameDatabase(const Options& options) {
  // Not having asked for a database counts as success; only a database that was asked for and
  // could not be made stops the run.
  if (!options.gameDatabase) return true;
  if (!ZelvoTools::openContentGameDatabase(options.content)) return false;
  Orvane::AchievementManager::getInstancePtr()->loadAchievements(ZC::GAME_DB_ID, "Achievements");
  return true;
}

void pushScreens(const Options& options) {
  // The storyline and the chapter are set before the pushes, so that screens find them in place
  // when they are made.
  Zelvo::GameSettings::currentStoryline = options.storyline;
  if (!options.pack.empty()) {
    Zelvo::GameSettings::currentLevelPackName = options.pack;
    Zelvo::GameSettings::currentLevelPackIndex = options.packIndex;
  }
  // The first id ends up at the bottom of the stack, and every screen gets the same property list.
  for (unsigned int id : options.screens) Orvane::ScreenManager::pushScreen(id, options.props);
  // The one second of a transition is 60 frames, so with the default 30 frames it is about half
  // way when the last frame is written.
  if (options.transition < 0)
    Orvane::ScreenManager::commitScreenChanges();
  else
    Orvane::ScreenManager::commitScreenChanges(static_cast<unsigned int>(options.transition), 1.0f,
                                               Orvane::PropertyList());
}

// The purchase of --buy and the cut-ins it starts, watched frame by frame.
class PurchaseWatch {
public:
  // afterTitle: the purchase waits until the level title has gone.
  PurchaseWatch(const std::vector<unsigned int>& kinds, bool afterTitle)
      : mKinds(kinds), mAfterTitle(afterTitle) {}

  // Runs once after each drawn frame, in two phases. While mFrames is negative it waits for the
  // level to be ready and then buys; from the next frame on it counts frames and prints what has
  // changed. Without kinds to buy it does nothing.
  void afterFrame() {
    if (mKinds.empty()) return;
    // Looked up afresh every frame, as the level may not be on the stack yet or may have left it.
    // The cast below relies on the id ST_Game belonging to a Screen_Game.
    Orvane::GameScreen* screen = Orvane::ScreenManager::getScreenWithName(Zelvo::ST_Game);
    if (screen == nullptr) return;
    Zelvo::Screen_Game* game = static_cast<Zelvo::Screen_Game*>(screen);
    if (mFrames < 0) {
      // The title's remaining time is looked at only for --hints; a plain --buy goes ahead as soon
      // as loading is done.
      if (game->finishedLoading() && (!mAfterTitle || game->mTitleTime <= 0)) _buy(*game);
      return;
    }
    // Counted before printing, so the first frame after the purchase is 1 and frame 90 prints as
    // 1.500.
    ++mFrames;
    _watchReplay(*game);
    for (int kind = ZC::PT_HITS; kind <= ZC::PT_IMMUNITY; ++kind) {
      const bool started = game->mCutinStarted[kind];
      // Only a change is printed: false to true is a start, true to false a finish. A cut-in that
      // starts and ends within one update is not seen.
      if (started == mStarted[kind]) continue;
      mStarted[kind] = started;
      const float t = mFrames / 60.0f;
      // The actors are stored from index 0 while the kinds count from 1; mCutinStarted is indexed
      // by the kind itself.
      const Orvane::SkeletonActor* actor = game->mCutinActors[kind - 1];
      // The place is added for a start whose actor has a skeleton; a finish, or a start without
      // one, prints only the time and the kind.
      if (started && actor != nullptr && actor->getSkeleton() != nullptr) {
        const Orvane::Vector2 place = actor->getSkeleton()->getLocalPosition();
        std::printf("%.3f start %d at %.0f,%.0f\n", t, kind, place.x, place.y);
      } else {
        std::printf("%.3f %s %d\n", t, started ? "start" : "finish", kind);
      }
    }
  }

private:
  static void _send(int id) {
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, Orvane::PropertyList()));
  }

  void _buy(Zelvo::Screen_Game& game) {
    // Three passes over the kinds, in an order that matters: all are marked as bought before the
    // first message goes out, and the cut-ins are asked for last, in one call with the whole list
    // in buying order.
    std::vector<ZC::PropsType> kinds;
    for (unsigned int kind : mKinds) {
      game.setPropsHasUseAtIndex(int(kind));
      kinds.push_back(static_cast<ZC::PropsType>(kind));
    }
    for (unsigned int kind : mKinds) {
      if (kind == ZC::PT_METALLIC) _send(Zelvo::MSG_POWERUP_VACUUM_USED);
      if (kind == ZC::PT_IMMUNITY) _send(Zelvo::MSG_POWERUP_ABSORBER_USED);
    }
    game.showCutinAnimaiton(kinds);
    std::printf("bought:");
    for (unsigned int kind : mKinds) std::printf(" %u", kind);
    std::printf("\n");
    // Leaves the waiting phase, so the purchase happens once, and makes this frame time 0 for
    // everything printed later.
    mFrames = 0;
  }

  void _watchReplay(const Zelvo::Screen_Game& game) {
    const bool running = game.mHintReplayRunning;
    // Something is printed when the replay starts or stops, or when the stroke changes while it
    // runs. The first stroke is caught by the start itself, since its index 0 equals the initial
    // mStroke. Stroke changes outside a replay are ignored.
    if (running == mReplaying && (!running || game.mCurrentStroke == mStroke)) return;
    mReplaying = running;
    mStroke = game.mCurrentStroke;
    const float t = mFrames / 60.0f;
    if (!running)
      std::printf("%.3f replay done\n", t);
    else if (mStroke < game.mStrokes.size())
      std::printf("%.3f replay stroke %u of %zu\n", t, mStroke + 1, game.mStrokes.size());
  }

  std::vector<unsigned int> mKinds;
  bool mAfterTitle;
  bool mReplaying = false;
  unsigned int mStroke = 0;
  // -1 until the purchase, then the frames since it.
  int mFrames = -1;
  // What the previous frame showed for each kind, indexed by the kind.
  bool mStarted[Zelvo::Screen_Game::PROPS_KINDS] = {};
};

void drawFrame(const Options& options) {
  // A fixed step instead of measured time, so a run gives the same frames on a slow machine as on
  // a fast one. The update comes first, so the picture shows the state that the step led to.
  Orvane::ScreenManager::update(1.0f / 60.0f);
  // Viewport and clear colour are set again each frame, so nothing that the screens' own drawing
  // left behind carries over.
  glViewport(0, 0, options.width, options.height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Orvane::ScreenManager::draw(Orvane::DM_All);
}

void printStack() {
  std::printf("stack:");
  // Index 0 is the bottom screen.
  for (int i = 0; i < Orvane::ScreenManager::getScreenCount(); ++i)
    std::printf(" %u", Orvane::ScreenManager::getScreenAt(i)->mName);
  std::printf("\n%s\n", Orvane::ScreenManager::isTransitioning() ? "transitioning" : "settled");
}

// 0, or 1 when the PNG could not be written.
int report(const Options& options) {
  printStack();
  printOverlay(options);
  if (!options.pack.empty())
    std::printf("current level: %s\n", Zelvo::GameSettings::currentLevelName.c_str());
  // Nothing has been drawn since the loop's last frame, so the framebuffer still holds it. One
  // read serves both the probe and the PNG.
  const ZelvoPlatform::Image frame = ZelvoPlatform::readFramebuffer(0, 0, options.width, options.height);
  if (options.probe) {
    // Four bytes to a pixel, printed in the order they are stored.
    const uint8_t* p = frame.at(options.probeX, options.probeY);
    std::printf("pixel %d,%d: %d %d %d %d\n", options.probeX, options.probeY, p[0], p[1], p[2], p[3]);
  }
  if (options.png.empty()) return 0;
  if (ZelvoPlatform::writePNG(options.png, frame)) return 0;
  std::fprintf(stderr, "zelvo_screenrun: cannot write %s\n", options.png.c_str());
  return 1;
}

}  // namespace

// Sets up from the bottom layer to the top and takes down in reverse: context, content, data
// folder, database, overlay and loaders, then the screens. The objects that the engine holds by
// bare pointer, such as the pack and the loaders, are locals here, so they last until the stack
// has been emptied.
int main(int argc, char** argv) {
  Options options;
  const int parsed = parse(argc, argv, options);
  // The -1 that parse gives after --help becomes exit status 0.
  if (parsed != 0) return parsed < 0 ? 0 : parsed;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  // A voice run ends here: it needs the content root to read from, but no GL context, screens or
  // data folder.
  if (!options.voice.empty()) {
    Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(options.content, 1);
    return ZelvoTools::runVoice(options.content, options.voice, options.frames);
  }
  ZelvoPlatform::HeadlessContext context;
  // Must come before setUpGame, which loads textures and so needs a current context.
  if (!ZelvoTools::openHeadlessScreen(context, options.width, options.height, "zelvo_screenrun")) return 1;
  std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem> pack;
  Zelvo::ScreenLoader loader;
  ZelvoTools::setUpGame(options.content, pack, loader);
  // Made before any screen can write a file, so what the run saves lands in the temporary folder.
  ZelvoTools::RunDataFolder data("zelvo_screenrun");
  if (!data.made()) return 1;
  if (!openGameDatabase(options)) return 1;
  std::unique_ptr<ZelvoTools::DatabaseAnswers> databaseAnswers;
  // Created only with --gamedb, because its answer of no due steps describes the database made
  // from the content's SQL.
  if (options.gameDatabase) databaseAnswers.reset(new ZelvoTools::DatabaseAnswers());
  setUpOverlay(options);
  // The callback below keeps a pointer to this local, so it has to stay in scope until the screens
  // are gone.
  ListDemoLoader listLoader = {options.listTabs, options.listRows};
  if (options.listTabs >= 0)
    Orvane::ScreenManager::addScreenLoader(
        Orvane::SharedPtr<Orvane::Callback>(
            new Orvane::MemberCallback<ListDemoLoader>(&listLoader, &ListDemoLoader::load)),
        40);
  pushScreens(options);
  PurchaseWatch purchase(options.buy, options.hints);
  for (int frame = 0; frame < options.frames; ++frame) {
    // Each tap its own finger, so that taps on neighbouring frames do not share one.
    for (size_t k = 0; k < options.taps.size(); ++k) {
      const Options::Tap& tap = options.taps[k];
      // Touches are given as fractions of the view: 55,125 on 320x480 becomes about 0.172, 0.260.
      const Orvane::Vector2 at(tap.x / float(options.width), tap.y / float(options.height));
      if (frame == tap.frame) {
        Orvane::ScreenManager::touchDown(int(k), at);
        std::printf("tap %d,%d at frame %d\n", tap.x, tap.y, frame);
      }
      // A tap at frame 20 is held for exactly one update and lifted before frame 21. The lift
      // needs that next frame to exist: with the default 30 frames, numbered from 0, a tap at 29
      // goes down but is not lifted.
      if (frame == tap.frame + 1) Orvane::ScreenManager::touchUp(int(k), at);
    }
    drawFrame(options);
    // After the update and the draw, so a change is reported on the frame that first shows it.
    purchase.afterFrame();
  }
  // Taken before the teardown below, which empties the stack that it prints.
  const int status = report(options);
  // The stack deletes its transitions as they end and its screens when popped, while the content
  // is still there.
  for (int i = 0; i < 100000 && Orvane::ScreenManager::isTransitioning(); ++i)
    Orvane::ScreenManager::update(0.1f);
  // As with the pushes, the pops take effect only through a commit; the updates of zero time that
  // follow let the stack act on it without moving any animation on.
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::commitScreenChanges();
  for (int i = 0; i < 2; ++i) Orvane::ScreenManager::update(0);
  // The overlay goes after the screens, which may still use it while they close.
  Zelvo::NotificationSingleton::releaseInstance();
  Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  // The file manager holds only a bare pointer to the pack, which is destroyed when main returns,
  // so it must be taken out first.
  Orvane::FileManager::getInstancePtr()->removeFileHandler(pack.get());
  // Released last, since the screens and the overlay may free GL objects as they go.
  context.release();
  return status;
}
