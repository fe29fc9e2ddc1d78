/*
 * Hands the label's public text fields to the window at each draw, so changing one needs no
 * further call.
 */
#include "views/Label.h"

#include "views/ViewWindow.h"

namespace ZelvoPlatform {

void Label::drawContent(ViewWindow& window, float alpha) const {
  window.drawText(text, font, textColor, bounds(), alignment, true, alpha);
}

}  // namespace ZelvoPlatform
