// A view that shows one picture stretched over its frame.
#pragma once

#include "views/View.h"
#include "views/ViewImage.h"

namespace ZelvoPlatform {

class ImageView : public View {
public:
  ImageView() = default;
  explicit ImageView(const ViewImage& image) : mImage(image) {}

  const ViewImage& image() const { return mImage; }
  void setImage(const ViewImage& image) { mImage = image; }

  void drawContent(ViewWindow& window, float alpha) const override;

private:
  ViewImage mImage;
};

}  // namespace ZelvoPlatform
