// One frame of the level screen at 320 x 480 while the hint replay shows a 600-sample stroke,
// fully revealed, over a shipped level: both draw passes, finished with glFinish. The stroke winds
// across the camera's view with a pause of six frames every 50 samples (12 dots a pass). Reports
// the draw calls and the bytes uploaded per frame from the GL counting layer, and the draws of the
// stroke alone.
// Callgrind: valgrind --tool=callgrind --collect-atstart=no
//   '--toggle-collect=Zelvo::Screen_Game::_drawStroke(Zelvo::Screen_Game::StrokeInfo const&, int, float)'
//   bench_HintStrokeFrame
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "Graphics/GLCalls.h"
#include "PhoneScreen.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "world/World.h"

namespace {

constexpr int kSamples = 600;

class ReplayScreen : public Zelvo::Screen_Game_ZelvoStory {
public:
  using Screen_Game::_activateVisualHints;
  using Screen_Game::_drawStroke;
};

Zelvo::Screen_Game::StrokeInfo windingStroke(const Orvane::Vector2& centre, const Orvane::Vector2& view) {
  Zelvo::Screen_Game::StrokeInfo stroke;
  Orvane::Vector2 previous = centre;
  int frame = 0;
  for (int k = 0; k < kSamples; ++k) {
    const float t = float(k) / kSamples;
    const Orvane::Vector2 at(centre.x + 0.4f * view.x * std::sin(6.2831853f * 3 * t),
                             centre.y + 0.4f * view.y * (t - 0.5f));
    frame += k % 50 == 49 ? 6 : 1;
    Zelvo::Screen_Game::FingerStamp sample;
    sample.frameStamp = frame;
    sample.previousPosition = previous;
    sample.currentPosition = at;
    stroke.samples.push_back(sample);
    previous = at;
  }
  return stroke;
}

void BM_HintStrokeFrame(benchmark::State& state) {
  ZelvoPlatform::HeadlessContext context;
  if (!ZelvoBench::openPhoneScreen(context)) {
    state.SkipWithError("no headless GL context");
    return;
  }
  {
    ReplayScreen screen;
    Orvane::PropertyList push;
    push.setValueForKey("Level", Orvane::Property(std::string("/Zelvo/Levels/zelvo/1-4.png")));
    screen.loadPropertyList(push);
    screen.enter();
    for (int i = 0; i < 100 && !screen.finishedLoading(); ++i) screen.update(1.0f / 60, true);
    if (!screen.finishedLoading()) {
      state.SkipWithError("the level did not load");
      return;
    }
    screen.mStrokes.assign(1, windingStroke(screen.mCamera->getPosition(), screen.mCamera->getSize()));
    screen.mStrokeShown.assign(1, false);
    screen.mHintsLoaded = true;
    screen._activateVisualHints();
    // Every sample revealed, the stroke's time not yet over.
    screen.mStrokeTime = float(kSamples) / Zelvo::Screen_Game::HINT_SAMPLES_PER_SECOND + 0.1f;
    for (int i = 0; i < 3; ++i) {
      screen.draw(0);
      screen.draw(1);
    }
    glFinish();
    unsigned long long draws = 0, bytes = 0, strokeDraws = 0;
    for (auto _ : state) {
      Orvane::GLCalls::beginCounting();
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      screen.draw(0);
      screen.draw(1);
      glFinish();
      state.PauseTiming();
      draws += Orvane::GLCalls::counts().drawCalls;
      bytes += Orvane::GLCalls::counts().bytesUploaded;
      Orvane::GLCalls::endCounting();
      Orvane::GLCalls::beginCounting(false);
      screen._drawStroke(screen.mStrokes[0], 0, screen.mStrokeTime);
      strokeDraws += Orvane::GLCalls::counts().drawCalls;
      Orvane::GLCalls::endCounting();
      state.ResumeTiming();
    }
    const double frames = double(state.iterations());
    state.counters["draws/frame"] = double(draws) / frames;
    state.counters["bytes/frame"] = double(bytes) / frames;
    state.counters["stroke draws"] = double(strokeDraws) / frames;
    screen.exit();
  }
  context.release();
}
BENCHMARK(BM_HintStrokeFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(60)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
