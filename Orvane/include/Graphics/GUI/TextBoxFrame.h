// What the ticker and the score counter share: a background tinted grey while a finger holds the
// box, a text area inset by four paddings, and one held finger whose lift on the box is a tap that
// the next update reports. The finger traces go to the standard output, unfiltered, as the box
// widgets have always printed them.
//
// A plain member of its widget; the background texture is shared.
#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class SpriteBatch;

class TextBoxFrame {
public:
  TextBoxFrame();

  // The widget's rectangle as it stands now, inset by the paddings.
  void updateBorders(const Widget& widget);

  // Finger answers in the widget contract's sense.
  bool acceptDown(int fingerId);
  // Only the held finger is kept; any other is let go.
  bool releases(int fingerId) const;
  void releaseUp(int fingerId);
  bool releaseLeft(int fingerId);
  void lost(int fingerId);
  void reset();
  // True, with flag set, once per tap.
  bool takeTap(Widget::WidgetActionRet& ret);

  // The layer the text goes on: one above the background when there is one.
  int drawBackground(SpriteBatch* batch, const Widget& widget, const Vector2& centre, float angle) const;

  SharedPtr<Texture> mBGTexture;
  // While no finger holds the box.
  Color mBGBlendColor;
  // Screen pixels; only updateBorders computes it, so a widget moved later keeps the old area.
  Rect mTextArea;
  float mPaddingLeft;
  float mPaddingRight;
  float mPaddingTop;
  float mPaddingBottom;
  // -1: none.
  int mFingerId;
  bool mTouched;
};

}  // namespace Orvane
