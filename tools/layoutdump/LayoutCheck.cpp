#include "LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Text/TextManager.h"

namespace ZelvoTools {
namespace {

// Layout sizes are fractions of the screen: a rectangle computed from them may miss an edge by
// rounding, never by a pixel.
constexpr float kSlack = 0.5f;
// A panel that takes less of the screen is a box on a screen, not a dialogue over it.
constexpr float kDialogueShare = 0.3f;
// A caption that takes more of its button's width runs over the rounded ends of the button art.
constexpr float kCaptionShare = 0.9f;
// The panel art's rim and rounded corners, as shares of the panel's width and height (the art is
// stretched to the panel): text drawn there lies on the frame, not on the card.
constexpr float kPanelRimShare = 0.05f;
constexpr float kPanelCornerShare = 0.14f;
const char* const kPanelArt = "/panel.png";
const char* const kCoverArt = "/cover.png";

struct Box {
  float x0, y0, x1, y1;
  float area() const { return (x1 - x0) * (y1 - y0); }
  bool holds(const Box& other) const {
    return other.x0 >= x0 - kSlack && other.y0 >= y0 - kSlack && other.x1 <= x1 + kSlack &&
           other.y1 <= y1 + kSlack;
  }
  bool overlaps(const Box& other) const {
    return std::min(x1, other.x1) - std::max(x0, other.x0) > kSlack &&
           std::min(y1, other.y1) - std::max(y0, other.y0) > kSlack;
  }
};

Box boxOf(const Orvane::Widget* widget) {
  const Orvane::Vector2 centre = widget->getWorldPosition();
  const Orvane::Vector2 half = widget->getSize() * 0.5f;
  return Box{centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
}

bool tappable(const Orvane::Widget* widget) {
  switch (widget->mWidgetType) {
    case Orvane::WT_PUSH_BUTTON:
    case Orvane::WT_TIMED_BUTTON:
    case Orvane::WT_TOGGLE:
    case Orvane::WT_SLIDER:
    case Orvane::WT_SPINNER:
    case Orvane::WT_SLIDEWHEEL:
    case Orvane::WT_COLOR_PICKER:
    case Orvane::WT_ICON_LIST:
      return widget->mEnabled;
    default:
      return false;
  }
}

const std::string* textOf(const Orvane::Widget* widget) {
  if (widget->mWidgetType == Orvane::WT_LABEL)
    return &static_cast<const Orvane::Widget_Label*>(widget)->mText;
  if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON)
    return &static_cast<const Orvane::Widget_PushButton*>(widget)->mText;
  return nullptr;
}

bool endsWith(const std::string& text, const char* end) {
  const std::string tail(end);
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool showsArt(const Orvane::Widget* widget, const char* art) {
  if (widget->mWidgetType != Orvane::WT_LABEL) return false;
  const auto& background = static_cast<const Orvane::Widget_Label*>(widget)->mBGTexture;
  return background && endsWith(background->getFileName(), art);
}

std::string boxText(const Box& box) {
  char text[96];
  std::snprintf(text, sizeof(text), "at %.1f,%.1f to %.1f,%.1f", box.x0, box.y0, box.x1, box.y1);
  return text;
}

// A dialogue's panel: panel art over much of the screen, above the cover that dims the whole
// screen. Whatever shows text or takes a finger above it belongs in it.
const Orvane::Widget* dialoguePanel(const std::vector<const Orvane::Widget*>& widgets, const Box& screen) {
  for (const Orvane::Widget* panel : widgets) {
    if (!showsArt(panel, kPanelArt) || boxOf(panel).area() < kDialogueShare * screen.area()) continue;
    for (const Orvane::Widget* cover : widgets)
      if (showsArt(cover, kCoverArt) && cover->getLayer() < panel->getLayer() && boxOf(cover).holds(screen))
        return panel;
  }
  return nullptr;
}

// Where a label draws its text, when it has a font and a text.
bool labelTextBox(const Orvane::Widget* widget, Box& box) {
  if (widget->mWidgetType != Orvane::WT_LABEL || widget->mFont == nullptr) return false;
  const auto* label = static_cast<const Orvane::Widget_Label*>(widget);
  if (label->mText.empty()) return false;
  const Orvane::Vector2 scale = widget->getWorldScale();
  const float textScale = label->mTextScale * std::min(scale.x, scale.y);
  const float width = label->mTextSize.x * textScale;
  const float height = label->mTextSize.y * textScale;
  // A text the font has no glyphs for draws nothing.
  if (!(width > 0)) return false;
  const Orvane::Vector2 origin = widget->getWorldPosition() - label->mTextTopLeft;
  float left = origin.x - width / 2;
  if (label->mHAlign == Orvane::Widget_Label::HA_LEFT) left = origin.x;
  if (label->mHAlign == Orvane::Widget_Label::HA_RIGHT) left = origin.x - width;
  box = Box{left, origin.y, left + width, origin.y + height};
  return true;
}

// Inside the panel's card: within its rim, and clear of the rounded corners the rim follows.
bool onCard(const Box& panel, float x, float y) {
  const float w = panel.x1 - panel.x0, h = panel.y1 - panel.y0;
  const Box card{panel.x0 + kPanelRimShare * w, panel.y0 + kPanelRimShare * h, panel.x1 - kPanelRimShare * w,
                 panel.y1 - kPanelRimShare * h};
  if (x < card.x0 - kSlack || x > card.x1 + kSlack || y < card.y0 - kSlack || y > card.y1 + kSlack)
    return false;
  const float rx = (kPanelCornerShare - kPanelRimShare) * w, ry = (kPanelCornerShare - kPanelRimShare) * h;
  const float cx = x < card.x0 + rx ? card.x0 + rx : (x > card.x1 - rx ? card.x1 - rx : x);
  const float cy = y < card.y0 + ry ? card.y0 + ry : (y > card.y1 - ry ? card.y1 - ry : y);
  const float dx = rx > 0 ? (x - cx) / rx : 0, dy = ry > 0 ? (y - cy) / ry : 0;
  return dx * dx + dy * dy <= 1.0f + kSlack / std::min(rx, ry);
}

bool textOnCard(const Box& panel, const Box& text) {
  return onCard(panel, text.x0, text.y0) && onCard(panel, text.x1, text.y0) &&
         onCard(panel, text.x0, text.y1) && onCard(panel, text.x1, text.y1);
}

// The panel a screen's texts stand on, dimmed screen or not: panel art over much of the screen.
const Orvane::Widget* cardPanel(const std::vector<const Orvane::Widget*>& widgets, const Box& screen) {
  for (const Orvane::Widget* panel : widgets)
    if (showsArt(panel, kPanelArt) && boxOf(panel).area() >= kDialogueShare * screen.area()) return panel;
  return nullptr;
}

// The caption's drawn width, when the button has a font to measure it with.
float captionWidth(const Orvane::Widget* widget) {
  if (widget->mWidgetType != Orvane::WT_PUSH_BUTTON || widget->mFont == nullptr) return 0;
  const auto* button = static_cast<const Orvane::Widget_PushButton*>(widget);
  if (button->mText.empty()) return 0;
  return widget->mFont->measureString(button->mText, 1).x * button->mFontScale;
}

// A toggle draws its captions beside it, where nothing else may stand: the boxes its draw gives
// them (the gap beside the switch is the toggle's own).
std::vector<Box> toggleCaptions(const Orvane::Widget* widget) {
  if (widget->mWidgetType != Orvane::WT_TOGGLE || widget->mFont == nullptr) return {};
  const auto* toggle = static_cast<const Orvane::Widget_Toggle*>(widget);
  const float gap = 16;
  const Orvane::Vector2 on = widget->mFont->measureString(toggle->mTextOn, 1) * toggle->mTextScale;
  const Orvane::Vector2 off = widget->mFont->measureString(toggle->mTextOff, 1) * toggle->mTextScale;
  const Box at = boxOf(widget);
  const float cy = (at.y0 + at.y1) / 2;
  std::vector<Box> boxes;
  if (toggle->mAlign == Orvane::Widget_Toggle::TA_RIGHT) {
    const float x = at.x0 + 1.01f * (at.x1 - at.x0);
    if (!toggle->mTextOn.empty()) boxes.push_back({x, at.y0, x + on.x, at.y0 + on.y});
    if (!toggle->mTextOff.empty()) boxes.push_back({x, at.y1 - off.y, x + off.x, at.y1});
  } else if (toggle->mAlign == Orvane::Widget_Toggle::TA_LEFT_RIGHT) {
    if (!toggle->mTextOn.empty()) boxes.push_back({at.x1 + gap, cy + on.y / 2, at.x1 + gap + on.x, cy + 1.5f * on.y});
    if (!toggle->mTextOff.empty())
      boxes.push_back({at.x0 - gap - off.x, cy + off.y / 2, at.x0 - gap, cy + 1.5f * off.y});
  }
  return boxes;
}

// A picture a label shows on its own: background art without text, not a panel or a cover.
bool isPicture(const Orvane::Widget* widget) {
  if (widget->mWidgetType != Orvane::WT_LABEL) return false;
  const auto* label = static_cast<const Orvane::Widget_Label*>(widget);
  return label->mBGTexture && label->mText.empty() && !showsArt(widget, kPanelArt) && !showsArt(widget, kCoverArt);
}

// Drawn over the other, or in its layer, where which of the two comes out on top is the batch's
// choice rather than the layout's.
bool drawnOver(const Orvane::Widget* top, const Orvane::Widget* under) {
  return top->getLayer() >= under->getLayer();
}

}  // namespace

std::vector<LayoutFault> checkLayout(const Orvane::WidgetManager& manager, const Orvane::Vector2& size) {
  std::vector<const Orvane::Widget*> widgets;
  for (Orvane::Widget* widget = manager._firstWidget(); widget != nullptr;
       widget = manager._nextWidget(widget))
    if (widget->mVisible) widgets.push_back(widget);
  const Box screen{0, 0, size.x, size.y};
  const Orvane::Widget* panel = dialoguePanel(widgets, screen);
  const Orvane::Widget* card = cardPanel(widgets, screen);
  std::vector<LayoutFault> faults;
  std::vector<const Orvane::Widget*> taps;
  for (size_t at = 0; at < widgets.size(); ++at) {
    const Orvane::Widget* widget = widgets[at];
    const int id = widget->getWidgetNameAsInt();
    const Box box = boxOf(widget);
    const std::string* text = textOf(widget);
    if (text != nullptr && (endsWith(*text, "*S*") || endsWith(*text, "*L*")))
      faults.push_back({"missing text", id, -1, *text});
    if (widget->mEnabled && (box.x1 - box.x0 <= 0 || box.y1 - box.y0 <= 0)) {
      faults.push_back({"zero area", id, -1, boxText(box)});
      continue;
    }
    if (!screen.holds(box)) faults.push_back({"off screen", id, -1, boxText(box)});
    const float caption = captionWidth(widget);
    if (caption > kCaptionShare * (box.x1 - box.x0)) {
      char detail[64];
      std::snprintf(detail, sizeof(detail), "%.1f of %.1f wide", caption, box.x1 - box.x0);
      faults.push_back({"text too wide", id, -1, detail});
    }
    for (const Box& caption : toggleCaptions(widget)) {
      if (!screen.holds(caption)) faults.push_back({"caption off screen", id, -1, boxText(caption)});
      for (const Orvane::Widget* other : widgets)
        if (other != widget && tappable(other) && boxOf(other).overlaps(caption))
          faults.push_back({"caption over a button", id, other->getWidgetNameAsInt(), boxText(caption)});
    }
    const bool shows = tappable(widget) || (text != nullptr && !text->empty());
    if (panel != nullptr && widget != panel && shows && widget->getLayer() > panel->getLayer() &&
        !boxOf(panel).holds(box))
      faults.push_back({"off its panel", id, panel->getWidgetNameAsInt(), boxText(box)});
    Box drawn;
    if (card != nullptr && widget != card && widget->getLayer() > card->getLayer() &&
        labelTextBox(widget, drawn) && boxOf(card).overlaps(drawn) && !textOnCard(boxOf(card), drawn))
      faults.push_back({"text on its panel's rim", id, card->getWidgetNameAsInt(), boxText(drawn)});
    if (labelTextBox(widget, drawn)) {
      // Part of the text on the screen and part off it: cut at the edge.
      if (screen.overlaps(drawn) && !screen.holds(drawn))
        faults.push_back({"text cut at the edge", id, -1, boxText(drawn)});
      for (size_t j = 0; j < widgets.size(); ++j) {
        const Orvane::Widget* other = widgets[j];
        if (other == widget || !boxOf(other).overlaps(drawn) || !drawnOver(other, widget)) continue;
        if (isPicture(other))
          faults.push_back({"picture over text", id, other->getWidgetNameAsInt(), boxText(drawn)});
        else if (tappable(other))
          faults.push_back({"text under a button", id, other->getWidgetNameAsInt(), boxText(drawn)});
      }
    }
    if (!tappable(widget)) continue;
    for (const Orvane::Widget* other : taps)
      if (boxOf(other).overlaps(box))
        faults.push_back({"overlaps", id, other->getWidgetNameAsInt(), boxText(box)});
    taps.push_back(widget);
  }
  return faults;
}

std::vector<LayoutFault> coverFaults(const Orvane::WidgetManager& banner, const Orvane::WidgetManager& screen,
                                     bool figuresOnly) {
  std::vector<std::pair<int, Box>> covers;
  for (Orvane::Widget* widget = banner._firstWidget(); widget != nullptr; widget = banner._nextWidget(widget))
    if (widget->mVisible) covers.push_back({widget->getWidgetNameAsInt(), boxOf(widget)});
  std::vector<LayoutFault> faults;
  for (Orvane::Widget* widget = screen._firstWidget(); widget != nullptr; widget = screen._nextWidget(widget)) {
    if (!widget->mVisible) continue;
    const std::string* text = textOf(widget);
    if (text == nullptr || text->empty()) continue;
    const bool figure = text->find_first_of("0123456789") != std::string::npos &&
                        text->find_first_not_of("0123456789+-., ") == std::string::npos;
    if (figuresOnly && !figure) continue;
    // A label is read where it draws its text; a button's caption anywhere on the button.
    Box read = boxOf(widget);
    if (widget->mWidgetType == Orvane::WT_LABEL && !labelTextBox(widget, read)) continue;
    for (const auto& cover : covers) {
      if (!cover.second.overlaps(read)) continue;
      faults.push_back({"under the banner", widget->getWidgetNameAsInt(), cover.first, boxText(read)});
      break;
    }
  }
  return faults;
}

std::string describeFault(const LayoutFault& fault) {
  std::string line = std::to_string(fault.id) + " " + fault.rule;
  if (fault.other >= 0 || fault.rule == "overlaps" || fault.rule == "off its panel" ||
      fault.rule == "text on its panel's rim" || fault.rule == "caption over a button" ||
      fault.rule == "picture over text" || fault.rule == "text under a button" ||
      fault.rule == "under the banner")
    line += " " + std::to_string(fault.other);
  return line + " " + fault.detail;
}

void LayoutContent::setUp(const std::string& contentDir, bool withFonts) {
  mContentDir = contentDir;
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  files->mDefaultHandler->addBasePath(contentDir, 1);
  mPack.reset(
      new Orvane::FileManager::FH_ZipFileSystem(contentDir + "/Zelvo/orvtex.bin", "/Zelvo/Textures/"));
  files->addFileHandler(Orvane::FileManager::DEFAULT_HANDLER_PRIORITY + 1, mPack.get());
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  textures->loadTextureSettings("/Zelvo/Data/textureSettings_christmas.xml");
  textures->loadTextureAtlas("/Zelvo/Textures/ui_atlas.imagelist", Orvane::SharedPtr<Orvane::Callback>());
  std::vector<Orvane::Language> every;
  const Orvane::Language current = Orvane::TextManager::mCurrentLanguage;
  Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", every);
  Orvane::TextManager::mCurrentLanguage = current;
  if (!withFonts) return;
  Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
  fonts->mBasePath = "/Zelvo/Fonts/";
  fonts->addFont("normal", "/Zelvo/Fonts/Bloc-42.fnt");
  fonts->addFont("outlined", "/Zelvo/Fonts/Bloc-42-outline.fnt");
}

void LayoutContent::undo() {
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  if (mPack) files->removeFileHandler(mPack.get());
  mPack.reset();
  auto& paths = files->mDefaultHandler->mBasePaths;
  for (auto it = paths.begin(); it != paths.end();)
    it = it->second == mContentDir ? paths.erase(it) : std::next(it);
}

}  // namespace ZelvoTools
