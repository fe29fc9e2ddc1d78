// Text fitting and template cloning for the widgets of every screen.
#include <string>

#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Textures/TextureManager.h"
#include "SceneGraph/PCSNode.h"
#include "settings/ScreenSettings.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kTag = "ScreenSettings";
const char* const kTextureFolder = "/Zelvo/Textures/";
// Must stay outside the range of real widget types, since admits compares it before looking at the
// type.
const int kAnyType = -1;

// The scale a wrap starts from, or 0 (logged) when there is no usable "normal" font.
float startScale(const Orvane::BitmapFont*& font, float lineFactor) {
  // The font is handed back through the reference even on failure, so it may be null when the
  // result is 0. The test is written as "not greater than" so that a NaN line height is refused
  // too.
  font = Orvane::FontManager::getInstancePtr()->getFont("normal");
  if (font == nullptr || !(font->mLineHeight > 0)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR,
                           "no \"normal\" font with a line height to wrap text in\n");
    return 0;
  }
  // Scales the font's own line height to the desired one. If the desired height were 30 and the
  // font's 60, a lineFactor of 1 would give 0.5, before the device factor.
  return ZC::DESIRED_TEXT_LINE_HEIGHT * lineFactor / font->mLineHeight * ScreenSettings::deviceTextFactor();
}

// The wrapped text and its scale; false (logged) when the box or the font leaves nothing to do.
bool wrapInto(const std::string& text, const Orvane::Vector2& box, float lineFactor, std::string& wrapped,
              float& scale) {
  // Paddings can use up the whole widget and leave a zero or negative side; the negated
  // comparisons also catch NaN.
  if (!(box.x > 0) || !(box.y > 0)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "no room to wrap \"%s\" in after the paddings\n",
                           text.c_str());
    return false;
  }
  const Orvane::BitmapFont* font = nullptr;
  const float start = startScale(font, lineFactor);
  // Covers the missing font, already logged by startScale, and a lineFactor of zero or less. In
  // either case wrapped and scale keep the caller's values.
  if (start <= 0) return false;
  wrapped = font->wrapStringInSize(scale, text, start, box);
  return true;
}

// The inner box at world scale. The paddings are subtracted unscaled: a base size of 200 by 80 at
// scale 1.5 with paddings 20 and 10 leaves 280 by 110.
Orvane::Vector2 boxOf(const Orvane::Widget& widget, float paddingX, float paddingY) {
  return widget.mBaseSize * widget.getWorldScale() - Orvane::Vector2(paddingX, paddingY);
}

// Base and current scale are set together so they cannot disagree, and the text origin is worked
// out last because it has to match the new scale.
void setLabelScale(Orvane::Widget_Label* label, float scale) {
  label->mBaseTextScale = scale;
  label->mTextScale = scale;
  label->_setTextTopLeft();
}

// kAnyType is tested first: cast to unsigned, -1 would become the largest value and match no
// widget.
bool admits(int typeFilter, unsigned int widgetType) {
  return typeFilter == kAnyType || static_cast<unsigned int>(typeFilter) == widgetType;
}

// Names are relative to the texture folder, which already ends in a slash. The callback passed is
// an empty pointer.
Orvane::SharedPtr<Orvane::Texture> texture(const std::string& name) {
  return Orvane::TextureManager::getManager()->getTexture(kTextureFolder + name,
                                                          Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

// With localize set, the text is a key to look up and not the words to show.
std::string shownText(const std::string& text, bool localize) {
  return localize ? Orvane::TextManager::getString(text) : text;
}

// The copy is placed index offsets from its template and answers to its own id. It starts in no
// tree: left linked to the template's children it would walk and free them a second time.
template <typename W>
W* copyWidget(const W* templ, int newId, int index, const Orvane::Vector2& offset) {
  // Copying first takes over the template's look; assigning a fresh node then drops the copied
  // tree links. The result comes from new and hangs in no tree, so the caller has to attach or
  // free it. With an offset of (0, -40), index 3 lands at (0, -120) from the template and index 0
  // on top of it.
  W* copy = new W(*templ);
  static_cast<Orvane::PCSNode&>(*copy) = Orvane::PCSNode();
  copy->setName(Orvane::StringHelper::intToStr(newId));
  copy->applyPositionOffset(offset * static_cast<float>(index));
  return copy;
}
}  // namespace

// A null label, an empty box or an unusable font leaves the label's text and scale as they were.
void ScreenSettings::wrapTextInLabel(Orvane::Widget_Label* label, float lineFactor) {
  if (label == nullptr) return;
  std::string wrapped;
  float scale = 0;
  const Orvane::Vector2 box =
      boxOf(*label, label->mPaddingLeft + label->mPaddingRight, label->mPaddingTop + label->mPaddingBottom);
  if (!wrapInto(label->mText, box, lineFactor, wrapped, scale)) return;
  label->setText(wrapped);
  // The wrap's scale wins over the label's own shrink-to-fit.
  setLabelScale(label, scale);
}

// Works like wrapTextInLabel, except that each edge padding is a single value taken off once per
// axis. The wrapped text replaces mText, so a later call starts from text that already holds these
// breaks.
void ScreenSettings::wrapTextInButton(Orvane::Widget_PushButton* button, float lineFactor) {
  if (button == nullptr) return;
  std::string wrapped;
  float scale = 0;
  if (!wrapInto(button->mText, boxOf(*button, button->mEdgePaddingH, button->mEdgePaddingV), lineFactor,
                wrapped, scale))
    return;
  button->mText = wrapped;
  button->_resizeFont();
  // Written after _resizeFont so that the scale found by the wrap is the one that stays.
  button->mFontScale = scale;
}

// Runs in two passes over the inclusive id range: the first finds the smallest text scale, the
// second gives it to every admitted label and button. Scales of 0.8 and 0.5 both end as 0.5. Ids
// without a widget are skipped, so the range may have gaps.
void ScreenSettings::setTextToSmallestScale(Orvane::WidgetManager* manager, int firstId, int lastId,
                                            int typeFilter) {
  if (manager == nullptr) return;
  if (typeFilter != kAnyType && typeFilter != Orvane::WT_LABEL && typeFilter != Orvane::WT_PUSH_BUTTON)
    return;
  // Negative means nothing measured yet; 0 is a valid scale and can win.
  float smallest = -1;
  for (int id = firstId; id <= lastId; ++id) {
    Orvane::Widget* widget = manager->getWidget(id);
    if (widget == nullptr || !admits(typeFilter, widget->mWidgetType)) continue;
    float scale = -1;
    if (widget->mWidgetType == Orvane::WT_LABEL) {
      const auto* label = static_cast<Orvane::Widget_Label*>(widget);
      // An empty label or button says nothing about fitting, so it is not measured, yet the second
      // pass still gives it the common scale.
      if (!label->mText.empty()) scale = label->mTextScale;
    } else if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON) {
      const auto* button = static_cast<Orvane::Widget_PushButton*>(widget);
      if (!button->mText.empty()) scale = button->mFontScale;
    }
    if (scale >= 0 && (smallest < 0 || scale < smallest)) smallest = scale;
  }
  // With no text in the range there is no scale to share, and the widgets keep theirs.
  if (smallest < 0) return;
  for (int id = firstId; id <= lastId; ++id) {
    Orvane::Widget* widget = manager->getWidget(id);
    if (widget == nullptr || !admits(typeFilter, widget->mWidgetType)) continue;
    if (widget->mWidgetType == Orvane::WT_LABEL)
      setLabelScale(static_cast<Orvane::Widget_Label*>(widget), smallest);
    if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON)
      static_cast<Orvane::Widget_PushButton*>(widget)->mFontScale = smallest;
  }
}

Orvane::Widget_Label* ScreenSettings::copyAndFormatLabel(Orvane::Widget_Label* templ, int newId, int index,
                                                         const Orvane::Vector2& offset,
                                                         const std::string& text,
                                                         const std::string& bgTexture, bool requireText,
                                                         bool requireTexture, bool localize) {
  if (templ == nullptr) return nullptr;
  // Both refusals come before the copy is made, so a null result leaves nothing to free.
  if ((requireText && text.empty()) || (requireTexture && bgTexture.empty())) return nullptr;
  Orvane::Widget_Label* copy = copyWidget(templ, newId, index, offset);
  // An empty texture or text means "keep the template's", since the copy already carries both.
  if (!bgTexture.empty()) copy->setBGTexture(texture(bgTexture));
  if (!text.empty()) copy->setText(shownText(text, localize));
  return copy;
}

Orvane::Widget_PushButton* ScreenSettings::copyAndFormatButton(Orvane::Widget_PushButton* templ, int newId,
                                                               int index, const Orvane::Vector2& offset,
                                                               const std::string& caption,
                                                               const std::string& normalTexture,
                                                               const std::string& highlightTexture,
                                                               bool requireCaption, bool localize) {
  if (templ == nullptr) return nullptr;
  // Only the caption can be required; a missing normal or highlight texture just leaves the
  // template's in place.
  if (requireCaption && caption.empty()) return nullptr;
  Orvane::Widget_PushButton* copy = copyWidget(templ, newId, index, offset);
  if (!normalTexture.empty()) {
    // The texture is assigned directly to the member, so _applyTile has to follow for the tile to
    // match it; the highlight below needs the same.
    copy->mTexture = texture(normalTexture);
    copy->_applyTile();
  }
  if (!highlightTexture.empty()) {
    copy->mHilightTexture = texture(highlightTexture);
    copy->_applyTile();
  }
  // The template's caption and font scale stay. A new caption needs _resizeFont, because the
  // copied scale was fitted to the old one.
  if (caption.empty()) return copy;
  copy->mText = shownText(caption, localize);
  copy->_resizeFont();
  return copy;
}

}  // namespace Zelvo
