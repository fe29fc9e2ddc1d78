// A ticker: a queue of texts shown one at a time, each scrolled through the text area in one of four
// directions at a constant speed and clipped to it; when a text has wholly left the area the next
// one (after the last, the first again) enters from the opposite side. A tap on the box is reported
// with flag set. The fade does not apply to this type.
//
// The background texture is shared; the font is the font manager's.
#pragma once

#include <string>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/TextBoxFrame.h"
#include "Graphics/GUI/TextLineInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_MovingTextBox : public Widget {
public:
  enum Direction { D_LEFT = 0, D_RIGHT = 1, D_UP = 2, D_DOWN = 3 };

  // No paddings, moving left at 40 pixels per second, in the widget font (none until one is set).
  Widget_MovingTextBox(int id, const Vector2& position, const Vector2& size);

  // Measured in the widget's font at the text scale; the first text becomes the current one.
  void addText(const std::string& text);
  void setBGTexture(SharedPtr<Texture> texture);
  // Pixels; the text area is recomputed around the widget as it stands now.
  void setPadding(float left, float right, float top, float bottom);
  // The queued texts are measured again.
  void setTextScale(float scale);

  void setBaseSize(Vector2 size) override;
  // Measures the queued texts again in the font found.
  void reloadFont() override;
  void reset() override;
  bool update(float elapsed, WidgetActionRet& ret) override;
  void draw(SpriteBatch* batch) override;

  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
  void releaseFingerUp(int fingerId, FingerInfo* finger) override;
  bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
  void notifyFingerLost(int fingerId, FingerInfo* finger) override;

  void _updateBorders();
  // Just outside the entry side of the text area's widget.
  void _setTextStartingPos();
  void advanceToNextString();

  TextBoxFrame mFrame;
  // From the widget's world position to the top centre of the current text.
  Vector2 mTextOffset;
  std::vector<TextLineInfo> mTexts;
  // -1: none.
  int mCurrentText;
  Color mTextColor;
  float mTextScale;
  int mDirection;
  // Pixels per second.
  float mSpeed;

private:
  Vector2 _measure(const std::string& text) const;
  // True when the current text has wholly left the text area.
  bool _moveCurrent(float distance);
};

}  // namespace Orvane
