// A menu screen of 50 widgets (labels, captioned buttons, progress bars; one atlas, the shipped
// "normal" font) at 320 x 480: the widget manager's update, the widgets' draw and the batch's flush
// per frame, with the draw calls, vertices and vertex bytes each frame sends to GL. Once with the
// counting layer standing in for GL (the engine's own CPU time), once drawn in the headless context.
#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/PositionTextureColorVert.h"
#include "Graphics/SpriteBatch.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "WidgetScreen.h"
#include "gl/HeadlessContext.h"

namespace {

using Orvane::Vector2;

const int kWidth = 320;
const int kHeight = 480;

void reportCounts(benchmark::State& state) {
  const Orvane::GLCalls::Counts& counts = Orvane::GLCalls::counts();
  const double frames = double(state.iterations());
  state.counters["drawCalls"] = double(counts.drawCalls) / frames;
  state.counters["vertices"] = double(counts.verticesDrawn) / frames;
  state.counters["bytesUploaded"] =
      double(counts.verticesDrawn) * sizeof(Orvane::PositionTextureColorVert) / frames;
  state.counters["binds"] = double(counts.textureBinds) / frames;
}

void runScreen(benchmark::State& state, bool forwardToGL) {
  ZelvoPlatform::HeadlessContext context;
  if (!context.create(kWidth, kHeight)) {
    state.SkipWithError(context.error().c_str());
    return;
  }
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  Orvane::GraphicsGL::resetState();
  Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
  Orvane::ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
  Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
  fonts->mBasePath = "/Zelvo/Fonts/";
  fonts->addFont("normal", "/Zelvo/Fonts/LasVegas-42.fnt");
  if (fonts->getFont("normal") == nullptr || fonts->getFont("normal")->mPageTextures.empty()) {
    state.SkipWithError("the normal font did not load from " ZELVO_BUILD_CONTENT_DIR);
    return;
  }
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  {
    Orvane::WidgetManager manager(nullptr, Vector2(kWidth, kHeight));
    ZelvoTest::WidgetScreen::build(manager, ZelvoTest::WidgetScreen::makeAtlas(), "normal");
    Orvane::SpriteBatch batch;
    batch.setDefaultProjectionMatrix();
    ZelvoTest::WidgetScreen::frame(manager, batch);  // warm the recycled draw actions
    Orvane::GLCalls::beginCounting(forwardToGL);
    for (auto _ : state) {
      ZelvoTest::WidgetScreen::frame(manager, batch);
      if (forwardToGL) glFinish();
    }
    reportCounts(state);
    Orvane::GLCalls::endCounting();
    manager.clearAndDestroyAllWidgets();
  }
  fonts->removeAllFonts();
  context.release();
}

void BM_WidgetScreenCPU(benchmark::State& state) {
  runScreen(state, false);
}
BENCHMARK(BM_WidgetScreenCPU)->Unit(benchmark::kMicrosecond);

void BM_WidgetScreenHeadlessFrame(benchmark::State& state) {
  runScreen(state, true);
}
BENCHMARK(BM_WidgetScreenHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
