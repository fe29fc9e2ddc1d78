// Developer and utility services: the capture of the last drawn frame, the tweakables reload,
// the developer folder listing (the bundle half; the linked cloud folder's names join it when one
// is linked), and the in-app pages.
#include <GLES/gl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "game/GameMessages.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "Utilities/ValueTweaker.h"
#include "shell/DeviceHelpers.h"
#include "shell/EAGLView.h"
#include "shell/MessageArguments.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

namespace {

const char* const kZelvoGameViewControllerDeveloperTag = "ZDL";
const GLenum kBGRA = 0x80E1;

std::string lastComponent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// dir names a folder of the game's content as "/Content/..." whatever the content folder the
// game was started with is called; it may not climb out of it.
bool bundleFolder(const std::string& contentFolder, const std::string& dir, std::filesystem::path& folder) {
  std::filesystem::path relative;
  bool first = true;
  for (const auto& part : std::filesystem::path(dir).relative_path()) {
    if (part == "..") return false;
    if (first && part == "Content") {
      first = false;
      continue;
    }
    first = false;
    if (!part.empty() && part != ".") relative /= part;
  }
  folder = (std::filesystem::path(contentFolder) / relative).lexically_normal();
  return true;
}

// A text of the current language; false when the tables have none under that id.
bool localizedText(const std::string& id, std::string& text) {
  const auto table = Orvane::TextManager::mDictionary.find(Orvane::TextManager::mCurrentLanguage);
  if (table == Orvane::TextManager::mDictionary.end()) return false;
  const auto entry = table->second.find(id);
  if (entry == table->second.end()) return false;
  text = entry->second;
  return true;
}

void swapRows(uint8_t* pixels, int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> temporary(row);
  for (int i = 0; i < height / 2; ++i) {
    uint8_t* top = pixels + row * i;
    uint8_t* bottom = pixels + row * (height - 1 - i);
    std::memcpy(temporary.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, temporary.data(), row);
  }
}

void mirrorRows(uint8_t* pixels, int width, int height) {
  for (int y = 0; y < height; ++y) {
    uint8_t* row = pixels + static_cast<size_t>(width) * 4 * y;
    for (int j = 0; j < width / 2; ++j)
      std::swap_ranges(row + j * 4, row + j * 4 + 4, row + (width - 1 - j) * 4);
  }
}

void swapRedBlue(uint8_t* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i) std::swap(pixels[i * 4], pixels[i * 4 + 2]);
}

}  // namespace

typedef ZelvoGameViewController VC;

// GL rows come bottom-up: the upright image needs the rows turned.
CapturedImage VC::capture(bool bgra, bool flipY, bool mirror) {
  const float scale = DeviceHelpers::screenScale();
  const int w = static_cast<int>(Orvane::ScreenCoord::sScreenSize.x * scale);
  const int h = static_cast<int>(Orvane::ScreenCoord::sScreenSize.y * scale);
  if (w <= 0 || h <= 0) {
    Orvane::Logger::printf(kZelvoGameViewControllerDeveloperTag, Orvane::Logger::ERROR,
                           "screen capture of %d x %d pixels\n", w, h);
    return CapturedImage();
  }
  auto pixels = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(w) * h * 4);
  if (view != nullptr) view->setFramebuffer();
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  if (bgra) {
    glReadPixels(0, 0, w, h, kBGRA, GL_UNSIGNED_BYTE, pixels->data());
    // Without the BGRA read the RGBA one gives the same bytes once red and blue trade places.
    if (glGetError() != GL_NO_ERROR) {
      glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
      swapRedBlue(pixels->data(), static_cast<size_t>(w) * h);
    }
  } else {
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
  }
  if (flipY && h >= 2) swapRows(pixels->data(), w, h);
  if (mirror) mirrorRows(pixels->data(), w, h);
  if (bgra) swapRedBlue(pixels->data(), static_cast<size_t>(w) * h);
  screenShotBuffer = pixels;
  CapturedImage image;
  image.width = w;
  image.height = h;
  image.pixels = pixels;
  return image;
}

CapturedImage VC::getUIImageFromScreen() {
  return capture(false, true, false);
}

CapturedImage VC::getUIImageFromScreen(bool mirror, bool flipY) {
  return capture(true, flipY, mirror);
}

void VC::tweakerFileUpdated(const std::string& path) {
  Orvane::ValueTweaker::loadFromFile(path);
}

void VC::DropboxResourcesGotFiles(std::vector<std::string> files, const std::string& directory,
                                  const std::string& extension) {
  std::sort(files.begin(), files.end(), Orvane::StringHelper::lessIgnoringCase);
  Orvane::PropertyList list;
  int n = 0;
  for (const std::string& name : files) list.setValueForKey(std::to_string(n++), Orvane::Property(name));
  std::filesystem::path folder;
  if (!bundleFolder(mStartup.contentFolder, directory, folder)) {
    Orvane::Logger::printf(kZelvoGameViewControllerDeveloperTag, Orvane::Logger::ERROR,
                           "ERROR - %s is outside the bundle\n", directory.c_str());
  } else {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
      Orvane::Logger::printf(kZelvoGameViewControllerDeveloperTag, Orvane::Logger::ERROR, "ERROR - %s: %s\n",
                             folder.string().c_str(), error.message().c_str());
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
      const std::string name = entries->path().filename().string();
      const std::string ext = entries->path().extension().string();
      // Hidden entries are no content; a subfolder is listed by its name, as the linked
      // folder lists it, so that the browsers can enter it.
      if (name.empty() || name[0] == '.') continue;
      std::error_code kindError;
      const bool folderEntry = entries->is_directory(kindError) && !kindError;
      if (!folderEntry && (ext.empty() || ext.substr(1) != extension)) continue;
      if (folderEntry && name.find('.') != std::string::npos) continue;
      const bool inCloud = std::any_of(
          files.begin(), files.end(), [&](const std::string& cloud) { return lastComponent(cloud) == name; });
      if (!inCloud) list.setValueForKey(std::to_string(n++), Orvane::Property(name));
    }
  }
  list.setValueForKey(Zelvo::KEY_COUNT, Orvane::Property(n));
  answer(Zelvo::MSG_DEV_FILES_LISTED, list);
}

// The in-app page view is not there: the frames keep running, as nothing would restart them.
void VC::goInAppUrl(const std::string& address, bool /*append*/) {
  Orvane::Logger::printf(kZelvoGameViewControllerDeveloperTag, Orvane::Logger::INFO,
                         "no in-app page view for %s\n", address.c_str());
}

void VC::openInAppURL(const Orvane::Message& message) {
  int number = -1;
  if (!MessageArguments::intForKey(message.mProperties, Zelvo::KEY_URL_NAME, number) || number < 0 ||
      number > 1)
    return;
  std::string address;
  if (localizedText(number == 0 ? "URL_MERCH" : "URL_CALENDAR_GIFT_IOS", address) && !address.empty())
    goInAppUrl(address, false);
}

std::string VC::getLocalizationString(const std::string& /*text*/) const {
  return Orvane::TextManager::getString("CLOSE");
}

}  // namespace ZelvoPlatform
