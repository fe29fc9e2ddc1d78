// The dialog's layout per device and orientation, appearing and disappearing, the keyboard's moves
// and the enlarged picture.
#include <cfloat>
#include <cmath>

#include "Utilities/Logger.h"
#include "shell/WBSendView.h"

namespace ZelvoPlatform {

namespace {

const char* const kWBSendViewLayoutTag = "WBSendView";
const float kPi = 3.14159265358979f;
const ViewColor kDimmed{0, 0, 0, 0.6f};
const double kFadeSeconds = 0.3;
const double kKeyboardMoveSeconds = 0.3;
// The portrait panel gains this much at its top and again at its bottom when a phone's keyboard
// goes.
const float kPanelGrowth = 51;

// Where the controls go in portrait, one row per Device.
struct PortraitLayout {
  ViewRect textView;
  ViewRect picture;  // and the picture button over it
  ViewRect counter;
  float counterFontSize;
  ViewRect clearText;
  ViewRect send;
  ViewRect textFrame;
  ViewRect close;
  ViewRect actor;
  bool actorHidden;
  ViewRect counterFrame;
};

// Indexed by device(), so the rows must keep the order of the Device enum; a new device needs a
// row at the same position.
const PortraitLayout kPortrait[] = {
    // D_Phone
    {{112, 33, 172, 137},
     {13, 75, 87, 116},
     {44, 231, 43, 22},
     28,
     {161, 223, 65, 46},
     {235, 223, 65, 46},
     {77, 12, 232, 207},
     {6, 7, 50, 35},
     {89, 0, 77, 108},
     true,
     {19, 215, 80, 48}},
    // D_Phone568
    {{119, 104, 168, 123},
     {10, 74, 87, 116},
     {48, 275, 43, 22},
     28,
     {160, 266, 65, 41},
     {234, 266, 65, 41},
     {72, 84, 232, 177},
     {10, 4, 50, 35},
     {89, 0, 77, 108},
     false,
     {28, 261, 74, 44}},
    // D_Tablet
    {{281, 223, 393, 316},
     {26, 139, 210, 280},
     {143, 614, 86, 45},
     32,
     {426, 607, 130, 87},
     {573, 607, 130, 87},
     {169, 186, 556, 420},
     {17, 7, 132, 88},
     {234, 15, 155, 216},
     false,
     {109, 586, 148, 88}},
};

// The phone's landscape places once the keyboard has gone.
const ViewRect kLandscapeTextView{13, 50, 422, 110};
const ViewPoint kLandscapePictureCentre{224, 215};
const ViewRect kLandscapeCounter{314, 160, 30, 30};
const ViewRect kLandscapeClearText{344, 161, 30, 30};

// The panel's pop as it appears: alpha and scale reached at the end of each stretch.
struct AppearStep {
  double seconds;
  float alpha;
  float scale;
};
// The panel overshoots to 1.1, dips to 0.9 and settles, 0.46 seconds in all. The last row has to
// end at alpha 1 and scale 1, since didAppear() sets neither.
const AppearStep kAppearSteps[] = {{0.2, 0.5f, 1.1f}, {0.13, 0.8f, 0.9f}, {0.13, 1, 1}};
const float kAppearStartAlpha = 0;
const float kAppearStartScale = 0.3f;

bool isLandscape(int orientation) {
  return orientation == WBSendView::IO_LandscapeRight || orientation == WBSendView::IO_LandscapeLeft;
}

// Keeps the size and drops the origin; sizeToFitOrientation() brings the origin back in when it
// sets the centre.
ViewRect fullScreen(const ViewRect& applicationFrame) {
  return ViewRect{0, 0, applicationFrame.width, applicationFrame.height};
}

}  // namespace

// The model is tested first, so a tablet is D_Tablet whatever its screen height. Floats near 568
// lie further apart than DBL_EPSILON, which makes the height test an exact one: 568 gives
// D_Phone568, and every other height takes the D_Phone row.
WBSendView::Device WBSendView::device() const {
  if (mContext.deviceModel.find("iPad") != std::string::npos) return D_Tablet;
  if (std::fabs(static_cast<double>(mContext.screenHeight) - 568.0) < DBL_EPSILON) return D_Phone568;
  return D_Phone;
}

int WBSendView::currentOrientation() const {
  return mContext.statusBarOrientation ? mContext.statusBarOrientation() : IO_Portrait;
}

ViewTransform WBSendView::transformForOrientation(int orientation) {
  ViewTransform turn;
  if (orientation == IO_PortraitUpsideDown) turn.rotation = -kPi;
  if (orientation == IO_LandscapeRight) turn.rotation = kPi / 2;
  if (orientation == IO_LandscapeLeft) turn.rotation = -kPi / 2;
  return turn;
}

// previousOrientation starts at 0, which is no orientation, so any value from 1 to 4 passes before
// the first layout. Afterwards the current orientation is refused, as are values outside the range
// such as 0 or 5.
bool WBSendView::shouldRotateToOrientation(int orientation) const {
  return orientation != previousOrientation && orientation >= IO_Portrait && orientation <= IO_LandscapeLeft;
}

void WBSendView::sizeToFitOrientation(int orientation) {
  // The old turn comes off before any frame is set and the new one goes on last, so the frames
  // below are always given for an unrotated dialog.
  setTransform(ViewTransform());
  const ViewRect& app = mContext.applicationFrame;
  // Landscape leaves the controls and frames as they stand and changes only the centre and the
  // turn; the phone's landscape places are set in keyboardWillHide().
  if (!isLandscape(orientation)) {
    placePortraitControls();
    isImageShowing = false;
    const ViewRect full = fullScreen(app);
    setFrame(full);
    panelView->setFrame(full);
    panelImageView->setFrame(full);
  }
  // Rounding up keeps the centre on whole points when the origin is whole: a 320 by 480 frame at
  // 0, 20 centres on 160, 260, and a width of 375 gives 188, not 187.5.
  setCenter(ViewPoint{app.x + std::ceil(app.width / 2), app.y + std::ceil(app.height / 2)});
  setTransform(transformForOrientation(orientation));
  previousOrientation = orientation;
}

void WBSendView::placePortraitControls() {
  const PortraitLayout& layout = kPortrait[device()];
  contentTextView->setFrame(layout.textView);
  wordCountLabel->setFrame(layout.counter);
  wordCountLabel->font = ViewFont::system(layout.counterFontSize);
  clearTextButton->setFrame(layout.clearText);
  sendButton->setFrame(layout.send);
  contentTextBGView->setFrame(layout.textFrame);
  closeButton->setFrame(layout.close);
  actorKIVImgView->setFrame(layout.actor);
  actorKIVImgView->setHidden(layout.actorHidden);
  wordCountImgView->setFrame(layout.counterFrame);
  placePicture(layout.picture, true);
}

// The picture and its button get the same frame and tilt, so a touch on the visible picture
// reaches the button. An earlier tilt is cleared before the frame is set, and a missing view is
// passed over.
void WBSendView::placePicture(const ViewRect& frame, bool turned) {
  for (View* view : {static_cast<View*>(contentImageView.get()), static_cast<View*>(imageButton.get())}) {
    if (view == nullptr) continue;
    view->setTransform(ViewTransform());
    view->setFrame(frame);
    if (turned) view->setTransform(ViewTransform{kPictureTurn, 1, 1});
  }
}

// A toggle with isImageShowing as its state: the first touch spreads the picture over the whole
// application frame without tilt, the next returns it to the thumbnail place in the device's
// portrait row.
void WBSendView::onImageButtonTouched(Button&) {
  if (isImageShowing) {
    isImageShowing = false;
    placePicture(kPortrait[device()].picture, true);
    return;
  }
  isImageShowing = true;
  const ViewRect full = fullScreen(mContext.applicationFrame);
  placePicture(full, false);
  // With exclusiveTouch set on the text view, the picture is enlarged but the keyboard and the
  // outer frames are left alone.
  if (contentTextView->exclusiveTouch) return;
  contentTextView->resignFirstResponder();
  setFrame(full);
  panelView->setFrame(full);
}

void WBSendView::show(bool animated) {
  // Laid out before a window is looked for, so previousOrientation is already set even when no
  // window is found and nothing appears.
  sizeToFitOrientation(currentOrientation());
  ViewWindow* window = mContext.keyWindow;
  if (window == nullptr && !mContext.windows.empty()) window = mContext.windows.front();
  if (window == nullptr) {
    Orvane::Logger::printf(kWBSendViewLayoutTag, Orvane::Logger::ERROR,
                           "no window to show the post dialog in\n");
    return;
  }
  // Without this, a dialog shown again after a hide would ignore the next hide().
  mHiding = false;
  window->addSubview(shared_from_this());
  if (delegate != nullptr) delegate->sendViewWillAppear(*this);
  if (animated) {
    setPanelLook(kAppearStartAlpha, kAppearStartScale);
    appear(0);
  } else {
    didAppear();
  }
  startObserving(*window);
}

void WBSendView::setPanelLook(float alpha, float scale) {
  panelView->setAlpha(alpha);
  // Only the panel is scaled. The dialog's own transform carries the orientation turn, so the pop
  // and the turn do not overwrite each other.
  panelView->setTransform(ViewTransform{0, scale, scale});
}

// Runs one stretch and lets its completion start the next: steps 0, 1 and 2 animate, and step 3
// equals the table's length and ends in didAppear().
void WBSendView::appear(size_t step) {
  if (step == sizeof(kAppearSteps) / sizeof(kAppearSteps[0])) {
    didAppear();
    return;
  }
  // The animation may hold this by reference because the table lives as long as the program.
  const AppearStep& to = kAppearSteps[step];
  // The completion holds the dialog weakly: it does not keep a released dialog alive, and if the
  // dialog is gone the chain simply stops.
  const std::weak_ptr<WBSendView> weak = weakSelf();
  View::animate(
      *this, to.seconds, AC_EaseInOut,
      [this, step, &to] {
        if (step == 0) setBackgroundColor(kDimmed);
        setPanelLook(to.alpha, to.scale);
      },
      [weak, step] {
        if (std::shared_ptr<WBSendView> self = weak.lock()) self->appear(step + 1);
      });
}

void WBSendView::didAppear() {
  // The animated path has dimmed the background in its first stretch; the unanimated one gets its
  // dimming here.
  setBackgroundColor(kDimmed);
  if (delegate != nullptr) delegate->sendViewDidAppear(*this);
}

void WBSendView::hide(bool animated) {
  // A second Close while the dialog fades would say goodbye twice.
  if (mHiding) return;
  mHiding = true;
  if (delegate != nullptr) delegate->sendViewWillDisappear(*this);
  if (!animated) {
    cleanUp();
    return;
  }
  const std::weak_ptr<WBSendView> weak = weakSelf();
  View::animate(
      *this, kFadeSeconds, AC_EaseInOut, [this] { setAlpha(0); },
      [weak] {
        if (std::shared_ptr<WBSendView> self = weak.lock()) self->cleanUp();
      });
}

void WBSendView::cleanUp() {
  // The window may hold the last reference.
  const std::shared_ptr<View> keep = shared_from_this();
  stopObserving();
  removeFromSuperview();
  // Told last, once the observers are gone and the dialog is out of the window. The delegate may
  // drop its own reference in this call, since `keep` lasts until the return.
  if (delegate != nullptr) delegate->sendViewDidDisappear(*this);
}

void WBSendView::startObserving(ViewWindow& window) {
  // Dropping earlier observers first means that a second show() leaves one pair registered, not
  // two.
  stopObserving();
  mObservedWindow = &window;
  const std::weak_ptr<WBSendView> weak = weakSelf();
  mObservers.push_back(window.addObserver(ViewWindow::N_DeviceOrientationDidChange, [weak] {
    if (std::shared_ptr<WBSendView> self = weak.lock()) self->deviceOrientationDidChange();
  }));
  mObservers.push_back(window.addObserver(ViewWindow::N_KeyboardWillHide, [weak] {
    if (std::shared_ptr<WBSendView> self = weak.lock()) self->keyboardWillHide();
  }));
}

void WBSendView::stopObserving() {
  // The window is a bare pointer, so it must outlive the registrations. When it is null the list
  // is empty, and the loop never touches it.
  for (ViewWindow::ObserverId id : mObservers) mObservedWindow->removeObserver(id);
  mObservers.clear();
  mObservedWindow = nullptr;
}

void WBSendView::deviceOrientationDidChange() {
  const int orientation = currentOrientation();
  if (!shouldRotateToOrientation(orientation)) return;
  View::animate(*this, mContext.statusBarRotationSeconds, AC_EaseInOut,
                [this, orientation] { sizeToFitOrientation(orientation); });
}

void WBSendView::keyboardWillHide() {
  if (device() == D_Tablet) return;
  const bool landscape = isLandscape(currentOrientation());
  View::animate(*this, kKeyboardMoveSeconds, AC_EaseInOut, [this, landscape] {
    if (landscape) {
      contentTextView->setFrame(kLandscapeTextView);
      if (contentImageView) contentImageView->setCenter(kLandscapePictureCentre);
      wordCountLabel->setFrame(kLandscapeCounter);
      clearTextButton->setFrame(kLandscapeClearText);
      return;
    }
    // Adding twice the shift to the height moves the bottom edge down as far as the top goes up: y
    // 0 and height 480 become y -51 and height 582.
    ViewRect panel = panelView->frame();
    panel.y -= kPanelGrowth;
    panel.height += 2 * kPanelGrowth;
    panelView->setFrame(panel);
  });
}

}  // namespace ZelvoPlatform
