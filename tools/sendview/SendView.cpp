// Builds the microblog post dialog headless over a picture that looks like a capture of a level
// (or a given PNG), as the view controller shows it, plays the typing, presses, keyboard hides and
// rotations of the command line through the view window, prints every control's frame, the count,
// its colour and Send's state, and writes the window as a PNG.
#include <GLES/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "settings/GameSettings.h"
#include "Graphics/FontManager.h"
#include "IO/FH_ZipFileSystem.h"
#include "IO/FileManager.h"
#include "Text/TextManager.h"
#include "ToolOptions.h"
#include "gl/HeadlessContext.h"
#include "gl/Image.h"
#include "services/RecordingAlertPresenter.h"
#include "services/RecordingMicroblogService.h"
#include "shell/GLView.h"
#include "shell/WBSendView.h"

namespace {

using ZelvoPlatform::Button;
using ZelvoPlatform::View;
using ZelvoPlatform::ViewRect;
using ZelvoPlatform::WBSendView;

// Printed as an argument of printf, not as its format, because the text itself contains a %s that
// has to come out as it stands.
const char* const kUsage =
    "usage: zelvo_sendview [--device phone|phone568|tablet] [--orientation N] [--picture PNG]\n"
    "                      [--text FORMAT] [--level KEY] [--type TEXT] [--press BUTTON]\n"
    "                      [--hide-keyboard] [--rotate N] [--png OUT] [--probe X,Y]\n"
    "                      [--content DIR]\n"
    "\n"
    "Shows the microblog post dialog headless as the view controller does: animated, in the key\n"
    "window of the device's screen (phone 320x480, phone568 320x568, tablet 768x1024 points, a\n"
    "20-point status bar), with the status bar in orientation N (1 portrait, 2 upside down, 3 and\n"
    "4 landscape; default 1). The attached picture is PNG, or else a drawn level capture; it is\n"
    "also the backdrop. The text is FORMAT (default the content's WEIBO_CONTENT) with the text of\n"
    "the level name KEY (default LP_ZELVO_1_TITLE) for its first %s.\n"
    "Then, in command-line order, each step runs followed by half a second of frames:\n"
    "  --type TEXT      focuses the text and types TEXT (UTF-8) through the window\n"
    "  --press BUTTON   a finger down and up on close, send, clear or image\n"
    "  --hide-keyboard  the text gives up the keyboard\n"
    "  --rotate N       the status bar turns to N and the device tells of it\n"
    "Prints each control's frame (x y width height, and its turn in radians when it has one), the\n"
    "count left with its colour, Send's state and what the dialog did (posts of the recording\n"
    "microblog client, alerts, the delegate's calls). --png writes the window, --probe prints\n"
    "one of its pixels (x, y in points from the top left).\n"
    "The content tree defaults to the build's; its texts, texture pack and shell art are read.\n";

// One action from the command line. The value holds the text to type, the button's name or the
// orientation as a digit, and stays empty for S_HideKeyboard.
struct Step {
  enum Kind { S_Type, S_Press, S_HideKeyboard, S_Rotate };
  Kind kind;
  std::string value;
};

// Width and height serve both as the window's size in points and as the size of the GL surface, so
// one point is one pixel in the PNG and for the probe.
struct DeviceShape {
  const char* name;
  const char* model;
  int width, height;
};

const DeviceShape kDevices[] = {
    {"phone", "iPhone", 320, 480}, {"phone568", "iPhone", 320, 568}, {"tablet", "iPad", 768, 1024}};
const float kStatusBarHeight = 20;

// The defaults stand for a run without arguments. The device points into kDevices, which lives as
// long as the program, so copying the options keeps it valid.
struct Options {
  const DeviceShape* device = &kDevices[0];
  int orientation = WBSendView::IO_Portrait;
  std::string picture;
  bool hasText = false;
  std::string text;
  std::string level = "LP_ZELVO_1_TITLE";
  std::vector<Step> steps;
  std::string png;
  bool probe = false;
  int probeX = 0, probeY = 0;
  std::string content = ZelvoBuild::kContentDir;
};

// Takes exactly one character from 1 to 4, so "12" and "" are refused; '3' - '0' gives 3. A
// refused text leaves the orientation as it was.
bool parseOrientation(const std::string& text, int& orientation) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '4') return false;
  orientation = text[0] - '0';
  return true;
}

bool parseDevice(const std::string& text, Options& options) {
  for (const DeviceShape& shape : kDevices)
    if (text == shape.name) {
      options.device = &shape;
      return true;
    }
  return false;
}

// 0 to go on, -1 after --help, otherwise the exit status.
int parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but comes last matches none of the branches below and ends in
    // the final else as a bad argument.
    const bool hasValue = i + 1 < argc;
    bool ok = true;
    if (arg == "--help") {
      std::printf("%s", kUsage);
      return -1;
    } else if (arg == "--device" && hasValue) {
      ok = parseDevice(argv[++i], options);
    } else if (arg == "--orientation" && hasValue) {
      ok = parseOrientation(argv[++i], options.orientation);
    } else if (arg == "--picture" && hasValue) {
      options.picture = argv[++i];
    } else if (arg == "--text" && hasValue) {
      options.hasText = true;
      options.text = argv[++i];
    } else if (arg == "--level" && hasValue) {
      options.level = argv[++i];
    } else if (arg == "--type" && hasValue) {
      options.steps.push_back({Step::S_Type, argv[++i]});
    } else if (arg == "--press" && hasValue) {
      const std::string button = argv[++i];
      // Names are checked here because Bench::press takes whatever is not close, send or clear to
      // be the image button. A wrong name is still pushed, but the return below ends the run
      // before it is played.
      ok = button == "close" || button == "send" || button == "clear" || button == "image";
      options.steps.push_back({Step::S_Press, button});
    } else if (arg == "--hide-keyboard") {
      options.steps.push_back({Step::S_HideKeyboard, std::string()});
    } else if (arg == "--rotate" && hasValue) {
      int orientation = 0;
      ok = parseOrientation(argv[++i], orientation);
      options.steps.push_back({Step::S_Rotate, std::to_string(orientation)});
    } else if (arg == "--png" && hasValue) {
      options.png = argv[++i];
    } else if (arg == "--probe" && hasValue) {
      // One range is passed for both coordinates and fits the tallest screen, 1024 points; x is
      // then held to the widest, 768. A point such as 500,600 therefore passes for a phone too,
      // and drawWindow leaves it out.
      options.probe = ZelvoTools::readWholePoint(argv[++i], 0, 1023, options.probeX, options.probeY) &&
                      options.probeX < 768;
      ok = options.probe;
    } else if (arg == "--content" && hasValue) {
      options.content = argv[++i];
    } else {
      ok = false;
    }
    if (!ok) {
      // The name was copied before the index moved on to the value, so the message shows the
      // option and not the value that was refused.
      std::fprintf(stderr, "zelvo_sendview: bad argument %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  return 0;
}

// A level as a capture shows it: sky, dug earth with a tunnel, a pool of water at its foot.
ZelvoPlatform::CapturedImage drawnCapture(int width, int height) {
  // Four bytes a pixel, rows from the top without padding. The cast comes first so that the
  // product is worked out in size_t; 320x480 takes 614400 bytes.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // In a picture 320 wide, the pixel at x 1, y 2 starts at byte (2 * 320 + 1) * 4 = 2564.
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      const float u = float(x) / width, v = float(y) / height;
      // The surface waves between 0.30 and 0.40 of the height, measured from the top.
      const float ground = 0.35f + 0.05f * std::sin(u * 12);
      // A slanting band, 0.04 of the height to either side of its middle line. Halfway across, at
      // u 0.5, the middle is 0.60 and the band runs from 0.56 to 0.64.
      const float tunnel = std::fabs(v - (0.45f + 0.3f * u)) < 0.04f ? 1 : 0;
      const bool water = v > 0.8f && std::fabs(u - 0.7f) < 0.25f;
      // Later layers paint over earlier ones: sky, then earth, then water. Tunnel pixels skip the
      // earth and so keep the sky's colour. As v stays below 1, the sky reaches at most 199 red
      // and 229 green, within a byte.
      int r = 120 + int(80 * v), g = 180 + int(50 * v), b = 240;
      if (v > ground && tunnel == 0) r = 130 - int(40 * v), g = 90 - int(30 * v), b = 50;
      if (water) r = 40, g = 110, b = 230;
      p[0] = uint8_t(r);
      p[1] = uint8_t(g);
      p[2] = uint8_t(b);
      p[3] = 255;
    }
  ZelvoPlatform::CapturedImage image;
  image.width = width;
  image.height = height;
  // The bytes are moved, not copied, into a shared constant buffer, so the backdrop and the dialog
  // can be given the same picture.
  image.pixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
  return image;
}

// Without --picture the capture is drawn at the device's size; a PNG keeps its own size. On a
// failed read the picture is left untouched.
bool loadPicture(const Options& options, ZelvoPlatform::CapturedImage& picture) {
  if (options.picture.empty()) {
    picture = drawnCapture(options.device->width, options.device->height);
    return true;
  }
  ZelvoPlatform::Image image;
  if (!ZelvoPlatform::readPNG(options.picture, image)) {
    std::fprintf(stderr, "zelvo_sendview: cannot read the picture %s\n", options.picture.c_str());
    return false;
  }
  picture.width = image.width;
  picture.height = image.height;
  picture.pixels = std::make_shared<const std::vector<uint8_t>>(std::move(image.pixels));
  return true;
}

// Tells of the dialog's life into the tool's log.
class LoggingDelegate : public ZelvoPlatform::WBSendViewDelegate {
public:
  // Keeps a reference to the log that the services are given as well, so the delegate's calls and
  // theirs stand in one list in the order they happened.
  explicit LoggingDelegate(ZelvoPlatform::CallLog& log) : mLog(log) {}
  void sendViewWillAppear(WBSendView&) override { mLog.push_back("delegate willAppear"); }
  void sendViewDidAppear(WBSendView&) override { mLog.push_back("delegate didAppear"); }
  void sendViewWillDisappear(WBSendView&) override { mLog.push_back("delegate willDisappear"); }
  void sendViewDidDisappear(WBSendView&) override { mLog.push_back("delegate didDisappear"); }

private:
  ZelvoPlatform::CallLog& mLog;
};

// The tool's application: the window, the services the dialog is given and its status bar.
class Bench {
public:
  explicit Bench(const Options& options)
      : mOptions(options),
        mService(mLog),
        mAlerts(mLog),
        mDelegate(mLog),
        mWindow(ViewRect{0, 0, float(options.device->width), float(options.device->height)}),
        mStatusBar(options.orientation) {}

  // Builds the scene from back to front: the backdrop goes into the window before the dialog.
  // After half a second of frames for the animated entrance, the result tells whether the dialog
  // hangs in this window.
  bool show(const ZelvoPlatform::CapturedImage& picture) {
    std::shared_ptr<ZelvoPlatform::ImageView> backdrop =
        std::make_shared<ZelvoPlatform::ImageView>(ZelvoPlatform::ViewImage::captured(picture));
    backdrop->setFrame(mWindow.frame());
    mWindow.addSubview(backdrop);
    WBSendView::Context context;
    context.service = &mService;
    context.alerts = &mAlerts;
    context.keyWindow = &mWindow;
    context.windows = {&mWindow};
    const float width = float(mOptions.device->width), height = float(mOptions.device->height);
    // The screen less the status bar: on phone568 this is 0, 20, 320, 548.
    context.applicationFrame = ViewRect{0, kStatusBarHeight, width, height - kStatusBarHeight};
    context.screenHeight = height;
    context.deviceModel = mOptions.device->model;
    // Handed over as a function, not a number, so each call reads mStatusBar as it is then,
    // including after a rotate step. It captures this, so the Bench has to outlive its use.
    context.statusBarOrientation = [this] { return mStatusBar; };
    // A global of the game, set before the dialog is created so that the dialog can find the
    // level's name there.
    Zelvo::GameSettings::currentLevelName = mOptions.level;
    const std::string format =
        mOptions.hasText ? mOptions.text : Orvane::TextManager::getString("WEIBO_CONTENT");
    mView = WBSendView::create(context, "tool", "tool", format, &picture);
    // Set between create and show, so that calls made while the dialog appears reach the log.
    mView->delegate = &mDelegate;
    mView->show(true);
    run();
    return mView->window() == &mWindow;
  }

  void play(const Step& step) {
    switch (step.kind) {
      case Step::S_Type:
        // Focus comes first because the text is then given to the window, not to the text view
        // directly.
        mView->contentTextView->becomeFirstResponder();
        mWindow.textInput(step.value);
        break;
      case Step::S_Press:
        press(step.value);
        break;
      case Step::S_HideKeyboard:
        mView->contentTextView->resignFirstResponder();
        break;
      case Step::S_Rotate:
        // The new orientation is stored before the notice goes out, so a view that answers by
        // asking for the status bar's orientation gets the new one. parse let through only 1 to 4,
        // so atoi meets a plain digit.
        mStatusBar = std::atoi(step.value.c_str());
        mWindow.post(ZelvoPlatform::ViewWindow::N_DeviceOrientationDidChange);
        break;
    }
    // Every step gets its half second of frames before the next one, so animations it starts can
    // move on before more input arrives.
    run();
  }

  void print() const {
    const std::pair<const char*, const View*> controls[] = {
        {"view", mView.get()},
        {"panelView", mView->panelView.get()},
        {"panelImageView", mView->panelImageView.get()},
        {"closeButton", mView->closeButton.get()},
        {"sendButton", mView->sendButton.get()},
        {"contentTextBGView", mView->contentTextBGView.get()},
        {"contentTextView", mView->contentTextView.get()},
        {"wordCountImgView", mView->wordCountImgView.get()},
        {"wordCountLabel", mView->wordCountLabel.get()},
        {"clearTextButton", mView->clearTextButton.get()},
        {"imageButton", mView->imageButton.get()},
        {"actorKIVImgView", mView->actorKIVImgView.get()},
        {"contentImageView", mView->contentImageView.get()},
    };
    for (const auto& control : controls) {
      // A control the dialog does not have gets no line at all, whereas a hidden one is printed
      // with its frame and marked.
      if (control.second == nullptr) continue;
      const ViewRect& f = control.second->frame();
      std::printf("%s: %g %g %g %g", control.first, f.x, f.y, f.width, f.height);
      if (control.second->transform().rotation != 0)
        std::printf(" turn %.7g", control.second->transform().rotation);
      std::printf("%s\n", control.second->hidden() ? " hidden" : "");
    }
    // The colour is told by its red part alone: above 0.9 counts as red, anything else as grey.
    std::printf("count: %s %s\n", mView->wordCountLabel->text.c_str(),
                mView->wordCountLabel->textColor.r > 0.9f ? "red" : "grey");
    std::printf("send: %s\n", mView->sendButton->enabled() ? "enabled" : "disabled");
    std::printf("shown: %s\n", mView->window() != nullptr ? "yes" : "no");
    // The log comes out only here, after all steps, while a press that no view took is reported at
    // once and so stands above the frames.
    for (const std::string& line : mLog) std::printf("%s\n", line.c_str());
  }

  // The probed pixel and the PNG; false when the PNG could not be written.
  bool drawWindow() {
    glViewport(0, 0, mOptions.device->width, mOptions.device->height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    mWindow.draw();
    const ZelvoPlatform::Image frame =
        ZelvoPlatform::readFramebuffer(0, 0, mOptions.device->width, mOptions.device->height);
    // The probe was parsed without regard to the device, so it is held against the real frame
    // here; a point outside prints nothing.
    if (mOptions.probe && mOptions.probeX < frame.width && mOptions.probeY < frame.height) {
      const uint8_t* p = frame.at(mOptions.probeX, mOptions.probeY);
      std::printf("pixel %d,%d: %d %d %d\n", mOptions.probeX, mOptions.probeY, p[0], p[1], p[2]);
    }
    // Without --png nothing is written and the result is true, so only a failed write counts as an
    // error.
    return mOptions.png.empty() || ZelvoPlatform::writePNG(mOptions.png, frame);
  }

private:
  void run() {
    // 30 frames of 1/60 second make the half second. The step is fixed and does not depend on the
    // clock of the machine.
    for (int frame = 0; frame < 30; ++frame) mWindow.tick(1.0 / 60);
  }

  void press(const std::string& name) {
    const Button* button = name == "close"   ? mView->closeButton.get()
                           : name == "send"  ? mView->sendButton.get()
                           : name == "clear" ? mView->clearTextButton.get()
                                             : mView->imageButton.get();
    // The middle is given in the button's own coordinates, so a button 30 by 20 is touched at 15,
    // 10. The conversion then takes in the positions of the views around it, which a frame alone
    // does not hold.
    const ZelvoPlatform::ViewPoint at = button->convertToWindow(
        ZelvoPlatform::ViewPoint{button->frame().width / 2, button->frame().height / 2});
    const ZelvoPlatform::TouchPoint finger{0, 1, at.x, at.y, at.x, at.y};
    // The finger is lifted at the same point even when no view took it, so no touch is left open
    // for the next step.
    if (!mWindow.touchesBegan(&finger, 1)) std::printf("press %s: no view took the finger\n", name.c_str());
    mWindow.touchesEnded(&finger, 1);
  }

  const Options& mOptions;
  // Declared ahead of the services and the delegate, which are constructed with it: members are
  // built in this order and destroyed in reverse.
  ZelvoPlatform::CallLog mLog;
  ZelvoPlatform::RecordingMicroblogService mService;
  ZelvoPlatform::RecordingAlertPresenter mAlerts;
  LoggingDelegate mDelegate;
  ZelvoPlatform::ViewWindow mWindow;
  int mStatusBar;
  // Last, so this reference is let go before the window, the services and the delegate whose
  // addresses the dialog was given.
  std::shared_ptr<WBSendView> mView;
};

// The content the dialog reads: the texts, the texture pack with the shell art, the views' font.
std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem> openContent(const std::string& content) {
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  files->mDefaultHandler->addBasePath(content, 1);
  std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem> pack(
      new Orvane::FileManager::FH_ZipFileSystem(content + "/Zelvo/orvtex.bin", "/Zelvo/Textures/"));
  // The file manager gets a bare pointer while the caller owns the pack, so the handler has to be
  // removed before the pack is destroyed; main does that at its end.
  files->addFileHandler(Orvane::FileManager::DEFAULT_HANDLER_PRIORITY + 1, pack.get());
  std::vector<Orvane::Language> languages{Orvane::TextManager::mCurrentLanguage};
  // Loaded before the dialog is made, since Bench::show looks up WEIBO_CONTENT when no --text is
  // given.
  Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", languages);
  Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
  fonts->mBasePath = "/Zelvo/Fonts/";
  fonts->addFont("normal", "/Zelvo/Fonts/Bloc-42.fnt");
  return pack;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int parsed = parse(argc, argv, options);
  // The -1 that follows --help becomes exit status 0; a bad argument keeps its 2.
  if (parsed != 0) return parsed < 0 ? 0 : parsed;
  ZelvoPlatform::HeadlessContext context;
  if (!context.create(options.device->width, options.device->height)) {
    std::fprintf(stderr, "zelvo_sendview: no GL context: %s\n", context.error().c_str());
    return 1;
  }
  const std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem> pack = openContent(options.content);
  ZelvoPlatform::CapturedImage picture;
  if (!loadPicture(options, picture)) return 1;
  int status = 0;
  {
    // The inner block ends the Bench, with its window and views, while the texture pack is still
    // registered and the GL context still exists.
    Bench bench(options);
    if (!bench.show(picture)) {
      std::fprintf(stderr, "zelvo_sendview: the dialog did not come into its window\n");
      status = 1;
    }
    // Steps, printout and drawing go on even if the dialog did not come up, so the output can show
    // its state; the exit status stays 1.
    for (const Step& step : options.steps) bench.play(step);
    bench.print();
    if (!bench.drawWindow()) {
      std::fprintf(stderr, "zelvo_sendview: cannot write %s\n", options.png.c_str());
      status = 1;
    }
  }
  Orvane::FileManager::getInstancePtr()->removeFileHandler(pack.get());
  context.release();
  return status;
}
