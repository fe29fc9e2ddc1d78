/*
 * Keeps a look for each button state and turns the phases of a finger into highlight changes and
 * action calls. touch() updates mHighlighted, state() derives the current state from that flag and
 * mEnabled, and the current...() getters pick the look that drawContent() paints, so a change
 * shows at the next draw. Actions run through sendActions() after the highlight has been updated,
 * so they see the button's new state.
 */
#include "views/Button.h"

#include "views/Label.h"
#include "views/ViewWindow.h"

namespace ZelvoPlatform {

void Button::setEnabled(bool enabled) {
  mEnabled = enabled;
  // touch() ignores a disabled button, so the end of a finger already down could not clear the
  // highlight later.
  if (!enabled) {
    mHighlighted = false;
  }
}

Button::State Button::state() const {
  if (!mEnabled) {
    return S_Disabled;
  }
  return mHighlighted ? S_Highlighted : S_Normal;
}

// The flag records that a colour was given, since no colour value, not even clear, can stand for
// "unset".
void Button::setTitleColor(State state, const ViewColor& color) {
  mStates[state].titleColor = color;
  mStates[state].hasTitleColor = true;
}

const std::string& Button::currentTitle() const {
  const std::string& own = mStates[state()].title;
  return own.empty() ? mStates[S_Normal].title : own;
}

ViewColor Button::currentTitleColor() const {
  const StateLook& own = mStates[state()];
  if (own.hasTitleColor) {
    return own.titleColor;
  }
  const StateLook& normal = mStates[S_Normal];
  return normal.hasTitleColor ? normal.titleColor : ViewColor{1, 1, 1, 1};
}

const ViewImage& Button::currentImage() const {
  const ViewImage& own = mStates[state()].image;
  return own.empty() ? mStates[S_Normal].image : own;
}

const ViewImage& Button::currentBackgroundImage() const {
  const ViewImage& own = mStates[state()].background;
  return own.empty() ? mStates[S_Normal].background : own;
}

void Button::addTarget(Event event, std::function<void(Button&)> action) {
  mActions.emplace_back(event, std::move(action));
}

void Button::sendActions(Event event) {
  // An action may remove the button, or add actions to it, which run from the next event on.
  std::shared_ptr<View> keep = weak_from_this().lock();
  const size_t count = mActions.size();
  for (size_t i = 0; i < count; ++i) {
    if (mActions[i].first != event || !mActions[i].second) {
      continue;
    }
    // The copy keeps the callable alive while it runs: an action that calls addTarget() may make
    // mActions reallocate and destroy the stored one.
    std::function<void(Button&)> action = mActions[i].second;
    action(*this);
  }
}

void Button::touch(TouchPhase phase, ViewPoint inWindow) {
  if (!mEnabled) {
    return;
  }
  switch (phase) {
    case TP_Began:
      mHighlighted = true;
      sendActions(E_TouchDown);
      break;
    case TP_Moved:
      mHighlighted = containsWindowPoint(inWindow);
      break;
    case TP_Ended:
      mHighlighted = false;
      if (containsWindowPoint(inWindow)) {
        sendActions(E_TouchUpInside);
      }
      break;
    case TP_Cancelled:
      mHighlighted = false;
      break;
  }
}

void Button::drawContent(ViewWindow& window, float alpha) const {
  const ViewRect b = bounds();
  window.drawImage(currentBackgroundImage(), b, alpha);
  const ViewImage& image = currentImage();
  if (imageCentered) {
    // The leftover space is split evenly: an image 40 wide in a button 100 wide starts at x = 30.
    const ViewPoint size = window.imageSize(image);
    window.drawImage(image, {(b.width - size.x) * 0.5f, (b.height - size.y) * 0.5f, size.x, size.y}, alpha);
  } else {
    window.drawImage(image, b, alpha);
  }
  window.drawText(currentTitle(), titleFont, currentTitleColor(), b, Label::AL_Center, true, alpha);
}

}  // namespace ZelvoPlatform
