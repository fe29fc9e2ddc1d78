/*
 * Runs the dialogue from a table: the type picks a row that names the layout, the widgets to fill,
 * the fading colours and the back key's answer. enter() asks for the ease curve, the curve's
 * answer loads the layout, and the loaded layout fills the widgets and starts mAnimTime, which
 * update() counts down. A button or an accepted back key stores the reply and runs the same timer
 * again with mClosing set; at its end the screen pops and broadcasts. The property list has to be
 * read before the layout is asked for, because type and texts are used from then on.
 */
#include "screens/Screen_Dialogue.h"

#include <algorithm>

#include "Animation/CurveManager.h"
#include "Containers/MemberCallback.h"
#include "game/GameMessages.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Textures/TextureManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenWidgets.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {
const char* const kScreenDialogueTag = "Screen_Dialogue";
const char* const kCurvePath = "/Zelvo/Curves/ease_in_out.xml";
// Serves both as the reply before anything was chosen and, in the table, as the mark of a type
// whose back key does not close it.
const int kNoReply = 0;
// The id ranges of the labels and buttons that fade with the panel.
const int kFadedLabelFirst = 10;
// Inclusive, and just high enough to reach W_Picture.
const int kFadedLabelLast = 120;
const int kFadedButtonFirst = 300;
const int kFadedButtonLast = 410;

// What a button's caption becomes: the layout's, a text id's, or the opener's when it gave one.
enum CaptionKind { CK_Layout, CK_TextId, CK_Given };
// One button's part of a row. With show false the button is left as the layout has it, not hidden;
// textId is read only for CK_TextId.
struct ButtonSetup {
  bool show;
  CaptionKind caption;
  const char* textId;
};
// The text colour of the buttons while the panel fades: the header's, the ok button's, or the yes
// button's for 300 and the ok button's for the rest.
enum ButtonTint { BT_Header, BT_Ok, BT_YesAndOk };

// One row of the type table. A false header, body or picture flag leaves that widget as the layout
// made it; fitBody also wraps the body text into its label.
struct TypeSetup {
  const char* layout;
  bool header;
  bool body;
  bool fitBody;
  bool picture;
  ButtonSetup yes;
  ButtonSetup no;
  ButtonSetup ok;
  ButtonTint tint;
  int backReply;
};

const ButtonSetup kHidden = {false, CK_Layout, nullptr};
const ButtonSetup kShown = {true, CK_Layout, nullptr};
const ButtonSetup kGiven = {true, CK_Given, nullptr};
const ButtonSetup kOkText = {true, CK_TextId, "OK"};

const TypeSetup kPlain = {"SN_Dialogue.xml", false,   false,   false,     false,
                          kHidden,           kHidden, kHidden, BT_Header, kNoReply};
// Indexed by DialogueType, so the rows must keep the order of the enum: DT_NoMoney is 4 and takes
// the fifth row. A new type needs its row at the matching place.
const TypeSetup kTypes[] = {
    {"SN_Dialogue.xml", true, true, false, false, kGiven, kGiven, kHidden, BT_Header, MSG_DIALOGUE_BACK},
    {"SN_Dialogue.xml", true, true, true, false, kHidden, kHidden, kOkText, BT_Header, MSG_DIALOGUE_BACK},
    {"SN_Dialogue_Collectible.xml", true, true, true, true, kHidden, kHidden, kOkText, BT_Ok, kNoReply},
    {"SN_Dialogue_Rate.xml",
     true,
     false,
     false,
     false,
     {true, CK_TextId, "YES"},
     {true, CK_TextId, "NO"},
     {true, CK_TextId, "RATE_LATER"},
     BT_YesAndOk,
     MSG_DIALOGUE_BACK},
    {"SN_Dialogue_NoMoney.xml", false, false, false, false, kShown, kHidden, kShown, BT_YesAndOk,
     MSG_DIALOGUE_NO},
    kPlain,
    {"SN_Dialogue_PowerupInfo.xml", true, true, true, true, kHidden, kHidden, kOkText, BT_Ok, kNoReply},
    {"SN_Dialogue_UseHints.xml", false, true, true, false, kShown, kHidden, kShown, BT_YesAndOk, kNoReply},
    {"SN_Dialogue_UsePowerup.xml", false, true, true, false, kShown, kHidden, kShown, BT_YesAndOk, kNoReply},
    {"SN_Dialogue_AchDes.xml", true, true, true, false, kHidden, kHidden, kShown, BT_Ok, kNoReply},
    {"SN_Dialogue_OutApp.xml", false, true, true, false, kShown, kHidden, kShown, BT_YesAndOk, kNoReply},
};

// Both ends are checked, so -1 and 11 get the plain row instead of reading outside the table.
const TypeSetup& setupOf(int type) {
  if (type < 0 || type >= static_cast<int>(sizeof(kTypes) / sizeof(kTypes[0]))) return kPlain;
  return kTypes[type];
}

// Scales alpha along with the colour and truncates: 255 at f = 0.5 becomes 127. The caller holds f
// to 0..1 so that no channel leaves its range.
Orvane::Color faded(const Orvane::Color& colour, float f) {
  return Orvane::Color(static_cast<int>(colour.r * f), static_cast<int>(colour.g * f),
                       static_cast<int>(colour.b * f), static_cast<int>(colour.a * f));
}

void screenDialogueBroadcast(int id, const Orvane::PropertyList& list) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}

// Reports the player's answer to the rating dialogue. Only its yes and no buttons come here; the
// third button and the back key send no rating event.
void sendRating(const char* answer) {
  Orvane::PropertyList event;
  event.setValueForKey(KEY_METHOD, Orvane::Property(std::string(ANALYTICS_GAME_ACTION)));
  event.setValueForKey(KEY_ACTION, Orvane::Property(std::string("rate_me")));
  event.setValueForKey(KEY_TYPE, Orvane::Property(std::string("rating")));
  event.setValueForKey(KEY_LEVEL, Orvane::Property(std::string("HUB")));
  event.setValueForKey(KEY_MESSAGE, Orvane::Property(std::string(answer)));
  screenDialogueBroadcast(MSG_ANALYTICS_EVENT, event);
}

void showLabel(Orvane::Widget_Label* label, const std::string& text) {
  if (label == nullptr) return;
  label->mVisible = true;
  label->setText(text);
}

void setUpButton(Orvane::Widget_PushButton* button, const ButtonSetup& setup, const std::string& given) {
  if (button == nullptr || !setup.show) return;
  button->mVisible = true;
  std::string caption;
  if (setup.caption == CK_TextId) caption = Orvane::TextManager::getString(setup.textId);
  if (setup.caption == CK_Given) caption = given;
  // An empty caption, whether from CK_Layout, an empty text or an opener that gave none, keeps the
  // layout's caption and font size.
  if (caption.empty()) return;
  button->mText = caption;
  button->_resizeFont();
}
}  // namespace

// The -1 in mAnimTime keeps update() from animating until the layout has arrived; the -1 in mID is
// what the reply carries when the opener gave no id.
Screen_Dialogue::Screen_Dialogue()
    : QSScreen(ST_Dialogue),
      mHeaderColour(0, 0, 0, 255),
      mOkColour(0, 0, 0, 255),
      mYesColour(0, 0, 0, 255),
      mDialogueType(DT_YesNo),
      mReplyMessage(kNoReply),
      mID(-1),
      mAnimTime(-1),
      mClosing(false),
      mHasImage(false),
      mPanelSize(0, 0),
      mChangeTexture(false),
      mLeaving(false),
      mPanel(nullptr),
      mHeaderLabel(nullptr),
      mBodyLabel(nullptr),
      mPictureLabel(nullptr),
      mYesButton(nullptr),
      mNoButton(nullptr),
      mOkButton(nullptr),
      mCurveUsable(false),
      mCloseAtOnce(false) {}

Screen_Dialogue::~Screen_Dialogue() {
  // A curve still being read must not land in this screen's member.
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mCurve);
}

std::string Screen_Dialogue::layoutFor(int type) {
  return std::string("/Zelvo/Data/") + setupOf(type).layout;
}

// Each key is optional, and a missing one leaves the member at its default.
void Screen_Dialogue::loadPropertyList(const Orvane::PropertyList& list) {
  if (list.keyExists("DialogueType")) mDialogueType = list["DialogueType"].asInt();
  if (list.keyExists("Header")) mHeader = list["Header"].asString();
  if (list.keyExists("Body")) mBody = list["Body"].asString();
  if (list.keyExists("Image")) {
    mImage = Orvane::TextureManager::getManager()->getTexture(list["Image"].asString(),
                                                              Orvane::SharedPtr<Orvane::Callback>(),
                                                              Orvane::FileManager::PP_TryPlatformTags, false);
    // Says that a picture was asked for, not that its texture has finished loading.
    mHasImage = true;
  }
  if (list.keyExists(KEY_DIALOGUE_ID)) mID = list[KEY_DIALOGUE_ID].asInt();
  if (list.keyExists("YesText")) mYesText = list["YesText"].asString();
  if (list.keyExists("NoText")) mNoText = list["NoText"].asString();
  // The key's presence is enough; its value is not read.
  if (list.keyExists("ChangeTexture")) mChangeTexture = true;
}

// The request holds the address of mCurve and a callback to this screen, which is why the
// destructor cancels it.
void Screen_Dialogue::enter() {
  Orvane::CurveManager::getManager()->getCurve(
      &mCurve, kCurvePath,
      Orvane::SharedPtr<Orvane::Callback>(
          new Orvane::MemberCallback<Screen_Dialogue>(this, &Screen_Dialogue::_curveLoadCallback)));
}

// The layout is requested only from here, so the curve request has been answered before the first
// animated frame.
void Screen_Dialogue::_curveLoadCallback(void* params) {
  if (_curveAnswered(params, kCurvePath, kScreenDialogueTag, "the panel grows linearly", mCurveUsable))
    _buildUI();
}

void Screen_Dialogue::_buildUI() {
  _loadLayout(layoutFor(mDialogueType));
}

// Without its widgets no button could close the dialogue, and it would sit on top taking every
// touch: it leaves at once, answering as its back key would.
void Screen_Dialogue::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) {
    Orvane::Logger::printf(kScreenDialogueTag, Orvane::Logger::ERROR, "layout %s did not load: closing\n",
                           layoutFor(mDialogueType).c_str());
    // Types whose back key is ignored still answer MSG_DIALOGUE_BACK here, so the opener is not
    // left waiting for a reply.
    mReplyMessage = mDialogueType == DT_NoMoney ? MSG_DIALOGUE_NO : MSG_DIALOGUE_BACK;
    mClosing = true;
    mCloseAtOnce = true;
    return;
  }
  mPanel = mWidgetMgr->getWidget(W_Panel);
  mHeaderLabel = _findLabel(W_Header);
  mBodyLabel = _findLabel(W_Body);
  mPictureLabel = _findLabel(W_Picture);
  mYesButton = _findButton(W_Yes);
  mNoButton = _findButton(W_No);
  mOkButton = _findButton(W_Ok);
  _setUpWidgets();
  // The full size is taken once, before the first animated frame changes it; each frame scales
  // from this value, so the scaling does not add up.
  if (mPanel != nullptr) mPanelSize = mPanel->mBaseSize * mPanel->getWorldScale();
  mAnimTime = kAnimLength;
  // The layout's colours have to be saved before _animate() overwrites them. A missing widget
  // leaves the constructor's opaque black.
  if (mHeaderLabel != nullptr) mHeaderColour = mHeaderLabel->mTextColor;
  if (mOkButton != nullptr) mOkColour = mOkButton->mTextColor;
  if (mYesButton != nullptr && setupOf(mDialogueType).tint == BT_YesAndOk)
    mYesColour = mYesButton->mTextColor;
  // Layouts need not use every id in the range: gaps give null and are skipped, as are widgets of
  // other types.
  for (int id = kFadedLabelFirst; id <= kFadedLabelLast; ++id)
    if (Orvane::Widget* widget = mWidgetMgr->getWidget(id))
      if (widget->mWidgetType == Orvane::WT_LABEL)
        mFadedLabels.push_back(static_cast<Orvane::Widget_Label*>(widget));
  for (int id = kFadedButtonFirst; id <= kFadedButtonLast; ++id)
    if (Orvane::Widget* widget = mWidgetMgr->getWidget(id))
      if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON)
        mFadedButtons.push_back(static_cast<Orvane::Widget_PushButton*>(widget));
}

void Screen_Dialogue::_setUpWidgets() {
  const TypeSetup& setup = setupOf(mDialogueType);
  if (setup.header) showLabel(mHeaderLabel, mHeader);
  if (setup.body) showLabel(mBodyLabel, mBody);
  // Wrapping works on the label's current text, so it comes after the body has been set.
  if (setup.fitBody) ScreenSettings::wrapTextInLabel(mBodyLabel, 1.0f);
  if (setup.picture && mHasImage && mPictureLabel != nullptr) mPictureLabel->setBGTexture(mImage);
  setUpButton(mYesButton, setup.yes, mYesText);
  setUpButton(mNoButton, setup.no, mNoText);
  // No row gives the ok button an opener's caption, hence the empty string.
  setUpButton(mOkButton, setup.ok, std::string());
}

// An absent widget gives null without a log line, since layouts differ in what they hold; only a
// wrong type is logged. The type check is what makes the static_cast valid.
Orvane::Widget_Label* Screen_Dialogue::_findLabel(int id) {
  Orvane::Widget* widget = mWidgetMgr->getWidget(id);
  if (widget == nullptr) return nullptr;
  if (widget->mWidgetType == Orvane::WT_LABEL) return static_cast<Orvane::Widget_Label*>(widget);
  Orvane::Logger::printf(kScreenDialogueTag, Orvane::Logger::ERROR, "widget %d is no label: left alone\n",
                         id);
  return nullptr;
}

Orvane::Widget_PushButton* Screen_Dialogue::_findButton(int id) {
  Orvane::Widget* widget = mWidgetMgr->getWidget(id);
  if (widget == nullptr) return nullptr;
  if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON) return static_cast<Orvane::Widget_PushButton*>(widget);
  Orvane::Logger::printf(kScreenDialogueTag, Orvane::Logger::ERROR,
                         "widget %d is no push button: left alone\n", id);
  return nullptr;
}

void Screen_Dialogue::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&, Orvane::Widget*) {
  switch (widgetId) {
    case W_Ok:
      // _close() only starts the shrink, so the extra action is broadcast at once and the reply
      // follows when the animation ends, about half a second later. The rating events below run
      // ahead of their reply in the same way.
      _close(MSG_DIALOGUE_THIRD_BUTTON);
      if (mChangeTexture) screenDialogueBroadcast(MSG_DIALOGUE_EXTRA_ACTION, Orvane::PropertyList());
      break;
    case W_No:
      _close(MSG_DIALOGUE_NO);
      if (mDialogueType == DT_Rate) sendRating("no");
      break;
    case W_Yes:
      _close(MSG_DIALOGUE_YES);
      if (mDialogueType == DT_Rate) sendRating("yes");
      break;
    default:
      break;
  }
}

void Screen_Dialogue::backKeyPressed() {
  if (mLeaving) return;
  mLeaving = true;
  const int reply = setupOf(mDialogueType).backReply;
  // With kNoReply the key is swallowed and the dialogue stays open until a button is pressed.
  if (reply != kNoReply) _close(reply);
}

// Sets the timer to its full length whatever it held, so a press during the grow-in starts the
// shrink from full size.
void Screen_Dialogue::_close(int reply) {
  mReplyMessage = reply;
  mClosing = true;
  mAnimTime = kAnimLength;
}

// The pop is requested and committed before the reply goes out, so an opener that answers by
// pushing another screen does not have that one popped instead.
void Screen_Dialogue::_finishClosing() {
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
  Orvane::PropertyList reply;
  reply.setValueForKey(KEY_DIALOGUE_ID, Orvane::Property(mID));
  screenDialogueBroadcast(mReplyMessage, reply);
}

void Screen_Dialogue::update(float elapsedSeconds, bool isTopScreen) {
  // Under another screen the timer stands still, and a pending close waits until the dialogue is
  // on top again.
  if (!isTopScreen) return;
  mWidgetMgr->update(elapsedSeconds);
  if (mCloseAtOnce) {
    // Cleared first so that the pop and the reply happen once. There are no widgets to animate on
    // this path.
    mCloseAtOnce = false;
    _finishClosing();
    return;
  }
  if (mAnimTime <= 0) return;
  mAnimTime -= elapsedSeconds;
  if (mAnimTime <= 0) {
    // Held at 0 so that the last frame lands exactly on the end: full size after growing, half
    // size after shrinking.
    mAnimTime = 0;
    if (mClosing) _finishClosing();
  }
  _animate();
}

float Screen_Dialogue::_ease(float x) const {
  return easeOrLinear(mCurve.get(), mCurveUsable, x);
}

// p runs from 0 to 0.5 while growing and back while closing; doubled, it spans the curve's 0..1.
// On a straight line with mAnimTime at 0.25, p is 0.25 and c is 0.5, so g is 127 and the panel
// stands at 0.75 of its size.
void Screen_Dialogue::_animate() {
  const float p = mClosing ? mAnimTime : kAnimLength - mAnimTime;
  const float c = _ease(2 * p);
  const int g = c <= 0 ? 0 : (c >= 1 ? 255 : static_cast<int>(c * 255));
  const Orvane::Color grey(g, g, g, g);
  // A curve may leave 0..1, so the value is clamped before it scales colours; g is held to 0..255
  // for the same reason.
  const float f = std::min(1.0f, std::max(0.0f, c));
  const Orvane::Color header = faded(mHeaderColour, f);
  const Orvane::Color ok = faded(mOkColour, f);
  const Orvane::Color yes = faded(mYesColour, f);
  for (Orvane::Widget_Label* label : mFadedLabels) {
    // A label without a texture keeps its background colour and fades only its text.
    if (label->mBGTexture) label->mBGColor = grey;
    label->mTextColor = header;
  }
  const ButtonTint tint = setupOf(mDialogueType).tint;
  for (Orvane::Widget_PushButton* button : mFadedButtons) {
    if (button->mTexture) button->mColor = grey;
    if (tint == BT_Header) button->mTextColor = header;
    if (tint == BT_Ok) button->mTextColor = ok;
    if (tint == BT_YesAndOk) button->mTextColor = button == mYesButton ? yes : ok;
  }
  // The curve is applied a second time, to c, and mapped to 0.5..1, so the panel starts at half
  // size instead of from nothing.
  if (mPanel != nullptr) mPanel->setBaseSize(mPanelSize * ((1 + _ease(c)) / 2));
}

void Screen_Dialogue::draw(int layer) {
  if (layer == DL_Widgets) _drawWidgets();
}

}  // namespace Zelvo
