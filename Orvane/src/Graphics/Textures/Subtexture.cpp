/*
 * A named region of a parent texture that draws with the parent's GL name and owns no GL object.
 * mName is a copy taken at construction and in reloadParent, so it does not follow later changes
 * of the parent's name. Pixel writes are refused by assertion.
 */
#include "Graphics/Textures/Subtexture.h"

#include "Graphics/Textures/TextureManager.h"
#include "Utilities/Assert.h"

namespace Orvane {

Subtexture::Subtexture(const std::string& name, SharedPtr<Texture> parent, const TextureData& data)
    : Texture(name, parent ? parent->mSettings : TextureSettings(6), TT_SUBTEXTURE), mParent(parent) {
  mTextureSize[0] = int(data.width);
  mTextureSize[1] = int(data.height);
  mSize = Vector2(float(data.width), float(data.height));
  mMinUV = data.minUV;
  mMaxUV = data.maxUV;
  mOffset = data.offset;
  mFlags = data.flags;
  // The file name is kept apart from mParent so that reloadParent can find the parent again after
  // releaseParent.
  if (parent) {
    mParentFileName = parent->getFileName();
    mName = parent->mName;
  }
}

void Subtexture::reloadParent(SharedPtr<Callback> cb) {
  mParent =
      TextureManager::getManager()->getTexture(mParentFileName, cb, FileManager::PP_TryPlatformTags, false);
  mName = mParent ? mParent->mName : NO_TEXTURE;
}

bool Subtexture::parentNotLoaded() const {
  // Must not be called between releaseParent and reloadParent, when there is no parent to ask.
  ORVANE_ASSERT(mParent, "mParent");
  return mParent->mName == NO_TEXTURE;
}

void Subtexture::releaseParent() {
  mParent = SharedPtr<Texture>();
  mName = NO_TEXTURE;
}

void Subtexture::setData(SharedPtr<std::vector<Color> >) {
  ORVANE_ASSERT(false, "Subtexture::setData is not supported");
}

void Subtexture::writeToFile(std::string) {
  ORVANE_ASSERT(false, "Subtexture::writeToFile is not supported");
}

SharedPtr<Subtexture> createSubtexture(std::string name, SharedPtr<Texture> parent, const TextureData& data) {
  return SharedPtr<Subtexture>(new Subtexture(name, parent, data));
}

}  // namespace Orvane
