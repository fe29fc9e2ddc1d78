// The base of every texture: a GL texture name plus what the renderer needs to draw it (UVs,
// sizes, atlas offset) and a copy of its settings. Textures are shared through SharedPtr;
// the texture manager owns the cache of loaded ones.
#pragma once

#include <string>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/Textures/TextureSettings.h"
#include "IO/FileManager.h"
#include "Math/Vector2.h"

namespace Orvane {

enum TextureType {
  TT_TEXTURE_2D = 0,
  TT_SUBTEXTURE = 1,
  TT_RENDER_TEXTURE = 2,
  TT_PROGRAMMATIC = 3,
};

class Texture;

// Result 1: loaded; 3: not found or not decodable (the error texture stands in).
struct TextureLoadedCallbackParameters {
  std::string textureName;
  int result;
};

struct TextureDataCallbackParameters {
  Texture* texture;
  SharedPtr<std::vector<Color> > data;
};

class Texture {
public:
  static constexpr unsigned NO_TEXTURE = 0xFFFFFFFFu;
  // mFlags bits
  static constexpr unsigned FLAG_ROTATED = 1;
  static constexpr unsigned FLAG_ATLAS_OFFSET = 2;

  Texture(const std::string& name, const TextureSettings& settings, TextureType type);
  Texture(const std::string& name, TextureType type);
  virtual ~Texture();

  virtual void setData(SharedPtr<std::vector<Color> > data);
  virtual void setData(SharedPtr<std::vector<Color> > data, int srcX, int srcY, int dstX, int dstY, int width,
                       int height, int srcRowLength);
  virtual void writeToFile(std::string path);
  virtual void reload(SharedPtr<Callback> cb, FileManager::PlatformPolicy policy);
  virtual void invalidate();
  virtual void _getData(SharedPtr<Callback> cb);
  virtual void _applySettings();

  void getData(SharedPtr<Callback> cb) { _getData(cb); }
  // mTextureSize pixels of opaque black.
  SharedPtr<std::vector<Color> > create_empty_buffer() const;

  const std::string& getFileName() const { return mFileName; }
  bool hasGLTexture() const { return mName != NO_TEXTURE; }

  std::string mFileName;
  TextureSettings mSettings;
  unsigned mName;
  int mTextureSize[2];
  Vector2 mMaxUV;
  Vector2 mMinUV;
  Vector2 mSize;
  Vector2 mOffset;
  unsigned mFlags;
  SharedPtr<std::vector<Color> > mData;
  TextureType mType;

protected:
  // Calls cb, when set, with {name, result}.
  static void answerLoad(const SharedPtr<Callback>& cb, const std::string& name, int result);
  void answerData(const SharedPtr<Callback>& cb);
  // Sets the GL texture's filters and wrapping from mSettings (the texture's own GL name).
  void applyFilterAndWrap();

private:
  Texture(const Texture&);
  Texture& operator=(const Texture&);
};

}  // namespace Orvane
