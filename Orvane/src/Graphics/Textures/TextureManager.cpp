/*
 * Hands out shared textures from a cache keyed by file name, with settings kept in a second table
 * keyed by the name without its extension. getTexture is the centre: it creates, reloads or
 * refreshes an entry according to the flags in its settings, and treats atlas regions through
 * their parent image. An atlas load runs from loadTextureAtlas through _loadedTextureAtlas and
 * _loadImageList to _loadAtlasGotTexture, which caches the regions and answers the waiting
 * callbacks. The atlas image itself is read later, when a region is requested. memoryWarning drops
 * what the cache alone still holds.
 */
#include "Graphics/Textures/TextureManager.h"

#include <GLES/gl.h>
#include <libxml/parser.h>

#include <cstdio>
#include <string_view>
#include <utility>

#include "Containers/MemberCallback.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/ProgrammaticTexture2D.h"
#include "Graphics/Textures/Texture2D.h"
#include "IO/PlatformManager.h"
#include "IO/XML.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

TextureManager* TextureManager::inst_ = nullptr;
// The order matters to setTextureSettings, which tries these in turn and stops at the first cached
// match.
const char* const TextureManager::mSupportedExtensions[4] = {".webp", ".png", ".jpg", ".pvr"};

namespace {

const char* const kAtlasNameKey = "atlasName";

// Leaves out untouched when the attribute is absent, so a default set beforehand survives.
// xmlGetProp returns an allocated copy, hence the xmlFree.
bool readAttribute(xmlNode* node, const char* name, std::string& out) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return false;
  out = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return true;
}

bool isElement(xmlNode* node, const char* name) {
  // The type is checked because the children of an element also include text nodes such as the
  // whitespace between tags.
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// The comparison is case-sensitive, so ".PNG" does not count as supported.
bool isSupportedExtension(std::string_view ext) {
  for (const char* supported : TextureManager::mSupportedExtensions)
    if (ext == supported) return true;
  return false;
}

// From the last dot on (the whole name without one), as StringHelper::getExtension.
std::string_view extensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  // The view points into name and is valid only as long as that string is alive and unchanged.
  return dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot);
}

// Up to the last dot (the whole name without one), as StringHelper::removeExtension.
std::string_view stemOf(const std::string& name) {
  return std::string_view(name).substr(0, name.rfind('.'));
}

// Names from atlas descriptions stay inside the content tree.
bool climbsOut(const std::string& path) {
  // Catches "..", "../a", "a/../b" and "a/..", while a name that merely starts with dots, such as
  // "..a", passes.
  return path == ".." || path.compare(0, 3, "../") == 0 || path.find("/../") != std::string::npos ||
         (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0);
}

template <class T>
SharedPtr<Callback> memberCallback(T* object, void (T::*method)(void*)) {
  return static_pointer_cast<Callback>(SharedPtr<MemberCallback<T> >(new MemberCallback<T>(object, method)));
}

// Runs the callback before returning, with params on the stack, so a receiver must copy what it
// wants to keep. A null callback is allowed and does nothing.
void answerTexture(const SharedPtr<Callback>& cb, const std::string& name, int result) {
  if (!cb) return;
  TextureLoadedCallbackParameters params = {name, result};
  cb->invoke(&params);
}

// Gives null for an empty pointer or another texture type. The raw result adds no use count, which
// the unused checks rely on, and it lives only as long as the shared pointer it came from.
Subtexture* asSubtexture(const SharedPtr<Texture>& texture) {
  return texture && texture->mType == TT_SUBTEXTURE ? static_cast<Subtexture*>(texture.get()) : nullptr;
}

// A texture that borrowed the error texture for a file it could not load.
bool standsInForError(const SharedPtr<Texture>& texture) {
  if (!texture) return false;
  // A region is judged by its parent; with the parent released the recursion sees null and answers
  // false.
  if (Subtexture* region = asSubtexture(texture)) return standsInForError(region->mParent);
  return texture->mType == TT_TEXTURE_2D && texture->getFileName() == Texture2D::ERROR_TEXTURE_FILE_NAME;
}

// Expects lower-case text, which readGLParameter provides. known tells a real match from the 0
// returned for unknown words.
unsigned parseMinFilter(const std::string& v, bool& known) {
  known = true;
  if (v == "nearest") return GL_NEAREST;
  if (v == "linear") return GL_LINEAR;
  if (v == "nearest_mipmap_nearest") return GL_NEAREST_MIPMAP_NEAREST;
  if (v == "linear_mipmap_nearest") return GL_LINEAR_MIPMAP_NEAREST;
  if (v == "nearest_mipmap_linear") return GL_NEAREST_MIPMAP_LINEAR;
  if (v == "linear_mipmap_linear") return GL_LINEAR_MIPMAP_LINEAR;
  known = false;
  return 0;
}

// Has no mipmap names because GL accepts just these two filters for magnification.
unsigned parseMagFilter(const std::string& v, bool& known) {
  known = true;
  if (v == "nearest") return GL_NEAREST;
  if (v == "linear") return GL_LINEAR;
  known = false;
  return 0;
}

unsigned parseWrap(const std::string& v, bool& known) {
  known = true;
  if (v == "clamp" || v == "clamp_to_edge") return GL_CLAMP_TO_EDGE;
  if (v == "repeat") return GL_REPEAT;
  known = false;
  return 0;
}

// A filter or wrap attribute: a known value is taken and asks for the GL parameters to be set again.
void readGLParameter(xmlNode* node, const char* name, unsigned (*parse)(const std::string&, bool&),
                     unsigned& target, bool& reapply) {
  std::string value;
  if (!readAttribute(node, name, value)) return;
  bool known = false;
  const unsigned parsed = parse(StringHelper::toLower(value), known);
  // An unknown word leaves the previous target in place and requests nothing.
  if (known) target = parsed;
  reapply = reapply || known;
}

// Expects lower-case input and falls back to four bytes per pixel for any unknown word.
TextureInMemoryColorspace parseColorspace(const std::string& v) {
  if (v == "r5g6b5" || v == "rgb565") return TICS_R5G6B5;
  if (v == "r5g5b5a1" || v == "rgba5551") return TICS_R5G5B5A1;
  if (v == "r4g4b4a4" || v == "rgba4444") return TICS_R4G4B4A4;
  return TICS_R8G8B8A8;
}

// One "Texture" element of a TextureSettings file; false without a name.
bool parseSettingsEntry(xmlNode* node, std::string& name, TextureSettings& entry) {
  if (!readAttribute(node, "name", name)) return false;
  // Attributes that change the pixels set reload, since the file has to be decoded again, while
  // filters and wrap modes set reapply, which needs no new read.
  std::string value;
  if (readAttribute(node, "premultiplyAlpha", value)) {
    entry.premultiplyAlpha = XML::parseBool(node, "premultiplyAlpha");
    // An explicit false stores the value but does not ask for a reload.
    entry.reload = entry.reload || entry.premultiplyAlpha;
  }
  if (readAttribute(node, "alphaClip", value)) {
    // Text that is not a number keeps the default, yet the reload is still requested.
    std::sscanf(value.c_str(), "%f", &entry.alphaClip);
    entry.reload = true;
  }
  if (readAttribute(node, "outlineColor", value)) {
    entry.outlineColor = Color::parseColorFromString(value);
    entry.reload = true;
  }
  if (readAttribute(node, "greyTolerance", value)) {
    std::sscanf(value.c_str(), "%f", &entry.greyTolerance);
    entry.reload = true;
  }
  readGLParameter(node, "minFilter", parseMinFilter, entry.minFilter, entry.reapply);
  readGLParameter(node, "magFilter", parseMagFilter, entry.magFilter, entry.reapply);
  readGLParameter(node, "wrapU", parseWrap, entry.wrapU, entry.reapply);
  readGLParameter(node, "wrapV", parseWrap, entry.wrapV, entry.reapply);
  if (readAttribute(node, "colorspace", value)) {
    entry.colorspace = parseColorspace(StringHelper::toLower(value));
    // Naming the four-byte layout asks for no reload by itself.
    entry.reload = entry.reload || entry.colorspace != TICS_R8G8B8A8;
  }
  if (readAttribute(node, "alwaysInMemory", value))
    entry.alwaysInMemory = XML::parseBool(node, "alwaysInMemory");
  // Stored as written; resolveFileName puts the dot in front, so the attribute should read "png"
  // and not ".png".
  if (readAttribute(node, "uncompressedExt", value)) entry.uncompressedExt = value;
  return true;
}

}  // namespace

TextureManager* TextureManager::getManager() {
  // inst_ is assigned after the constructor has finished, so code run by the constructor must not
  // call getManager, or it would start building a second manager.
  if (inst_ == nullptr) inst_ = new TextureManager();
  return inst_;
}

TextureManager::TextureManager() : ignoreMemoryWarning(false) {
  _createErrorTexture();
}

// Reuses one member string so that table lookups need not build a new key each time. The next call
// overwrites the returned reference, so use it at once.
const std::string& TextureManager::stemKey(std::string_view stem) const {
  mStemKey.assign(stem);
  return mStemKey;
}

// Completes a name from its settings: "ui/button" with uncompressedExt "png" becomes
// "ui/button.png". A name with a supported extension, without settings, or with no extension
// configured comes back as it is.
std::string TextureManager::resolveFileName(const std::string& name) const {
  if (isSupportedExtension(extensionOf(name))) return name;
  const std::string_view stem = stemOf(name);
  const auto entry = mTextureSettings.find(stemKey(stem));
  if (entry == mTextureSettings.end() || entry->second.uncompressedExt.empty()) return name;
  return std::string(stem) + "." + entry->second.uncompressedExt;
}

// Returns the cached texture or creates it, and reports through cb with 1, or with 3 when the
// cached one stands in for an unreadable file. The policy applies to plain textures, while regions
// look up their parent with PP_TryPlatformTags. With deferred set, a plain texture is handed out
// without reading its file; regions ignore that flag.
SharedPtr<Texture> TextureManager::getTexture(const std::string& name, SharedPtr<Callback> cb,
                                              FileManager::PlatformPolicy policy, bool deferred) {
  // A name with its extension is its own cache key: most requests copy nothing.
  std::string resolved;
  const bool ownKey = isSupportedExtension(extensionOf(name));
  if (!ownKey) resolved = resolveFileName(name);
  const std::string& file = ownKey ? name : resolved;
  const std::string_view stem = stemOf(name);
  // Held by address: an entry stays where it is when the table grows, an iterator does not.
  const auto found = mTextureSettings.find(stemKey(stem));
  TextureSettings* entry = found == mTextureSettings.end() ? nullptr : &found->second;

  std::map<std::string, SharedPtr<Texture> >::iterator cached = mTextures.find(file);
  if (cached == mTextures.end()) {
    if (!entry) {
      entry = &mTextureSettings.emplace(std::string(stem), TextureSettings(6)).first->second;
    } else {
      // A texture created now starts from the current settings, so requests left over from earlier
      // changes are already met.
      entry->reload = false;
      entry->reapply = false;
    }
    SharedPtr<Texture> texture = static_pointer_cast<Texture>(createTexture2D(file, *entry));
    // Cached before loading, so a callback that asks for the same file finds this object and does
    // not create another.
    mTextures[file] = texture;
    if (deferred) {
      // Read at the first request that is not deferred.
      entry->reload = true;
      // Here 1 means the texture object exists, not that its pixels were read. The callback runs
      // before getTexture returns, and _loadImageList has to prepare its tables for that.
      answerTexture(cb, file, 1);
    } else {
      static_cast<Texture2D*>(texture.get())->loadFromFile(cb, policy);
    }
    return texture;
  }

  SharedPtr<Texture> texture = cached->second;
  if (Subtexture* region = asSubtexture(texture)) {
    // A released parent is brought back first, and cb travels with that load. The settings flags
    // are left alone on this path and are handled by a later request.
    if (!region->mParent || region->parentNotLoaded()) {
      region->reloadParent(cb);
      // Points the other regions of the image at the reloaded parent too; this region is passed as
      // the exception because it has just been done.
      reparentSubtextures(region->mParentFileName, region);
      return texture;
    }
    if (entry && entry->reload) {
      // Cleared before the copy and the nested calls, so the parent does not inherit the request
      // and a nested lookup of this name does not repeat it.
      entry->reload = false;
      SharedPtr<Texture> parent =
          getTexture(region->mParentFileName, SharedPtr<Callback>(), FileManager::PP_TryPlatformTags, false);
      // The settings stored under the region's name go to the shared parent, so they affect every
      // region cut from that image.
      parent->mSettings = *entry;
      parent->_applySettings();
      parent->reload(SharedPtr<Callback>(), FileManager::PP_TryPlatformTags);
      region->reloadParent(cb);
      reparentSubtextures(region->mParentFileName, region);
      return texture;
    }
    if (entry && entry->reapply) {
      // Filters and wrap modes are set on the existing parent, without another read of the image
      // for their sake.
      entry->reapply = false;
      SharedPtr<Texture> parent =
          getTexture(region->mParentFileName, SharedPtr<Callback>(), FileManager::PP_TryPlatformTags, false);
      parent->mSettings = *entry;
      parent->_applySettings();
    }
    answerTexture(cb, file, standsInForError(texture) ? 3 : 1);
    return texture;
  }

  // A deferred request leaves the flag standing, so the first request that is not deferred does
  // the reading.
  if (entry && entry->reload && !deferred) {
    entry->reload = false;
    // Copied after the flag is cleared and before reload, which therefore works with the new
    // settings in the same texture object; current holders see the change.
    texture->mSettings = *entry;
    texture->_applySettings();
    texture->reload(cb, policy);
    return texture;
  }
  if (entry && entry->reapply) {
    entry->reapply = false;
    texture->mSettings = *entry;
    texture->_applySettings();
  }
  answerTexture(cb, file, standsInForError(texture) ? 3 : 1);
  return texture;
}

void TextureManager::reparentSubtextures(const std::string& parentFile, const Subtexture* except) {
  // Collected first: reloading a parent may change the cache.
  std::vector<SharedPtr<Texture> > regions;
  for (std::map<std::string, SharedPtr<Texture> >::iterator i = mTextures.begin(); i != mTextures.end();
       ++i) {
    Subtexture* region = asSubtexture(i->second);
    if (region && region != except && region->mParentFileName == parentFile) regions.push_back(i->second);
  }
  // The shared pointers collected above keep each region alive here even if the cache lets go of
  // it meanwhile.
  for (size_t i = 0; i < regions.size(); ++i) asSubtexture(regions[i])->reloadParent(SharedPtr<Callback>());
}

// The result arrives in _loadedTextureSettings. There is a single mSettingsRequest, and each call
// resets it.
void TextureManager::loadTextureSettings(const std::string& path) {
  mSettingsRequest = PropertyList();
  FileManager::getInstancePtr()->readFile(path, memberCallback(this, &TextureManager::_loadedTextureSettings),
                                          mSettingsRequest, FileManager::PP_TryPlatformTags);
}

// Takes over read.buffer and must release it with delete[] on each path, including a failed read,
// where deleting null does no harm.
void TextureManager::_loadedTextureSettings(void* params) {
  const FileManager::ReadFileCallbackParameters& read =
      *static_cast<FileManager::ReadFileCallbackParameters*>(params);
  if (read.result != 1 || read.buffer == nullptr) {
    delete[] read.buffer;
    return;
  }
  xmlDoc* doc = nullptr;
  xmlNode* root = XML::loadDocMemory(read.buffer, read.length, "TextureSettings", doc, read.path);
  delete[] read.buffer;
  if (root == nullptr) return;
  for (xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (!isElement(node, "Texture")) continue;
    std::string name;
    TextureSettings entry(6);
    if (!parseSettingsEntry(node, name, entry)) continue;
    if (mTextures.find(name) == mTextures.end()) {
      // With nothing cached under this name there is nothing to refresh; the stored settings take
      // effect when getTexture first creates the texture.
      entry.reload = false;
      entry.reapply = false;
    }
    setTextureSettings(name, entry);
  }
  xmlFreeDoc(doc);
}

// Updates the first cached texture whose name is the stem plus a supported extension, then stores
// the settings under the stem. They are taken by value because reload is cleared once it has been
// carried out. A region cached without such an extension is not found here, so its flags stay in
// the table and the next getTexture acts on them.
void TextureManager::setTextureSettings(const std::string& name, TextureSettings settings) {
  const std::string stem = StringHelper::removeExtension(name);
  for (const char* ext : mSupportedExtensions) {
    std::map<std::string, SharedPtr<Texture> >::iterator cached = mTextures.find(stem + ext);
    if (cached == mTextures.end()) continue;
    SharedPtr<Texture> texture = cached->second;
    if (settings.reload) {
      settings.reload = false;
      texture->mSettings = settings;
      texture->_applySettings();
      texture->reload(SharedPtr<Callback>(), FileManager::PP_TryPlatformTags);
    }
    texture->mSettings = settings;
    texture->_applySettings();
    break;
  }
  mTextureSettings.insert_or_assign(stem, settings);
}

// Handles three states: a loaded atlas is answered at once, one being read just gains another
// waiting callback, and an unknown one starts a read.
void TextureManager::loadTextureAtlas(const std::string& atlasFile, SharedPtr<Callback> cb) {
  std::map<std::string, std::string>::iterator loaded = mLoadedAtlases.find(atlasFile);
  if (loaded != mLoadedAtlases.end()) {
    if (!cb) return;
    AtlasLoadedCallbackParameters params;
    params.result = 1;
    params.atlasName = atlasFile;
    params.texture =
        getTexture(loaded->second, SharedPtr<Callback>(), FileManager::PP_TryPlatformTags, false);
    cb->invoke(&params);
    return;
  }
  // Must be tested before the insert, which makes the key present in any case. A null callback is
  // inserted too, as it marks the read as running and stops a second one.
  const bool waiting = mAtlasCallbacks.find(atlasFile) != mAtlasCallbacks.end();
  mAtlasCallbacks.insert(std::make_pair(atlasFile, cb));
  if (waiting) return;
  PropertyList& request = mAtlasRequests[atlasFile];
  request = PropertyList();
  // Sends the requested name along, so that the handler finds the waiting callbacks under the same
  // key; read.path is just its fallback.
  request[kAtlasNameKey] = Property(atlasFile);
  FileManager::getInstancePtr()->readFile(atlasFile,
                                          memberCallback(this, &TextureManager::_loadedTextureAtlas), request,
                                          FileManager::PP_TryPlatformTags);
}

// Answers failures here, with 3 for a file that could not be read and 4 for a description that
// could not be used. Success is answered by _loadAtlasGotTexture, so calling back here as well
// would be too early.
void TextureManager::_loadedTextureAtlas(void* params) {
  const FileManager::ReadFileCallbackParameters& read =
      *static_cast<FileManager::ReadFileCallbackParameters*>(params);
  const Property* requested = read.userData ? read.userData->getValueForKey(kAtlasNameKey) : nullptr;
  const std::string atlasName = requested ? requested->asString() : read.path;
  int result = 3;
  if (read.result == 1 && read.buffer != nullptr) {
    xmlDoc* doc = nullptr;
    xmlNode* root = XML::loadDocMemory(read.buffer, read.length, "ImageList", doc, read.path);
    result = 4;
    if (root != nullptr && _loadImageList(doc, root, atlasName)) result = 1;
    // The tree may go now because _loadImageList copies what it needs into strings and numbers.
    if (doc != nullptr) xmlFreeDoc(doc);
  }
  delete[] read.buffer;
  if (result != 1) answerAtlasCallbacks(atlasName, result, SharedPtr<Texture>());
}

bool TextureManager::_loadImageList(xmlDoc*, xmlNode* root, const std::string& atlasName) {
  std::string value, imageFile, basePath;
  float imgW = 0, imgH = 0, drawScale = 1;
  if (readAttribute(root, "imgSize", value)) std::sscanf(value.c_str(), "%f %f", &imgW, &imgH);
  // The sizes are divisors for the texture coordinates below; the negated tests turn away zero,
  // negatives and NaN alike.
  if (!readAttribute(root, "file", imageFile) || imageFile.empty() || climbsOut(imageFile) || !(imgW > 0) ||
      !(imgH > 0)) {
    Logger::printf("Orvane", Logger::ERROR, "atlas '%s' names no usable image file or size\n",
                   atlasName.c_str());
    return false;
  }
  readAttribute(root, "textureBasePath", basePath);
  if (readAttribute(root, "drawScale", value)) std::sscanf(value.c_str(), "%f", &drawScale);
  const std::string file = resolveFileName(imageFile);
  // This entry and mPendingSubtextures must be filled before getTexture below, whose deferred
  // answer can arrive inside that very call. Both use the resolved name, which is the one the
  // callback receives.
  mTextureToAtlas[file] = atlasName;

  std::vector<SubTexInfo> regions;
  for (xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (!isElement(node, "Image")) continue;
    std::string name;
    float x = 0, y = 0, w = 0, h = 0, offX = 0, offY = 0;
    // An image without four readable numbers in rect is skipped, and the rest of the atlas still
    // loads.
    if (!readAttribute(node, "rect", value) || std::sscanf(value.c_str(), "%f %f %f %f", &x, &y, &w, &h) != 4)
      continue;
    readAttribute(node, "name", name);
    if (readAttribute(node, "offset", value)) std::sscanf(value.c_str(), "%f %f", &offX, &offY);
    SubTexInfo info;
    info.texName = basePath + name;
    const float scaledW = drawScale * w, scaledH = drawScale * h;
    // drawScale changes the drawn size but not the coordinates. A rect of "10 20 30 40" on a
    // 100x200 image with scale 2 gives 60x80, from (0.1, 0.1) to (0.4, 0.3). Sizes that would not
    // fit an unsigned become 0, since converting them is undefined.
    info.data.width = scaledW > 0 && scaledW < 4294967040.0f ? unsigned(scaledW) : 0;
    info.data.height = scaledH > 0 && scaledH < 4294967040.0f ? unsigned(scaledH) : 0;
    info.data.minUV = Vector2(x / imgW, y / imgH);
    info.data.maxUV = Vector2((x + w) / imgW, (y + h) / imgH);
    info.data.offset = Vector2(offX, offY);
    info.data.flags = Texture::FLAG_ATLAS_OFFSET;
    regions.push_back(info);
  }
  mPendingSubtextures[file] = regions;
  getTexture(file, memberCallback(this, &TextureManager::_loadAtlasGotTexture),
             FileManager::PP_TryPlatformTags, true);
  return true;
}

void TextureManager::_loadAtlasGotTexture(void* params) {
  // The file name is the sole link back to the atlas, through the two tables filled by
  // _loadImageList.
  const std::string textureFile = static_cast<TextureLoadedCallbackParameters*>(params)->textureName;
  const std::string atlasName = mTextureToAtlas[textureFile];
  std::map<std::string, std::vector<SubTexInfo> >::iterator pending = mPendingSubtextures.find(textureFile);
  if (pending == mPendingSubtextures.end()) {
    answerAtlasCallbacks(atlasName, 2, SharedPtr<Texture>());
    return;
  }
  // Deferred again, so this fetches the cached object without causing a read.
  SharedPtr<Texture> atlas =
      getTexture(textureFile, SharedPtr<Callback>(), FileManager::PP_TryPlatformTags, true);
  // Copied because the erase on the next line destroys the stored list.
  const std::vector<SubTexInfo> regions = pending->second;
  mPendingSubtextures.erase(pending);
  for (size_t i = 0; i < regions.size(); ++i) {
    if (regions[i].texName == atlas->getFileName()) {
      // The region would replace its own atlas in the cache.
      Logger::printf("Orvane", Logger::ERROR, "atlas '%s' has a region named as its image\n",
                     atlasName.c_str());
      continue;
    }
    SharedPtr<Subtexture> region = createSubtexture(regions[i].texName, atlas, regions[i].data);
    // A picture read on its own before its atlas gives way to the region, as sprites draw only
    // regions of their atlas; whoever holds the picture keeps it. Another atlas's region stays.
    std::map<std::string, SharedPtr<Texture> >::iterator cached = mTextures.find(regions[i].texName);
    if (cached == mTextures.end() || cached->second->mType != TT_SUBTEXTURE)
      mTextures[regions[i].texName] = static_pointer_cast<Texture>(region);
    // The atlas image is read when one of its regions is first requested.
    region->releaseParent();
  }
  // Recorded before the callbacks run, so one that calls loadTextureAtlas again is answered
  // straight away. The stored image name is what unloadTextureAtlas later uses to find the
  // regions.
  mLoadedAtlases[atlasName] = atlas->getFileName();
  answerAtlasCallbacks(atlasName, 1, atlas);
}

// Moves the callbacks out of the table before invoking them. A callback may therefore ask for the
// same atlas again: its new entry is not erased with the old ones, and the loop does not depend on
// iterators into a changing map.
void TextureManager::answerAtlasCallbacks(const std::string& atlasName, int result,
                                          const SharedPtr<Texture>& texture) {
  typedef std::multimap<std::string, SharedPtr<Callback> >::iterator Iter;
  std::pair<Iter, Iter> range = mAtlasCallbacks.equal_range(atlasName);
  std::vector<SharedPtr<Callback> > waiting;
  for (Iter i = range.first; i != range.second; ++i) waiting.push_back(i->second);
  mAtlasCallbacks.erase(range.first, range.second);
  for (size_t i = 0; i < waiting.size(); ++i) {
    // Null entries come from callers that wanted no answer.
    if (!waiting[i]) continue;
    AtlasLoadedCallbackParameters params;
    params.result = result;
    params.atlasName = atlasName;
    params.texture = texture;
    waiting[i]->invoke(&params);
  }
}

bool TextureManager::unloadTextureAtlas(const std::string& atlasFile) {
  std::map<std::string, std::string>::iterator loaded = mLoadedAtlases.find(atlasFile);
  if (loaded == mLoadedAtlases.end()) return false;
  // Copied because the name is still needed after the table entry is erased.
  const std::string textureFile = loaded->second;
  // Empties the cache entries only; whoever still holds one of these textures keeps it alive.
  _unloadTextureAndSubTextures(textureFile);
  mLoadedAtlases.erase(loaded);
  mTextureToAtlas.erase(textureFile);
  return true;
}

// Strips platform tags first so the name matches the key used by the atlas tables. If the atlas is
// still being read, the unload finds nothing and cb joins those already waiting.
void TextureManager::reloadTextureAtlas(const std::string& atlasFile, SharedPtr<Callback> cb) {
  const std::string name = PlatformManager::getInstancePtr()->stripPlatformSpecificFilename(atlasFile);
  unloadTextureAtlas(name);
  loadTextureAtlas(name, cb);
}

void TextureManager::reloadTextureFromDisk(const std::string& name, SharedPtr<Callback> cb) {
  const std::string file = resolveFileName(name);
  std::map<std::string, SharedPtr<Texture> >::iterator cached = mTextures.find(file);
  // Nothing is read for a name that is not cached, and cb is then not called.
  if (cached == mTextures.end()) return;
  if (Subtexture* region = asSubtexture(cached->second)) {
    region->reloadParent(cb);
    return;
  }
  SharedPtr<Texture2D> fresh = createTexture2D(file);
  // Puts a new object in the cache, so earlier holders keep the old picture, unlike the reload in
  // getTexture, which refreshes the shared one.
  cached->second = static_pointer_cast<Texture>(fresh);
  fresh->loadFromFile(cb, FileManager::PP_TryPlatformTags);
}

// Forgets the cache entry alone; its settings and any atlas records stay. An unknown name has no
// effect.
void TextureManager::clearTexture(std::string name) {
  mTextures.erase(resolveFileName(name));
}

void TextureManager::_unloadTextureAndSubTextures(const std::string& textureFile) {
  for (std::map<std::string, SharedPtr<Texture> >::iterator i = mTextures.begin(); i != mTextures.end();) {
    Subtexture* region = asSubtexture(i->second);
    const bool drop = region ? region->mParentFileName == textureFile : i->first == textureFile;
    if (drop)
      mTextures.erase(i++);
    else
      ++i;
  }
}

void TextureManager::_clearSubtextureParents() {
  for (std::map<std::string, SharedPtr<Texture> >::iterator i = mTextures.begin(); i != mTextures.end();
       ++i) {
    Subtexture* region = asSubtexture(i->second);
    // A count of 1 means that the cache is the sole holder. Letting go of the parent lowers the
    // parent's own count, which _removeUnusedTextures depends on.
    if (region && i->second.useCount() == 1) region->releaseParent();
  }
}

void TextureManager::_removeUnusedTextures(bool force) {
  for (std::map<std::string, SharedPtr<Texture> >::iterator i = mTextures.begin(); i != mTextures.end();) {
    // Bound by reference on purpose: a copy would raise the count to 2 and nothing would ever be
    // unloaded.
    const SharedPtr<Texture>& texture = i->second;
    // Regions stay cached, so a later getTexture can bring their parent back without reading the
    // atlas description again. force overrides alwaysInMemory but not a texture in use.
    if (texture.useCount() == 1 && texture->mType != TT_SUBTEXTURE &&
        (force || !texture->mSettings.alwaysInMemory)) {
      Logger::printf("Orvane", Logger::DEBUG, "Unloading %s\n", i->first.c_str());
      mTextures.erase(i++);
    } else {
      ++i;
    }
  }
}

void TextureManager::memoryWarning(bool force) {
  if (ignoreMemoryWarning) {
    Logger::printf("Orvane", Logger::DEBUG,
                   "TextureManager received memory warning, but ignoreMemoryWarning was set!\n");
    return;
  }
  Logger::printf("Orvane", Logger::DEBUG, "Memory Warning (%d) cache count: %ld\n", int(force),
                 long(mTextures.size()));
  // Has to run before the removal, since a parent still held by an idle region would count as used
  // and stay in memory.
  _clearSubtextureParents();
  _removeUnusedTextures(force);
  GraphicsGL::State& state = GraphicsGL::getState();
  // GL can give a deleted texture's name to a new one, so the remembered bindings are reset; a
  // stale value could make a new texture look already bound.
  for (int unit = 0; unit < 3; ++unit) state.mTextures[unit].mBoundTexture = 0;
  state.mActiveTexture = 0;
  Logger::printf("Orvane", Logger::DEBUG, "Cache count after warning: %ld\n", long(mTextures.size()));
}

// Draws a checkerboard of 2x2 blocks in memory, so no file is needed: pixels (0, 0) and (2, 2) get
// the first colour, (0, 2) the second.
void TextureManager::_createErrorTexture() {
  mErrorTexture = createProgrammaticTexture2D("ERROR_TEX", 8, 8, TICS_R8G8B8A8);
  SharedPtr<std::vector<Color> > pixels = mErrorTexture->create_empty_buffer();
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      (*pixels)[size_t(i) * 8 + j] =
          ((i / 2) % 2 == (j / 2) % 2) ? Color(255, 26, 85, 255) : Color(255, 25, 255, 255);
  mErrorTexture->setData(pixels);
}

}  // namespace Orvane
