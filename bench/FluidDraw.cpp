// The fluids' draw on the richest path (memory class 512) with 400 drops of each of the six
// fluids, at 320 x 480: milliseconds per frame (finished with glFinish), and from the GL counting
// layer the draw calls and the bytes of buffer uploads per frame, for the pass-range upload (arg 0),
// the whole-array upload before every pass (arg 1) and the pass ranges with the refraction and the
// target's quad over the whole view instead of the cells the drops reach (arg 2). "identical" is 1
// when the two uploads give the same pixels. BM_FluidFill times the CPU side alone: the same draw with GL calls counted but
// not made, so what is left is filling the drops and the state cache.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "fluids/Fluids.h"
#include "settings/GameSettings.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "gl/HeadlessContext.h"
#include "gl/Image.h"

namespace {

const int kWidth = 320;
const int kHeight = 480;
const Orvane::Vector2 kCentre(kWidth / 2, kHeight / 2);
const Orvane::Vector2 kSize(kWidth, kHeight);

// Six fluids in six side-by-side pools, each 400 drops settled to their dense size.
std::unique_ptr<Zelvo::Fluids> sixPools() {
  std::unique_ptr<Zelvo::Fluids> fluids(
      new Zelvo::Fluids(ZC::NUM_PARTICLES, Orvane::AABB(Orvane::Vector2(0, 0), kSize)));
  for (int f = 0; f < Zelvo::Fluids::NUM_FLUIDS; ++f)
    for (int i = 0; i < ZC::NUM_PARTICLES; ++i) {
      const Orvane::Vector2 at(10.0f + float(f % 3) * 100 + float(i % 20) * 4,
                               40.0f + float(f / 3) * 220 + float(i / 20) * 4);
      const int slot = fluids->addParticle(f, 1, at, 0);
      fluids->getParticlesForFluid(f)->mParticles[size_t(slot)].mSize = Orvane::Vector2(4, 4);
    }
  return fluids;
}

void drawFrame(Zelvo::Fluids& fluids, Orvane::SpriteBatch& batch) {
  if (Orvane::GLCalls::forwarding()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  Orvane::Vector2 centre = kCentre, size = kSize;
  batch.setCameraProjectionMatrix(centre, size);
  if (Orvane::GLCalls::forwarding()) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -0.5f);
  }
  fluids.draw(batch, centre, size);
}

struct Setup {
  ZelvoPlatform::HeadlessContext context;
  bool ok = false;
  Setup() {
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
    if (!context.create(kWidth, kHeight)) return;
    Orvane::GraphicsGL::resetState();
    Orvane::ScreenCoord::setMetrics(kSize, 160 / 25.4f);
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
    Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
    Zelvo::GameSettings::loadFluidTextures();
    ok = true;
  }
};

// One context for the whole run: the fluid textures stay cached with it.
Setup& setup() {
  static Setup shared;
  return shared;
}

ZelvoPlatform::Image frameOf(Zelvo::Fluids& fluids, Orvane::SpriteBatch& batch, bool whole) {
  fluids.mUploadWholeArray = whole;
  drawFrame(fluids, batch);
  return ZelvoPlatform::readFramebuffer(0, 0, kWidth, kHeight);
}

void BM_FluidDraw(benchmark::State& state) {
  if (!setup().ok) {
    state.SkipWithError("no headless GL context");
    return;
  }
  {
    std::unique_ptr<Zelvo::Fluids> fluids = sixPools();
    Orvane::SpriteBatch batch;
    const bool identical = frameOf(*fluids, batch, false).pixels == frameOf(*fluids, batch, true).pixels;
    fluids->mUploadWholeArray = state.range(0) == 1;
    fluids->mDrawWholeTarget = state.range(0) == 2;
    unsigned long long draws = 0, bytes = 0;
    for (auto _ : state) {
      Orvane::GLCalls::beginCounting();
      drawFrame(*fluids, batch);
      glFinish();
      draws += Orvane::GLCalls::counts().drawCalls;
      bytes += Orvane::GLCalls::counts().bytesUploaded;
      Orvane::GLCalls::endCounting();
    }
    state.SetLabel(state.range(0) == 1 ? "whole array" : (state.range(0) == 2 ? "whole view" : "pass ranges"));
    state.counters["draws/frame"] = double(draws) / double(state.iterations());
    state.counters["bytes/frame"] = double(bytes) / double(state.iterations());
    state.counters["identical"] = identical ? 1 : 0;
  }
}
BENCHMARK(BM_FluidDraw)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FluidFill(benchmark::State& state) {
  if (!setup().ok) {
    state.SkipWithError("no headless GL context");
    return;
  }
  {
    std::unique_ptr<Zelvo::Fluids> fluids = sixPools();
    Orvane::SpriteBatch batch;
    for (auto _ : state) {
      Orvane::GLCalls::beginCounting(false);
      drawFrame(*fluids, batch);
      Orvane::GLCalls::endCounting();
    }
  }
}
BENCHMARK(BM_FluidFill)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
