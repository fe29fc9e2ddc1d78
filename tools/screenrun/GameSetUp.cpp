/*
 * Prepares what a headless run needs before it can push screens: screen metrics and a GL context,
 * then content, textures, texts, fonts and loaders, and a temporary data folder. The parts share
 * the engine's singletons, so the file handlers must be in place before the first load by path.
 * RunDataFolder ties the user store to an object's life.
 */
#include "GameSetUp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Containers/MemberCallback.h"
#include "settings/GameSettings.h"
#include "Graphics/FontManager.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "screens/ScreenLoader.h"
#include "Text/TextManager.h"
#include "screens/transitions/CustomTransitionLoader.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTools {

bool openHeadlessScreen(ZelvoPlatform::HeadlessContext& context, int width, int height, const char* tool) {
  // ScreenCoord takes pixels per millimetre: 160 dpi / 25.4 is about 6.3.
  Orvane::ScreenCoord::setMetrics(Orvane::Vector2(float(width), float(height)), 160 / 25.4f);
  if (context.create(width, height)) return true;
  std::fprintf(stderr, "%s: no headless OpenGL ES 1.1 context: %s\n", tool, context.error().c_str());
  return false;
}

void setUpGame(const std::string& content, std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem>& pack,
               Zelvo::ScreenLoader& loader) {
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  files->mDefaultHandler->addBasePath(content, 1);
  pack.reset(new Orvane::FileManager::FH_ZipFileSystem(content + "/Zelvo/orvtex.bin", "/Zelvo/Textures/"));
  // One step off the default handler's priority, since the pack and the content root can both
  // serve paths under /Zelvo/Textures/.
  files->addFileHandler(Orvane::FileManager::DEFAULT_HANDLER_PRIORITY + 1, pack.get());
  std::vector<Orvane::Language> languages{Orvane::TextManager::mCurrentLanguage};
  Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", languages);
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  textures->loadTextureSettings("/Zelvo/Data/textureSettings_christmas.xml");
  textures->loadTextureAtlas("/Zelvo/Textures/ui_atlas.imagelist", Orvane::SharedPtr<Orvane::Callback>());
  Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
  fonts->mBasePath = "/Zelvo/Fonts/";
  fonts->addFont("normal", "/Zelvo/Fonts/Bloc-42.fnt");
  fonts->addFont("outlined", "/Zelvo/Fonts/Bloc-42-outline.fnt");
  // The main menu's first load fills the fluids' textures; a level pushed at once needs them too.
  Zelvo::GameSettings::loadFluidTextures();
  Zelvo::CustomTransitionLoader::init();
  Orvane::ScreenManager::mLayerCount = 2;
  // The callback holds a bare pointer to loader, so the caller must keep it alive while screens
  // can still be requested.
  Orvane::ScreenManager::addScreenLoader(
      Orvane::SharedPtr<Orvane::Callback>(
          new Orvane::MemberCallback<Zelvo::ScreenLoader>(&loader, &Zelvo::ScreenLoader::screenFromName)),
      50);
}

RunDataFolder::RunDataFolder(const char* tool) {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  // For the tool zelvo_screenrun this gives /tmp/zelvo_screenrun-data.XXXXXX when the temporary
  // folder is /tmp, which is also the fallback if the system names none.
  std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / tool).string() + "-data.XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
  // afterwards.
  if (mkdtemp(&pattern[0]) == nullptr) {
    std::fprintf(stderr, "%s: no data folder in %s\n", tool, pattern.c_str());
    return;
  }
  mPath = pattern;
  Zelvo::GameSettings::UserStoreBasePath = mPath;
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addUserStore(mPath);
}

RunDataFolder::~RunDataFolder() {
  if (mPath.empty()) return;
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(mPath, error);
  // Cleared only while it still names this folder, so a path set since then survives.
  if (Zelvo::GameSettings::UserStoreBasePath == mPath) Zelvo::GameSettings::UserStoreBasePath.clear();
}

}  // namespace ZelvoTools
