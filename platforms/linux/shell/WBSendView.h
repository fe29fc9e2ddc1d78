// The microblog post dialog drawn with the game's art: the prefilled text with a character counter,
// the screen capture as a thumbnail that can be enlarged, Close, Send and clear-text buttons. It has
// its own microblog client (sharing the view controller's login) and tells its delegate how the
// post went. Made by create(); while shown, the window holds it, and it removes itself on hide.
// What the phone read from its globals (screen, windows, device model, status bar) comes in the
// Context.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/AlertPresenter.h"
#include "services/MicroblogClient.h"
#include "shell/CapturedImage.h"
#include "shell/WBSendViewDelegate.h"
#include "views/Button.h"
#include "views/ImageView.h"
#include "views/Label.h"
#include "views/TextView.h"
#include "views/View.h"
#include "views/ViewWindow.h"

namespace ZelvoPlatform {

class WBSendView : public View, public MicroblogClientDelegate {
  struct Token {
    explicit Token() = default;
  };

public:
  // The layout columns.
  enum Device { D_Phone, D_Phone568, D_Tablet };

  // Interface orientations in the platform's numbering.
  enum Orientation {
    IO_Portrait = 1,
    IO_PortraitUpsideDown = 2,
    IO_LandscapeRight = 3,
    IO_LandscapeLeft = 4
  };

  struct Context {
    MicroblogService* service = nullptr;  // borrowed; makes `engine`
    std::string redirectURI;
    AlertPresenter* alerts = nullptr;  // borrowed; the empty-text alert
    // The application's windows; the dialog goes into the key window, else the first.
    ViewWindow* keyWindow = nullptr;
    std::vector<ViewWindow*> windows;
    ViewRect applicationFrame{0, 0, 320, 480};  // points
    float screenHeight = 480;                   // the main screen's, points
    std::string deviceModel;                    // "iPhone", "iPad", ...
    std::function<int()> statusBarOrientation;  // null reads as portrait
    double statusBarRotationSeconds = 0.4;
  };

  static constexpr int kButtonSoundGroup = 140;
  static constexpr size_t kMaxTextBytes = 499;
  static constexpr int kMaxWeightedLength = 140;
  static constexpr float kPictureTurn = -0.1884954f;

  // A picture that is null or has no pixels or no size attaches nothing.
  static std::shared_ptr<WBSendView> create(const Context& context, const std::string& appKey,
                                            const std::string& appSecret, const std::string& textFormat,
                                            const CapturedImage* image);
  WBSendView(Token, const Context& context, const std::string& appKey, const std::string& appSecret);
  ~WBSendView() override;

  void show(bool animated);
  void hide(bool animated);
  void sizeToFitOrientation(int orientation);
  static ViewTransform transformForOrientation(int orientation);
  bool shouldRotateToOrientation(int orientation) const;
  int currentOrientation() const;
  void calculateTextLength();
  // Per UTF-16 unit: 1 for a character of U+0800 to U+FFFF, 0.5 for any other unit; rounded up.
  static int textLength(const std::string& utf8);

  void onCloseButtonTouched(Button& sender);
  void onSendButtonTouched(Button& sender);
  void onClearTextButtonTouched(Button& sender);
  void onImageButtonTouched(Button& sender);
  // Drops the picture from the post; it stays on screen.
  void onClearImageButtonTouched(Button* sender);
  void soundEffect();

  // The format with the level's name for its first "%s" (no other sign read), cut to at most
  // kMaxTextBytes bytes without splitting a character.
  static std::string prefilledText(const std::string& format, const std::string& levelName);
  // The thumbnail of a picture: 120 wide when wider than high, else 80 high, proportions kept.
  static ViewRect thumbnailSize(int width, int height);
  Device device() const;

  std::shared_ptr<View> panelView;
  std::shared_ptr<ImageView> panelImageView;
  std::shared_ptr<Button> closeButton;
  std::shared_ptr<Button> sendButton;
  std::shared_ptr<ImageView> contentTextBGView;
  std::shared_ptr<TextView> contentTextView;
  std::shared_ptr<ImageView> wordCountImgView;
  std::shared_ptr<Label> wordCountLabel;
  std::shared_ptr<Button> clearTextButton;
  std::shared_ptr<Button> imageButton;
  std::shared_ptr<ImageView> actorKIVImgView;
  std::shared_ptr<ImageView> contentImageView;  // null without a picture
  CapturedImage contentImage;                   // empty for a text-only post
  int previousOrientation = 0;
  bool isImageShowing = false;
  std::unique_ptr<MicroblogClient> engine;
  WBSendViewDelegate* delegate = nullptr;  // borrowed

  // The client's reports on the post.
  void engineDidSendPost(MicroblogClient* client) override;
  void engineDidFailToSendPost(MicroblogClient* client, const std::string& error) override;
  void engineNotAuthorized(MicroblogClient* client) override;
  void engineAuthorizeExpired(MicroblogClient* client) override;

private:
  std::weak_ptr<WBSendView> weakSelf();
  void buildControls();
  void wireButtons();
  void attachPicture(const CapturedImage& image);
  void placePortraitControls();
  // The picture and its button together; turned is the thumbnail's tilt.
  void placePicture(const ViewRect& frame, bool turned);
  void setPanelLook(float alpha, float scale);
  void appear(size_t step);
  void didAppear();
  void cleanUp();
  void startObserving(ViewWindow& window);
  void stopObserving();
  void deviceOrientationDidChange();
  void keyboardWillHide();

  Context mContext;
  ViewWindow* mObservedWindow = nullptr;
  std::vector<ViewWindow::ObserverId> mObservers;
  bool mHiding = false;
};

}  // namespace ZelvoPlatform
