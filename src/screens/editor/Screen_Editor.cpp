/*
 * Opens a level for editing, turns its loaded objects into editable records and leads to and from
 * the other screens. loadPropertyList takes the folder chain, camera and level path and starts
 * loadLevel, which builds a fresh World and continues in _loadLevelPart2 once the level is in.
 * There each object gets an ObjectData record in mObjects, with link and path keys moved from its
 * property list into fields, and is detached from its parent. The callbacks carry mGuard, which
 * the destructor clears. Button events pass through handleEvent, and the navigation methods hand
 * their state to the next screen in a PropertyList built before the screen change.
 */
#include "screens/editor/Screen_Editor.h"

#include <cmath>
#include <cstdio>

#include "Containers/GuardedMemberCallback.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Pipe.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "screens/editor/EditorFileNames.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {
const char* const kScreenEditorTag = "Screen_Editor";
const char* const kScreenEditorLayout = "/Zelvo/Data/SN_Editor.xml";
const char* const kBackgroundTexture = "/Zelvo/Textures/bg.png";
const char* const kLineTexture = "/Zelvo/Textures/editor_line.webp";
const char* const kTempMeta = "/metaTemp.xml";
// The terrain pictures in the world's material slots (dirt, wood, rock, ice) and the backdrop
// pair; the compressed-texture variants have no decoder here.
const char* const kMaterialTextures[] = {
    "/Zelvo/Textures/materials_dirt.webp", "/Zelvo/Textures/materials_wood_normal.webp",
    "/Zelvo/Textures/materials_stone_small.webp", "/Zelvo/Textures/materials_ice.webp"};
const char* const kBackdrop = "/Zelvo/Textures/materials_rock_backdrop_p01.webp";
const char* const kBrightBackdrop = "/Zelvo/Textures/materials_rock_backdrop_p01-bright.webp";
const Orvane::Vector2 kDefaultCameraSize(64, 96);
// A pipe without points starts as a level segment three units long, centred on the camera.
const Orvane::Vector2 kPipeHalfSpan(1.5f, 0);

Orvane::SharedPtr<Orvane::Texture> loadTexture(const std::string& path) {
  return Orvane::TextureManager::getManager()->getTexture(path, Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

// Builds the indexed keys used in property lists, counted from 0: stem "Folder" with i = 2 gives
// "Folder2".
std::string numbered(const char* stem, size_t i) {
  return stem + Orvane::StringHelper::intToStr(int(i));
}
}  // namespace

Screen_Editor::Screen_Editor()
    : QSScreen(ST_Editor),
      mCameraSize(kDefaultCameraSize),
      mGroupColors({Orvane::Color(0, 255, 255, 255), Orvane::Color(255, 0, 255, 255),
                    Orvane::Color(188, 69, 238, 255), Orvane::Color(225, 155, 64, 255)}),
      mGuard(new Screen_Editor*(this)) {
  mWidgetMgr->mMultiTouch = true;
}

// The guard is cleared before the world is deleted. Callbacks still pending share the same pointer
// cell, so they read null instead of the address of a destroyed editor.
Screen_Editor::~Screen_Editor() {
  *mGuard = nullptr;
  delete mWorld;
}

void Screen_Editor::loadPropertyList(const Orvane::PropertyList& list) {
  if (const Orvane::Property* size = list.getValueForKey("FolderSize")) {
    for (int i = 0; i < size->asInt(); ++i) {
      const Orvane::Property* folder = list.getValueForKey(numbered("Folder", size_t(i)));
      // The chain ends at the first missing number: FolderSize 3 with only Folder0 and Folder2
      // present keeps Folder0 alone.
      if (folder == nullptr) break;
      // The folders name the upload destination: each must be one plain component.
      if (!EditorFileNames::isPlainName(folder->asString())) {
        Orvane::Logger::printf(kScreenEditorTag, Orvane::Logger::ERROR,
                               "folder '%s' is no plain name: chain cut there\n", folder->asString().c_str());
        // Cutting here, instead of skipping the one name, keeps later folders from moving up a
        // level: of a, a refused name and c only a remains, never a followed by c.
        break;
      }
      mFolders.push_back(folder->asString());
    }
  }
  if (const Orvane::Property* size = list.getValueForKey("CameraSize")) mCameraSize = size->asVector2();
  if (const Orvane::Property* position = list.getValueForKey("CameraPos"))
    mCameraPosition = position->asVector2();
  const Orvane::Property* meta = list.getValueForKey("MetaFile");
  const Orvane::Property* level = list.getValueForKey("Level");
  // Without a "Level" key the test level under the content path opens. A missing "MetaFile"
  // becomes an empty string, which makes loadLevel use the overload without a meta file.
  mLevelPath = level ? level->asString() : GameSettings::ContentBasePath + "/Zelvo/Levels/test.png";
  loadLevel(mLevelPath, meta ? meta->asString() : std::string());
}

void Screen_Editor::enter() {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  mCameraPosition = Orvane::Vector2(0, 0);
  // The view height is kept and the width follows the screen's aspect, so world units are equally
  // long both ways: height 96 on a 640 by 960 screen gives width 64.
  mCameraSize.x = mCameraSize.y * screen.x / screen.y;
  mBackgroundTexture = loadTexture(kBackgroundTexture);
  mLineTexture = loadTexture(kLineTexture);
  _loadLayout(kScreenEditorLayout);
}

void Screen_Editor::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) {
    Orvane::Logger::printf(kScreenEditorTag, Orvane::Logger::ERROR,
                           "no layout: the editor runs without its tools\n");
    return;
  }
  const Orvane::Widget* first = mWidgetMgr->getWidget(W_Picker);
  const Orvane::Widget* second = mWidgetMgr->getWidget(W_Link);
  // The slide distance of a tool page is the height between the first button of one row and the
  // first of another. It stays 0 if either widget is missing from the layout.
  if (first != nullptr && second != nullptr)
    mToolPageDistance = first->getWorldPosition().y - second->getWorldPosition().y;
  // These four act on a selection, and there is none when the layout arrives.
  for (int id : {int(W_Delete), int(W_ToFront), int(W_ToBack), int(W_Hide)}) _setWidgetEnabled(id, false);
}

void Screen_Editor::beingStacked() {
  mOnTop = false;
}

void Screen_Editor::regainedTop() {
  mOnTop = true;
}

void Screen_Editor::backKeyPressed() {
  if (mLeaving) return;
  // Latched on the first press, so a second back key or button press cannot request the level
  // selection again.
  mLeaving = true;
  Orvane::PropertyList list;
  _putFolders(list);
  list.setValueForKey("EditMode", Orvane::Property(1));
  ScreenSettings::goEditorLevelSelect(list);
}

void Screen_Editor::accelerometerChanged(float x, float /*y*/, float /*z*/) {
  // Only the sideways tilt is used; the vertical part is fixed at -1.
  if (mWorld != nullptr) mWorld->setAccelerometer(Orvane::Vector2(x, -1));
}

void Screen_Editor::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                Orvane::Widget* widget) {
  switch (widgetId) {
    case W_Canvas:
      // The widget type is checked before the downcast, since the event supplies only a base
      // Widget pointer that may be null.
      if (widget != nullptr && widget->mWidgetType == Orvane::WT_CANVAS)
        _handleCanvasEvent(static_cast<Orvane::Widget_Canvas*>(widget), ret);
      break;
    case W_Back:
      backKeyPressed();
      break;
    case W_Play:
      _play();
      break;
    case W_NextPage:
      _pressPage(+1);
      break;
    case W_PreviousPage:
      _pressPage(-1);
      break;
    case W_Picker:
      _openPicker();
      break;
    case W_Delete:
      _deleteSelection();
      break;
    case W_ToFront:
      _moveSelectedObject(true);
      break;
    case W_ToBack:
      _moveSelectedObject(false);
      break;
    case W_Save:
      _save();
      break;
    case W_Reload:
      _reload();
      break;
    case W_Link:
      _toggleLink();
      break;
    case W_Duplicate:
      _startDuplicate();
      break;
    case W_Snap:
      _toggleSnap();
      break;
    case W_Hide:
      _toggleGhost();
      break;
    case W_Group:
      _toggleGroup();
      break;
    case W_SelectAll:
      _selectAll();
      break;
    case W_Track:
      _startTrack();
      break;
    case W_Edit:
      // Editing needs exactly one selected object; with none or several the button does nothing.
      if (mSelection.size() == 1) _editObject(mSelection.begin()->first);
      break;
    default:
      break;
  }
}

InteractiveObject* Screen_Editor::getObjectByName(const std::string& name) const {
  return _getObject(name);
}

void Screen_Editor::overridePointListForObject(InteractiveObject* object,
                                               const std::vector<Orvane::Vector2>& points) {
  // An object without a record is ignored. For the others the points replace the old path, and the
  // flag chooses its form: a single point list for pipes, separate positions for the rest,
  // matching the two forms that _takePathKeys reads.
  ObjectData* record = _recordOf(object);
  if (record == nullptr) return;
  record->pathPoints = points;
  record->pathAsPointList = false;
  if (object->mType != IOT_Pipe) return;
  record->pathAsPointList = true;
  Pipe* pipe = static_cast<Pipe*>(object);
  // A pipe's collision and visuals are both rebuilt from the same points, so that what is drawn
  // and what is hit stay in step with the record.
  pipe->updateCollisionByPath(points);
  pipe->updateVisualsByPath(points);
}

Orvane::Vector2 Screen_Editor::worldPointOfPixel(const Orvane::Vector2& pixel) const {
  return viewPointOfPixel(mCameraPosition, mCameraSize, pixel);
}

Orvane::Vector2 Screen_Editor::viewPointOfPixel(const Orvane::Vector2& centre, const Orvane::Vector2& size,
                                                const Orvane::Vector2& pixel) {
  // Pixel y grows downwards and world y upwards, hence the subtraction in the second coordinate.
  // With centre (0, 0), size 64 by 96 and a 640 by 960 screen, pixel (0, 0) maps to (-32, 48) and
  // pixel (160, 240) to (-16, 24).
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  return Orvane::Vector2(centre.x - size.x / 2 + size.x * pixel.x / screen.x,
                         centre.y + size.y / 2 - size.y * pixel.y / screen.y);
}

float Screen_Editor::roundAway(float q) {
  // Adding half before truncating moves ties outwards: 2.5 becomes 3 and -2.5 becomes -3, while
  // 0.4 becomes 0. NaN fails both comparisons and yields 0.
  if (q > 0) return std::trunc(q + 0.5f);
  if (q < 0) return std::trunc(q - 0.5f);
  return 0;
}

std::string Screen_Editor::editorMetafilePath(const std::string& path) {
  return Orvane::StringHelper::changeExtension(path, ".editordata");
}

void Screen_Editor::loadLevel(const std::string& level, const std::string& metaFile) {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  // The editor owns the world, so the previous one goes first; on the first load the pointer is
  // null and the delete does nothing.
  delete mWorld;
  mWorld = new World(kCellSize, World::maxGridWidthForScreen(screen.x, screen.y, true));
  mWorld->mEditorMode = true;
  for (const char* name : kMaterialTextures) mWorld->mMaterialTextures.push_back(loadTexture(name));
  mWorld->mBackdropTexture = loadTexture(kBackdrop);
  mWorld->mWaterBackgroundTexture = loadTexture(kBrightBackdrop);
  // The continuation holds the guard and not a bare editor pointer, because the editor may be gone
  // by the time loading finishes.
  Orvane::SharedPtr<Orvane::Callback> done =
      Orvane::GuardedMemberCallback<Screen_Editor>::create(mGuard, &Screen_Editor::_loadLevelPart2);
  // A name of one character counts as no meta file, just like an empty one.
  if (metaFile.size() > 1)
    mWorld->loadLevel(level, metaFile, done);
  else
    mWorld->loadLevel(level, done);
}

void Screen_Editor::_loadLevelPart2(void* /*result*/) {
  for (InteractiveObject* object : mWorld->mObjects) {
    // The record is stored before its defaults are requested, because _gotDefaultProperties
    // searches mObjects. An answer that came at once would otherwise find no record to fill.
    mObjects.push_back(_recordOfLoadedObject(object));
    object->mConstraintType = 0;
    InteractiveObject::getDefaultProperties(
        object->mFileName,
        Orvane::GuardedMemberCallback<Screen_Editor>::create(mGuard, &Screen_Editor::_gotDefaultProperties));
    _detachFromParent(object);
  }
  // Numbering for new objects starts past the loaded count: 12 loaded objects make the next number
  // 13.
  mNextObjectNumber = int(mObjects.size()) + 1;
  mLevelLoaded = true;
  // Groups are stored as member names, so the editor metafile is read last, when every loaded
  // object has its record.
  _readEditorMetafile();
}

Screen_Editor::ObjectData Screen_Editor::_recordOfLoadedObject(InteractiveObject* object) const {
  ObjectData record;
  record.filename = object->mFileName;
  record.object = object;
  record.properties = object->mProperties;
  // Links and paths leave the generic property list for fields of their own. The editor changes
  // those fields, and keys left in the list would keep the old values beside them.
  _takeLinkKeys(record);
  _takePathKeys(record);
  return record;
}

void Screen_Editor::_takeLinkKeys(ObjectData& record) {
  Orvane::PropertyList& p = record.properties;
  // Keys must run from 0 without a gap: with ConnectedSpout0 and ConnectedSpout2, only the first
  // is taken and the other stays in the properties. A connection lacking a probability key keeps
  // the default of 1.
  for (size_t i = 0; p.keyExists(numbered("ConnectedSpout", i)); ++i) {
    SpoutConnection connection;
    connection.name = p[numbered("ConnectedSpout", i)].asString();
    if (const Orvane::Property* chance = p.getValueForKey(numbered("ConnectedSpoutProbability", i)))
      connection.probability = chance->asFloat();
    record.spoutConnections.push_back(connection);
    p.removeValueForKey(numbered("ConnectedSpout", i));
    p.removeValueForKey(numbered("ConnectedSpoutProbability", i));
  }
  for (size_t i = 0; p.keyExists(numbered("ConnectedObject", i)); ++i) {
    // The names go into a set, so an object listed twice is linked once.
    record.connectedObjects.insert(p[numbered("ConnectedObject", i)].asString());
    p.removeValueForKey(numbered("ConnectedObject", i));
  }
  // The forms without a number are dropped without being recorded.
  p.removeValueForKey("ConnectedSpout");
  p.removeValueForKey("ConnectedConverter");
  // Generator, door, converter, drain and balloon links live in the objects; saving writes them.
  for (const char* stem : {"ConnectedGenerator", "ConnectedDoor"})
    for (size_t i = 0; p.keyExists(numbered(stem, i)); ++i) p.removeValueForKey(numbered(stem, i));
}

void Screen_Editor::_takePathKeys(ObjectData& record) {
  Orvane::PropertyList& p = record.properties;
  if (const Orvane::Property* list = p.getValueForKey("PathPoints")) {
    for (const std::string& piece : Orvane::StringHelper::split(list->asString(), ',')) {
      float x = 0, y = 0;
      // Points are separated by commas and coordinates by a space: "1.5 2,3 4" gives (1.5, 2) and
      // (3, 4). A coordinate that cannot be read stays 0.
      std::sscanf(piece.c_str(), "%f %f", &x, &y);
      record.pathPoints.push_back(Orvane::Vector2(x, y));
    }
    record.pathAsPointList = true;
    p.removeValueForKey("PathPoints");
  }
  // Separate positions are appended after those of a point list. If both forms occur, the flag
  // ends up false, so the whole path counts as separate positions.
  for (size_t i = 0; p.keyExists(numbered("PathPos", i)); ++i) {
    record.pathPoints.push_back(p[numbered("PathPos", i)].asVector2());
    p.removeValueForKey(numbered("PathPos", i));
    record.pathAsPointList = false;
  }
  if (const Orvane::Property* flag = p.getValueForKey("PathEditorDefault")) {
    record.pathEditorDefault = flag->asInt() == 1;
    p.removeValueForKey("PathEditorDefault");
  }
}

void Screen_Editor::_gotDefaultProperties(void* params) {
  const auto* data = static_cast<const InteractiveObject::DefaultPropertiesCallbackData*>(params);
  // Defaults belong to a definition file and not to one object, so a single answer fills every
  // record with that file name. Objects sharing a file each make a request, and repeated answers
  // merely assign the list again.
  for (ObjectData& record : mObjects)
    if (record.filename == data->file) record.defaults = data->properties;
}

// The editor moves every object on its own: a child keeps its world pose without its parent.
void Screen_Editor::_detachFromParent(InteractiveObject* object) {
  Orvane::PCSNode* parent = object->getParent();
  if (parent == nullptr) return;
  // The world pose must be read while the parent is still attached, as it includes the parent's
  // transform. Without a parent, local and world pose agree, so the values go back as local ones:
  // a child at (2, 0) under an unrotated, unscaled parent at (10, 5) becomes local (12, 5).
  const Orvane::Vector2 position = object->getWorldPosition();
  const Orvane::Vector2 scale = object->getWorldScale();
  const float angle = object->getWorldAngle();
  parent->removeChild(object);
  object->setLocalPosition(position);
  object->setLocalAngle(angle);
  object->setLocalScale(scale);
}

void Screen_Editor::_play() {
  const std::string meta = GameSettings::UserStoreBasePath + kTempMeta;
  bool wroteMetafile = false;
  // The current arrangement goes to a temporary meta file in the user store, so a trial run shows
  // unsaved edits without overwriting the level's own meta file.
  saveLevel(meta, wroteMetafile);
  Orvane::PropertyList list;
  list.setValueForKey("Level", Orvane::Property(mLevelPath));
  // The game starts with the default view at the origin, whatever zoom and position the editor
  // has.
  list.setValueForKey("CameraSize", Orvane::Property(kDefaultCameraSize));
  list.setValueForKey("CameraPos", Orvane::Property(Orvane::Vector2(0, 0)));
  list.setValueForKey("PackName", Orvane::Property(std::string()));
  list.setValueForKey("Name", Orvane::Property(std::string("WIP")));
  list.setValueForKey("CameFromEditor", Orvane::Property(1));
  list.setValueForKey("MetaFile", Orvane::Property(meta));
  mHideWhenCovered = true;
  Orvane::ScreenManager::pushScreen(ST_Game, list);
  Orvane::ScreenManager::commitScreenChanges();
  selectObject(nullptr, true);
}

void Screen_Editor::_openPicker() {
  mHideWhenCovered = true;
  Orvane::ScreenManager::pushScreen(ST_EditorObjectSelect);
  Orvane::ScreenManager::commitScreenChanges();
}

void Screen_Editor::_reload() {
  // The level picture is dropped from the texture manager, so that the reopened editor picks up a
  // changed image file.
  Orvane::TextureManager::getManager()->clearTexture(mLevelPath);
  Orvane::PropertyList list;
  list.setValueForKey("Level", Orvane::Property(mLevelPath));
  list.setValueForKey("CameraSize", Orvane::Property(mCameraSize));
  list.setValueForKey("CameraPos", Orvane::Property(mCameraPosition));
  _putFolders(list);
  // The list is complete before this point because the pop also takes this editor off the stack.
  // Camera, level path and folders travel on to its successor in the list.
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::pushScreen(ST_Editor, list);
  Orvane::ScreenManager::commitScreenChanges();
}

void Screen_Editor::_editObject(InteractiveObject* object) {
  const ObjectData* record = _recordOf(object);
  if (record == nullptr) return;
  Orvane::PropertyList list;
  const bool pipe = object->mType == IOT_Pipe;
  // Plain objects open by definition file, with the editor hidden beneath. Pipes, objects flagged
  // for path editing and objects that already have points open in path mode, where the editor
  // stays visible and passes on its camera so both views line up.
  if (!pipe && !record->pathEditorDefault && record->pathPoints.empty()) {
    list.setValueForKey("Object", Orvane::Property(record->filename));
    mHideWhenCovered = true;
  } else {
    mHideWhenCovered = false;
    list.setValueForKey("ObjectName", Orvane::Property(std::string(object->getName())));
    list.setValueForKey("CamPos", Orvane::Property(mCameraPosition));
    list.setValueForKey("CamSize", Orvane::Property(mCameraSize));
    list.setValueForKey("PathMode", Orvane::Property(1));
    list.setValueForKey("DrawObject", Orvane::Property(0));
    if (pipe && static_cast<const Pipe*>(object)->mPipeType == Pipe::PT_Smooth)
      list.setValueForKey("PathIsCurve", Orvane::Property(1));
    std::vector<Orvane::Vector2> points = record->pathPoints;
    // The path editor always receives at least one point. With the camera at (10, 4), an empty
    // pipe starts from (8.5, 4) and (11.5, 4), any other object from (10, 4) alone.
    if (points.empty() && pipe) points = {mCameraPosition - kPipeHalfSpan, mCameraPosition + kPipeHalfSpan};
    if (points.empty()) points = {mCameraPosition};
    for (size_t i = 0; i < points.size(); ++i)
      list.setValueForKey(numbered("PathPoint", i), Orvane::Property(points[i]));
    if (pipe) {
      list.setValueForKey("RecalculateCenter", Orvane::Property(1));
    } else {
      list.setValueForKey("DrawObjectGhostsAtPoints", Orvane::Property(1));
      list.setValueForKey("PositionOnlyPath", Orvane::Property(1));
    }
  }
  Orvane::ScreenManager::pushScreen(ST_EditorObjectEditor, list);
  Orvane::ScreenManager::commitScreenChanges();
}

// Writes the same keys that loadPropertyList reads, so the chain survives a reload or a trip
// through the level selection. An empty chain still writes FolderSize 0.
void Screen_Editor::_putFolders(Orvane::PropertyList& list) const {
  for (size_t i = 0; i < mFolders.size(); ++i)
    list.setValueForKey(numbered("Folder", i), Orvane::Property(mFolders[i]));
  list.setValueForKey("FolderSize", Orvane::Property(int(mFolders.size())));
}

void Screen_Editor::_setWidgetEnabled(int id, bool enabled) {
  // Ids missing from the layout are passed over, so callers need not check that the widgets exist.
  if (Orvane::Widget* widget = mWidgetMgr->getWidget(id)) widget->setEnabled(enabled);
}

}  // namespace Zelvo
