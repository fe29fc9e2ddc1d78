// A rectangle of the shell's own interface drawn over the game: the desktop's stand-in for the
// phone's view records. A view has a frame in its parent's points, a transform about its centre,
// alpha, a hidden flag, a background colour, a layer (rounded corners, border, shadow) and
// subviews drawn in order above it. Views are shared: a parent holds its subviews, and whoever
// keeps a pointer keeps the view alive after it is removed.
// Animations run on the frame clock (ViewWindow::tick): View::animate snapshots a subtree, runs
// the changes, and moves every changed frame, transform, alpha and background colour from its old
// value to the new one over the duration.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/ViewGeometry.h"

namespace ZelvoPlatform {

class ViewWindow;

class View : public std::enable_shared_from_this<View> {
public:
  enum AnimationCurve { AC_Linear, AC_EaseInOut };
  enum Autoresizing { AR_None = 0, AR_FlexibleWidth = 1, AR_FlexibleHeight = 2 };
  // What a finger did, for the controls that answer it.
  enum TouchPhase { TP_Began, TP_Moved, TP_Ended, TP_Cancelled };

  View();
  explicit View(const ViewRect& frame);
  virtual ~View();

  const ViewRect& frame() const { return mFrame; }
  void setFrame(const ViewRect& frame);
  ViewPoint center() const { return mFrame.center(); }
  // Moves the frame; keeps its size.
  void setCenter(ViewPoint center);
  const ViewTransform& transform() const { return mTransform; }
  void setTransform(const ViewTransform& transform) { mTransform = transform; }

  float alpha() const { return mAlpha; }
  void setAlpha(float alpha) { mAlpha = alpha; }
  bool hidden() const { return mHidden; }
  void setHidden(bool hidden) { mHidden = hidden; }
  const ViewColor& backgroundColor() const { return mBackground; }
  void setBackgroundColor(const ViewColor& color) { mBackground = color; }

  // The layer.
  float cornerRadius = 0;
  float borderWidth = 0;
  ViewColor borderColor;
  ViewColor shadowColor;
  ViewPoint shadowOffset;
  float shadowOpacity = 0;
  float shadowRadius = 0;

  // Recorded for the views that ask for it; the desktop draws subviews unclipped.
  bool clipsToBounds = false;
  int autoresizingMask = AR_None;
  float contentScaleFactor = 1;
  bool userInteractionEnabled = true;
  bool exclusiveTouch = false;
  int tag = 0;

  void addSubview(const std::shared_ptr<View>& view);
  void removeFromSuperview();
  View* superview() const { return mSuperview; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return mSubviews; }
  // The window the view's top ancestor is in, or null.
  ViewWindow* window() const;

  // Points of this view's frame to the window's and back, through every ancestor's transform.
  ViewPoint convertToWindow(ViewPoint local) const;
  ViewPoint convertFromWindow(ViewPoint inWindow) const;
  // The frame in the view's own points: (0, 0) its top-left corner.
  ViewRect bounds() const { return {0, 0, mFrame.width, mFrame.height}; }
  bool containsWindowPoint(ViewPoint inWindow) const {
    return bounds().contains(convertFromWindow(inWindow));
  }
  // The deepest visible, touchable view under a point of the window (this one or a subview), or null.
  View* hitTest(ViewPoint inWindow);

  // A finger that began on this view; the base passes it to nobody.
  virtual void touch(TouchPhase phase, ViewPoint inWindow);
  // Draws this view (and not its subviews) at the given placement; the window walks the tree.
  virtual void drawContent(ViewWindow& window, float alpha) const;

  // Changes made by `changes` to the views of root's subtree are animated; completion (may be
  // empty) runs once they have ended, or at once when nothing changed or seconds <= 0.
  static void animate(View& root, double seconds, AnimationCurve curve, const std::function<void()>& changes,
                      std::function<void()> completion = nullptr);
  // Ends this view's running animations at their end values (their completions still run).
  void finishAnimations();
  bool isAnimating() const;

  // One step of this subtree's animations; completions run after the whole subtree has stepped.
  void tick(double seconds);

  // What is on screen while an animation runs; the plain accessors give where it is going.
  ViewRect presentedFrame() const;
  ViewTransform presentedTransform() const;
  float presentedAlpha() const;
  ViewColor presentedBackgroundColor() const;

protected:
  // False for views that let fingers fall to their parent (a disabled button).
  virtual bool takesFingers() const { return true; }

private:
  struct PropertyAnimation;
  struct AnimationGroup;
  typedef std::vector<std::shared_ptr<AnimationGroup>> DueCompletions;

  ViewPoint toParent(ViewPoint local) const;
  ViewPoint fromParent(ViewPoint inParent) const;
  View* hitTestInParent(ViewPoint inParent);
  bool isInSubtreeOf(const View* root) const;
  void advance(double seconds, DueCompletions& due);
  void dropAnimations();
  static void runCompletions(DueCompletions& due);
  void startAnimation(int property, const float from[4], double seconds, AnimationCurve curve,
                      const std::shared_ptr<AnimationGroup>& group);
  void model(int property, float out[4]) const;
  void presented(int property, float out[4]) const;

  ViewRect mFrame;
  ViewTransform mTransform;
  float mAlpha = 1;
  bool mHidden = false;
  ViewColor mBackground;
  View* mSuperview = nullptr;
  ViewWindow* mWindow = nullptr;  // set on a window's root views only
  std::vector<std::shared_ptr<View>> mSubviews;
  std::vector<std::unique_ptr<PropertyAnimation>> mAnimations;

  friend class ViewWindow;
};

}  // namespace ZelvoPlatform
