// Loads one widget layout (with its chain of base layouts) from a content tree in a headless GL
// context and prints a line per widget, or draws the widgets into a PNG.
#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "LayoutCheck.h"
#include "Containers/MemberCallback.h"
#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_ColorPicker.h"
#include "Graphics/GUI/Widget_IconList.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_MovingTextBox.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScoreCounter.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/GUI/Widget_ScrollableSet.h"
#include "Graphics/GUI/Widget_SlideWheel.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/GUI/Widget_Spinner.h"
#include "Graphics/GUI/Widget_TimedButton.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "IO/FileManager.h"
#include "ToolOptions.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "gl/HeadlessContext.h"
#include "gl/Image.h"

namespace {

const char* const kUsage =
    "usage: zelvo_layoutdump FILE [--size WxH] [--png OUT | --check] [--content DIR]\n"
    "\n"
    "Loads the layout FILE (a content path such as /Zelvo/Data/SN_Dialogue.xml) with its base\n"
    "layouts into a widget manager of the given size in points (default 320x480), headless, and\n"
    "prints one line per widget: id, type, centre, size, priority, layer, text and textures,\n"
    "and the state of the controls that have one (toggle, timed button, slider, scrollers).\n"
    "With --png the widgets are drawn at scale 1 into OUT instead. With --check it prints what\n"
    "would be broken for a player instead (visible widgets of zero area, off the screen or off\n"
    "their dialogue's panel, tappable widgets over each other, texts with no row) and exits 1 when\n"
    "anything is. The content tree defaults to\n"
    "the build's; the interface atlas, the texture pack, the English texts and the game's fonts\n"
    "are loaded from it as the game does.\n";

// The defaults hold for options the command line leaves out. An empty file means none was given,
// which parse() refuses, and an empty png means no drawing was asked for.
struct Options {
  std::string file;
  std::string png;
  std::string content = ZelvoBuild::kContentDir;
  int width = 320;
  int height = 480;
  bool check = false;
};

// 0 to go on, otherwise the exit status.
int parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but comes last fails its own branch and ends in the final else
    // as an unknown argument, with status 2.
    const bool hasValue = i + 1 < argc;
    if (arg == "--help") {
      std::printf("%s", kUsage);
      // Negative, because 0 already means go on; main() turns it into exit status 0.
      return -1;
    } else if (arg == "--size" && hasValue) {
      // The ++i steps over the value, so the loop does not take it for the layout's path, and the
      // message below then prints the value rather than the option's name.
      if (!ZelvoTools::readSize(argv[++i], 1, 4096, options.width, options.height)) {
        std::fprintf(stderr, "zelvo_layoutdump: bad size %s\n", argv[i]);
        return 2;
      }
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--png" && hasValue) {
      options.png = argv[++i];
    } else if (arg == "--content" && hasValue) {
      options.content = argv[++i];
    } else if (options.file.empty() && arg.compare(0, 2, "--") != 0) {
      // Only the first argument without a leading "--" becomes the layout; a second one falls
      // through to the error, since file is no longer empty.
      options.file = arg;
    } else {
      std::fprintf(stderr, "zelvo_layoutdump: unknown argument %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  if (!options.file.empty()) return 0;
  std::fprintf(stderr, "%s", kUsage);
  return 2;
}

// Searches the name-to-type map backwards by value, so the first name in the map's order wins if
// two share a type. The loop has to bind by reference: the returned pointer is into the map's own
// key, and a copied entry would be gone on return.
const char* typeName(unsigned type) {
  for (const auto& entry : Orvane::Widget::widgetEnumMap)
    if (static_cast<unsigned>(entry.second) == type) return entry.first.c_str();
  return "?";
}

// A missing texture still prints as "-", so the fields keep their places: a button with a picture
// but no highlight gives its file name and then "-".
std::string textureName(const Orvane::SharedPtr<Orvane::Texture>& texture) {
  return texture ? texture->getFileName() : "-";
}

// The text and the textures a widget of a type with them shows.
void describe(Orvane::Widget* widget, std::string& text, std::string& textures) {
  // Each cast relies on mWidgetType naming the widget's real class. A case writes only what its
  // type has, and the default writes nothing, so the caller's starting values for text and
  // textures stay in the output.
  switch (widget->mWidgetType) {
    case Orvane::WT_LABEL: {
      Orvane::Widget_Label* label = static_cast<Orvane::Widget_Label*>(widget);
      text = label->mText;
      textures = textureName(label->mBGTexture);
      break;
    }
    case Orvane::WT_PUSH_BUTTON: {
      Orvane::Widget_PushButton* button = static_cast<Orvane::Widget_PushButton*>(widget);
      text = button->mText;
      textures = textureName(button->mTexture) + " " + textureName(button->mHilightTexture);
      break;
    }
    case Orvane::WT_PROGRESS_BAR: {
      Orvane::Widget_ProgressBar* bar = static_cast<Orvane::Widget_ProgressBar*>(widget);
      textures = textureName(bar->mBGTexture) + " " + textureName(bar->mFillTexture);
      break;
    }
    case Orvane::WT_SPINNER:
      textures = textureName(static_cast<Orvane::Widget_Spinner*>(widget)->mTexture);
      break;
    case Orvane::WT_SLIDEWHEEL:
      textures = textureName(static_cast<Orvane::Widget_SlideWheel*>(widget)->mTexture);
      break;
    case Orvane::WT_MOVING_TEXT_BOX: {
      Orvane::Widget_MovingTextBox* box = static_cast<Orvane::Widget_MovingTextBox*>(widget);
      // The separator goes in only once there is text before it: lines "A" and "B" give "A | B",
      // while an empty first line followed by "B" gives just "B".
      for (const Orvane::TextLineInfo& line : box->mTexts) text += (text.empty() ? "" : " | ") + line.text;
      textures = textureName(box->mFrame.mBGTexture);
      break;
    }
    case Orvane::WT_SCORE_COUNTER: {
      Orvane::Widget_ScoreCounter* counter = static_cast<Orvane::Widget_ScoreCounter*>(widget);
      text = std::to_string(counter->mValue);
      textures = textureName(counter->mFrame.mBGTexture);
      break;
    }
    case Orvane::WT_COLOR_PICKER: {
      Orvane::Widget_ColorPicker* picker = static_cast<Orvane::Widget_ColorPicker*>(widget);
      text = std::to_string(picker->mColumns) + "x" + std::to_string(picker->mRows) + " swatches";
      textures = textureName(picker->mBGTexture) + " " + textureName(picker->mSwatchTexture) + " " +
                 textureName(picker->mHilightTexture);
      break;
    }
    case Orvane::WT_ICON_LIST: {
      Orvane::Widget_IconList* list = static_cast<Orvane::Widget_IconList*>(widget);
      text = std::to_string(list->mIcons.size()) + " icons";
      textures = textureName(list->mBGTexture) + " " + textureName(list->mScrollBarTexture) + " " +
                 textureName(list->mHilightTexture);
      // The icons' names follow the three fixed textures in list order. An icon that holds no
      // texture is listed by its stored name instead of "-", so the output still tells which
      // picture it refers to.
      for (const Orvane::Widget_IconList::Icon& icon : list->mIcons)
        textures += " " + (icon.texture ? textureName(icon.texture) : icon.textureName);
      break;
    }
    case Orvane::WT_TOGGLE: {
      Orvane::Widget_Toggle* toggle = static_cast<Orvane::Widget_Toggle*>(widget);
      textures = textureName(toggle->mTextureOn) + " " + textureName(toggle->mTextureOff);
      break;
    }
    case Orvane::WT_TIMED_BUTTON: {
      Orvane::Widget_TimedButton* button = static_cast<Orvane::Widget_TimedButton*>(widget);
      textures = textureName(button->mActiveTexture) + " " + textureName(button->mInactiveTexture);
      break;
    }
    case Orvane::WT_SLIDER: {
      Orvane::Widget_Slider* slider = static_cast<Orvane::Widget_Slider*>(widget);
      textures = textureName(slider->mBGTexture) + " " + textureName(slider->mHandleTexture) + " " +
                 textureName(slider->mStepTexture) + " " + textureName(slider->mLineTexture);
      break;
    }
    default:
      break;
  }
}

// What the switch-like controls and the scrollers stand at; empty for the other types.
std::string stateOf(Orvane::Widget* widget) {
  // Starts empty so that the default case returns an empty string, which printWidgets() takes as
  // no state to print. snprintf cuts at 159 characters, so a toggle with very long captions loses
  // the end of its line rather than overrunning the buffer.
  char line[160] = "";
  switch (widget->mWidgetType) {
    case Orvane::WT_TOGGLE: {
      const Orvane::Widget_Toggle* toggle = static_cast<Orvane::Widget_Toggle*>(widget);
      std::snprintf(line, sizeof(line), "%s align %d captions \"%s\" \"%s\"", toggle->mOn ? "on" : "off",
                    toggle->mAlign, toggle->mTextOn.c_str(), toggle->mTextOff.c_str());
      break;
    }
    case Orvane::WT_TIMED_BUTTON: {
      const Orvane::Widget_TimedButton* button = static_cast<Orvane::Widget_TimedButton*>(widget);
      std::snprintf(line, sizeof(line), "%s%s time %.2f of %.2f", button->mActive ? "active" : "inactive",
                    button->mRunning ? " running" : "", button->mTimeLeft, button->mMaxTime);
      break;
    }
    case Orvane::WT_SLIDER: {
      const Orvane::Widget_Slider* slider = static_cast<Orvane::Widget_Slider*>(widget);
      // The mark count is given as 0 when the slider does not draw its steps, whatever count it
      // stores.
      std::snprintf(line, sizeof(line), "value %g range %g..%g step %g marks %d", slider->getValue(),
                    slider->mMinimum, slider->mMaximum, slider->mStep,
                    slider->mDrawSteps ? slider->mStepMarkCount : 0);
      break;
    }
    case Orvane::WT_SCROLLABLE_GROUP: {
      const Orvane::Widget_ScrollableGroup* group = static_cast<Orvane::Widget_ScrollableGroup*>(widget);
      std::snprintf(line, sizeof(line), "offset %.1f %.1f mask %g %g%s", group->mOffset.x, group->mOffset.y,
                    group->mDirectionMask.x, group->mDirectionMask.y, group->mGroup ? "" : " no group");
      break;
    }
    case Orvane::WT_SCROLLABLE_SET: {
      const Orvane::Widget_ScrollableSet* set = static_cast<Orvane::Widget_ScrollableSet*>(widget);
      // The index is printed as stored, with no offset added, next to the page count.
      std::snprintf(line, sizeof(line), "page %d of %d offset %.1f page width %.1f", set->mIndex,
                    set->mPageCount, set->mOffset, set->mPageWidth);
      break;
    }
    default:
      break;
  }
  return line;
}

// The manager's widgets in the order the layout made them (its tree lists the newest first).
std::vector<Orvane::Widget*> widgetsOf(const Orvane::WidgetManager& manager) {
  // The list is reached through one widget: any that an id finds leads to its parent, and the
  // parent's children are the result. Only that one level is walked, so a widget hung below
  // another widget would not be listed.
  std::vector<Orvane::Widget*> widgets;
  Orvane::Widget* any = nullptr;
  // Tries -1 as well as the ids from 0 up to the highest, and stops at the first hit, because any
  // sibling will do.
  for (int id = -1; id <= manager.getHighestId() && any == nullptr; ++id) any = manager.getWidget(id);
  // A manager in which no id finds a widget, or whose found widget has no parent, gives an empty
  // list, and printWidgets() then prints nothing.
  if (any == nullptr || any->getParent() == nullptr) return widgets;
  // Putting each node at the front reverses the sibling order: a tree that lists C, B, A comes out
  // as A, B, C. The cast needs every child of that parent to be a Widget.
  for (Orvane::PCSNode* node = any->getParent()->getFirstChild(); node != nullptr;
       node = node->getNextSibling())
    widgets.insert(widgets.begin(), static_cast<Orvane::Widget*>(node));
  return widgets;
}

void printWidgets(const Orvane::WidgetManager& manager) {
  for (Orvane::Widget* widget : widgetsOf(manager)) {
    std::string text;
    // describe() leaves this untouched for types without textures, so their lines still have a
    // textures field.
    std::string textures = "-";
    describe(widget, text, textures);
    const Orvane::Vector2 centre = widget->getWorldPosition();
    const Orvane::Vector2 size = widget->getSize();
    const std::string state = stateOf(widget);
    // The first column comes from getName() and the priority from getKind(). The words hidden and
    // state appear only where they apply, so a visible widget without a state ends its line with
    // its textures.
    std::printf("%s %s centre %.1f %.1f size %.1f %.1f priority %d layer %d%s text \"%s\" textures %s%s%s\n",
                widget->getName(), typeName(widget->mWidgetType), centre.x, centre.y, size.x, size.y,
                widget->getKind(), widget->getLayer(), widget->mVisible ? "" : " hidden", text.c_str(),
                textures.c_str(), state.empty() ? "" : " state ", state.c_str());
  }
}

bool drawWidgets(Orvane::WidgetManager& manager, const Options& options) {
  // The viewport has as many pixels as the layout has points, which makes the picture scale 1; the
  // same width and height are read back below.
  glViewport(0, 0, options.width, options.height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Sprites are blended by their alpha over the black just cleared, so see-through edges darken
  // towards black in the picture.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Orvane::SpriteBatch batch;
  batch.setDefaultProjectionMatrix();
  batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  manager.drawAll(batch);
  // The batch may still hold sprites after drawAll(), so it is flushed before the framebuffer is
  // read; otherwise they could be missing from the PNG.
  batch.flush();
  return ZelvoPlatform::writePNG(options.png,
                                 ZelvoPlatform::readFramebuffer(0, 0, options.width, options.height));
}

// Receives the loader's outcome. The callback keeps a pointer to this object, so it has to outlive
// the load, and the argument has to point to an int.
struct Result {
  int code = 0;
  void onLoaded(void* result) { code = *static_cast<int*>(result); }
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int parsed = parse(argc, argv, options);
  // Help ends with status 0 and bad options with 2, before any GL context or content is set up.
  if (parsed != 0) return parsed < 0 ? 0 : parsed;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  // A 160 dpi screen.
  Orvane::ScreenCoord::setMetrics(Orvane::Vector2(options.width, options.height), 160 / 25.4f);
  ZelvoPlatform::HeadlessContext context;
  // The context comes before the content, because setting up the content loads textures, which
  // need a current GL context.
  if (!context.create(options.width, options.height)) {
    std::fprintf(stderr, "zelvo_layoutdump: no headless OpenGL ES 1.1 context\n");
    return 1;
  }
  ZelvoTools::LayoutContent content;
  // Fonts are loaded in every mode, not just for drawing: with them checkLayout() can also judge
  // captions and texts by their drawn width.
  content.setUp(options.content, true);
  // Takes its size from ScreenCoord, so the metrics have to be set before this line; checkLayout()
  // is given the same size as the screen's edge.
  Orvane::WidgetManager manager(nullptr, Orvane::ScreenCoord::sScreenSize);
  Result result;
  Orvane::WidgetHelper::loadWidgetsXML(
      options.file, &manager,
      Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Result>(&result, &Result::onLoaded)));
  int status = 0;
  // The code is read as soon as the load call returns, so the loader has to have called back by
  // then. Any outcome but LR_BUILT skips the check, the listing and the drawing, but still goes
  // through the teardown below.
  if (result.code != Orvane::WidgetHelper::LR_BUILT) {
    std::fprintf(stderr, "zelvo_layoutdump: %s did not load (result %d)\n", options.file.c_str(),
                 result.code);
    status = 1;
  } else if (options.check) {
    // The check is tested before the PNG, so with both options given only the faults are printed
    // and no picture is written.
    const std::vector<ZelvoTools::LayoutFault> faults = ZelvoTools::checkLayout(manager, Orvane::ScreenCoord::sScreenSize);
    for (const ZelvoTools::LayoutFault& fault : faults) std::printf("%s\n", ZelvoTools::describeFault(fault).c_str());
    // A fault gives the same status 1 as a failed load; the load failure is told apart by its
    // message on stderr.
    status = faults.empty() ? 0 : 1;
  } else if (options.png.empty()) {
    printWidgets(manager);
  } else if (!drawWidgets(manager, options)) {
    std::fprintf(stderr, "zelvo_layoutdump: cannot write %s\n", options.png.c_str());
    status = 1;
  }
  // The manager itself lives until main() returns, after the context is released. Its widgets are
  // therefore destroyed here, while the content and the GL context behind their textures still
  // exist.
  manager.clearAndDestroyAllWidgets();
  content.undo();
  context.release();
  return status;
}
