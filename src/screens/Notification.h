// An animated banner shown above every screen: its own widget manager built from a layout file, a
// set of curves that bring it in (and, played backwards, take it out), a showing time, and a slide of
// its two labels. Banners are not screens: the notification overlay owns the registered ones and
// drives their update, draw and touches. The banner owns its widgets; its curves are shared.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Animation/Curve.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/FocusEvent.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/WidgetManagerEventHandler.h"
#include "Math/Vector2.h"

namespace Orvane {
class SpriteBatch;
class Widget_Group;
class Widget_Label;
}  // namespace Orvane

namespace Zelvo {

class Notification : public Orvane::WidgetManagerEventHandler {
public:
  enum NotificationState { NST_ANIMATING_IN = 0, NST_ANIMATING_OUT = 1, NST_SHOWING = 2, NST_IDLE = 3 };
  enum AnimationType { AT_SLIDE = 0 };

  // A curve counts as present when its pointer holds one; absent curves are skipped.
  struct NotificationTransitionBehavior {
    NotificationTransitionBehavior();
    // The latest last-key time over the six curves, never below 0.
    void calcTransitionLength();

    Orvane::SharedPtr<Orvane::Curve> positionXCurve;
    Orvane::SharedPtr<Orvane::Curve> positionYCurve;
    Orvane::SharedPtr<Orvane::Curve> rotationCurve;
    Orvane::SharedPtr<Orvane::Curve> scaleXCurve;
    Orvane::SharedPtr<Orvane::Curve> scaleYCurve;
    Orvane::SharedPtr<Orvane::Curve> colourCurve;
    Orvane::Vector2 position;
    Orvane::Vector2 scale;
    Orvane::Color bgColour;
    Orvane::Color textColour;
    float length;
  };

  struct AnimationInformation {
    float timeLeft;
    float delay;
    float duration;
    bool animatingIn;
    Orvane::Vector2 basePosition;
    // A fraction of half the screen size.
    Orvane::Vector2 direction;
    float amplitude;
    int countFrom;
    int countTo;
    Orvane::Color colour;
    std::vector<AnimationType> kinds;
  };

  static const int kMainLabelId = 0;
  static const int kTextLabelId = 2;

  Notification();
  virtual ~Notification();
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  // The state after the step.
  virtual int update(float dt);
  virtual void draw(Orvane::SpriteBatch& batch);
  virtual void goNotify(const std::string& text, float duration);
  virtual void goToNextState();
  virtual void reloadFonts();
  virtual void reloadWidgets();
  virtual bool touchDown(int fingerId, Orvane::Vector2 position);
  virtual void touchMoved(int fingerId, Orvane::Vector2 position, Orvane::Vector2 previousPosition);
  virtual void touchUp(int fingerId, Orvane::Vector2 position);
  virtual void widgetsLoaded() {}

  void buildUI(const std::string& layoutFile);
  // Which widget is the main label, now and after every rebuild of the layout.
  void setMainLabel(int widgetId);
  // Sends the banner out from any state, as from showing: the in-curves play backwards when there
  // is no out behaviour.
  void startAnimatingOut();
  // Once its labels slide away or it shrinks out, the banner keeps no touch from the screens: what
  // it leaves over is already meant to be pressed.
  bool isLeaving() const { return mState == NST_ANIMATING_OUT || mLabelsLeaving; }

  void _finishedLoadingWidgets(void* result);
  void widgetAnimation(float strength);
  void _animateWidgetsOut(const Orvane::Vector2& unused);
  void _applyTransitionBehavior(const NotificationTransitionBehavior& behavior, int direction);

  Orvane::WidgetManager mWidgetManager;
  Orvane::Widget_Label* mMainLabel;
  Orvane::Widget_Label* mTextLabel;
  Orvane::Widget* mAutoHideWidget;
  NotificationTransitionBehavior mTransitionIn;
  NotificationTransitionBehavior mTransitionOut;
  Orvane::Vector2 mBaseScale;
  Orvane::Vector2 mPosition;
  Orvane::Color mCurveBGColour;
  Orvane::Color mCurveTextColour;
  float mStateTime;
  float mTimeScale;
  // Negative: showing until told to go.
  float mDuration;
  int mState;
  Orvane::Vector2 mMainLabelHome;
  Orvane::Vector2 mTextLabelHome;
  float mSlideOutDelay;
  bool mLabelsLeaving = false;
  std::map<Orvane::Widget*, AnimationInformation> mWidgetAnimations;
  std::string mLayoutFile;
  Orvane::Widget_Group* mScaleGroup;
  bool mUseScaleGroup;

protected:
  // The widget of that id when it is of that type; one of another type counts as absent, logged.
  Orvane::Widget* _typedWidget(int id, unsigned int type) const;
  Orvane::Widget_Label* _label(int id) const;
  // Drops every pointer into the widgets before they are destroyed.
  virtual void _forgetWidgets();
  // Lengths follow the curves as they are when the banner starts to move: curves may arrive late.
  void _measureTransitions();
  // Each channel times factor, truncated and clamped.
  static Orvane::Color _scaledColour(const Orvane::Color& colour, float factor);

private:
  void _setBannerScale(const Orvane::Vector2& scale);
  void _stepWidgetAnimations(float dt);
  void _stepState(float dt);
  void _fitText(const std::string& text);

  int mMainLabelId;
  // Cleared by the destructor, so that a layout answer arriving later reaches no banner.
  Orvane::SharedPtr<Notification*> mSelf;
};

}  // namespace Zelvo
