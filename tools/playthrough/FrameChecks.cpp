/*
 * Finds missing art and text in two ways: by counting telltale pixels in a drawn frame, and by
 * walking the texture cache and the widgets of the screens on the stack. The searches keep no
 * state and return everything wrong at the moment of the call. afterFrame and afterDrawnFrame turn
 * those findings into fault texts and pass them to _report, which remembers them in mReported, so
 * a fault that lasts for many frames is appended once. The two can be called independently, since
 * only afterDrawnFrame needs pixels.
 */
#include "FrameChecks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "Graphics/BitmapFont.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Textures/Subtexture.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureManager.h"
#include "ScreenManagement/GameScreen.h"
#include "ScreenManagement/ScreenManager.h"
#include "Utilities/UTF8Helper.h"

namespace ZelvoTools {

namespace {

// A few stray pixels of that pink can come from blending; a drawn stand-in covers more.
constexpr int kErrorPixelsAllowed = 3;

// A subtexture is judged by its parent, followed up until a texture of another type or a null is
// reached. The type test must come before the cast, which checks nothing itself.
bool standsInForError(const Orvane::Texture* texture) {
  if (texture == nullptr) return false;
  if (texture->mType == Orvane::TT_SUBTEXTURE)
    return standsInForError(static_cast<const Orvane::Subtexture*>(texture)->mParent.get());
  return texture->mType == Orvane::TT_TEXTURE_2D &&
         texture->getFileName() == Orvane::Texture2D::ERROR_TEXTURE_FILE_NAME;
}

bool hasMarker(const std::string& text) {
  return text.find("*S*") != std::string::npos || text.find("*L*") != std::string::npos;
}

// A text table line whose value was never filled in still shows its printf placeholder.
bool hasPlaceholder(const std::string& text) {
  // Steps over two characters at a time so that "%%" is taken as a pair: in "100%%d" the search
  // goes on at the "d" and finds nothing. A "%" at the very end of the text ends the loop.
  for (size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size();
       at = text.find('%', at + 2))
    if (std::strchr("sdi", text[at + 1]) != nullptr) return true;
  return false;
}

// Null means the widget shows no text: it is hidden, fully faded, or neither label nor button.
// Otherwise the pointer leads to the widget's own string, so use it before the widget changes.
const std::string* shownText(const Orvane::Widget* widget) {
  if (!widget->mVisible || widget->mFade <= 0) return nullptr;
  if (widget->mWidgetType == Orvane::WT_LABEL)
    return &static_cast<const Orvane::Widget_Label*>(widget)->mText;
  if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON)
    return &static_cast<const Orvane::Widget_PushButton*>(widget)->mText;
  return nullptr;
}

// Every text a widget of a screen on the stack shows, with its screen and widget.
void forEachShownText(
    const std::function<void(const Orvane::GameScreen&, const Orvane::Widget&, const std::string&)>& visit) {
  // Goes through the whole stack, so texts on a screen beneath an overlay are checked too.
  for (int i = 0; i < Orvane::ScreenManager::getScreenCount(); ++i) {
    const Orvane::GameScreen* screen = Orvane::ScreenManager::getScreenAt(i);
    if (screen == nullptr || screen->mWidgetMgr == nullptr) continue;
    const Orvane::WidgetManager* widgets = screen->mWidgetMgr;
    for (Orvane::Widget* w = widgets->_firstWidget(); w != nullptr; w = widgets->_nextWidget(w))
      if (const std::string* text = shownText(w)) visit(*screen, *w, *text);
  }
}

std::string widgetName(const Orvane::GameScreen& screen, const Orvane::Widget& w) {
  return "screen " + std::to_string(screen.mName) + " widget " + std::to_string(w.getWidgetNameAsInt());
}

}  // namespace

// Expects four bytes a pixel, red, green and blue first; the fourth is ignored and an incomplete
// last pixel is dropped. An even blend of the two checks has a blue of about 170 and a green of 25
// or 26, so it counts as well.
int FrameChecks::errorPixels(const ZelvoPlatform::Image& frame) {
  int count = 0;
  for (size_t i = 0; i + 3 < frame.pixels.size(); i += 4) {
    const uint8_t r = frame.pixels[i], g = frame.pixels[i + 1], b = frame.pixels[i + 2];
    // The checks are (255, 26, 85) and (255, 25, 255); filtering mixes only their blue.
    if (r >= 253 && g >= 22 && g <= 29 && b >= 80) ++count;
  }
  return count;
}

// Looks at the whole cache, so a texture is listed even when nothing draws it in this frame.
std::vector<std::string> FrameChecks::missingTextures() {
  std::vector<std::string> paths;
  for (const auto& entry : Orvane::TextureManager::getManager()->mTextures)
    if (standsInForError(entry.second.get())) paths.push_back(entry.first);
  return paths;
}

std::vector<std::string> FrameChecks::missingTexts() {
  std::vector<std::string> found;
  forEachShownText(
      [&found](const Orvane::GameScreen& screen, const Orvane::Widget& w, const std::string& text) {
        if (hasMarker(text) || hasPlaceholder(text))
          found.push_back(widgetName(screen, w) + ": \"" + text + "\"");
      });
  return found;
}

// Names only the first missing character of each text, so one label in the wrong font gives one
// fault and not one per letter.
std::vector<std::string> FrameChecks::missingGlyphs() {
  std::vector<std::string> found;
  forEachShownText([&found](const Orvane::GameScreen& screen, const Orvane::Widget& w,
                            const std::string& text) {
    if (w.mFont == nullptr) return;
    for (size_t at = 0; at < text.size();) {
      // At least one byte is taken, or a count of 0 would keep the loop on the same spot forever.
      const int n = std::max(1, Orvane::UTF8Helper::getNumCodeBytes(static_cast<unsigned char>(text[at])));
      // A sequence cut off by the end of the text, such as two bytes left of three, stops the
      // check before it reads past the end.
      if (at + n > text.size()) break;
      const unsigned code = Orvane::UTF8Helper::decimalForUTF8Bytes(
          reinterpret_cast<const unsigned char*>(text.data() + at), n);
      at += n;
      // Codes below 32 are control characters such as the line feed and need no glyph. The
      // position has already moved on, so continue cannot repeat a character.
      if (code < 32 || w.mFont->mGlyphs.count(code) != 0) continue;
      char hex[16];
      std::snprintf(hex, sizeof(hex), "U+%04X", code);
      found.push_back(widgetName(screen, w) + ": " + hex + " in \"" + text + "\"");
      break;
    }
  });
  return found;
}

// Four matching pixels are the least that make a fault.
void FrameChecks::afterDrawnFrame(const ZelvoPlatform::Image& frame, std::vector<std::string>& faults) {
  const int pink = errorPixels(frame);
  if (pink > kErrorPixelsAllowed)
    _report("error texture drawn (" + std::to_string(pink) + " pixels)", faults);
}

// Each kind has its own opening words, which keeps a text fault and a glyph fault on the same
// widget apart in mReported.
void FrameChecks::afterFrame(std::vector<std::string>& faults) {
  for (const std::string& path : missingTextures()) _report("missing texture " + path, faults);
  for (const std::string& text : missingTexts()) _report("missing text on " + text, faults);
  for (const std::string& glyph : missingGlyphs()) _report("no glyph in its font on " + glyph, faults);
}

// The full text is the key: insert reports false for one already in the set, and nothing is
// appended.
void FrameChecks::_report(const std::string& fault, std::vector<std::string>& faults) {
  // The error texture is reported again only on another screen (the caller adds it).
  if (mReported.insert(fault).second) faults.push_back(fault);
}

}  // namespace ZelvoTools
