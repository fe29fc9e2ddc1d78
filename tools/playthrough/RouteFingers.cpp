// The fingers: clicks on whole pixels inside widgets, drags, the back key and the hint strokes,
// put on SDL's queue (or, in a real window, sent through the X server) as a real mouse's events.
#include "Route.h"
#include "RouteShared.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "settings/GameSettings.h"
#include "Graphics/Camera.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTools {

namespace {

std::string hintFileFor(const std::string& level) {
  return "/Zelvo/Hints/" + Zelvo::Screen_Game::levelBaseName(level) + "_hints.xml";
}

}  // namespace

// The whole window pixel nearest the widget's centre that still lies in its area, as a mouse
// gives one; false when the area holds no whole pixel (a zero-height button looks drawn but
// cannot be clicked).
bool Route::_pixelInside(const Orvane::Widget& widget, int& x, int& y) const {
  const float toWindow = float(mView->context()->config().scale) / mView->contentScaleFactor();
  const Orvane::Vector2 low = widget.mAABB.min * toWindow, high = widget.mAABB.max * toWindow;
  auto pick = [](float from, float to, int& at) {
    const float centre = (from + to) * 0.5f;
    for (const float candidate : {std::round(centre), std::floor(centre), std::ceil(centre)})
      if (candidate >= from && candidate <= to) {
        at = int(candidate);
        return true;
      }
    return false;
  };
  return pick(low.x, high.x, x) && pick(low.y, high.y, y);
}

bool Route::_tapWidget(int id) {
  const Orvane::GameScreen* top = topScreen();
  Orvane::Widget* widget =
      top != nullptr && top->mWidgetMgr != nullptr ? top->mWidgetMgr->getWidget(id) : nullptr;
  if (widget == nullptr || !widget->mVisible || !widget->mEnabled) return false;
  int x = 0, y = 0;
  if (!_pixelInside(*widget, x, y)) {
    const Orvane::Vector2 size = widget->mAABB.max - widget->mAABB.min;
    _fault("widget " + std::to_string(id) + " of screen " + std::to_string(top->mName) + " is " +
           std::to_string(size.x) + " x " + std::to_string(size.y) + " pixels: no whole pixel to click");
    return false;
  }
  _clickAt(x, y);
  std::printf("  click widget %d of screen %u at pixel %d,%d\n", id, top->mName, x, y);
  return true;
}

bool Route::_tappable(int id) const {
  const Orvane::GameScreen* top = topScreen();
  const Orvane::Widget* widget =
      top != nullptr && top->mWidgetMgr != nullptr ? top->mWidgetMgr->getWidget(id) : nullptr;
  return widget != nullptr && widget->mVisible && widget->mEnabled;
}

bool Route::_onScreen(int id) const {
  const Orvane::GameScreen* top = topScreen();
  const Orvane::Widget* widget =
      top != nullptr && top->mWidgetMgr != nullptr ? top->mWidgetMgr->getWidget(id) : nullptr;
  if (widget == nullptr) return false;
  const Orvane::Vector2 at = widget->mAABB.getCenter();
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  return at.x > 0 && at.y > 0 && at.x < screen.x && at.y < screen.y;
}

// A drag across the middle of the view between two fractions of its width, a tenth of a second
// long.
bool Route::_swipe(float from, float to) {
  const float width = float(mView->boundsWidth()), y = mView->boundsHeight() * 0.4f;
  const int steps = 6;
  mMouse.insert({mFrame + 1, Mouse{Mouse::Down, width * from, y}});
  for (int i = 1; i <= steps; ++i)
    mMouse.insert({mFrame + 1 + i, Mouse{Mouse::Move, width * (from + (to - from) * i / steps), y}});
  mMouse.insert({mFrame + 2 + steps, Mouse{Mouse::Up, width * to, y}});
  std::printf("  drag %s\n", to > from ? "right" : "left");
  return true;
}

// View points; the click lands on the whole pixel under them.
void Route::_tapAt(float x, float y) {
  mMouse.insert({mFrame + 1, Mouse{Mouse::Down, x, y}});
  mMouse.insert({mFrame + 3, Mouse{Mouse::Up, x, y}});
}

void Route::_clickAt(int pixelX, int pixelY) {
  const float toPoints = 1.0f / float(mView->context()->config().scale);
  _tapAt(pixelX * toPoints, pixelY * toPoints);
}

void Route::_back() {
  if (mOptions.realMouse) {
    mXMouse.escape();
    _awaitWindowEvent(SDL_KEYUP);
    return;
  }
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SDLK_ESCAPE;
  event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  _push(event);
  event.type = SDL_KEYUP;
  event.key.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  _push(event);
}

void Route::_push(SDL_Event& event) {
  if (SDL_PushEvent(&event) < 0) _fault(std::string("SDL refused an input event: ") + SDL_GetError());
}

// The recorded strokes as fingers at their recorded frames from now on, each put down a frame
// before its first sample so that every sample is a move, and lifted after the last.
void Route::_scheduleHints(const Zelvo::Screen_Game& game) {
  mNoHints.clear();
  const std::string hints = hintFileFor(game.mLevelPath);
  if (!_scheduleStrokes(Zelvo::GameSettings::ContentBasePath + hints))
    mNoHints = "level " + game.mLevelPath + " has no hint file " + hints + ": the walk cannot play it";
}

bool Route::_scheduleStrokes(const std::string& file) {
  mLastHintFrame = 0;
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Zelvo::Screen_Game::StrokeInfo> strokes;
  if (bytes.empty() || !Zelvo::Screen_Game::parseHintStrokes(bytes.data(), bytes.size(), strokes)) return false;
  // One mouse: a stroke that starts while another is held lifts that one first.
  const int start = mFrame + 1;
  auto add = [this](int frame, Mouse::Kind kind, const Orvane::Vector2& at) {
    mMouse.insert({frame, Mouse{kind, at.x, at.y, true}});
  };
  for (size_t s = 0; s < strokes.size(); ++s) {
    const auto& samples = strokes[s].samples;
    if (samples.empty()) continue;
    add(start + samples.front().frameStamp, Mouse::Down, samples.front().previousPosition);
    for (const auto& sample : samples)
      add(start + sample.frameStamp + 1, Mouse::Move, sample.currentPosition);
    const int last = samples.back().frameStamp + 2;
    add(start + last, Mouse::Up, samples.back().currentPosition);
    mLastHintFrame = std::max(mLastHintFrame, last);
  }
  std::printf("  %zu strokes over %d frames from %s\n", strokes.size(), mLastHintFrame, file.c_str());
  return true;
}

// World units to view points through the level's camera as it stands in this frame.
Orvane::Vector2 Route::_viewPoint(const Mouse& event) const {
  const Zelvo::Screen_Game* game = gameScreen();
  if (!event.inWorld || game == nullptr || game->mCamera == nullptr) return Orvane::Vector2(event.x, event.y);
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const Orvane::Vector2 centre = game->mCamera->getPosition();
  const Orvane::Vector2 size = game->mCamera->getSize();
  const float scale = mView->contentScaleFactor();
  return Orvane::Vector2((event.x - (centre.x - size.x * 0.5f)) / size.x * screen.x / scale,
                         ((centre.y + size.y * 0.5f) - event.y) / size.y * screen.y / scale);
}

// This frame's mouse events onto SDL's queue, at whole window pixels: the shell reads them at the
// start of the next frame through the same path as a window's mouse.
void Route::_deliverMouse() {
  auto range = mMouse.equal_range(mFrame);
  const int scale = mView->context()->config().scale;
  for (auto it = range.first; it != range.second; ++it) {
    const Mouse& event = it->second;
    const Orvane::Vector2 at = _viewPoint(event);
    const int x = int(std::lround(at.x * scale)), y = int(std::lround(at.y * scale));
    if (event.kind == Mouse::Down && mButtonHeld) _mouseEvent(SDL_MOUSEBUTTONUP, mMouseX, mMouseY);
    if (event.kind == Mouse::Down) {
      _mouseEvent(SDL_MOUSEMOTION, x, y);
      _mouseEvent(SDL_MOUSEBUTTONDOWN, x, y);
    } else if (event.kind == Mouse::Move) {
      if (mButtonHeld && (x != mMouseX || y != mMouseY)) _mouseEvent(SDL_MOUSEMOTION, x, y);
    } else if (mButtonHeld) {
      if (x != mMouseX || y != mMouseY) _mouseEvent(SDL_MOUSEMOTION, x, y);
      _mouseEvent(SDL_MOUSEBUTTONUP, x, y);
    }
  }
  mMouse.erase(range.first, range.second);
}

void Route::_mouseEvent(unsigned int type, int x, int y) {
  if (mOptions.realMouse) {
    // The window's place on the X screen: without a window manager it stays where it opened.
    int left = 0, top = 0;
    SDL_GetWindowPosition(SDL_GL_GetCurrentWindow(), &left, &top);
    const bool moves = !mXPointerKnown || left + x != mXPointerX || top + y != mXPointerY;
    mXMouse.moveTo(left + x, top + y);
    mXPointerKnown = true;
    mXPointerX = left + x;
    mXPointerY = top + y;
    if (type != SDL_MOUSEMOTION) mXMouse.button(type == SDL_MOUSEBUTTONDOWN);
    // The server's event reaches the window in its own time; the walk waits for it, so that the
    // game reads it in the next frame, as a scripted event would be.
    if (type != SDL_MOUSEMOTION || moves) _awaitWindowEvent(type);
    mButtonHeld = type == SDL_MOUSEBUTTONDOWN || (type == SDL_MOUSEMOTION && mButtonHeld);
    mMouseX = x;
    mMouseY = y;
    return;
  }
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.type = type;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = x - mMouseX;
    event.motion.yrel = y - mMouseY;
    event.motion.state = mButtonHeld ? SDL_BUTTON_LMASK : 0;
  } else {
    event.button.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    mButtonHeld = type == SDL_MOUSEBUTTONDOWN;
  }
  mMouseX = x;
  mMouseY = y;
  _push(event);
}

// Until SDL's queue holds an event of this type (the server has sent it to the window): false,
// with a fault, when none comes within a few seconds.
bool Route::_awaitWindowEvent(unsigned int type) {
  for (int waited = 0; waited < kWindowEventWaitMs; ++waited) {
    SDL_PumpEvents();
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, type, type) > 0) return true;
    SDL_Delay(1);
  }
  _fault("the X server's mouse event " + std::to_string(type) + " did not reach the window");
  return false;
}

// The pointer comes into the window long before the first click: entering it gives the window
// the focus (no window manager), and the game hears that it became active. A window not yet
// mapped hears nothing, so the pointer goes in again until the window has it.
void Route::_bringPointerIn(ZelvoPlatform::EAGLView& view) {
  const int x = view.boundsWidth() / 2, y = view.boundsHeight() / 2;
  for (int tries = 0; tries < kWindowEventWaitMs / 10; ++tries) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(SDL_GL_GetCurrentWindow(), &left, &top);
    mXMouse.moveTo(left + x + tries % 2, top + y);
    for (int waited = 0; waited < 10; ++waited) {
      SDL_PumpEvents();
      SDL_Event event;
      if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) > 0) {
        mXPointerKnown = true;
        mXPointerX = left + x + tries % 2;
        mXPointerY = top + y;
        mMouseX = x + tries % 2;
        mMouseY = y;
        return;
      }
      SDL_Delay(1);
    }
  }
  _fault("the window never saw the X server's pointer");
}

}  // namespace ZelvoTools
