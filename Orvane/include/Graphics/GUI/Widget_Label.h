// One text in a bitmap font, shrunk to fit between four paddings and aligned inside the widget's
// rectangle, over an optional background: a texture (tiled and scrolled through its UV rectangle)
// or a plain coloured quad. A label never takes a finger and never reports an event.
//
// The background texture is shared; the font is the font manager's.
#pragma once

#include <string>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_Label : public Widget {
public:
  enum VAlign { VA_TOP = 0, VA_CENTRE = 1, VA_BOTTOM = 2 };
  enum HAlign { HA_LEFT = 0, HA_CENTRE = 1, HA_RIGHT = 2 };

  // No background; the "normal" font.
  Widget_Label(int id, const Vector2& position, const Vector2& size);
  Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background);
  // padding is a fraction of the label's size, on every side.
  Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background,
               const std::string& text, const std::string& fontName, float padding, VAlign vAlign,
               HAlign hAlign);
  // The right padding comes before the left one.
  Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background,
               const std::string& text, const std::string& fontName, float paddingRight, float paddingLeft,
               float paddingTop, float paddingBottom, VAlign vAlign, HAlign hAlign);

  // An empty text, or no font, keeps the size and scale of the text before.
  void setText(const std::string& text);
  void setBGTexture(SharedPtr<Texture> texture);
  void setTile(const Vector2& tiles);
  // Tiles down so that they keep the width-to-height ratio aspect on the label's shape.
  void setTile(const Vector2& tiles, float aspect);
  Vector2 getTextureTile() const { return mTiles; }
  // Until the next _applyTile.
  void setTileOffset(const Vector2& offset);
  void setTileAnimation(const Vector2& perUpdate);
  // Fractions of the size; the text is refitted.
  void setPadding(float left, float right, float top, float bottom);
  // Fractions of the size; the text is not refitted.
  void setTextEdgePaddingPercentSize(float fraction);

  // Paddings keep their pixels.
  void setBaseSize(Vector2 size) override;
  void reloadFont() override;
  // Scrolls the background by the tile animation once per call, whatever the elapsed time.
  bool update(float elapsed, WidgetActionRet& ret) override;
  void draw(SpriteBatch* batch) override;

  // UV rectangle = the texture's origin with its extent times the tiles.
  void _applyTile();
  // Shrinks the text to the padded box; a text that fits keeps its scale.
  void _setTextScale();
  // Offset from the centre to the text origin for the alignments and paddings.
  void _setTextTopLeft();

  Vector2 mTextTopLeft;
  // Measured in the font at scale 1.
  Vector2 mTextSize;
  SharedPtr<Texture> mBGTexture;
  Rect mUVRect;
  Vector2 mTiles;
  Vector2 mTileAnimation;
  // Exactly white without a texture: no background at all.
  Color mBGColor;
  Color mTextColor;
  // Pixels.
  float mPaddingLeft;
  float mPaddingRight;
  float mPaddingTop;
  float mPaddingBottom;
  // Where a new text's scale starts.
  float mBaseTextScale;
  // Before the widget's own scale.
  float mTextScale;
  VAlign mVAlign;
  HAlign mHAlign;
  std::string mText;

private:
  void _setPaddingFractions(float left, float right, float top, float bottom);
  // Measures mText and refits it.
  void _measureAndPlace();
};

}  // namespace Orvane
