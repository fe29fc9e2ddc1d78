// The registry of the program's bitmap fonts by name. It creates a font from a layout file, gives
// it its page textures (mBasePath + each page file, through the texture manager) once the layout
// has been read, and deletes every font at once when the language changes. A lazily created
// singleton that owns its fonts; the textures stay the texture manager's.
#pragma once

#include <map>
#include <string>

namespace Orvane {

class BitmapFont;

class FontManager {
public:
  static FontManager* getInstancePtr();

  // Registers at once, so getFont finds the font before its layout has been read.
  void addFont(std::string name, std::string layoutPath);
  // Null when no font has that name.
  BitmapFont* getFont(std::string name);
  // Pointers handed out earlier become invalid.
  void removeAllFonts();

  // Receives BitmapFontLoadedParameters.
  void _fontLoaded(void* params);
  // Receives TextureLoadedCallbackParameters of a page.
  void _pageLoaded(void* params);

  // Joined by plain concatenation in front of every page file name.
  std::string mBasePath;

  static FontManager* instance;

private:
  FontManager() {}
  FontManager(const FontManager&);
  FontManager& operator=(const FontManager&);

  std::map<std::string, BitmapFont*> mFonts;
};

}  // namespace Orvane
