/*
 * Turns a table of screen fractions into the panels of an engine comic strip and plays them
 * through. The constructor fills the strip and starts it, so it is already running when enter
 * loads the widget layout. From then on two things move it forward: update feeds it time, and
 * handleEvent passes it newly landed fingers. Either one can find the strip at its end, and both
 * then go through _leave, which opens the level select once. The back key takes a separate path
 * and pops the screen.
 */
#include "screens/meta/Screen_ComicStrip.h"

#include <GLES/gl.h>

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_FingerCatcher.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/Rect.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenProjection.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

namespace {
// A panel key: Size (a, b) and rectangles (a, b, c, d) are in screen widths and heights.
enum KeyKind { K_Size, K_Rect, K_Float, K_Int };
// The panel number is an index into kPanelTextures. Size reads only a and b, Float and Int read
// only a, and the unused values are left at 0.
struct PanelKey {
  int panel;
  const char* key;
  KeyKind kind;
  float a, b, c, d;
};

// The position in this list is the panel number. Panels 5, 6 and 7 use the same picture and differ
// only by their rectangles and timing. Inserting a picture in the middle shifts the later panels,
// so the numbers in kPanelKeys must be shifted too.
const char* const kPanelTextures[] = {
    "/Zelvo/Textures/Cutscene-0.png", "/Zelvo/Textures/Cutscene-1.png", "/Zelvo/Textures/Cutscene-2.png",
    "/Zelvo/Textures/Cutscene-3.png", "/Zelvo/Textures/Cutscene-4.png", "/Zelvo/Textures/Cutscene-5.png",
    "/Zelvo/Textures/Cutscene-5.png", "/Zelvo/Textures/Cutscene-5.png",
};

// Keys not listed keep the strip's defaults.
const PanelKey kPanelKeys[] = {
    {0, "Size", K_Size, 1, 2, 0, 0},
    {0, "StartRect", K_Rect, 0, 0.5f, 1, 1},
    {0, "EndRect", K_Rect, 0, -0.5f, 1, 1},
    {0, "PrePause", K_Float, 4.0f, 0, 0, 0},
    {0, "Duration", K_Float, 5.0f, 0, 0, 0},
    {0, "PostPause", K_Float, 3.0f, 0, 0, 0},
    {0, "Transition", K_Int, 1, 0, 0, 0},
    {0, "TransitionLength", K_Float, 1.5f, 0, 0, 0},
    {1, "StartRect", K_Rect, 0, 0.1f, 0.7f, 0.7f},
    {1, "EndRect", K_Rect, 0, 0, 1, 1},
    {1, "Duration", K_Float, 4.0f, 0, 0, 0},
    {1, "PostPause", K_Float, 2.0f, 0, 0, 0},
    {1, "Transition", K_Int, 0, 0, 0, 0},
    {1, "TransitionLength", K_Float, 0.5f, 0, 0, 0},
    {2, "Duration", K_Float, 3.0f, 0, 0, 0},
    {3, "Duration", K_Float, 2.0f, 0, 0, 0},
    {4, "Duration", K_Float, 3.0f, 0, 0, 0},
    {4, "Transition", K_Int, 1, 0, 0, 0},
    {4, "TransitionLength", K_Float, 1.5f, 0, 0, 0},
    {4, "CameraShake", K_Int, 2, 0, 0, 0},
    {4, "CameraShakeDelay", K_Float, 0.0f, 0, 0, 0},
    {5, "StartRect", K_Rect, -0.3f, -0.1f, 0.3f, 0.3f},
    {5, "EndRect", K_Rect, -0.3f, -0.1f, 0.3f, 0.3f},
    {5, "Duration", K_Float, 2.0f, 0, 0, 0},
    {6, "StartRect", K_Rect, -0.2f, 0.3f, 0.3f, 0.3f},
    {6, "EndRect", K_Rect, -0.2f, 0.3f, 0.3f, 0.3f},
    {6, "Duration", K_Float, 2.0f, 0, 0, 0},
    {7, "StartRect", K_Rect, 0, 0, 0.9f, 0.9f},
    {7, "Duration", K_Float, 4.0f, 0, 0, 0},
};

// Scales fractions to the real screen, x values by its width and y values by its height. On an 800
// by 480 screen the StartRect of panel 0 (0, 0.5, 1, 1) becomes (0, 240, 800, 480). Float keys
// leave the switch and are returned unscaled at the end.
Orvane::Property keyValue(const PanelKey& key, const Orvane::Vector2& screen) {
  switch (key.kind) {
    case K_Size:
      return Orvane::Property(Orvane::Vector2(key.a * screen.x, key.b * screen.y));
    case K_Rect:
      return Orvane::Property(
          Orvane::Rect(key.a * screen.x, key.b * screen.y, key.c * screen.x, key.d * screen.y));
    // The table stores whole numbers as floats, so the cast is what makes the property an int.
    case K_Int:
      return Orvane::Property(static_cast<int>(key.a));
    case K_Float:
      break;
  }
  return Orvane::Property(key.a);
}
}  // namespace

Screen_ComicStrip::Screen_ComicStrip()
    : QSScreen(ST_ComicStrip), mComicStrip(new Orvane::ComicStrip()), mDone(false), mLeaving(false) {
  // Every finger that lands advances the strip, several in one frame included.
  mWidgetMgr->mMultiTouch = true;
  _addPanels();
  // The camera is idle, so this starts the first panel.
  mComicStrip->handleTouch();
}

Screen_ComicStrip::~Screen_ComicStrip() {
  delete mComicStrip;
}

// The screen size is read once, while the screen is being constructed, so the panel rectangles
// keep that size for the strip's whole life.
void Screen_ComicStrip::_addPanels() {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const int panels = static_cast<int>(sizeof(kPanelTextures) / sizeof(kPanelTextures[0]));
  for (int panel = 0; panel < panels; ++panel) {
    Orvane::PropertyList keys;
    // The whole key table is scanned for each panel, so rows of different panels may stand in any
    // order. Panel 2 picks up a single key, its Duration.
    for (const PanelKey& key : kPanelKeys)
      if (key.panel == panel) keys.setValueForKey(key.key, keyValue(key, screen));
    mComicStrip->addPanel(Orvane::TextureManager::getManager()->getTexture(
                              kPanelTextures[panel], Orvane::SharedPtr<Orvane::Callback>(),
                              Orvane::FileManager::PP_TryPlatformTags, false),
                          keys);
  }
}

void Screen_ComicStrip::enter() {
  _buildUI();
}

void Screen_ComicStrip::_buildUI() {
  _loadLayout(layoutPath("ComicStrip", ""));
}

// The strip is advanced whether or not this screen is on top. A true result means that it has
// ended.
void Screen_ComicStrip::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
  if (mComicStrip->update(elapsedSeconds)) _leave();
}

// Can be reached from update and from several fingers in one event. The flag is set before the
// call, so the level select is requested once.
void Screen_ComicStrip::_leave() {
  if (mDone) return;
  mDone = true;
  ScreenSettings::goLevelSelect(false);
}

void Screen_ComicStrip::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                    Orvane::Widget* widget) {
  if (widgetId == W_Restart) {
    ScreenSettings::refreshStack(Orvane::PropertyList(), 0, true);
    return;
  }
  // The type is checked before the static_cast below, which could not detect a wrong widget by
  // itself.
  if (widgetId != W_Fingers || ret.int1 < 1 || widget == nullptr ||
      widget->mWidgetType != Orvane::WT_FINGER_CATCHER)
    return;
  const auto* catcher = static_cast<Orvane::Widget_FingerCatcher*>(widget);
  // Only a finger of age 0 counts, so one that is held down does not skip through the panels. Two
  // new fingers touch the strip twice. A false result from handleTouch means that nothing is left
  // to advance to, and mDone absorbs a repeated _leave.
  for (const auto& caught : catcher->mCaughtFingers)
    if (caught.second.age == 0 && !mComicStrip->handleTouch()) _leave();
}

// The flag keeps a second press from popping another screen as well.
void Screen_ComicStrip::backKeyPressed() {
  if (mLeaving) return;
  mLeaving = true;
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
}

// The panels are batched under the strip's camera and depth, so they are flushed before the
// model-view is reset; they blend as premultiplied pictures whatever the pass before left set.
void Screen_ComicStrip::draw(int layer) {
  // The batch is started for whichever layer is passed in, so each way out of the method has to
  // flush it. For layers other than the two handled here, the flush at the end closes a batch with
  // nothing added.
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  if (layer == DL_Background) {
    Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mComicStrip->draw(mSpriteBatch);
    mSpriteBatch.flush();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return;
  }
  if (layer == DL_Widgets) {
    ScreenProjection::apply(Orvane::ScreenCoord::sScreenSize.x, Orvane::ScreenCoord::sScreenSize.y);
    mWidgetMgr->drawAll(mSpriteBatch);
  }
  mSpriteBatch.flush();
}

}  // namespace Zelvo
