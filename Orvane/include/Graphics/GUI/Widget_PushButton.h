// The game's button: a textured quad that shows a highlight texture and colour while a finger is on
// it, an optional caption in a bitmap font shrunk to fit inside edge paddings, and optional extra
// labels that follow the button and take its caption colour. A click is reported with flag true in
// the update after the pressing finger is lifted on it; in react-on-down mode a finger going down
// reports true and the next one lifted or leaving reports false. A disabled button takes fingers
// and reports nothing.
//
// The extra labels belong to the manager; the group that carries them belongs to the button, and a
// copy of a button starts without either.
#pragma once

#include <string>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_Group;
class Widget_Label;

class Widget_PushButton : public Widget {
public:
  // No texture; the "normal" font.
  Widget_PushButton(int id, Vector2 position, Vector2 size);
  Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture, bool reactOnDown);
  Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture, bool reactOnDown,
                    std::string caption, const std::string& fontName);
  Widget_PushButton(const Widget_PushButton& other);
  Widget_PushButton& operator=(const Widget_PushButton& other);
  ~Widget_PushButton() override;

  // Fits the caption inside the edge paddings; nothing without a font.
  void _resizeFont();
  // Each valid texture's UV rectangle with its extent times the tiles.
  void _applyTile();
  // The label must also be in the manager to be drawn.
  void addLabel(Widget_Label* label);

  // The extra labels move with the button.
  void setLocalPosition(const Vector2& position) override;
  void applyPositionOffset(const Vector2& offset) override;
  void setLocalScale(const Vector2& scale) override;
  void reset() override;
  void reloadFont() override;
  // At most one event per update, the press first.
  bool update(float elapsed, WidgetActionRet& ret) override;
  void draw(SpriteBatch* batch) override;

  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
  // The button keeps a finger while it stays on it.
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
  void releaseFingerUp(int fingerId, FingerInfo* finger) override;
  bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
  void notifyFingerLost(int fingerId, FingerInfo* finger) override;

  // -1: none.
  int mFingerId;
  // Without it the button draws nothing at all.
  SharedPtr<Texture> mTexture;
  SharedPtr<Texture> mHilightTexture;
  Rect mUVRect;
  Rect mHilightUVRect;
  Vector2 mTiles;
  Vector2 mTileAnimation;
  bool mReactOnDown;
  bool mPressPending;
  bool mReleasePending;
  bool mHighlighted;
  // Take fingers that slide onto the button.
  bool mAcceptEntered;
  Color mColor;
  Vector2 mTextOffset;
  Vector2 mTextHilightOffset;
  // Pixels kept free of the caption, in total over both sides.
  float mEdgePaddingH;
  float mEdgePaddingV;
  float mFontScale;
  std::string mText;
  Color mTextColor;
  Color mTextHilightColor;
  Color mDisabledColor;
  Color mDisabledTextColor;
  Color mHilightColor;
  // Not owned, not drawn by the button.
  std::vector<Widget_Label*> mLabels;
  // Owned; carries the extra labels.
  Widget_Group* mLabelGroup;

private:
  // Every field but the extra labels and their group.
  void _copyFields(const Widget_PushButton& other);
  void _deleteLabelGroup();
  // A disabled button holds a finger silently.
  bool _swallowFinger(int fingerId);
  bool _pressFinger(int fingerId);
  const Color& _quadColor() const;
  const Color& _captionColor() const;
};

}  // namespace Orvane
