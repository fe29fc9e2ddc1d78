// Ties widgets together so that a screen moves, scales, shows, hides and recolours them as one. The
// members stay ordinary widgets of their manager (drawn, hit-tested and updated by it); the group
// neither owns them nor is their parent. A group draws nothing, takes no finger and reports nothing.
#pragma once

#include <set>

#include "Graphics/Color.h"
#include "Graphics/GUI/Widget.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_Group : public Widget {
public:
  struct WidgetInfo {
    // Not owned.
    Widget* widget;
    // The member's local position minus the group's when it was added.
    Vector2 offset;
  };
  // By the member's address: nothing here depends on the order.
  struct ByWidget {
    bool operator()(const WidgetInfo& a, const WidgetInfo& b) const { return a.widget < b.widget; }
  };

  Widget_Group(int id, Vector2 position, Vector2 size);
  // Forgets the members without touching them.
  ~Widget_Group() override;

  // A member already in the group keeps its first offset.
  void addWidget(Widget* widget);
  // Null when no member has that id.
  Widget* getWidget(int id) const;

  // Moves the group to position with its members as they stand now; nested groups bring their own.
  // Through a Widget pointer the virtual setLocalPosition moves the group alone (as layouts do).
  void setLocalPosition(Vector2 position);
  // A nested group's members keep their own flags.
  void setVisible(bool visible);
  // Buttons take it as quad and caption colour, labels as text colour (and tint of a textured
  // background), nested groups pass it on.
  void setColor(const Color& color);

  void applyPositionOffset(const Vector2& offset) override;
  // Scaling rebuilds the arrangement from the recorded offsets.
  void setLocalScale(const Vector2& scale) override;
  void applyScaleOffset(const Vector2& offset) override;

  std::set<WidgetInfo, ByWidget> mWidgets;
};

}  // namespace Orvane
