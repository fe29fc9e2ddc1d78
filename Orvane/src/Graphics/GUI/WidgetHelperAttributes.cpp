// The value forms of layout attributes and the readers of the widget types. Every reader is lenient:
// absent or unreadable values fall back to the form's default instead of failing the layout.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/XML.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

namespace {

// The longest list read, the four numbers of a screen coordinate.
const int kMaxNumbers = 4;

// Up to max numbers from the text, separated by spaces; the count read. A number that is not finite
// reads 0 and still counts.
int readNumbers(const std::string& text, float* out, int max) {
  const char* cursor = text.c_str();
  int count = 0;
  while (count < max) {
    char* end = nullptr;
    // strtof skips leading white space itself, so the separators need no step of their own. "10 20
    // x 5" yields 10 and 20 and stops at the x, and "10,20" yields only 10. Slots that are not
    // reached keep what the caller put there, which is how the readers below supply their
    // defaults.
    const float value = std::strtof(cursor, &end);
    if (end == cursor) break;
    out[count++] = std::isfinite(value) ? value : 0.0f;
    cursor = end;
  }
  return count;
}

int clampedChannel(float value) {
  // Written as a negated test so that NaN also ends up as 0. Fractions are cut off: 127.9 gives
  // 127, -5 gives 0 and 300 gives 255.
  if (!(value > 0)) return 0;
  return value >= 255 ? 255 : static_cast<int>(value);
}

std::string lowerCase(std::string text) {
  // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
  // hence the cast to unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string attributeText(xmlNode* element, const char* attribute) {
  std::string text;
  if (element == nullptr) return text;
  xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(attribute));
  if (value == nullptr) return text;
  // xmlGetProp returns an allocated string, so it is copied and then released with xmlFree. An
  // absent attribute and an empty one both come back as empty text; code that must tell them apart
  // asks _hasAttribute.
  text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

// The attribute's float when present; fallback otherwise.
float floatOr(xmlNode* element, const char* attribute, float fallback) {
  // The fallback is for an absent attribute only. One that is present but unreadable gives 0.
  return WidgetHelper::_hasAttribute(element, attribute) ? WidgetHelper::_parseFloat(element, attribute)
                                                         : fallback;
}

}  // namespace

bool WidgetHelper::_hasAttribute(xmlNode* element, const char* attribute) {
  return element != nullptr && xmlHasProp(element, reinterpret_cast<const xmlChar*>(attribute)) != nullptr;
}

int WidgetHelper::_parseInt(xmlNode* element, const char* attribute) {
  // Absent gives -1, while a value that is present but is no number gives 0.
  if (!_hasAttribute(element, attribute)) return -1;
  const std::string text = attributeText(element, attribute);
  // Too large for an int reads like a value that is no number.
  return StringHelper::leadingInt(text, 0);
}

float WidgetHelper::_parseFloat(xmlNode* element, const char* attribute) {
  float value = 0;
  readNumbers(attributeText(element, attribute), &value, 1);
  return value;
}

bool WidgetHelper::_parseBool(xmlNode* element, const char* attribute) {
  return XML::parseBool(element, attribute);
}

std::string WidgetHelper::_parseString(xmlNode* element, const char* attribute) {
  return attributeText(element, attribute);
}

Vector2 WidgetHelper::_parseVector(xmlNode* element, const char* attribute) {
  float numbers[2] = {0, 0};
  // A single number sets x and leaves y at 0.
  readNumbers(attributeText(element, attribute), numbers, 2);
  return Vector2(numbers[0], numbers[1]);
}

bool WidgetHelper::_parseColor(xmlNode* element, const char* attribute, bool withAlpha, Color& out) {
  // An absent attribute leaves out untouched, so callers can pass a field directly and keep its
  // current colour. The result tells whether out was written.
  if (!_hasAttribute(element, attribute)) return false;
  // Channels that are not given stay 0 and alpha stays opaque: "255 128" gives 255, 128, 0, 255.
  // An attribute that is present but empty gives opaque black.
  float numbers[4] = {0, 0, 0, 255};
  readNumbers(attributeText(element, attribute), numbers, withAlpha ? 4 : 3);
  out = Color(clampedChannel(numbers[0]), clampedChannel(numbers[1]), clampedChannel(numbers[2]),
              withAlpha ? clampedChannel(numbers[3]) : 255);
  return true;
}

Vector2 WidgetHelper::_parseScreenCoordToScreen(xmlNode* element, const char* attribute) {
  float numbers[kMaxNumbers] = {0, 0, 0, 0};
  const int count = readNumbers(attributeText(element, attribute), numbers, kMaxNumbers);
  Vector2 pixels(0, 0);
  // The third and fourth numbers are whole pixels, cut towards zero, so "0.5 0.5 -10.7 4" has the
  // pixel part (-10, 4). With three numbers the y part is 0; with two or fewer there is no pixel
  // part.
  if (count >= 3) pixels = Vector2(std::trunc(numbers[2]), std::trunc(numbers[3]));
  const ScreenCoord coord(Vector2(numbers[0], numbers[1]), pixels);
  return coord.toScreen();
}

Vector2 WidgetHelper::_parseRealWorldToScreen(xmlNode* element, const char* attribute) {
  // The factor is applied while parsing, so a later change to it does not reach values already
  // read.
  return _parseVector(element, attribute) * ScreenCoord::sRealScreenConvert;
}

SharedPtr<Texture> WidgetHelper::_getTexture(const std::string& name) {
  // An empty name means no texture: the result is a null pointer and nothing is requested.
  if (name.empty()) return SharedPtr<Texture>();
  return TextureManager::getManager()->getTexture(texturePath + name, SharedPtr<Callback>(),
                                                  FileManager::PP_TryPlatformTags, false);
}

std::vector<std::string> WidgetHelper::_getTextureNames(xmlNode* element, const char* format) {
  std::vector<std::string> names;
  char attribute[64];
  for (int n = 0;; ++n) {
    // format must contain one integer conversion, which receives 0, 1, 2 and so on. The list ends
    // at the first absent or empty attribute, so texName0 and texName2 without texName1 give a
    // single name.
    std::snprintf(attribute, sizeof(attribute), format, n);
    const std::string name = _parseString(element, attribute);
    if (name.empty()) return names;
    names.push_back(name);
  }
}

void WidgetHelper::_updateWidgetCanvas(xmlNode* element, Widget* widget) {
  // The cast is unchecked, here and in the other widget readers, so the caller must pass the
  // widget type that the reader is meant for.
  Widget_Canvas* canvas = static_cast<Widget_Canvas*>(widget);
  // The current value is the fallback, so an attribute that is left out changes nothing.
  canvas->mTapDuration = floatOr(element, "tapDuration", canvas->mTapDuration);
  canvas->mTapDistance = floatOr(element, "tapDistance", canvas->mTapDistance);
}

void WidgetHelper::_updateWidgetLabel(xmlNode* element, Widget* widget) {
  Widget_Label* label = static_cast<Widget_Label*>(widget);
  const std::string font = _parseString(element, "font");
  if (!font.empty()) label->setFont(font);
  const std::string literal = _parseString(element, "textNT");
  const std::string key = _parseString(element, "text");
  // textNT is used as it stands and wins over text, which is a key looked up through TextManager.
  // With neither, the label keeps its text.
  if (!literal.empty()) {
    label->setText(literal);
  } else if (!key.empty()) {
    label->setText(TextManager::getString(key));
  }
  // Tested for presence rather than for content, so an empty name passes a null texture to the
  // label, while an absent attribute leaves its background alone.
  if (_hasAttribute(element, "texBGName"))
    label->setBGTexture(_getTexture(_parseString(element, "texBGName")));
  const std::string vAlign = lowerCase(_parseString(element, "valign"));
  if (!vAlign.empty()) {
    // Any other non-empty value, including a misspelt one, means centre. The text was lower-cased
    // above, so "Top" works as well.
    label->mVAlign = vAlign == "top"      ? Widget_Label::VA_TOP
                     : vAlign == "bottom" ? Widget_Label::VA_BOTTOM
                                          : Widget_Label::VA_CENTRE;
    // The alignment and scale fields are written directly, so each of those changes is followed by
    // this call.
    label->_setTextTopLeft();
  }
  const std::string hAlign = lowerCase(_parseString(element, "halign"));
  if (!hAlign.empty()) {
    label->mHAlign = hAlign == "left"    ? Widget_Label::HA_LEFT
                     : hAlign == "right" ? Widget_Label::HA_RIGHT
                                         : Widget_Label::HA_CENTRE;
    label->_setTextTopLeft();
  }
  static const char* const kPaddings[] = {"textPadding", "paddingL", "paddingR", "paddingT",
                                          "paddingB",    "paddingV", "paddingH"};
  bool anyPadding = false;
  for (const char* name : kPaddings) anyPadding = anyPadding || _hasAttribute(element, name);
  // A label without any padding attribute keeps its padding. As soon as one is given, all four
  // sides are set, and those not named fall back to textPadding, or to 0 without it.
  if (anyPadding) {
    const float all = floatOr(element, "textPadding", 0);
    const float horizontal = floatOr(element, "paddingH", -1);
    const float vertical = floatOr(element, "paddingV", -1);
    const bool hasH = _hasAttribute(element, "paddingH");
    const bool hasV = _hasAttribute(element, "paddingV");
    // For each side the axis value wins, then the side's own value, then textPadding. With
    // textPadding 4, paddingH 10 and paddingT 2, the left and right get 10, the top 2 and the
    // bottom 4. The -1 defaults above are not used, because hasH and hasV guard them.
    label->setPadding(hasH ? horizontal : floatOr(element, "paddingL", all),
                      hasH ? horizontal : floatOr(element, "paddingR", all),
                      hasV ? vertical : floatOr(element, "paddingT", all),
                      hasV ? vertical : floatOr(element, "paddingB", all));
  }
  if (_hasAttribute(element, "angleDegrees")) label->setRotation(_parseFloat(element, "angleDegrees"));
  _parseColor(element, "bgBlendColorRGBA", true, label->mBGColor);
  if (_hasAttribute(element, "numTiles")) {
    const Vector2 tiles = _parseVector(element, "numTiles");
    if (_hasAttribute(element, "tileForceAspect")) {
      label->setTile(tiles, XML::parseAspectRatio(element, "tileForceAspect"));
    } else {
      label->setTile(tiles);
    }
    // The offset is read only together with numTiles; on its own it has no effect.
    if (_hasAttribute(element, "tileOffset")) label->setTileOffset(_parseVector(element, "tileOffset"));
  }
  _parseColor(element, "textColorRGB", false, label->mTextColor);
  const float textScale = _parseFloat(element, "textScale");
  // 0 stands for absent or unreadable, so a scale of 0 cannot be set from a layout. Otherwise the
  // base and the current scale are set together, so they start out equal.
  if (textScale != 0) {
    label->mBaseTextScale = textScale;
    label->mTextScale = textScale;
    label->_setTextTopLeft();
  }
}

namespace {

// An absolute padding wins over its relative form, a fraction of extent. False when neither is given.
bool readPadding(xmlNode* element, const char* absolute, const char* relative, float extent, float& out) {
  if (WidgetHelper::_hasAttribute(element, absolute)) {
    out = WidgetHelper::_parseFloat(element, absolute);
  } else if (WidgetHelper::_hasAttribute(element, relative)) {
    // A relative padding of 0.1 on a 200 by 50 button gives 20 horizontally and 5 vertically,
    // since each axis passes its own extent.
    out = WidgetHelper::_parseFloat(element, relative) * extent;
  } else {
    // out is left unchanged here, so the button keeps its current padding.
    return false;
  }
  return true;
}

// Every change refits the caption.
void buttonPaddings(xmlNode* element, Widget_PushButton* button) {
  const Vector2 size = button->getSize();
  if (readPadding(element, "edgePadding", "edgePaddingRelative", size.x, button->mEdgePaddingH)) {
    // This uses the same two attributes as the call above, so it finds a value whenever that one
    // did; only the extent differs.
    readPadding(element, "edgePadding", "edgePaddingRelative", size.y, button->mEdgePaddingV);
    button->_resizeFont();
  }
  // The single-axis forms come after the general one so that they override it: edgePadding 8 with
  // edgePaddingH 12 ends as 12 horizontally and 8 vertically.
  if (readPadding(element, "edgePaddingH", "edgePaddingRelativeH", size.x, button->mEdgePaddingH)) {
    button->_resizeFont();
  }
  if (readPadding(element, "edgePaddingV", "edgePaddingRelativeV", size.y, button->mEdgePaddingV)) {
    button->_resizeFont();
  }
}

void buttonOffset(xmlNode* element, const char* absolute, const char* relative, Vector2& out,
                  Widget_PushButton* button) {
  if (WidgetHelper::_hasAttribute(element, absolute)) {
    out = WidgetHelper::_parseVector(element, absolute);
  } else if (WidgetHelper::_hasAttribute(element, relative)) {
    // The fraction is taken per axis: "0 0.1" on a 200 by 50 button gives (0, 5). With neither
    // form present the offset stays as it was, and unlike the paddings an offset does not refit
    // the caption.
    out = WidgetHelper::_parseVector(element, relative) * button->getSize();
  }
}

}  // namespace

void WidgetHelper::_updateWidgetPushButton(xmlNode* element, Widget* widget) {
  Widget_PushButton* button = static_cast<Widget_PushButton*>(widget);
  if (_hasAttribute(element, "texNormalName")) {
    button->mTexture = _getTexture(_parseString(element, "texNormalName"));
    // The texture field is set directly, so the tiling is applied again after either texture
    // changes.
    button->_applyTile();
  }
  if (_hasAttribute(element, "texHilightName")) {
    button->mHilightTexture = _getTexture(_parseString(element, "texHilightName"));
    button->_applyTile();
  }
  const std::string font = _parseString(element, "font");
  // The font comes before the caption, so that it is in place when _resizeFont fits the new text.
  if (!font.empty()) button->setFont(font);
  const std::string literal = _parseString(element, "textNT");
  const std::string key = _parseString(element, "text");
  if (!literal.empty() || !key.empty()) {
    button->mText = !literal.empty() ? literal : TextManager::getString(key);
    button->_resizeFont();
  }
  // The presence test keeps the button's current setting when the attribute is left out.
  if (_hasAttribute(element, "reactOnDown")) button->mReactOnDown = _parseBool(element, "reactOnDown");
  if (_hasAttribute(element, "angleDegrees")) button->setRotation(_parseFloat(element, "angleDegrees"));
  if (_parseColor(element, "hilightColorRGB", false, button->mHilightColor)) {
    // The highlight colour also becomes the highlighted text's colour. textHilightColorRGB has to
    // be read after this, or its value would be overwritten.
    button->mTextHilightColor = button->mHilightColor;
  }
  _parseColor(element, "textColorRGB", false, button->mTextColor);
  _parseColor(element, "textHilightColorRGB", false, button->mTextHilightColor);
  _parseColor(element, "disabledColorRGB", false, button->mDisabledColor);
  _parseColor(element, "disabledTextColorRGB", false, button->mDisabledTextColor);
  // Padding is read once the font and text are set, so a refit it triggers works on the final
  // caption.
  buttonPaddings(element, button);
  buttonOffset(element, "textOffset", "textOffsetRelative", button->mTextOffset, button);
  buttonOffset(element, "textHilightOffset", "textHilightOffsetRelative", button->mTextHilightOffset, button);
}

void WidgetHelper::_updateWidgetProgressBar(xmlNode* element, Widget* widget) {
  Widget_ProgressBar* bar = static_cast<Widget_ProgressBar*>(widget);
  const std::vector<std::string> names = _getTextureNames(element, "texName%d");
  // texName0 is the background and texName1 the fill. Since the list stops at the first gap,
  // texName1 alone sets neither.
  if (names.size() > 0) bar->setBGTexture(_getTexture(names[0]));
  if (names.size() > 1) bar->setFillTexture(_getTexture(names[1]));
  float sides[4];
  _parsePaddings(element, "fillPadding", sides);
  // Padding, fill mode and repeat step are written on every call, so leaving out their attributes
  // sets them to 0, FM_CUT and 0.1 instead of keeping earlier values.
  bar->setPadding(sides[0], sides[1], sides[2], sides[3]);
  const std::string mode = _parseString(element, "fillMode");
  // Compared as written, without lower-casing; anything other than these two words means FM_CUT.
  bar->mFillMode = mode == "stretch"  ? Widget_ProgressBar::FM_STRETCH
                   : mode == "repeat" ? Widget_ProgressBar::FM_REPEAT
                                      : Widget_ProgressBar::FM_CUT;
  bar->mRepeatStep = floatOr(element, "repeatStep", 0.1f);
}

void WidgetHelper::_parsePaddings(xmlNode* element, const std::string& stem, float sides[4]) {
  // The caller passes an uninitialised array, so it is zeroed first and each early return below
  // leaves usable values.
  for (int i = 0; i < 4; ++i) sides[i] = 0;
  // The attribute named by the stem alone sets all four sides, and the per-side ones are then not
  // looked at.
  if (_hasAttribute(element, stem.c_str())) {
    const float all = _parseFloat(element, stem.c_str());
    for (int i = 0; i < 4; ++i) sides[i] = all;
    return;
  }
  // The order left, right, top, bottom is the order in which the progress bar hands sides on to
  // setPadding.
  const std::string names[4] = {stem + "L", stem + "R", stem + "T", stem + "B"};
  // The left side opens the per-side form: without it, all four stay 0.
  if (!_hasAttribute(element, names[0].c_str())) return;
  for (const std::string& name : names) {
    if (_hasAttribute(element, name.c_str())) continue;
    // A half-given set would leave the content lopsided; all four stay 0.
    Logger::printf("Orvane", Logger::ERROR,
                   "ERROR: To use separate padding for each side, you must assign padding to every side\n");
    return;
  }
  for (int i = 0; i < 4; ++i) sides[i] = _parseFloat(element, names[i].c_str());
}

}  // namespace Orvane
