// zelvo_playthrough: the game started as the shell starts it, headless on a fresh data folder,
// and walked along the player's route with scripted fingers (see Route.h).
#include <SDL.h>
#include <dirent.h>
#include <sys/stat.h>
#include <cerrno>
#include <climits>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Route.h"
#include "ToolOptions.h"
#include "XvfbDisplay.h"
#include "shell/CommandLine.h"
#include "shell/Shell.h"

namespace {

const char* const kUsage =
    "usage: zelvo_playthrough [--out DIR] [--data-dir DIR] [--content DIR] [--size WxH]\n"
    "                         [--keep-going] [--levels N] [--verbose] [--shot-after-dig FILE]\n"
    "                         [--pack NAME] [--no-menus] [--editor] [--xvfb] [--uneven-clock]\n"
    "                         [--lose LEVEL] [--challenges] [--bonus] [--buy]\n"
    "\n"
    "Starts the game as the shell does, headless at scale 1, on a fresh data folder (a new\n"
    "temporary one unless --data-dir names an empty one), and walks the player's route with a\n"
    "scripted mouse, whose clicks land on whole pixels inside the widget and go through SDL's\n"
    "event queue as a window's mouse does: the title, the first launch, the main menu, the hub, its first "
    "card (for\n"
    "a player without a star the first chapter's first level at once, past any film), the level\n"
    "played with the strokes of its hint file (/Zelvo/Hints/<level>_hints.xml) as fingers, the\n"
    "win, the results screen and Next, and so on through every level Next leads to (at most N\n"
    "with --levels), then back in a level, its pause menu, the main menu, the settings and their\n"
    "credits, the chapter select's achievements and collectibles galleries, the chapter's\n"
    "level select and first level, a link, and Quit with its Yes, after which the game must end.\n"
    "A button whose area holds no whole pixel cannot be clicked: a fault. Prints one line per step and "
    "writes a PNG of each screen into\n"
    "DIR (default: no PNGs).\n"
    "After every frame it checks that no texture stands in for a missing file and that no\n"
    "visible label or button shows the missing-text marker or an unfilled %s, %d or %i; on the\n"
    "frame each step ends on and on every 30th frame, that no pixel of the error texture is\n"
    "drawn (the other frames run undrawn); a level reached from the menus must have its chapter's\n"
    "backdrop; the results screen must draw its four numbers; at the end each won level must\n"
    "count one more play and finish than the fresh database did, and hold at least the stars its\n"
    "results screen showed. Faults too: a character of a shown text with no glyph in its font,\n"
    "a coin figure (pause menu, overlays, hub, chapter and level select, the results' counter\n"
    "once the coins have landed) other than the player's balance, an opened chapter drawn locked.\n"
    "The first level is started again with its restart button before it is played, and after the\n"
    "credits the settings are shown in Chinese and set back to English. A fault\n"
    "prints a FAIL line with the frame, the screen on top and the step, and ends the walk;\n"
    "--keep-going lists every fault instead and goes on where the route allows. Exit status 0\n"
    "when no check failed, 1 otherwise, 2 for a bad option.\n"
    "The view is 320x480 points unless --size says otherwise: the level grid is then 80 cells\n"
    "wide; --size 360x480 gives the full 90.\n"
    "--shot-after-dig ends the walk once the first level has been dug into and writes that frame\n"
    "to FILE (what ./play.sh shows when there is no display).\n"
    "--verbose prints the widgets of each screen reached.\n"
    "--pack NAME walks that pack of the game database as a returning player (the packs before it\n"
    "in its storyline finished with every star) from the chapter select on; without it the walk\n"
    "is a new player's, through the first pack. Either way every ordinary level the database\n"
    "lists for the pack must be won on the walk.\n"
    "A pack of the second storyline is reached as a player reaches it: from the first storyline's\n"
    "chapter select through its challenge list into the mining laser, whose goal switches the game\n"
    "to the second storyline, then its pause menu's Next and the back key to that storyline's\n"
    "chapter select.\n"
    "--lose LEVEL plays that level (its file's base name) first along its losing route\n"
    "(tests/data/levels/LEVEL_wrong.xml) until it is lost and the game replays it, and wins the\n"
    "replay.\n"
    "--challenges, after a second-storyline pack, opens that storyline's challenge list, which must\n"
    "list its challenges in rows of three, and wins the first challenge.\n"
    "--bonus walks, for a player who has won the pack and found its collectibles, from the menus to\n"
    "the pack's level select, which must offer the bonus level they open, and wins that level.\n"
    "--buy, in the first level walked, buys the hints with coins from their overlay and then the\n"
    "first power-up on offer (with too few coins the dialogue that says so must come and the\n"
    "balance stay), and checks that the level holds them before it is played.\n"
    "--no-menus ends the walk when the levels end.\n"
    "--editor starts the game as `zelvo --editor` does and opens a level in the level editor.\n"
    "--xvfb runs in a real window on an X server of its own and clicks with the server's mouse.\n"
    "--uneven-clock gives the frames uneven lengths in a fixed cycle, many longer than the game\n"
    "steps at once, as a window on a loaded machine gets them.\n";

bool isEmptyOrMissing(const std::string& dir) {
  DIR* folder = opendir(dir.c_str());
  if (folder == nullptr) return errno == ENOENT;
  bool empty = true;
  while (const dirent* entry = readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      empty = false;
      break;
    }
  }
  closedir(folder);
  return empty;
}

// The walk's and the game's options from the command line: -1 to go on, else the exit status.
int readOptions(int argc, char** argv, ZelvoTools::RouteOptions& route, ZelvoPlatform::Options& game) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    bool ok = true;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--out" && hasValue) {
      route.outDir = argv[++i];
    } else if (arg == "--data-dir" && hasValue) {
      game.dataDir = argv[++i];
    } else if (arg == "--content" && hasValue) {
      game.contentDir = argv[++i];
    } else if (arg == "--size" && hasValue) {
      ok = ZelvoTools::readSize(argv[++i], 1, 4096, game.widthPoints, game.heightPoints);
    } else if (arg == "--keep-going") {
      route.keepGoing = true;
    } else if (arg == "--verbose") {
      route.verbose = true;
    } else if (arg == "--levels" && hasValue) {
      ok = ZelvoTools::readWhole(argv[++i], 1, INT_MAX, route.maxLevels);
    } else if (arg == "--pack" && hasValue) {
      route.pack = argv[++i];
    } else if (arg == "--lose" && hasValue) {
      route.loseLevel = argv[++i];
    } else if (arg == "--buy") {
      route.buy = true;
    } else if (arg == "--bonus") {
      route.bonus = true;
    } else if (arg == "--challenges") {
      route.challenges = true;
    } else if (arg == "--no-menus") {
      route.menus = false;
    } else if (arg == "--editor") {
      route.editor = true;
      game.editor = true;
    } else if (arg == "--xvfb") {
      route.realMouse = true;
      game.headless = false;
      // Frames as the headless walk steps them: the hint strokes' timing is the recorded one.
      game.steppedClock = true;
    } else if (arg == "--uneven-clock") {
      game.unevenClock = true;
    } else if (arg == "--shot-after-dig" && hasValue) {
      route.shotAfterDig = argv[++i];
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "zelvo_playthrough: bad argument %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  return -1;
}

// A fresh data folder for the game: a new temporary one, or the empty one asked for. -1 to go
// on, else the exit status.
int prepareDataFolder(ZelvoPlatform::Options& game) {
  if (game.dataDir.empty()) {
    char folder[] = "/tmp/zelvo-playthrough-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
      std::fprintf(stderr, "zelvo_playthrough: cannot make a data folder: %s\n", std::strerror(errno));
      return 1;
    }
    game.dataDir = folder;
  } else if (!isEmptyOrMissing(game.dataDir)) {
    std::fprintf(stderr, "zelvo_playthrough: --data-dir %s is not empty: the walk starts from a fresh one\n",
                 game.dataDir.c_str());
    return 2;
  }
  return -1;
}

// A real-mouse walk's X server, and the environment that sends the game's window to it.
bool startDisplay(ZelvoTools::XvfbDisplay& xvfb) {
  std::string error;
  if (!xvfb.start(error)) {
    std::fprintf(stderr, "zelvo_playthrough: %s\n", error.c_str());
    return false;
  }
  std::printf("display: %s\n", xvfb.name().c_str());
  // A test run's environment asks for SDL's window-less driver and surfaceless GL; this run's
  // window is a real one on the server just started.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("EGL_PLATFORM");
  return true;
}

// The game run by the shell with the walk on its frame hook; the walk's exit status.
int walkTheGame(const ZelvoTools::RouteOptions& route, const ZelvoPlatform::Options& game) {
  ZelvoTools::Route walk(route);
  ZelvoPlatform::Shell shell;
  shell.setFrameHook([&walk, &shell](ZelvoPlatform::EAGLView& view, int frame) {
    walk.setAlerts(shell.alerts());
    return walk.afterFrame(view, frame);
  });
  // Most of a walk's time was the software rasteriser drawing frames nobody looked at.
  shell.setDrawFilter(ZelvoTools::Route::readsFrame);
  walk.setDrawLast([&shell]() { shell.drawLastFrame(); });
  const int ran = shell.run(game);
  if (ran != 0) {
    std::fprintf(stderr, "zelvo_playthrough: the game did not start (exit status %d)\n", ran);
    return 1;
  }
  // The player's database is still open until the shell goes.
  return walk.finish();
}

}  // namespace

int main(int argc, char** argv) {
  ZelvoTools::RouteOptions route;
  ZelvoPlatform::Options game;
  game.headless = true;
  game.scale = 1;
  game.scaleGiven = true;
  game.seedGiven = true;
  game.seed = 1;
  // The walk ends the run; the frames are only a bound for a walk that never ends.
  game.frames = 200000;
  int status = readOptions(argc, argv, route, game);
  if (status < 0) status = prepareDataFolder(game);
  if (status >= 0) return status;
  if (!route.outDir.empty()) mkdir(route.outDir.c_str(), 0755);
  route.dataDir = game.dataDir;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("data folder: %s\n", game.dataDir.c_str());
  std::fflush(stdout);

  ZelvoTools::XvfbDisplay xvfb;
  if (route.realMouse && !startDisplay(xvfb)) return 1;
  // The walk's mouse puts its events on SDL's queue, which the shell reads as a window's.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "zelvo_playthrough: cannot start SDL's events: %s\n", SDL_GetError());
    return 1;
  }
  // The walk's X connection closes before its server ends (the display outlives the walk).
  return walkTheGame(route, game);
}
