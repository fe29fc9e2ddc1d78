// One frame of the level screen at 320 x 480 points (its update with the world's fixed steps, then
// both draw passes, finished with glFinish) on the painted "basins" level: 1,600 particles, 400 each
// of water, toxic water, oil and burning oil, and with the refill 2,400, 400 steam and 400 black
// ooze put back in the air before every frame, untimed. Water is made the level's goal fluid and
// the level has no portal, so it is neither won nor lost and no frame measured reloads it. Run at
// 1/60 s and 1/15 s frames, at 1 and 2 pixels per point; reports the draw calls and the bytes
// uploaded per frame from the GL counting layer, the allocations per frame and the share of frames
// that allocated at all.
// Callgrind: valgrind --tool=callgrind --collect-atstart=no
//   '--toggle-collect=Zelvo::Screen_Game::update(float, bool)' bench_ScreenGameFrame
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "world/GameState.h"
#include "Graphics/GLCalls.h"
#include "IO/FileManager.h"
#include "PhoneScreen.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "world/World.h"

namespace {

struct Refill {
  std::vector<Orvane::Vector2> steamAt, oozeAt;

  void find(const Zelvo::World& world) {
    for (int y = 4; y < 24 && steamAt.size() < 400; ++y)
      for (int x = 3; x < 77 && steamAt.size() < 400; x += 2)
        if (x < 37 || x > 42) steamAt.push_back(world.mGrid->getCellPos(Zelvo::GridCell(x, y)));
    for (int y = 63; y < 83 && oozeAt.size() < 400; ++y)
      for (int x = 3; x < 77 && oozeAt.size() < 400; x += 2)
        if (x < 37 || x > 42) oozeAt.push_back(world.mGrid->getCellPos(Zelvo::GridCell(x, y)));
  }
  void put(Zelvo::World& world) const {
    Zelvo::Fluids& fluids = *world.mFluids;
    for (const Orvane::Vector2& p : steamAt)
      fluids.addParticle(ZC::FT_STEAM, ZC::FluidDescriptions[ZC::FT_STEAM].mass, p, 0.0f);
    for (const Orvane::Vector2& p : oozeAt)
      fluids.addParticle(ZC::FT_BLACKOOZE, ZC::FluidDescriptions[ZC::FT_BLACKOOZE].mass, p, 0.0f);
  }
};

int liveParticles(const Zelvo::World& world) {
  int n = 0;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) n += world.mFluids->getParticlesForFluid(f)->mLiveCount;
  return n;
}

void BM_ScreenGameFrame(benchmark::State& state) {
  const float dt = 1.0f / float(state.range(0));
  const int warmUpFrames = int(state.range(1));
  const int scale = int(state.range(2));
  const bool refilled = state.range(3) != 0;
  ZelvoPlatform::HeadlessContext context;
  if (!ZelvoBench::openPhoneScreen(context, scale)) {
    state.SkipWithError("no headless GL context");
    return;
  }
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_TEST_LEVELS_DIR, 0);
  {
    Zelvo::Screen_Game_ZelvoStory screen;
    Orvane::PropertyList push;
    push.setValueForKey("Level", Orvane::Property(std::string("/basins.png")));
    push.setValueForKey("MetaFile", Orvane::Property(std::string("/basins.xml")));
    screen.loadPropertyList(push);
    screen.enter();
    for (int i = 0; i < 100 && !screen.finishedLoading(); ++i) screen.update(dt, true);
    if (!screen.finishedLoading() || screen.mWorld->mFluids == nullptr) {
      state.SkipWithError("the basins level did not load");
      return;
    }
    if (screen.mWorld->mGameState == nullptr) {
      state.SkipWithError("the basins level has no game state");
      return;
    }
    screen.mWorld->mGameState->mGoalFluids.insert(ZC::FT_WATER);
    Refill refill;
    if (refilled) refill.find(*screen.mWorld);
    // The first frames compile the driver's shaders and size the batches; a frame played later
    // is what is measured.
    for (int i = 0; i < warmUpFrames; ++i) {
      refill.put(*screen.mWorld);
      screen.update(dt, true);
      screen.draw(0);
      screen.draw(1);
    }
    glFinish();
    long allocations = 0, allocatingFrames = 0;
    unsigned long long draws = 0, bytes = 0;
    double particles = 0;
    for (auto _ : state) {
      state.PauseTiming();
      refill.put(*screen.mWorld);
      particles += liveParticles(*screen.mWorld);
      const long before = ZelvoTools::allocationCount();
      Orvane::GLCalls::beginCounting();
      state.ResumeTiming();
      screen.update(dt, true);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      screen.draw(0);
      screen.draw(1);
      glFinish();
      state.PauseTiming();
      draws += Orvane::GLCalls::counts().drawCalls;
      bytes += Orvane::GLCalls::counts().bytesUploaded;
      Orvane::GLCalls::endCounting();
      allocations += ZelvoTools::allocationCount() - before;
      if (ZelvoTools::allocationCount() != before) ++allocatingFrames;
      state.ResumeTiming();
    }
    const double frames = double(state.iterations());
    state.counters["particles"] = particles / frames;
    state.counters["draws/frame"] = double(draws) / frames;
    state.counters["bytes/frame"] = double(bytes) / frames;
    state.counters["allocs/frame"] = double(allocations) / frames;
    // Scratch lists grow to a new high-water mark now and then; every other frame allocates nothing.
    state.counters["allocating frames"] = double(allocatingFrames) / frames;
    screen.exit();
  }
  context.release();
}
// Frame rate, frames played unmeasured first, pixels per point, refilled or not. After 240 frames
// the mixing has used up about half of the fluids, and the scratch lists have reached their
// high-water marks. The unrefilled level at 2 pixels per point is the 1,600-particle frame.
BENCHMARK(BM_ScreenGameFrame)
    ->Args({60, 5, 1, 1})
    ->Args({15, 5, 1, 1})
    ->Args({60, 240, 1, 1})
    ->Args({60, 5, 2, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(60)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
