// The single owner of loaded textures: one cached object per resolved file name, shared through
// SharedPtr. Also holds the per-name settings read from TextureSettings XML, loads ImageList
// atlases into subtextures whose atlas image is read only when a region is first used, owns the
// 8 x 8 error texture, and drops unused textures on a memory warning.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <libxml/tree.h>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Subtexture.h"
#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureSettings.h"
#include "IO/FileManager.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class TextureManager {
public:
  struct SubTexInfo {
    std::string texName;
    TextureData data;
  };

  // Result 1: loaded; 2: the atlas texture arrived without pending regions; 3: the description
  // was not found; 4: it is not an ImageList document.
  struct AtlasLoadedCallbackParameters {
    int result;
    std::string atlasName;
    SharedPtr<Texture> texture;
  };

  static TextureManager* getManager();

  SharedPtr<Texture> getTexture(const std::string& name, SharedPtr<Callback> cb,
                                FileManager::PlatformPolicy policy, bool deferred);
  void loadTextureSettings(const std::string& path);
  void setTextureSettings(const std::string& name, TextureSettings settings);
  void loadTextureAtlas(const std::string& atlasFile, SharedPtr<Callback> cb);
  bool unloadTextureAtlas(const std::string& atlasFile);
  void reloadTextureAtlas(const std::string& atlasFile, SharedPtr<Callback> cb);
  void reloadTextureFromDisk(const std::string& name, SharedPtr<Callback> cb);
  void clearTexture(std::string name);
  void memoryWarning(bool force);

  SharedPtr<Texture> getErrorTexture() const { return mErrorTexture; }
  // The cache key a request for name uses (see uncompressedExt).
  std::string resolveFileName(const std::string& name) const;

  std::map<std::string, SharedPtr<Texture> > mTextures;
  // Hashed: every request finds its stem's entry, cached or not, and a hash costs one comparison
  // where a walk down a tree of hundreds of names costs a dozen.
  std::unordered_map<std::string, TextureSettings> mTextureSettings;
  bool ignoreMemoryWarning;
  std::map<std::string, std::vector<SubTexInfo> > mPendingSubtextures;
  std::map<std::string, std::string> mLoadedAtlases;
  std::map<std::string, std::string> mTextureToAtlas;
  std::multimap<std::string, SharedPtr<Callback> > mAtlasCallbacks;
  SharedPtr<Texture> mErrorTexture;

  static const char* const mSupportedExtensions[4];

  void _createErrorTexture();
  void _loadedTextureAtlas(void* params);
  // False when the description lacks what every region needs (image file, image size).
  bool _loadImageList(xmlDoc* doc, xmlNode* root, const std::string& atlasName);
  void _loadAtlasGotTexture(void* params);
  void _loadedTextureSettings(void* params);
  void _unloadTextureAndSubTextures(const std::string& textureFile);
  void _clearSubtextureParents();
  void _removeUnusedTextures(bool force);

private:
  TextureManager();
  TextureManager(const TextureManager&);
  TextureManager& operator=(const TextureManager&);

  void answerAtlasCallbacks(const std::string& atlasName, int result, const SharedPtr<Texture>& texture);
  void reparentSubtextures(const std::string& parentFile, const Subtexture* except);
  // The key of a stem's settings entry, in a buffer kept for it.
  const std::string& stemKey(std::string_view stem) const;

  static TextureManager* inst_;
  // Read requests keep their property lists here, keyed by the atlas file they ask for, so that
  // an answer names the atlas as it was requested even when a tagged variant was read.
  std::map<std::string, PropertyList> mAtlasRequests;
  PropertyList mSettingsRequest;
  // The stem looked up last: a request builds no string for its key.
  mutable std::string mStemKey;
};

}  // namespace Orvane
