/*
 * Implements the view tree, the conversion of points through it, hit testing and property
 * animation. Setters change the model values at once; animations only blend what the
 * presented...() getters report, from a starting value towards the model value. animate() compares
 * the model before and after the changes and starts one animation per changed property, and tick()
 * steps them through the subtree. Animations from one animate() call share a group whose count
 * decides when the completion runs. Completions are gathered first and run last, because they may
 * alter the tree or the animation lists.
 */
#include "views/View.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Utilities/Logger.h"
#include "views/ViewWindow.h"

namespace ZelvoPlatform {

namespace {

// The animatable properties, each kept as up to four floats.
enum Property { P_Frame, P_Transform, P_Alpha, P_Background, P_Count };

// Ease-in-out is slow at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.15625, while 0, 0.5 and 1 map
// to themselves.
float eased(View::AnimationCurve curve, float t) {
  if (curve == View::AC_EaseInOut) {
    return t * t * (3 - 2 * t);
  }
  return t;
}

// Exact comparison is enough, since an untouched property gives the same floats twice and model()
// fills unused slots with 0.
bool sameValues(const float a[4], const float b[4]) {
  return std::equal(a, a + 4, b);
}

}  // namespace

// The completion of one animate() call, run when the last of its animations has ended.
struct View::AnimationGroup {
  // Counts property animations, not views: a view that changes both frame and alpha adds two.
  // Whatever takes an animation off a list must lower it.
  int running = 0;
  bool cancelled = false;  // one of its views left the tree: the completion may refer to it
  std::function<void()> completion;
};

struct View::PropertyAnimation {
  int property;
  float from[4];
  float to[4];
  double elapsed;
  double duration;
  AnimationCurve curve;
  std::shared_ptr<AnimationGroup> group;
};

View::View() = default;

View::View(const ViewRect& frame) : mFrame(frame) {}

View::~View() {
  // A subview held elsewhere outlives its parent, so its plain back pointer has to be cleared
  // here.
  for (const std::shared_ptr<View>& child : mSubviews) {
    child->mSuperview = nullptr;
  }
}

void View::setFrame(const ViewRect& frame) {
  mFrame = frame;
}

void View::setCenter(ViewPoint center) {
  mFrame.x = center.x - mFrame.width * 0.5f;
  mFrame.y = center.y - mFrame.height * 0.5f;
}

void View::addSubview(const std::shared_ptr<View>& view) {
  // A cycle would make the walks up mSuperview, as in window(), run forever.
  if (!view || view.get() == this || isInSubtreeOf(view.get())) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "a view cannot hold itself or an ancestor\n");
    return;
  }
  // The argument may refer to an element of the old parent's own list, which the removal below
  // erases; this copy keeps the view alive.
  std::shared_ptr<View> keep = view;
  // Adding a view again to the same parent moves it to the end of the list, on top of its
  // siblings, and drops its animations.
  keep->removeFromSuperview();
  keep->mSuperview = this;
  mSubviews.push_back(keep);
}

void View::removeFromSuperview() {
  // Looked up before the links are cleared, because window() finds it by walking up them.
  ViewWindow* inWindow = window();
  // The caller may be this view's own callback: it lives until the function returns.
  std::shared_ptr<View> keep;
  std::vector<std::shared_ptr<View>>* siblings = nullptr;
  if (mSuperview) {
    siblings = &mSuperview->mSubviews;
  } else if (mWindow) {
    siblings = &mWindow->mRoots;
  } else {
    return;
  }
  auto it = std::find_if(siblings->begin(), siblings->end(),
                         [this](const std::shared_ptr<View>& v) { return v.get() == this; });
  if (it != siblings->end()) {
    keep = *it;
    siblings->erase(it);
  }
  mSuperview = nullptr;
  mWindow = nullptr;
  dropAnimations();
  if (inWindow) {
    inWindow->forget(this);
  }
}

ViewWindow* View::window() const {
  const View* top = this;
  while (top->mSuperview) {
    top = top->mSuperview;
  }
  return top->mWindow;
}

bool View::isInSubtreeOf(const View* root) const {
  for (const View* v = this; v; v = v->mSuperview) {
    if (v == root) {
      return true;
    }
  }
  return false;
}

// The transform turns and scales about the frame's centre; local points have (0, 0) at the
// frame's top-left corner.
ViewPoint View::toParent(ViewPoint local) const {
  // Scale is applied before the turn. With a 100 by 40 frame at (0, 0) turned a quarter, local
  // (100, 20) gives dx = 50, dy = 0 and lands at (50, 70).
  const float dx = (local.x - mFrame.width * 0.5f) * mTransform.scaleX;
  const float dy = (local.y - mFrame.height * 0.5f) * mTransform.scaleY;
  const float c = std::cos(mTransform.rotation);
  const float s = std::sin(mTransform.rotation);
  const ViewPoint centre = mFrame.center();
  return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

ViewPoint View::fromParent(ViewPoint inParent) const {
  const ViewPoint centre = mFrame.center();
  const float rx = inParent.x - centre.x;
  const float ry = inParent.y - centre.y;
  const float c = std::cos(mTransform.rotation);
  const float s = std::sin(mTransform.rotation);
  if (mTransform.scaleX == 0 || mTransform.scaleY == 0) {
    // A view scaled to nothing has no inside: no rectangle contains this point.
    const float nowhere = std::numeric_limits<float>::quiet_NaN();
    return {nowhere, nowhere};
  }
  // Undoes toParent() in reverse order: turn back first, then divide by the scale.
  const float dx = (rx * c + ry * s) / mTransform.scaleX;
  const float dy = (-rx * s + ry * c) / mTransform.scaleY;
  return {dx + mFrame.width * 0.5f, dy + mFrame.height * 0.5f};
}

ViewPoint View::convertToWindow(ViewPoint local) const {
  ViewPoint p = local;
  for (const View* v = this; v; v = v->mSuperview) {
    p = v->toParent(p);
  }
  return p;
}

ViewPoint View::convertFromWindow(ViewPoint inWindow) const {
  // The recursion reaches the top ancestor first, so transforms are undone from the outside in.
  const ViewPoint inParent = mSuperview ? mSuperview->convertFromWindow(inWindow) : inWindow;
  return fromParent(inParent);
}

View* View::hitTest(ViewPoint inWindow) {
  return hitTestInParent(mSuperview ? mSuperview->convertFromWindow(inWindow) : inWindow);
}

// Takes the point in the parent's coordinates, so each level undoes just one transform instead of
// climbing to the window for every view tested.
View* View::hitTestInParent(ViewPoint inParent) {
  // These are model values: a view fading out to alpha 0 stops taking fingers as soon as the
  // animation starts.
  if (mHidden || mAlpha <= 0 || !userInteractionEnabled || !takesFingers()) {
    return nullptr;
  }
  const ViewPoint local = fromParent(inParent);
  // Also ends the search below this view: the part of a subview that lies outside its parent's
  // bounds cannot be hit.
  if (!bounds().contains(local)) {
    return nullptr;
  }
  // Later subviews are drawn on top, so they are asked first.
  for (auto it = mSubviews.rbegin(); it != mSubviews.rend(); ++it) {
    if (View* hit = (*it)->hitTestInParent(local)) {
      return hit;
    }
  }
  return this;
}

void View::touch(TouchPhase, ViewPoint) {}

void View::drawContent(ViewWindow&, float) const {}

void View::model(int property, float out[4]) const {
  switch (property) {
    case P_Frame:
      out[0] = mFrame.x, out[1] = mFrame.y, out[2] = mFrame.width, out[3] = mFrame.height;
      break;
    case P_Transform:
      out[0] = mTransform.rotation, out[1] = mTransform.scaleX, out[2] = mTransform.scaleY, out[3] = 0;
      break;
    case P_Alpha:
      out[0] = mAlpha, out[1] = out[2] = out[3] = 0;
      break;
    default:
      out[0] = mBackground.r, out[1] = mBackground.g, out[2] = mBackground.b, out[3] = mBackground.a;
      break;
  }
}

// The first match is the only one, since startAnimation() replaces an earlier animation of the
// same property. The division relies on animate() starting animations only for a positive
// duration.
void View::presented(int property, float out[4]) const {
  model(property, out);
  for (const std::unique_ptr<PropertyAnimation>& a : mAnimations) {
    if (a->property != property) {
      continue;
    }
    const float t = eased(a->curve, static_cast<float>(std::min(1.0, a->elapsed / a->duration)));
    for (int i = 0; i < 4; ++i) {
      out[i] = a->from[i] + (a->to[i] - a->from[i]) * t;
    }
    return;
  }
}

ViewRect View::presentedFrame() const {
  float v[4];
  presented(P_Frame, v);
  return {v[0], v[1], v[2], v[3]};
}

ViewTransform View::presentedTransform() const {
  float v[4];
  presented(P_Transform, v);
  return {v[0], v[1], v[2]};
}

float View::presentedAlpha() const {
  float v[4];
  presented(P_Alpha, v);
  return v[0];
}

ViewColor View::presentedBackgroundColor() const {
  float v[4];
  presented(P_Background, v);
  return {v[0], v[1], v[2], v[3]};
}

// The changes run immediately and in full; the tree is recorded before them and compared after. A
// view added by the changes has no snapshot, so it appears at its final values without animation.
void View::animate(View& root, double seconds, AnimationCurve curve, const std::function<void()>& changes,
                   std::function<void()> completion) {
  struct Snapshot {
    std::shared_ptr<View> keep;  // a view the changes remove stays readable until we are done
    View* view;
    float before[P_Count][4];
    float shown[P_Count][4];
  };
  std::vector<Snapshot> snapshots;
  std::vector<View*> pending{&root};
  while (!pending.empty()) {
    View* v = pending.back();
    pending.pop_back();
    // The lock gives null for a view that no shared_ptr owns, such as a root on the stack, so the
    // plain pointer is kept beside it.
    Snapshot s{v->weak_from_this().lock(), v, {}, {}};
    for (int p = 0; p < P_Count; ++p) {
      v->model(p, s.before[p]);
      v->presented(p, s.shown[p]);
    }
    snapshots.push_back(s);
    for (const std::shared_ptr<View>& child : v->mSubviews) {
      pending.push_back(child.get());
    }
  }
  if (changes) {
    changes();
  }
  auto group = std::make_shared<AnimationGroup>();
  group->completion = std::move(completion);
  if (seconds > 0) {
    for (const Snapshot& s : snapshots) {
      // A view taken out by the changes gets no animation, as ticks from this root would not reach
      // it.
      if (!s.view->isInSubtreeOf(&root)) {
        continue;
      }
      for (int p = 0; p < P_Count; ++p) {
        float after[4];
        s.view->model(p, after);
        if (!sameValues(after, s.before[p])) {
          // Starts from the shown value, not the old model value. If alpha is halfway from 0 to 1
          // on a linear curve and is now set to 0.2, it runs from 0.5 to 0.2 without a jump.
          s.view->startAnimation(p, s.shown[p], seconds, curve, group);
        }
      }
    }
  }
  if (group->running == 0 && group->completion) {
    group->completion();
  }
}

void View::startAnimation(int property, const float from[4], double seconds, AnimationCurve curve,
                          const std::shared_ptr<AnimationGroup>& group) {
  DueCompletions due;
  // The new animation starts where the old one had got to; the old one counts as ended.
  for (auto it = mAnimations.begin(); it != mAnimations.end(); ++it) {
    if ((*it)->property == property) {
      std::shared_ptr<AnimationGroup> old = (*it)->group;
      mAnimations.erase(it);
      // Replacing the last running animation of an older group completes that group, but its
      // completion waits in due until the new animation is in place.
      if (--old->running == 0 && !old->cancelled) {
        due.push_back(old);
      }
      break;
    }
  }
  auto a = std::make_unique<PropertyAnimation>();
  a->property = property;
  std::copy(from, from + 4, a->from);
  // The target is read from the model, so the change must already have been made.
  model(property, a->to);
  a->elapsed = 0;
  a->duration = seconds;
  a->curve = curve;
  a->group = group;
  ++group->running;
  mAnimations.push_back(std::move(a));
  runCompletions(due);
}

// Only steps and collects, calling no completion, so the lists being walked stay unchanged by
// outside code.
void View::advance(double seconds, DueCompletions& due) {
  for (size_t i = 0; i < mAnimations.size();) {
    PropertyAnimation& a = *mAnimations[i];
    a.elapsed += seconds;
    if (a.elapsed < a.duration) {
      ++i;
      continue;
    }
    std::shared_ptr<AnimationGroup> group = a.group;
    // The index stays put, because the erase moves the next animation into this slot.
    mAnimations.erase(mAnimations.begin() + static_cast<std::ptrdiff_t>(i));
    if (--group->running == 0 && !group->cancelled) {
      due.push_back(group);
    }
  }
  for (const std::shared_ptr<View>& child : mSubviews) {
    child->advance(seconds, due);
  }
}

void View::runCompletions(DueCompletions& due) {
  for (const std::shared_ptr<AnimationGroup>& group : due) {
    if (group->completion) {
      group->completion();
    }
  }
}

void View::tick(double seconds) {
  // Nothing runs until every view has stepped: a completion may change the tree.
  DueCompletions due;
  advance(seconds, due);
  runCompletions(due);
}

void View::finishAnimations() {
  DueCompletions due;
  std::vector<std::unique_ptr<PropertyAnimation>> ending;
  // Emptying the list is enough to show the end values, since the model already holds them.
  // Subviews keep their own animations, and a group shared with them completes only when those end
  // too.
  ending.swap(mAnimations);
  for (const std::unique_ptr<PropertyAnimation>& a : ending) {
    if (--a->group->running == 0 && !a->group->cancelled) {
      due.push_back(a->group);
    }
  }
  runCompletions(due);
}

// Looks at this view's own list only; a moving subview does not count.
bool View::isAnimating() const {
  return !mAnimations.empty();
}

// A view leaving the tree drops its subtree's animations, and the completions that share them
// never run: they were written for views in place and may refer to this one after it is gone.
void View::dropAnimations() {
  for (const std::unique_ptr<PropertyAnimation>& a : mAnimations) {
    // Cancels the completion for the whole group: views still in the tree finish their movement,
    // but the shared completion is skipped.
    a->group->cancelled = true;
    --a->group->running;
  }
  mAnimations.clear();
  for (const std::shared_ptr<View>& child : mSubviews) {
    child->dropAnimations();
  }
}

}  // namespace ZelvoPlatform
