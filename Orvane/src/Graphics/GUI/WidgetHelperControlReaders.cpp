// The readers of the gesture controls, the ticker, the colour picker and the icon list. Attributes
// marked "always" in their tables overwrite what a prototype gave, also when they are absent.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/Widget_ColorPicker.h"
#include "Graphics/GUI/Widget_IconList.h"
#include "Graphics/GUI/Widget_MovingTextBox.h"
#include "Graphics/GUI/Widget_SlideWheel.h"
#include "Graphics/GUI/Widget_Spinner.h"
#include "IO/XML.h"
#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {

const char* const kDefaultTickerFont = "normal";

std::string lowerCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

SharedPtr<Texture> textureAttribute(xmlNode* element, const char* attribute) {
  return WidgetHelper::_getTexture(WidgetHelper::_parseString(element, attribute));
}

// Expects a lower-case name, which its caller sees to. Any other text, including none, means left.
int tickerDirection(const std::string& name) {
  if (name == "right") return Widget_MovingTextBox::D_RIGHT;
  if (name == "up") return Widget_MovingTextBox::D_UP;
  if (name == "down") return Widget_MovingTextBox::D_DOWN;
  return Widget_MovingTextBox::D_LEFT;
}

// iconSizeMM wins if either component is non-zero, and forceIconAspect is then not read. Otherwise
// the width is kept and only the height follows the ratio: 120 by 100 with a ratio of 1.5 becomes
// 120 by 80.
Vector2 iconSizeOf(xmlNode* element) {
  const Vector2 millimetres = WidgetHelper::_parseRealWorldToScreen(element, "iconSizeMM");
  if (millimetres.x != 0 || millimetres.y != 0) return millimetres;
  Vector2 size = WidgetHelper::_parseScreenCoordToScreen(element, "iconSize");
  if (WidgetHelper::_hasAttribute(element, "forceIconAspect")) {
    const float ratio = XML::parseAspectRatio(element, "forceIconAspect");
    // A ratio that would make the height infinite or not a number leaves it as it is.
    if (ratio > 0 && ratio < 1e30f) size.y = size.x / ratio;
  }
  return size;
}

// Zero millimetres counts as given; only a negative value falls through to listHeight, a fraction
// of the screen height: 0.25 on a screen 800 high gives 200.
float listHeightOf(xmlNode* element) {
  const int millimetres = WidgetHelper::_parseInt(element, "listHeightMM");
  if (millimetres >= 0) return millimetres * ScreenCoord::sRealScreenConvert.y;
  return WidgetHelper::_parseFloat(element, "listHeight") * ScreenCoord::sScreenSize.y;
}

// Whole pixels; a height no int can hold is no height.
int wholePixels(float pixels) {
  // Converting a float outside the range of int is undefined behaviour, hence the test first; NaN
  // fails it too and gives 0. The cast drops the fraction, so 12.9 becomes 12.
  return std::fabs(pixels) < 1e9f ? static_cast<int>(pixels) : 0;
}

}  // namespace

void WidgetHelper::_updateWidgetSpinner(xmlNode* element, Widget* widget) {
  static_cast<Widget_Spinner*>(widget)->setTexture(textureAttribute(element, "texName"));
}

// uv_scale and warp_uv are written only when present, so a prototype's values survive there. The
// texture and the four paddings are written each time.
void WidgetHelper::_updateWidgetSlideWheel(xmlNode* element, Widget* widget) {
  Widget_SlideWheel* wheel = static_cast<Widget_SlideWheel*>(widget);
  wheel->mTexture = textureAttribute(element, "texName");
  if (_hasAttribute(element, "uv_scale")) wheel->mUVScale = _parseVector(element, "uv_scale");
  if (_hasAttribute(element, "warp_uv")) wheel->mWarpUV = _parseBool(element, "warp_uv");
  wheel->setPadding(_parseFloat(element, "paddingL"), _parseFloat(element, "paddingR"),
                    _parseFloat(element, "paddingT"), _parseFloat(element, "paddingB"));
}

void WidgetHelper::_updateWidgetColorPicker(xmlNode* element, Widget* widget) {
  Widget_ColorPicker* picker = static_cast<Widget_ColorPicker*>(widget);
  // The swatches are set up again after each layout field, so the first call still works with the
  // former rows and edges. Only the last one sees all four new values.
  picker->mColumns = _parseInt(element, "columnCount");
  picker->_setupColorSwatches();
  picker->mRows = _parseInt(element, "rowCount");
  picker->_setupColorSwatches();
  picker->mEdgeAmount = _parseFloat(element, "edgeAmount");
  picker->_setupColorSwatches();
  picker->mEdgePadding = wholePixels(_parseFloat(element, "edgePadding"));
  picker->_setupColorSwatches();
  picker->setBGTexture(textureAttribute(element, "texBGName"));
  picker->setSwatchTexture(textureAttribute(element, "texSwatchName"));
  picker->setSwatchHilightTexture(textureAttribute(element, "texSwatchHilightName"));
  picker->mFireOnUp = _parseBool(element, "fireOnUp");
}

void WidgetHelper::_updateWidgetIconList(xmlNode* element, Widget* widget, Widget* parent) {
  Widget_IconList* list = static_cast<Widget_IconList*>(widget);
  const Vector2 iconSize = iconSizeOf(element);
  const int iconsPerRow = _parseInt(element, "iconsPerRow");
  const float height = listHeightOf(element);
  // Places the list anew with the size of one icon as its own size, so justification refers to the
  // icon. This happens whether or not pos is present, also when an existing list is updated.
  list->setLocalPosition(_parsePositionToScreen(element, parent, iconSize));
  list->setIconListSizes(iconSize, iconsPerRow, wholePixels(height), _parseInt(element, "edgePadding"),
                         _parseInt(element, "iconPadding"));
  list->setBGTexture(textureAttribute(element, "texBGName"));
  list->setScrollBarTexture(textureAttribute(element, "texScrollBarName"));
  list->setIconHilightTexture(textureAttribute(element, "texIconHilightName"));
  const std::vector<std::string> names = _getTextureNames(element, "icon%d");
  // The number passed with an icon is its index in names, counted from 0.
  for (size_t n = 0; n < names.size(); ++n) list->addIcon(_getTexture(names[n]), static_cast<int>(n));
}

void WidgetHelper::_updateWidgetMovingTextBox(xmlNode* element, Widget* widget) {
  Widget_MovingTextBox* box = static_cast<Widget_MovingTextBox*>(widget);
  box->setBGTexture(textureAttribute(element, "texBGName"));
  const std::string font = _parseString(element, "font");
  box->setFont(font.empty() ? kDefaultTickerFont : font);
  box->mDirection = tickerDirection(lowerCased(_parseString(element, "textMoveDirection")));
  float sides[4];
  WidgetHelper::_parsePaddings(element, "textPadding", sides);
  box->setPadding(sides[0], sides[1], sides[2], sides[3]);
  const float speed = _parseFloat(element, "speed");
  // A speed whose whole part is 0 is ignored and the former one stays: 0.9 changes nothing, while
  // 1.5 is stored unrounded and -2 is accepted as well.
  if (std::fabs(std::trunc(speed)) >= 1) box->mSpeed = speed;
  // Black is set before parsing, so a text colour copied from a prototype does not carry over. The
  // background blend colour gets no such reset.
  box->mTextColor = Color::Black;
  _parseColor(element, "textColorRGB", false, box->mTextColor);
  _parseColor(element, "bgBlendColorRGB", false, box->mFrame.mBGBlendColor);
  const float textScale = _parseFloat(element, "textScale");
  // A scale of zero is not applied, which leaves the scale the box already has.
  if (textScale != 0) box->setTextScale(textScale);
}

}  // namespace Orvane
