// An editable text: while it is the window's first responder the keyboard is up and typed text
// (SDL text input) goes to it; every change tells the delegate.
#pragma once

#include <functional>
#include <string>

#include "views/View.h"
#include "views/ViewFont.h"

namespace ZelvoPlatform {

class TextView : public View {
public:
  const std::string& text() const { return mText; }
  // UTF-8; tells the delegate like typing does.
  void setText(const std::string& text);

  bool editable = true;
  ViewFont font;
  ViewColor textColor{0, 0, 0, 1};
  // Told after each change of the text.
  std::function<void(TextView&)> textViewDidChange;

  bool isFirstResponder() const;
  // Brings the keyboard up (the window tells its keyboard observers).
  bool becomeFirstResponder();
  bool resignFirstResponder();

  // Typed input while first responder.
  void insertText(const std::string& utf8);
  // Removes the last character (a whole UTF-8 sequence).
  void deleteBackward();

  void touch(TouchPhase phase, ViewPoint inWindow) override;
  void drawContent(ViewWindow& window, float alpha) const override;

private:
  void changed();

  std::string mText;
  // The text as last drawn, broken into lines.
  mutable std::string mWrapped;
  mutable std::string mWrappedSource;
  mutable float mWrappedWidth = -1;
  mutable float mWrappedSize = -1;
};

}  // namespace ZelvoPlatform
