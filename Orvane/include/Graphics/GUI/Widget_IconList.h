// A grid of textured icons, each with an integer value, inside a box with a vertical scroll bar. The
// player drags the grid up and down (it coasts when let go and settles back past either end); a tap
// on an icon without moving reports its value (flag set, int1 = value) and highlights it.
//
// Textures are shared; icons added by name load their texture through the texture manager the
// first time they are drawn inside the view. The finger record is the manager's, kept while held.
#pragma once

#include <string>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_IconList : public Widget {
public:
  struct Icon {
    SharedPtr<Texture> texture;
    // Empty for icons added by texture.
    std::string textureName;
    int value;
  };

  Widget_IconList(int id, Vector2 position, Vector2 size);

  // Fewer than one icon per row is taken as one. Sets the base size from the grid's width and height.
  void setIconListSizes(Vector2 iconSize, int iconsPerRow, int height, int edgePadding, int iconPadding);
  void setBGTexture(SharedPtr<Texture> texture);
  void setScrollBarTexture(SharedPtr<Texture> texture);
  void setIconHilightTexture(SharedPtr<Texture> texture);
  // An icon without a texture, or without a name, is refused.
  bool addIcon(SharedPtr<Texture> texture, int value);
  bool addIcon(const std::string& textureName, int value);

  // p in the widget's frame (y down, origin at the centre); -1 when no icon is there.
  int _iconFromPos(Vector2 p) const;
  float _contentHeight() const;
  float _viewHeight() const;

  void reset() override;
  bool update(float elapsed, WidgetActionRet& ret) override;
  void draw(SpriteBatch* batch) override;

  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
  void releaseFingerUp(int fingerId, FingerInfo* finger) override;
  bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
  void notifyFingerLost(int fingerId, FingerInfo* finger) override;

  std::vector<Icon> mIcons;
  int mIconsPerRow;
  int mEdgePadding;
  int mIconPadding;
  Vector2 mIconSize;
  // Vertical, pixels per second.
  float mVelocity;
  float mFriction;
  // 0 shows the first row at the top; negative values scroll down the list.
  float mOffset;
  float mLastDelta;
  float mLowestOffset;
  int mPressedIcon;
  int mSelectedIcon;
  bool mTapped;
  SharedPtr<Texture> mBGTexture;
  SharedPtr<Texture> mScrollBarTexture;
  SharedPtr<Texture> mHilightTexture;
  Rect mBGRect;
  Rect mScrollBarRect;
  Rect mHilightRect;
  FingerInfo* mFinger;

private:
  void _updateLowestOffset();
  // The scroll direction and the widget's frame follow the orientation.
  float _orientationAngle() const;
  Vector2 _toWidgetFrame(const Vector2& screen) const;
  void _fingerStep();
  void _coastAndSettle(float elapsed);
  // A quad on the layer in the widget's frame (centre relative to the widget), turned with it.
  void _drawPart(SpriteBatch* batch, int layer, const SharedPtr<Texture>& texture, const Rect& uv,
                 const Vector2& localCentre, const Vector2& size, const Color& color) const;
  void _drawIcon(SpriteBatch* batch, int k);
  void _drawScrollBar(SpriteBatch* batch) const;
};

}  // namespace Orvane
