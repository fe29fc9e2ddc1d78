// The shell's window of views over the game view: its root views are drawn after the game's frame
// through the sprite batch, fingers reach them before the game, the first responder's text view
// takes the keyboard, and observers hear of keyboard and device-orientation changes. The
// application's windows: the view controller's one key window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Containers/SharedPtr.h"
#include "views/View.h"
#include "views/ViewFont.h"
#include "views/ViewImage.h"

namespace Orvane {
class BitmapFont;
class SpriteBatch;
class Texture;
}  // namespace Orvane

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
  // Draws the views over whatever is in the frame buffer (a GL context is current). Pictures
  // no view showed in a frame are let go.
  void draw();

  // Named pictures are read from this folder of the content.
  static const char* const kArtFolder;
  // For the views' drawContent, in the points of the view being drawn, its alpha already applied
  // down the tree.
  void fillRect(const ViewRect& local, const ViewColor& color, float alpha);
  void drawImage(const ViewImage& image, const ViewRect& local, float alpha);
  // The picture's size in points; zero while it is not loaded.
  ViewPoint imageSize(const ViewImage& image);
  // Lines (broken at "\n") aligned as a label's (Label::Alignment) in the rectangle, from its top
  // or centred in its height.
  void drawText(const std::string& text, const ViewFont& font, const ViewColor& color, const ViewRect& local,
                int alignment, bool centredInHeight, float alpha);
  // The text with line breaks added where it would run past the width.
  std::string wrapText(const std::string& text, const ViewFont& font, float width) const;

  // Fingers: true when a view took them, and then the game does not see them.
  bool touchesBegan(const TouchPoint* touches, size_t count);
  bool touchesMoved(const TouchPoint* touches, size_t count);
  bool touchesEnded(const TouchPoint* touches, size_t count);
  // The platform took every finger away: each one the views hold is cancelled, whatever the set.
  bool touchesCancelled(const TouchPoint* touches, size_t count);

  // The keyboard's input, for the first responder.
  void textInput(const std::string& utf8);
  void backspace();

  TextView* firstResponder() const { return mFirstResponder; }
  bool isKeyboardShown() const { return mFirstResponder != nullptr; }
  // Turns the platform's text input on and off with the keyboard; the shell sets it to SDL's.
  std::function<void(bool on)> textInputHook;

  ObserverId addObserver(Notification notification, std::function<void()> observer);
  void removeObserver(ObserverId id);
  void post(Notification notification);

private:
  friend class View;
  friend class TextView;
  void setFirstResponder(TextView* view);
  void forget(View* view);
  bool deliver(const TouchPoint* touches, size_t count, View::TouchPhase phase);

  // Local points of the view being drawn to the window's: x' = a x + c y + tx, y' = b x + d y + ty.
  struct Placement {
    float a, b, c, d, tx, ty;
    ViewPoint apply(ViewPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  };
  struct CachedTexture {
    std::string name;
    std::shared_ptr<const std::vector<uint8_t>> pixels;  // kept while its texture is
    Orvane::SharedPtr<Orvane::Texture> texture;
    unsigned lastFrame;
  };
  // The GL-side null texture the batch draws plain colour with.
  struct Untextured {
    unsigned mName = 0;
  };
  void drawTree(const View& view, const Placement& parent, float parentAlpha);
  void drawLayer(const View& view, float alpha, bool aboveContent);
  // Null when the picture cannot be shown (yet).
  const Orvane::SharedPtr<Orvane::Texture>* texture(const ViewImage& image);
  void quad(const ViewRect& local, const Orvane::SharedPtr<Orvane::Texture>* texture, float u0, float v0,
            float u1, float v1, const ViewColor& color, float alpha, int blendMode);
  Orvane::BitmapFont* fontFor(const ViewFont& font, float& scale) const;
  float lineWidth(const Orvane::BitmapFont& font, const std::string& text, unsigned start, float scale) const;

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

  std::unique_ptr<Orvane::SpriteBatch> mBatch;
  Orvane::SharedPtr<Untextured> mUntextured;
  std::vector<CachedTexture> mTextures;
  unsigned mFrameNumber = 0;
  Placement mPlacement{1, 0, 0, 1, 0, 0};
};

}  // namespace ZelvoPlatform
