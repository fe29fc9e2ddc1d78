// A control that answers a finger: per state a title, its colour, an image and a background image;
// actions for the finger going down on it and for it being lifted inside. A disabled button takes
// no finger; a highlighted one shows its highlighted state while the finger is down inside.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "views/View.h"
#include "views/ViewFont.h"
#include "views/ViewImage.h"

namespace ZelvoPlatform {

class Button : public View {
public:
  enum Type { BT_Custom, BT_Plain };
  enum State { S_Normal, S_Highlighted, S_Disabled, S_Count };
  enum Event { E_TouchDown, E_TouchUpInside };

  explicit Button(Type type = BT_Custom) : mType(type) {}

  Type type() const { return mType; }
  bool enabled() const { return mEnabled; }
  void setEnabled(bool enabled);
  bool highlighted() const { return mHighlighted; }
  State state() const;

  // A state without its own title, colour or image shows the normal state's.
  void setTitle(State state, const std::string& title) { mStates[state].title = title; }
  void setTitleColor(State state, const ViewColor& color);
  void setImage(State state, const ViewImage& image) { mStates[state].image = image; }
  void setBackgroundImage(State state, const ViewImage& image) { mStates[state].background = image; }
  const std::string& currentTitle() const;
  ViewColor currentTitleColor() const;
  const ViewImage& currentImage() const;
  const ViewImage& currentBackgroundImage() const;

  ViewFont titleFont = ViewFont::system(15);
  bool showsTouchWhenHighlighted = false;
  bool imageCentered = false;  // the image at its own size in the middle, else stretched

  void addTarget(Event event, std::function<void(Button&)> action);
  // What a finger would do; used by touch() and by tests and tools.
  void sendActions(Event event);

  void touch(TouchPhase phase, ViewPoint inWindow) override;
  void drawContent(ViewWindow& window, float alpha) const override;

protected:
  bool takesFingers() const override { return mEnabled; }

private:
  struct StateLook {
    std::string title;
    ViewColor titleColor;
    bool hasTitleColor = false;
    ViewImage image;
    ViewImage background;
  };

  Type mType;
  bool mEnabled = true;
  bool mHighlighted = false;
  StateLook mStates[S_Count];
  std::vector<std::pair<Event, std::function<void(Button&)>>> mActions;
};

}  // namespace ZelvoPlatform
