// Drawing the fluids: each fluid's particles become teardrop strips in one shared vertex array,
// uploaded to one GL buffer and drawn in one call per fluid and pass, in a fixed order of fluids,
// passes and blend modes. From memory class 128 the drops go into an off-screen target first, over
// which a wobbling copy of the water background is added for a refraction look; the bubbles come
// last. Mesa's ES 1.1 lists vertex array objects but refuses to bind them, so every pass points
// the client arrays at the buffer itself.
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "fluids/Fluids.h"
#include "settings/GameSettings.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GLFunctions.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/QuadHelper.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/PlatformManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

namespace {

// Also the reach _findCoveredCells allows a fluid that is neither burning oil nor temperature
// coloured, so the covered cells grow along with the outline.
const float kOutlineWidening = 0.5f;
// In texture coordinates, not pixels: on a 400 texel wide texture the largest shift is 2 texels.
const float kRefractionWobble = 0.005f;
// Radians per grid built. A frame with two refraction passes moves on by 0.2, so a full turn takes
// about 31 frames; with one pass it takes about 63.
const float kRefractionPhaseStep = 0.1f;
// The greys scale the added background through the vertex colour: 150 / 255 adds about 59 percent
// of it, 60 / 255 about 24 percent.
const unsigned char kFirstRefractionGrey = 150;
const unsigned char kSecondRefractionGrey = 60;
// Six triangles a drop.
const int kDropIndices = 18;
// One fluid's range must be reachable with 16-bit indices.
static_assert(Zelvo::Fluids::VERTICES_PER_FLUID <= 65536, "a fluid's drops are indexed with 16 bits");

int memoryClass() {
  return Orvane::PlatformManager::getInstancePtr()->mMemoryClass;
}

// While a buffer is bound, GL reads the client array "pointer" as a byte offset into that buffer.
const void* byteOffset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// For colours not yet multiplied by their alpha. Blending is global state, so it has to be set
// again after a pass that changed it, such as the refraction.
void straightAlpha() {
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The mask stays until it is set again and also limits glClear, so whoever turns alpha writes off
// must turn them back on before the next clear or drop pass.
void colourMask(bool alpha) {
  if (Orvane::GLCalls::forwarding()) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, alpha ? GL_TRUE : GL_FALSE);
}

// The zero alpha matters as much as the black: what no drop touches must stay transparent when the
// main target is blended over the view.
void clearColour() {
  if (!Orvane::GLCalls::forwarding()) return;
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

// Chooses the trail entry used as a drop's tail; half of it (3 for 7, 1 for 3) is the middle
// point. With TargetFramerate 0, memory class 128 gives 3 for plain fluids and 7 for
// temperature-coloured ones, class 64 gives 7 for both and class 256 gives 3 for both. The fills
// and _findCoveredCells must both ask here, or the covered cells would miss part of a drop.
int Fluids::_trailIndex(bool temperatureColoured) {
  if (GameSettings::TargetFramerate != 0) return 7;
  const int memory = memoryClass();
  if (temperatureColoured) return memory > 128 ? 3 : 7;
  return memory == 64 ? 7 : 3;
}

// Can be called again at any time with a live context, as it first releases the previous buffer.
// After a lost context the old name must be zeroed beforehand, as recreateGraphicsContext does.
void Fluids::_initVertexBuffer() {
  Orvane::GraphicsGL::setActiveTexture(0);
  _releaseGraphics();
  // The new store has no defined contents, so a count left from before would let _drawVertices
  // draw garbage.
  for (int& count : mVertexCounts) count = 0;
  glGenBuffers(1, &mVertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
  // Reserves room for every fluid at once, because glBufferSubData can only write inside an
  // existing store and cannot enlarge it.
  Orvane::GLCalls::bufferData(GL_ARRAY_BUFFER, GLsizeiptr(TOTAL_VERTICES) * VERTEX_BYTES, nullptr,
                              GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The vertex array is taken at the first fill: a world that is never drawn (a loader, a tool, a
// fuzz input) does not clear half a megabyte for it.
Orvane::PositionTextureColorVert* Fluids::_vertexArray() {
  if (!mVertices) mVertices = new Orvane::PositionTextureColorVert[TOTAL_VERTICES]();
  return mVertices;
}

// Both members are reset, so a second call does nothing and the next fill takes a new array. The
// counts are left alone; _initVertexBuffer zeroes them.
void Fluids::_releaseGraphics() {
  delete[] mVertices;
  mVertices = nullptr;
  if (mVertexBuffer != 0) glDeleteBuffers(1, &mVertexBuffer);
  mVertexBuffer = 0;
}

// Each early return leaves the targets as they were, which is null after recreateGraphicsContext;
// draw() then takes the direct path.
void Fluids::_setupRenderTextureBuffer() {
  const int memory = memoryClass();
  if (memory < 128) return;
  if (!Orvane::GLFunctions::isLoaded()) {
    Orvane::Logger::printf("KTB", Orvane::Logger::ERROR,
                           "Fluids: no framebuffer objects, drawing directly\n");
    return;
  }
  float w = float(int(Orvane::ScreenCoord::sScreenSize.x));
  float h = float(int(Orvane::ScreenCoord::sScreenSize.y));
  // Below class 512 a 1280 x 720 screen gets a 640 x 360 main target and a 320 x 180 small one;
  // from 512 on they are 1280 x 720 and 640 x 360.
  if (memory < 512) {
    w *= 0.5f;
    h *= 0.5f;
  }
  Orvane::Logger::printf("KTB", Orvane::Logger::DEBUG, "Fluids::setupRenderTexture() - pre gl error check");
  Orvane::GraphicsGL::checkForError();
  const unsigned width = unsigned(w), height = unsigned(h);
  // The small target has half of each side, rounded down, so a side of 1 would give it a side of
  // 0.
  if (width < 2 || height < 2) return;
  // The format needs its alpha bits: the outline blending and the final draw over the view both
  // depend on the alpha stored in the target.
  mMainTarget = Orvane::createRenderTexture2D(width, height, Orvane::TICS_R4G4B4A4);
  mSmallTarget = Orvane::createRenderTexture2D(width / 2, height / 2, Orvane::TICS_R4G4B4A4);
  // The main target's quad is drawn clamped: its edge texels must not wrap round to the far side.
  if (mMainTarget && Orvane::GLCalls::forwarding()) {
    Orvane::TextureSettings& settings = mMainTarget->mSettings;
    settings.minFilter = settings.magFilter = GL_LINEAR;
    settings.wrapU = settings.wrapV = GL_CLAMP_TO_EDGE;
    // glTexParameteri changes whichever texture is bound, so the bind has to come before the two
    // wrap calls.
    Orvane::GraphicsGL::bindTexture(mMainTarget->mName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
}

void Fluids::recreateGraphicsContext() {
  // The old names died with the context: forgotten, not deleted.
  if (mMainTarget) mMainTarget->invalidate();
  if (mSmallTarget) mSmallTarget->invalidate();
  mMainTarget = Orvane::SharedPtr<Orvane::RenderTexture2D>();
  mSmallTarget = Orvane::SharedPtr<Orvane::RenderTexture2D>();
  // Must be zero before _initVertexBuffer, whose release step would otherwise delete this number
  // in the new context, where it may already name another buffer.
  mVertexBuffer = 0;
  _setupRenderTextureBuffer();
  _initVertexBuffer();
}

// Keeps a fluid from writing into the next fluid's part of the shared array. At 10 vertices a
// drop, 300 live drops need 3000; a fluid over the limit is left out as a whole instead of being
// cut short.
bool Fluids::_fitsVertexRange(int fluid) const {
  const long needed =
      long(mFluids[size_t(fluid)].particles->mLiveCount) * Orvane::FluidParticleSet::VERTS_PER_PARTICLE;
  if (needed <= VERTICES_PER_FLUID) return true;
  Orvane::Logger::printf("KTB", Orvane::Logger::ERROR,
                         "Fluids: %ld vertices of fluid %d do not fit, not drawn\n", needed, fluid);
  return false;
}

void Fluids::_fillVertBuffer(int fluid, const Orvane::Color& low, const Orvane::Color& high, float densityLow,
                             float densityHigh, float widening) {
  // Reset before the range check, so a fluid that does not fit ends with a count of 0 and both the
  // upload and the draw skip it.
  int& count = mVertexCounts[fluid];
  count = 0;
  Orvane::PositionTextureColorVert* const vertices = _vertexArray() + fluid * VERTICES_PER_FLUID;
  if (!_fitsVertexRange(fluid)) return;
  mFluids[size_t(fluid)].particles->drawIntoVertBuffer(vertices, count, low, high, densityLow, densityHigh, 1,
                                                       true, _trailIndex(false), widening,
                                                       Orvane::Color::White, 0);
}

// The variant for fluids coloured by temperature: three colours instead of two with a density
// range, and the trail length chosen for such fluids.
void Fluids::_fillVertBuffer(int fluid, const Orvane::Color& cold, const Orvane::Color& neutral,
                             const Orvane::Color& hot, float widening) {
  int& count = mVertexCounts[fluid];
  count = 0;
  Orvane::PositionTextureColorVert* const vertices = _vertexArray() + fluid * VERTICES_PER_FLUID;
  if (!_fitsVertexRange(fluid)) return;
  mFluids[size_t(fluid)].particles->drawIntoVertBuffer(vertices, count, cold, neutral, hot, 1, true,
                                                       _trailIndex(true), widening, 0);
}

void Fluids::_uploadVertices(int fluid) {
  const int count = mVertexCounts[fluid];
  // A positive count also means a fill has run since the array was last released, so mVertices is
  // not null below.
  if (count <= 0 || mVertexBuffer == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
  if (mUploadWholeArray) {
    const GLsizeiptr bytes = GLsizeiptr(TOTAL_VERTICES) * VERTEX_BYTES;
    // Passing null first gives the buffer a fresh store, so the driver need not wait for draws
    // still reading the old one. The whole array is then sent, other fluids' ranges included.
    Orvane::GLCalls::bufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    Orvane::GLCalls::bufferSubData(GL_ARRAY_BUFFER, 0, bytes, mVertices);
  } else {
    // Sends just the vertices in use: fluid 2 with 500 of them writes 500 x VERTEX_BYTES bytes,
    // starting 2 x VERTICES_PER_FLUID vertices into the buffer.
    const size_t first = size_t(fluid) * VERTICES_PER_FLUID;
    Orvane::GLCalls::bufferSubData(GL_ARRAY_BUFFER, GLintptr(first * VERTEX_BYTES),
                                   GLsizeiptr(count) * VERTEX_BYTES, mVertices + first);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Outline and body overwrite the same range of the array and buffer, so one pass must be drawn
// before the next one is filled; _drawPass keeps that order.
void Fluids::_updateDrawBufferSubData(int fluid, bool outline) {
  const ZC::FluidDescription& d = mFluids[size_t(fluid)].description;
  const float widening = outline ? kOutlineWidening : 0.0f;
  if (d.specialDraw == 1) {
    if (outline)
      _fillVertBuffer(fluid, d.color6, d.color2, d.color4, widening);
    else
      _fillVertBuffer(fluid, d.color5, d.color1, d.color3, widening);
  } else {
    // The same colour is passed for both ends of the density range, so the two ends do not differ
    // in colour.
    const Orvane::Color& colour = outline ? d.color2 : d.color1;
    _fillVertBuffer(fluid, colour, colour, d.densityLow, d.densityHigh, widening);
  }
  _uploadVertices(fluid);
}

void Fluids::_updateDrawOutlineBufferSubData(int fluid, bool glow) {
  const ZC::FluidDescription& d = mFluids[size_t(fluid)].description;
  float widening = 0.0f;
  // The burning oil's 3.0 is repeated in _findCoveredCells as that fluid's reach; widening it here
  // alone would let the glow be cut off at the edge of the covered cells.
  if (glow) widening = fluid == ZC::FT_BURNINGOIL ? 3.0f : (fluid == ZC::FT_OIL ? 0.2f : 0.5f);
  if (d.specialDraw == 1) {
    _fillVertBuffer(fluid, d.color6, d.color2, d.color4, widening);
  } else {
    const Orvane::Color& colour = glow ? d.color4 : d.color1;
    _fillVertBuffer(fluid, colour, colour, d.densityLow, d.densityHigh, widening);
  }
  _uploadVertices(fluid);
}

void Fluids::_drawVertices(int fluid, const Orvane::SharedPtr<Orvane::Texture>& texture) {
  // Set before the early return on purpose of order: _drawRefraction does not switch texturing on
  // itself and follows these passes, even when steam and water have no drops.
  Orvane::GraphicsGL::setBlending(true);
  Orvane::GraphicsGL::setTextureEnabled(true);
  const int count = mVertexCounts[fluid];
  if (count <= 0 || mVertexBuffer == 0) return;
  const Orvane::SharedPtr<Orvane::Texture> shown =
      texture ? texture : Orvane::TextureManager::getManager()->getErrorTexture();
  glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
  // The arrays start at the fluid's own range, so its first vertex is index 0 and one 16-bit index
  // list serves every fluid.
  Orvane::GraphicsGL::pointVertexArrays(byteOffset(size_t(fluid) * VERTICES_PER_FLUID * VERTEX_BYTES));
  Orvane::GraphicsGL::bindTexture(shown ? shown->mName : 0);
  // The strip draws all vertices, the doubled ones giving triangles without area. The indexed form
  // leaves those out: 500 vertices are 50 drops, hence 900 indices.
  if (mDrawJoinedStrip) {
    Orvane::GLCalls::drawArrays(GL_TRIANGLE_STRIP, 0, count);
  } else {
    const int drops = count / Orvane::FluidParticleSet::VERTS_PER_PARTICLE;
    Orvane::GLCalls::drawElements(GL_TRIANGLES, GLsizei(drops * kDropIndices), GL_UNSIGNED_SHORT,
                                  _dropIndices());
  }
  // Without this, the later draws that point at vectors in client memory would have their
  // addresses taken as offsets into this buffer.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Drop d's strip is vertices 10d to 10d + 9, the first and last doubled to join it to its
// neighbours; its own triangles are those of vertices 10d + 1 to 10d + 8, each with its corners
// in the order the strip gives them (every other one swapped), so each is set up as before.
const unsigned short* Fluids::_dropIndices() {
  const size_t wanted = size_t(ZC::NUM_PARTICLES) * kDropIndices;
  // Built at the first use for the largest number of drops and then kept; a draw with fewer drops
  // reads just the front of the list.
  if (mDropIndices.size() != wanted) {
    mDropIndices.clear();
    mDropIndices.reserve(wanted);
    for (int d = 0; d < ZC::NUM_PARTICLES; ++d) {
      const int first = d * Orvane::FluidParticleSet::VERTS_PER_PARTICLE + 1;
      for (int t = 0; t < kDropIndices / 3; ++t) {
        // Triangle t is the strip's triangle 10d + 1 + t, swapped when that is odd.
        const bool swapped = t % 2 == 0;
        // Drop 0 begins at vertex 1 and gives 2, 1, 3, then 2, 3, 4, and ends with 6, 7, 8; drop 1
        // begins with 12, 11, 13.
        mDropIndices.push_back((unsigned short)(first + t + (swapped ? 1 : 0)));
        mDropIndices.push_back((unsigned short)(first + t + (swapped ? 0 : 1)));
        mDropIndices.push_back((unsigned short)(first + t + 2));
      }
    }
  }
  return mDropIndices.data();
}

// Fills nothing: it draws what the fluid's last fill and upload left in the buffer, and ignores
// the batch and both vectors.
void Fluids::renderOffscreenTargets(int fluid, Orvane::SpriteBatch&, const Orvane::Vector2&,
                                    const Orvane::Vector2&) {
  _drawVertices(fluid, mFluids[size_t(fluid)].description.texture1);
}

// Like renderOffscreenTargets, but with the texture the glow pass uses.
void Fluids::renderFireOffscreenTargets2(int fluid, Orvane::SpriteBatch&, const Orvane::Vector2&,
                                         const Orvane::Vector2&) {
  _drawVertices(fluid, mFluids[size_t(fluid)].description.texture3);
}

// Fills, uploads and draws in one go, with the blending its caller has set. The glow has its own
// widths and texture; outline and body share texture1.
void Fluids::_drawPass(int fluid, DrawPass pass) {
  if (pass == DP_GLOW) {
    _updateDrawOutlineBufferSubData(fluid, true);
    _drawVertices(fluid, mFluids[size_t(fluid)].description.texture3);
    return;
  }
  _updateDrawBufferSubData(fluid, pass == DP_OUTLINE);
  _drawVertices(fluid, mFluids[size_t(fluid)].description.texture1);
}

void Fluids::draw(Orvane::SpriteBatch& batch, Orvane::Vector2 cameraPosition, Orvane::Vector2 cameraSize) {
  Orvane::GraphicsGL::setActiveTexture(0);
  // Modulation multiplies each texture by the vertex colour, which is how the fluids get their
  // colours and the refraction its grey.
  Orvane::GraphicsGL::setTextureEnvironmentMode(Orvane::VCBM_MODULATE);
  if (memoryClass() >= 128 && mMainTarget && mSmallTarget)
    _drawThroughTargets(batch, cameraPosition, cameraSize);
  else
    _drawDirect();
  _drawBubbles(batch);
}

// Both outlines come before both bodies, so where steam and water overlap, neither one's outline
// lies over the other's body.
void Fluids::_drawDirect() {
  straightAlpha();
  _drawPass(ZC::FT_STEAM, DP_OUTLINE);
  _drawPass(ZC::FT_WATER, DP_OUTLINE);
  _drawPass(ZC::FT_STEAM, DP_BODY);
  _drawPass(ZC::FT_WATER, DP_BODY);
  straightAlpha();
  _drawPass(ZC::FT_BLACKOOZE, DP_BODY);
  _drawPass(ZC::FT_TOXICWATER, DP_BODY);
  _drawPass(ZC::FT_OIL, DP_BODY);
  _drawBurningOil();
}

// Drawn from widest to narrowest, glow, outline, body, so that each pass leaves a rim of the one
// before it visible. Both drawing paths end their fluids with it.
void Fluids::_drawBurningOil() {
  straightAlpha();
  _drawPass(ZC::FT_BURNINGOIL, DP_GLOW);
  _drawPass(ZC::FT_BURNINGOIL, DP_OUTLINE);
  _drawPass(ZC::FT_BURNINGOIL, DP_BODY);
}

void Fluids::_drawWaterBackground(Orvane::SpriteBatch& batch, const Orvane::Vector2& position,
                                  const Orvane::Vector2& size) {
  // Renders the background the refraction passes sample later. With no callback the target stays
  // black, and adding it changes nothing.
  mSmallTarget->bind();
  mSmallTarget->setViewport();
  clearColour();
  batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  if (mDrawWaterBGCallback) {
    // The record lives on the stack, so the callback may use its address during the call but must
    // not keep it.
    DrawWaterBGRecord record = {&batch, position, size};
    mDrawWaterBGCallback->invoke(&record);
  }
  // The sprites must be flushed while the small target is still bound, or they would be drawn into
  // whatever is bound next.
  batch.flush();
  mSmallTarget->unbind();
}

void Fluids::_drawThroughTargets(Orvane::SpriteBatch& batch, const Orvane::Vector2& position,
                                 const Orvane::Vector2& size) {
  // Comes first because the refraction passes and the final draw both read the covered cells.
  _findCoveredCells(position, size);
  if (mCoveredCount == 0) {
    // No drop reaches the view, so nothing of either target would show: neither is drawn, and
    // the wobble moves on as the refraction passes would have moved it.
    mRefractionPhase += kRefractionPhaseStep * float(memoryClass() > 128 ? 2 : 1);
    return;
  }
  // Finished before the main target is bound, since it binds and unbinds a target of its own.
  _drawWaterBackground(batch, position, size);
  mMainTarget->bind();
  mMainTarget->setViewport();
  clearColour();
  straightAlpha();
  _drawPass(ZC::FT_STEAM, DP_BODY);
  _drawPass(ZC::FT_WATER, DP_BODY);
  _drawRefraction(position, size, kFirstRefractionGrey);
  // The outline fills in only where the target is still transparent. At a stored alpha of 1 the
  // bodies stay untouched, at 0 the outline replaces the pixel, and at 0.25 the result is three
  // quarters outline and one quarter old colour.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
  _drawPass(ZC::FT_STEAM, DP_OUTLINE);
  _drawPass(ZC::FT_WATER, DP_OUTLINE);
  straightAlpha();
  _drawPass(ZC::FT_BLACKOOZE, DP_OUTLINE);
  _drawPass(ZC::FT_BLACKOOZE, DP_BODY);
  _drawPass(ZC::FT_TOXICWATER, DP_OUTLINE);
  _drawPass(ZC::FT_TOXICWATER, DP_BODY);
  // Placed after the ooze and toxic water, so they receive background too, and before the oils,
  // which stay free of it.
  if (memoryClass() > 128) _drawRefraction(position, size, kSecondRefractionGrey);
  straightAlpha();
  _drawPass(ZC::FT_OIL, DP_OUTLINE);
  _drawPass(ZC::FT_OIL, DP_BODY);
  _drawBurningOil();
  mMainTarget->unbind();

  Orvane::GraphicsGL::setTextureEnabled(true);
  straightAlpha();
  _drawMainTarget(position, size);
}

// A drop reaches at most its half size plus its fluid's widest widening (the burning oil's glow,
// a hot drop's outline, the outline) from its head, middle or tail point; two target pixels more
// keep the quad's filtering of its edge.
void Fluids::_findCoveredCells(const Orvane::Vector2& position, const Orvane::Vector2& size) {
  const int cells = REFRACTION_ROWS * REFRACTION_COLUMNS;
  mCoveredCells.assign(size_t(cells), 0);
  mCoveredCount = 0;
  const bool viewUsable = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(size.x) &&
                          std::isfinite(size.y) && size.x > 0 && size.y > 0;
  // With every cell marked, the later draws take their whole-view branch, and the divisions by the
  // view size below are never reached with a zero or non-finite size.
  if (mDrawWholeTarget || !viewUsable || !mMainTarget) {
    mCoveredCells.assign(size_t(cells), 1);
    mCoveredCount = cells;
    return;
  }
  // World y grows upwards while rows are counted downwards from the top edge.
  const float left = position.x - size.x * 0.5f, top = position.y + size.y * 0.5f;
  const float cellWidth = size.x / REFRACTION_COLUMNS, cellHeight = size.y / REFRACTION_ROWS;
  // World units per target pixel, on the coarser axis: a view 64 units wide on 640 pixels gives
  // 0.1 and so a margin of 0.2.
  const float pixel = std::max(size.x / std::max(1.0f, mMainTarget->mSize.x),
                               size.y / std::max(1.0f, mMainTarget->mSize.y));
  const float margin = 2.0f * pixel;
  const int trails[2] = {_trailIndex(false), _trailIndex(true)};
  for (int f = 0; f < NUM_FLUIDS && mCoveredCount < cells; ++f) {
    const Orvane::FluidParticleSet& set = *mFluids[size_t(f)].particles;
    if (set.mLiveCount <= 0) continue;
    const bool temperatureColoured = mFluids[size_t(f)].description.specialDraw == 1;
    const int t = trails[temperatureColoured ? 1 : 0];
    // These must be no smaller than what the fills really add. Too small a value clips drops at
    // cell borders; too large a one merely marks more cells.
    const float widening = f == ZC::FT_BURNINGOIL ? 3.0f : (temperatureColoured ? 1.0f : kOutlineWidening);
    const float reach = widening + margin;
    // Live drops may sit in any slot, so all slots are walked and the dead ones skipped; the live
    // count is no bound for the index.
    const int last = int(set.mParticles.size()) - 1;
    for (int i = 0; i <= last && mCoveredCount < cells; ++i) {
      const Orvane::FluidParticle& p = set.mParticles[size_t(i)];
      if (!p.mAlive || p.mFluidType != 0) continue;  // the group every fill draws
      const Orvane::Vector2 points[3] = {p.mPosition, p.mTrail[t / 2], p.mTrail[t]};
      float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
      for (const Orvane::Vector2& q : points) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
      }
      // A drop of size 2 in a fluid with widening 0.5 and margin 0.2 gets a radius of 1 + 0.7 =
      // 1.7 around its three points.
      const float radius = std::fabs(p.mSize.x) * 0.5f + reach;
      x0 -= radius;
      x1 += radius;
      y0 -= radius;
      y1 += radius;
      // Tested after the radius is added, so a non-finite size is caught as well as a non-finite
      // position.
      if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) {
        // Nowhere to pin it: the whole view, as before.
        mCoveredCells.assign(size_t(cells), 1);
        mCoveredCount = cells;
        return;
      }
      // Rounded down, not cut towards zero: 0.3 cells left of the view must give column -1, not 0.
      // The rows swap y1 and y0, as the higher edge has the smaller row.
      const float c0 = std::floor((x0 - left) / cellWidth), c1 = std::floor((x1 - left) / cellWidth);
      const float r0 = std::floor((top - y1) / cellHeight), r1 = std::floor((top - y0) / cellHeight);
      if (c1 < 0 || r1 < 0 || c0 >= REFRACTION_COLUMNS || r0 >= REFRACTION_ROWS) continue;
      // Clamped while still a float, because a drop far outside the view could give a number too
      // large for an int.
      const int firstColumn = int(std::max(0.0f, c0)), lastColumn = int(std::min(float(REFRACTION_COLUMNS - 1), c1));
      const int firstRow = int(std::max(0.0f, r0)), lastRow = int(std::min(float(REFRACTION_ROWS - 1), r1));
      for (int r = firstRow; r <= lastRow; ++r)
        for (int k = firstColumn; k <= lastColumn; ++k) {
          unsigned char& covered = mCoveredCells[size_t(r * REFRACTION_COLUMNS + k)];
          // Cells shared by several drops count once, so the count reaches the total exactly when
          // every cell is marked, which also ends the loops early.
          if (!covered) {
            covered = 1;
            ++mCoveredCount;
          }
        }
    }
  }
}

bool Fluids::_coversWholeView() const {
  return mCoveredCount >= REFRACTION_ROWS * REFRACTION_COLUMNS;
}

void Fluids::_drawMainTarget(const Orvane::Vector2& position, const Orvane::Vector2& size) {
  // Flipped in y: the target's first row is the bottom of the view.
  const Orvane::Vector2 uvMin = mMainTarget->mMinUV, uvMax = mMainTarget->mMaxUV;
  if (_coversWholeView()) {
    const Orvane::Rect uv(uvMin, uvMax - uvMin);
    // The negative height does the flip here; the cell branch below flips by running v backwards
    // instead.
    Orvane::QuadHelper::drawQuad(mMainTarget->mName, position, 0.0f, Orvane::Vector2(size.x, -size.y), uv,
                                 GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, Orvane::Color::White, false);
    return;
  }
  if (mCoveredCount == 0) return;
  // This vector is shared with _drawRefraction, whose draw is over by now, so it can be refilled.
  mCoveredVertices.clear();
  mCoveredVertices.reserve(size_t(REFRACTION_ROWS) * REFRACTION_COLUMNS * 6);
  const float left = position.x - size.x * 0.5f, top = position.y + size.y * 0.5f;
  Orvane::PositionTextureColorVert corner;
  corner.color = Orvane::Color::White;
  // Maps a grid corner to the view and to the target: row 0 is the top edge with uvMax.y, the last
  // row the bottom edge with uvMin.y. Neighbouring cells work out a shared corner from the same
  // numbers, so no gap opens between them.
  auto at = [&](int row, int column) {
    const float across = float(column) / REFRACTION_COLUMNS, down = float(row) / REFRACTION_ROWS;
    corner.x = left + size.x * across;
    corner.y = top - size.y * down;
    corner.u = uvMin.x + (uvMax.x - uvMin.x) * across;
    corner.v = uvMax.y - (uvMax.y - uvMin.y) * down;
    mCoveredVertices.push_back(corner);
  };
  for (int r = 0; r < REFRACTION_ROWS; ++r)
    for (int k = 0; k < REFRACTION_COLUMNS; ++k) {
      if (!mCoveredCells[size_t(r * REFRACTION_COLUMNS + k)]) continue;
      at(r, k);
      at(r + 1, k);
      at(r, k + 1);
      at(r + 1, k);
      at(r, k + 1);
      at(r + 1, k + 1);
    }
  Orvane::GraphicsGL::setBlending(true);
  Orvane::GraphicsGL::bindTexture(mMainTarget->mName);
  Orvane::GraphicsGL::pointVertexArrays(mCoveredVertices.data());
  Orvane::GLCalls::drawArrays(GL_TRIANGLES, 0, GLsizei(mCoveredVertices.size()));
  // The arrays point into a vector that is refilled later, so they are not left enabled for other
  // drawing.
  Orvane::GraphicsGL::disableVertexClientState();
  Orvane::GraphicsGL::disableTextureClientState();
  Orvane::GraphicsGL::disableColorClientState();
}

void Fluids::_drawRefraction(const Orvane::Vector2& position, const Orvane::Vector2& size,
                             unsigned char grey) {
  // Added to the colour only: the drops' alpha decides where the background shows.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE);
  colourMask(false);
  // The full grid is built even when few cells are covered, as this also moves the wobble on and
  // the covered cells copy their vertices from it.
  _buildRefractionGrid(position, size, grey);
  Orvane::GraphicsGL::bindTexture(mSmallTarget->mName);
  // A cell list of the wrong size has not been worked out yet, and then the whole strip is drawn.
  if (_coversWholeView() || mCoveredCells.size() != size_t(REFRACTION_ROWS * REFRACTION_COLUMNS)) {
    Orvane::GraphicsGL::pointVertexArrays(mRefractionVertices.data());
    Orvane::GLCalls::drawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(mRefractionVertices.size()));
  } else if (mCoveredCount > 0) {
    // The strip's own two triangles of every covered cell: row r's top vertex of column k sits
    // at r x 34 + 1 + 2k, its bottom one next to it.
    mCoveredVertices.clear();
    mCoveredVertices.reserve(size_t(REFRACTION_ROWS) * REFRACTION_COLUMNS * 6);
    const size_t rowLength = size_t(2 * (REFRACTION_COLUMNS + 1) + 2);
    for (int r = 0; r < REFRACTION_ROWS; ++r)
      for (int k = 0; k < REFRACTION_COLUMNS; ++k) {
        if (!mCoveredCells[size_t(r * REFRACTION_COLUMNS + k)]) continue;
        // Row 2, column 3 starts at 2 x 34 + 1 + 6 = 75: the cell's upper left is 75, lower left
        // 76, upper right 77 and lower right 78.
        const Orvane::PositionTextureColorVert* v = &mRefractionVertices[size_t(r) * rowLength + 1 + 2 * size_t(k)];
        for (int j : {0, 1, 2, 1, 2, 3}) mCoveredVertices.push_back(v[j]);
      }
    Orvane::GraphicsGL::pointVertexArrays(mCoveredVertices.data());
    Orvane::GLCalls::drawArrays(GL_TRIANGLES, 0, GLsizei(mCoveredVertices.size()));
  }
  Orvane::GraphicsGL::disableVertexClientState();
  Orvane::GraphicsGL::disableTextureClientState();
  Orvane::GraphicsGL::disableColorClientState();
  colourMask(true);
}

void Fluids::_buildRefractionGrid(const Orvane::Vector2& position, const Orvane::Vector2& size,
                                  unsigned char grey) {
  mRefractionVertices.clear();
  // Taken at the first draw, as the step's arrays are at the first step.
  mRefractionVertices.reserve(size_t(REFRACTION_ROWS) * size_t(2 * (REFRACTION_COLUMNS + 1) + 2));
  // The picture may fill only part of its texture, so the grid spans up to the target's largest
  // coordinates, not up to 1.
  const float U = mSmallTarget ? mSmallTarget->mMaxUV.x : 1.0f;
  const float V = mSmallTarget ? mSmallTarget->mMaxUV.y : 1.0f;
  const float left = position.x - size.x * 0.5f, top = position.y + size.y * 0.5f;
  const float columnStep = size.x / REFRACTION_COLUMNS, rowStep = -size.y / REFRACTION_ROWS;
  const float uStep = U / REFRACTION_COLUMNS, vStep = -V / REFRACTION_ROWS;
  const float c = std::cos(mRefractionPhase), s = std::sin(mRefractionPhase);
  Orvane::PositionTextureColorVert vertex;
  vertex.color = Orvane::Color(grey, grey, grey, 0);
  // Nine wobble offsets along the diagonals, so neighbouring vertices move differently.
  auto place = [&](int row, int column, int i) {
    // The nine numbers give three different shifts: (c, s) for 0 to 3, (s, s) for 4 and (s, c) for
    // 5 to 8. At phase 0 the first group moves by 0.005 in u, the middle one not at all and the
    // last by 0.005 in v.
    const float a = i <= 3 ? c : s;
    const float b = i <= 4 ? s : c;
    vertex.x = left + column * columnStep;
    vertex.y = top + row * rowStep;
    vertex.u = column * uStep + kRefractionWobble * a;
    vertex.v = V + row * vStep + kRefractionWobble * b;
    mRefractionVertices.push_back(vertex);
  };
  for (int r = 0; r < REFRACTION_ROWS; ++r) {
    for (int k = 0; k <= REFRACTION_COLUMNS; ++k) {
      place(r, k, (r + k) % 9);
      // The doubled first and last vertices join the rows into one strip.
      if (k == 0) mRefractionVertices.push_back(mRefractionVertices.back());
      // Uses the same wobble number the next row gives this corner as its top vertex, so adjoining
      // rows agree along their common edge and the picture does not tear.
      place(r + 1, k, (r + k + 1) % 9);
      if (k == REFRACTION_COLUMNS) mRefractionVertices.push_back(mRefractionVertices.back());
    }
  }
  // Advanced once per grid built, so two passes in one frame wobble differently. The early return
  // in _drawThroughTargets repeats this step and has to be changed along with it.
  mRefractionPhase += kRefractionPhaseStep;
}

void Fluids::_drawBubbles(Orvane::SpriteBatch& batch) {
  // This blending expects colours already multiplied by their alpha, unlike straightAlpha.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  mBubbles->drawParticles(batch, mBubbleTextures, Orvane::Color::White, 0);
  batch.flush();
}

}  // namespace Zelvo
