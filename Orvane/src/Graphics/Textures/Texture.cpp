/*
 * The common base of the textures: it holds name, settings, size and kept pixels, and gives the
 * virtual calls defaults that mostly do nothing. GL names are created and deleted by the
 * subclasses, not here, so a subclass may carry a name it does not own. The answer helpers report
 * back through callbacks.
 */
#include "Graphics/Textures/Texture.h"

#include <GLES/gl.h>

#include "Graphics/GraphicsGL.h"

#include "Containers/Callback.h"

namespace Orvane {

Texture::Texture(const std::string& name, const TextureSettings& settings, TextureType type)
    : mFileName(name), mSettings(settings), mName(NO_TEXTURE), mFlags(0), mType(type) {
  mTextureSize[0] = mTextureSize[1] = 0;
}

Texture::Texture(const std::string& name, TextureType type) : Texture(name, TextureSettings(6), type) {}

Texture::~Texture() {}

void Texture::setData(SharedPtr<std::vector<Color> >) {}

void Texture::setData(SharedPtr<std::vector<Color> >, int, int, int, int, int, int, int) {}

void Texture::writeToFile(std::string) {}

void Texture::reload(SharedPtr<Callback>, FileManager::PlatformPolicy) {}

void Texture::invalidate() {
  mName = NO_TEXTURE;
}

void Texture::_getData(SharedPtr<Callback> cb) {
  // Answers at once with whatever mData holds, even when that is no buffer.
  answerData(cb);
}

void Texture::_applySettings() {}

void Texture::applyFilterAndWrap() {
  if (mName == NO_TEXTURE) return;
  // Filter and wrap belong to the bound texture object, so the bind must come first.
  GraphicsGL::bindTexture(mName);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(mSettings.minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(mSettings.magFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(mSettings.wrapU));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(mSettings.wrapV));
}

SharedPtr<std::vector<Color> > Texture::create_empty_buffer() const {
  const size_t count =
      size_t(mTextureSize[0] > 0 ? mTextureSize[0] : 0) * size_t(mTextureSize[1] > 0 ? mTextureSize[1] : 0);
  // Opaque black; a side of zero or less gives an empty vector.
  return SharedPtr<std::vector<Color> >(new std::vector<Color>(count, Color(0, 0, 0, 255)));
}

void Texture::answerLoad(const SharedPtr<Callback>& cb, const std::string& name, int result) {
  if (!cb) return;
  // The parameters live on this stack frame, so a callback must copy what it wants to keep.
  TextureLoadedCallbackParameters params = {name, result};
  cb->invoke(&params);
}

void Texture::answerData(const SharedPtr<Callback>& cb) {
  if (!cb) return;
  TextureDataCallbackParameters params = {this, mData};
  cb->invoke(&params);
}

}  // namespace Orvane
