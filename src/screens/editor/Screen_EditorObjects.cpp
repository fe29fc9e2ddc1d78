/*
 * Adds, copies, links, groups, reorders and deletes the objects of the level being edited. Adding
 * runs through callbacks: a definition's properties are read, the object is created and recorded,
 * its file is loaded, and a running batch then takes its next step, which may add another object.
 * Each object stands both in the world's list and in a record of the editor's, and the two must
 * change together. Links between objects are held partly by name in the records and partly as
 * pointers in the objects, so a deletion has to clear both before the object goes.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Containers/GuardedMemberCallback.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "IO/FileManager.h"
#include "world/objects/Door.h"
#include "world/objects/Fan.h"
#include "world/objects/FluidConverter.h"
#include "world/objects/Generator.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Pipe.h"
#include "world/objects/Portal.h"
#include "world/objects/Spout.h"
#include "world/objects/WaterBalloon.h"
#include "ScreenManagement/ScreenManager.h"
#include "screens/editor/Screen_Editor.h"
#include "screens/editor/Screen_EditorObjectSelect.h"
#include "screens/ScreenWidgets.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {
const char* const kScreenEditorObjectsTag = "Screen_Editor";
const float kPi = 3.14159265f;
const Orvane::Vector2 kPasteOffset(4, -4);

// The kinds the editor builds as themselves, by the lower-cased "Type" of a definition; every
// other definition becomes a plain object that still carries its "Type" into the saved level.
struct NewObjectKind {
  const char* type;
  const char* prefix;
};
// Each type here must also be a keyword the world knows, because _createObjectOfType uses the
// result of the lookup without a check. The prefix starts the object's generated name, as in
// "Spout12".
const NewObjectKind kNewObjectKinds[] = {
    {"spout", "Spout"},
    {"star", "Ducky"},
    {"bomb", "Bomb"},
    {"switch", "Switch"},
    {"collectible", "Collectible"},
    {"fluidconverter", "FluidConverter"},
    {"floater", "Floater"},
    {"waterballoon", "WaterBalloon"},
    {"algaehider", "AlgaeHider"},
    {"fan", "Fan"},
    {"door", "Door"},
    {"generator", "Generator"},
    {"portal", "Portal"},
    {"pipe", "Pipe"},
    {"bloatlevacuum", "BloatleVacuum"},
};

// What a selected object counts as when links are made.
enum LinkKind {
  // LK_Balloon has to stay last, since _toggleLink sizes its array by it.
  LK_Other,
  LK_Source,
  LK_Sink,
  LK_PortalSpout,
  LK_Door,
  LK_VacuumFan,
  LK_Fan,
  LK_Converter,
  LK_Generator,
  LK_Switch,
  LK_Balloon
};

// The casts rely on mType telling the real class. Spouts split three ways: both drain types are
// sinks, a portal's spout is a kind of its own, and the remaining types are sources.
LinkKind linkKind(const InteractiveObject* object) {
  switch (object->mType) {
    case IOT_Spout: {
      const int type = static_cast<const Spout*>(object)->mSpoutType;
      if (type == Spout::SPT_Drain || type == Spout::SPT_RelayDrain) return LK_Sink;
      return type == Spout::SPT_PortalSpout ? LK_PortalSpout : LK_Source;
    }
    case IOT_Door:
      return LK_Door;
    case IOT_Fan:
      return static_cast<const Fan*>(object)->mFanType == Fan::FT_Vacuum ? LK_VacuumFan : LK_Fan;
    case IOT_FluidConverter:
      return LK_Converter;
    case IOT_Generator:
      return LK_Generator;
    case IOT_Switch:
      return LK_Switch;
    case IOT_WaterBalloon:
      return LK_Balloon;
    default:
      return LK_Other;
  }
}

bool isSpout(LinkKind kind) {
  return kind == LK_Source || kind == LK_Sink;
}

// Three connections get a third each. An empty list is left alone, as the division happens inside
// the loop.
void evenProbabilities(std::vector<Screen_Editor::SpoutConnection>& connections) {
  for (Screen_Editor::SpoutConnection& connection : connections)
    connection.probability = 1.0f / float(connections.size());
}
}  // namespace

// A definition that cannot be read gets no answer from the properties read: the existence check
// beside it is what tells the person.
void Screen_Editor::addObject(std::string file) {
  Orvane::FileManager::getInstancePtr()->fileExists(
      file, Orvane::GuardedMemberCallback<Screen_Editor>::create(mGuard, &Screen_Editor::_checkedDefinition),
      Orvane::PropertyList());
  InteractiveObject::getDefaultProperties(file, Orvane::GuardedMemberCallback<Screen_Editor>::create(
                                                    mGuard, &Screen_Editor::_gotDefaultPropertiesNewObject));
}

void Screen_Editor::_checkedDefinition(void* params) {
  const auto* checked = static_cast<const Orvane::FileManager::FileExistsCallbackParameters*>(params);
  if (checked->exists) return;
  _tell("no object file " + checked->path + ": nothing added");
}

// Both levels replace the notice and, where the label exists, its text. A refusal is also logged
// as an error and counted, while the rest are warnings.
void Screen_Editor::_tell(const std::string& line, bool refusal) {
  Orvane::Logger::printf(kScreenEditorObjectsTag, refusal ? Orvane::Logger::ERROR : Orvane::Logger::WARN, "%s\n",
                         line.c_str());
  mNotice = line;
  if (refusal) ++mRefusals;
  if (auto* label = widgetAs<Orvane::Widget_Label>(mWidgetMgr, W_SelectionLabel, Orvane::WT_LABEL))
    label->setText(line);
}

// An object whose own file failed leaves the editor's lists; a new portal's doors come with it.
void Screen_Editor::_newObjectLoaded(void* params) {
  const auto* loaded = static_cast<const InteractiveObject::LoadedCallbackData*>(params);
  InteractiveObject* object = loaded->object;
  // An object without a record has already left the editor, so its late report is ignored.
  if (mWorld == nullptr || _recordOf(object) == nullptr) return;
  if (loaded->result != 1) {
    _tell("object file " + object->mFileName + " did not load: " + object->getName() + " removed");
    // The object's own report is still running: it goes on the next frame.
    if (std::find(mFailedNewObjects.begin(), mFailedNewObjects.end(), object) == mFailedNewObjects.end())
      mFailedNewObjects.push_back(object);
    return;
  }
  if (object->mType != IOT_Portal) return;
  auto* portal = static_cast<Portal*>(object);
  if (std::find(mWorld->mPortals.begin(), mWorld->mPortals.end(), portal) == mWorld->mPortals.end())
    mWorld->mPortals.push_back(portal);
  // The count taken beforehand marks where the adopted doors begin in the world's list. Each of
  // them gets a record here, without which the editor's lookups and deletion would not find it.
  const size_t before = mWorld->mObjects.size();
  mWorld->_adoptPortalDoors(portal);
  for (size_t i = before; i < mWorld->mObjects.size(); ++i) {
    ObjectData door;
    door.object = mWorld->mObjects[i];
    door.filename = door.object->mFileName;
    mObjects.push_back(door);
  }
}

void Screen_Editor::_removeFailedNewObjects() {
  std::vector<InteractiveObject*> failed;
  // The list is emptied before the removals, so the loop runs over a local copy that nothing else
  // can change.
  failed.swap(mFailedNewObjects);
  for (InteractiveObject* object : failed) removeObject(object);
  if (!failed.empty()) _updateSelectionButtons();
}

// The world's box is the level image's; an object beyond it is never reached in play. One that
// stands on another's place is most likely a pick at the same camera place twice.
void Screen_Editor::_warnIfOutside(InteractiveObject* object) {
  if (mWorld == nullptr || object == nullptr) return;
  const Orvane::Vector2 p = object->getWorldPosition();
  char where[64];
  std::snprintf(where, sizeof(where), "%.1f,%.1f", double(p.x), double(p.y));
  // Being outside the level is reported first and ends the check, so the later and milder warning
  // cannot overwrite it.
  if (mWorld->mWorldBounds.valid && !mWorld->mWorldBounds.contains(p)) {
    _tell(std::string(object->getName()) + " at " + where + " lies outside the level");
    return;
  }
  for (const ObjectData& record : mObjects) {
    const InteractiveObject* other = record.object;
    if (other == nullptr || other == object || !record.selectable || !other->mAABB.valid) continue;
    // A portal's own doors stand inside it.
    if (other->mType == IOT_Door && object->mType == IOT_Portal) continue;
    if (object->mType == IOT_Door && other->mType == IOT_Portal) continue;
    // The test takes the object's position against the other box, not box against box, so
    // neighbours that merely overlap at their edges raise no warning.
    if (!other->mAABB.contains(p)) continue;
    _tell(std::string(object->getName()) + " at " + where + " stands on " + other->getName(), false);
    return;
  }
}

InteractiveObject* Screen_Editor::_createObjectOfType(const std::string& type, std::string& prefix) {
  const std::string lowered = Orvane::StringHelper::toLower(type);
  for (const NewObjectKind& kind : kNewObjectKinds) {
    if (lowered != kind.type) continue;
    prefix = kind.prefix;
    return World::findObjectKeyword(lowered)->create(*mWorld, mCameraPosition, 0);
  }
  prefix = "Object";
  // An unknown or missing type gives a plain object one world cell in size at the camera's centre.
  auto* object = new InteractiveObject(mCameraPosition, 0,
                                       Orvane::Vector2(mWorld->mCellSize, mWorld->mCellSize), true, false);
  object->mType = IOT_Object;
  return object;
}

void Screen_Editor::_gotDefaultPropertiesNewObject(void* params) {
  if (mWorld == nullptr) return;
  const auto* data = static_cast<const InteractiveObject::DefaultPropertiesCallbackData*>(params);
  const std::string path = data->file;
  const Orvane::PropertyList defaults = data->properties;
  const Orvane::Property* type = defaults.getValueForKey("Type");
  std::string prefix;
  InteractiveObject* object = _createObjectOfType(type ? type->asString() : std::string(), prefix);
  // The name is chosen before the object is recorded, so the search for a free name does not meet
  // the object itself.
  object->setName(_getOpenObjectName(prefix));
  object->mWorld = mWorld;
  ObjectData record;
  // The property holds the standard folder plus the bare file name, while the record's filename
  // keeps the path as it was given.
  record.properties.setValueForKey(
      "Filename", Orvane::Property("/Zelvo/Objects/" + Orvane::StringHelper::removePath(path)));
  mWorld->mObjects.push_back(object);
  record.filename = path;
  record.object = object;
  mObjects.push_back(record);
  // Listed before its file is read, so that a failure finds its record.
  object->init(path, Orvane::PropertyList(),
               Orvane::GuardedMemberCallback<Screen_Editor>::create(mGuard, &Screen_Editor::_newObjectLoaded));
  // A failed object waits in the list to be removed and must not be selected or take a batch step.
  // If it belonged to a batch, the batch stops here and _endStalledBatch closes it.
  if (std::find(mFailedNewObjects.begin(), mFailedNewObjects.end(), object) != mFailedNewObjects.end()) return;
  // Batches manage the selection themselves. Resetting it here would lose the two ends that a
  // track is laid between, or the copies already made.
  if (mBatchMode != BM_Track && mBatchMode != BM_Duplicate) {
    selectObject(nullptr, true);
    selectObject(object, true);
  }
  _warnIfOutside(object);
  // The defaults go to every record of the same file, not just the new one. They fill in missing
  // keys alone, so values edited earlier survive.
  for (ObjectData& each : mObjects) {
    if (each.filename != path) continue;
    each.defaults = defaults;
    for (const auto& entry : defaults)
      if (!each.properties.keyExists(entry.first)) each.properties.setValueForKey(entry.first, entry.second);
  }
  // This follows the merge because a duplicate replaces the record's properties with its source's,
  // and a track takes a copy of the finished record.
  _batchStep(object);
  mHideWhenCovered = true;
  if (object->mType == IOT_Pipe) _openPipePath(object);
}

// The index names the slot the arriving object fills. For a duplicate it is advanced before the
// next addObject, because that call comes back here before it returns: with three sources the
// calls nest for slots 0, 1 and 2, and the innermost marks the batch done.
void Screen_Editor::_batchStep(InteractiveObject* object) {
  if (mBatchMode == BM_Duplicate) {
    if (mBatchIndex < 0 || size_t(mBatchIndex) >= mBatchPositions.size()) return;
    const size_t i = size_t(mBatchIndex);
    selectObject(object, true);
    _placeObject(object, mBatchPositions[i], mBatchAngles[i]);
    // The source may have lost its record in the meantime, in which case the copy keeps its
    // defaults. Properties are carried over, but links and group membership are not.
    const ObjectData* source = _recordOf(mBatchSources[i]);
    if (source != nullptr) _recordOf(object)->properties = source->properties;
    ++mBatchIndex;
    if (size_t(mBatchIndex) < mBatchPositions.size())
      addObject(mBatchFiles[size_t(mBatchIndex)]);
    else
      mBatchDone = true;
  } else if (mBatchMode == BM_Track) {
    // A negative index marks the first piece of a track, which is measured and laid by
    // _pressTrack. Later pieces go to the position computed for their slot.
    if (mBatchIndex < 0) {
      _pressTrack(_getObjectDataCopy(object));
      return;
    }
    if (size_t(mBatchIndex) >= mBatchPositions.size()) return;
    selectObject(object, true);
    _placeObject(object, mBatchPositions[size_t(mBatchIndex)], mTrackAngle);
    ++mBatchIndex;
  }
}

// A new pipe goes straight to its path: the picker is replaced by the object editor.
void Screen_Editor::_openPipePath(InteractiveObject* pipe) {
  auto* picker = static_cast<Screen_EditorObjectSelect*>(
      Orvane::ScreenManager::getScreenWithName(ST_EditorObjectSelect));
  // Without the picker on the stack, as when a pipe is duplicated, no path editing starts.
  if (picker == nullptr) return;
  // Cleared before the pop, since _pick reads it once addObject returns and would otherwise pop
  // the editor pushed below.
  picker->mCloseAfterPick = false;
  mHideWhenCovered = false;
  Orvane::PropertyList list;
  list.setValueForKey("ObjectName", Orvane::Property(std::string(pipe->getName())));
  list.setValueForKey("CamPos", Orvane::Property(mCameraPosition));
  list.setValueForKey("CamSize", Orvane::Property(mCameraSize));
  list.setValueForKey("PathMode", Orvane::Property(1));
  list.setValueForKey("DrawObject", Orvane::Property(0));
  const Orvane::Vector2 p = pipe->getWorldPosition();
  std::vector<Orvane::Vector2> points;
  // A smooth pipe starts as one cubic segment from its position to 5 units right and 5 up, with
  // two control points between. Any other pipe starts as a straight piece 3 units long, centred on
  // its position.
  if (static_cast<const Pipe*>(pipe)->mPipeType == Pipe::PT_Smooth) {
    list.setValueForKey("PathIsCurve", Orvane::Property(1));
    points = {p, p + Orvane::Vector2(3, 0), p + Orvane::Vector2(5, 3), p + Orvane::Vector2(5, 5)};
  } else {
    points = {p - Orvane::Vector2(1.5f, 0), p + Orvane::Vector2(1.5f, 0)};
  }
  for (size_t i = 0; i < points.size(); ++i)
    list.setValueForKey("PathPoint" + Orvane::StringHelper::intToStr(int(i)), Orvane::Property(points[i]));
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::pushScreen(ST_EditorObjectEditor, list);
  Orvane::ScreenManager::commitScreenChanges();
}

std::string Screen_Editor::_getOpenObjectName(const std::string& prefix) {
  for (;;) {
    std::string name = prefix + Orvane::StringHelper::intToStr(mNextObjectNumber++);
    if (name.size() > size_t(kMaxObjectNameLength)) name.resize(size_t(kMaxObjectNameLength));
    // Checked after the cut to the maximum length, because cutting can make two different names
    // equal.
    if (_getObject(name) == nullptr) return name;
  }
}

InteractiveObject* Screen_Editor::_getObject(std::string name) const {
  for (const ObjectData& record : mObjects)
    if (record.object != nullptr && name == record.object->getName()) return record.object;
  return nullptr;
}

// The pointer leads into mObjects and is good only until a record is added or erased, so it must
// not be held across addObject or removeObject.
Screen_Editor::ObjectData* Screen_Editor::_recordOf(const InteractiveObject* object) {
  if (object == nullptr) return nullptr;
  for (ObjectData& record : mObjects)
    if (record.object == object) return &record;
  return nullptr;
}

const Screen_Editor::ObjectData* Screen_Editor::_recordOf(const InteractiveObject* object) const {
  return const_cast<Screen_Editor*>(this)->_recordOf(object);
}

Screen_Editor::ObjectData Screen_Editor::_getObjectDataCopy(InteractiveObject* object) const {
  const ObjectData* record = _recordOf(object);
  return record ? *record : ObjectData();
}

// Constraints and shape are refreshed after the move and again after the turn, so the angle is
// applied to a position that is already settled.
void Screen_Editor::_placeObject(InteractiveObject* object, const Orvane::Vector2& position, float angle) {
  object->setLocalPosition(position);
  object->_applyConstraints();
  object->_updateGlobalShape(false);
  object->setLocalAngle(angle);
  object->_applyConstraints();
  object->_updateGlobalShape(false);
}

void Screen_Editor::_startDuplicate() {
  // _paste reads the first file without a check, so an empty selection has to stop here.
  if (mSelection.empty()) return;
  mBatchMode = BM_Duplicate;
  mBatchPositions.clear();
  mBatchAngles.clear();
  mBatchFiles.clear();
  mBatchSources.clear();
  mBatchIndex = -1;
  _paste();
}

void Screen_Editor::_paste() {
  // The four lists run in parallel, one slot per selected object. The offset puts a copy 4 units
  // right and 4 down: a source at 10,10 gives a copy at 14,6.
  for (const auto& entry : mSelection) {
    InteractiveObject* object = entry.first;
    mBatchPositions.push_back(object->getWorldPosition() + kPasteOffset);
    mBatchAngles.push_back(object->getLocalAngle());
    mBatchFiles.push_back(_getObjectDataCopy(object).filename);
    mBatchSources.push_back(object);
  }
  selectObject(nullptr, true);
  mBatchDone = false;
  mBatchIndex = 0;
  // Only the first copy is requested here; _batchStep asks for each following one.
  addObject(mBatchFiles[0]);
  _endStalledBatch();
}

void Screen_Editor::_startTrack() {
  mBatchMode = BM_Track;
  mBatchDone = false;
  mBatchPositions.clear();
  mBatchIndex = -1;
  mTrackKind = "locking";
  // One selected object whose file name contains "smooth" is enough for a smooth track; otherwise
  // the piece loaded is path_locking_mid.hs.
  for (const auto& entry : mSelection)
    if (Orvane::StringHelper::stringContains(_getObjectDataCopy(entry.first).filename, "smooth"))
      mTrackKind = "smooth";
  addObject("/Zelvo/Objects/path_" + mTrackKind + "_mid.hs");
  _endStalledBatch();
}

// Definitions are read before addObject returns: a batch still running here lost a definition
// on the way, and would otherwise keep the canvas deaf for good.
void Screen_Editor::_endStalledBatch() {
  if (mBatchDone) return;
  Orvane::Logger::printf(kScreenEditorObjectsTag, Orvane::Logger::ERROR,
                         "batch %d ended: a definition could not be read\n", mBatchMode);
  mBatchDone = true;
  // An index past the last slot keeps a definition that arrives late from being placed.
  mBatchIndex = int(mBatchPositions.size());
}

void Screen_Editor::_pressTrack(ObjectData piece) {
  // Marked done at once, so that the early returns below leave an ended batch behind and not a
  // stalled one.
  mBatchDone = true;
  mBatchIndex = 0;
  if (mSelection.size() < 2 || piece.object == nullptr) return;
  auto it = mSelection.begin();
  InteractiveObject* a = it->first;
  InteractiveObject* b = (++it)->first;
  InteractiveObject* left = b->getWorldPosition().x < a->getWorldPosition().x ? b : a;
  InteractiveObject* right = left == a ? b : a;
  const float dx = left->getWorldPosition().x - right->getWorldPosition().x;
  const float dy = left->getWorldPosition().y - right->getWorldPosition().y;
  // The step is 0.1 shorter than the piece's sprite, so neighbouring pieces overlap a little and
  // show no seam.
  const float length = piece.object->getSpriteWorldSizeAt(0).x - 0.1f;
  // Ends on one spot have no direction, and a piece without length never reaches the finish.
  if (!(length > 0) || (dx == 0 && dy == 0)) {
    Orvane::Logger::printf(kScreenEditorObjectsTag, Orvane::Logger::ERROR,
                           "no track: pieces %g long, ends %g apart\n", length, std::sqrt(dx * dx + dy * dy));
    return;
  }
  mTrackAngle = std::atan(dy / dx);
  const float d = std::sqrt(dx * dx + dy * dy);
  const int n = int(d / length + 1);
  float r = d;
  while (r >= length) r -= length;
  // The count is rounded to the nearest whole piece, with at least one. For a length of 3, a
  // distance of 10 gives n = 4 with 1 left over, less than half a piece, so 3 are used; a distance
  // of 11 leaves 2 and keeps 4.
  const int pieces = (r < length / 2 && n > 1) ? n - 1 : n;
  InteractiveObject* start = left;
  InteractiveObject* finish = right;
  // With the left end at 0,10 and the right at 5,0 the angle is about -63 degrees. Adding half a
  // turn gives about 117, and the track now starts at the right end and runs up to the left.
  if (std::fabs(dy) > std::fabs(dx) && mTrackAngle < 0) {
    mTrackAngle += kPi;
    std::swap(start, finish);
  }
  for (InteractiveObject* end : {start, finish}) {
    end->setLocalAngle(mTrackAngle);
    end->_applyConstraints();
    end->_updateGlobalShape(false);
  }
  // The batch is reopened while the pieces are laid, and closed again after the loop.
  mBatchDone = false;
  const Orvane::Vector2 origin = start->getWorldPosition();
  const Orvane::Vector2 step(std::cos(mTrackAngle), std::sin(mTrackAngle));
  for (int i = 1; i <= pieces; ++i) {
    // The position is stored before addObject, whose nested _batchStep reads it. With three steps
    // of 3 units, the loaded piece takes 3, a new one takes 6, and the finish object is moved to
    // 9, so the end fits the pieces and not the other way round.
    mBatchPositions.push_back(origin + step * (length * float(i)));
    if (i == 1) {
      selectObject(piece.object, true);
      _placeObject(piece.object, mBatchPositions[0], mTrackAngle);
      ++mBatchIndex;
    } else if (i < pieces) {
      addObject(piece.filename);
    } else {
      finish->setLocalPosition(mBatchPositions.back());
      finish->_applyConstraints();
      finish->_updateGlobalShape(false);
    }
  }
  mBatchDone = true;
}

void Screen_Editor::_deleteSelection() {
  // Copied first, because removeObject erases from mSelection and would break a loop over it.
  std::vector<InteractiveObject*> selected;
  for (const auto& entry : mSelection) selected.push_back(entry.first);
  for (InteractiveObject* object : selected) removeObject(object);
  selectObject(nullptr, true);
}

// Must run while the object is alive, as it reads the name and type. Named links are cleared from
// each other record, then the generator and converter pointers held by doors and spouts.
void Screen_Editor::_unlinkDeletedObject(InteractiveObject* object) {
  const std::string name = object->getName();
  for (ObjectData& record : mObjects) {
    if (record.object == object) continue;
    auto& connections = record.spoutConnections;
    const auto found = std::find_if(connections.begin(), connections.end(),
                                    [&](const SpoutConnection& c) { return c.name == name; });
    // Only a drain that lost a source shares its flow anew among the rest.
    if (found != connections.end()) {
      connections.erase(found);
      // A drain fed by three sources at a third each goes to a half each when one is deleted.
      if (!connections.empty()) evenProbabilities(connections);
    }
    record.connectedObjects.erase(name);
    if (record.object == nullptr) continue;
    if (object->mType == IOT_Generator) {
      auto* generator = static_cast<Generator*>(object);
      if (record.object->mType == IOT_Door && static_cast<Door*>(record.object)->hasGenerator(generator))
        static_cast<Door*>(record.object)->removeGenerator(generator);
      if (record.object->mType == IOT_Spout && static_cast<Spout*>(record.object)->hasGenerator(generator))
        static_cast<Spout*>(record.object)->removeGenerator(generator);
    }
    if (object->mType == IOT_FluidConverter && record.object->mType == IOT_Spout &&
        static_cast<Spout*>(record.object)->mConverter == object)
      static_cast<Spout*>(record.object)->mConverter = nullptr;
  }
  if (object->mType == IOT_Generator) static_cast<Generator*>(object)->mDoors.clear();
}

void Screen_Editor::removeObject(InteractiveObject* object) {
  const auto record = std::find_if(mObjects.begin(), mObjects.end(),
                                   [&](const ObjectData& each) { return each.object == object; });
  if (object == nullptr || record == mObjects.end()) return;
  // The order matters: links are undone while the object still has its record, and the world lets
  // go of it last. No step before the erase may add or remove records, or the iterator found above
  // would be invalid.
  _unlinkDeletedObject(object);
  for (auto group = mGroups.begin(); group != mGroups.end();) {
    const bool held = group->erase(object) > 0;
    // A group goes when this removal took its last member; erase hands back the next group, so the
    // loop does not advance twice.
    group = held && group->empty() ? mGroups.erase(group) : std::next(group);
  }
  mSelection.erase(object);
  mObjects.erase(record);
  mWorld->removeObject(object);
}

void Screen_Editor::_moveSelectedObject(bool toFront) {
  if (mSelection.size() != 1) return;
  InteractiveObject* object = mSelection.begin()->first;
  const auto record = std::find_if(mObjects.begin(), mObjects.end(),
                                   [&](const ObjectData& each) { return each.object == object; });
  const auto entry = std::find(mWorld->mObjects.begin(), mWorld->mObjects.end(), object);
  // Both places are looked up before either list changes, so the two cannot fall out of step.
  if (record == mObjects.end() || entry == mWorld->mObjects.end()) return;
  if (toFront) {
    // The end of the list is the front. Moving b in a, b, c, d gives a, c, d, b to the front and
    // b, a, c, d to the back; the others keep their order.
    std::rotate(record, record + 1, mObjects.end());
    std::rotate(entry, entry + 1, mWorld->mObjects.end());
  } else {
    std::rotate(mObjects.begin(), record, record + 1);
    std::rotate(mWorld->mObjects.begin(), entry, entry + 1);
  }
}

bool Screen_Editor::_linkPairAllowed() const {
  if (mSelection.size() != 2) return false;
  const LinkKind a = linkKind(mSelection.begin()->first);
  const LinkKind b = linkKind(std::next(mSelection.begin())->first);
  const auto pair = [&](LinkKind x, LinkKind y) { return (a == x && b == y) || (a == y && b == x); };
  // Exactly one switch links with any other object. Two switches fall through to the pairs below,
  // none of which allows them.
  if ((a == LK_Switch) != (b == LK_Switch)) return true;
  return pair(LK_Source, LK_Sink) ||
         ((isSpout(a) && b == LK_Converter) || (isSpout(b) && a == LK_Converter)) ||
         pair(LK_Balloon, LK_Source) || pair(LK_Door, LK_Generator) || pair(LK_Sink, LK_VacuumFan) ||
         pair(LK_Sink, LK_Generator);
}

void Screen_Editor::_toggleLink() {
  // Holds one object per kind, the last one met in the selection, so of several generators or
  // vacuum fans only one takes part, while sources are handled one by one further down.
  InteractiveObject* noted[LK_Balloon + 1] = {};
  for (const auto& entry : mSelection) {
    const LinkKind kind = linkKind(entry.first);
    if (kind == LK_Fan) noted[LK_VacuumFan] = nullptr;
    noted[kind] = entry.first;
  }
  auto* sink = static_cast<Spout*>(noted[LK_Sink]);
  if (sink != nullptr) {
    ObjectData* sinkRecord = _recordOf(sink);
    for (const auto& entry : mSelection) {
      InteractiveObject* other = entry.first;
      if (other == sink) continue;
      const LinkKind kind = linkKind(other);
      if (kind == LK_Source && sinkRecord != nullptr) {
        auto& connections = sinkRecord->spoutConnections;
        const std::string name = other->getName();
        const auto found = std::find_if(connections.begin(), connections.end(),
                                        [&](const SpoutConnection& c) { return c.name == name; });
        if (found != connections.end())
          connections.erase(found);
        else
          connections.push_back(SpoutConnection{name, 1});
        if (!connections.empty()) evenProbabilities(connections);
      } else if (other == noted[LK_VacuumFan]) {
        auto* fan = static_cast<Fan*>(other);
        fan->connectDrain(fan->mDrain == sink ? nullptr : sink);
      } else if (other == noted[LK_Generator]) {
        auto* generator = static_cast<Generator*>(other);
        if (sink->hasGenerator(generator))
          sink->removeGenerator(generator);
        else
          sink->addGenerator(generator, true);
      }
    }
  }
  // These cases exclude one another and the switch comes first: with a switch selected, the other
  // objects are linked to it, whatever their kinds. The sink's links above are toggled
  // independently of this choice.
  if (noted[LK_Switch] != nullptr) {
    ObjectData* record = _recordOf(noted[LK_Switch]);
    for (const auto& entry : mSelection) {
      if (entry.first == noted[LK_Switch] || record == nullptr) continue;
      const std::string name = entry.first->getName();
      if (record->connectedObjects.erase(name) == 0) record->connectedObjects.insert(name);
    }
  } else if (noted[LK_Converter] != nullptr) {
    auto* converter = static_cast<FluidConverter*>(noted[LK_Converter]);
    for (const auto& entry : mSelection) {
      // Goes by object type and not by link kind, so sources, drains and portal spouts are all
      // toggled.
      if (entry.first->mType != IOT_Spout) continue;
      auto* spout = static_cast<Spout*>(entry.first);
      spout->mConverter = spout->mConverter == converter ? nullptr : converter;
    }
  } else if (noted[LK_Source] != nullptr && noted[LK_Balloon] != nullptr) {
    auto* balloon = static_cast<WaterBalloon*>(noted[LK_Balloon]);
    // A balloon that is attached to some spout is released, even when the selected spout is a
    // different one; a second press then attaches it.
    balloon->attachToSpout(balloon->mAttachedSpout != nullptr ? nullptr
                                                              : static_cast<Spout*>(noted[LK_Source]));
  } else if (noted[LK_Door] != nullptr && noted[LK_Generator] != nullptr) {
    auto* door = static_cast<Door*>(noted[LK_Door]);
    auto* generator = static_cast<Generator*>(noted[LK_Generator]);
    if (door->hasGenerator(generator))
      door->removeGenerator(generator);
    else
      door->addGenerator(generator);
  }
}

void Screen_Editor::_toggleGroup() {
  const auto allSelected = [&](const std::set<InteractiveObject*>& group) {
    return std::all_of(group.begin(), group.end(),
                       [&](InteractiveObject* o) { return mSelection.count(o) > 0; });
  };
  // A group whose members are all selected is dissolved and nothing new is made, so pressing twice
  // on the same selection undoes the grouping.
  const auto dissolved = std::remove_if(mGroups.begin(), mGroups.end(), allSelected);
  if (dissolved != mGroups.end()) {
    mGroups.erase(dissolved, mGroups.end());
    return;
  }
  std::set<InteractiveObject*> group;
  for (const auto& entry : mSelection) {
    // The object leaves its former group first, so that it belongs to the new one alone.
    for (std::set<InteractiveObject*>& other : mGroups) other.erase(entry.first);
    group.insert(entry.first);
  }
  mGroups.push_back(group);
}

// Selected objects become unselectable and leave the selection. With nothing selected, every
// record becomes selectable again, which is the way back for all of them at once.
void Screen_Editor::_toggleGhost() {
  if (mSelection.empty()) {
    for (ObjectData& record : mObjects) record.selectable = true;
    return;
  }
  for (const auto& entry : mSelection)
    if (ObjectData* record = _recordOf(entry.first)) record->selectable = false;
  selectObject(nullptr, true);
}

void Screen_Editor::_selectAll() {
  mSelection.clear();
  // Objects made unselectable stay out. Entries are added directly and the label is refreshed once
  // at the end, not per object.
  for (const ObjectData& record : mObjects)
    if (record.selectable && record.object != nullptr) _addSelectionEntry(record.object);
  _updateObjectLabel();
}

}  // namespace Zelvo
