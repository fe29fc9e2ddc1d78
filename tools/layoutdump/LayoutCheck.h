// What a person would call a broken layout, found in a widget manager the layout loader filled: a
// widget that shows but has no area (a finger never hits it), one that lies off the screen or off
// the dialogue panel it belongs to, two tappable widgets over each other (a finger there goes to
// either), a text shown as its missing-text marker, and, with fonts loaded, a button caption that
// runs over the ends of its button, a toggle caption off the screen or over a button, and a
// dialogue's text drawn over its panel's rim or rounded corners; a label's text cut at the screen's
// edge, or with a picture or a button drawn over it; and what a banner over a screen covers.
// Shared by zelvo_layoutdump --check and the layout test; also the content set-up both need to
// load a shipped layout as the game does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Graphics/GUI/WidgetManager.h"
#include "IO/FH_ZipFileSystem.h"
#include "Math/Vector2.h"

namespace ZelvoTools {

struct LayoutFault {
  // "zero area", "off screen", "off its panel", "overlaps", "missing text", "text too wide",
  // "caption off screen", "caption over a button", "text on its panel's rim", "text cut at the
  // edge", "picture over text" (a picture drawn over a label's text), "text under a button" (a
  // button drawn over a label's text), "under the banner" (coverFaults)
  std::string rule;
  int id;            // the widget's id
  int other;         // the other widget of an overlap, else -1
  std::string detail;
};

// Visible widgets only; the tappable ones of the overlap rule are also enabled.
std::vector<LayoutFault> checkLayout(const Orvane::WidgetManager& manager, const Orvane::Vector2& screen);

// The screen's texts that the banner's widgets, at rest where their layout puts them, cover: every
// text, or only the figures (counters, whose text is a number) with figuresOnly. The banner is
// drawn above every screen, so what lies under it cannot be read while it shows.
std::vector<LayoutFault> coverFaults(const Orvane::WidgetManager& banner, const Orvane::WidgetManager& screen,
                                     bool figuresOnly);

// "id rule [other] detail".
std::string describeFault(const LayoutFault& fault);

// The parts of the game's start-up a layout needs: the content folder and texture pack, the
// texture settings, the interface atlas and the text table in every language; fonts only with
// withFonts (drawing needs them, the check does not). undo() takes the file handlers away again.
class LayoutContent {
public:
  void setUp(const std::string& contentDir, bool withFonts);
  void undo();

private:
  std::string mContentDir;
  std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem> mPack;
};

}  // namespace ZelvoTools
