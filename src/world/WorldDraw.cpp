// Drawing a level for one camera: the stages of a frame ordered by the depth test, the photo of
// the results screen, the rock and wood masks the terrain shading samples, the backdrop window,
// the decorations on the grid, the water-fill power-up's feeding of the star seeds, and the GL
// objects made again after the context was lost.
#include <GLES/gl.h>

#include <cstdlib>

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Containers/MemberCallback.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureSettings.h"
#include "world/objects/FireRay.h"
#include "world/objects/InteractiveObject.h"
#include "Utilities/Logger.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr float kQuarterTurn = 1.5707964f;
constexpr float kPrefillInterval = 0.8f;
constexpr int kMaxPrefills = 4;
// Dots from this ordinal on are thinned out to a checkerboard.
constexpr int kDenseAlgaeDots = 80;
const Orvane::SpriteBatch::BatchMode kBatched = Orvane::SpriteBatch::BM_OPTIMAL_LAYERED;

// Adds to the current matrix, so successive moves sum up until popMatrix; a positive dz brings
// what follows closer to the viewer.
void moveNearer(float dz) {
  if (Orvane::GLCalls::forwarding()) glTranslatef(0, 0, dz);
}

void pushMatrix() {
  if (Orvane::GLCalls::forwarding()) glPushMatrix();
}

void popMatrix() {
  if (Orvane::GLCalls::forwarding()) glPopMatrix();
}

void premultipliedBlending() {
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The texture at index, or none when the list is shorter.
const Orvane::SharedPtr<Orvane::Texture>* entry(const std::vector<Orvane::SharedPtr<Orvane::Texture> >& list,
                                                long index) {
  // Covers negative indices, short lists and empty slots, so callers need only test for null. The
  // pointer leads into the list and holds only while the list is unchanged.
  if (index < 0 || size_t(index) >= list.size() || !list[size_t(index)]) return nullptr;
  return &list[size_t(index)];
}

}  // namespace

// Flag bit 1 stands for the terrain, 2 for the fluids, 4 for the objects and 0x10 for the hero;
// the backdrop, grid sprites and effects are drawn whatever the flags. The batch may arrive
// started or not, and it is handed back started.
void World::draw(Orvane::SpriteBatch* batch, Orvane::Vector2 position, Orvane::Vector2 size, int flags) {
  if (!batch) return;
  // The masks are refreshed before the stages because the terrain shading samples them. The dirty
  // flags spare an unchanged level this work on each frame.
  if (mRockMaskDirty) {
    _renderRockRTT();
    mRockMaskDirty = false;
    batch->setCameraProjectionMatrix(position, size);
  }
  if (mWoodMaskDirty) {
    _renderWoodRTT();
    mWoodMaskDirty = false;
  }
  // Quads the caller had queued go out now, before the matrix and the depth state change under
  // them.
  if (batch->mBatchMode != Orvane::SpriteBatch::BM_NOT_STARTED) batch->flush();
  batch->start(kBatched);
  pushMatrix();
  Orvane::GLCalls::enable(GL_DEPTH_TEST);
  // Less-or-equal lets something drawn later at the same depth still paint over what is there.
  if (Orvane::GLCalls::forwarding()) glDepthFunc(GL_LEQUAL);

  // The terrain first: the backdrop behind it then fails the depth test wherever terrain lies.
  moveNearer(-0.6f);
  if (flags & 1) _drawGrid(batch, position, size);
  Orvane::GraphicsGL::checkForError();
  moveNearer(-0.2f);
  _drawBackdrop(batch, position, size);
  batch->flush();

  // The moves add up: terrain at -0.6, backdrop at -0.8, object backgrounds at -0.75, hero at
  // about -0.7, fluids at about -0.65. Those four lie behind the terrain, while the grid sprites
  // at about -0.55 and the stages after them lie in front. Changing one step shifts the later
  // stages too.
  moveNearer(0.05f);
  if (flags & 4) {
    batch->start(kBatched);
    for (int layer = 0; layer < 3; ++layer) _drawObjects(batch, layer, true, false);
    batch->flush();
  }
  // Drawn here, behind the hero and whatever the flags; the foreground passes further down skip
  // fire walls.
  if (mPortalFireWall) {
    moveNearer(0.00001f);
    batch->start(kBatched);
    mPortalFireWall->draw(batch, InteractiveObject::DL_Back, false, 0.2f);
    batch->flush();
  }
  moveNearer(0.05f);
  if (flags & 0x10) {
    batch->start(kBatched);
    premultipliedBlending();
    if (_heroPlaced()) mHeroActor->draw(batch, false, false);
    batch->flush();
  }
  moveNearer(0.05f);
  if ((flags & 2) && mFluids) mFluids->draw(*batch, position, size);
  moveNearer(0.1f);
  premultipliedBlending();
  batch->start(kBatched);
  _drawGridSprites(batch);
  moveNearer(0.01f);
  _drawEffectSets(batch, false);
  batch->flush();

  moveNearer(0.05f);
  if (flags & 4) {
    premultipliedBlending();
    for (int layer = 0; layer < 3; ++layer) {
      moveNearer(0.1f);
      // Restoring this matrix drops the small steps taken per object, so each layer starts 0.1
      // nearer than the one before, however many objects there are.
      pushMatrix();
      batch->start(kBatched);
      _drawObjects(batch, layer, false, true);
      if (layer == InteractiveObject::DL_Front) _drawImpactSprites(batch);
      batch->flush();
      popMatrix();
    }
  }
  moveNearer(0.05f);
  batch->start(kBatched);
  _drawEffectSets(batch, true);
  if (mPortalEmitter) mPortalEmitter->draw(batch);
  batch->flush();

  Orvane::GLCalls::disable(GL_DEPTH_TEST);
  popMatrix();
  batch->start(kBatched);

  // Prefilling waits until the stages are drawn. The timer restarts even without the power-up, so
  // one gained later acts when the interval next runs out.
  if (mPrefillTimer >= kPrefillInterval) {
    mPrefillTimer = 0;
    if (mFillWaterPowerup) activatePrefilling();
  }
}

// Uses the flag bits of draw, plus 8 for the backdrop, grid sprites and lower effects; 0x10 also
// governs the top effects here. Since paint order decides, the fluids come before the terrain that
// covers them, and the hero before object layers 1 and 2. The depth test must already be off,
// which is how draw leaves it.
void World::drawToRenderTexture(Orvane::SpriteBatch* batch, Orvane::Vector2 position, Orvane::Vector2 size,
                                int flags) {
  if (!batch) return;
  if (batch->mBatchMode != Orvane::SpriteBatch::BM_NOT_STARTED) batch->flush();
  // No depth test here: the order alone decides.
  pushMatrix();
  moveNearer(-0.2f);
  if (flags & 8) {
    batch->start(kBatched);
    _drawBackdrop(batch, position, size);
    batch->flush();
    batch->start(kBatched);
    moveNearer(0.01f);
    Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE);
    batch->flush();
  }
  moveNearer(0.05f);
  if ((flags & 2) && mFluids) mFluids->draw(*batch, position, size);
  // With bit 8 set the offset goes from -0.14 to -2.94, yet the terrain still covers the fluids
  // because it is painted after them.
  moveNearer(-2.8f);
  if (flags & 1) {
    batch->start(kBatched);
    _drawGrid(batch, position, size);
    batch->flush();
  }
  moveNearer(0.05f);
  if (flags & 4) {
    batch->start(kBatched);
    _drawObjects(batch, 0, true, false);
    batch->flush();
  }
  moveNearer(0.05f);
  const bool hero = _heroPlaced();
  if (flags & 0x10) {
    batch->start(kBatched);
    premultipliedBlending();
    if (hero && mPortalBackTexture) {
      batch->drawQuad(1, mPortalBackTexture, mFirstPortalPos, 0, mPortalQuadSize, Orvane::Color::White,
                      Orvane::VCBM_MODULATE);
      // Sent out before the hero is drawn, so the back of the portal stays behind the hero.
      batch->flush();
      batch->start(kBatched);
      moveNearer(0.01f);
    }
    if (hero) mHeroActor->draw(batch, false, false);
    batch->flush();
  }
  moveNearer(0.1f);
  if (flags & 8) {
    premultipliedBlending();
    batch->start(kBatched);
    _drawGridSprites(batch);
    batch->flush();
    moveNearer(0.01f);
    batch->start(kBatched);
    _drawEffectSets(batch, false);
    batch->flush();
    // Object layer 0 needs both bit 8 and bit 4, while layers 1 and 2 further down need only bit
    // 4.
    if (flags & 4) {
      batch->start(kBatched);
      moveNearer(0.01f);
      premultipliedBlending();
      _drawObjects(batch, 0, false, false);
      batch->flush();
    }
  }
  moveNearer(0.25f);
  if (flags & 0x10) {
    batch->start(kBatched);
    _drawEffectSets(batch, true);
    batch->flush();
    if (hero) {
      batch->start(kBatched);
      moveNearer(0.01f);
      // The portal's front covers the hero, and the hero's props then cover that front, hence the
      // flush between the two.
      if (mPortalFrontTexture)
        batch->drawQuad(1, mPortalFrontTexture, mFirstPortalPos, 0, mPortalQuadSize, Orvane::Color::White,
                        Orvane::VCBM_MODULATE);
      batch->flush();
      batch->start(kBatched);
      moveNearer(0.01f);
      mHeroActor->drawProps(batch);
      batch->flush();
    }
  }
  moveNearer(0.05f);
  if (flags & 4) {
    batch->start(kBatched);
    _drawObjects(batch, 1, false, false);
    _drawObjects(batch, 2, false, false);
    batch->flush();
  }
  popMatrix();
  batch->start(kBatched);
}

bool World::_heroPlaced() const {
  // The pair (-1, -1) marks a portal position that is not set. Both coordinates have to match, so
  // (-1, 5) still counts as placed.
  return mHeroActor && (mFirstPortalPos.x != -1.0f || mFirstPortalPos.y != -1.0f);
}

void World::_drawBackdrop(Orvane::SpriteBatch* batch, const Orvane::Vector2& position,
                          const Orvane::Vector2& size) {
  if (!mBackdropTexture) return;
  batch->drawQuad(0, mBackdropTexture, position, 0, size, getBGTexScaleRect(mBackdropTexture, size, position),
                  Orvane::Color::White, Orvane::VCBM_MODULATE);
}

// Objects draw their backgrounds or their sprites of one layer, in list order.
void World::_drawObjects(Orvane::SpriteBatch* batch, int layer, bool background, bool skipFireWall) {
  const auto drawLayer = InteractiveObject::DrawLayer(layer);
  for (size_t i = 0; i < mObjects.size(); ++i) {
    InteractiveObject* object = mObjects[i];
    // This pass ignores skipFireWall: fire walls are asked for their backgrounds too, and no depth
    // steps are taken.
    if (background) {
      object->drawBackground(batch, drawLayer, false, 0.2f);
      continue;
    }
    if (skipFireWall && object->mType == IOT_FireWall) continue;
    // Gives each object a depth of its own, so the later one in the list wins where two overlap.
    // Only draw asks for this, as it depth tests, and it wraps the call in a saved matrix.
    if (skipFireWall) moveNearer(0.00001f);
    object->draw(batch, drawLayer, false, 0.2f);
  }
}

void World::_drawImpactSprites(Orvane::SpriteBatch* batch) {
  // A second walk over the list, after the layer's objects, places the impact sprites nearer than
  // the whole layer and not just nearer than the objects listed before their ray.
  for (InteractiveObject* object : mObjects) {
    if (object->mType != IOT_FireRay) continue;
    moveNearer(0.00001f);
    static_cast<FireRay*>(object)->drawImpactSprites(batch, InteractiveObject::DL_Front);
  }
}

void World::_drawEffectSets(Orvane::SpriteBatch* batch, bool top) {
  Orvane::ParticleSet* particles = top ? mTopParticles : mEffectParticles;
  Orvane::RibbonParticleSet<10>* ribbons = top ? mTopRibbons : mRibbons;
  const int layer = top ? ZC::WORLD_LAYER_TOP_PARTICLES : ZC::WORLD_LAYER_PARTICLES;
  // Either set may be absent, and the ribbons also wait for their texture.
  if (particles) particles->drawParticles(*batch, mEffectTextures, Orvane::Color::White, layer);
  if (ribbons && mRibbonTexture) ribbons->drawParticles(*batch, mRibbonTexture, Orvane::Color::White, layer);
}

Orvane::Rect World::getBGTexScaleRect(const Orvane::SharedPtr<Orvane::Texture>& texture, Orvane::Vector2 size,
                                      Orvane::Vector2 position) {
  // Scaling by the level width makes a view as wide as the level span the texture's full width. At
  // a level width of 100, a view 50 wide with camera offset 0 covers u from 0.25 to 0.75 of a 0 to
  // 1 texture; an offset of 10 adds 0.07.
  const float k = mInvLevelWidth, a = BG_ASPECT;
  const Orvane::Vector2 base = mCameraBasePos ? *mCameraBasePos : Orvane::Vector2(0, 0);
  // The window is fitted into the texture's own UV range, which need not be 0 to 1; that range is
  // assumed only when there is no texture.
  const Orvane::Vector2 uvMin = texture ? texture->mMinUV : Orvane::Vector2(0, 0);
  const Orvane::Vector2 span = (texture ? texture->mMaxUV : Orvane::Vector2(1, 1)) - uvMin;
  // The window moves by 0.7 of the camera's offsets: x with position + base, y with base - position.
  const float u = uvMin.x + span.x * (0.5f - k * size.x / 2 + 0.7f * k * (position.x + base.x));
  // The middle term vanishes when the view is 1.775 times as high as wide. For a view 40 wide and
  // 60 high, 71 - 60 = 11 shifts the window by 5.5 units, which keeps its low v edge where a view
  // 71 high would have it.
  const float v = uvMin.y + span.y * (0.5f + k * a * size.y / 2 - k * a * (1.775f * size.x - size.y) / 2 +
                                      0.7f * k * a * (base.y - position.y));
  // The second vector is a size, not a corner; its negative height makes the window run from v
  // towards smaller values.
  return Orvane::Rect(Orvane::Vector2(u, v), Orvane::Vector2(span.x * k * size.x, -span.y * k * a * size.y));
}

void World::_drawGrid(Orvane::SpriteBatch*, const Orvane::Vector2& position, const Orvane::Vector2& size) {
  if (!mVisBlockGrid) return;
  // The terrain is drawn without blending, so the end of this function has to switch premultiplied
  // blending on again for the sprites that follow.
  Orvane::GraphicsGL::setBlending(false);
  // The first cell comes from the upper left corner of the view, because rows count downwards
  // while world y grows upwards.
  GridCell first = mVisBlockGrid->getCellForPos(position + Orvane::Vector2(-size.x / 2, size.y / 2));
  GridCell last = mVisBlockGrid->getCellForPos(position + Orvane::Vector2(size.x / 2, -size.y / 2));
  for (int m = ZC::MT_DIRT; m <= ZC::MT_ICE && size_t(m) <= mMaterialTextures.size(); ++m) {
    if (!_materialTexture(m)) continue;
    Orvane::GraphicsGL::setTextureEnabled(true);
    _drawGridMaterialOutline(m, first, last, true);
    Orvane::GraphicsGL::setTextureEnabled(true);
    _drawGridMaterialFill(m, first, last, true);
  }
  // While a buffer stays bound, GL reads vertex pointers as offsets into it, which would break
  // later drawing from client memory.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  Orvane::GraphicsGL::setTextureEnabled(true);
  premultipliedBlending();
}

void World::_renderRockRTT() {
  // Rock is white on opaque black, with its outline included.
  if (mRockMask)
    _renderMask(*mRockMask, Orvane::Color(0, 0, 0, 255), Orvane::Color::White, ZC::MT_ROCK, true);
}

void World::_renderWoodRTT() {
  // Here the clear colour is white and the wood takes the dirt's colour, fill only.
  if (mWoodMask)
    _renderMask(*mWoodMask, Orvane::Color::White, mMaterialColors[ZC::MT_DIRT], ZC::MT_WOOD, false);
}

// The material's cells in one flat colour over the whole level. Unit 0 holds the material's
// picture and passes only the vertex alpha, so whatever was bound there before cannot show.
void World::_renderMask(Orvane::RenderTexture2D& mask, const Orvane::Color& clear,
                        const Orvane::Color& colour, int material, bool withOutline) {
  mask.bind();
  mask.setViewport();
  if (Orvane::GLCalls::forwarding()) {
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The projection spans the whole level, whatever the camera shows. The near plane is at 0.1,
    // so geometry at z = 0 would be clipped; the shift by -0.11 below brings it just inside.
    glOrthof(mWorldBounds.min.x, mWorldBounds.max.x, mWorldBounds.min.y, mWorldBounds.max.y, 0.1f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -0.11f);
  }
  // One and zero overwrite the target, alpha included, instead of mixing with the clear colour.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ZERO);
  const Orvane::SharedPtr<Orvane::Texture> picture = _materialTexture(material);
  // Without the material's picture or the block grid, the mask keeps its plain clear colour.
  if (picture && mVisBlockDirty) {
    for (int unit = 1; unit >= 0; --unit) {
      _useUnit(unit, unit == 0, picture->mName);
      _applyCombine({GL_REPLACE, GL_CONSTANT, GL_SRC_COLOR, GL_PREVIOUS, GL_SRC_COLOR,
                     unit == 0 ? GL_REPLACE : GL_MODULATE, unit == 0 ? GL_PRIMARY_COLOR : GL_TEXTURE});
      // GL keeps the constant colour per texture unit, so it has to be set inside the loop for
      // both.
      _setEnvironmentColour(colour);
    }
    // The last cell is inclusive: a grid 32 blocks wide runs from 0 to 31.
    GridCell first(0, 0), last(mVisBlockDirty->mWidth - 1, mVisBlockDirty->mHeight - 1);
    if (withOutline) _drawGridMaterialOutline(material, first, last, false);
    _drawGridMaterialFill(material, first, last, false);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Undone before returning, or the stages that follow would still be drawn in the mask's flat
  // colour.
  _restoreTextureUnits();
  Orvane::GraphicsGL::setTextureEnabled(true);
  premultipliedBlending();
  mask.unbind();
}

void World::_drawGridSprites(Orvane::SpriteBatch* batch) {
  // Cleared on each pass and set again only when a flame is really submitted, by the algae or by
  // the wood.
  mFireDrawn = false;
  _drawAlgaeDots(batch);
  _drawBurntWood(batch);
  _drawWoodFires(batch);
}

void World::_drawAlgaeDots(Orvane::SpriteBatch* batch) {
  const Orvane::Color white = Orvane::Color::White;
  // Walks from the last cell to the first. Testing before the decrement keeps the unsigned counter
  // from wrapping, also when the list is empty.
  for (size_t n = mAlgaeCells.size(); n-- > 0;) {
    const auto it = mAlgaeDots.find(mAlgaeCells[n]);
    if (it == mAlgaeDots.end()) continue;
    AlgaeDot& dot = it->second;
    if (dot.burnAmount > 0) {
      const int frames = int(mFireTextures.size());
      if (const Orvane::SharedPtr<Orvane::Texture>* fire = entry(mFireTextures, dot.fireFrame)) {
        batch->drawQuad(ZC::WORLD_LAYER_TOP_PARTICLES, *fire, Orvane::Vector2(dot.x, dot.y + 0.1f),
                        kQuarterTurn, Orvane::Vector2(dot.width, dot.height) * 1.2f, white,
                        Orvane::VCBM_MODULATE);
        mFireDrawn = true;
      }
      // The flame advances one frame per drawing pass, not by elapsed time, and does so even when
      // its texture is missing. With 7 textures frame 6 returns to 0; the fallback of 7 avoids a
      // division by zero for an empty list.
      dot.fireFrame = (dot.fireFrame + 1) % (frames > 0 ? frames : 7);
      continue;
    }
    // A late dot at (12.4, 6.9) has two even whole parts and is dropped, while one at (13.2, 6.9)
    // is kept. Taking abs first stops a remainder of -1 from missing its match with 1. Burning
    // dots never get here, so they are not thinned.
    const bool thinned =
        dot.ordinal >= kDenseAlgaeDots && (int(std::abs(dot.x)) % 2) == (int(std::abs(dot.y)) % 2);
    const Orvane::SharedPtr<Orvane::Texture>* leaf = entry(mLeafTextures, dot.variant);
    if (!thinned && leaf)
      batch->drawQuad(ZC::WORLD_LAYER_TOP_PARTICLES, *leaf, Orvane::Vector2(dot.x, dot.y), dot.sway,
                      Orvane::Vector2(dot.width, dot.height), white, Orvane::VCBM_MODULATE);
  }
}

void World::_drawBurntWood(Orvane::SpriteBatch* batch) {
  for (const auto& burning : mBurningCells) {
    if (!_inGrid(burning.first)) continue;
    const MaterialInfo& info = _cell(burning.first);
    // Only wood that is charred and no longer burning gets this sprite; cells still burning are
    // left to _drawWoodFires.
    if (info.material != ZC::MT_WOOD || !info.charred || info.burnAmount != 0) continue;
    // The wood value fixes the look, so a cell keeps its sprite between frames: 7 gives size 7 % 2
    // + 3 = 4 and texture 7 % 3 = 1, or 4 on an edge.
    const float s = float(info.woodValue % 2 + 3);
    const Orvane::Vector2 p = _checkBurningWoodEdge(burning.first, s * 0.5f);
    // The returned position can lie in another cell, so the sprite is dropped unless there is wood
    // there as well.
    if (_cell(mGrid->getCellForPos(p)).material != ZC::MT_WOOD) continue;
    const bool edge = (info.smoothingEdges | info.outlineEdges | info.collisionEdges) != 0;
    const Orvane::SharedPtr<Orvane::Texture>* texture =
        entry(mBurntWoodTextures, info.woodValue % 3 + (edge ? 3 : 0));
    if (!texture) continue;
    batch->drawQuad(ZC::WORLD_LAYER_GRID, *texture, p, kQuarterTurn, Orvane::Vector2(s, s),
                    Orvane::Color(255, 255, 255, edge ? 200 : 155), Orvane::VCBM_MODULATE);
  }
}

void World::_drawWoodFires(Orvane::SpriteBatch* batch) {
  for (const auto& burning : mBurningCells) {
    if (!_inGrid(burning.first)) continue;
    const MaterialInfo& info = _cell(burning.first);
    if (info.material != ZC::MT_WOOD || info.burnAmount == 0) continue;
    // A new picture is drawn by lot on each pass, which makes the fire flicker. With fewer than 7
    // textures, some draws find none and the cell shows no flame in that pass.
    const Orvane::SharedPtr<Orvane::Texture>* fire = entry(mFireTextures, random() % 7);
    if (!fire) continue;
    batch->drawQuad(ZC::WORLD_LAYER_TOP_PARTICLES, *fire, mGrid->getCellPos(burning.first), kQuarterTurn,
                    Orvane::Vector2(6, 6), Orvane::Color::White, Orvane::VCBM_MODULATE);
    mFireDrawn = true;
  }
}

void World::activatePrefilling() {
  // Each call up to the fourth counts, even if the level has no star seed; later calls do nothing.
  if (mPrefillCount >= kMaxPrefills) return;
  ++mPrefillCount;
  // Each star seed takes one water particle that no fluid gives up.
  for (size_t i = 0; i < mObjects.size(); ++i) {
    if (mObjects[i]->mType != IOT_StarSeed) continue;
    // The call needs somewhere to report removal, but no real particle stands behind it, so the
    // answer is ignored.
    bool remove = false;
    mObjects[i]->particleHasCollided(mFluids, ParticleDescription(ZC::FT_WATER, 0), 0, remove);
  }
}

void World::_drawWaterBG(void* record) {
  const WaterBGRecord* r = static_cast<const WaterBGRecord*>(record);
  // The callback passes an untyped pointer, and the cast above cannot check it: it must be a
  // WaterBGRecord or null.
  if (!r || !r->batch) return;
  if (mWaterBackgroundTexture)
    r->batch->drawQuad(0, mWaterBackgroundTexture, r->position, 0, r->size,
                       getBGTexScaleRect(mWaterBackgroundTexture, r->size, r->position), Orvane::Color::White,
                       Orvane::VCBM_MODULATE);
  for (int layer = 0; layer < 3; ++layer) _drawObjects(r->batch, layer, true, false);
}

void World::_drawFluidRefractionColor(void*) {}

void World::_drawFluidRefractionAlpha(void*) {}

// The receivers hold a pointer to this World, so the fluids must not call them once it is gone.
// They are attached to the current mFluids object, so a replacement needs this call again.
void World::_installFluidDrawCallbacks() {
  if (!mFluids) return;
  typedef Orvane::MemberCallback<World> Receiver;
  mFluids->mDrawWaterBGCallback =
      Orvane::SharedPtr<Orvane::Callback>(new Receiver(this, &World::_drawWaterBG));
  mFluids->mDrawRefractionColorCallback =
      Orvane::SharedPtr<Orvane::Callback>(new Receiver(this, &World::_drawFluidRefractionColor));
  mFluids->mDrawRefractionAlphaCallback =
      Orvane::SharedPtr<Orvane::Callback>(new Receiver(this, &World::_drawFluidRefractionAlpha));
}

void World::_setupRenderTextureBuffer() {
  // The mask size derives from the cell grid, so the level must exist first. The new masks hold no
  // picture yet, and the caller has to mark them dirty.
  if (!mCells) return;
  const unsigned w = unsigned(_maskSize(mCells->mWidth)), h = unsigned(_maskSize(mCells->mHeight));
  mRockMask = Orvane::createRenderTexture2D(w, h, Orvane::TICS_R4G4B4A4);
  mWoodMask = Orvane::createRenderTexture2D(w, h, Orvane::TICS_R4G4B4A4);
  for (Orvane::RenderTexture2D* mask : {mRockMask.get(), mWoodMask.get()}) {
    mask->mSettings = Orvane::TextureSettings(6);
    // Clamping keeps samples at the border of the level from picking up the opposite side of the
    // mask.
    mask->mSettings.wrapU = mask->mSettings.wrapV = GL_CLAMP_TO_EDGE;
    mask->mSettings.reapply = true;
    mask->_applySettings();
  }
}

bool World::recreateGraphicsContext() {
  Orvane::Logger::printf("ZDL", Orvane::Logger::DEBUG, "World::recreateGraphicsContext()");
  // Done before _setupRenderTextureBuffer replaces the masks, because their GL objects went with
  // the lost context.
  if (mRockMask) mRockMask->invalidate();
  if (mWoodMask) mWoodMask->invalidate();
  // The old names belong to the lost context: forgotten, not deleted.
  _forgetMaterialVBOs();
  _initializeMaterialVBOs();
  _setupRenderTextureBuffer();
  // Has to follow _initializeMaterialVBOs, so that the rebuilt polygons go with the new buffers
  // and not the forgotten ones.
  rebuildPolygonsForGrid();
  if (mFluids) mFluids->recreateGraphicsContext();
  // Makes the next draw fill the new masks before it draws the terrain.
  mRockMaskDirty = mWoodMaskDirty = true;
  return true;
}

}  // namespace Zelvo
