/*
 * Textures whose pixels come from the program instead of a file. initWithSize allocates
 * power-of-two GL storage and records the size asked for; setData checks a buffer against that
 * size, keeps it in mData and uploads a processed copy. Since mData outlives the GL texture,
 * invalidate followed by reload can build the texture again. initWithSize has to run before
 * setData, an order the create functions at the end follow.
 */
#include "Graphics/Textures/ProgrammaticTexture2D.h"

#include <GLES/gl.h>

#include <algorithm>

#include "Graphics/GraphicsGL.h"
#include "Utilities/Logger.h"

namespace Orvane {

ProgrammaticTexture2D::ProgrammaticTexture2D(const std::string& name)
    : Texture(name, TextureSettings(6), TT_PROGRAMMATIC) {}

ProgrammaticTexture2D::~ProgrammaticTexture2D() {
  Logger::printf("Orvane", Logger::DEBUG, "ProgrammaticTexture2D::~ProgrammaticTexture2D()\n");
  if (mName != NO_TEXTURE) glDeleteTextures(1, &mName);
}

void ProgrammaticTexture2D::initWithSize(unsigned width, unsigned height,
                                         TextureInMemoryColorspace colorspace) {
  // mTextureSize keeps the size asked for while the GL storage is rounded up, and mMaxUV marks
  // where the picture ends in it. For 100 × 60 the storage is 128 × 64 and mMaxUV is (0.78125,
  // 0.9375).
  const unsigned potW = nextPowerOfTwo(width), potH = nextPowerOfTwo(height);
  mTextureSize[0] = int(width);
  mTextureSize[1] = int(height);
  mMaxUV = Vector2(float(width) / potW, float(height) / potH);
  glGenTextures(1, &mName);
  GraphicsGL::bindTexture(mName);
  Logger::printf("Orvane", Logger::DEBUG, "ProgrammaticTexture2D::initWithSize() - tex: %d", int(mName));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  unsigned format = 0, type = 0;
  textureGLFormat(colorspace, format, type);
  glTexImage2D(GL_TEXTURE_2D, 0, format, potW, potH, 0, format, type, nullptr);
}

void ProgrammaticTexture2D::setData(SharedPtr<std::vector<Color> > data) {
  const size_t expected = size_t(std::max(mTextureSize[0], 0)) * size_t(std::max(mTextureSize[1], 0));
  // A refused buffer leaves mData and the GL texture as they were. With a zero side even an empty
  // vector is refused.
  if (!data || data->size() != expected || expected == 0) {
    Logger::printf("Orvane", Logger::ERROR,
                   "ProgrammaticTexture::setData ERROR - source data size does not match texture size %dx%d",
                   mTextureSize[0], mTextureSize[1]);
    return;
  }
  // The vector is shared, not copied: changes its giver makes later show up at the next reload.
  mData = data;
  TextureBuffer buffer = {reinterpret_cast<unsigned char*>(data->data()), TICS_R8G8B8A8, 1, mTextureSize[0],
                          mTextureSize[1]};
  const ProcessImageOptions options =
      mSettings.grey ? PIO_Grey : (mSettings.channelScale ? PIO_ChannelScale : PIO_None);
  // A new buffer is forced: the kept pixels must stay as they were given, for reload().
  unsigned char* pixels = processImageBufferAndMakePOT(
      buffer, mSettings.colorspace, 1, options, mSettings.premultiplyAlpha ? PIA_Premultiply : PIA_LeaveAlpha,
      mSettings.alphaClip, mSettings.outlineColor, mSettings.greyTolerance, mSettings.scaleR,
      mSettings.scaleG, mSettings.scaleB, mSettings.scaleA, mSettings.scaleAll);
  unsigned format = 0, type = 0;
  textureGLFormat(mSettings.colorspace, format, type);
  GraphicsGL::bindTexture(mName);
  // Rows are packed without padding. Under GL's default alignment of 4, a row of 2 bytes would be
  // read as 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format, nextPowerOfTwo(mTextureSize[0]), nextPowerOfTwo(mTextureSize[1]), 0,
               format, type, pixels);
  delete[] pixels;
}

void ProgrammaticTexture2D::setData(SharedPtr<std::vector<Color> >, int, int, int, int, int, int, int) {
  Logger::printf("Orvane", Logger::ERROR,
                 "ProgrammaticTexture::setData override for specific region not currently supported!\n");
}

void ProgrammaticTexture2D::reload(SharedPtr<Callback> cb, FileManager::PlatformPolicy) {
  // With a live name nothing is rebuilt and the callback just hears success. Otherwise storage
  // comes first, then the kept pixels, if setData ever accepted some.
  if (mName == NO_TEXTURE) {
    initWithSize(unsigned(mTextureSize[0]), unsigned(mTextureSize[1]), mSettings.colorspace);
    if (mData) setData(mData);
  }
  answerLoad(cb, mFileName, 1);
}

void ProgrammaticTexture2D::invalidate() {
  mName = NO_TEXTURE;
}

void ProgrammaticTexture2D::_applySettings() { applyFilterAndWrap(); }

SharedPtr<Texture> createProgrammaticTexture2D(const std::string& name, unsigned width, unsigned height,
                                               TextureInMemoryColorspace colorspace) {
  ProgrammaticTexture2D* texture = new ProgrammaticTexture2D(name);
  SharedPtr<Texture> handle(texture);
  texture->initWithSize(width, height, colorspace);
  return handle;
}

SharedPtr<Texture> createProgrammaticSolidColorTexture2D(const std::string& name, unsigned width,
                                                         unsigned height, Color color,
                                                         TextureInMemoryColorspace colorspace) {
  SharedPtr<Texture> texture = createProgrammaticTexture2D(name, width, height, colorspace);
  // The buffer is sized from the mTextureSize that initWithSize just set, so its count is the one
  // setData expects: 6000 colours for 100 × 60.
  SharedPtr<std::vector<Color> > pixels = texture->create_empty_buffer();
  std::fill(pixels->begin(), pixels->end(), color);
  texture->setData(pixels);
  return texture;
}

}  // namespace Orvane
