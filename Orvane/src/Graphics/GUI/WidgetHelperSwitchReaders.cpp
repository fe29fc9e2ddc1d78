// The layout readers of the switch-like controls: toggles, timed buttons and sliders.
#include <cctype>
#include <climits>
#include <cmath>

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/GUI/Widget_TimedButton.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "IO/XML.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

const float kWidgetHelperSwitchReadersDegreesToRadians = 0.017453292f;

// Only text is folded to lower case, so word must already be passed in lower case: "LeftRight"
// matches "leftright". The cast to unsigned char is needed because std::tolower is undefined for
// negative char values.
bool equalsIgnoringCase(const std::string& text, const char* word) {
  size_t i = 0;
  for (; i < text.size() && word[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  // Both strings must end together, so a mere prefix such as "left" does not match "leftright".
  return i == text.size() && word[i] == '\0';
}

// A size from millimetres, or when that gives (0, 0) from a screen coordinate with the height
// forced to width / aspect. False when neither attribute is given.
bool readSize(xmlNode* element, const char* millimetres, const char* coordinate, const char* aspect,
              Vector2& out) {
  // out is left untouched on this path, which lets a caller reuse one variable for several sizes.
  if (!WidgetHelper::_hasAttribute(element, millimetres) && !WidgetHelper::_hasAttribute(element, coordinate))
    return false;
  out = WidgetHelper::_parseRealWorldToScreen(element, millimetres);
  if (out.x != 0 || out.y != 0) return true;
  out = WidgetHelper::_parseScreenCoordToScreen(element, coordinate);
  if (!WidgetHelper::_hasAttribute(element, aspect)) return true;
  // The ratio is width over height, so a width of 100 with ratio 2 gives a height of 50.
  const float ratio = XML::parseAspectRatio(element, aspect);
  // A ratio that would make the height infinite or not a number leaves it as given.
  if (ratio > 0 && ratio < 1e30f) out.y = out.x / ratio;
  return true;
}

float widgetHelperSwitchReadersFloatOr(xmlNode* element, const char* attribute, float fallback) {
  return WidgetHelper::_hasAttribute(element, attribute) ? WidgetHelper::_parseFloat(element, attribute)
                                                         : fallback;
}

// Whole intervals between the marks, kept inside int range.
int stepIntervals(float minimum, float maximum, float step) {
  // The division is rounded up so that a last, shorter interval counts: 0..10 with step 3 gives
  // 3.33 and so 4. Widening to double first keeps the difference of two large floats from
  // overflowing.
  const double intervals = std::ceil((static_cast<double>(maximum) - minimum) / step);
  // Written as a negated test so that a NaN also ends here, along with a maximum below the
  // minimum, which gives a negative count.
  if (!(intervals > 0)) return 0;
  return intervals < INT_MAX ? static_cast<int>(intervals) : INT_MAX;
}

// A range of no width or a step that is not positive would give values that are no numbers; the
// slider keeps what it had.
void readSliderRange(xmlNode* element, Widget_Slider* slider) {
  static const char* const kRange[] = {"minSlideVal", "maxSlideVal", "slideStep"};
  bool given = false;
  for (const char* name : kRange) given = given || WidgetHelper::_hasAttribute(element, name);
  if (!given) return;
  // An attribute that is not given falls back on the slider's current value, so one can be changed
  // alone: a slider at 0..1 step 0.5 given only maxSlideVal 5 becomes 0..5 step 0.5 with 10
  // intervals.
  const float minimum = widgetHelperSwitchReadersFloatOr(element, "minSlideVal", slider->mMinimum);
  const float maximum = widgetHelperSwitchReadersFloatOr(element, "maxSlideVal", slider->mMaximum);
  const float step = widgetHelperSwitchReadersFloatOr(element, "slideStep", slider->mStep);
  // The check runs on the merged values before any is stored, so a refused range leaves all four
  // fields as they were. The negated comparison also refuses a NaN step.
  if (maximum == minimum || !(step > 0)) {
    Logger::printf("Orvane", Logger::ERROR,
                   "Slider %s: range %g..%g with step %g has no values; the range stays %g..%g step %g\n",
                   slider->getName(), minimum, maximum, step, slider->mMinimum, slider->mMaximum,
                   slider->mStep);
    return;
  }
  slider->mMinimum = minimum;
  slider->mMaximum = maximum;
  slider->mStep = step;
  // Derived from the three fields above, so it has to be recomputed whenever one of them changes.
  slider->mStepMarkCount = stepIntervals(minimum, maximum, step);
}

}  // namespace

// The cast is unchecked, so widget must really be a Widget_Toggle. Attributes tested with
// _hasAttribute overwrite the toggle only when present, so a value set earlier survives a layout
// that omits it.
void WidgetHelper::_updateWidgetToggle(xmlNode* element, Widget* widget) {
  Widget_Toggle* toggle = static_cast<Widget_Toggle*>(widget);
  if (_hasAttribute(element, "font")) toggle->setFont(_parseString(element, "font"));
  if (_hasAttribute(element, "textOn")) toggle->mTextOn = _parseString(element, "textOn");
  if (_hasAttribute(element, "textOff")) toggle->mTextOff = _parseString(element, "textOff");
  if (_hasAttribute(element, "texOnName"))
    toggle->setTextureOn(_getTexture(_parseString(element, "texOnName")));
  if (_hasAttribute(element, "texOffName"))
    toggle->setTextureOff(_getTexture(_parseString(element, "texOffName")));
  if (_hasAttribute(element, "align")) {
    const bool leftRight = equalsIgnoringCase(_parseString(element, "align"), "leftright");
    toggle->mAlign = leftRight ? Widget_Toggle::TA_LEFT_RIGHT : Widget_Toggle::TA_RIGHT;
  }
  _parseColor(element, "textColorRGB", false, toggle->mTextColor);
  if (_hasAttribute(element, "textScale")) {
    const float scale = _parseFloat(element, "textScale");
    toggle->mTextScale = scale != 0 ? scale : 1;
  }
  if (_hasAttribute(element, "startOn")) toggle->mOn = _parseBool(element, "startOn");
}

// Unlike the other two readers, this one tests no attribute for presence: both textures and the
// time are overwritten at each call, and a countdown already running starts again from maxTime.
void WidgetHelper::_updateWidgetTimedButton(xmlNode* element, Widget* widget) {
  Widget_TimedButton* button = static_cast<Widget_TimedButton*>(widget);
  button->setActiveTexture(_getTexture(_parseString(element, "texActiveName")));
  button->setInactiveTexture(_getTexture(_parseString(element, "texInactiveName")));
  button->mMaxTime = _parseFloat(element, "maxTime");
  // Nothing else arms the countdown; the common "enabled" read after this still applies.
  button->mTimeLeft = button->mMaxTime;
  button->mActive = button->mMaxTime > 0;
}

void WidgetHelper::_updateWidgetSlider(xmlNode* element, Widget* widget) {
  Widget_Slider* slider = static_cast<Widget_Slider*>(widget);
  if (_hasAttribute(element, "texBGName"))
    slider->mBGTexture = _getTexture(_parseString(element, "texBGName"));
  if (_hasAttribute(element, "texHandleName"))
    slider->mHandleTexture = _getTexture(_parseString(element, "texHandleName"));
  if (_hasAttribute(element, "texStepName")) {
    slider->mStepTexture = _getTexture(_parseString(element, "texStepName"));
    slider->mDrawSteps = true;
  }
  if (_hasAttribute(element, "texLineName"))
    slider->mLineTexture = _getTexture(_parseString(element, "texLineName"));
  readSliderRange(element, slider);
  Vector2 size;
  if (readSize(element, "handleSizeMM", "handleSize", "forceHandleAspect", size)) slider->setHandleSize(size);
  if (readSize(element, "stepSizeMM", "stepSize", "forceStepAspect", size)) slider->setStepSize(size);
  // The layout gives degrees and the slider keeps radians: 90 becomes about 1.5708.
  if (_hasAttribute(element, "handleAngle"))
    slider->mHandleAngle = _parseFloat(element, "handleAngle") * kWidgetHelperSwitchReadersDegreesToRadians;
}

}  // namespace Orvane
