/*
 * Paints the stored picture over the view's whole bounds, so its shape follows the frame and not
 * the picture's own proportions.
 */
#include "views/ImageView.h"

#include "views/ViewWindow.h"

namespace ZelvoPlatform {

void ImageView::drawContent(ViewWindow& window, float alpha) const {
  window.drawImage(mImage, bounds(), alpha);
}

}  // namespace ZelvoPlatform
