// Transition id 5: draws no cover of its own but moves the widgets of the screens themselves.
// While covering, the top screen's widgets slide away, each once an invisible sweep box reaches
// it; at the cover the queued change runs; while uncovering, the new top screen's widgets are
// displaced and slide home, again started by the sweep box. Only the caption is drawn.
//
// The widgets belong to their screens' widget managers; the timers only name them, so they are
// dropped at the cover, before the screen change can free them.
#pragma once

#include <map>

#include "Math/AABB.h"
#include "ScreenManagement/Transition.h"

namespace Orvane {

class Widget;
class WidgetManager;

class Transition_Widget_Slide : public Transition {
public:
  typedef std::map<Widget*, float> WidgetTimerMap;

  Transition_Widget_Slide();
  using Transition::setup;
  void setup(float duration) override;
  void setup(float duration, const PropertyList& list) override;
  unsigned int update(float elapsedSeconds) override;
  void draw() override;

  // The widgets of the top screens, all not yet met, and the sweep positions from their extent.
  void _populateWidgetManagerMap();
  void _setPositionsByDirection(AABB box);
  // Widgets not yet met that lie in the sweep box start their slide.
  void _findWidgetsInAABB();
  void _updateWidgetManagers(float elapsedSeconds);
  void _offsetWidgetManagers(const Vector2& offset);

  // 0.5 - 0.5 cos(pi x) over 0..1; 0 below (and for NaN), 1 above.
  static float _ease(float x);

  // Covering: between the start position and the centre; after the cover: the centre and the end.
  bool mIntroMode;
  // The new screen's widgets have been gathered.
  bool mOutroPrepared;
  Vector2 mStartPosition;
  Vector2 mCentre;
  Vector2 mEndPosition;
  // Multiples of the gathered size that give the start and the end position.
  Vector2 mDirectionIn;
  Vector2 mDirectionOut;
  Vector2 mCurrentPosition;
  AABB mSweepBox;
  int mHighestWidgetIndex;
  int mScreensInStack;
  bool mStagger;
  // -1: the sweep box has not met the widget yet; otherwise the seconds of its slide still to run.
  WidgetTimerMap mWidgetTimers;

private:
  void _gatherWidgets(const WidgetManager& manager, AABB& box);
  // Where a sliding widget stands at x (1 at the start of its slide, 0 at its end).
  Vector2 _place(float x) const;
  // Seconds one widget slides.
  float _slideDuration() const;
  // Moves the sweep box with its centre.
  void _moveSweepBox(const Vector2& position);
  // The frames at the cover (1 once more, then 2) and while uncovering.
  unsigned int _updateCover(float elapsedSeconds);
  unsigned int _updateUncover(float elapsedSeconds);
  void _prepareOutro();
};

}  // namespace Orvane
