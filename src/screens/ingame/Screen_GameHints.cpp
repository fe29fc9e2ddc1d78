/*
 * Loads a level's recorded finger strokes from XML and replays them over the paused level.
 * checkHintFileExists starts a chain of file callbacks that ends in loadHintsFileCallback, which
 * fills mStrokes and sets mHintsLoaded. From then on _activateVisualHints can start a replay:
 * _updateVisualHints steps mCurrentStroke and mStrokeTime, and _drawVisualHints draws the stroke
 * those two fields point at. _deActivateVisualHints hands input back when the strokes run out, the
 * first portal fills or _showHintImageAnim is called.
 */
#include <libxml/tree.h>

#include <GLES/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Containers/GuardedMemberCallback.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "world/objects/Portal.h"
#include "settings/ScreenSettings.h"
#include "screens/ScreenProjection.h"
#include "screens/ingame/Screen_Game.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {
const char* const kScreenGameHintsTag = "Screen_Game";
const char* const kWhiteTexture = "/Zelvo/Textures/white.webp";
// Screen units by which a stroke's labels sit above its first touch; screen y grows downwards, so
// this is subtracted.
constexpr float kLabelRise = 10.0f;
// Share of the half width left at a stroke's end: 0.7 shrinks to 0.14.
constexpr float kTipTaper = 0.2f;
constexpr float kUnitLengthMin = 1e-8f;
// A recorded finger that stood still longer than this many frames gets a dot.
constexpr int kPauseFrames = 4;
constexpr float kDotRadius = 1.2f;
constexpr int kStripLayer = 0;

struct StrokePass {
  float halfWidth;
  Orvane::Color color;
};
// Order matters: the wide pass goes first and the narrow one covers its middle, leaving a border
// of 0.4 on each side.
const StrokePass kPasses[] = {{0.7f, Orvane::Color(251, 241, 1, 255)},
                              {0.3f, Orvane::Color(137, 199, 91, 255)}};

// The attribute's text; empty when missing.
std::string attribute(xmlNode* element, const char* name) {
  xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::string();
  std::string text(reinterpret_cast<const char*>(value));
  // xmlGetProp returns a copy that the caller must free, and text has its own copy by now.
  xmlFree(value);
  return text;
}

// "x y"; a component that is missing, unreadable or not finite reads 0.
Orvane::Vector2 readVector(const std::string& text) {
  float v[2] = {0, 0};
  const char* p = text.c_str();
  for (float& component : v) {
    char* end = nullptr;
    const float value = std::strtof(p, &end);
    // No progress means no number here, so the remaining components stay 0: "7" gives (7, 0) and
    // "x 5" gives (0, 0).
    if (end == p) break;
    // strtof also accepts "nan" and "inf". Such a component stays 0 but is still stepped over, so
    // "nan 5" gives (0, 5).
    if (std::isfinite(value)) component = value;
    p = end;
  }
  return Orvane::Vector2(v[0], v[1]);
}

bool named(const xmlNode* node, const char* name) {
  // The type test keeps out the text and comment nodes that libxml lists among an element's
  // children.
  return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Unit length unless too short to say a direction.
Orvane::Vector2 unit(const Orvane::Vector2& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // A finger that stood still gives a zero vector, which comes back unchanged instead of being
  // divided by zero; strokeGeometry relies on this.
  return length > kUnitLengthMin ? v / length : v;
}

Orvane::Vector2 perpendicular(const Orvane::Vector2& v) {
  return Orvane::Vector2(-v.y, v.x);
}
}  // namespace

std::string Screen_Game::hintFilePath(const std::string& levelPath) {
  return "/Zelvo/Hints/" + levelBaseName(levelPath) + "_hints.xml";
}

// Collects into a local list and swaps it in at the end, so strokes is untouched when the result
// is false. A valid file without usable strokes still returns true, with an empty list.
bool Screen_Game::parseHintStrokes(char* buffer, unsigned long length, std::vector<StrokeInfo>& strokes,
                                   const std::string& fileName) {
  xmlDoc* doc = nullptr;
  xmlNode* root = Orvane::XML::loadDocMemory(buffer, length, "Strokes", doc, fileName);
  if (root == nullptr) return false;
  std::vector<StrokeInfo> kept;
  bool strokesCut = false;
  bool samplesCut = false;
  for (xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (!named(node, "Stroke")) continue;
    // Tested before the stroke is read, so the warning appears when a further Stroke element
    // follows a full list, not when the list is exactly full.
    if (kept.size() == MAX_HINT_STROKES) {
      strokesCut = true;
      break;
    }
    StrokeInfo stroke;
    for (xmlNode* touch = node->children; touch != nullptr; touch = touch->next) {
      if (!named(touch, "Touch")) continue;
      if (stroke.samples.size() == MAX_HINT_SAMPLES) {
        samplesCut = true;
        break;
      }
      FingerStamp stamp;
      stamp.frameStamp = Orvane::StringHelper::leadingInt(attribute(touch, "FrameStamp"), 0);
      stamp.previousPosition = readVector(attribute(touch, "PreviousPosition"));
      stamp.currentPosition = readVector(attribute(touch, "CurrentPosition"));
      stroke.samples.push_back(stamp);
    }
    // Strokes without touches are dropped because _showStrokeLabels takes the first sample without
    // checking that there is one.
    if (!stroke.samples.empty()) kept.push_back(stroke);
  }
  xmlFreeDoc(doc);
  if (strokesCut)
    Orvane::Logger::printf(kScreenGameHintsTag, Orvane::Logger::WARN,
                           "hint file: strokes after %zu dropped\n", MAX_HINT_STROKES);
  if (samplesCut)
    Orvane::Logger::printf(kScreenGameHintsTag, Orvane::Logger::WARN,
                           "hint file: strokes cut at %zu samples\n", MAX_HINT_SAMPLES);
  strokes.swap(kept);
  return true;
}

// The time to reveal the samples plus a hold. strokeGeometry reveals at the same rate, so the
// whole stroke is visible during the hold.
float Screen_Game::strokeDuration(const StrokeInfo& stroke) {
  return float(stroke.samples.size()) / HINT_SAMPLES_PER_SECOND + HINT_STROKE_HOLD;
}

void Screen_Game::checkHintFileExists(std::string level) {
  Orvane::FileManager::getInstancePtr()->fileExists(
      hintFilePath(level),
      Orvane::GuardedMemberCallback<Screen_Game>::create(mGuard, &Screen_Game::checkHintsFileExistsCallback),
      Orvane::PropertyList(), Orvane::FileManager::PP_TryPlatformTags);
}

void Screen_Game::checkHintsFileExistsCallback(void* params) {
  // Cleared before the read starts, so _activateVisualHints does nothing until new strokes have
  // arrived, or at all when there is no file.
  mHintsLoaded = false;
  const auto* check = static_cast<Orvane::FileManager::FileExistsCallbackParameters*>(params);
  if (check != nullptr && check->exists) loadHintsFile(check->path);
}

// Expects the path reported by the existence check. That check already tried platform tags, so the
// name is now taken exactly.
void Screen_Game::loadHintsFile(std::string file) {
  Orvane::FileManager::getInstancePtr()->readFile(
      file, Orvane::GuardedMemberCallback<Screen_Game>::create(mGuard, &Screen_Game::loadHintsFileCallback),
      Orvane::PropertyList(), Orvane::FileManager::PP_ExactName);
}

void Screen_Game::loadHintsFileCallback(void* params) {
  auto* read = static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(params);
  if (read == nullptr) return;
  std::vector<StrokeInfo> strokes;
  const bool parsed = read->result == Orvane::FileManager::kReadFound && read->buffer != nullptr &&
                      parseHintStrokes(read->buffer, read->length, strokes, read->path);
  // This callback frees the buffer whether or not parsing succeeded, and clears the pointer so
  // that the record no longer refers to freed memory.
  delete[] read->buffer;
  read->buffer = nullptr;
  if (!parsed) {
    Orvane::Logger::printf(kScreenGameHintsTag, Orvane::Logger::ERROR,
                           "hint file %s is unreadable: no hints\n", read->path.c_str());
    return;
  }
  mStrokes.swap(strokes);
  // Appends instead of replacing, so the flags line up one to one with mStrokes when _resetHints
  // has emptied the list first.
  mStrokeShown.insert(mStrokeShown.end(), mStrokes.size(), false);
  mHintsLoaded = !mStrokes.empty();
}

// Forgetting the labels makes _showStrokeLabels build new pairs from the templates. mStrokes and
// mHintsLoaded are left to the load callbacks.
void Screen_Game::_resetHints() {
  for (Orvane::Widget_Label* label : mStrokeLabels) label->mVisible = false;
  mStrokeLabels.clear();
  mStrokeShown.clear();
  mHintReplayRunning = false;
  mGoalReachedSeen = false;
}

// Starts from the first stroke each time, also when a replay is already running. What is switched
// here (blocker, finger catcher, play buttons, pause) is switched back in _deActivateVisualHints,
// so the two must change together.
void Screen_Game::_activateVisualHints() {
  if (!mHintsLoaded) return;
  mHintReplayRunning = true;
  mCurrentStroke = 0;
  mStrokeTime = 0;
  mStrokeStarted = false;
  mStrokeShown.assign(mStrokeShown.size(), false);
  _setWidgetVisible(W_Blocker, true);
  _setWidgetVisible(W_FingerCatcher, false);
  _setPlayButtonsEnabled(false);
  mIsPaused = true;
}

// Only a running replay gives the buttons back: the draw's portal check also lands here after a
// win, which must not bring back the buttons the win took away.
void Screen_Game::_deActivateVisualHints() {
  if (!mHintReplayRunning) return;
  mHintReplayRunning = false;
  for (Orvane::Widget_Label* label : mStrokeLabels) label->mVisible = false;
  _setWidgetVisible(W_Blocker, false);
  _setWidgetVisible(W_FingerCatcher, true);
  _setPlayButtonsEnabled(true);
  mIsPaused = false;
}

void Screen_Game::_updateVisualHints(float dt) {
  if (!mHintReplayRunning) return;
  const unsigned int i = mCurrentStroke;
  if (i >= mStrokes.size()) {
    _deActivateVisualHints();
    return;
  }
  const float duration = strokeDuration(mStrokes[i]);
  // Moving on takes an update of its own: one update brings mStrokeTime up to the duration, the
  // next advances mCurrentStroke, and the one after that shows the new stroke's labels, or ends
  // the replay if none is left.
  if (mStrokeTime >= duration) {
    mStrokeStarted = false;
    mStrokeTime = 0;
    if (i < mStrokeShown.size()) mStrokeShown[i] = true;
    mCurrentStroke = i + 1;
    return;
  }
  if (!mStrokeStarted) {
    mStrokeStarted = true;
    _showStrokeLabels(i);
  }
  mStrokeTime += dt;
  const bool last = i + 1 == mStrokes.size();
  // The last stroke's labels stay up until the replay ends. The size test covers missing
  // templates, when no labels were made.
  if (mStrokeTime >= duration && !last && 2 * i + 1 < mStrokeLabels.size()) {
    mStrokeLabels[2 * i]->mVisible = false;
    mStrokeLabels[2 * i + 1]->mVisible = false;
  }
}

// Made once a load from the templates; later replays show them again, placed from the camera as
// it stands now.
void Screen_Game::_showStrokeLabels(unsigned int i) {
  // Stroke i owns entries 2i and 2i + 1, which holds because a replay visits the strokes in order
  // from 0. A replay stopped early leaves fewer pairs, and a later one adds the rest.
  if (2 * i + 1 >= mStrokeLabels.size()) {
    Orvane::Widget_Label* marker = _label(W_StrokeMarkerTemplate);
    Orvane::Widget_Label* number = _label(W_StrokeNumberTemplate);
    if (marker == nullptr || number == nullptr) return;
    const Orvane::Vector2 none(0, 0);
    marker = ScreenSettings::copyAndFormatLabel(marker, W_StrokeMarker + int(i), 0, none, "", "", false,
                                                false, false);
    number = ScreenSettings::copyAndFormatLabel(number, W_StrokeNumber + int(i), 0, none,
                                                Orvane::StringHelper::intToStr(int(i) + 1), "", false, false,
                                                false);
    mStrokeLabels.push_back(marker);
    mStrokeLabels.push_back(number);
    mWidgetMgr->addWidget(marker, 0);
    mWidgetMgr->addWidget(number, 0);
  }
  const Orvane::Vector2 p = mStrokes[i].samples.front().currentPosition;
  const Orvane::Vector2 centre = mCamera->getPosition();
  const Orvane::Vector2 view = mCamera->getSize();
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  // Maps the camera's view to the screen and flips y. With the camera at (0, 0), a view of 100 x
  // 50 and a screen of 800 x 400, the point (25, 0) lands at (600, 190), the rise of 10 included.
  const Orvane::Vector2 at((p.x - (centre.x - view.x / 2)) / view.x * screen.x,
                           ((centre.y + view.y / 2) - p.y) / view.y * screen.y - kLabelRise);
  for (size_t k = 2 * i; k <= 2 * i + 1; ++k) {
    mStrokeLabels[k]->setLocalPosition(at);
    mStrokeLabels[k]->mVisible = true;
  }
}

// Turns each revealed sample into four vertices, a quad from a to b, and collects the points where
// the finger paused. A negative time reveals the whole stroke; at time 0 the first sample already
// shows.
void Screen_Game::strokeGeometry(const StrokeInfo& stroke, float halfWidth, float time,
                                 std::vector<Orvane::Vector2>& verts, std::vector<Orvane::Vector2>& dots) {
  verts.clear();
  dots.clear();
  const std::vector<FingerStamp>& samples = stroke.samples;
  const float revealed = time * HINT_SAMPLES_PER_SECOND;
  Orvane::Vector2 previousEnd(0, 0);
  for (size_t k = 0; k < samples.size(); ++k) {
    if (time >= 0 && float(k) > revealed) break;
    const Orvane::Vector2 p = samples[k].previousPosition;
    const Orvane::Vector2 q = samples[k].currentPosition;
    const bool lastSample = k + 1 == samples.size();
    const Orvane::Vector2 side = perpendicular(unit(q - p)) * halfWidth;
    // The edge between two quads points halfway between their sides, which closes the outer gap at
    // a bend. A motionless sample has a zero side and so keeps the previous direction.
    Orvane::Vector2 end = k == 0 ? side : unit(previousEnd + side) * halfWidth;
    const Orvane::Vector2 start = k == 0 ? end : previousEnd;
    // Corners are smoothed by moving each joint halfway to the midpoint of its neighbours: (0, 0),
    // (4, 4), (8, 0) puts the middle joint at (4, 2). When a sample starts where the last one
    // ended, this a equals the previous b and the quads meet exactly.
    const Orvane::Vector2 a = k == 0 ? p : p + ((samples[k - 1].previousPosition + q) / 2 - p) / 2;
    const Orvane::Vector2 b = lastSample ? q : q + ((p + samples[k + 1].currentPosition) / 2 - q) / 2;
    previousEnd = end;
    if (lastSample) end = end * kTipTaper;
    verts.push_back(a - start);
    verts.push_back(a + start);
    verts.push_back(b - end);
    verts.push_back(b + end);
    // Frame stamps 10 and 14 give no dot, 10 and 15 do.
    if (k > 0 && samples[k].frameStamp - samples[k - 1].frameStamp > kPauseFrames) dots.push_back(q);
  }
}

void Screen_Game::_drawStroke(const StrokeInfo& stroke, int /*index*/, float time) {
  if (!mWhiteTexture)
    mWhiteTexture = Orvane::TextureManager::getManager()->getTexture(
        kWhiteTexture, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false);
  mCamera->updateViewport();
  if (Orvane::GLCalls::forwarding()) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, ScreenProjection::kDepth);
  }
  constexpr unsigned kStripVerts = 4;
  for (const StrokePass& pass : kPasses) {
    strokeGeometry(stroke, pass.halfWidth, time, mStrokeVerts, mStrokeDots);
    // Each vertex samples the centre of the white texture, so the colour comes from the pass
    // alone.
    mStrokeUVs.assign(kStripVerts, Orvane::Vector2(0.5f, 0.5f));
    mStrokeColors.assign(kStripVerts, pass.color);
    mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    Orvane::GraphicsGL::setTextureEnvironmentColor(pass.color.r / 255.0f, pass.color.g / 255.0f,
                                                   pass.color.b / 255.0f, 1.0f);
    for (size_t v = 0; v + kStripVerts <= mStrokeVerts.size(); v += kStripVerts)
      mSpriteBatch.drawVerts(kStripLayer, mWhiteTexture, kStripVerts, true, &mStrokeVerts[v],
                             mStrokeUVs.data(), mStrokeColors.data(), Orvane::VCBM_BLEND);
    for (const Orvane::Vector2& dot : mStrokeDots)
      mSpriteBatch.drawCircleColored(dot, kDotRadius, pass.color);
    // Flushed inside the loop so that the wide pass is drawn before the environment colour changes
    // and the narrow pass goes on top.
    mSpriteBatch.flush();
  }
  Orvane::GraphicsGL::setTextureEnvironmentMode(Orvane::VCBM_MODULATE);
}

void Screen_Game::_drawVisualHints() {
  if (!mHintReplayRunning) return;
  // Whatever is already batched must go out under the current projection, before _drawStroke
  // switches to the camera's viewport.
  mSpriteBatch.flush();
  const unsigned int i = mCurrentStroke;
  // A finished stroke disappears at once, except the last, which is drawn for as long as
  // mCurrentStroke points at it.
  if (i < mStrokes.size() && (i + 1 == mStrokes.size() || mStrokeTime < strokeDuration(mStrokes[i])))
    _drawStroke(mStrokes[i], int(i), mStrokeTime);
  // Back to screen space, since the widgets are laid out in screen units. The batch is left
  // started for further drawing.
  ScreenProjection::apply(Orvane::ScreenCoord::sScreenSize.x, Orvane::ScreenCoord::sScreenSize.y);
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  mWidgetMgr->drawLayerRange(mSpriteBatch, 40, 41);
}

// Ends a replay once the first portal is full. mGoalReachedSeen makes this happen once until
// _resetHints clears it.
void Screen_Game::_checkGoalReached() {
  if (mWorld == nullptr || mWorld->mIsBonusLevel || mGoalReachedSeen || mWorld->mPortals.empty()) return;
  if (!mWorld->mPortals.front()->isWaterFull()) return;
  mGoalReachedSeen = true;
  _deActivateVisualHints();
}

// Stops a running replay and cuts the title short. Nothing happens while the camera is animating
// or no hints are loaded.
void Screen_Game::_showHintImageAnim() {
  if (mCameraController->isAnimating() || !mHintsLoaded) return;
  _deActivateVisualHints();
  if (mTitleTime <= 0) return;
  mTitleTime = 0;
  // Relies on the title widgets having consecutive ids from W_Title to W_LevelNumberShadow.
  for (int id = W_Title; id <= W_LevelNumberShadow; ++id) _setWidgetVisible(id, false);
}

}  // namespace Zelvo
