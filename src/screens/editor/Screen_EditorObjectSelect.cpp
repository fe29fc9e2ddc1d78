/*
 * Asks for the list of definition files on entry, builds a live object for each usable one when
 * the answer arrives as a message, and lays the objects out in rows. The map from definition path
 * to object is the shared state: layout, drawing and hit testing walk it in path order. Drags set
 * a scroll speed that each update applies to the camera and damps. A tap is turned into a world
 * point, matched against the objects' boxes and passed on as a path. The camera must be set before
 * the listing arrives, because the layout is measured from it.
 */
#include "screens/editor/Screen_EditorObjectSelect.h"

#include <iterator>

#include "game/GameMessages.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/Sprite.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "world/objects/InteractiveObject.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/editor/EditorFileNames.h"
#include "screens/ScreenProjection.h"
#include "screens/editor/Screen_Editor.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

const char* const kScreenEditorObjectSelectTag = "ZDL";
const char* const kObjectFolder = "/Zelvo/Objects/";
const float kDebugLineWidth = 0.2f;

// Spelled out: another file's colour constants may not be made yet when this table is.
const Orvane::Color kPlain(255, 255, 255, 255);

// The definitions whose own look is hidden until a level shows it, or drawn along a path the
// palette does not give them, get a picture of their own in the palette.
const Screen_EditorObjectSelect::Preview kPreviews[] = {
    {"/Zelvo/Objects/waterballoon.hs",
     "balloon",
     "/Zelvo/Sprites/Objects/balloon.xml",
     nullptr,
     {3, 3},
     kPlain},
    {"/Zelvo/Objects/temperatureball_cold.hs",
     "balloon",
     "/Zelvo/Sprites/Objects/ball_cold.xml",
     nullptr,
     {8, 8},
     kPlain},
    {"/Zelvo/Objects/temperatureball_hot.hs",
     "balloon",
     "/Zelvo/Sprites/Objects/ball_hot.xml",
     nullptr,
     {8, 8},
     kPlain},
    {"/Zelvo/Objects/pipe_smooth.hs",
     "editor_img",
     nullptr,
     "/Zelvo/Textures/pipe_smooth.png",
     {8, 8},
     kPlain},
    {"/Zelvo/Objects/pipe_segmented.hs",
     "editor_img",
     nullptr,
     "/Zelvo/Textures/pipes_texture.png",
     {8, 8},
     kPlain},
};

// The balloon's picture is drawn over an object scaled up to match it.
const char* const kScaledDefinition = "/Zelvo/Objects/waterballoon.hs";

}  // namespace

// The paths in the table must match the thumbnail keys exactly, folder included, since
// _addPreviewSprite compares whole strings.
std::vector<Screen_EditorObjectSelect::Preview> Screen_EditorObjectSelect::previews() {
  return std::vector<Preview>(std::begin(kPreviews), std::end(kPreviews));
}

Screen_EditorObjectSelect::Screen_EditorObjectSelect()
    : QSScreen(ST_EditorObjectSelect),
      MessageReceiver(MSG_CATEGORY_GAME),
      mCloseAfterPick(true),
      mLeaving(false) {
  mWidgetMgr->mMultiTouch = true;
}

// Also covers a screen destroyed without exit. After an exit the map is empty and the second call
// does nothing.
Screen_EditorObjectSelect::~Screen_EditorObjectSelect() {
  _deleteThumbnails();
}

void Screen_EditorObjectSelect::enter() {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  mCameraPosition = Orvane::Vector2(0, 0);
  // The width is fixed and the height follows the screen: 1600 by 900 pixels show 64 by 36 units.
  mCameraSize = Orvane::Vector2(kViewWidth, kViewWidth * screen.y / screen.x);
  _loadLayout(layoutPath("EditorObjectSelect", ""));
  Orvane::PropertyList request;
  request.setValueForKey(KEY_EXTENSION, Orvane::Property(std::string("hs")));
  request.setValueForKey(KEY_DIR, Orvane::Property(std::string("/Content/Zelvo/Objects")));
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_DEV_LIST_FILES, request));
}

void Screen_EditorObjectSelect::exit() {
  _deleteThumbnails();
}

void Screen_EditorObjectSelect::_deleteThumbnails() {
  for (auto& entry : mThumbnails) delete entry.second;
  mThumbnails.clear();
}

bool Screen_EditorObjectSelect::messageRx(const Orvane::Message& message) {
  if (message.mId != MSG_DEV_FILES_LISTED) return false;
  _buildThumbnails(message.mProperties);
  return true;
}

// Entries are read under the keys "0", "1" and so on, up to the count. A missing count reads as
// zero and a missing entry is skipped, so a gap in the listing does not end it.
void Screen_EditorObjectSelect::_buildThumbnails(const Orvane::PropertyList& listing) {
  const Orvane::Property* countKey = listing.getValueForKey(KEY_COUNT);
  const int count = countKey != nullptr ? countKey->asInt() : 0;
  for (int i = 0; i < count; ++i) {
    const Orvane::Property* entry = listing.getValueForKey(std::to_string(i));
    if (entry == nullptr) continue;
    const std::string name = Orvane::StringHelper::removePath(entry->asString());
    // The listing names subfolders too; only definition files make thumbnails.
    if (!EditorFileNames::isPlainName(name) || Orvane::StringHelper::getExtension(name) != ".hs") continue;
    // The path is rebuilt from the bare name, whatever folder the listing gave, so that it matches
    // the preview table and is what addObject receives.
    const std::string path = kObjectFolder + name;
    // A name listed twice, or a second listing, must not replace an entry: the object already in
    // the map would leak.
    if (mThumbnails.count(path) != 0) continue;
    if (InteractiveObject* object = _makeThumbnail(path)) mThumbnails[path] = object;
  }
  _layOutRows();
}

InteractiveObject* Screen_EditorObjectSelect::_makeThumbnail(const std::string& path) {
  auto* object = new InteractiveObject(Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1), true, false);
  Orvane::PropertyList properties;
  properties.setValueForKey("IgnoreVacuum", Orvane::Property(1));
  object->init(path, properties, Orvane::SharedPtr<Orvane::Callback>());
  // The flag is read right after init, which relies on the definition having been read by the time
  // init returns.
  if (object->mIgnoreInEditorObjectSelect) {
    delete object;
    return nullptr;
  }
  _addPreviewSprite(object, path);
  // The box is checked once any preview sprite is attached. Without a valid box the object could
  // be neither placed in a row nor hit by a tap.
  if (!object->mAABB.valid) {
    Orvane::Logger::printf(kScreenEditorObjectSelectTag, Orvane::Logger::ERROR, "invalid AABB!\n");
    delete object;
    return nullptr;
  }
  return object;
}

void Screen_EditorObjectSelect::_addPreviewSprite(InteractiveObject* object, const std::string& path) {
  for (const Preview& preview : previews()) {
    if (path != preview.definition) continue;
    if (path == kScaledDefinition) {
      object->setLocalScale(Orvane::Vector2(3, 3));
      object->_updateGlobalShape(false);
    }
    Orvane::Sprite* sprite = nullptr;
    // A sprite file takes precedence over a texture, and the texture is used without a null check,
    // so each table row needs one of the two.
    if (preview.spriteFile != nullptr) {
      sprite = new Orvane::Sprite(preview.spriteName, Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1), 0);
      sprite->loadFromXML(preview.spriteFile, Orvane::SharedPtr<Orvane::Callback>());
    } else {
      Orvane::SharedPtr<Orvane::Texture> texture = Orvane::TextureManager::getManager()->getTexture(
          preview.texture, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_ExactName, false);
      sprite = new Orvane::Sprite(preview.spriteName, texture, Orvane::Vector2(0, 0), Orvane::Vector2(1, 1),
                                  0, "IDLE", 0);
    }
    sprite->setTint(preview.tint);
    const Orvane::Vector2 pixels = sprite->getCurrentSize();
    // The scale stretches the picture to the extent: a width of 256 with an extent of 8 gives
    // 0.03125. A size of zero falls back to the extent itself and avoids the division.
    const Orvane::Vector2 size(pixels.x != 0 ? preview.extent.x / pixels.x : preview.extent.x,
                               pixels.y != 0 ? preview.extent.y / pixels.y : preview.extent.y);
    object->addSprite(sprite, Orvane::Vector2(0, 0), 0, size, true, InteractiveObject::DL_Back);
    return;
  }
}

// Boxes are bottom-aligned on the row bottom known when each is placed, kGap apart; a row that is
// full starts the next one kGap below the lowest bottom so far.
void Screen_EditorObjectSelect::_layOutRows() {
  const float left = mCameraPosition.x - mCameraSize.x / 2;
  const float right = mCameraPosition.x + mCameraSize.x / 2;
  const float top = mCameraPosition.y + mCameraSize.y / 2;
  float cursorX = left + kGap;
  float rowTop = top - kGap;
  float rowBottom = top - kGap;
  for (auto& entry : mThumbnails) {
    InteractiveObject* object = entry.second;
    const Orvane::AABB box = object->mAABB;
    const float w = box.max.x - box.min.x;
    const float h = box.max.y - box.min.y;
    // In a view from -32 to 32 the first box starts at -28. Boxes 20 wide start at -28 and -4; a
    // third would run from 20 to 40, past the limit of 28, so it opens a new row. A box wider than
    // a whole row still gets placed, alone at the left edge.
    if (cursorX + w > right - kGap) {
      cursorX = left + kGap;
      rowTop = rowBottom - kGap;
      rowBottom = rowTop;
    }
    // With the row top at 14, a box 5 high sets the bottom to 5 and stands from 5 to 10. A later
    // box 8 high lowers the bottom to 2, while the boxes already placed stay at 5.
    if (h + kGap > rowTop - rowBottom) rowBottom = rowTop - h - kGap;
    // Subtracting the box minimum puts the box's corner, not the object's origin, at the cursor.
    // This counts on the box having been measured with the object at the origin, where
    // _makeThumbnail creates it.
    object->setLocalPosition(Orvane::Vector2(cursorX - box.min.x, rowBottom - box.min.y));
    object->_applyConstraints();
    object->_updateGlobalShape(false);
    cursorX += w + kGap;
  }
}

Orvane::Vector2 Screen_EditorObjectSelect::_worldPoint(const Orvane::Vector2& pixel) const {
  return Screen_Editor::viewPointOfPixel(mCameraPosition, mCameraSize, pixel);
}

std::map<std::string, InteractiveObject*>::const_iterator Screen_EditorObjectSelect::_thumbnailAt(
    const Orvane::Vector2& point) const {
  for (auto it = mThumbnails.begin(); it != mThumbnails.end(); ++it) {
    if (it->second->mAABB.contains(point)) return it;
  }
  return mThumbnails.end();
}

void Screen_EditorObjectSelect::_pick(const Orvane::Vector2& pixel) {
  if (mLeaving) return;
  const auto picked = _thumbnailAt(_worldPoint(pixel));
  if (picked == mThumbnails.end()) return;
  auto* editor = static_cast<Screen_Editor*>(Orvane::ScreenManager::getScreenWithName(ST_Editor));
  if (editor == nullptr) {
    Orvane::Logger::printf(kScreenEditorObjectSelectTag, Orvane::Logger::ERROR, "no level editor for %s\n",
                           picked->first.c_str());
    return;
  }
  // addObject may clear mCloseAfterPick, so it is read afterwards.
  editor->addObject(std::string(picked->first));
  // For a pipe the level editor has already popped this screen and pushed the point editor, so
  // closing here as well would pop one screen too many.
  if (mCloseAfterPick) _close();
}

void Screen_EditorObjectSelect::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                            Orvane::Widget* /*widget*/) {
  if (widgetId == W_Back) {
    backKeyPressed();
    return;
  }
  if (widgetId != W_Canvas) return;
  if (ret.int1 == Orvane::Widget_Canvas::G_TAP) {
    _pick(Orvane::Vector2(ret.float1, ret.float2));
  } else if (ret.int1 == Orvane::Widget_Canvas::G_DRAG) {
    // The finger's movement in world units becomes the speed per update: 45 pixels on a 900 pixel
    // screen with a view 36 units high give 1.8.
    mScrollVelocity.y = ret.float2 / Orvane::ScreenCoord::sScreenSize.y * mCameraSize.y;
  }
}

void Screen_EditorObjectSelect::touchDown(int fingerId, Orvane::Vector2 position) {
  mScrollVelocity = Orvane::Vector2(0, 0);
  QSScreen::touchDown(fingerId, position);
}

void Screen_EditorObjectSelect::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
  // The speed counts per update and ignores the elapsed time. With the damping of 0.95, a speed of
  // 1.8 coasts 36 units in all, as 1.8 / (1 - 0.95).
  mCameraPosition.y += mScrollVelocity.y;
  mScrollVelocity = mScrollVelocity * kScrollDamping;
}

void Screen_EditorObjectSelect::draw(int pass) {
  if (pass == 0) _drawWorldView();
  if (pass == 1) _drawWidgets();
}

void Screen_EditorObjectSelect::_drawWorldView() {
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  ScreenProjection::applyView(mCameraPosition, mCameraSize);
  mSpriteBatch.drawQuadColored(mCameraPosition, 0, mCameraSize, Orvane::Color(0, 0, 0, 200));
  const Orvane::AABB view(mCameraPosition - mCameraSize * 0.5f, mCameraPosition + mCameraSize * 0.5f);
  // Within a layer all backgrounds are drawn before the objects, so one thumbnail's background
  // does not cover its neighbour's body. Thumbnails whose box lies outside the view are skipped.
  for (int layer = InteractiveObject::DL_Back; layer <= InteractiveObject::DL_Front; ++layer) {
    const auto drawLayer = static_cast<InteractiveObject::DrawLayer>(layer);
    for (auto& entry : mThumbnails) {
      if (entry.second->mAABB.intersects(view))
        entry.second->drawBackground(&mSpriteBatch, drawLayer, false, kDebugLineWidth);
    }
    for (auto& entry : mThumbnails) {
      if (entry.second->mAABB.intersects(view))
        entry.second->draw(&mSpriteBatch, drawLayer, false, kDebugLineWidth);
    }
  }
  for (auto& entry : mThumbnails) {
    if (entry.second->mAABB.intersects(view))
      entry.second->debugDrawAABB(&mSpriteBatch, Orvane::Color::Red, kDebugLineWidth);
  }
  mSpriteBatch.flush();
}

void Screen_EditorObjectSelect::backKeyPressed() {
  if (mLeaving) return;
  _close();
}

void Screen_EditorObjectSelect::_close() {
  // Set before the pop, so that a tap or back key arriving while the screen goes away cannot pop a
  // second one.
  mLeaving = true;
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
}

}  // namespace Zelvo
