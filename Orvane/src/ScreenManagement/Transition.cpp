/*
 * Holds what the kinds of transition share: the clock, the common options and an optional line of
 * text. A subclass such as Transition_Block calls _resetTiming in its setup and _advance in its
 * update, shapes its picture from the stage and progress, and returns _phaseOf the stage, on which
 * ScreenManager and ComicStrip act. Drawing needs _startViewBatch before _drawFont, as the text
 * goes into that batch.
 */
#include "ScreenManagement/Transition.h"

#include <GLES/gl.h>

#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/GraphicsGL.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

const char* const Transition::tk_color = "color";
const char* const Transition::tk_pauseLength = "pauseLength";
const char* const Transition::tk_fontName = "fontName";
const char* const Transition::tk_fontText = "fontText";
const char* const Transition::tk_fontPos = "fontPosition";
const char* const Transition::tk_fontScale = "fontScale";
const char* const Transition::tk_fontColor = "fontColor";
const char* const Transition::tk_fontJustification = "fontJustification";
const char* const Transition::tk_blockDimensions = "blockDimensions";
const char* const Transition::tk_irisBladeCount = "irisBladeCount";
const char* const Transition::tk_irisTextureName = "irisTextureName";
const char* const Transition::tk_irisMaxAngle = "irisMaxAngle";
const char* const Transition::tk_slideMaskTexture = "slideMaskTexture";
const char* const Transition::tk_slideMaskSize = "slideMaskSize";
const char* const Transition::tk_slideDirection = "slideDirection";
const char* const Transition::tk_wipeDirection = "wipeDirection";
const char* const Transition::tk_wipeDirectionIn = "wipeDirectionIn";
const char* const Transition::tk_wipeDirectionOut = "wipeDirectionOut";
const char* const Transition::tk_highestWidgetIndex = "highestWidgetIndex";
const char* const Transition::tk_numScreensInStack = "numScreensInStack";
const char* const Transition::tk_slideDirectionIn = "startPos";
const char* const Transition::tk_slideDirectionOut = "startPos";
const char* const Transition::tk_slideStagger = "slideStagger";
const char* const Transition::tk_blockIn = "blockIn";
const char* const Transition::tk_fadeIn = "fadeIn";
const char* const Transition::tk_irisIn = "irisIn";
const char* const Transition::tk_slideIn = "slideIn";
const char* const Transition::tk_wipeIn = "wipeIn";
const char* const Transition::tk_widgetSlideIn = "widgetSlideIn";
const char* const Transition::tk_blockOut = "blockOut";
const char* const Transition::tk_fadeOut = "fadeOut";
const char* const Transition::tk_irisOut = "irisOut";
const char* const Transition::tk_slideOut = "slideOut";
const char* const Transition::tk_wipeOut = "wipeOut";
const char* const Transition::tk_widgetSlideOut = "widgetSlideOut";

namespace {
const Color kTransparent(0, 0, 0, 0);
const Color kWhite(255, 255, 255, 255);

// NaN (a zero duration) counts as 0.
float clamp01(float v) {
  // Written as a negated test because comparisons with NaN are false, which sends NaN to 0.
  return !(v > 0) ? 0 : (v > 1 ? 1 : v);
}
}  // namespace

Transition::Transition()
    : mElapsed(0),
      mDuration(0),
      mPause(0),
      mCoveredOnce(false),
      mPlayIn(true),
      mPlayOut(true),
      mFont(nullptr),
      mFontScale(0.5f),
      mFontJustification(SpriteBatch::SJ_CENTER),
      mCovered(false) {}

Transition::~Transition() {}

void Transition::setup(float duration, const PropertyList& list) {
  // Comes first because it puts defaults back and would undo what the list sets below, such as the
  // pause.
  setup(duration);
  if (const Property* pause = list.getValueForKey(tk_pauseLength)) mPause = pause->asFloat();
  if (const Property* color = list.getValueForKey(tk_color)) mColor = color->asColor();
  const Property* fontName = list.getValueForKey(tk_fontName);
  // Without a font name the other text options are not read.
  if (fontName == nullptr) return;
  mFontName = fontName->asString();
  mFont = FontManager::getInstancePtr()->getFont(mFontName);
  const Property* text = list.getValueForKey(tk_fontText);
  mFontText = text != nullptr ? text->asString() : std::string();
  const Property* position = list.getValueForKey(tk_fontPos);
  const Vector2 relative = position != nullptr ? position->asVector2() : Vector2(0.5f, 0.5f);
  mFontPosition = ScreenCoord::toScreen(ScreenCoord(relative, Vector2(0, 0)));
  const Property* scale = list.getValueForKey(tk_fontScale);
  mFontScale = scale != nullptr ? scale->asFloat() : 0.5f;
  mFontJustification = SpriteBatch::SJ_CENTER;
  if (const Property* justification = list.getValueForKey(tk_fontJustification)) {
    // Letter case does not matter, and any other word leaves the text centred.
    const std::string value = StringHelper::toLower(justification->asString());
    if (value == "left") mFontJustification = SpriteBatch::SJ_LEFT;
    if (value == "right") mFontJustification = SpriteBatch::SJ_RIGHT;
  }
  mFontStartColor = kTransparent;
  const Property* color = list.getValueForKey(tk_fontColor);
  mFontColor = color != nullptr ? color->asColor() : kWhite;
  // _drawFont paints in this colour, so the text starts out invisible.
  mFontDrawColor = kTransparent;
}

// mPlayIn and mPlayOut are left as they are, so flags read from a list outlast this reset.
void Transition::_resetTiming(float duration) {
  mElapsed = 0;
  mDuration = duration;
  mPause = 0;
  mCoveredOnce = false;
  mCovered = false;
}

// Turns elapsed time into a stage and a progress from 0 to 1 within it. With a duration of 1, a
// pause of 0.5 and steps of 0.25 the calls give covering 0.5, cover done, covered, uncovering 0,
// uncovering 0.5, done. The pause falls between the two halves, where the clamp holds the progress
// at 0.
Transition::Stage Transition::_advance(float elapsedSeconds, float& progress) {
  mElapsed += elapsedSeconds;
  const float half = mDuration / 2;
  progress = 0;
  if (mElapsed < half) {
    progress = clamp01(mElapsed / half);
    return STAGE_COVERING;
  }
  // The two full-cover stages take one call each however long the step, so a slow frame cannot
  // skip the covered phase, on which the waiting screen or panel change depends.
  if (!mCoveredOnce) {
    mCoveredOnce = true;
    progress = 1;
    return STAGE_COVER_DONE;
  }
  if (!mCovered) {
    mCovered = true;
    progress = 1;
    return STAGE_COVERED;
  }
  if (mElapsed >= mDuration + mPause) return STAGE_DONE;
  progress = clamp01((mElapsed - mPause - half) / half);
  return STAGE_UNCOVERING;
}

// The first fully covered update still counts as covering, so covered is reported for a single
// update.
unsigned int Transition::_phaseOf(Stage stage) {
  switch (stage) {
    case STAGE_COVERING:
    case STAGE_COVER_DONE:
      return TP_Covering;
    case STAGE_COVERED:
      return TP_Covered;
    case STAGE_UNCOVERING:
      return TP_Uncovering;
    default:
      return TP_Done;
  }
}

// A missing key keeps the flag as it was; a value other than 1 clears it.
void Transition::_readFlag(const PropertyList& list, const char* key, bool& flag) {
  if (const Property* value = list.getValueForKey(key)) flag = value->asInt() == 1;
}

// The change is cut toward zero: 0 to 255 at 0.5 gives 127. Progress 1 gives the target exactly.
Color Transition::_lerpColor(const Color& from, const Color& to, float progress) {
  return Color(from.r + int((to.r - from.r) * progress), from.g + int((to.g - from.g) * progress),
               from.b + int((to.b - from.b) * progress), from.a + int((to.a - from.a) * progress));
}

void Transition::_startViewBatch(bool premultipliedBlending) {
  // GL_ONE expects colours already multiplied by their alpha.
  if (premultipliedBlending) GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  mSpriteBatch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
  mSpriteBatch.setDefaultProjectionMatrix();
}

void Transition::_drawFont() {
  // Looked up anew for each draw, so no font pointer from an earlier frame is used.
  mFont = mFontName.empty() ? nullptr : FontManager::getInstancePtr()->getFont(mFontName);
  if (mFont == nullptr) return;
  mSpriteBatch.drawString(mFont, mFontText, mFontPosition, 0, mFontScale, mFontDrawColor, mFontJustification);
}

}  // namespace Orvane
