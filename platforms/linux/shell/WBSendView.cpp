// The dialog's controls, its text and counter, the buttons and the client's reports on the post.
// Layout, rotation, the keyboard moves and appearing are in WBSendViewLayout.cpp.
#include "shell/WBSendView.h"

#include "settings/GameSettings.h"
#include "screens/ShareText.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/UTF8Helper.h"

namespace ZelvoPlatform {

namespace {

const char* const kTag = "WBSendView";
const ViewColor kWhite{1, 1, 1, 1};
const ViewColor kGrey{0.5f, 0.5f, 0.5f, 1};
const ViewColor kDarkGrey{1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 1};
const ViewColor kRed{1, 0, 0, 1};
const ViewRect kPanelArt{0, 0, 288, 335};

// The platform's image views take no fingers, so the buttons under the art and the picture work.
std::shared_ptr<ImageView> artView(const char* image, const ViewRect& frame) {
  std::shared_ptr<ImageView> view = std::make_shared<ImageView>(ViewImage::named(image));
  view->setFrame(frame);
  view->userInteractionEnabled = false;
  return view;
}

std::shared_ptr<Button> button(Button::Type type, const ViewRect& frame) {
  std::shared_ptr<Button> made = std::make_shared<Button>(type);
  made->setFrame(frame);
  made->showsTouchWhenHighlighted = true;
  return made;
}

// Bytes of the UTF-8 sequence at text[at]: a stray byte counts alone.
size_t sequenceBytes(const std::string& text, size_t at) {
  const int count = Orvane::UTF8Helper::getNumCodeBytes(static_cast<unsigned char>(text[at]));
  // At least 1, so the loops that walk a text by this count always move on.
  return count > 0 ? static_cast<size_t>(count) : 1;
}

}  // namespace

std::shared_ptr<WBSendView> WBSendView::create(const Context& context, const std::string& appKey,
                                               const std::string& appSecret, const std::string& textFormat,
                                               const CapturedImage* image) {
  // Construction and wiring are separate steps: wireButtons needs a weak pointer to the view,
  // which exists only once a shared_ptr owns it.
  std::shared_ptr<WBSendView> view = std::make_shared<WBSendView>(Token(), context, appKey, appSecret);
  view->buildControls();
  // Must come before setText below, since it installs the callback that counts the first text and
  // sets the send button.
  view->wireButtons();
  // Setting the text tells the text view's delegate, which counts it.
  view->contentTextView->setText(
      prefilledText(textFormat, Orvane::TextManager::getString(Zelvo::GameSettings::currentLevelName)));
  // Without a usable picture contentImage stays empty, and the post is sent as text alone.
  if (image != nullptr && !image->empty() && image->width > 0 && image->height > 0)
    view->attachPicture(*image);
  return view;
}

WBSendView::WBSendView(Token, const Context& context, const std::string& appKey, const std::string& appSecret)
    : View(ViewRect{0, 0, 320, 480}), mContext(context) {
  autoresizingMask = AR_FlexibleWidth | AR_FlexibleHeight;
  cornerRadius = 10;
  // The dialog still opens without a service. engine then stays null, which is why the destructor
  // and the send button test it.
  if (mContext.service == nullptr) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "no microblog service: the post cannot be sent\n");
    return;
  }
  engine = mContext.service->createClient(appKey, appSecret);
  engine->setRedirectURI(mContext.redirectURI);
  // The client gets a plain pointer to this view, so the destructor has to take it back.
  engine->setDelegate(this);
}

WBSendView::~WBSendView() {
  // Keeps a late report from reaching a view that is gone.
  if (engine) engine->setDelegate(nullptr);
}

void WBSendView::buildControls() {
  // Centred in the 320 by 480 view: 16 + 288 + 16 = 320 and 73 + 335 + 72 = 480. The controls'
  // frames below are relative to this panel.
  panelView = std::make_shared<View>(ViewRect{16, 73, 288, 335});
  panelImageView = artView("UI_weibo_bg_all.png", kPanelArt);

  closeButton = button(Button::BT_Plain, ViewRect{15, 13, 48, 30});
  closeButton->setTitleColor(Button::S_Normal, kWhite);
  closeButton->setBackgroundImage(Button::S_Normal, ViewImage::named("UI_common_back_pressed.png"));
  closeButton->titleFont = ViewFont::boldSystem(13);

  sendButton = button(Button::BT_Custom, ViewRect{225, 13, 48, 30});
  sendButton->setTitleColor(Button::S_Normal, kWhite);
  sendButton->setBackgroundImage(Button::S_Normal, ViewImage::named("weibo_send_normal.png"));
  sendButton->setBackgroundImage(Button::S_Highlighted, ViewImage::named("weibo_send_pressed.png"));

  contentTextBGView = artView("UI_weibo_dialog_iPad.png", kPanelArt);
  contentTextView = std::make_shared<TextView>();
  contentTextView->setFrame(ViewRect{13, 60, 262, 150});
  contentTextView->editable = true;
  contentTextView->font = ViewFont::system(16);

  wordCountImgView = artView("Weibo_dialog_small.png", kPanelArt);
  wordCountLabel = std::make_shared<Label>();
  wordCountLabel->setFrame(ViewRect{210, 190, 30, 30});
  wordCountLabel->textColor = kDarkGrey;
  wordCountLabel->font = ViewFont::system(16);
  wordCountLabel->alignment = Label::AL_Center;

  clearTextButton = button(Button::BT_Custom, ViewRect{240, 191, 30, 30});
  clearTextButton->imageCentered = true;
  clearTextButton->setImage(Button::S_Normal, ViewImage::named("UI_weibo_btn_del_normal.png"));
  clearTextButton->setImage(Button::S_Highlighted, ViewImage::named("UI_weibo_btn_del_pressed.png"));

  imageButton = button(Button::BT_Custom, ViewRect{});
  imageButton->imageCentered = true;
  actorKIVImgView = artView("UI_Powerup_rate_kiv.png", kPanelArt);

  // This is the order of the panel's subviews, with the art images placed among the controls.
  // attachPicture adds the picture later, after all of these.
  const std::shared_ptr<View> ordered[] = {
      panelImageView,   closeButton,    sendButton,      contentTextBGView, contentTextView,
      wordCountImgView, wordCountLabel, clearTextButton, imageButton,       actorKIVImgView};
  for (const std::shared_ptr<View>& control : ordered) panelView->addSubview(control);
  addSubview(panelView);
}

// Fails in the constructor, where no shared_ptr owns the view yet.
std::weak_ptr<WBSendView> WBSendView::weakSelf() {
  return std::static_pointer_cast<WBSendView>(shared_from_this());
}

void WBSendView::wireButtons() {
  // The view owns the controls and they keep these callbacks, so a strong pointer here would be a
  // circle that never frees the view. Locking it inside a callback also keeps the view alive until
  // the action returns, even if the action leads to its removal.
  const std::weak_ptr<WBSendView> weak = weakSelf();
  typedef void (WBSendView::*Action)(Button&);
  // A finger down sounds at once; the action (which sounds again) runs when it is lifted inside.
  const auto wire = [&weak](Button& control, Action action, bool sounds) {
    if (sounds)
      control.addTarget(Button::E_TouchDown, [weak](Button&) {
        if (std::shared_ptr<WBSendView> self = weak.lock()) self->soundEffect();
      });
    // The stored callback has its own copies of weak and action, because wire refers to the local
    // weak, which is gone when this method returns.
    control.addTarget(Button::E_TouchUpInside, [weak, action](Button& sender) {
      if (std::shared_ptr<WBSendView> self = weak.lock()) (self.get()->*action)(sender);
    });
  };
  wire(*closeButton, &WBSendView::onCloseButtonTouched, true);
  wire(*sendButton, &WBSendView::onSendButtonTouched, true);
  wire(*clearTextButton, &WBSendView::onClearTextButtonTouched, true);
  // The picture button gets no sound on touch-down.
  wire(*imageButton, &WBSendView::onImageButtonTouched, false);
  contentTextView->textViewDidChange = [weak](TextView&) {
    if (std::shared_ptr<WBSendView> self = weak.lock()) self->calculateTextLength();
  };
}

void WBSendView::attachPicture(const CapturedImage& image) {
  contentImageView = artView("", thumbnailSize(image.width, image.height));
  contentImageView->setImage(ViewImage::captured(image));
  // thumbnailSize gives a frame at the origin, so the picture is moved after its size is set. 144
  // is half the panel's width of 288.
  contentImageView->setCenter(ViewPoint{144, 260});
  contentImageView->borderWidth = 5;
  contentImageView->borderColor = kWhite;
  contentImageView->shadowColor = ViewColor{0, 0, 0, 1};
  contentImageView->shadowOffset = ViewPoint{0, 0};
  contentImageView->shadowOpacity = 0.5f;
  contentImageView->shadowRadius = 3;
  panelView->addSubview(contentImageView);
  // Kept for the send button, which hands the client a pointer to it.
  contentImage = image;
}

ViewRect WBSendView::thumbnailSize(int width, int height) {
  if (width <= 0 || height <= 0) return ViewRect{};
  // A wide picture is made 120 wide and any other 80 high, in proportion: 480 by 320 becomes 120
  // by 80, and 320 by 480 becomes about 53 by 80. The float factor comes first so that the
  // division is not done in whole numbers.
  if (width > height) return ViewRect{0, 0, 120, 120.0f * height / width};
  return ViewRect{0, 0, 80.0f * width / height, 80};
}

std::string WBSendView::prefilledText(const std::string& format, const std::string& levelName) {
  std::string text = Zelvo::ShareText::fillTitle(format, levelName);
  if (text.size() <= kMaxTextBytes) return text;
  // Cuts between characters, never inside one. If the limit were 10 bytes and each character took
  // three, cut would go 3, 6, 9 and stop, as 12 is too many. The text is longer than the limit
  // here, so text[cut] is always inside it.
  size_t cut = 0;
  while (cut + sequenceBytes(text, cut) <= kMaxTextBytes) cut += sequenceBytes(text, cut);
  text.resize(cut);
  return text;
}

int WBSendView::textLength(const std::string& utf8) {
  // In halves: a sequence of three or four bytes is one UTF-16 unit of weight 1 or two of 0.5.
  int halves = 0;
  // Sequences of one or two bytes count one half, longer ones two. Two letters and one three-byte
  // character make 1 + 1 + 2 = 4 halves, a length of 2.
  for (size_t at = 0; at < utf8.size();) {
    const size_t bytes = sequenceBytes(utf8, at);
    halves += bytes >= 3 ? 2 : 1;
    at += bytes;
  }
  // Rounds up: three letters are 3 halves and count as 2.
  return (halves + 1) / 2;
}

void WBSendView::calculateTextLength() {
  // Goes below zero when the text is too long; the label then shows the negative number in red and
  // sending is disabled. At exactly zero the text can still be sent.
  const int left = kMaxWeightedLength - textLength(contentTextView->text());
  wordCountLabel->text = std::to_string(left);
  wordCountLabel->textColor = left < 0 ? kRed : kDarkGrey;
  sendButton->setEnabled(left >= 0);
  sendButton->setTitleColor(Button::S_Normal, left >= 0 ? kWhite : kGrey);
}

void WBSendView::soundEffect() {
  Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(kButtonSoundGroup, 1, 1);
}

void WBSendView::onCloseButtonTouched(Button&) {
  soundEffect();
  hide(true);
}

void WBSendView::onSendButtonTouched(Button&) {
  soundEffect();
  // The send button stays enabled for an empty text, since calculateTextLength tests only the
  // upper limit, so the empty case is caught here.
  if (contentTextView->text().empty()) {
    // Without an alert service the press ends silently, and still nothing is sent.
    if (mContext.alerts != nullptr)
      mContext.alerts->showAlert(Orvane::TextManager::getString("WEIBO_SHARE"),
                                 Orvane::TextManager::getString("WEIBO_DONT_EMPTY"),
                                 Orvane::TextManager::getString("OK"));
    return;
  }
  // Null when the constructor was given no service: the press then only sounds.
  if (!engine) return;
  // The outcome is not returned here: the client reports it through the engine methods below.
  engine->sendWeiBoWithText(contentTextView->text(), contentImage.empty() ? nullptr : &contentImage);
}

void WBSendView::onClearTextButtonTouched(Button&) {
  soundEffect();
  // The text view tells its delegate, which recounts.
  contentTextView->setText(std::string());
}

void WBSendView::onClearImageButtonTouched(Button*) {
  // An empty contentImage makes the next send pass a null picture.
  contentImage = CapturedImage();
}

// The view does not close itself on this or the three reports below: it hands itself to the
// delegate, which decides what follows. With no delegate set, the report is dropped.
void WBSendView::engineDidSendPost(MicroblogClient*) {
  if (delegate != nullptr) delegate->sendViewDidFinishSending(*this);
}

void WBSendView::engineDidFailToSendPost(MicroblogClient*, const std::string& error) {
  if (delegate != nullptr) delegate->sendViewDidFailWithError(*this, error);
}

void WBSendView::engineNotAuthorized(MicroblogClient*) {
  if (delegate != nullptr) delegate->sendViewNotAuthorized(*this);
}

void WBSendView::engineAuthorizeExpired(MicroblogClient*) {
  if (delegate != nullptr) delegate->sendViewAuthorizeExpired(*this);
}

}  // namespace ZelvoPlatform
