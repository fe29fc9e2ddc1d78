// Building one layout file: prototypes, then the widgets in document order, each created or updated,
// sized, placed and given its attributes.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/GUI/Widget_ClassicControls.h"
#include "Graphics/GUI/Widget_ColorPicker.h"
#include "Graphics/GUI/Widget_FingerCatcher.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_IconList.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_MovingTextBox.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScoreCounter.h"
#include "Graphics/GUI/Widget_ScrollableCamera.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/GUI/Widget_ScrollableSet.h"
#include "Graphics/GUI/Widget_SlideWheel.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/GUI/Widget_Spinner.h"
#include "Graphics/GUI/Widget_TimedButton.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "IO/XML.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {

// The node type is tested first because libxml2 also lists text and comment nodes among the
// children. The name comparison is case-sensitive, so "widget" does not match "Widget".
bool isElement(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && node->name != nullptr &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

const char* nodeName(xmlNode* node) {
  return node->name != nullptr ? reinterpret_cast<const char*>(node->name) : "";
}

std::string widgetHelperBuildLowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The widget's type, false for an element without one or with a name that is no type.
bool elementType(xmlNode* element, WidgetType& type) {
  if (!WidgetHelper::_hasAttribute(element, "type")) return false;
  return Widget::getWidgetTypeFromString(WidgetHelper::_parseString(element, "type"), type);
}

// A ratio that would make a size infinite or not a number leaves the size as it is.
bool usableRatio(float ratio) {
  return ratio > 0 && ratio < 1e30f;
}

// The casts are unchecked, so both objects must really be of class T. _copyFromPrototype compares
// the two mWidgetType values before it comes here.
template <class T>
void copyAs(Widget* widget, const Widget* prototype) {
  // The node name (the id) is not copied by the node's assignment.
  *static_cast<T*>(widget) = *static_cast<const T*>(prototype);
}

WidgetOrientation orientationFrom(const std::string& text) {
  const std::string name = widgetHelperBuildLowerCase(text);
  if (name == "portrait_down") return WO_PORTRAIT_DOWN;
  if (name == "landscape_up") return WO_LANDSCAPE_UP;
  if (name == "landscape_down") return WO_LANDSCAPE_DOWN;
  return WO_PORTRAIT;
}

}  // namespace

// Makes two passes over the direct children of the root: all prototypes first, then the widgets. A
// widget may therefore use a prototype that stands further down in the file, while a parent must
// stand above its children. An element without a usable type is skipped and the load goes on.
void WidgetHelper::_buildFile(xmlNode* root, LoadPassThroughParams& load) {
  texturePath = _parseString(root, "texturePath");
  Logger::printf("Orvane", Logger::DEBUG, "root element: %s\n", nodeName(root));
  _createAndUpdateWidgetPrototypes(root, load.mPrototypes);
  Logger::printf("Orvane", Logger::DEBUG, "WidgetHelper loadWidgetsXML - parsing widgets\n");
  for (xmlNode* child = root->children; child != nullptr; child = child->next) {
    Logger::printf("Orvane", Logger::DEBUG, "node name: %s\n", nodeName(child));
    if (!isElement(child, "Widget")) continue;
    Logger::printf("Orvane", Logger::DEBUG, "WidgetHelper loadWidgetsXML - found widget\n");
    WidgetType type;
    if (!elementType(child, type)) continue;
    Widget* parent = _extractParent(child, load.manager);
    Widget* created = _createBaseWidget(child, parent, type, load.manager, load.mPrototypes);
    // Null means that the element could not be built or that it updated a widget the manager
    // already holds; neither may be added.
    if (created == nullptr) continue;
    const int priority = _parseInt(child, "priority");
    // Adding at once, not after the loop, lets the elements that follow find this widget as a
    // parent or update it by id. A negative priority becomes 0.
    load.manager->addWidget(created, priority < 0 ? 0 : priority);
  }
}

// Prototypes go through the same _createAndUpdateWidget as real widgets, but with no parent and
// the id -1, and end up in the map instead of the manager. The map fills as the loop runs, so a
// prototype can itself be based on one defined before it.
void WidgetHelper::_createAndUpdateWidgetPrototypes(xmlNode* root, PrototypeMap& prototypes) {
  for (xmlNode* child = root->children; child != nullptr; child = child->next) {
    if (!isElement(child, "WidgetPrototype")) continue;
    const std::string name = _parseString(child, "name");
    Logger::printf("Orvane", Logger::DEBUG, "Loading widget prototype: %s\n", name.c_str());
    WidgetType type;
    if (!elementType(child, type)) continue;
    const Vector2 size = _parseSizeToScreen(child, nullptr);
    const Vector2 position = _parsePositionToScreen(child, nullptr, size);
    PrototypeMap::iterator existing = prototypes.find(name);
    if (existing != prototypes.end() && existing->second->mWidgetType != static_cast<unsigned>(type)) {
      // Updating it as the other class would write fields it does not have.
      Logger::printf("Orvane", Logger::ERROR, "Prototype %s is already a widget of type %u; %d ignored\n",
                     name.c_str(), existing->second->mWidgetType, static_cast<int>(type));
      continue;
    }
    Widget* updated = existing != prototypes.end() ? existing->second : nullptr;
    Widget* prototype = _createAndUpdateWidget(child, nullptr, type, -1, position, size, updated, prototypes);
    // Storing only non-null results lets the lookups dereference what they find. A type without a
    // class leaves no entry.
    if (prototype != nullptr) prototypes[name] = prototype;
  }
}

// A negative id means that no parent was asked for. An id the manager does not know also gives
// null, so the widget is still built, but placed like one without a parent.
Widget* WidgetHelper::_extractParent(xmlNode* element, WidgetManager* manager) {
  const int id = _parseInt(element, "parent");
  if (id < 0) return nullptr;
  Widget* parent = manager->getWidget(id);
  if (parent == nullptr) {
    Logger::printf("Orvane", Logger::WARN,
                   "Parent with id [%d] has not yet been loaded. Place parent entry above child entry!\n",
                   id);
  }
  return parent;
}

// An id the manager already knows is updated in place; any other element creates a new widget.
// Only a new widget is returned, because the caller adds whatever it gets to the manager.
Widget* WidgetHelper::_createBaseWidget(xmlNode* element, Widget* parent, int type, WidgetManager* manager,
                                        const PrototypeMap& prototypes) {
  const int id = _parseInt(element, "id");
  Widget* existing = id >= 0 ? manager->getWidget(id) : nullptr;
  // The readers downcast according to the type in the element, so a widget of another class must
  // be refused before anything is written to it.
  if (existing != nullptr && existing->mWidgetType != static_cast<unsigned>(type)) {
    Logger::printf("Orvane", Logger::ERROR,
                   "Error: trying to override a widget using a different widget type!!\n");
    return nullptr;
  }
  const Vector2 size = _parseSizeToScreen(element, existing);
  const Vector2 position = _parsePositionToScreen(element, parent, size);
  if (existing != nullptr) {
    // Only what the element names is applied here, so an update without pos or size does not reset
    // them to parsed defaults.
    if (_hasAttribute(element, "pos")) existing->setLocalPosition(position);
    if (_hasAttribute(element, "size")) existing->setBaseSize(size);
  }
  Widget* widget = _createAndUpdateWidget(element, parent, type, id, position, size, existing, prototypes);
  return existing != nullptr ? nullptr : widget;
}

// Hands a newly allocated object to the caller, or null for a type without a class, which drops
// the element. A new widget class needs a case here, one in _copyFromPrototype and, if it has
// attributes of its own, one in _updateWidgetOfType.
Widget* WidgetHelper::_constructWidget(int type, int id, Vector2 position, Vector2 size) {
  switch (type) {
    case WT_CLASSIC_CONTROLS:
      return new Widget_ClassicControls(id, position, size);
    case WT_SPINNER:
      return new Widget_Spinner(id, position, size);
    case WT_SLIDEWHEEL:
      return new Widget_SlideWheel(id, position, size);
    case WT_MOVING_TEXT_BOX:
      return new Widget_MovingTextBox(id, position, size);
    case WT_SCORE_COUNTER:
      return new Widget_ScoreCounter(id, position, size);
    case WT_COLOR_PICKER:
      return new Widget_ColorPicker(id, position, size);
    case WT_SCROLLABLE_CAMERA:
      return new Widget_ScrollableCamera(id, position, size);
    case WT_ICON_LIST:
      return new Widget_IconList(id, position, size);
    case WT_PUSH_BUTTON:
      return new Widget_PushButton(id, position, size);
    case WT_CANVAS:
      return new Widget_Canvas(id, position, size);
    case WT_LABEL:
      return new Widget_Label(id, position, size);
    case WT_PROGRESS_BAR:
      return new Widget_ProgressBar(id, position, size);
    case WT_GROUP:
      return new Widget_Group(id, position, size);
    case WT_FINGER_CATCHER:
      return new Widget_FingerCatcher(id, position, size);
    case WT_TOGGLE:
      return new Widget_Toggle(id, position, size);
    case WT_TIMED_BUTTON:
      return new Widget_TimedButton(id, position, size);
    case WT_SCROLLABLE_GROUP:
      return new Widget_ScrollableGroup(id, position, size);
    case WT_SCROLLABLE_SET:
      return new Widget_ScrollableSet(id, position, size);
    case WT_SLIDER:
      return new Widget_Slider(id, position, size);
    default:
      // WT_MANIPULATOR has no class; the other types have none yet either.
      return nullptr;
  }
}

// Values are laid on in a fixed order: constructor arguments, prototype, the type's own
// attributes, common attributes. Later steps overwrite earlier ones, so what the element states
// wins over its prototype. An existing widget skips the prototype, which would otherwise overwrite
// its state; position and size serve the constructor only.
Widget* WidgetHelper::_createAndUpdateWidget(xmlNode* element, Widget* parent, int type, int id,
                                             Vector2 position, Vector2 size, Widget* existing,
                                             const PrototypeMap& prototypes) {
  Widget* widget = existing;
  if (widget == nullptr) {
    widget = _constructWidget(type, id, position, size);
    if (widget == nullptr) return nullptr;
    const std::string name =
        _hasAttribute(element, "prototype") ? _parseString(element, "prototype") : "NONE";
    // Without the attribute the name looked up is NONE, so a prototype stored under that very name
    // would apply to each new widget that asks for none. An unknown name is passed over without a
    // message.
    const PrototypeMap::const_iterator prototype = prototypes.find(name);
    if (prototype != prototypes.end()) _copyFromPrototype(element, widget, prototype->second, parent, type);
  }
  _updateWidgetOfType(element, widget, type, parent);
  _updateBaseWidget(element, widget);
  return widget;
}

// Assigns through the real class of the widget, so that the fields of the subclass are copied too.
// On a type mismatch the widget simply goes on without a prototype.
void WidgetHelper::_copyFromPrototype(xmlNode* element, Widget* widget, Widget* prototype, Widget* parent,
                                      int type) {
  if (prototype->mWidgetType != widget->mWidgetType) {
    Logger::printf("Orvane", Logger::ERROR,
                   "Error! widget and its prototype are different types: %d is %d, prototype is %d\n",
                   widget->getWidgetNameAsInt(), widget->mWidgetType, prototype->mWidgetType);
    return;
  }
  switch (type) {
    case WT_CLASSIC_CONTROLS:
      copyAs<Widget_ClassicControls>(widget, prototype);
      break;
    case WT_SPINNER:
      copyAs<Widget_Spinner>(widget, prototype);
      break;
    case WT_SLIDEWHEEL:
      copyAs<Widget_SlideWheel>(widget, prototype);
      break;
    case WT_MOVING_TEXT_BOX:
      copyAs<Widget_MovingTextBox>(widget, prototype);
      break;
    case WT_SCORE_COUNTER:
      copyAs<Widget_ScoreCounter>(widget, prototype);
      break;
    case WT_COLOR_PICKER:
      copyAs<Widget_ColorPicker>(widget, prototype);
      break;
    case WT_SCROLLABLE_CAMERA:
      copyAs<Widget_ScrollableCamera>(widget, prototype);
      break;
    case WT_ICON_LIST:
      copyAs<Widget_IconList>(widget, prototype);
      break;
    case WT_PUSH_BUTTON:
      copyAs<Widget_PushButton>(widget, prototype);
      break;
    case WT_CANVAS:
      copyAs<Widget_Canvas>(widget, prototype);
      break;
    case WT_LABEL:
      copyAs<Widget_Label>(widget, prototype);
      break;
    case WT_PROGRESS_BAR:
      copyAs<Widget_ProgressBar>(widget, prototype);
      break;
    case WT_GROUP:
      copyAs<Widget_Group>(widget, prototype);
      break;
    case WT_FINGER_CATCHER:
      copyAs<Widget_FingerCatcher>(widget, prototype);
      break;
    case WT_TOGGLE:
      copyAs<Widget_Toggle>(widget, prototype);
      break;
    case WT_TIMED_BUTTON:
      copyAs<Widget_TimedButton>(widget, prototype);
      break;
    case WT_SCROLLABLE_GROUP:
      copyAs<Widget_ScrollableGroup>(widget, prototype);
      break;
    case WT_SCROLLABLE_SET:
      copyAs<Widget_ScrollableSet>(widget, prototype);
      break;
    case WT_SLIDER:
      copyAs<Widget_Slider>(widget, prototype);
      break;
    default:
      return;
  }
  widget->_updateAABB();
  // The copy may have replaced the position and size given to the constructor, so both are parsed
  // again. This time the widget itself is passed as the existing one, which makes keepAspect use
  // the proportions it has after the copy.
  const Vector2 size = _parseSizeToScreen(element, widget);
  const Vector2 position = _parsePositionToScreen(element, parent, size);
  if (_hasAttribute(element, "pos")) widget->setLocalPosition(position);
  if (_hasAttribute(element, "size")) widget->setBaseSize(size);
}

// A sizeMM with at least one non-zero component wins outright, and the aspect attributes are then
// ignored. Otherwise one side of size is recomputed from a width-to-height ratio: 200 by 50 with a
// ratio of 2 keeps the width and becomes 200 by 100.
Vector2 WidgetHelper::_parseSizeToScreen(xmlNode* element, Widget* existing) {
  const Vector2 millimetres = _parseRealWorldToScreen(element, "sizeMM");
  if (millimetres.x != 0 || millimetres.y != 0) return millimetres;
  Vector2 size = _parseScreenCoordToScreen(element, "size");
  const bool forced = _hasAttribute(element, "forceAspect");
  if (!forced && !_hasAttribute(element, "keepAspect")) return size;
  float ratio = forced ? XML::parseAspectRatio(element, "forceAspect") : 1.0f;
  // keepAspect takes precedence over forceAspect when there is a widget to measure: a base size of
  // 300 by 150 gives 2. A zero height is left out to avoid dividing by it.
  if (_parseBool(element, "keepAspect") && existing != nullptr && existing->mBaseSize.y != 0) {
    ratio = existing->mBaseSize.x / existing->mBaseSize.y;
  }
  if (!usableRatio(ratio)) return size;
  const std::string basis = widgetHelperBuildLowerCase(_parseString(element, "aspectBasis"));
  // With the height as basis, 200 by 50 at a ratio of 2 becomes 100 by 50. Any other text, or
  // none, keeps the width.
  if (basis == "height" || basis == "y") {
    size.x = ratio * size.y;
  } else {
    size.y = size.x / ratio;
  }
  return size;
}

// Positions refer to a widget's centre. The base is chosen in rising order of precedence: the
// parent's local position with its shifts, a point relative to the parent's corner, a point on the
// screen. pos is added to whichever base results, so beside another attribute it acts as an
// offset.
Vector2 WidgetHelper::_parsePositionToScreen(xmlNode* element, Widget* parent, Vector2 ownSize) {
  Vector2 position(0, 0);
  if (parent != nullptr) {
    const Vector2 parentSize = parent->getSize();
    const Vector2 corner = parent->getWorldPosition() - parentSize * 0.5f;
    position = parent->getLocalPosition();
    const bool offsetX = _parseBool(element, "parentSizeOffsetX");
    const bool offsetY = _parseBool(element, "parentSizeOffsetY");
    position += Vector2(offsetX ? parentSize.x : 0, offsetY ? parentSize.y : 0);
    const bool lineUpX = _parseBool(element, "parentLineUpX");
    const bool lineUpY = _parseBool(element, "parentLineUpY");
    // Half of both sizes is the distance between centres at which the edges touch: a parent 200
    // wide and a widget 40 wide give 120.
    const Vector2 lineUp = (parentSize + ownSize) * 0.5f;
    position += Vector2(lineUpX ? lineUp.x : 0, lineUpY ? lineUp.y : 0);
    if (_hasAttribute(element, "posByParentSize")) {
      position = corner + _parseVector(element, "posByParentSize") * parentSize;
    } else if (_hasAttribute(element, "justifyWidgetByParent")) {
      const Vector2 f = _parseVector(element, "justifyWidgetByParent");
      // The ownSize term keeps the widget inside the parent for factors from 0 to 1. With the
      // corner at 300, a parent width of 200 and a widget width of 40, a factor of 0 gives 300 +
      // 20 = 320 and a factor of 1 gives 500 - 20 = 480, each flush with an edge.
      position = corner + f * parentSize + (Vector2(0.5f, 0.5f) - f) * ownSize;
    }
  }
  if (_hasAttribute(element, "justifyWidget")) {
    const Vector2 f = _parseVector(element, "justifyWidget");
    // The same rule with the screen in place of the parent, discarding any position found above.
    // On a screen 1000 wide, a widget 100 wide with a factor of 1 is centred at 950.
    position = f * ScreenCoord::sScreenSize + (Vector2(0.5f, 0.5f) - f) * ownSize;
  }
  return position + _parseScreenCoordToScreen(element, "pos");
}

// Each attribute is applied only if present, so values from a prototype or an earlier load stay
// otherwise. A negative layer becomes 1, while an explicit 0 is kept.
void WidgetHelper::_updateBaseWidget(xmlNode* element, Widget* widget) {
  if (_hasAttribute(element, "visible")) widget->mVisible = _parseBool(element, "visible");
  if (_hasAttribute(element, "enabled")) widget->setEnabled(_parseBool(element, "enabled"));
  if (_hasAttribute(element, "orientation")) {
    widget->mOrientation = orientationFrom(_parseString(element, "orientation"));
    // mOrientation is written directly, without a setter, so the bounding box has to be refreshed
    // by hand.
    widget->_updateAABB();
  }
  if (_hasAttribute(element, "layer")) {
    const int layer = _parseInt(element, "layer");
    widget->setLayer(layer < 0 ? 1 : layer);
  }
}

// type must match the class of the widget, because the readers downcast without a check. Only the
// icon list needs the parent, since its reader works out the position again.
void WidgetHelper::_updateWidgetOfType(xmlNode* element, Widget* widget, int type, Widget* parent) {
  switch (type) {
    case WT_SPINNER:
      _updateWidgetSpinner(element, widget);
      break;
    case WT_SLIDEWHEEL:
      _updateWidgetSlideWheel(element, widget);
      break;
    case WT_COLOR_PICKER:
      _updateWidgetColorPicker(element, widget);
      break;
    case WT_ICON_LIST:
      _updateWidgetIconList(element, widget, parent);
      break;
    case WT_MOVING_TEXT_BOX:
      _updateWidgetMovingTextBox(element, widget);
      break;
    case WT_PUSH_BUTTON:
      _updateWidgetPushButton(element, widget);
      break;
    case WT_CANVAS:
      _updateWidgetCanvas(element, widget);
      break;
    case WT_LABEL:
      _updateWidgetLabel(element, widget);
      break;
    case WT_PROGRESS_BAR:
      _updateWidgetProgressBar(element, widget);
      break;
    case WT_TOGGLE:
      _updateWidgetToggle(element, widget);
      break;
    case WT_TIMED_BUTTON:
      _updateWidgetTimedButton(element, widget);
      break;
    case WT_SLIDER:
      _updateWidgetSlider(element, widget);
      break;
    default:
      // Groups, finger catchers and the other types without a reader take the common attributes only.
      break;
  }
}

}  // namespace Orvane
