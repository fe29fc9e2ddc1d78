/*
 * Keeps bitmap fonts by name and loads them in two stages through callbacks. addFont registers a
 * font and starts reading its layout; when that succeeds, _fontLoaded requests a texture for each
 * page the layout lists, and _pageLoaded logs the pages that fail. Being in the map therefore does
 * not mean that a font has its layout or textures yet. The manager owns the fonts: a pointer from
 * getFont is dead once its name is added again or removeAllFonts runs.
 */
#include "Graphics/FontManager.h"

#include "Containers/MemberCallback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/BitmapFont.h"
#include "Graphics/Textures/TextureManager.h"
#include "Utilities/Logger.h"

namespace Orvane {

FontManager* FontManager::instance = nullptr;

namespace {

// The callback holds the manager as a plain pointer, so the manager has to outlive pending loads.
// The single instance is created on first use and not deleted here.
SharedPtr<Callback> callbackTo(FontManager* manager, void (FontManager::*method)(void*)) {
  return static_pointer_cast<Callback>(
      SharedPtr<MemberCallback<FontManager> >(new MemberCallback<FontManager>(manager, method)));
}

}  // namespace

FontManager* FontManager::getInstancePtr() {
  if (instance == nullptr) instance = new FontManager();
  return instance;
}

void FontManager::addFont(std::string name, std::string layoutPath) {
  BitmapFont* font = new BitmapFont();
  std::map<std::string, BitmapFont*>::iterator earlier = mFonts.find(name);
  if (earlier != mFonts.end()) {
    // Nobody else owns the font a name is taken from.
    delete earlier->second;
    earlier->second = font;
  } else {
    mFonts[name] = font;
  }
  font->load(layoutPath, callbackTo(this, &FontManager::_fontLoaded));
}

BitmapFont* FontManager::getFont(std::string name) {
  std::map<std::string, BitmapFont*>::iterator found = mFonts.find(name);
  return found != mFonts.end() ? found->second : nullptr;
}

void FontManager::removeAllFonts() {
  for (std::map<std::string, BitmapFont*>::iterator i = mFonts.begin(); i != mFonts.end(); ++i)
    delete i->second;
  mFonts.clear();
}

void FontManager::_fontLoaded(void* params) {
  BitmapFontLoadedParameters* loaded = static_cast<BitmapFontLoadedParameters*>(params);
  // A font whose layout did not load stays registered, but gets no page textures.
  if (loaded->result != BitmapFont::BF_LOADED) return;
  BitmapFont* font = loaded->font;
  for (size_t i = 0; i < font->mPageFiles.size(); ++i) {
    const std::string path = mBasePath + font->mPageFiles[i];
    Logger::printf("Orvane", Logger::DEBUG, "BitmapFont texture Filename: [%s]\n", path.c_str());
    // Textures are appended in the order of mPageFiles, which keeps the two lists in step by
    // index.
    font->mPageTextures.push_back(TextureManager::getManager()->getTexture(
        path, callbackTo(this, &FontManager::_pageLoaded), FileManager::PP_TryPlatformTags, false));
  }
}

void FontManager::_pageLoaded(void* params) {
  const TextureLoadedCallbackParameters* page = static_cast<TextureLoadedCallbackParameters*>(params);
  if (page->result != 1)
    Logger::printf("Orvane", Logger::ERROR, "font page %s is missing: its glyphs show the error texture\n",
                   page->textureName.c_str());
}

}  // namespace Orvane
