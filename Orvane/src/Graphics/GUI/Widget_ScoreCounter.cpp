/*
 * Counts up from zeros to a number, one digit position at a time, as digits rolling through a
 * clipped frame. update() takes the digit at mPosition through rolling, braking and settling;
 * advanceToNextString() steps it by one when it has rolled out of view, and moves to the next
 * position once a settled digit matches _target(). Position 0 is the leftmost digit, and mMode
 * decides from which end the count starts. When mPosition leaves the digits, the count is over.
 * Taps go through mFrame and do not affect the count.
 */
#include "Graphics/GUI/Widget_ScoreCounter.h"

#include <cmath>
#include <cstdio>

#include "Graphics/BitmapFont.h"
#include "Graphics/SpriteBatch.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

const Color kDisabledTextColor(0, 0, 0, 96);
const float kPi = 3.14159265f;

}  // namespace

Widget_ScoreCounter::Widget_ScoreCounter(int id, const Vector2& position, const Vector2& size)
    : Widget(id, WT_SCORE_COUNTER, position, size, WO_PORTRAIT, 1),
      mTextOffset(0, 0),
      mPosition(0),
      mValue(0),
      mLastPosition(0),
      mTextColor(Color::Black),
      mTextScale(1),
      mMode(M_LAST_FIRST),
      mDirection(0),
      mPhase(P_ROLLING),
      mSpeed(100),
      mPhaseTime(0),
      mBraking(0),
      mSettleTime(0.25f) {
  init();
}

// Index of the last digit: 472 is cut to 47 and then to 4, giving 2, while a single digit, 0
// included, gives 0.
int Widget_ScoreCounter::_lastPositionOf(int value) {
  int last = 0;
  while (value < -9 || value > 9) {
    value /= 10;
    ++last;
  }
  return last;
}

void Widget_ScoreCounter::init() {
  char key[2] = {0, 0};
  // Entry n must hold the text for digit n, because draw() uses the digit itself as the index.
  for (int n = 0; n <= 9; ++n) {
    key[0] = static_cast<char>('0' + n);
    mDigitTexts.push_back(TextLineInfo{TextManager::getString(key), Vector2(0, 0)});
  }
  _measureDigits();
  mLastPosition = _lastPositionOf(mValue);
  mPosition = mMode == M_FIRST_LAST ? 0 : mLastPosition;
  mDigits.assign(mLastPosition + 1, 0);
  mDirection = 0;
  // Counting starts at once, the first digit rolling away from where it rests.
  mPhase = P_ROLLING;
  mPhaseTime = 0;
  mTextOffset = Vector2(0, 0);
}

// init() appends its ten texts, so the list has to be emptied first or it would grow with each
// restart.
void Widget_ScoreCounter::_restart() {
  mDigitTexts.clear();
  mDigits.clear();
  init();
}

void Widget_ScoreCounter::_measureDigits() {
  for (TextLineInfo& digit : mDigitTexts)
    digit.size = mFont != nullptr ? mFont->measureString(digit.text, mTextScale) : Vector2(0, 0);
}

bool Widget_ScoreCounter::setValue(int value) {
  if (value < 0) {
    Logger::printf("Orvane", Logger::ERROR,
                   "Widget_ScoreCounter %s: value %d refused, counters show no sign\n", getName(), value);
    // The previous value and its running count stay as they were.
    return false;
  }
  mValue = value;
  _restart();
  return true;
}

void Widget_ScoreCounter::setMode(int mode) {
  mMode = mode;
  // A change of mode starts the count again from zeros.
  _restart();
}

void Widget_ScoreCounter::setSpeed(float pixelsPerSecond) {
  mSpeed = pixelsPerSecond;
}

void Widget_ScoreCounter::setSettleTime(float seconds) {
  mSettleTime = seconds;
}

void Widget_ScoreCounter::setPadding(float left, float right, float top, float bottom) {
  mFrame.mPaddingLeft = left;
  mFrame.mPaddingRight = right;
  mFrame.mPaddingTop = top;
  mFrame.mPaddingBottom = bottom;
  _updateBorders();
}

void Widget_ScoreCounter::setTextScale(float scale) {
  mTextScale = scale;
  _measureDigits();
}

void Widget_ScoreCounter::setTextColor(const Color& color) {
  mTextColor = color;
}

void Widget_ScoreCounter::setBGBlendColor(const Color& color) {
  mFrame.mBGBlendColor = color;
}

void Widget_ScoreCounter::setBGTexture(SharedPtr<Texture> texture) {
  mFrame.mBGTexture = texture;
}

void Widget_ScoreCounter::setBaseSize(Vector2 size) {
  Widget::setBaseSize(size);
  _updateBorders();
}

void Widget_ScoreCounter::reloadFont() {
  Widget::reloadFont();
  _measureDigits();
}

void Widget_ScoreCounter::_updateBorders() {
  mFrame.updateBorders(*this);
}

// Puts the next digit half a widget height away, on the side it rolls in from. Direction 0 moves
// towards smaller y, so it starts at a positive offset.
void Widget_ScoreCounter::_setTextStartingPos() {
  const float height = getSize().y;
  if (mDirection == 1) {
    mTextOffset = Vector2(0, -height / 2);
  } else if (mDirection == 0) {
    mTextOffset = Vector2(0, height / 2);
  }
}

int Widget_ScoreCounter::_target(int position) const {
  // For 472 with last position 2, position 0 divides by 100 and gives 4; position 1 divides by 10
  // to get 47 and gives 7.
  int divisor = 1;
  for (int k = position; k < mLastPosition; ++k) divisor *= 10;
  return (mValue / divisor) % 10;
}

// Both conditions matter: braking divides by the area's height, and without speed a digit would
// never leave the area.
bool Widget_ScoreCounter::_canRoll() const {
  return mFrame.mTextArea.size.y > 0 && mSpeed > 0;
}

void Widget_ScoreCounter::_finishAtOnce() {
  for (int k = 0; k <= mLastPosition; ++k) mDigits[k] = _target(k);
  // One step outside the digits, where a normal count also ends, so draw() shifts no digit.
  mPosition = mMode == M_FIRST_LAST ? mLastPosition + 1 : -1;
  mPhase = P_ROLLING;
  mPhaseTime = 0;
  mTextOffset = Vector2(0, 0);
}

void Widget_ScoreCounter::advanceToNextString() {
  if (!_counting()) return;
  if (!_canRoll()) {
    _finishAtOnce();
    return;
  }
  if (mMode == M_LAST_FIRST || mMode == M_FIRST_LAST) {
    // For a target of 3 the digit becomes 1, 2 and 3 over three calls and starts braking on the
    // third. The call made after settling finds it equal and moves the position on.
    const int target = _target(mPosition);
    if (mDigits[mPosition] > target) {
      --mDigits[mPosition];
      mDirection = 1;
    } else if (mDigits[mPosition] < target) {
      ++mDigits[mPosition];
      mDirection = 0;
    } else {
      mPosition += mMode == M_LAST_FIRST ? -1 : 1;
    }
  }
  // The position may just have left the digits, so counting is tested again before it serves as an
  // index. A new position whose target is 0 matches already and brakes at once.
  if (_counting() && mDigits[mPosition] == _target(mPosition)) {
    mPhase = P_BRAKING;
    mPhaseTime = 0;
    // This deceleration uses up mSpeed over exactly one area height: speed 100 and height 50 give
    // 100, a stop after 1 second and 50 units.
    mBraking = mSpeed * mSpeed / (2 * mFrame.mTextArea.size.y);
  }
  if (!mDigitTexts.empty()) _setTextStartingPos();
}

float Widget_ScoreCounter::_digitHeight() const {
  return mDigitTexts.empty() ? 0 : mDigitTexts[0].size.y;
}

void Widget_ScoreCounter::_settle(float elapsed, float sign) {
  mPhaseTime += elapsed;
  // A settle time of zero also ends here, before the division below.
  if (mPhaseTime > mSettleTime || mSettleTime <= 0) {
    mPhaseTime = 0;
    mPhase = P_ROLLING;
    advanceToNextString();
    return;
  }
  const float area = mFrame.mTextArea.size.y;
  // Half a cosine wave eases the digit back from half an area height past the centre, where
  // braking left it, to 0 at mSettleTime.
  mTextOffset.y = sign * area * (1 + std::cos(kPi * mPhaseTime / mSettleTime)) / 4;
}

void Widget_ScoreCounter::_brake(float elapsed, float sign) {
  mPhaseTime += elapsed;
  const float t = mPhaseTime;
  if (mSpeed - t * mBraking >= 0) {
    // Runs from half an area height before the centre to half beyond it: with speed 100, braking
    // 100 and height 50, from -25 to 25 in 1 second, times sign.
    mTextOffset.y = sign * (mSpeed * t - mBraking * t * t / 2 - mFrame.mTextArea.size.y / 2);
    return;
  }
  mPhaseTime = 0;
  mPhase = P_SETTLING;
}

void Widget_ScoreCounter::_roll(float elapsed) {
  const float y = getWorldPosition().y;
  const float half = _digitHeight() / 2;
  const Rect& area = mFrame.mTextArea;
  if (mDirection == 0) {
    mTextOffset.y -= elapsed * mSpeed;
    // The digit is out once its trailing edge has passed the area's top. mDrawOffset is left out
    // on both sides, since draw() adds it to digit and clip alike.
    if (y + mTextOffset.y + half < area.upperLeft.y) advanceToNextString();
  } else if (mDirection == 1) {
    mTextOffset.y += elapsed * mSpeed;
    if (y + mTextOffset.y - half > area.upperLeft.y + area.size.y) advanceToNextString();
  }
}

bool Widget_ScoreCounter::update(float elapsed, WidgetActionRet& ret) {
  // Speed, size or padding may have changed since the last call, so this is tested before a phase
  // runs.
  if (_counting() && !_canRoll()) _finishAtOnce();
  if (_counting()) {
    const float sign = mDirection == 1 ? 1.0f : -1.0f;
    if (mPhase == P_SETTLING) {
      _settle(elapsed, sign);
    } else if (mPhase == P_BRAKING) {
      _brake(elapsed, sign);
    } else {
      _roll(elapsed);
    }
  }
  return mFrame.takeTap(ret);
}

// Every digit rests with its centre on the widget's; the rolling one is moved off that by the offset.
void Widget_ScoreCounter::draw(SpriteBatch* batch) {
  const float angle = _getAngle();
  const Vector2 centre = getWorldPosition() + mDrawOffset;
  const int layer = mFrame.drawBackground(batch, *this, centre, angle);
  if (mFont == nullptr) return;
  const Color color = mEnabled ? mTextColor : kDisabledTextColor;
  const Rect clip(mFrame.mTextArea.upperLeft + mDrawOffset, mFrame.mTextArea.size);
  const float width = getSize().x;
  const float rest = -_digitHeight() / 2;
  for (int i = 0; i <= mLastPosition; ++i) {
    const TextLineInfo& digit = mDigitTexts[mDigits[i]];
    const float half = digit.size.x / 2;
    // Each digit is centred in a cell of left padding, digit width and right padding. With width
    // 100, paddings of 5 and digits 10 wide, the centres lie at -40, -20 and so on.
    const float x = -width / 2 + (i + 1) * (mFrame.mPaddingLeft + half) + i * (mFrame.mPaddingRight + half);
    Vector2 at = centre + Vector2(x, rest);
    if (i == mPosition) at += mTextOffset;
    batch->drawStringClipped(layer, mFont, digit.text, at, clip, angle, mTextScale, color,
                             SpriteBatch::SJ_CENTER);
  }
}

bool Widget_ScoreCounter::acceptNewFingerDown(int fingerId, FingerInfo* /*finger*/) {
  return mFrame.acceptDown(fingerId);
}

bool Widget_ScoreCounter::releaseFingerMoved(int fingerId, FingerInfo* /*finger*/) {
  return mFrame.releases(fingerId);
}

bool Widget_ScoreCounter::releaseFingerStayed(int fingerId, FingerInfo* /*finger*/) {
  return mFrame.releases(fingerId);
}

void Widget_ScoreCounter::releaseFingerUp(int fingerId, FingerInfo* /*finger*/) {
  mFrame.releaseUp(fingerId);
}

bool Widget_ScoreCounter::releaseFingerLeft(int fingerId, FingerInfo* /*finger*/) {
  return mFrame.releaseLeft(fingerId);
}

void Widget_ScoreCounter::notifyFingerLost(int fingerId, FingerInfo* /*finger*/) {
  mFrame.lost(fingerId);
}

void Widget_ScoreCounter::reset() {
  mFrame.reset();
}

}  // namespace Orvane
