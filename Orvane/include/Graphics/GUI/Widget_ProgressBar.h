// A background texture and, one layer above it, a fill texture whose width follows a value from 0
// to 1 across the padded area, growing from its left edge. Takes no fingers; every new value is
// reported once, in float1, by the next update. Meant to be drawn unrotated: the fill's offsets are
// not turned with the widget. The fade does not apply.
//
// Both textures are shared.
#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_ProgressBar : public Widget {
public:
  enum FillMode {
    FM_STRETCH = 0,  // the whole texture squeezed into the filled width
    FM_CUT = 1,      // the left part of the texture at full scale
    FM_REPEAT = 2,   // the texture repeats once per repeat step of value (it must wrap)
  };

  // The layout loader's: textures, padding, fill mode and repeat step are set afterwards.
  Widget_ProgressBar(int id, Vector2 position, Vector2 size);
  // padding is a fraction of the size on every side, the fill centred.
  Widget_ProgressBar(int id, Vector2 position, Vector2 size, SharedPtr<Texture> background,
                     SharedPtr<Texture> fill, float padding, FillMode fillMode);

  void setBGTexture(SharedPtr<Texture> texture);
  void setFillTexture(SharedPtr<Texture> texture);
  // Fractions of the size. The offset is the full difference of opposite sides, not half of it.
  void setPadding(float left, float right, float top, float bottom);
  // Limited to 0..1; anything that is not a number gives 0.
  void updateValue(float value);

  bool update(float elapsed, WidgetActionRet& ret) override;
  // A texture that is missing skips its quad.
  void draw(SpriteBatch* batch) override;

  SharedPtr<Texture> mBGTexture;
  SharedPtr<Texture> mFillTexture;
  Rect mBGUVRect;
  Rect mFillUVRect;
  // Added to the fill's centre.
  Vector2 mPaddingOffset;
  // x moves the fill's centre left by half of the empty width.
  Vector2 mValueOffset;
  // The share of width and height the full fill covers.
  Vector2 mFillScale;
  float mValue;
  float mRepeatStep;
  FillMode mFillMode;
  // Set by updateValue, cleared when reported.
  bool mChanged;
  // Tints both quads.
  Color mColor;

private:
  Rect _fillUVRect() const;
};

}  // namespace Orvane
