// A whole number shown as a row of digits rolled into place like a mechanical counter: one position
// at a time, its digit text scrolls through the text area once per step towards its target digit,
// and the last step brakes past the centre and eases back; the other positions stand still. A tap
// is reported with flag set, as the ticker does. The fade does not apply to this type.
//
// The background texture is shared; the font is the font manager's.
#pragma once

#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/TextBoxFrame.h"
#include "Graphics/GUI/TextLineInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_ScoreCounter : public Widget {
public:
  enum Mode { M_LAST_FIRST = 0, M_FIRST_LAST = 1 };
  enum Phase { P_ROLLING = 0, P_BRAKING = 1, P_SETTLING = 2 };

  // Counts to 0 in mode 0 at 100 pixels per second with a settle time of 0.25 s.
  Widget_ScoreCounter(int id, const Vector2& position, const Vector2& size);

  // Both start counting again from zeros. A negative value is refused: digits have no text below 0.
  bool setValue(int value);
  void setMode(int mode);
  void setSpeed(float pixelsPerSecond);
  void setSettleTime(float seconds);
  // Pixels; the text area is recomputed around the widget as it stands now.
  void setPadding(float left, float right, float top, float bottom);
  // The digit texts are measured again.
  void setTextScale(float scale);
  void setTextColor(const Color& color);
  void setBGBlendColor(const Color& color);
  void setBGTexture(SharedPtr<Texture> texture);

  // Builds the digit texts and the digit table from the value; expects both tables empty.
  void init();
  void _updateBorders();
  void _setTextStartingPos();
  // One counting step of the current position.
  void advanceToNextString();
  // Positions of the value's decimal digits minus 1.
  static int _lastPositionOf(int value);
  // The digit the position counts to.
  int _target(int position) const;
  bool _counting() const { return mPosition >= 0 && mPosition <= mLastPosition; }

  void setBaseSize(Vector2 size) override;
  // Measures the digit texts again in the font found.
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

  TextBoxFrame mFrame;
  // Of the rolling digit's centre from where it rests.
  Vector2 mTextOffset;
  // The texts of the digits 0 to 9.
  std::vector<TextLineInfo> mDigitTexts;
  // The most significant position first.
  std::vector<int> mDigits;
  int mPosition;
  int mValue;
  int mLastPosition;
  Color mTextColor;
  float mTextScale;
  int mMode;
  // 0: the step raises the digit and its text moves up; 1: it lowers it and the text moves down.
  int mDirection;
  int mPhase;
  float mSpeed;
  float mPhaseTime;
  // Pixels per second squared.
  float mBraking;
  float mSettleTime;

private:
  void _restart();
  void _measureDigits();
  // Without room to roll through or a speed to roll at, every digit shows its target at once.
  bool _canRoll() const;
  void _finishAtOnce();
  float _digitHeight() const;
  void _settle(float elapsed, float sign);
  void _brake(float elapsed, float sign);
  void _roll(float elapsed);
};

}  // namespace Orvane
