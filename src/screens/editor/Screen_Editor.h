// The level editor: one level loaded through a World that is drawn but never stepped, shown
// through a camera of the editor's own. A developer selects, moves, rotates, creates, duplicates,
// deletes, re-orders, links, groups and hides level objects, edits paths through the object
// editor, plays the level on the spot and saves the layout with an editor metafile of its groups.
//
// The editor owns its world, and the world owns the level objects; the editor's records point at
// the objects without owning them. The object picker and the object editor find the editor on the
// stack with ScreenManager::getScreenWithName(ST_Editor) and call its public operations.
//
// Sources by concern: Screen_Editor.cpp (screen, loading, navigation), Screen_EditorObjects.cpp
// (create, duplicate, track, delete, order, link, group, hide), Screen_EditorGestures.cpp (canvas
// gestures, selection, snapping), Screen_EditorSave.cpp (meta file, metafile, upload),
// Screen_EditorDraw.cpp (per-frame update and drawing).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"
#include "game/ScreenTypes.h"
#include "screens/QSScreen.h"
#include "Utilities/PropertyList.h"

namespace Orvane {
class Widget_Canvas;
}

namespace Zelvo {

class InteractiveObject;
class World;

class Screen_Editor : public QSScreen {
public:
  enum WidgetId {
    W_Canvas = 0,
    W_Back = 1,
    W_Play = 2,
    W_NextPage = 3,
    W_PreviousPage = 4,
    W_Picker = 10,
    W_Delete = 11,
    W_ToFront = 12,
    W_ToBack = 13,
    W_Save = 14,
    W_Reload = 15,
    W_Link = 20,
    W_Duplicate = 21,
    W_Snap = 22,
    W_Hide = 23,
    W_Group = 24,
    W_SelectAll = 30,
    W_Track = 31,
    W_Edit = 32,
    W_SelectionLabel = 1000,
  };
  // Every existing widget with an id in this range slides with the tool pages.
  static const int kToolPanelFirstId = 10;
  static const int kToolPanelLastId = 33;

  enum BatchMode { BM_None = 0, BM_Track = 2, BM_Duplicate = 3 };

  static constexpr float kCellSize = 0.8f;
  static constexpr float kPageSlideSeconds = 0.15f;
  static constexpr int kLastToolPage = 3;
  static constexpr int kMaxObjectNameLength = 47;

  struct SpoutConnection {
    std::string name;
    float probability = 1;
  };

  // The editor's record of one level object: the source of everything it saves.
  struct ObjectData {
    ObjectData() = default;
    ObjectData(const ObjectData& other) = default;
    ObjectData& operator=(const ObjectData& other) = default;

    std::string filename;
    InteractiveObject* object = nullptr;
    Orvane::PropertyList properties;
    Orvane::PropertyList defaults;
    bool selectable = true;
    std::vector<SpoutConnection> spoutConnections;
    std::set<std::string> connectedObjects;
    bool pathAsPointList = false;
    bool pathEditorDefault = false;
    std::vector<Orvane::Vector2> pathPoints;
  };

  // The pose of a selected object when the current gesture began.
  struct SelectedObjData {
    Orvane::Vector2 offset;
    Orvane::Vector2 startPosition;
    float startAngle = 0;
  };

  Screen_Editor();
  ~Screen_Editor() override;

  void enter() override;
  void exit() override {}
  // Unlike the base, the widget manager keeps its fingers.
  void beingStacked() override;
  void regainedTop() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layerPass) override;
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void backKeyPressed() override;
  void accelerometerChanged(float x, float y, float z) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  // Operations of the other editor screens.
  void addObject(std::string file);
  // The object of the first record bearing exactly this name, or null.
  InteractiveObject* getObjectByName(const std::string& name) const;
  // A path edit's result: the record's path points, laid along a pipe's track for a pipe.
  void overridePointListForObject(InteractiveObject* object, const std::vector<Orvane::Vector2>& points);
  // Deletes one recorded object with every link to it.
  void removeObject(InteractiveObject* object);

  // Selection. A null object clears it; toggle expands or narrows to the object's groups.
  void selectObject(InteractiveObject* object, bool toggle);
  // The hit test from the last record back (from before `after` when given); true on a hit.
  bool selectObject(Orvane::Vector2 point, InteractiveObject* after);

  // Saving: the level meta file at path and its ".editordata" beside it.
  void saveLevel(std::string path, bool& wroteMetafile);
  // False, and nothing written, without groups.
  bool saveEditorMetafile(std::string path);

  void loadLevel(const std::string& level, const std::string& metaFile);

  // The world point of a pixel position of the screen.
  Orvane::Vector2 worldPointOfPixel(const Orvane::Vector2& pixel) const;
  // The same for any editor view, given by its centre and size in world units.
  static Orvane::Vector2 viewPointOfPixel(const Orvane::Vector2& centre, const Orvane::Vector2& size,
                                          const Orvane::Vector2& pixel);

  // Round half away from zero, then truncate.
  static float roundAway(float q);
  // ".editordata" of a level image or meta file path.
  static std::string editorMetafilePath(const std::string& path);
  // "Filename"s of black-ooze spouts force their fluid type when saved; empty for the others.
  static const char* forcedFluidType(const std::string& filename);
  // The member names of each "Group" of an editor metafile, in file order; none for a buffer that
  // is no "LevelData" document or holds no "Groups".
  static std::vector<std::vector<std::string> > readMetafileGroups(char* buffer, unsigned long length,
                                                                   const std::string& fileName = std::string());
  // False for the helper objects that levels never store.
  static bool isSavedObject(const ObjectData& record);

  World* mWorld = nullptr;
  Orvane::Vector2 mCameraPosition;
  Orvane::Vector2 mCameraSize;
  Orvane::SharedPtr<Orvane::Texture> mBackgroundTexture;
  Orvane::SharedPtr<Orvane::Texture> mLineTexture;
  std::string mLevelPath;
  int mBatchMode = BM_None;
  std::vector<Orvane::Vector2> mBatchPositions;
  std::vector<float> mBatchAngles;
  std::vector<std::string> mBatchFiles;
  std::vector<InteractiveObject*> mBatchSources;
  float mTrackAngle = 0;
  int mBatchIndex = -1;
  std::string mTrackKind;
  bool mBatchDone = false;
  bool mOnTop = true;
  std::vector<ObjectData> mObjects;
  std::map<InteractiveObject*, SelectedObjData> mSelection;
  float mRotationAccumulator = 0;
  bool mRotating = false;
  Orvane::Vector2 mGroupOffset;
  bool mLevelLoaded = false;
  int mNextObjectNumber = 0;
  std::vector<std::string> mFolders;
  float mToolPageTimer = 0;
  int mToolPage = 1;
  float mToolPageDistance = 0;
  float mToolPageDirection = 1;
  bool mSnap = false;
  std::vector<std::set<InteractiveObject*> > mGroups;
  std::vector<Orvane::Color> mGroupColors;
  bool mHideWhenCovered = true;
  bool mLeaving = false;
  // The last line the editor told the person (a refusal, a dropped object, a save).
  std::string mNotice;
  // How many of the lines told were refusals, drops or failures.
  int mRefusals = 0;
  // The last save wrote its level meta file.
  bool mLastSaveWritten = false;
  // Says a line on the selection label and in the log (an error when something was refused,
  // dropped or failed, otherwise a warning).
  void _tell(const std::string& line, bool refusal = true);

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  // Loading (Screen_Editor.cpp).
  void _loadLevelPart2(void* result);
  // New objects whose files failed, removed once their reports have run.
  std::vector<InteractiveObject*> mFailedNewObjects;
  void _gotDefaultProperties(void* params);
  ObjectData _recordOfLoadedObject(InteractiveObject* object) const;
  static void _takeLinkKeys(ObjectData& record);
  static void _takePathKeys(ObjectData& record);
  void _detachFromParent(InteractiveObject* object);
  void _readEditorMetafile();
  void _loadedEditorData(void* result);

  // Navigation (Screen_Editor.cpp).
  void _play();
  void _openPicker();
  void _reload();
  void _editObject(InteractiveObject* object);
  // "Folder" + i and "FolderSize" of the folder chain.
  void _putFolders(Orvane::PropertyList& list) const;
  void _setWidgetEnabled(int id, bool enabled);

  // Objects (Screen_EditorObjects.cpp).
  void _gotDefaultPropertiesNewObject(void* params);
  void _checkedDefinition(void* params);
  void _newObjectLoaded(void* params);
  void _removeFailedNewObjects();
  void _warnIfOutside(InteractiveObject* object);
  InteractiveObject* _createObjectOfType(const std::string& type, std::string& prefix);
  std::string _getOpenObjectName(const std::string& prefix);
  InteractiveObject* _getObject(std::string name) const;
  ObjectData* _recordOf(const InteractiveObject* object);
  const ObjectData* _recordOf(const InteractiveObject* object) const;
  ObjectData _getObjectDataCopy(InteractiveObject* object) const;
  void _batchStep(InteractiveObject* object);
  void _openPipePath(InteractiveObject* pipe);
  static void _placeObject(InteractiveObject* object, const Orvane::Vector2& position, float angle);
  void _paste();
  void _pressTrack(ObjectData piece);
  void _deleteSelection();
  void _moveSelectedObject(bool toFront);
  void _toggleLink();
  void _toggleGroup();
  void _toggleGhost();
  void _selectAll();
  void _startTrack();
  void _startDuplicate();
  void _endStalledBatch();
  bool _linkPairAllowed() const;
  void _unlinkDeletedObject(InteractiveObject* object);

  // Gestures and selection (Screen_EditorGestures.cpp).
  void _handleCanvasEvent(Orvane::Widget_Canvas* canvas, const Orvane::Widget::WidgetActionRet& action);
  void _fingerDown(const Orvane::Widget_Canvas& canvas);
  void _drag(const Orvane::Widget_Canvas& canvas);
  void _rotate(const Orvane::Widget_Canvas& canvas);
  void _zoomAndPan(const Orvane::Widget_Canvas& canvas);
  void _selectGroupMembers(InteractiveObject* object);
  void _deselectGroupMembers(InteractiveObject* object);
  void _addSelectionEntry(InteractiveObject* object);
  void _updateSelectionOriginalValues();
  void _updateSelectionButtons();
  void _showHideLinkButton();
  Orvane::Vector2 _snapPosition(const Orvane::Vector2& p) const;
  void _updateObjectLabel();
  void _toggleSnap();

  // Saving (Screen_EditorSave.cpp).
  Orvane::PropertyList _savedProperties(ObjectData& record) const;
  void _save();
  void _sendUpload(const std::string& src, const std::string& dest);

  // Update and drawing (Screen_EditorDraw.cpp).
  void _slideToolPage(float dt);
  void _fadePageButton(int id, float grey);
  void _pressPage(int step);
  void _followObjectEditorCamera();
  void _drawWorldView();
  void _drawObjects();
  void _drawSelection();
  void _drawLinks(InteractiveObject* object);
  void _drawLine(const Orvane::Vector2& from, const Orvane::Vector2& to, const Orvane::Color& color,
                 bool arrowhead);
  void _drawPath(InteractiveObject* object);
  Orvane::Color _selectionColor(InteractiveObject* object) const;

  Orvane::SharedPtr<Screen_Editor*> mGuard;
};

}  // namespace Zelvo
