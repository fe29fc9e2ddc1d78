// The sprite batch under a frame of 10,000 textured quads over 4 textures and 3 layers: its own
// CPU time per quad (the counting layer standing in for GL), and the whole frame drawn in the
// headless context at 320 x 480.
#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <vector>

#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Utilities/ScreenCoord.h"
#include "gl/HeadlessContext.h"

namespace {

using Orvane::Color;
using Orvane::SharedPtr;
using Orvane::SpriteBatch;
using Orvane::Vector2;

// Large enough that the per-quad figure is spread over many quads; reportCounts multiplies by it,
// so each iteration must queue exactly this many.
const int kQuads = 10000;
const int kTextures = 4;
const int kLayers = 3;
const int kWidth = 320;
const int kHeight = 480;

// What the batch reads from a texture.
struct BenchTexture {
  // A GL texture name that is only held here; whoever generated it has to delete it.
  unsigned mName;
  Vector2 mMinUV;
  Vector2 mMaxUV;
};

// Reads kTextures entries, so names must point to at least that many.
std::vector<SharedPtr<BenchTexture> > makeTextures(const GLuint* names) {
  std::vector<SharedPtr<BenchTexture> > textures;
  for (int i = 0; i < kTextures; ++i)
    textures.push_back(SharedPtr<BenchTexture>(new BenchTexture{names[i], Vector2(0, 0), Vector2(1, 1)}));
  return textures;
}

// Quads scattered over the view, textures and layers interleaved as a scene's sprites would be.
void queueFrame(SpriteBatch& batch, const std::vector<SharedPtr<BenchTexture> >& textures) {
  batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
  for (int i = 0; i < kQuads; ++i) {
    // The strides share no factor with the view's sides, so x runs through all 320 columns and y
    // through all 480 rows before repeating. Quad 9 lands at 333 % 320 = 13 and 477.
    const Vector2 centre(float((i * 37) % kWidth), float((i * 53) % kHeight));
    // The layer changes with every quad and the texture after every seven: quad 8 goes to layer 2
    // with texture 1, quad 28 is back at texture 0.
    batch.drawQuad(i % kLayers, textures[(i / 7) % kTextures], centre, 0.01f * i, Vector2(12, 12),
                   Color::White, Orvane::VCBM_MODULATE);
  }
  batch.flush();
}

// Call it after the timing loop, when the iteration count is final, and before endCounting.
void reportCounts(benchmark::State& state) {
  const Orvane::GLCalls::Counts& counts = Orvane::GLCalls::counts();
  state.counters["drawCalls"] = double(counts.drawCalls) / double(state.iterations());
  state.counters["binds"] = double(counts.textureBinds) / double(state.iterations());
  state.counters["stateChanges"] = double(counts.stateChanges) / double(state.iterations());
  // The rate is quads per second, and the inversion makes it seconds per quad. At 1 ms a frame
  // that is 10,000,000 quads per second, or 100 ns each.
  state.counters["ns/quad"] = benchmark::Counter(double(kQuads) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                 benchmark::Counter::kIs1000);
}

void BM_SpriteBatchCPU(benchmark::State& state) {
  // Plain numbers, as no texture is created in this benchmark.
  const GLuint names[kTextures] = {1, 2, 3, 4};
  const std::vector<SharedPtr<BenchTexture> > textures = makeTextures(names);
  SpriteBatch batch;
  queueFrame(batch, textures);  // warm the recycled actions
  Orvane::GLCalls::beginCounting(false);
  for (auto _ : state) queueFrame(batch, textures);
  reportCounts(state);
  Orvane::GLCalls::endCounting();
}
BENCHMARK(BM_SpriteBatchCPU)->Unit(benchmark::kMicrosecond);

void BM_SpriteBatchHeadlessFrame(benchmark::State& state) {
  ZelvoPlatform::HeadlessContext context;
  if (!context.create(kWidth, kHeight)) {
    state.SkipWithError(context.error().c_str());
    return;
  }
  Orvane::GraphicsGL::resetState();
  Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
  Orvane::ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
  GLuint names[kTextures];
  glGenTextures(kTextures, names);
  std::vector<uint8_t> texels(16 * 16 * 4);
  for (int t = 0; t < kTextures; ++t) {
    // The multiplier runs from 3 to 6, so the textures differ: byte 100 is 300 & 0xFF = 44 in the
    // first and 144 in the second.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint8_t((i * (t + 3)) & 0xFF);
    Orvane::GraphicsGL::bindTexture(names[t]);
    // GL's default minifying filter needs mipmaps, and only level 0 is uploaded, so without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  }
  const std::vector<SharedPtr<BenchTexture> > textures = makeTextures(names);
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  SpriteBatch batch;
  batch.setDefaultProjectionMatrix();
  Orvane::GLCalls::beginCounting(true);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    queueFrame(batch, textures);
    // Waits until the frame is drawn, so the time covers rendering and not just the submission of
    // commands.
    glFinish();
  }
  reportCounts(state);
  Orvane::GLCalls::endCounting();
  // Needs the context, so it comes before the release.
  glDeleteTextures(kTextures, names);
  context.release();
}
BENCHMARK(BM_SpriteBatchHeadlessFrame)->Unit(benchmark::kMillisecond);

}  // namespace
