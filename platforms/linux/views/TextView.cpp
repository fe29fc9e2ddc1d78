#include "views/TextView.h"

#include "views/Label.h"
#include "views/ViewWindow.h"

namespace ZelvoPlatform {

namespace {

// The text keeps clear of the frame's edges by this many points.
const float kInset = 8;

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t sequenceLength(const std::string& s, size_t i) {
  const unsigned char lead = static_cast<unsigned char>(s[i]);
  size_t length = 0;
  unsigned int code = 0;
  if (lead < 0x80) {
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > s.size()) {
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      return 0;
    }
    code = (code << 6) | (c & 0x3F);
  }
  static const unsigned int kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < kSmallest[length] || code > 0x10FFFF || surrogate ? 0 : length;
}

// The text keeps only well-formed characters: input methods and tables are outside data.
void appendValidUtf8(std::string& out, const std::string& in) {
  for (size_t i = 0; i < in.size();) {
    const size_t length = sequenceLength(in, i);
    if (length == 0) {
      ++i;
      continue;
    }
    out.append(in, i, length);
    i += length;
  }
}

}  // namespace

void TextView::setText(const std::string& text) {
  std::string valid;
  appendValidUtf8(valid, text);
  mText.swap(valid);
  changed();
}

void TextView::insertText(const std::string& utf8) {
  const size_t before = mText.size();
  appendValidUtf8(mText, utf8);
  if (mText.size() != before) {
    changed();
  }
}

void TextView::deleteBackward() {
  if (mText.empty()) {
    return;
  }
  size_t end = mText.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(mText[end]) & 0xC0) == 0x80) {
    --end;
  }
  mText.erase(end);
  changed();
}

void TextView::changed() {
  // The delegate may remove this view.
  std::shared_ptr<View> keep = weak_from_this().lock();
  if (textViewDidChange) {
    std::function<void(TextView&)> tell = textViewDidChange;
    tell(*this);
  }
}

bool TextView::isFirstResponder() const {
  ViewWindow* w = window();
  return w && w->firstResponder() == this;
}

bool TextView::becomeFirstResponder() {
  ViewWindow* w = window();
  if (!w) {
    return false;
  }
  w->setFirstResponder(this);
  return true;
}

bool TextView::resignFirstResponder() {
  if (!isFirstResponder()) {
    return false;
  }
  window()->setFirstResponder(nullptr);
  return true;
}

void TextView::touch(TouchPhase phase, ViewPoint inWindow) {
  if (phase != TP_Ended || !editable) {
    return;
  }
  if (containsWindowPoint(inWindow)) {
    becomeFirstResponder();
  }
}

void TextView::drawContent(ViewWindow& window, float alpha) const {
  const ViewRect b = bounds();
  const ViewRect inside{kInset, kInset, b.width - 2 * kInset, b.height - 2 * kInset};
  // Wrapping makes a new text: only when the text, the width or the size changed.
  if (mWrappedSource != mText || mWrappedWidth != inside.width || mWrappedSize != font.size) {
    mWrapped = window.wrapText(mText, font, inside.width);
    mWrappedSource = mText;
    mWrappedWidth = inside.width;
    mWrappedSize = font.size;
  }
  window.drawText(mWrapped, font, textColor, inside, Label::AL_Left, false, alpha);
}

}  // namespace ZelvoPlatform
