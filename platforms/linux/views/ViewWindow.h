// The shell's window of views over the game view: its root views are drawn after the game's frame
// through the sprite batch, fingers reach them before the game, the first responder's text view
// takes the keyboard, and observers hear of keyboard and device-orientation changes. The
// application's windows: the view controller's one key window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "views/View.h"

namespace ZelvoPlatform {

class TextView;
struct TouchPoint;

class ViewWindow {
public:
  enum Notification { N_KeyboardWillShow, N_KeyboardWillHide, N_DeviceOrientationDidChange };
  typedef size_t ObserverId;

  explicit ViewWindow(const ViewRect& frame);
  ~ViewWindow();

  const ViewRect& frame() const { return mFrame; }
  void setFrame(const ViewRect& frame) { mFrame = frame; }

  void addSubview(const std::shared_ptr<View>& view);
  const std::vector<std::shared_ptr<View>>& subviews() const { return mRoots; }
  bool empty() const { return mRoots.empty(); }

  // Steps every animation; run once a frame before draw.
  void tick(double seconds);
  // Draws the views over whatever is in the frame buffer (a GL context is current).
  void draw();

  // Fingers: true when a view took them, and then the game does not see them.
  bool touchesBegan(const TouchPoint* touches, size_t count);
  bool touchesMoved(const TouchPoint* touches, size_t count);
  bool touchesEnded(const TouchPoint* touches, size_t count);
  bool touchesCancelled(const TouchPoint* touches, size_t count);

  // The keyboard's input, for the first responder.
  void textInput(const std::string& utf8);
  void backspace();

  TextView* firstResponder() const { return mFirstResponder; }
  bool isKeyboardShown() const { return mFirstResponder != nullptr; }

  ObserverId addObserver(Notification notification, std::function<void()> observer);
  void removeObserver(ObserverId id);
  void post(Notification notification);

private:
  friend class View;
  friend class TextView;
  void setFirstResponder(TextView* view);
  void forget(View* view);

  struct Observer {
    ObserverId id;
    Notification notification;
    std::function<void()> call;
  };
  struct Finger {
    int64_t device;
    int64_t finger;
    std::shared_ptr<View> view;
  };

  ViewRect mFrame;
  std::vector<std::shared_ptr<View>> mRoots;
  TextView* mFirstResponder = nullptr;
  std::vector<Observer> mObservers;
  ObserverId mNextObserver = 1;
  std::vector<Finger> mFingers;
};

}  // namespace ZelvoPlatform
