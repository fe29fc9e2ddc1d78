/*
 * Edits lists of points on a canvas in one of two modes. Shape mode loads an object definition,
 * changes its outlines and writes the definition back; path mode edits the point list of an object
 * in the level editor and hands it over on leaving. Both work through mPoints, which points at the
 * current shape or at mPathPoints, and mSelection, which holds indices into that list, so a change
 * to the list must keep the two in step. The properties have to be loaded before enter(), and
 * button states take effect once the layout has brought the widgets.
 */
#include "screens/editor/Screen_EditorObjectEditor.h"

#include <libxml/tree.h>

#include <cstdio>

#include "Containers/GuardedMemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "world/objects/InteractiveObject.h"
#include "Math/VectorTools.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/editor/EditorFileNames.h"
#include "screens/ScreenProjection.h"
#include "screens/ScreenWidgets.h"
#include "screens/editor/Screen_Editor.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

const char* const kScreenEditorObjectEditorTag = "ZELVO";
const char* const kSnapOn = "/Zelvo/Textures/editor_snap_on.webp";
const char* const kSnapOff = "/Zelvo/Textures/editor_snap_off.webp";
const char* const kLockOn = "/Zelvo/Textures/editor_rotationlock_on.webp";
const char* const kLockOff = "/Zelvo/Textures/editor_rotationlock_off.webp";
const float kObjectLineWidth = 0.2f;
// The two constants belong together: the step is one ninth, so that the ninth step lands on the
// end of the curve. Change one and the other must follow.
const int kCurveSteps = 9;
const float kCurveStep = 0.11111111f;
// "%f %f" of two floats fits easily; longer texts are cut as the game's files always were.
const size_t kPosTextLength = 29;

// Goes to the guarded callback along with the read of the definition. It releases the buffer with
// delete[], as _gotObjectFile does.
void freeReadBuffer(void* params) {
  delete[] static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(params)->buffer;
}

// A missing key counts as off, and so does a value other than 1. Callers whose flag has a default
// of its own therefore ask keyExists first.
bool isOn(const Orvane::PropertyList& list, const char* key) {
  const Orvane::Property* value = list.getValueForKey(key);
  return value != nullptr && value->asInt() == 1;
}

}  // namespace

// Starts in shape mode with nothing to edit: shape -1 and null mPoints mean that no list is
// chosen. mGuard holds a pointer back to this screen, which the destructor clears so that a file
// read still under way can tell the screen is gone.
Screen_EditorObjectEditor::Screen_EditorObjectEditor()
    : QSScreen(ST_EditorObjectEditor),
      MessageReceiver(MSG_CATEGORY_GAME),
      mObject(nullptr),
      mCurrentShape(-1),
      mPoints(nullptr),
      mCameraGiven(false),
      mSnap(false),
      mRotationLock(false),
      mGestureMode(GM_Idle),
      mAccumulatedAngle(0),
      mAccumulatedScale(1),
      mBackgroundColor(0, 0, 0, 64),
      mPathMode(false),
      mDrawObject(true),
      mRecalculateCenter(false),
      mDrawGhosts(false),
      mPositionOnly(false),
      mSavedAngle(0),
      mCurve(false),
      mSnapGrid(0.1f, 0.1f),
      mLeaving(false),
      mGuard(new Screen_EditorObjectEditor*(this)) {
  mWidgetMgr->mMultiTouch = true;
}

Screen_EditorObjectEditor::~Screen_EditorObjectEditor() {
  *mGuard = nullptr;
  // In path mode the object was looked up in the level editor and is not this screen's to delete.
  // After exit() the pointer is null and the delete does nothing.
  if (!mPathMode) delete mObject;
}

// The order of the keys matters: _enterPathMode looks the object up by mObjectName, so the name is
// read before "PathMode", and the angle can be saved once mObject is set by either route.
void Screen_EditorObjectEditor::loadPropertyList(const Orvane::PropertyList& list) {
  if (const Orvane::Property* position = list.getValueForKey("CamPos")) {
    mCameraPosition = position->asVector2();
    mCameraGiven = true;
  }
  if (const Orvane::Property* size = list.getValueForKey("CamSize")) {
    mCameraSize = size->asVector2();
    mCameraGiven = true;
  }
  const Orvane::Property* definition = list.getValueForKey("Object");
  // An object that is already there is kept, so a second property list does not load another one
  // over it.
  if (definition != nullptr && mObject == nullptr) _loadDefinition(definition->asString());
  if (const Orvane::Property* name = list.getValueForKey("ObjectName")) mObjectName = name->asString();
  if (isOn(list, "PathMode")) _enterPathMode(list);
  if (list.keyExists("DrawObject")) mDrawObject = isOn(list, "DrawObject");
  if (list.keyExists("RecalculateCenter")) mRecalculateCenter = isOn(list, "RecalculateCenter");
  if (list.keyExists("DrawObjectGhostsAtPoints")) mDrawGhosts = isOn(list, "DrawObjectGhostsAtPoints");
  if (list.keyExists("PositionOnlyPath")) {
    mPositionOnly = isOn(list, "PositionOnlyPath");
    if (mObject != nullptr) {
      mSavedAngle = mObject->getLocalAngle();
      mObject->setLocalAngle(0.0f);
    }
  }
}

// The definition is read twice: init() builds the live object from it, and a separate read gives
// the raw file to _gotObjectFile for the sprite elements. mPoints is not set here but when that
// read is answered.
void Screen_EditorObjectEditor::_loadDefinition(const std::string& path) {
  Orvane::Logger::printf(kScreenEditorObjectEditorTag, Orvane::Logger::DEBUG, "ObjectEditor got object: %s\n",
                         path.c_str());
  mDefinitionPath = path;
  mObject = new InteractiveObject(Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1), true, false);
  mObject->init(path, Orvane::PropertyList(), Orvane::SharedPtr<Orvane::Callback>());
  mCurrentShape = mObject->mShapes.empty() ? -1 : 0;
  Orvane::FileManager::getInstancePtr()->readFile(
      path,
      Orvane::GuardedMemberCallback<Screen_EditorObjectEditor>::create(
          mGuard, &Screen_EditorObjectEditor::_gotObjectFile, freeReadBuffer),
      Orvane::PropertyList(), Orvane::FileManager::PP_TryPlatformTags);
}

// The sprite elements are kept as text: the editor writes them back exactly as read.
void Screen_EditorObjectEditor::_gotObjectFile(void* params) {
  auto* read = static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(params);
  xmlDoc* doc = nullptr;
  // A failed read leaves root null: no sprites are collected, yet the function still runs to its
  // end, where the current shape is made editable.
  xmlNode* root = read->result == 1
                      ? Orvane::XML::loadDocMemory(read->buffer, read->length, "InteractiveObject", doc, read->path)
                      : nullptr;
  // Parsing is over, so the buffer can go. The pointer is cleared so that a later delete[] on the
  // same parameters does nothing.
  delete[] read->buffer;
  read->buffer = nullptr;
  xmlNode* sprites = root != nullptr ? Orvane::XML::getNode(root, "Sprites") : nullptr;
  for (xmlNode* sprite = sprites != nullptr ? sprites->children : nullptr; sprite != nullptr;
       sprite = sprite->next) {
    // The children of an XML element include the text nodes for the white space between tags,
    // which have to be passed over.
    if (sprite->type != XML_ELEMENT_NODE || xmlStrcmp(sprite->name, BAD_CAST "Sprite") != 0) continue;
    SpriteAttributes attributes;
    for (xmlAttr* attribute = sprite->properties; attribute != nullptr; attribute = attribute->next) {
      // libxml allocates this string, so it is copied and then released with xmlFree. It can be
      // null for an attribute without text, which is kept as an empty string so that the attribute
      // is still written back.
      xmlChar* value = xmlNodeListGetString(doc, attribute->children, 1);
      attributes.emplace_back(reinterpret_cast<const char*>(attribute->name),
                              value != nullptr ? reinterpret_cast<const char*>(value) : "");
      xmlFree(value);
    }
    mSpriteAttributes.push_back(attributes);
  }
  // The sprite nodes live inside the document, so it is freed after the loop has copied what it
  // needs.
  if (doc != nullptr) xmlFreeDoc(doc);
  // In path mode mPoints already points at mPathPoints and must stay there.
  if (mCurrentShape != -1 && !mPathMode) mPoints = &mObject->mShapes[mCurrentShape];
}

// Turns the screen over to a path: mPoints is aimed at the screen's own list, and the object is
// the live one from the level editor, or null when that screen or a matching object is not found.
// The snap grid grows from 0.1 to 1 unit.
void Screen_EditorObjectEditor::_enterPathMode(const Orvane::PropertyList& list) {
  mPathMode = true;
  mBackgroundColor = Orvane::Color(50, 50, 50, 225);
  mPathPoints.clear();
  mPoints = &mPathPoints;
  if (!mObjectName.empty()) {
    auto* editor = static_cast<Screen_Editor*>(Orvane::ScreenManager::getScreenWithName(ST_Editor));
    mObject = editor != nullptr ? editor->getObjectByName(mObjectName) : nullptr;
  }
  // The points come under numbered keys, and the first gap ends the list: with "PathPoint0",
  // "PathPoint1" and "PathPoint3" two points are taken.
  for (int i = 0;; ++i) {
    const Orvane::Property* point = list.getValueForKey("PathPoint" + std::to_string(i));
    if (point == nullptr) break;
    mPathPoints.push_back(point->asVector2());
  }
  mSnapGrid = Orvane::Vector2(1, 1);
  mCurve = isOn(list, "PathIsCurve");
}

// Without a camera from the caller the view is centred on the origin and 12 units wide, its height
// following the screen's proportions: a 1600 by 1200 screen gives 12 by 9.
void Screen_EditorObjectEditor::enter() {
  if (!mCameraGiven) {
    const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
    mCameraPosition = Orvane::Vector2(0, 0);
    mCameraSize = Orvane::Vector2(12, 12 * screen.y / screen.x);
    mCameraGiven = true;
  }
  _loadLayout(layoutPath("EditorObjectEditor", ""));
}

void Screen_EditorObjectEditor::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  // A path belongs to an object in the level and goes back through backKeyPressed, so the buttons
  // for shapes and for saving a definition have no use here.
  if (mPathMode) {
    for (const int id : {W_AddShape, W_DeleteShape, W_NextShape, W_Save}) {
      if (Orvane::Widget* widget = mWidgetMgr->getWidget(id)) widget->mVisible = false;
    }
  }
  // The last shape cannot be deleted and there is no other to step to. _addShape turns both
  // buttons on again.
  if (mObject != nullptr && mObject->mShapes.size() == 1) {
    _setEnabled(W_DeleteShape, false);
    _setEnabled(W_NextShape, false);
  }
  if (mSelection.empty()) {
    _setEnabled(W_AddPoint, false);
    _setEnabled(W_DeletePoints, false);
  }
}

// In shape mode mPoints points into the object's shape list, so it has to be dropped together with
// the object. In path mode it points at a member of this screen and stays valid.
void Screen_EditorObjectEditor::exit() {
  if (!mPathMode) delete mObject;
  mObject = nullptr;
  if (!mPathMode) mPoints = nullptr;
}

void Screen_EditorObjectEditor::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
}

// A widget that is missing is passed over, so the editing methods may call this before the layout
// has loaded.
void Screen_EditorObjectEditor::_setEnabled(int id, bool enabled) {
  if (Orvane::Widget* widget = mWidgetMgr->getWidget(id)) widget->setEnabled(enabled);
}

void Screen_EditorObjectEditor::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                            Orvane::Widget* widget) {
  switch (widgetId) {
    case W_Canvas:
      // The type is checked before the cast, because the id alone does not prove that the widget
      // is a canvas.
      if (widget != nullptr && widget->mWidgetType == Orvane::WT_CANVAS)
        _handleCanvasEvent(*static_cast<Orvane::Widget_Canvas*>(widget), ret);
      break;
    case W_Back:
      backKeyPressed();
      break;
    case W_AddShape:
      _addShape();
      break;
    case W_DeleteShape:
      _deleteShape();
      break;
    case W_NextShape:
      _nextShape();
      break;
    case W_AddPoint:
      _addPoint();
      break;
    case W_DeletePoints:
      _deletePoints();
      break;
    case W_SelectAll:
      _selectAllOrNone();
      break;
    case W_Snap:
      mSnap = !mSnap;
      _toggleButtonTexture(W_Snap, mSnap, kSnapOn, kSnapOff);
      break;
    case W_RotationLock:
      mRotationLock = !mRotationLock;
      _toggleButtonTexture(W_RotationLock, mRotationLock, kLockOn, kLockOff);
      break;
    case W_Curve:
      mCurve = !mCurve;
      break;
    case W_Save:
      _saveButton();
      break;
    default:
      break;
  }
}

// The list the points live in moves whenever the shape list changes, so it is looked up again.
void Screen_EditorObjectEditor::_useShape(int index) {
  mCurrentShape = index;
  // An index outside the shape list gives null, which the point methods take as nothing to edit.
  // With an empty list even index 0 ends up here.
  mPoints =
      index >= 0 && index < static_cast<int>(mObject->mShapes.size()) ? &mObject->mShapes[index] : nullptr;
  // The selection holds indices into the list just left; kept, they would pick unrelated points of
  // the new shape.
  mSelection.clear();
  _selectionUpdated();
}

void Screen_EditorObjectEditor::_rebuildShapes() {
  // Path points are not shapes of the object, so in path mode there is nothing to rebuild.
  if (!mPathMode && mObject != nullptr) mObject->updateShapes();
}

void Screen_EditorObjectEditor::_addShape() {
  if (mObject == nullptr) return;
  // The new shape is a triangle spanning 4 by 4 units around the object's origin, and it becomes
  // the current one.
  mObject->mShapes.push_back({Orvane::Vector2(0, 2), Orvane::Vector2(2, -2), Orvane::Vector2(-2, -2)});
  _useShape(static_cast<int>(mObject->mShapes.size()) - 1);
  mObject->updateShapes();
  if (mObject->mShapes.size() > 1) {
    _setEnabled(W_DeleteShape, true);
    _setEnabled(W_NextShape, true);
  }
}

void Screen_EditorObjectEditor::_deleteShape() {
  if (mObject == nullptr || mCurrentShape == -1 || mObject->mShapes.size() <= 1) return;
  // The vacuum cone comes from the defaults, not from the shapes: it stays, at its index among
  // the shapes left.
  int& cone = mObject->mVacuumShapeIndex;
  // Checked before anything is changed, so that a refusal leaves the shapes, the index and the
  // selection as they were.
  if (cone == mCurrentShape) {
    Orvane::Logger::printf(kScreenEditorObjectEditorTag, Orvane::Logger::ERROR,
                           "the vacuum cone is made by the defaults; not deleted\n");
    return;
  }
  // Shapes behind the erased one move down by one. With four shapes, the cone at 3 and shape 1
  // deleted, the cone's index becomes 2. A negative index, or one past the end, refers to no shape
  // and is left alone. The test needs the old size, so it comes before the erase.
  if (cone > mCurrentShape && size_t(cone) < mObject->mShapes.size()) --cone;
  mObject->mShapes.erase(mObject->mShapes.begin() + mCurrentShape);
  _useShape(0);
  mObject->updateShapes();
  if (mObject->mShapes.size() == 1) {
    _setEnabled(W_DeleteShape, false);
    _setEnabled(W_NextShape, false);
  }
}

void Screen_EditorObjectEditor::_nextShape() {
  if (mObject == nullptr || mObject->mShapes.empty()) return;
  // Wraps around: of three shapes, the one after index 2 is index 0.
  _useShape((mCurrentShape + 1) % static_cast<int>(mObject->mShapes.size()));
}

// Curves grow by whole segments: enough points to reach the next length 3k + 1.
void Screen_EditorObjectEditor::_addPoint() {
  if (mPoints == nullptr) return;
  // Four points give 3 - 6 % 3 = 3 passes and so seven points; five points give 3 - 7 % 3 = 2
  // passes, also seven. Outside curve mode one point is added.
  const int passes = mCurve ? 3 - (static_cast<int>(mPoints->size()) + 2) % 3 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // Each pass starts from the point selected by the pass before it, so the added points form a
    // chain. Without a single selected point there is no place to start.
    if (mSelection.size() != 1) continue;
    std::vector<Orvane::Vector2>& points = *mPoints;
    const int count = static_cast<int>(points.size());
    const int s = *mSelection.begin();
    if (s < 0 || s >= count) continue;
    const Orvane::Vector2 a = points[s];
    int selected = s + 1;
    if (!mCurve) {
      // The new point lies halfway to the next one, and the last point's neighbour is the first:
      // between (0, 0) and (4, 2) it is (2, 1).
      Orvane::Vector2 added = (a + points[(s + 1) % count]) * 0.5f;
      // A lone point is its own neighbour, and the second of two wraps back to the first, so the
      // midpoint would fall on the point itself or on the line already there. The shift moves it
      // clear.
      if (count == 1 || (count == 2 && s == 1)) added += Orvane::Vector2(5, 5);
      points.insert(points.begin() + s + 1, added);
    } else if (s == count - 1) {
      // Growing at the end from (0, 0), three passes add (5, 2), (10, 4) and (15, 6). A single
      // point is both first and last and is handled here.
      points.push_back(a + Orvane::Vector2(5, 2));
    } else if (s == 0) {
      // Growing at the front: the new point takes index 0 and is selected there, so the next pass
      // goes on outwards from it.
      points.insert(points.begin(), a + Orvane::Vector2(5, 2));
      selected = 0;
    }
    _rebuildShapes();
    mSelection.clear();
    mSelection.insert(selected);
  }
  _selectionUpdated();
}

void Screen_EditorObjectEditor::_deletePoints() {
  // At least one point has to remain, so a selection of the whole list is refused.
  if (mPoints == nullptr || mPoints->empty() || mSelection.size() >= mPoints->size()) return;
  // Erasing runs from the highest index down. With 1 and 3 selected, erasing 1 first would move
  // the old point 3 to index 2, and the wrong point would go next.
  for (auto it = mSelection.rbegin(); it != mSelection.rend(); ++it) {
    if (*it >= 0 && *it < static_cast<int>(mPoints->size())) mPoints->erase(mPoints->begin() + *it);
  }
  _rebuildShapes();
  mSelection.clear();
  _selectionUpdated();
  _setEnabled(W_DeletePoints, false);
  _setEnabled(W_AddPoint, false);
}

void Screen_EditorObjectEditor::_selectAllOrNone() {
  if (mPoints == nullptr || mPoints->empty()) return;
  // A partial selection is completed first; a full one is cleared.
  if (mSelection.size() < mPoints->size()) {
    for (int i = 0; i < static_cast<int>(mPoints->size()); ++i) mSelection.insert(i);
  } else {
    mSelection.clear();
  }
  _selectionUpdated();
}

// Sets the two point buttons by the rules the methods apply: adding needs exactly one selected
// point, deleting must leave at least one. With two of four points selected, deleting is on and
// adding is off. A curve grows at its ends, so there the selected point must also be the first or
// the last.
void Screen_EditorObjectEditor::_selectionUpdated() {
  const size_t k = mSelection.size();
  const size_t n = mPoints != nullptr ? mPoints->size() : 0;
  bool addPoint = k == 1;
  const bool deletePoints = k == 1 ? n != 1 : k > 1 && k != n;
  if (mCurve && addPoint)
    addPoint = *mSelection.begin() == 0 || *mSelection.begin() == static_cast<int>(n) - 1;
  _setEnabled(W_AddPoint, addPoint);
  _setEnabled(W_DeletePoints, deletePoints);
}

void Screen_EditorObjectEditor::_toggleButtonTexture(int id, bool on, const char* onTexture,
                                                     const char* offTexture) {
  auto* button = widgetAs<Orvane::Widget_PushButton>(mWidgetMgr, id, Orvane::WT_PUSH_BUTTON);
  if (button == nullptr) return;
  // The texture matches the state after the switch, so callers flip their flag before calling.
  button->mTexture = Orvane::TextureManager::getManager()->getTexture(
      on ? onTexture : offTexture, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_ExactName,
      false);
  button->_applyTile();
}

// The definition path comes with the push, so it must stay inside the user's store once joined to it.
void Screen_EditorObjectEditor::_saveButton() {
  if (mPathMode) return;
  if (!EditorFileNames::isContainedPath(mDefinitionPath)) {
    Orvane::Logger::printf(kScreenEditorObjectEditorTag, Orvane::Logger::ERROR,
                           "not saving '%s': no plain path\n", mDefinitionPath.c_str());
    return;
  }
  const std::string local =
      Orvane::StringHelper::appendPath(GameSettings::UserStoreBasePath, mDefinitionPath);
  if (!_save(local))
    Orvane::Logger::printf(kScreenEditorObjectEditorTag, Orvane::Logger::ERROR, "cannot write %s\n",
                           local.c_str());
  // The message carries the two paths and not the text, so the file is written before it is sent.
  Orvane::PropertyList upload;
  upload.setValueForKey("src", Orvane::Property(local));
  upload.setValueForKey("dest",
                        Orvane::Property(Orvane::StringHelper::appendPath("Content/", mDefinitionPath)));
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_DEV_SAVE_FILE, upload));
}

bool Screen_EditorObjectEditor::_save(const std::string& path) {
  // The text is made before the file is opened, because "wb" empties an existing file at once. If
  // no text comes out, the old file stays as it is.
  const std::string text = _definitionText();
  if (text.empty()) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result counts too, since buffered data may reach the disk only then.
  return std::fclose(file) == 0 && written;
}

// Builds the definition as an XML tree and returns it as text, or an empty string if libxml gives
// no output, which _save takes as failure. The nodes hang below the root and are freed with the
// document.
std::string Screen_EditorObjectEditor::_definitionText() {
  xmlDoc* doc = xmlNewDoc(BAD_CAST "1.0");
  xmlNode* root = xmlNewNode(nullptr, BAD_CAST "InteractiveObject");
  xmlDocSetRootElement(doc, root);
  xmlNode* shapes = xmlNewChild(root, nullptr, BAD_CAST "Shapes", nullptr);
  if (mObject != nullptr) {
    // The vacuum cone is built from the defaults whenever the definition is read: written as a
    // shape of its own, it would come back twice.
    const int cone = mObject->mVacuumShapeIndex;
    for (size_t k = 0; k < mObject->mShapes.size(); ++k) {
      if (int(k) == cone) continue;
      xmlNode* element = xmlNewChild(shapes, nullptr, BAD_CAST "Shape", nullptr);
      for (const Orvane::Vector2& point : mObject->mShapes[k]) {
        char text[kPosTextLength + 1];
        std::snprintf(text, sizeof text, "%f %f", point.x, point.y);
        xmlNode* pointElement = xmlNewChild(element, nullptr, BAD_CAST "Point", nullptr);
        // xmlNewProp copies the value, so the local buffer can be used again for the next point.
        xmlNewProp(pointElement, BAD_CAST "pos", BAD_CAST text);
      }
    }
  }
  if (!mSpriteAttributes.empty()) {
    xmlNode* sprites = xmlNewChild(root, nullptr, BAD_CAST "Sprites", nullptr);
    for (const SpriteAttributes& attributes : mSpriteAttributes) {
      xmlNode* sprite = xmlNewChild(sprites, nullptr, BAD_CAST "Sprite", nullptr);
      for (const auto& attribute : attributes)
        xmlNewProp(sprite, BAD_CAST attribute.first.c_str(), BAD_CAST attribute.second.c_str());
    }
  }
  Orvane::XML::newPropertyList(root, mObject != nullptr ? mObject->mProperties : Orvane::PropertyList(),
                               "DefaultProperties");
  xmlChar* dumped = nullptr;
  int length = 0;
  xmlDocDumpFormatMemory(doc, &dumped, &length, 1);
  std::string text;
  // The dump is libxml's own memory: it is copied into the string and then released with xmlFree.
  if (dumped != nullptr && length > 0) text.assign(reinterpret_cast<const char*>(dumped), size_t(length));
  xmlFree(dumped);
  xmlFreeDoc(doc);
  return text;
}

void Screen_EditorObjectEditor::draw(int pass) {
  if (pass == 0) _drawEditView();
  if (pass == 1) _drawWidgets();
}

// Draws from back to front: backdrop, object, ghosts and guide lines, the other shapes, then the
// edited outline with its points on top, so that the handles are not hidden by the object.
void Screen_EditorObjectEditor::_drawEditView() {
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  ScreenProjection::applyView(mCameraPosition, mCameraSize);
  mSpriteBatch.drawQuadColored(mCameraPosition, 0, mCameraSize, mBackgroundColor);
  // Line width follows the view, half a percent of its width, so lines look equally thick at each
  // zoom level. A view 12 units wide gives 0.06.
  const float width = mCameraSize.x * 0.005f;
  if (mObject != nullptr) {
    for (int layer = InteractiveObject::DL_Back; mDrawObject && layer <= InteractiveObject::DL_Front;
         ++layer) {
      mObject->drawBackground(&mSpriteBatch, static_cast<InteractiveObject::DrawLayer>(layer), false,
                              kObjectLineWidth);
      mObject->draw(&mSpriteBatch, static_cast<InteractiveObject::DrawLayer>(layer), false, kObjectLineWidth);
    }
    const size_t count = mPoints != nullptr ? mPoints->size() : 0;
    for (size_t i = 0; i < count; ++i) {
      const Orvane::Vector2 world = _toWorld((*mPoints)[i]);
      // The first shape is drawn once at each point to show the object standing there. The offset
      // is relative to the object, so its own world position is taken off.
      if (mDrawGhosts && !mObject->mShapes.empty())
        mObject->debugDrawShape(0, &mSpriteBatch, Orvane::Color::Yellow, kObjectLineWidth,
                                world - mObject->getWorldPosition());
      if (mGestureMode != GM_Idle && mSelection.count(static_cast<int>(i)) != 0) {
        // While a gesture runs, selected points get a cross of guide lines. They are twice the
        // view's size so that they still span it when the point is near an edge.
        mSpriteBatch.drawQuadColored(world, 0, Orvane::Vector2(2 * mCameraSize.x, width),
                                     Orvane::Color::Grey);
        mSpriteBatch.drawQuadColored(world, 0, Orvane::Vector2(width, 2 * mCameraSize.y),
                                     Orvane::Color::Grey);
      }
    }
    for (size_t k = 0; !mPathMode && k < mObject->mShapes.size(); ++k) {
      // The current shape is left out because it follows in red from mPoints.
      if (static_cast<int>(k) != mCurrentShape)
        mObject->debugDrawShape(static_cast<unsigned>(k), &mSpriteBatch, Orvane::Color::Grey, 0.1f,
                                Orvane::Vector2::Zero);
    }
  }
  if (mPoints != nullptr && !mPoints->empty()) {
    if (mPathMode && mCurve)
      _debugDrawCurve(*mPoints, Orvane::Color::Red, width);
    else
      _debugDrawShape(*mPoints, Orvane::Color::Red, width, !mPathMode);
    for (size_t i = 0; i < mPoints->size(); ++i) {
      const bool selected = mSelection.count(static_cast<int>(i)) != 0;
      mSpriteBatch.drawCircleColored(_toWorld((*mPoints)[i]), mCameraSize.x * (selected ? 0.015f : 0.01f),
                                     selected ? Orvane::Color::Red : Orvane::Color::Grey);
    }
  }
  mSpriteBatch.flush();
}

void Screen_EditorObjectEditor::_debugDrawShape(const std::vector<Orvane::Vector2>& points,
                                                const Orvane::Color& color, float width, bool closed) {
  const size_t n = points.size();
  // Writing i + 1 < n avoids the wrap-around of n - 1 for an empty list. Three points give two
  // lines when open; when closed, the modulo adds the third from point 2 back to point 0.
  for (size_t i = 0; i + 1 < n || (closed && i < n); ++i)
    mSpriteBatch.drawLineColored(_toWorld(points[i]), _toWorld(points[(i + 1) % n]), width, color);
}

void Screen_EditorObjectEditor::_debugDrawCurve(const std::vector<Orvane::Vector2>& points,
                                                const Orvane::Color& color, float width) {
  // Neighbouring segments share an end point, so the loop moves on by three: seven points make the
  // segments 0 to 3 and 3 to 6. Points left over after the last full segment get no curve.
  for (size_t c = 0; c + 3 < points.size(); c += 3) {
    const Orvane::Vector2 start = _toWorld(points[c]);
    const Orvane::Vector2 startHandle = _toWorld(points[c + 1]);
    const Orvane::Vector2 endHandle = _toWorld(points[c + 2]);
    const Orvane::Vector2 end = _toWorld(points[c + 3]);
    Orvane::Vector2 previous = start;
    for (int i = 1; i <= kCurveSteps; ++i) {
      // The end point is passed before its handle, unlike the order in the list, where the handle
      // comes first.
      const Orvane::Vector2 next = Orvane::VectorTools::bezierInterp(start, startHandle, end, endHandle,
                                                                     static_cast<float>(i) * kCurveStep);
      mSpriteBatch.drawLineColored(previous, next, width, color);
      previous = next;
    }
    mSpriteBatch.drawLineColored(start, startHandle, 0.8f * width, Orvane::Color::Grey);
    mSpriteBatch.drawLineColored(endHandle, end, 0.8f * width, Orvane::Color::Grey);
  }
}

void Screen_EditorObjectEditor::backKeyPressed() {
  // A second press while the screen is closing must not shift the points and the object again.
  if (mLeaving) return;
  mLeaving = true;
  if (mPathMode) {
    // Moves the object to the middle of its path and takes the same mean off the points. For (0,
    // 0) and (4, 2) the mean is (2, 1) and the points become (-2, -1) and (2, 1). The check for an
    // empty list keeps the division from being by zero.
    if (mRecalculateCenter && mObject != nullptr && !mPathPoints.empty()) {
      Orvane::Vector2 mean(0, 0);
      for (const Orvane::Vector2& point : mPathPoints) mean += point;
      mean = mean / static_cast<float>(mPathPoints.size());
      for (Orvane::Vector2& point : mPathPoints) point -= mean;
      mObject->applyPositionOffset(mObject->transformPoint(mean) - mObject->getWorldPosition());
    }
    // The object was edited at angle 0. Its own angle returns after the recentring, which has to
    // use the same angle as the editing, and before the level editor takes over.
    if (mPositionOnly && mObject != nullptr) mObject->setLocalAngle(mSavedAngle);
    auto* editor = static_cast<Screen_Editor*>(Orvane::ScreenManager::getScreenWithName(ST_Editor));
    if (editor != nullptr)
      editor->overridePointListForObject(mObject, mPathPoints);
    else
      Orvane::Logger::printf(kScreenEditorObjectEditorTag, Orvane::Logger::ERROR,
                             "no level editor takes the edited path\n");
  }
  // The path has to be handed over before this, since exit() clears mObject. In shape mode leaving
  // writes nothing, so edits not saved with the button are lost.
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
}

}  // namespace Zelvo
