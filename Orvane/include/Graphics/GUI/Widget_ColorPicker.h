// A grid of colour swatches: a column per hue, rows from pale through the pure hue to dark, and a
// last column of greys from white to black. A touch or drag over the grid selects the swatch under
// the finger and reports its index (int1 = row x columns + column): each as a final pick (flag set),
// or in fire-on-up mode as provisional picks and one final pick when the finger is lifted. Parts
// without a texture are drawn at once, outside the sprite batch, so they lie under what the batch
// draws in that frame. The fade does not apply to this type.
//
// The textures are shared; the swatch table is the picker's own.
#pragma once

#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_ColorPicker : public Widget {
public:
  // Larger grids are refused: no swatches are laid out.
  static const int MAX_SWATCH_COUNT = 64;

  // No rows and no columns until they are set.
  Widget_ColorPicker(int id, Vector2 position, Vector2 size);

  void setBGTexture(SharedPtr<Texture> texture);
  void setSwatchTexture(SharedPtr<Texture> texture);
  void setSwatchHilightTexture(SharedPtr<Texture> texture);

  // Lays the swatches out again from the current size, padding, counts and edge amount.
  void _setupColorSwatches();
  // Selects the swatch under the finger; a finger off the grid changes nothing.
  void _updateFinger(FingerInfo* finger);
  bool _hasSwatches() const;
  int _selectedIndex() const { return mSelectedRow * mColumns + mSelectedColumn; }

  bool update(float elapsed, WidgetActionRet& ret) override;
  void draw(SpriteBatch* batch) override;

  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
  void releaseFingerUp(int fingerId, FingerInfo* finger) override;
  bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
  void notifyFingerLost(int fingerId, FingerInfo* finger) override;

  int mRows;
  int mColumns;
  // Row by row; exactly rows x columns entries, or none.
  std::vector<Color> mSwatchColors;
  // Pixels between the widget's edge and the grid.
  int mEdgePadding;
  // How far the first and last rows move towards white and black.
  float mEdgeAmount;
  Vector2 mSwatchSize;
  bool mChanged;
  int mSelectedColumn;
  int mSelectedRow;
  bool mFireOnUp;
  bool mFire;
  SharedPtr<Texture> mBGTexture;
  SharedPtr<Texture> mSwatchTexture;
  SharedPtr<Texture> mHilightTexture;
  Rect mBGRect;
  Rect mSwatchRect;
  Rect mHilightRect;

private:
  Color _swatchColor(int column, int row) const;
  // A swatch-sized quad in the colour, textured when the texture is set.
  void _drawPart(SpriteBatch* batch, const SharedPtr<Texture>& texture, const Rect& uv, const Vector2& centre,
                 float angle, const Vector2& size, const Color& color) const;
  Vector2 _swatchCentre(int column, int row, float angle) const;
};

}  // namespace Orvane
