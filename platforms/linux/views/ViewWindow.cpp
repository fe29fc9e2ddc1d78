/*
 * Paints a tree of views with textured quads, routes fingers into that tree and hands keyboard
 * input to the one text view that holds it. A draw walks the roots in order, combining each view's
 * placement and alpha with its parent's; the current placement sits in mPlacement, which quad
 * reads, so fillRect, drawImage and drawText depend on where that walk stands. Pictures are cached
 * by the frame that last asked for them and dropped at the end of a draw that did not. A finger
 * record made when a touch begins decides who hears its later phases. Changes of first responder
 * drive the text input hook first and the observers after it.
 */
#include "views/ViewWindow.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/ProgrammaticTexture2D.h"
#include "Graphics/Textures/TextureManager.h"
#include "Utilities/Logger.h"
#include "shell/GLView.h"
#include "views/Label.h"
#include "views/TextView.h"

namespace ZelvoPlatform {

namespace {

// The game's own face, in the player's language.
const char* const kFontName = "normal";
// A line is this much taller than the font's size, as the platform's system font is.
const float kLineSpacing = 1.2f;
// Captures larger than this are refused rather than given to GL.
const int kLargestCapture = 4096;
// The soft shadow is this many widening translucent rectangles.
const int kShadowSteps = 3;

// Accepts a bare file name only, so that joined to kArtFolder it stays directly in that folder:
// "../a.png" fails on its first character and "sub/a.png" on the slash.
bool safeArtName(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

Orvane::SharedPtr<Orvane::Texture> uploadCapture(const CapturedImage& capture) {
  // For a negative size this product is meaningless, but the range tests below come first and stop
  // the comparison. Within them it is at most 4096 * 4096 * 4 = 67108864 bytes, which cannot
  // overflow.
  const size_t pixels = static_cast<size_t>(capture.width) * static_cast<size_t>(capture.height);
  if (capture.width <= 0 || capture.height <= 0 || capture.width > kLargestCapture ||
      capture.height > kLargestCapture || capture.pixels->size() < pixels * 4) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "a captured picture of %dx%d has no pixels for it\n",
                           capture.width, capture.height);
    // The null result is cached by texture() like a real one, so the message is not repeated each
    // frame while the picture stays in use.
    return Orvane::SharedPtr<Orvane::Texture>();
  }
  Orvane::SharedPtr<Orvane::Texture> texture =
      Orvane::createProgrammaticTexture2D("captured", static_cast<unsigned>(capture.width),
                                          static_cast<unsigned>(capture.height), Orvane::TICS_R8G8B8A8);
  Orvane::SharedPtr<std::vector<Orvane::Color>> colors(new std::vector<Orvane::Color>(pixels));
  const uint8_t* rgba = capture.pixels->data();
  for (size_t i = 0; i < pixels; ++i) {
    (*colors)[i] =
        Orvane::Color(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], 255);  // the fourth is ignored
  }
  texture->setData(colors);
  return texture;
}

}  // namespace

// The closing slash matters: texture() appends the name directly, with no separator of its own.
const char* const ViewWindow::kArtFolder = "/Zelvo/Textures/Shell/";

ViewWindow::ViewWindow(const ViewRect& frame)
    : mFrame(frame), mBatch(new Orvane::SpriteBatch()), mUntextured(new Untextured()) {}

ViewWindow::~ViewWindow() {
  // The hook is called directly, not through setFirstResponder, so no observer is told of a hiding
  // keyboard while the window is being destroyed.
  if (mFirstResponder && textInputHook) {
    textInputHook(false);
  }
  // Views kept elsewhere outlive the window; they must not point at it.
  for (const std::shared_ptr<View>& root : mRoots) {
    root->mWindow = nullptr;
  }
}

void ViewWindow::addSubview(const std::shared_ptr<View>& view) {
  if (!view) {
    return;
  }
  // The argument may refer to an element of a list that the removal edits, mRoots included, so a
  // copy keeps both the pointer and the view alive.
  std::shared_ptr<View> keep = view;
  keep->removeFromSuperview();
  keep->mWindow = this;
  // The newest root goes last: draw walks forwards and paints it on top, touchesBegan walks
  // backwards and asks it first.
  mRoots.push_back(keep);
}

void ViewWindow::tick(double seconds) {
  // Every root steps before any completion runs: a completion may remove a root.
  View::DueCompletions due;
  for (const std::shared_ptr<View>& root : mRoots) {
    root->advance(seconds, due);
  }
  // No iterator into mRoots is live here, so a completion may also add a root, which can
  // reallocate the vector.
  View::runCompletions(due);
}

void ViewWindow::draw() {
  // Advances even when there are no roots, so the sweep at the end then empties the whole cache.
  ++mFrameNumber;
  if (!mRoots.empty()) {
    if (Orvane::GLCalls::forwarding()) {
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      // Bottom is the height and top is 0, so the origin is the upper left corner and y grows
      // downwards, in the window's points.
      glOrthof(0, mFrame.width, mFrame.height, 0, -1, 1);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
    }
    mBatch->start(Orvane::SpriteBatch::BM_IMMEDIATE);
    for (const std::shared_ptr<View>& root : mRoots) {
      // The identity placement and full alpha make a root's frame read directly in window points.
      drawTree(*root, {1, 0, 0, 1, 0, 0}, 1);
    }
    Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mBatch->flush();
  }
  // A hidden view does not reach drawContent, so a picture that nothing else asks for is released
  // after one such frame and fetched again when the view returns. Pointers that texture() gave out
  // earlier are invalid after this.
  mTextures.erase(std::remove_if(mTextures.begin(), mTextures.end(),
                                 [this](const CachedTexture& t) { return t.lastFrame != mFrameNumber; }),
                  mTextures.end());
}

void ViewWindow::drawTree(const View& view, const Placement& parent, float parentAlpha) {
  // Alpha multiplies down the tree: a view at 0.5 inside a parent at 0.5 is drawn at 0.25, and a
  // parent at 0 hides its whole subtree.
  const float alpha = parentAlpha * view.presentedAlpha();
  if (view.hidden() || alpha <= 0) {
    return;
  }
  const ViewRect frame = view.presentedFrame();
  const ViewTransform t = view.presentedTransform();
  // Parent placement, then: to the frame's centre, turn, scale, back by half the size.
  const float cs = std::cos(t.rotation);
  const float sn = std::sin(t.rotation);
  // Scale applies first, then rotation. A quarter turn with scaleX 2 and scaleY 1 gives {0, 2, -1,
  // 0}, so local (1, 0) becomes (0, 2), which is down the screen.
  const Placement own{cs * t.scaleX, sn * t.scaleX, -sn * t.scaleY, cs * t.scaleY, 0, 0};
  const ViewPoint centre = parent.apply(frame.center());
  Placement here{parent.a * own.a + parent.c * own.b,
                 parent.b * own.a + parent.d * own.b,
                 parent.a * own.c + parent.c * own.d,
                 parent.b * own.c + parent.d * own.d,
                 0,
                 0};
  // The offset is solved so that the middle of the view lands on the centre. A root's frame at
  // (100, 50) of 40 by 20 has its centre at (120, 60); unscaled, the offset is (100, 50), and at
  // scale 2 it is (80, 40), so the view grows equally on all sides.
  here.tx = centre.x - here.a * frame.width * 0.5f - here.c * frame.height * 0.5f;
  here.ty = centre.y - here.b * frame.width * 0.5f - here.d * frame.height * 0.5f;

  mPlacement = here;
  drawLayer(view, alpha, false);
  view.drawContent(*this, alpha);
  for (const std::shared_ptr<View>& child : view.subviews()) {
    drawTree(*child, here, alpha);
  }
  // Drawing the children left mPlacement at the last one drawn; without this the border would be
  // painted in that child's place.
  mPlacement = here;
  drawLayer(view, alpha, true);
}

// Under the content: the shadow and the background; above the subviews: the border. Rounded
// corners are drawn square.
void ViewWindow::drawLayer(const View& view, float alpha, bool aboveContent) {
  const ViewRect b = view.bounds();
  if (aboveContent) {
    // Half the shorter side is the limit, so opposite strips meet but never overlap: a width of 8
    // on a 40 by 10 view becomes 5, and the side strips, then of no height, are dropped by quad.
    const float w = std::min(view.borderWidth, std::min(b.width, b.height) * 0.5f);
    if (w <= 0) {
      return;
    }
    fillRect({0, 0, b.width, w}, view.borderColor, alpha);
    fillRect({0, b.height - w, b.width, w}, view.borderColor, alpha);
    // The side strips run between the top and bottom ones, so each corner is painted once and a
    // translucent border is no denser there.
    fillRect({0, w, w, b.height - 2 * w}, view.borderColor, alpha);
    fillRect({b.width - w, w, w, b.height - 2 * w}, view.borderColor, alpha);
    return;
  }
  if (view.shadowOpacity > 0) {
    ViewColor shade = view.shadowColor;
    shade.a *= view.shadowOpacity / kShadowSteps;
    // Widest first: a radius of 6 grows by 6, 4 and 2. With opacity 0.6 and an opaque colour each
    // rectangle has 0.2, so coverage builds inwards from 0.2 through 0.36 to about 0.49, which
    // makes the soft edge.
    for (int i = kShadowSteps; i >= 1; --i) {
      const float grow = view.shadowRadius * static_cast<float>(i) / kShadowSteps;
      fillRect(
          {view.shadowOffset.x - grow, view.shadowOffset.y - grow, b.width + 2 * grow, b.height + 2 * grow},
          shade, alpha);
    }
  }
  // Painted over the shadow, which therefore shows through a translucent background.
  fillRect(b, view.presentedBackgroundColor(), alpha);
}

void ViewWindow::fillRect(const ViewRect& local, const ViewColor& color, float alpha) {
  quad(local, nullptr, 0, 0, 1, 1, color, alpha, Orvane::VCBM_MODULATE);
}

void ViewWindow::drawImage(const ViewImage& image, const ViewRect& local, float alpha) {
  const Orvane::SharedPtr<Orvane::Texture>* t = texture(image);
  if (t == nullptr) {
    return;
  }
  const Orvane::Texture& tex = **t;
  // White leaves the picture's colours as they are, so only alpha changes it. The texture's own UV
  // limits are used, not 0 to 1, and the picture is stretched to fill the rectangle.
  quad(local, t, tex.mMinUV.x, tex.mMinUV.y, tex.mMaxUV.x, tex.mMaxUV.y, {1, 1, 1, 1}, alpha,
       Orvane::VCBM_MODULATE);
}

ViewPoint ViewWindow::imageSize(const ViewImage& image) {
  // Asking for a size also starts the load and marks the picture as used in this frame.
  const Orvane::SharedPtr<Orvane::Texture>* t = texture(image);
  if (t == nullptr) {
    return {0, 0};
  }
  if (!image.pixels.empty()) {
    return {static_cast<float>(image.pixels.width), static_cast<float>(image.pixels.height)};
  }
  return {(*t)->mSize.x, (*t)->mSize.y};
}

const Orvane::SharedPtr<Orvane::Texture>* ViewWindow::texture(const ViewImage& image) {
  if (image.empty()) {
    return nullptr;
  }
  const bool captured = !image.pixels.empty();
  auto it = std::find_if(mTextures.begin(), mTextures.end(), [&](const CachedTexture& t) {
    // Captures match by the address of their pixel buffer, not by content. The entry shares
    // ownership of that buffer, so the address cannot be reused by another capture while the entry
    // lives.
    return captured ? t.pixels == image.pixels.pixels : !t.pixels && t.name == image.name;
  });
  if (it == mTextures.end()) {
    CachedTexture entry{image.name, image.pixels.pixels, Orvane::SharedPtr<Orvane::Texture>(), 0};
    if (captured) {
      entry.texture = uploadCapture(image.pixels);
    } else if (safeArtName(image.name)) {
      entry.texture = Orvane::TextureManager::getManager()->getTexture(
          kArtFolder + image.name, Orvane::SharedPtr<Orvane::Callback>(),
          Orvane::FileManager::PP_TryPlatformTags, false);
    } else {
      Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "no interface picture may be called \"%s\"\n",
                             image.name.c_str());
    }
    // Stored even when there is no texture, so a refused or failed picture is not tried again on
    // every call.
    mTextures.push_back(entry);
    it = mTextures.end() - 1;
  }
  it->lastFrame = mFrameNumber;
  // Checked on each call, so a texture that becomes ready later starts to show by itself. The
  // pointer leads into mTextures and must be used before the next call, which may grow the vector.
  return it->texture && it->texture->hasGLTexture() ? &it->texture : nullptr;
}

void ViewWindow::quad(const ViewRect& local, const Orvane::SharedPtr<Orvane::Texture>* texture, float u0,
                      float v0, float u1, float v1, const ViewColor& color, float alpha, int blendMode) {
  const float a = color.a * alpha;
  if (a <= 0 || local.width <= 0 || local.height <= 0) {
    return;
  }
  // Each corner goes through the placement separately, so turned views come out right. The order
  // is upper left, upper right, lower left, lower right, and uvs must keep the same one.
  const ViewPoint corners[4] = {mPlacement.apply({local.x, local.y}),
                                mPlacement.apply({local.x + local.width, local.y}),
                                mPlacement.apply({local.x, local.y + local.height}),
                                mPlacement.apply({local.x + local.width, local.y + local.height})};
  const Orvane::Vector2 positions[4] = {{corners[0].x, corners[0].y},
                                        {corners[1].x, corners[1].y},
                                        {corners[2].x, corners[2].y},
                                        {corners[3].x, corners[3].y}};
  const Orvane::Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  const Orvane::Color c(color.r, color.g, color.b, a);
  const Orvane::Color colors[4] = {c, c, c, c};
  const auto mode = static_cast<Orvane::VertexColorBlendMode>(blendMode);
  if (texture) {
    mBatch->drawVerts(*texture, 4, true, positions, uvs, colors, mode);
  } else {
    mBatch->drawVerts(mUntextured, 4, true, positions, uvs, colors, mode);
  }
}

Orvane::BitmapFont* ViewWindow::fontFor(const ViewFont& font, float& scale) const {
  Orvane::BitmapFont* face = Orvane::FontManager::getInstancePtr()->getFont(kFontName);
  if (face == nullptr || face->mLineHeight <= 0) {
    return nullptr;
  }
  scale = font.size * kLineSpacing / face->mLineHeight;
  return face;
}

// Adds up advances from start to the next line break or the end of the text. The end is known only
// by a glyph with code point 0, and start must be an index of the kind getGlyph takes.
float ViewWindow::lineWidth(const Orvane::BitmapFont& font, const std::string& text, unsigned start,
                            float scale) const {
  float width = 0;
  for (unsigned i = start;; ++i) {
    const Orvane::BitmapFont::GlyphInfo& glyph = font.getGlyph(i, text);
    if (glyph.codePoint == 0 || glyph.codePoint == '\n') {
      return width;
    }
    width += glyph.xAdvance * scale;
  }
}

void ViewWindow::drawText(const std::string& text, const ViewFont& font, const ViewColor& color,
                          const ViewRect& local, int alignment, bool centredInHeight, float alpha) {
  float scale = 1;
  Orvane::BitmapFont* face = fontFor(font, scale);
  if (face == nullptr || text.empty()) {
    return;
  }
  const float lineHeight = face->mLineHeight * scale;
  float y = local.y;
  if (centredInHeight) {
    const float lines = 1 + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    // Two lines of 24 in a height of 100 start 26 down. Text taller than the rectangle gives a
    // negative shift and overhangs equally above and below.
    y += (local.height - lines * lineHeight) * 0.5f;
  }
  bool lineStart = true;
  float x = 0;
  for (unsigned i = 0;; ++i) {
    if (lineStart) {
      // Measured once per line. In a width of 100, a line of 60 leaves 40 free and starts at 20
      // when centred or 40 when right-aligned; an overlong line makes this negative and spills to
      // the left.
      const float free = local.width - lineWidth(*face, text, i, scale);
      x = local.x + (alignment == Label::AL_Center ? free * 0.5f : alignment == Label::AL_Right ? free : 0);
      lineStart = false;
    }
    const Orvane::BitmapFont::GlyphInfo& glyph = face->getGlyph(i, text);
    if (glyph.codePoint == 0) {
      return;
    }
    if (glyph.codePoint == '\n') {
      y += lineHeight;
      lineStart = true;
      continue;
    }
    // The sign is tested before the cast, which would turn a negative page into a huge index. A
    // glyph with no page ready is not drawn but still advances x, so the line keeps the width
    // lineWidth measured.
    const bool hasPage = glyph.page >= 0 && static_cast<size_t>(glyph.page) < face->mPageTextures.size() &&
                         face->mPageTextures[glyph.page] && face->mPageTextures[glyph.page]->hasGLTexture();
    if (hasPage) {
      const Orvane::Rect& uv = glyph.textureRect;
      quad({x + glyph.offset.x * scale, y + glyph.offset.y * scale, glyph.size.x * scale,
            glyph.size.y * scale},
           &face->mPageTextures[glyph.page], uv.upperLeft.x, uv.upperLeft.y, uv.upperLeft.x + uv.size.x,
           uv.upperLeft.y + uv.size.y, color, alpha, face->mBlendMode);
    }
    x += glyph.xAdvance * scale;
  }
}

std::string ViewWindow::wrapText(const std::string& text, const ViewFont& font, float width) const {
  float scale = 1;
  const Orvane::BitmapFont* face = fontFor(font, scale);
  // Uses the same scale as drawText, so the breaks fit what is drawn. Without a face the text
  // comes back unchanged.
  return face ? face->wrapString(text, scale, width) : text;
}

bool ViewWindow::touchesBegan(const TouchPoint* touches, size_t count) {
  bool taken = false;
  for (size_t i = 0; i < count; ++i) {
    const TouchPoint& t = touches[i];
    const ViewPoint p{t.x, t.y};
    View* hit = nullptr;
    for (auto it = mRoots.rbegin(); it != mRoots.rend() && !hit; ++it) {
      hit = (*it)->hitTest(p);
    }
    if (!hit) {
      // No record is kept for a finger that hits nothing, so its later moves and end are not taken
      // either.
      continue;
    }
    taken = true;
    std::shared_ptr<View> keep = hit->weak_from_this().lock();
    // Recorded before the view is told, so a handler that cancels all touches finds this finger
    // too. The shared pointer keeps the view alive even if the handler removes it.
    mFingers.push_back({t.device, t.finger, keep});
    hit->touch(View::TP_Began, p);
  }
  return taken;
}

bool ViewWindow::touchesMoved(const TouchPoint* touches, size_t count) {
  return deliver(touches, count, View::TP_Moved);
}

bool ViewWindow::touchesEnded(const TouchPoint* touches, size_t count) {
  return deliver(touches, count, View::TP_Ended);
}

bool ViewWindow::touchesCancelled(const TouchPoint*, size_t) {
  std::vector<Finger> cancelled;
  // The list is emptied before any view is told, so a handler may start or cancel touches without
  // disturbing this loop.
  cancelled.swap(mFingers);
  for (const Finger& f : cancelled) {
    if (f.view && f.view->window() == this) {
      // No position is used from the platform here, so the view is given its own centre.
      f.view->touch(View::TP_Cancelled, f.view->convertToWindow(f.view->bounds().center()));
    }
  }
  return !cancelled.empty();
}

// A finger stays with the view it began on; a view that has left the window hears no more of it.
bool ViewWindow::deliver(const TouchPoint* touches, size_t count, View::TouchPhase phase) {
  bool taken = false;
  const bool last = phase == View::TP_Ended;
  for (size_t i = 0; i < count; ++i) {
    const TouchPoint& t = touches[i];
    auto it = std::find_if(mFingers.begin(), mFingers.end(),
                           [&t](const Finger& f) { return f.device == t.device && f.finger == t.finger; });
    if (it == mFingers.end()) {
      continue;
    }
    // Counts as taken even when the view has left the window, so the caller is not handed the rest
    // of a gesture whose beginning it did not get.
    taken = true;
    std::shared_ptr<View> view = it->view;
    if (last || !view || view->window() != this) {
      // Erased before the view is told, since its handler may change mFingers and invalidate the
      // iterator; the view was copied out for that reason.
      mFingers.erase(it);
    }
    if (view && view->window() == this) {
      view->touch(phase, {t.x, t.y});
    }
  }
  return taken;
}

void ViewWindow::textInput(const std::string& utf8) {
  if (mFirstResponder) {
    mFirstResponder->insertText(utf8);
  }
}

void ViewWindow::backspace() {
  if (mFirstResponder) {
    mFirstResponder->deleteBackward();
  }
}

ViewWindow::ObserverId ViewWindow::addObserver(Notification notification, std::function<void()> observer) {
  // Ids start at 1 and count up, so removing an observer does not free its id for a later one.
  mObservers.push_back({mNextObserver, notification, std::move(observer)});
  return mNextObserver++;
}

void ViewWindow::removeObserver(ObserverId id) {
  mObservers.erase(
      std::remove_if(mObservers.begin(), mObservers.end(), [id](const Observer& o) { return o.id == id; }),
      mObservers.end());
}

void ViewWindow::post(Notification notification) {
  // An observer may add or remove observers (its own included) while it is told.
  std::vector<Observer> told;
  for (const Observer& o : mObservers) {
    if (o.notification == notification) {
      told.push_back(o);
    }
  }
  for (const Observer& o : told) {
    // Looked up again by id before each call: an observer removed by an earlier one is skipped,
    // and one added meanwhile waits for the next post. The copy in told keeps a function alive
    // while it removes itself.
    const bool stillThere = std::any_of(mObservers.begin(), mObservers.end(),
                                        [&o](const Observer& current) { return current.id == o.id; });
    if (stillThere && o.call) {
      o.call();
    }
  }
}

void ViewWindow::setFirstResponder(TextView* view) {
  const bool wasShown = mFirstResponder != nullptr;
  mFirstResponder = view;
  // Moving from one text view to another leaves the keyboard shown, so neither the hook nor the
  // observers hear of it. The pointer is already updated, so those told of a real change see the
  // new state.
  if (wasShown == (view != nullptr)) {
    return;
  }
  if (textInputHook) {
    textInputHook(view != nullptr);
  }
  post(view ? N_KeyboardWillShow : N_KeyboardWillHide);
}

void ViewWindow::forget(View* view) {
  // Tests the whole branch under the view, not just the view itself. mFirstResponder is a plain
  // pointer that owns nothing, so it has to be cleared before its text view can go away.
  if (mFirstResponder && static_cast<View*>(mFirstResponder)->isInSubtreeOf(view)) {
    setFirstResponder(nullptr);
  }
}

}  // namespace ZelvoPlatform
