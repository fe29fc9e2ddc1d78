/*
 * Moves, scales, shows and colours a set of widgets as one unit. addWidget stores each member with
 * its offset from the group, and the scaling methods rebuild member positions from that stored
 * offset, while the moving methods work from current positions. setLocalPosition and setColor pass
 * the change on into nested groups.
 */
#include "Graphics/GUI/Widget_Group.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

Widget_Group::Widget_Group(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_GROUP, position, size, WO_PORTRAIT, 1) {}

Widget_Group::~Widget_Group() {
  mWidgets.clear();
}

void Widget_Group::addWidget(Widget* widget) {
  mWidgets.insert(WidgetInfo{widget, widget->getLocalPosition() - getLocalPosition()});
}

Widget* Widget_Group::getWidget(int id) const {
  const std::string name = StringHelper::intToStr(id);
  for (const WidgetInfo& info : mWidgets)
    if (name == info.widget->getName()) return info.widget;
  return nullptr;
}

void Widget_Group::setLocalPosition(Vector2 position) {
  const Vector2 here = getWorldPosition();
  for (const WidgetInfo& info : mWidgets) {
    Widget* member = info.widget;
    // Keeps the member's present distance: group at (100, 50), member at (120, 60) and a new
    // position of (0, 0) give (20, 10).
    const Vector2 target = position + (member->getWorldPosition() - here);
    if (member->mWidgetType == WT_GROUP) {
      static_cast<Widget_Group*>(member)->setLocalPosition(target);
    } else {
      member->setLocalPosition(target);
    }
  }
  Widget::setLocalPosition(position);
}

void Widget_Group::setVisible(bool visible) {
  for (const WidgetInfo& info : mWidgets) info.widget->mVisible = visible;
  mVisible = visible;
}

void Widget_Group::setColor(const Color& color) {
  for (const WidgetInfo& info : mWidgets) {
    Widget* member = info.widget;
    if (member->mWidgetType == WT_PUSH_BUTTON) {
      Widget_PushButton* button = static_cast<Widget_PushButton*>(member);
      button->mColor = color;
      button->mTextColor = color;
    } else if (member->mWidgetType == WT_LABEL) {
      Widget_Label* label = static_cast<Widget_Label*>(member);
      label->mTextColor = color;
      // A label without a texture draws a background colour other than white as a plain box, so
      // tinting it here would put a box of the text's own colour behind the text.
      if (label->mBGTexture) label->mBGColor = color;
    } else if (member->mWidgetType == WT_GROUP) {
      static_cast<Widget_Group*>(member)->setColor(color);
    }
  }
}

void Widget_Group::applyPositionOffset(const Vector2& offset) {
  for (const WidgetInfo& info : mWidgets) info.widget->applyPositionOffset(offset);
  // The base version is called because this class's own would move the members a second time.
  Widget::setLocalPosition(getLocalPosition() + offset);
}

void Widget_Group::setLocalScale(const Vector2& scale) {
  Widget::setLocalScale(scale);
  for (const WidgetInfo& info : mWidgets) {
    // The offset is the one stored by addWidget, so repeated calls do not compound: offset (20,
    // 10) at scale (2, 2) lands (40, 20) from the group.
    info.widget->setLocalPosition(getLocalPosition() + info.offset * scale);
    info.widget->setLocalScale(scale);
  }
}

void Widget_Group::applyScaleOffset(const Vector2& offset) {
  // Set first, because the loop reads the new scale back through getLocalScale.
  Widget::setLocalScale(getLocalScale() + offset);
  for (const WidgetInfo& info : mWidgets) {
    info.widget->setLocalPosition(getLocalPosition() + info.offset * getLocalScale());
    info.widget->applyScaleOffset(offset);
  }
}

}  // namespace Orvane
