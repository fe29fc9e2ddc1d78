// A view that shows one line of text.
#pragma once

#include <string>

#include "views/View.h"
#include "views/ViewFont.h"

namespace ZelvoPlatform {

class Label : public View {
public:
  enum Alignment { AL_Left, AL_Center, AL_Right };

  std::string text;
  ViewColor textColor{0, 0, 0, 1};
  ViewFont font;
  Alignment alignment = AL_Left;

  void drawContent(ViewWindow& window, float alpha) const override;
};

}  // namespace ZelvoPlatform
