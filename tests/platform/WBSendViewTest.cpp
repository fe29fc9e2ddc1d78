/*
 * Exercises a dialog that posts a text and an optional picture to a microblog service, from its
 * character counter and prefilled text to its layout, sounds and animations. The fixture creates
 * the dialog in a window that the tests tick themselves, so animations are stepped in frames of a
 * sixtieth of a second and not in real time. The recording service, alert presenter and delegate
 * all write to one log, and tests pick lines from it by prefix. Orientation reaches the dialog in
 * two steps: a test changes mStatusBar, then posts the window's notification. Texts, level name
 * and press sound are global state that must be in place before a dialog is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "SoundTestSupport.h"
#include "Text/TextManager.h"
#include "services/RecordingAlertPresenter.h"
#include "services/RecordingMicroblogClient.h"
#include "services/RecordingMicroblogService.h"
#include "shell/GLView.h"
#include "shell/WBSendView.h"

namespace ZelvoTest {

using ZelvoPlatform::Button;
using ZelvoPlatform::CallLog;
using ZelvoPlatform::CapturedImage;
using ZelvoPlatform::View;
using ZelvoPlatform::ViewRect;
using ZelvoPlatform::ViewWindow;
using ZelvoPlatform::WBSendView;

namespace {

// Radians, about 10.8 degrees. The portrait layout gives this turn to the thumbnail and to the
// button lying over it, and the picture button takes it away while the picture is enlarged.
const float kPictureTurn = -0.1884954f;
const float kPi = 3.14159265f;

// One device as the dialog's context describes it. In the rows below the application frame begins
// 20 points down and reaches the bottom of the screen, for example 20 + 460 = 480.
struct DeviceRow {
  const char* name;
  const char* model;
  ViewRect applicationFrame;
  float screenHeight;
};

const DeviceRow kPhone{"phone", "iPhone", {0, 20, 320, 460}, 480};
const DeviceRow kPhone568{"phone568", "iPhone", {0, 20, 320, 548}, 568};
const DeviceRow kTablet{"tablet", "iPad", {0, 20, 768, 1004}, 1024};

// Uses EXPECT, not ASSERT, so one call reports all the sides that differ. what names the control
// in the failure, as the line number alone would point here.
void expectFrame(const View& view, const ViewRect& frame, const std::string& what) {
  EXPECT_FLOAT_EQ(view.frame().x, frame.x) << what;
  EXPECT_FLOAT_EQ(view.frame().y, frame.y) << what;
  EXPECT_FLOAT_EQ(view.frame().width, frame.width) << what;
  EXPECT_FLOAT_EQ(view.frame().height, frame.height) << what;
}

// A capture of the given size whose bytes count up, so that a copy shows whether it kept them.
CapturedImage capture(int width, int height) {
  CapturedImage image;
  image.width = width;
  image.height = height;
  // Four bytes for each pixel, so a 20x10 capture holds 800. The cast comes first so that the
  // product is computed in size_t and not in int.
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
  // The cast keeps the value modulo 256: byte 36 is 252 and byte 37 is 259 - 256 = 3. As 7 is odd,
  // the pattern repeats only after 256 bytes, which makes shifted or missing bytes show up.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  // Copies of the image share this one constant vector, so comparing the pixels pointers tells
  // whether two images hold the same buffer.
  image.pixels = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  return image;
}

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Turns each callback into one log line with the prefix "delegate", so that tests can compare the
// whole sequence at once. It keeps a reference to the log, which must outlive it.
class RecordingSendViewDelegate : public ZelvoPlatform::WBSendViewDelegate {
public:
  explicit RecordingSendViewDelegate(CallLog& log) : mLog(log) {}
  void sendViewWillAppear(WBSendView& view) override { note("willAppear", view); }
  void sendViewDidAppear(WBSendView& view) override { note("didAppear", view); }
  void sendViewWillDisappear(WBSendView& view) override { note("willDisappear", view); }
  void sendViewDidDisappear(WBSendView& view) override { note("didDisappear", view); }
  void sendViewDidFinishSending(WBSendView& view) override { note("didFinishSending", view); }
  void sendViewDidFailWithError(WBSendView& view, const std::string& error) override {
    note("didFail " + error, view);
  }
  void sendViewNotAuthorized(WBSendView& view) override { note("notAuthorized", view); }
  void sendViewAuthorizeExpired(WBSendView& view) override { note("authorizeExpired", view); }

private:
  // Whether the dialog is in a window when the delegate hears of it.
  void note(const std::string& what, WBSendView& view) {
    // The window is looked up during the callback itself. That is how the tests tell that
    // didDisappear comes after the dialog has left its window while willDisappear comes before.
    mLog.push_back("delegate " + what + (view.window() != nullptr ? " (in window)" : " (out)"));
  }
  CallLog& mLog;
};

}  // namespace

// Builds on the sound fixture, so that button sounds are judged from the rendered samples. Tests
// get their dialog from make, which covers the context, the delegate and the ownership in mView.
class SendViewTest : public SoundTest {
protected:
  void SetUp() override {
    SoundTest::SetUp();
    mFiles->mFiles["/Test/press.wav"] = squareWav(0.03f, 0.5f);
    // The list holds a single sound, so whatever soundHeard picks up in these tests is the button
    // press.
    ASSERT_TRUE(
        initWith("<SoundList><Group id=\"140\"><Sound filename=\"/Test/press.wav\"/></Group>"
                 "</SoundList>"));
    // The dictionary and the level name are static and shared by the whole process. Both are
    // copied before the first change and put back in TearDown.
    mSavedTexts = Orvane::TextManager::mDictionary;
    mSavedLevel = Zelvo::GameSettings::currentLevelName;
    std::map<std::string, std::string>& texts = Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC];
    texts["WEIBO_SHARE"] = "Share this level";
    texts["WEIBO_DONT_EMPTY"] = "Say something first";
    texts["OK"] = "OK";
    texts["LEVEL_BASIN"] = "Basin";
    Zelvo::GameSettings::currentLevelName = "LEVEL_BASIN";
  }
  void TearDown() override {
    // The dialog goes first, while the texts and the sound system it was built with are still in
    // place.
    mView.reset();
    Orvane::TextManager::mDictionary = mSavedTexts;
    Zelvo::GameSettings::currentLevelName = mSavedLevel;
    SoundTest::TearDown();
  }

  // Also resizes the shared window to the device's full screen, so calling it for another device
  // affects a dialog that is already shown. The pointers lead to fixture members, which must
  // outlive the dialog.
  WBSendView::Context context(const DeviceRow& device) {
    mWindow.setFrame(ViewRect{0, 0, device.applicationFrame.width, device.screenHeight});
    WBSendView::Context made;
    made.service = &mService;
    made.redirectURI = "zelvo://microblog";
    made.alerts = &mAlerts;
    made.keyWindow = &mWindow;
    made.windows = {&mWindow};
    made.applicationFrame = device.applicationFrame;
    made.screenHeight = device.screenHeight;
    made.deviceModel = device.model;
    // Reads mStatusBar at each call and not once, so a test turns the device by assigning the
    // member before it shows the dialog or posts the notification.
    made.statusBarOrientation = [this] { return mStatusBar; };
    // The rotation lasts 0.4 seconds, which is why the orientation tests run 0.5 seconds of frames
    // before they look at the result.
    made.statusBarRotationSeconds = 0.4;
    return made;
  }

  // Replaces the dialog held in mView, so a reference from an earlier call may dangle afterwards.
  // A window also holds the views added to it, so tests that loop hide the old dialog first, or
  // the next one would join it there.
  WBSendView& make(const DeviceRow& device = kPhone, const std::string& text = "I dig %s",
                   const CapturedImage* image = nullptr) {
    mView =
        WBSendView::create(context(device), "0123456789", "0123456789abcdef0123456789abcdef", text, image);
    // Set only after create has returned, so the delegate's lines in the log begin with show.
    mView->delegate = &mDelegate;
    return *mView;
  }

  // Runs the window's animations for seconds of frames.
  void run(double seconds) {
    // Ticks whole frames until at least the given time has passed, so the last frame may run
    // slightly over it.
    for (double t = 0; t < seconds; t += 1.0 / 60) mWindow.tick(1.0 / 60);
  }

  // Presses or lifts one finger at the middle of the view. The point is taken in the view's own
  // coordinates and converted to the window's, so it also lands on controls that are turned, such
  // as the picture button. Down and up carry the same id, 1, which lets the window match them.
  void finger(bool down, const View& on) {
    const ZelvoPlatform::ViewPoint at = on.convertToWindow({on.frame().width / 2, on.frame().height / 2});
    const ZelvoPlatform::TouchPoint touch{0, 1, at.x, at.y, at.x, at.y};
    if (down)
      EXPECT_TRUE(mWindow.touchesBegan(&touch, 1));
    else
      EXPECT_TRUE(mWindow.touchesEnded(&touch, 1));
  }

  // Renders the next 0.1 seconds of output and looks for a sample above the threshold;
  // firstAudible reaches the end of the buffer when there is none. Rendering moves the playback
  // on, so a second call hears only what follows and can answer differently.
  bool soundHeard() {
    const std::vector<float> out = play(0.1f);
    return firstAudible(out, 0.05f) < out.size();
  }

  // The client made most recently, which belongs to the dialog from the last make. It dereferences
  // the pointer, so a dialog must have been created.
  ZelvoPlatform::RecordingMicroblogClient& client() { return *mService.lastClient(); }
  // Keeps the log's order and drops the rest. An empty result means that nothing with this prefix
  // was logged since the last clear.
  std::vector<std::string> linesStarting(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : mLog)
      if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
    return lines;
  }

  // Comes before the recorders and the delegate, which are initialised with it.
  CallLog mLog;
  ZelvoPlatform::RecordingMicroblogService mService{mLog};
  ZelvoPlatform::RecordingAlertPresenter mAlerts{mLog};
  RecordingSendViewDelegate mDelegate{mLog};
  ViewWindow mWindow{ViewRect{0, 0, 320, 480}};
  int mStatusBar = WBSendView::IO_Portrait;
  // Declared after the window, the service and the delegate, so it is destroyed before them.
  std::shared_ptr<WBSendView> mView;

private:
  std::map<Orvane::Language, std::map<std::string, std::string>> mSavedTexts;
  std::string mSavedLevel;
};

// The counter shows 140 minus the text's weight rounded up. Latin and other two-byte letters weigh
// a half, CJK characters and emoji one. The mixed row weighs 1 + 0.5 + 0.5 + 1 + 0.5 = 3.5,
// rounded up to 4, which leaves 136.
TEST_F(SendViewTest, CounterWeighsEachUnitAndGatesSend) {
  struct Case {
    const char* name;
    std::string text;
    int left;
  };
  const std::string cjk = "\xe6\x8c\x96";        // U+6316, three bytes
  const std::string emoji = "\xf0\x9f\x98\x80";  // U+1F600, two UTF-16 units
  const Case cases[] = {
      {"140 CJK", repeat(cjk, 140), 0},
      {"141 CJK", repeat(cjk, 141), -1},
      {"280 Latin", repeat("a", 280), 0},
      {"281 Latin rounds up", repeat("a", 281), -1},
      {"empty", "", 140},
      {"one Latin letter rounds up", "a", 139},
      {"two-byte letters weigh a half", repeat("\xc3\xa9", 4), 138},
      {"an emoji weighs 1", emoji, 139},
      {"140 emoji", repeat(emoji, 140), 0},
      {"mixed halves and wholes round up", cjk + "ab" + cjk + "c", 136},
  };
  WBSendView& view = make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.contentTextView->setText(c.text);
    EXPECT_EQ(view.wordCountLabel->text, std::to_string(c.left));
    // Exactly 0 left is still within the limit: 280 Latin letters can be sent, while 281 weigh
    // 140.5, count as 141 and show -1.
    const bool over = c.left < 0;
    EXPECT_FLOAT_EQ(view.wordCountLabel->textColor.r, over ? 1.0f : 1 / 3.0f);
    EXPECT_FLOAT_EQ(view.wordCountLabel->textColor.g, over ? 0.0f : 1 / 3.0f);
    // An empty text leaves the button enabled too. It is the send action that refuses it, with an
    // alert, as ButtonActions shows.
    EXPECT_EQ(view.sendButton->enabled(), !over);
    EXPECT_FLOAT_EQ(view.sendButton->currentTitleColor().g, over ? 0.5f : 1.0f);
  }
}

// Typed characters come through the window to the first responder, a different way in from
// setText, and must update the same counter. The limit gates sending, not typing.
TEST_F(SendViewTest, TypingPastTheLimitIsKeptAndCounted) {
  WBSendView& view = make();
  view.show(false);
  // 279 letters weigh 139.5 and already count as 140, so the next letter leaves the counter at 0.
  // Two more make 282, a weight of 141 and so -1, and two backspaces return to 280.
  view.contentTextView->setText(repeat("a", 279));
  ASSERT_TRUE(view.contentTextView->becomeFirstResponder());
  mWindow.textInput("a");
  EXPECT_EQ(view.wordCountLabel->text, "0");
  mWindow.textInput("bc");
  EXPECT_EQ(view.contentTextView->text().size(), 282u);
  EXPECT_EQ(view.wordCountLabel->text, "-1");
  EXPECT_FALSE(view.sendButton->enabled());
  mWindow.backspace();
  mWindow.backspace();
  EXPECT_EQ(view.wordCountLabel->text, "0");
  EXPECT_TRUE(view.sendButton->enabled());
}

// The level name is put in as plain text, not through a printf-style formatter. Other directives
// are left as they are, a second %s stays, and signs inside the name are not read again.
TEST_F(SendViewTest, PrefilledTextPutsTheLevelNameForTheFirstPlaceholderOnly) {
  struct Case {
    const char* name;
    const char* format;
    const char* levelKey;
    const char* text;
  };
  const Case cases[] = {
      {"one placeholder", "I dig %s!", "LEVEL_BASIN", "I dig Basin!"},
      {"no directive", "Dig with me", "LEVEL_BASIN", "Dig with me"},
      {"two placeholders", "%s and %s", "LEVEL_BASIN", "Basin and %s"},
      {"other directives stay", "%d%% %n %s %x", "LEVEL_BASIN", "%d%% %n Basin %x"},
      {"a name with signs is not read", "On %s now", "LEVEL_SIGNS", "On 100% %s now"},
      {"no level name", "On %s now", "", "On  now"},
      {"a level name with no text", "On %s now", "LEVEL_UNKNOWN", "On LEVEL_UNKNOWN*S* now"},
  };
  // Added to the live dictionary after SetUp saved its copy, so TearDown removes it along with the
  // other texts.
  Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC]["LEVEL_SIGNS"] = "100% %s";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to be set before make, because the text is filled in when the dialog is created.
    Zelvo::GameSettings::currentLevelName = c.levelKey;
    EXPECT_EQ(make(kPhone, c.format).contentTextView->text(), c.text);
  }
}

// The limit counts bytes, and a character that would cross it is left out whole. With 497 letters
// and a three-byte character the text has 500 bytes, so it ends at 497; 200 CJK characters have
// 600 bytes, of which 166 characters, or 498 bytes, fit.
TEST_F(SendViewTest, PrefilledTextIsCutAt499BytesOnACharacterBoundary) {
  struct Case {
    const char* name;
    std::string format;
    std::string levelName;
    size_t bytes;
  };
  const std::string cjk = "\xe6\x8c\x96";
  const std::string emoji = "\xf0\x9f\x98\x80";
  const Case cases[] = {
      {"fits exactly", repeat("a", 497) + "%s", "bc", 499},
      {"Latin is cut at 499", repeat("a", 600) + "%s", "", 499},
      {"three-byte character across the cut", repeat("a", 497) + "%s", cjk, 497},
      {"two-byte character across the cut", repeat("a", 498) + "%s", "\xc3\xa9", 498},
      {"emoji across the cut", repeat("a", 496) + "%s", emoji, 496},
      {"CJK all the way", "%s", repeat(cjk, 200), 498},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = WBSendView::prefilledText(c.format, c.levelName);
    EXPECT_EQ(text.size(), c.bytes);
    // Rebuilds the uncut text by dropping the last two bytes of the format and adding the name.
    // This works only while each row's format ends in %s.
    const std::string whole = c.format.substr(0, c.format.size() - 2) + c.levelName;
    EXPECT_EQ(whole.compare(0, text.size(), text), 0) << "the kept bytes are the text's first ones";
    // One more Latin letter adds a half, and the rounded length grows only if the weight was whole
    // before. In these rows that matches an even byte count: 498 letters weigh 249, and one more
    // gives 249.5, counted as 250, while 497 letters weigh 248.5 and one more gives 249, the
    // length already counted.
    EXPECT_EQ(WBSendView::textLength(text + "a"),
              WBSendView::textLength(text) + (text.size() % 2 == 0 ? 1 : 0))
        << "no stray continuation byte is left at the end";
  }
}

// A picture wider than it is high gets a width of 120, the others a height of 80, and the other
// side keeps the proportions: 400x300 becomes 120x90, 300x400 becomes 60x80. The thumbnail is
// centred on (144, 260) in the panel, so 120x90 begins at (84, 215).
TEST_F(SendViewTest, PictureBecomesAThumbnailAtTheBuildPlace) {
  struct Case {
    int width, height;
    float thumbWidth, thumbHeight;
  };
  const Case cases[] = {{400, 300, 120, 90}, {300, 400, 60, 80}, {200, 200, 80, 80}, {640, 320, 120, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const CapturedImage picture = capture(c.width, c.height);
    WBSendView& view = make(kPhone, "%s", &picture);
    ASSERT_NE(view.contentImageView, nullptr);
    expectFrame(*view.contentImageView,
                ViewRect{144 - c.thumbWidth / 2, 260 - c.thumbHeight / 2, c.thumbWidth, c.thumbHeight},
                "thumb");
    // Being a child of the panel, the thumbnail moves and scales with it.
    EXPECT_EQ(view.contentImageView->superview(), view.panelView.get());
    EXPECT_FLOAT_EQ(view.contentImageView->borderWidth, 5);
    // Compares the pointers, not the bytes: the dialog shares the caller's buffer and makes no
    // copy.
    EXPECT_EQ(view.contentImage.pixels, picture.pixels);
  }
}

TEST_F(SendViewTest, NoPictureOrAnEmptyCaptureAttachesNothing) {
  CapturedImage zeroSize = capture(4, 4);
  // Leaves the 64 bytes in place, so this capture counts as empty because of its width and not for
  // want of pixels.
  zeroSize.width = 0;
  const CapturedImage failed;
  // A braced list needs one element type, so the null pointer and the address of the non-const
  // image are cast to the type that the second entry has.
  for (const CapturedImage* picture :
       {static_cast<const CapturedImage*>(nullptr), &failed, static_cast<const CapturedImage*>(&zeroSize)}) {
    WBSendView& view = make(kPhone, "%s", picture);
    EXPECT_EQ(view.contentImageView, nullptr);
    EXPECT_TRUE(view.contentImage.empty());
    view.show(false);
    Button& send = *view.sendButton;
    view.onSendButtonTouched(send);
    // The log runs on through all three rounds, so only the last send line belongs to this one.
    // The text is "Basin" because the format is just %s.
    EXPECT_EQ(linesStarting(client().name() + " send").back(), client().name() + " send Basin | image none");
    view.hide(false);
  }
}

// Each row lists the frames expected for one device. Both portrait orientations must give the same
// frames, since turning upside down rotates the whole dialog and leaves its children where they
// are.
TEST_F(SendViewTest, PortraitLayoutPlacesTheControlsForTheDevice) {
  struct Row {
    DeviceRow device;
    ViewRect textView, picture, counter;
    float counterFont;
    ViewRect clearText, send, textFrame, close, actor;
    bool actorHidden;
    ViewRect counterFrame;
  };
  const Row rows[] = {
      {kPhone,
       {112, 33, 172, 137},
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
      {kPhone568,
       {119, 104, 168, 123},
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
      {kTablet,
       {281, 223, 393, 316},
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
  // Its size does not matter to the frames below, because the layout replaces the proportional
  // thumbnail with a fixed frame for the device.
  const CapturedImage picture = capture(40, 30);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.device.name);
    for (int orientation : {WBSendView::IO_Portrait, WBSendView::IO_PortraitUpsideDown}) {
      WBSendView& view = make(row.device, "%s", &picture);
      view.sizeToFitOrientation(orientation);
      expectFrame(*view.contentTextView, row.textView, "text view");
      expectFrame(*view.contentImageView, row.picture, "picture");
      // The button has the same frame and turn as the picture, so a finger on the visible picture
      // also hits the button.
      expectFrame(*view.imageButton, row.picture, "picture button");
      EXPECT_FLOAT_EQ(view.contentImageView->transform().rotation, kPictureTurn);
      EXPECT_FLOAT_EQ(view.imageButton->transform().rotation, kPictureTurn);
      expectFrame(*view.wordCountLabel, row.counter, "counter");
      EXPECT_FLOAT_EQ(view.wordCountLabel->font.size, row.counterFont);
      expectFrame(*view.clearTextButton, row.clearText, "clear text");
      expectFrame(*view.sendButton, row.send, "send");
      expectFrame(*view.contentTextBGView, row.textFrame, "text frame");
      expectFrame(*view.closeButton, row.close, "close");
      expectFrame(*view.actorKIVImgView, row.actor, "character");
      EXPECT_EQ(view.actorKIVImgView->hidden(), row.actorHidden);
      expectFrame(*view.wordCountImgView, row.counterFrame, "counter frame");
      const ViewRect& app = row.device.applicationFrame;
      // The panel fills the application frame but begins at (0, 0), as it is placed in the
      // dialog's coordinates and not in the window's.
      expectFrame(*view.panelView, ViewRect{0, 0, app.width, app.height}, "panel");
      expectFrame(*view.panelImageView, ViewRect{0, 0, app.width, app.height}, "panel art");
      // The dialog is centred in the application frame, not in the screen. On the 480-point phone
      // that is (160, 20 + 230 = 250). Half sizes are rounded up, which makes no difference for
      // the even sizes in these rows.
      EXPECT_FLOAT_EQ(view.center().x, app.x + std::ceil(app.width / 2));
      EXPECT_FLOAT_EQ(view.center().y, app.y + std::ceil(app.height / 2));
      EXPECT_FLOAT_EQ(view.transform().rotation, orientation == WBSendView::IO_Portrait ? 0 : -kPi);
      EXPECT_EQ(view.previousOrientation, orientation);
    }
  }
}

// A fresh dialog goes straight to landscape, so its children must still have the frames they were
// built with. Only the dialog's turn, its centre and the remembered orientation are set.
TEST_F(SendViewTest, LandscapeTurnsTheViewAndMovesNothingElse) {
  struct Case {
    int orientation;
    float turn;
  };
  for (const Case& c :
       {Case{WBSendView::IO_LandscapeRight, kPi / 2}, Case{WBSendView::IO_LandscapeLeft, -kPi / 2}}) {
    SCOPED_TRACE(c.orientation);
    WBSendView& view = make(kPhone);
    view.sizeToFitOrientation(c.orientation);
    EXPECT_FLOAT_EQ(view.transform().rotation, c.turn);
    EXPECT_FLOAT_EQ(view.center().x, 160);
    EXPECT_FLOAT_EQ(view.center().y, 250);
    expectFrame(*view.panelView, ViewRect{16, 73, 288, 335}, "panel as built");
    expectFrame(*view.contentTextView, ViewRect{13, 60, 262, 150}, "text view as built");
    EXPECT_EQ(view.previousOrientation, c.orientation);
  }
}

TEST_F(SendViewTest, RotatesOnlyToANewOrientationOfOneToFour) {
  WBSendView& view = make();
  // Makes portrait, which is 1, the current orientation. It is then refused as no change, while 0,
  // 5 and -1 are refused as outside the range.
  view.sizeToFitOrientation(WBSendView::IO_Portrait);
  const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true},  {3, true},
                                        {4, true},  {5, false}, {-1, false}};
  for (const auto& c : cases) EXPECT_EQ(view.shouldRotateToOrientation(c.first), c.second) << c.first;
}

// The remembered orientation decides whether a notification leads to a layout. The test undoes the
// rotation by hand, so a second layout would be visible as the view turning again.
TEST_F(SendViewTest, ARepeatedOrientationLaysOutOnce) {
  WBSendView& view = make();
  view.show(false);
  mStatusBar = WBSendView::IO_LandscapeRight;
  mWindow.post(ViewWindow::N_DeviceOrientationDidChange);
  run(0.5);
  EXPECT_FLOAT_EQ(view.transform().rotation, kPi / 2);
  EXPECT_EQ(view.previousOrientation, WBSendView::IO_LandscapeRight);
  // A layout would turn the view back; the same orientation again must not lay out.
  view.setTransform(ZelvoPlatform::ViewTransform());
  mWindow.post(ViewWindow::N_DeviceOrientationDidChange);
  run(0.5);
  EXPECT_FLOAT_EQ(view.transform().rotation, 0);
  // A value outside 1 to 4 must leave the remembered orientation alone, or the next real change
  // would be compared with 7.
  mStatusBar = 7;
  mWindow.post(ViewWindow::N_DeviceOrientationDidChange);
  run(0.5);
  EXPECT_EQ(view.previousOrientation, WBSendView::IO_LandscapeRight);
  mStatusBar = WBSendView::IO_Portrait;
  mWindow.post(ViewWindow::N_DeviceOrientationDidChange);
  run(0.5);
  EXPECT_FLOAT_EQ(view.transform().rotation, 0);
  expectFrame(*view.panelView, ViewRect{0, 0, 320, 460}, "portrait again");
}

// Each sounding button must be heard twice, once when pressed and once when its action runs on
// release. The picture button stays silent both times.
TEST_F(SendViewTest, EachButtonSoundsOnTheWayDownAndAgainInItsAction) {
  struct Case {
    const char* name;
    // A pointer to a member and not to a button, because each round makes a new dialog and the
    // button has to be looked up in that one.
    std::shared_ptr<Button> WBSendView::*button;
    bool sounds;
  };
  const Case cases[] = {{"close", &WBSendView::closeButton, true},
                        {"send", &WBSendView::sendButton, true},
                        {"clear text", &WBSendView::clearTextButton, true},
                        {"picture", &WBSendView::imageButton, false}};
  const CapturedImage picture = capture(40, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WBSendView& view = make(kPhone, "%s", &picture);
    view.show(false);
    const Button& pressed = *(view.*c.button);
    EXPECT_FALSE(soundHeard());
    finger(true, pressed);
    EXPECT_EQ(soundHeard(), c.sounds) << "pressed down";
    // Shows that the press has died away. Without this check its tail could pass for the sound of
    // the release.
    EXPECT_FALSE(soundHeard()) << "the press sound is short";
    finger(false, pressed);
    EXPECT_EQ(soundHeard(), c.sounds) << "released inside";
    view.hide(false);
    // A release may have started an animation, such as the closing one, so the frames run on
    // before the next dialog is made.
    run(0.4);
  }
}

// One dialog goes through the actions in order, and each step builds on the last: clearing the
// text is what makes the second send an empty one.
TEST_F(SendViewTest, ButtonActions) {
  const CapturedImage picture = capture(40, 30);
  WBSendView& view = make(kPhone, "%s", &picture);
  view.show(false);
  const std::string mb = client().name();
  finger(true, *view.sendButton);
  finger(false, *view.sendButton);
  EXPECT_EQ(linesStarting(mb + " send"), std::vector<std::string>{mb + " send Basin | image 40x30"});

  finger(true, *view.clearTextButton);
  finger(false, *view.clearTextButton);
  EXPECT_EQ(view.contentTextView->text(), "");
  EXPECT_EQ(view.wordCountLabel->text, "140");

  finger(true, *view.sendButton);
  finger(false, *view.sendButton);
  // Still the one line from the first press, so the second press reached no client and led to the
  // alert instead.
  EXPECT_EQ(linesStarting(mb + " send").size(), 1u) << "an empty text is not sent";
  EXPECT_EQ(linesStarting("alert"),
            std::vector<std::string>{"alert Share this level | Say something first | OK"});

  view.contentTextView->setText("text alone");
  // Takes the picture out of the post but leaves its view in place, so the next send reports no
  // image while contentImageView is still there.
  view.onClearImageButtonTouched(nullptr);
  view.onSendButtonTouched(*view.sendButton);
  EXPECT_EQ(linesStarting(mb + " send").back(), mb + " send text alone | image none");
  EXPECT_NE(view.contentImageView, nullptr) << "the picture stays on screen";

  finger(true, *view.closeButton);
  finger(false, *view.closeButton);
  // Closing by the button is animated, so the dialog leaves the window only after these frames
  // have run.
  run(0.4);
  EXPECT_TRUE(mWindow.empty());
}

// The post goes through the dialog's own client, which shares the view controller's login; a
// capture it holds survives whoever made it letting go.
TEST_F(SendViewTest, SendPostsThroughItsOwnClientAndKeepsThePicture) {
  CapturedImage picture = capture(20, 10);
  // A copy of the bytes themselves, since the test is about to give up its share of the buffer.
  const std::vector<uint8_t> bytes = *picture.pixels;
  WBSendView& view = make(kPhone, "Look: %s", &picture);
  // Drops the test's reference, which leaves the dialog to keep the pixels alive until the send
  // below.
  picture = CapturedImage();
  ASSERT_EQ(mService.clients().size(), 1u);
  EXPECT_EQ(client().delegate(), &view);
  EXPECT_EQ(mService.mLastKey, "0123456789");
  EXPECT_EQ(linesStarting(client().name() + " setRedirectURI"),
            std::vector<std::string>{client().name() + " setRedirectURI zelvo://microblog"});
  view.show(false);
  view.onSendButtonTouched(*view.sendButton);
  ASSERT_FALSE(client().mLastImage.empty());
  EXPECT_EQ(*client().mLastImage.pixels, bytes);
  EXPECT_EQ(linesStarting(client().name() + " send").back(),
            client().name() + " send Look: Basin | image 20x10");
}

TEST_F(SendViewTest, TheClientsOutcomesReachTheDelegate) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as lambdas that capture nothing convert to it.
    void (*report)(ZelvoPlatform::RecordingMicroblogClient&);
    const char* heard;
  };
  const Case cases[] = {
      {"sent", [](ZelvoPlatform::RecordingMicroblogClient& c) { c.completePost(); }, "didFinishSending"},
      {"failed", [](ZelvoPlatform::RecordingMicroblogClient& c) { c.failPost("timeout"); },
       "didFail timeout"},
      {"not authorised", [](ZelvoPlatform::RecordingMicroblogClient& c) { c.refuseAsNotAuthorized(); },
       "notAuthorized"},
      {"expired", [](ZelvoPlatform::RecordingMicroblogClient& c) { c.expireAuthorization(); },
       "authorizeExpired"},
      {"a login report is not the dialog's",
       [](ZelvoPlatform::RecordingMicroblogClient& c) { c.completeLogin(); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make().show(false);
    // show has already logged willAppear and didAppear, and these would otherwise count as answers
    // to the report.
    mLog.clear();
    c.report(client());
    const std::vector<std::string> heard = linesStarting("delegate");
    // A null entry means that the delegate must hear nothing: the client can also report logins,
    // and the dialog does not pass those on.
    if (c.heard == nullptr) {
      EXPECT_TRUE(heard.empty());
    } else {
      EXPECT_EQ(heard, std::vector<std::string>{std::string("delegate ") + c.heard + " (in window)"});
    }
    mView->hide(false);
  }
}

// Both ways give the same four callbacks in the same order. Animated, didAppear and didDisappear
// wait for the end of the animation; otherwise they come before show or hide returns.
TEST_F(SendViewTest, ShowAndHideTellTheDelegateInOrderAndLeaveTheWindow) {
  for (bool animated : {false, true}) {
    SCOPED_TRACE(animated ? "animated" : "at once");
    mLog.clear();
    WBSendView& view = make();
    view.show(animated);
    ASSERT_EQ(mWindow.subviews().size(), 1u);
    EXPECT_EQ(mWindow.subviews()[0].get(), &view);
    if (animated) {
      EXPECT_EQ(linesStarting("delegate"), std::vector<std::string>{"delegate willAppear (in window)"});
      // The presented values are those on screen during the animation, so the panel starts small
      // and clear. The plain alpha and transform read after the loop must have arrived at their
      // final values.
      EXPECT_FLOAT_EQ(view.panelView->presentedTransform().scaleX, 0.3f);
      EXPECT_FLOAT_EQ(view.panelView->presentedAlpha(), 0);
      // The panel pops past its size, falls short of it, then settles.
      float largest = 0, smallestAfter = 2;
      // Forty frames are two thirds of a second, enough for the whole pop, as didAppear is
      // expected right after the loop.
      for (int frame = 0; frame < 40; ++frame) {
        mWindow.tick(1.0 / 60);
        const float scale = view.panelView->presentedTransform().scaleX;
        largest = std::max(largest, scale);
        // The smallest scale counts only once the panel has passed 1.05. Otherwise the opening 0.3
        // would be taken for the dip to 0.9.
        if (largest > 1.05f) smallestAfter = std::min(smallestAfter, scale);
      }
      // Sampling once a frame can miss the exact peak, hence the tolerance of 0.02.
      EXPECT_NEAR(largest, 1.1f, 0.02f);
      EXPECT_NEAR(smallestAfter, 0.9f, 0.02f);
    }
    EXPECT_EQ(linesStarting("delegate"), (std::vector<std::string>{"delegate willAppear (in window)",
                                                                   "delegate didAppear (in window)"}));
    EXPECT_FLOAT_EQ(view.panelView->alpha(), 1);
    EXPECT_FLOAT_EQ(view.panelView->transform().scaleX, 1);
    EXPECT_FLOAT_EQ(view.backgroundColor().a, 0.6f);
    mLog.clear();
    view.hide(animated);
    if (animated) {
      // A second hide while the first is running must change nothing, so willDisappear is still
      // logged just once.
      view.hide(true);
      EXPECT_EQ(linesStarting("delegate"), std::vector<std::string>{"delegate willDisappear (in window)"});
      run(0.4);
    }
    EXPECT_EQ(linesStarting("delegate"), (std::vector<std::string>{"delegate willDisappear (in window)",
                                                                   "delegate didDisappear (out)"}));
    // The view can still be read after this, because mView keeps it alive outside the window.
    EXPECT_TRUE(mWindow.empty());
    mStatusBar = WBSendView::IO_LandscapeLeft;
    mWindow.post(ViewWindow::N_DeviceOrientationDidChange);
    EXPECT_NE(view.previousOrientation, WBSendView::IO_LandscapeLeft) << "no longer observing";
    // Back to upright, so that the animated round starts from the same orientation as the first.
    mStatusBar = WBSendView::IO_Portrait;
  }
}

// The key window is preferred, and the first of the list serves when there is none. In the second
// half the key window is not the first in the list, so the two rules give different answers.
TEST_F(SendViewTest, ShowsInTheKeyWindowElseTheFirst) {
  ViewWindow other(ViewRect{0, 0, 320, 480});
  WBSendView::Context noKey = context(kPhone);
  noKey.keyWindow = nullptr;
  noKey.windows = {&mWindow, &other};
  mView = WBSendView::create(noKey, "k", "s", "%s", nullptr);
  mView->show(false);
  EXPECT_EQ(mView->window(), &mWindow);
  mView->hide(false);
  noKey.keyWindow = &other;
  mView = WBSendView::create(noKey, "k", "s", "%s", nullptr);
  mView->show(false);
  EXPECT_EQ(mView->window(), &other);
  // The local window is destroyed at the end of this test while mView lives until TearDown, so the
  // dialog has to leave it here.
  mView->hide(false);
}

// What happens when the keyboard goes depends on the device and the orientation. On a phone in
// portrait the panel grows, on a phone in landscape the controls get fixed frames, and on a tablet
// the panel and the text view stay.
TEST_F(SendViewTest, KeyboardHideMovesThePhonesControls) {
  struct Case {
    const char* name;
    DeviceRow device;
    int orientation;
  };
  const Case cases[] = {{"phone portrait", kPhone, WBSendView::IO_Portrait},
                        {"phone568 upside down", kPhone568, WBSendView::IO_PortraitUpsideDown},
                        {"phone landscape", kPhone, WBSendView::IO_LandscapeRight},
                        {"tablet portrait", kTablet, WBSendView::IO_Portrait},
                        {"tablet landscape", kTablet, WBSendView::IO_LandscapeLeft}};
  const CapturedImage picture = capture(40, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before show, which lays the dialog out for the orientation it finds. The frames read
    // next are the starting point for the comparison.
    mStatusBar = c.orientation;
    WBSendView& view = make(c.device, "%s", &picture);
    view.show(false);
    const ViewRect panel = view.panelView->frame();
    const ViewRect textView = view.contentTextView->frame();
    // Comparing with a std::string checks the characters; two const char pointers would be
    // compared by address.
    const bool tablet = c.device.model == std::string("iPad");
    // Relies on both landscape values being larger than both portrait ones.
    const bool landscape = c.orientation >= WBSendView::IO_LandscapeRight;
    for (int hides = 1; hides <= 2; ++hides) {
      ASSERT_TRUE(view.contentTextView->becomeFirstResponder());
      ASSERT_TRUE(view.contentTextView->resignFirstResponder());
      run(0.4);
      // The growth adds up: each hide moves the panel's top up by 51 and makes it 102 higher, so
      // its middle stays put. On the 480-point phone it goes from y 0, height 460 to -51, 562 and
      // then to -102, 664.
      const float lift = tablet || landscape ? 0 : 51.0f * hides;
      expectFrame(*view.panelView, ViewRect{panel.x, panel.y - lift, panel.width, panel.height + 2 * lift},
                  "panel");
      if (tablet || !landscape) {
        expectFrame(*view.contentTextView, textView, "text view stays");
        continue;
      }
      // Unlike the portrait growth these frames are absolute, so the second hide must give the
      // same values as the first.
      expectFrame(*view.contentTextView, ViewRect{13, 50, 422, 110}, "text view");
      EXPECT_FLOAT_EQ(view.contentImageView->center().x, 224);
      EXPECT_FLOAT_EQ(view.contentImageView->center().y, 215);
      expectFrame(*view.wordCountLabel, ViewRect{314, 160, 30, 30}, "counter");
      expectFrame(*view.clearTextButton, ViewRect{344, 161, 30, 30}, "clear text");
    }
    view.hide(false);
  }
}

// The same button enlarges the picture and shrinks it again, with isImageShowing telling which
// comes next. Enlarging also takes the focus from the text view, unless that view claims touches
// for itself through exclusiveTouch.
TEST_F(SendViewTest, PictureButtonEnlargesAndShrinksThePicture) {
  const CapturedImage picture = capture(40, 30);
  for (bool exclusive : {false, true}) {
    SCOPED_TRACE(exclusive ? "text view takes touches alone" : "shared touches");
    WBSendView& view = make(kPhone568, "%s", &picture);
    view.show(false);
    view.contentTextView->exclusiveTouch = exclusive;
    // The text view needs the focus first, or the check that it loses or keeps it would say
    // nothing.
    ASSERT_TRUE(view.contentTextView->becomeFirstResponder());
    view.onImageButtonTouched(*view.imageButton);
    EXPECT_TRUE(view.isImageShowing);
    for (const View* shown : {static_cast<const View*>(view.contentImageView.get()),
                              static_cast<const View*>(view.imageButton.get())}) {
      expectFrame(*shown, ViewRect{0, 0, 320, 548}, "full screen");
      EXPECT_FLOAT_EQ(shown->transform().rotation, 0);
    }
    EXPECT_EQ(view.contentTextView->isFirstResponder(), exclusive);
    if (!exclusive) {
      // Losing the focus hides the keyboard. After its animation the dialog and the panel must
      // fill the same full-screen frame, and the panel must not show the 51-point growth that a
      // keyboard hide brings in portrait.
      run(0.4);
      expectFrame(view, ViewRect{0, 0, 320, 548}, "send view");
      expectFrame(*view.panelView, ViewRect{0, 0, 320, 548}, "panel");
    }
    view.onImageButtonTouched(*view.imageButton);
    EXPECT_FALSE(view.isImageShowing);
    // Back to the frame that the portrait layout gives this phone, not to the proportional 120x90
    // thumbnail it was built with.
    expectFrame(*view.contentImageView, ViewRect{10, 74, 87, 116}, "thumbnail again");
    expectFrame(*view.imageButton, ViewRect{10, 74, 87, 116}, "button with it");
    EXPECT_FLOAT_EQ(view.contentImageView->transform().rotation, kPictureTurn);
    EXPECT_FLOAT_EQ(view.imageButton->transform().rotation, kPictureTurn);
    view.hide(false);
  }
}

}  // namespace ZelvoTest
