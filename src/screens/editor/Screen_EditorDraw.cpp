/*
 * Runs one frame of the editor screen and draws it. The update step ends a finished batch, updates
 * the widgets, slides the tool panel and, while the object editor covers this screen, copies its
 * camera. Drawing comes in two passes: the background pass paints world, objects, selection and
 * links in world units, and the widget pass paints the interface in pixels. Both share one sprite
 * batch, which is flushed before the projection changes. A page press merely arms a timer, which
 * later updates run down.
 */
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GraphicsGL.h"
#include "world/objects/Door.h"
#include "world/objects/Fan.h"
#include "world/objects/FluidConverter.h"
#include "world/objects/Generator.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Spout.h"
#include "world/objects/WaterBalloon.h"
#include "ScreenManagement/ScreenManager.h"
#include "screens/ScreenProjection.h"
#include "screens/ScreenWidgets.h"
#include "screens/editor/Screen_Editor.h"
#include "screens/editor/Screen_EditorObjectEditor.h"
#include "Utilities/ScreenCoord.h"
#include "world/World.h"

namespace Zelvo {

namespace {
const float kSlidePerSecond = 1.0f / Screen_Editor::kPageSlideSeconds;
const float kLineWidth = 0.2f;
const float kLinkThickness = 0.4f;
const float kArrowLength = 4.0f;
// Cosine and sine of 155 degrees. Turning the line's direction by that much either way gives two
// barbs that point back, 25 degrees off the shaft.
const float kArrowCos = -0.90630776f;
const float kArrowSin = 0.42261833f;
const Orvane::Color kGreen(0, 255, 0, 255);
const Orvane::Color kRed(255, 0, 0, 255);
const Orvane::Color kCyan(0, 255, 255, 255);
const Orvane::Color kYellow(255, 255, 0, 255);
const Orvane::Color kPurple(155, 0, 255, 255);
const Orvane::Color kWhite(255, 255, 255, 255);

// A vector too short to have a direction comes back unchanged, which avoids a division by zero.
Orvane::Vector2 unitOrSame(const Orvane::Vector2& v) {
  const float length = v.length();
  return length > 1e-8f ? v * (1.0f / length) : v;
}

}  // namespace

void Screen_Editor::update(float elapsedSeconds, bool isTopScreen) {
  mOnTop = isTopScreen;
  _removeFailedNewObjects();
  // The size becomes an int before 1 is taken off, so an empty list compares against -1 instead of
  // wrapping round. With three positions the batch ends once the index reaches 2.
  if (mBatchDone && mBatchIndex >= int(mBatchPositions.size()) - 1) {
    mBatchDone = false;
    mBatchMode = BM_None;
  }
  // Covered widgets stand still, but a slide already under way still runs to its end.
  if (mOnTop) mWidgetMgr->update(elapsedSeconds);
  _slideToolPage(elapsedSeconds);
  _followObjectEditorCamera();
}

// Moves the panel by the difference between two progress values, not to an absolute place. When
// the timer falls from 0.75 to 0.5 of its full length, progress goes from 0.25 to 0.5 and the
// widgets move a quarter of the distance. Because the timer is clamped at 0, the steps add up to
// the whole distance.
void Screen_Editor::_slideToolPage(float dt) {
  if (mToolPageTimer <= 0) return;
  const float before = mToolPageTimer;
  const float p0 = 1 - std::min(1.0f, before * kSlidePerSecond);
  mToolPageTimer = std::max(before - dt, 0.0f);
  const float remaining = std::min(1.0f, mToolPageTimer * kSlidePerSecond);
  const float p1 = 1 - remaining;
  const Orvane::Vector2 offset(0, mToolPageDirection * mToolPageDistance * (p1 - p0));
  for (int id = kToolPanelFirstId; id <= kToolPanelLastId; ++id)
    if (Orvane::Widget* widget = mWidgetMgr->getWidget(id)) widget->applyPositionOffset(offset);
  // The first frame of a slide is known by its full timer, whatever the frame's length.
  const bool firstFrame = before == kPageSlideSeconds;
  const bool ended = mToolPageTimer == 0;
  // Picks the page button whose visibility changes in this slide. Reaching page 0, or page 1 going
  // forwards, concerns the previous button; the other cases concern the next button.
  const int fading =
      (mToolPage == 0 || (mToolPage == 1 && mToolPageDirection > 0)) ? W_PreviousPage : W_NextPage;
  auto* button = widgetAs<Orvane::Widget_PushButton>(mWidgetMgr, fading, Orvane::WT_PUSH_BUTTON);
  if (button == nullptr) return;
  // On an end page the button that leads nowhere fades from 255 to 0, and it is hidden only once
  // the timer has run out so that the fade can be seen.
  if (mToolPage == 0 || mToolPage == kLastToolPage) {
    _fadePageButton(fading, 255 * remaining);
    if (ended) button->mVisible = false;
  } else if ((mToolPage == 1 && mToolPageDirection > 0) || (mToolPage == 2 && mToolPageDirection < 0)) {
    // Leaving an end page fades the button back in. It has to become visible on the first frame,
    // or the fade would run on a hidden widget.
    _fadePageButton(fading, 255 - 255 * remaining);
    if (firstFrame) button->mVisible = true;
  }
}

// The same value goes into colour and alpha because the widget pass blends with GL_ONE, which
// expects colours already multiplied by their alpha.
void Screen_Editor::_fadePageButton(int id, float grey) {
  auto* button = widgetAs<Orvane::Widget_PushButton>(mWidgetMgr, id, Orvane::WT_PUSH_BUTTON);
  if (button == nullptr) return;
  const int g = int(grey);
  button->mColor = Orvane::Color(g, g, g, g);
  button->mTextColor = Orvane::Color(g, g, g, g);
}

void Screen_Editor::_pressPage(int step) {
  // A press during a slide is dropped; otherwise the panel would start its next move from a place
  // between two pages.
  if (mToolPageTimer != 0) return;
  if ((step > 0 && mToolPage == kLastToolPage) || (step < 0 && mToolPage == 0)) return;
  mToolPage += step;
  // _slideToolPage recognises the first frame by comparing the timer for equality with this
  // constant, so it must be stored unchanged.
  mToolPageTimer = kPageSlideSeconds;
  mToolPageDirection = float(step);
}

void Screen_Editor::_followObjectEditorCamera() {
  // Needed only while this screen is covered but still drawn: the world behind then keeps to the
  // view of the object editor on top.
  if (mOnTop || mHideWhenCovered) return;
  const auto* editor = static_cast<const Screen_EditorObjectEditor*>(
      Orvane::ScreenManager::getScreenWithName(ST_EditorObjectEditor));
  if (editor == nullptr) return;
  mCameraPosition = editor->mCameraPosition;
  mCameraSize = editor->mCameraSize;
}

void Screen_Editor::draw(int layerPass) {
  if (!mOnTop && mHideWhenCovered) return;
  if (layerPass == DL_Widgets && mOnTop) {
    mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
    ScreenProjection::apply(screen.x, screen.y);
    Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mWidgetMgr->drawAll(mSpriteBatch);
    mSpriteBatch.flush();
  } else if (layerPass == DL_Background && mLevelLoaded) {
    _drawWorldView();
  }
}

void Screen_Editor::_drawWorldView() {
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  ScreenProjection::applyView(mCameraPosition, mCameraSize);
  if (mBackgroundTexture) {
    // The height is negated because world y grows upwards while screen y grows downwards.
    const Orvane::Vector2 size = mWorld->mWorldBounds.max - mWorld->mWorldBounds.min;
    mSpriteBatch.drawQuad(0, mBackgroundTexture, Orvane::Vector2(0, 0), 0.0f,
                          Orvane::Vector2(size.x, -size.y), kWhite, Orvane::VCBM_MODULATE);
  }
  // The world draws through the same batch, so the background has to be sent off first to end up
  // beneath it.
  mSpriteBatch.flush();
  mWorld->draw(&mSpriteBatch, mCameraPosition, mCameraSize, 3);
  // The world's draw may leave its batch open, and its own projection and depth behind.
  if (mSpriteBatch.mBatchMode != Orvane::SpriteBatch::BM_NOT_STARTED) mSpriteBatch.flush();
  ScreenProjection::applyView(mCameraPosition, mCameraSize);
  _drawObjects();
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  _drawSelection();
  mSpriteBatch.flush();
}

// Goes through the layers from back to front. Within a layer the backgrounds of all selectable
// objects are submitted before the first object itself, and the flush finishes one layer before
// the next begins.
void Screen_Editor::_drawObjects() {
  for (int layer = InteractiveObject::DL_Back; layer <= InteractiveObject::DL_Front; ++layer) {
    const auto drawLayer = InteractiveObject::DrawLayer(layer);
    mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    for (const ObjectData& record : mObjects)
      if (record.selectable && record.object)
        record.object->drawBackground(&mSpriteBatch, drawLayer, false, kLineWidth);
    for (const ObjectData& record : mObjects)
      if (record.selectable && record.object)
        record.object->draw(&mSpriteBatch, drawLayer, false, kLineWidth);
    mSpriteBatch.flush();
  }
}

Orvane::Color Screen_Editor::_selectionColor(InteractiveObject* object) const {
  // An object in several groups takes the colour of the first one found. Colours repeat when
  // groups outnumber them: with four colours, group index 5 uses colour 1. The colour list must
  // not be empty once a group has members.
  for (size_t i = 0; i < mGroups.size(); ++i)
    if (mGroups[i].count(object) > 0) return mGroupColors[i % mGroupColors.size()];
  return kGreen;
}

void Screen_Editor::_drawSelection() {
  for (const auto& entry : mSelection) {
    entry.first->debugDrawAABB(&mSpriteBatch, _selectionColor(entry.first), kLineWidth);
    _drawLinks(entry.first);
  }
  if (mSelection.size() == 1) _drawPath(mSelection.begin()->first);
}

void Screen_Editor::_drawPath(InteractiveObject* object) {
  const ObjectData* record = _recordOf(object);
  // Path points are stored relative to the object and transformed on drawing, so the path follows
  // the object as it moves or turns. Fewer than two points make no segment.
  if (record == nullptr || record->pathPoints.size() < 2) return;
  for (size_t i = 0; i + 1 < record->pathPoints.size(); ++i)
    mSpriteBatch.drawLineColored(object->transformPoint(record->pathPoints[i]),
                                 object->transformPoint(record->pathPoints[i + 1]), kLineWidth, kGreen);
}

void Screen_Editor::_drawLine(const Orvane::Vector2& from, const Orvane::Vector2& to,
                              const Orvane::Color& color, bool arrowhead) {
  if (!mLineTexture) return;
  // A line is a stretched quad, placed by its centre and turned to the line's angle. From (0, 0)
  // to (3, 4) the centre is (1.5, 2), the length 5 and the angle about 53 degrees.
  const Orvane::Vector2 d = to - from;
  mSpriteBatch.drawQuad(0, mLineTexture, (from + to) * 0.5f, std::atan2(d.y, d.x),
                        Orvane::Vector2(d.length(), kLinkThickness), color, Orvane::VCBM_MODULATE);
  if (!arrowhead) return;
  const Orvane::Vector2 u = unitOrSame(d);
  // One barb for each sign of the sine. For a line pointing along +x that ends at the origin, the
  // barbs run to about (-3.63, 1.69) and (-3.63, -1.69).
  for (float sine : {kArrowSin, -kArrowSin}) {
    const Orvane::Vector2 back =
        unitOrSame(Orvane::Vector2(kArrowCos * u.x - sine * u.y, sine * u.x + kArrowCos * u.y));
    const Orvane::Vector2 end = to + back * kArrowLength;
    mSpriteBatch.drawQuad(0, mLineTexture, (to + end) * 0.5f, std::atan2(back.y, back.x),
                          Orvane::Vector2(kArrowLength, kLinkThickness), color, Orvane::VCBM_MODULATE);
  }
}

void Screen_Editor::_drawLinks(InteractiveObject* object) {
  if (_recordOf(object) == nullptr) return;
  const ObjectData& record = *_recordOf(object);
  const Orvane::Vector2 at = object->getWorldPosition();
  // Only objects the editor keeps a record of get a line.
  const auto line = [&](const InteractiveObject* target, const Orvane::Color& color, bool arrowhead) {
    if (_recordOf(target) != nullptr) _drawLine(at, target->getWorldPosition(), color, arrowhead);
  };
  for (const SpoutConnection& connection : record.spoutConnections)
    line(getObjectByName(connection.name), kRed, true);
  for (const std::string& name : record.connectedObjects) line(getObjectByName(name), kGreen, false);
  switch (object->mType) {
    case IOT_Door:
      // The door's inputs through the records: asking the door for its list would copy it each frame.
      for (const ObjectData& other : mObjects)
        if (other.object != nullptr && other.object->mType == IOT_Generator &&
            static_cast<const Door*>(object)->hasGenerator(static_cast<Generator*>(other.object)))
          line(other.object, kCyan, false);
      break;
    case IOT_Fan: {
      const Fan* fan = static_cast<const Fan*>(object);
      // The drain is drawn for vacuum fans alone; other fan types show no link here.
      if (fan->mFanType == Fan::FT_Vacuum) line(fan->mDrain, kPurple, false);
      break;
    }
    case IOT_FluidConverter:
    case IOT_Generator:
      // Spouts and doors hold these links, not the selected object, so the records are searched
      // for those that refer back to it.
      for (const ObjectData& other : mObjects) {
        if (other.object == nullptr) continue;
        auto* generator = static_cast<Generator*>(object);
        if (other.object->mType == IOT_Spout) {
          const Spout* spout = static_cast<const Spout*>(other.object);
          const bool linked = object->mType == IOT_FluidConverter ? spout->mConverter == object
                                                                  : spout->hasGenerator(generator);
          if (linked) line(spout, kYellow, false);
        } else if (other.object->mType == IOT_Door && object->mType == IOT_Generator &&
                   static_cast<const Door*>(other.object)->hasGenerator(generator)) {
          line(other.object, kCyan, false);
        }
      }
      break;
    case IOT_Spout: {
      // A spout holds its own links, so no search is needed. The colour matches the one used from
      // the other end, and a link looks the same whichever object is selected.
      const Spout* spout = static_cast<const Spout*>(object);
      line(spout->mConverter, kYellow, false);
      for (const Generator* generator : spout->mGenerators) line(generator, kYellow, false);
      break;
    }
    case IOT_WaterBalloon:
      line(static_cast<const WaterBalloon*>(object)->mAttachedSpout, kCyan, false);
      break;
    default:
      break;
  }
}

}  // namespace Zelvo
