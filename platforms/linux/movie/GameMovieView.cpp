/*
 * Draws a movie player's current picture as a textured rectangle through the GL draw-texture
 * extension. Each draw uploads the picture, asks place() for the target rectangle and the crop,
 * and hands both to GL. Frames are given in points from the top of the view, while GL wants pixels
 * from the bottom, so both the placement and the scissor turn y over. The texture is made on the
 * first draw and deleted by the destructor, so both need the GL context current.
 */
#include "movie/GameMovieView.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cmath>

#include "Graphics/GLFunctions.h"
#include "Graphics/GraphicsGL.h"

namespace ZelvoPlatform {

GameMovieView::~GameMovieView() {
  if (mTexture != 0) glDeleteTextures(1, &mTexture);
}

GameMovieView::Placement GameMovieView::place(const Frame& frame, int pictureWidth, int pictureHeight,
                                              VideoFillMode mode, int viewHeightPoints, float scale) {
  Placement placement;
  placement.x = static_cast<int>(std::lround(frame.x * scale));
  placement.width = static_cast<int>(std::lround(frame.width * scale));
  placement.height = static_cast<int>(std::lround(frame.height * scale));
  // In a view 320 points high at scale 2, a frame at y 20 and 100 high has its top at 600 and its
  // lower edge at 400.
  placement.y = static_cast<int>(std::lround((viewHeightPoints - frame.y) * scale)) - placement.height;
  placement.cropWidth = pictureWidth;
  placement.cropHeight = pictureHeight;
  // An empty picture or frame has no aspect ratio; leaving here avoids dividing by zero.
  if (pictureWidth < 1 || pictureHeight < 1 || placement.width < 1 || placement.height < 1) return placement;
  const double frameAspect = static_cast<double>(placement.width) / placement.height;
  const double pictureAspect = static_cast<double>(pictureWidth) / pictureHeight;
  if (mode == ResizeAspectFill) {
    // The picture's surplus side is cropped around its centre.
    if (pictureAspect > frameAspect)
      placement.cropWidth = static_cast<int>(std::lround(pictureHeight * frameAspect));
    else
      placement.cropHeight = static_cast<int>(std::lround(pictureWidth / frameAspect));
    // A 1920x1080 picture filling a 480x480 frame keeps a crop 1080 wide, starting at x 420.
    placement.cropX = (pictureWidth - placement.cropWidth) / 2;
    placement.cropY = (pictureHeight - placement.cropHeight) / 2;
    return placement;
  }
  // Aspect: the whole picture, centred, bars left as they are.
  if (pictureAspect > frameAspect) {
    // A 1920x1080 picture in a 1024x768 frame becomes 576 high and moves up by 96, half of the
    // spare height.
    const int height = static_cast<int>(std::lround(placement.width / pictureAspect));
    placement.y += (placement.height - height) / 2;
    placement.height = height;
  } else {
    const int width = static_cast<int>(std::lround(placement.height * pictureAspect));
    placement.x += (placement.width - width) / 2;
    placement.width = width;
  }
  return placement;
}

void GameMovieView::draw(int viewHeightPoints, float scale) {
  if (hidden || !mPlayer || Orvane::GLFunctions::drawTexi == nullptr) return;
  const uint8_t* picture = mPlayer->frame();
  const int width = mPlayer->frameWidth(), height = mPlayer->frameHeight();
  if (picture == nullptr) return;
  namespace GL = Orvane::GraphicsGL;
  // Unit 1 is switched off so that it adds nothing to the picture. Unit 0 must be the active one
  // afterwards, as the binding and the texture calls below act on it.
  GL::setActiveTexture(1);
  GL::setTextureEnabled(false);
  GL::setActiveTexture(0);
  GL::setTextureEnabled(true);
  if (mTexture == 0) glGenTextures(1, &mTexture);
  GL::bindTexture(mTexture);
  // Storage is allocated again only when the picture size changes; otherwise the pixels are
  // replaced in place.
  if (width != mTextureWidth || height != mTextureHeight) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture);
    mTextureWidth = width;
    mTextureHeight = height;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture);
  }
  const Placement at = place(frame, width, height, mFillMode, viewHeightPoints, scale);
  // The picture's rows run top down: the crop runs up from its last row.
  const GLint crop[4] = {at.cropX, at.cropY + at.cropHeight, at.cropWidth, -at.cropHeight};
  // The crop rectangle is a property of the bound texture, not an argument of the draw call, so it
  // has to be set before drawing.
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_CROP_RECT_OES, crop);
  // Modulating with the opaque white set below leaves the picture's colours unchanged.
  GL::setTextureEnvironmentMode(Orvane::VCBM_MODULATE);
  GL::setBlending(false);
  if (clipsToBounds) {
    // Clips to the whole frame rather than to the fitted picture. The test is turned off after
    // drawing so that it does not cut what is drawn next.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(std::lround(frame.x * scale)),
              static_cast<GLint>(std::lround((viewHeightPoints - frame.y - frame.height) * scale)),
              static_cast<GLsizei>(std::lround(frame.width * scale)),
              static_cast<GLsizei>(std::lround(frame.height * scale)));
  }
  glColor4f(1, 1, 1, 1);
  Orvane::GLFunctions::drawTexi(at.x, at.y, 0, at.width, at.height);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace ZelvoPlatform
