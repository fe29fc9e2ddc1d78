// A horizontal pager over a row of groups, one page width (0.7 of the widget's width) apart. A drag
// moves the row, at half speed past either end; on release the row settles on the nearest page by
// quarter steps, and a quick flick still turns one page. Code jumps to a page (setIndex) or glides
// to it (dollyTo); fingers move nothing while a glide runs. A linked slider shows the position and
// drags the row. It draws nothing and reports no events.
//
// Pages, the slider and the held finger are not owned.
#pragma once

#include <vector>

#include "Graphics/GUI/Widget.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_Group;
class Widget_Slider;

class Widget_ScrollableSet : public Widget {
public:
  Widget_ScrollableSet(int id, Vector2 position, Vector2 size);
  ~Widget_ScrollableSet() override;

  // Places the group as the next page; its y stays relative to the widget.
  void addGroup(Widget_Group* group);
  // Clamped to the pages; jumps at once, without stopping a glide or coasting.
  void setIndex(int index);
  // Waits a quarter of the duration, glides for the duration, and ignores fingers for another
  // quarter; the index is clamped as by setIndex.
  void dollyTo(int index, float duration);
  // After every page is added. A set of fewer than two pages has no step to give the slider: the link
  // is refused with an error line.
  void linkSlider(Widget_Slider* slider);
  // The linked slider's report after a finger step on it; any other slider is ignored.
  void sliderMoved(Widget_Slider* slider);
  // Shows the offset on the linked slider unless a finger holds it.
  void _updateSlider();

  void draw(SpriteBatch* batch) override;
  // Always false.
  bool update(float elapsed, WidgetActionRet& ret) override;

  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
  void releaseFingerUp(int fingerId, FingerInfo* finger) override;
  bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
  void notifyFingerLost(int fingerId, FingerInfo* finger) override;

  FingerInfo* mHeldFinger;
  // -1 when none.
  int mFingerId;
  int mIndex;
  // The page current when the finger went down or was taken: the flick turns from it.
  int mStartIndex;
  int mPageCount;
  // Pixels; page i shows at the widget at -i x mPageWidth.
  float mOffset;
  float mLastDelta;
  float mPageWidth;
  float mTimeSinceRelease;
  // Pixels per second.
  float mVelocity;
  // Per update.
  float mFriction;
  // -1 when no glide runs.
  int mDollyTarget;
  float mDollyTimer;
  float mDollyDuration;
  std::vector<Widget_Group*> mPages;
  // Each page's world x when added, truncated.
  std::vector<int> mPageOrigins;
  Widget_Slider* mLinkedSlider;

private:
  int _clampedIndex(int index) const;
  // The offset of the last page.
  float _endOffset() const;
  void _placePages();
  void _updateFinger(bool first);
  void _updateDolly(float elapsed);
  void _coast(float elapsed);
  // True when the offset moved.
  bool _settle();
  bool _sliderFree() const;
  void _releaseFinger();
};

}  // namespace Orvane
