// Developer program: plays a movie headless through the shell's player and movie view, on a
// fixed clock, and prints what happens: the events, the frame number the view shows (read back
// from GL) and the level of the sound the player has for that stretch; --png writes the view.
#include <GLES/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FrameBlocks.h"
#include "Graphics/GLFunctions.h"
#include "Graphics/GraphicsGL.h"
#include "ToolOptions.h"
#include "gl/HeadlessContext.h"
#include "gl/Image.h"
#include "movie/GameMovieView.h"
#include "movie/MovieAsset.h"
#include "movie/MoviePlayer.h"
#include "movie/MoviePlayerItem.h"

namespace {

using namespace ZelvoPlatform;

struct Settings {
  std::string path;
  std::string png;
  // Movie time of the picture to save; negative means none, so --png does nothing without --at.
  double pngAt = -1;
  double step = 0.5;
  double seconds = 60;
  int width = 160;
  int height = 240;
};

void usage(FILE* to) {
  std::fprintf(to,
               "usage: movieplay FILE [--step S] [--seconds S] [--size WxH] [--png OUT --at S]\n"
               "Plays the MP4 movie headless at 60 frames a second of clock into a view of WxH points\n"
               "(aspect fill) and prints, every S seconds of clock, the frame number the view shows\n"
               "(read back from GL, moviegen's blocks; -1 when none is readable) and the mean level\n"
               "of the player's sound over that stretch; then the end. --png writes the view at time S.\n");
}

// Mean absolute sample value between two times in seconds. From 0.5 to 1.0 at 22050 Hz it covers
// samples 11025 to 22049. A stretch running past the end is averaged over what is there, and one
// with no samples gives 0.
double soundLevel(const MoviePlayerItem& item, double from, double to) {
  const std::vector<float>& sound = item.sound();
  if (sound.empty()) return 0;
  const size_t a = static_cast<size_t>(from * item.soundRate()),
               b = static_cast<size_t>(to * item.soundRate());
  double sum = 0;
  size_t count = 0;
  for (size_t i = a; i < b && i < sound.size(); ++i, ++count) sum += std::fabs(sound[i]);
  return count > 0 ? sum / count : 0;
}

// Draws the view and reads the number back. The clear colour is mid grey on purpose: it lies
// between the reader's limits of 80 and 160, so a cell the movie does not cover makes the result
// -1 instead of passing for black.
int shownFrame(GameMovieView& view, int width, int height) {
  glClearColor(0.5f, 0.5f, 0.5f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (view.hidden) return -1;
  view.draw(height, 1.0f);
  const Image image = readFramebuffer(0, 0, width, height);
  return ZelvoMovieGen::readFrameNumber(image.pixels.data(), width, height, false);
}

// Returns 0 only when the movie reached its end; a time limit, a failed item or a missing context
// gives 1.
int play(const Settings& settings) {
  HeadlessContext context;
  // GL functions can be looked up only once a context exists, and the view needs both before it
  // draws.
  if (!context.create(settings.width, settings.height) ||
      !Orvane::GLFunctions::load(&HeadlessContext::procAddress)) {
    std::fprintf(stderr, "movieplay: no GL context: %s\n", context.error().c_str());
    return 1;
  }
  Orvane::GraphicsGL::resetState();
  std::shared_ptr<MovieAsset> asset = std::make_shared<MovieAsset>(settings.path);
  bool loaded = false;
  // The callback sets the flag, and the loop below keeps giving the asset turns until it has.
  asset->loadValuesAsynchronously({"tracks", "playable"}, [&loaded] { loaded = true; });
  while (!loaded) asset->runTurn();
  if (!asset->playable()) {
    std::printf("not playable: %s\n", asset->error().c_str());
    return 1;
  }
  auto item = std::make_shared<MoviePlayerItem>(asset);
  GameMovieView view(
      GameMovieView::Frame{0, 0, static_cast<float>(settings.width), static_cast<float>(settings.height)});
  view.setVideoFillMode(GameMovieView::ResizeAspectFill);
  bool ended = false;
  // Both observers are in place before the player gets the item, so an early change is not missed.
  // The ready branch uses view.player(), so it counts on that status arriving after setPlayer()
  // has stored the player.
  item->setEndObserver([&ended] { ended = true; });
  item->setStatusObserver([&view](int status) {
    if (status == MoviePlayerItem::StatusReadyToPlay) {
      view.player()->play();
      view.hidden = false;
      std::printf("ready %dx%d, %.2f s, %zu audio track(s)\n", view.player()->frameWidth(),
                  view.player()->frameHeight(), view.player()->currentItem()->decoder().duration(),
                  view.player()->currentItem()->asset().audioTrackIds().size());
    }
    if (status == MoviePlayerItem::StatusFailed) std::printf("failed\n");
  });
  view.setPlayer(std::make_unique<MoviePlayer>(item));
  const double tick = 1.0 / 60.0;
  double clock = 0, nextReport = 0, pngAt = settings.pngAt;
  // The clock is worked out from the frame count instead of being summed up, so rounding errors do
  // not pile up. It is not tied to real time: the loop runs as fast as the machine allows.
  for (int frame = 0; clock < settings.seconds && !ended && item->status() != MoviePlayerItem::StatusFailed;
       ++frame) {
    view.player()->tick(static_cast<float>(tick));
    clock = frame * tick;
    const double time = view.player()->currentTime().seconds();
    // The small margin lets a report through when rounding puts the clock a hair below its mark.
    // At most one report is printed per tick, even if --step is shorter than that.
    if (clock + 1e-9 >= nextReport) {
      // The time printed is the player's, which may differ from the clock, and the level covers
      // the stretch that starts there.
      std::printf("t=%.2f frame %d level %.3f\n", time, shownFrame(view, settings.width, settings.height),
                  soundLevel(*item, time, time + settings.step));
      nextReport += settings.step;
    }
    if (!settings.png.empty() && pngAt >= 0 && time >= pngAt) {
      // Called for its drawing alone, so that the framebuffer holds the current picture when it is
      // read back; the number is dropped.
      shownFrame(view, settings.width, settings.height);
      if (!writePNG(settings.png, readFramebuffer(0, 0, settings.width, settings.height))) return 1;
      std::printf("png: %s\n", settings.png.c_str());
      // Going back to -1 keeps later ticks from writing the picture again.
      pngAt = -1;
    }
  }
  if (ended) std::printf("end at %.2f s\n", view.player()->currentTime().seconds());
  context.release();
  return ended ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    bool ok = true;
    if (arg == "--help") {
      usage(stdout);
      return 0;
    } else if (arg == "--step" && hasValue) {
      ok = ZelvoTools::readNumber(argv[++i], settings.step);
    } else if (arg == "--seconds" && hasValue) {
      ok = ZelvoTools::readNumber(argv[++i], settings.seconds);
    } else if (arg == "--png" && hasValue) {
      settings.png = argv[++i];
    } else if (arg == "--at" && hasValue) {
      ok = ZelvoTools::readNumber(argv[++i], settings.pngAt);
    } else if (arg == "--size" && hasValue) {
      if (!ZelvoTools::readSize(argv[++i], 16, 1024, settings.width, settings.height)) {
        std::fprintf(stderr, "movieplay: --size wants WxH from 16 to 1024\n");
        return 2;
      }
    } else if (arg[0] != '-' && settings.path.empty()) {
      // The first word without a leading dash is the movie; a second one falls through to the
      // usage text.
      settings.path = arg;
    } else {
      ok = false;
    }
    if (!ok) {
      usage(stderr);
      return 2;
    }
  }
  // A step of 0 would never move the next report on, so it is refused; the negated form catches
  // NaN as well.
  if (settings.path.empty() || !(settings.step > 0) || !(settings.seconds > 0)) {
    usage(stderr);
    return 2;
  }
  return play(settings);
}
