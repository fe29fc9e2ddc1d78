/*
 * Turns the level in the editor into XML, hands the result on for upload, and reads saved object
 * groups back in. A save runs from _save through saveLevel, which builds one element per kept
 * record from the filtered properties and then writes the group file beside it. The two stages
 * share mLastSaveWritten, which saveLevel sets and _save tests before it sends anything. Groups
 * travel as object names: saving writes the names of the members, and loading looks each name up
 * again, so the objects must exist before the group file is read.
 */
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "Containers/GuardedMemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "world/objects/Door.h"
#include "world/objects/Fan.h"
#include "world/objects/FluidConverter.h"
#include "world/objects/Generator.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Spout.h"
#include "world/objects/WaterBalloon.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "screens/editor/EditorFileNames.h"
#include "screens/editor/Screen_Editor.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {
const char* const kScreenEditorSaveTag = "Screen_Editor";
const float kDegreesPerRadian = 57.29578f;
// Number of characters kept of a location text; the terminator goes at this index, so it must stay
// below the size of the buffer in saveLevel.
const size_t kMaxLocationText = 29;

const xmlChar* text(const char* s) {
  return reinterpret_cast<const xmlChar*>(s);
}

// Builds the keys of list-like properties by appending a zero-based index: "ConnectedSpout" with 0
// gives "ConnectedSpout0".
std::string numbered(const char* stem, size_t i) {
  return stem + Orvane::StringHelper::intToStr(int(i));
}

// Kept whatever the definition says: the game needs them to build the object.
bool alwaysWritten(const std::string& key) {
  // The first two keys must match exactly, while the other two match as substrings, so a key such
  // as "FluidType2" is also kept.
  return key == "Type" || key == "StarType" || Orvane::StringHelper::stringContains(key, "FluidType") ||
         Orvane::StringHelper::stringContains(key, "NumberParticles");
}

// Compares addresses without touching the object, so callers can test a link here before they read
// the name of its target. A null link counts as having no record.
bool hasRecord(const std::vector<Screen_Editor::ObjectData>& records, const InteractiveObject* object) {
  if (object == nullptr) return false;
  for (const Screen_Editor::ObjectData& record : records)
    if (record.object == object) return true;
  return false;
}

std::string cellText(int x, int y) {
  // Two 32-bit numbers take at most 11 characters each, so with the comma and the terminator 24 of
  // the 32 bytes are enough.
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%d,%d", x, y);
  return buffer;
}

// The read buffer of an answer that found the editor gone.
void screenEditorSaveFreeReadBuffer(void* result) {
  delete[] static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(result)->buffer;
}
}  // namespace

// Matches the whole path, not a part of it, so the plain, cold and hot variants cannot be mistaken
// for one another. Any other file yields an empty text, which _savedProperties takes as "leave the
// fluid alone".
const char* Screen_Editor::forcedFluidType(const std::string& filename) {
  if (filename == "/Zelvo/Objects/touch_spout_black_ooze.hs") return "toxicwater";
  if (filename == "/Zelvo/Objects/touch_spout_black_ooze_cold.hs") return "oil";
  if (filename == "/Zelvo/Objects/touch_spout_black_ooze_hot.hs") return "burningoil";
  return "";
}

// Decides by file name and object name which records stay out of the level file. Most tests look
// for a substring, so "PORTAL_DOOR_3" is left out, but GRIZZO_FOOD and VROON_EVIL_OBJ must match
// in full. A record without an object is judged by its file name alone.
bool Screen_Editor::isSavedObject(const ObjectData& record) {
  using Orvane::StringHelper;
  const std::string name = record.object ? record.object->getName() : "";
  return !StringHelper::stringContains(record.filename, "mudlo_shower_head.hs") &&
         !StringHelper::stringContains(record.filename, "shower_head_grizzo.hs") && name != "GRIZZO_FOOD" &&
         name != "VROON_EVIL_OBJ" && !StringHelper::stringContains(name, "PORTAL_DOOR_") &&
         !StringHelper::stringContains(name, "PORTAL_BOTTOM_") &&
         !StringHelper::stringContains(name, "_autotrack");
}

// Collects what is written for one object: first the properties that differ from their defaults,
// then links and path points taken from the live state. The record must have an object. Though the
// method is const, it updates the angle and possibly the fluid type in the record passed in.
Orvane::PropertyList Screen_Editor::_savedProperties(ObjectData& record) const {
  InteractiveObject* object = record.object;
  // The object may have been turned since the record was filled, so the current angle replaces the
  // stored one before the comparison with the defaults. It is converted from radians: about 1.5708
  // becomes 90.
  record.properties.setValueForKey("Angle", Orvane::Property(object->getWorldAngle() * kDegreesPerRadian));
  if (const Orvane::Property* file = record.properties.getValueForKey("Filename")) {
    const std::string forced = forcedFluidType(file->asString());
    if (!forced.empty()) record.properties.setValueForKey("FluidType", Orvane::Property(forced));
  }
  Orvane::PropertyList out;
  for (const auto& entry : record.properties) {
    const Orvane::Property* fallback = record.defaults.getValueForKey(entry.first);
    // Values are compared as text. A key without a default is written too, since a reader would
    // have nothing to fall back on.
    if (alwaysWritten(entry.first) || fallback == nullptr || fallback->asString() != entry.second.asString())
      out.setValueForKey(entry.first, entry.second);
  }
  // From here on keys are set after the filter, so they are written without being compared with
  // the defaults. Name and probability share an index, which is what ties a pair together.
  for (size_t i = 0; i < record.spoutConnections.size(); ++i) {
    out.setValueForKey(numbered("ConnectedSpout", i), Orvane::Property(record.spoutConnections[i].name));
    out.setValueForKey(numbered("ConnectedSpoutProbability", i),
                       Orvane::Property(record.spoutConnections[i].probability));
  }
  size_t linked = 0;
  for (const std::string& name : record.connectedObjects)
    out.setValueForKey(numbered("ConnectedObject", linked++), Orvane::Property(name));

  // The type tag selects the static_cast, which checks nothing at run time, so a tag must always
  // agree with the real class of the object.
  if (object->mType == IOT_WaterBalloon) {
    const Spout* spout = static_cast<const WaterBalloon*>(object)->mAttachedSpout;
    // A link is written by name, and the name is read only once a record with that spout has been
    // found. This also covers a balloon with no spout.
    if (hasRecord(mObjects, spout))
      out.setValueForKey("ConnectedSpout", Orvane::Property(std::string(spout->getName())));
  } else if (object->mType == IOT_Spout) {
    const Spout* spout = static_cast<const Spout*>(object);
    if (hasRecord(mObjects, spout->mConverter))
      out.setValueForKey("ConnectedConverter", Orvane::Property(std::string(spout->mConverter->getName())));
    for (size_t i = 0; i < spout->mGenerators.size(); ++i)
      out.setValueForKey(numbered("ConnectedGenerator", i),
                         Orvane::Property(std::string(spout->mGenerators[i]->getName())));
  } else if (object->mType == IOT_Fan) {
    const Fan* fan = static_cast<const Fan*>(object);
    if (fan->mFanType == Fan::FT_Vacuum && hasRecord(mObjects, fan->mDrain))
      out.setValueForKey("ConnectedSpout", Orvane::Property(std::string(fan->mDrain->getName())));
  } else if (object->mType == IOT_Generator) {
    const Generator* generator = static_cast<const Generator*>(object);
    for (size_t i = 0; i < generator->mDoors.size(); ++i)
      out.setValueForKey(numbered("ConnectedDoor", i),
                         Orvane::Property(std::string(generator->mDoors[i]->getName())));
  }

  // A path has two written forms: one "PathPoints" value with the points joined by commas, or one
  // key per point, "PathPos0", "PathPos1" and so on. An empty path adds no key in either form.
  if (record.pathAsPointList) {
    std::string points;
    for (const Orvane::Vector2& point : record.pathPoints)
      points += (points.empty() ? "" : ",") + Orvane::StringHelper::vector2ToStr(point);
    if (!record.pathPoints.empty()) out.setValueForKey("PathPoints", Orvane::Property(points));
  } else {
    for (size_t i = 0; i < record.pathPoints.size(); ++i)
      out.setValueForKey(numbered("PathPos", i), Orvane::Property(record.pathPoints[i]));
  }
  return out;
}

// Writes the level to path and the groups to the matching metafile path. The outcome of the level
// file is left in mLastSaveWritten, while wroteMetafile carries the answer of saveEditorMetafile.
void Screen_Editor::saveLevel(std::string path, bool& wroteMetafile) {
  xmlDoc* document = xmlNewDoc(text("1.0"));
  xmlNode* root = xmlNewNode(nullptr, text("Objects"));
  xmlDocSetRootElement(document, root);
  // The reference is not const because _savedProperties refreshes the record while it is being
  // written.
  for (ObjectData& record : mObjects) {
    if (record.object == nullptr || !isSavedObject(record)) continue;
    xmlNode* element = xmlNewChild(root, nullptr, text("Object"), nullptr);
    xmlNewProp(element, text("name"), text(record.object->getName()));
    const Orvane::Vector2 position = record.object->getWorldPosition();
    char location[64];
    // %f prints six decimals, so 12.5 and -3 become "12.500000 -3.000000", 19 characters. The cut
    // below affects only texts longer than 29 characters; for shorter ones it lands behind their
    // own terminator.
    std::snprintf(location, sizeof(location), "%f %f", double(position.x), double(position.y));
    location[kMaxLocationText] = '\0';
    xmlNode* place = xmlNewChild(element, nullptr, text("AbsoluteLocation"), nullptr);
    xmlNewProp(place, text("value"), text(location));
    Orvane::XML::newPropertyList(element, _savedProperties(record), "Properties");
  }
  // These properties hang directly below the root, whereas those of objects and regions sit inside
  // their own elements.
  if (mWorld != nullptr && !mWorld->mLevelProperties.empty())
    Orvane::XML::newPropertyList(root, mWorld->mLevelProperties, "Properties");
  if (mWorld != nullptr) {
    for (const World::RegionInfo& region : mWorld->mRegions) {
      xmlNode* element = xmlNewChild(root, nullptr, text("Region"), nullptr);
      // The temporary string lives until the call returns, which is long enough because libxml2
      // copies the value into the attribute.
      xmlNewProp(element, text("tlCell"), text(cellText(region.topLeftX, region.topLeftY).c_str()));
      xmlNewProp(element, text("brCell"), text(cellText(region.bottomRightX, region.bottomRightY).c_str()));
      Orvane::XML::newPropertyList(element, region.properties, "Properties");
    }
  }
  // The call returns the number of bytes written, or -1 on failure. The last argument asks for
  // indented output.
  mLastSaveWritten = xmlSaveFormatFile(path.c_str(), document, 1) >= 0;
  if (!mLastSaveWritten)
    Orvane::Logger::printf(kScreenEditorSaveTag, Orvane::Logger::ERROR, "level meta file %s not written\n",
                           path.c_str());
  // Frees the root and all nodes below it as well, so none of them is freed separately.
  xmlFreeDoc(document);
  wroteMetafile = saveEditorMetafile(editorMetafilePath(path));
}

bool Screen_Editor::saveEditorMetafile(std::string path) {
  // Without groups no file is created, and the false answer keeps _save from sending a second
  // upload.
  if (mGroups.empty()) return false;
  xmlDoc* document = xmlNewDoc(text("1.0"));
  xmlNode* root = xmlNewNode(nullptr, text("LevelData"));
  xmlDocSetRootElement(document, root);
  xmlNode* groups = xmlNewChild(root, nullptr, text("Groups"), nullptr);
  for (const std::set<InteractiveObject*>& group : mGroups) {
    xmlNode* element = xmlNewChild(groups, nullptr, text("Group"), nullptr);
    for (const InteractiveObject* member : group) {
      xmlNode* entry = xmlNewChild(element, nullptr, text("Object"), nullptr);
      xmlNewProp(entry, text("name"), text(member->getName()));
    }
  }
  if (xmlSaveFormatFile(path.c_str(), document, 1) < 0)
    Orvane::Logger::printf(kScreenEditorSaveTag, Orvane::Logger::ERROR, "editor metafile %s not written\n",
                           path.c_str());
  xmlFreeDoc(document);
  return true;
}

// Saves the level locally under its own name with the extension .xml, then requests the upload.
// The steps depend on their order: the name is checked before it becomes part of a path, and
// nothing is sent until the local level file has been written.
void Screen_Editor::_save() {
  const std::string name =
      Orvane::StringHelper::changeExtension(Orvane::StringHelper::removePath(mLevelPath), ".xml");
  // The level's own file name joins the library folder: it must be one plain component.
  if (!EditorFileNames::isPlainName(name)) {
    Orvane::Logger::printf(kScreenEditorSaveTag, Orvane::Logger::ERROR,
                           "level name '%s' is no plain file name: not saved\n", name.c_str());
    return;
  }
  const std::string folder = GameSettings::UserStoreBasePath + "/Zelvo/Levels/";
  std::error_code error;
  // Passing an error code keeps this from throwing on a file system error. If the folder cannot be
  // made, that shows up when the level file is written.
  std::filesystem::create_directories(folder, error);
  const std::string local = folder + name;
  // Must be asked before saveLevel, which creates the file; afterwards the answer would be true
  // for a first save as well.
  const bool existed = std::filesystem::exists(local, error);
  bool wroteMetafile = false;
  saveLevel(local, wroteMetafile);
  // An older file of that name would go up in place of the work that was not written.
  if (!mLastSaveWritten) {
    _tell(name + " NOT saved: " + local + " cannot be written");
    return;
  }
  std::string dest = "Content/Zelvo/Levels/";
  // Each folder adds one level to the target: with folders "a" and "b" and the name "x.xml" it
  // becomes "Content/Zelvo/Levels/a/b/x.xml".
  for (const std::string& each : mFolders) dest += each + "/";
  dest += name;
  _sendUpload(local, dest);
  if (wroteMetafile) _sendUpload(editorMetafilePath(local), editorMetafilePath(dest));
  _tell(existed ? "saved " + name + " over the earlier save" : "saved " + name, false);
}

// Broadcasts a message that carries the two paths, not the contents, so the file at src has to be
// written before this is called.
void Screen_Editor::_sendUpload(const std::string& src, const std::string& dest) {
  Orvane::PropertyList list;
  list.setValueForKey("src", Orvane::Property(src));
  list.setValueForKey("dest", Orvane::Property(dest));
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_DEV_SAVE_FILE, list));
}

// The answer arrives in _loadedEditorData. If the editor is gone by then, the second function
// frees the read buffer in its place, so the buffer has an owner either way.
void Screen_Editor::_readEditorMetafile() {
  Orvane::FileManager::getInstancePtr()->readFile(
      editorMetafilePath(mLevelPath),
      Orvane::GuardedMemberCallback<Screen_Editor>::create(mGuard, &Screen_Editor::_loadedEditorData,
                                                           &screenEditorSaveFreeReadBuffer),
      Orvane::PropertyList(), Orvane::FileManager::PP_ExactName);
}

// Returns one list of names for each Group element, in file order. The caller keeps ownership of
// the buffer.
std::vector<std::vector<std::string> > Screen_Editor::readMetafileGroups(char* buffer, unsigned long length,
                                                                         const std::string& fileName) {
  std::vector<std::vector<std::string> > groups;
  xmlDoc* document = nullptr;
  xmlNode* root = Orvane::XML::loadDocMemory(buffer, length, "LevelData", document, fileName);
  xmlNode* list = Orvane::XML::getNode(root, "Groups");
  for (xmlNode* group = list ? list->children : nullptr; group != nullptr; group = group->next) {
    // Indented files hold whitespace text nodes between the elements, so nodes of other types have
    // to be skipped.
    if (group->type != XML_ELEMENT_NODE || xmlStrcmp(group->name, text("Group")) != 0) continue;
    // Added before its entries are read, so a group without usable names still takes its place in
    // the result.
    groups.emplace_back();
    for (xmlNode* entry = group->children; entry != nullptr; entry = entry->next) {
      if (entry->type != XML_ELEMENT_NODE || xmlStrcmp(entry->name, text("Object")) != 0) continue;
      // xmlGetProp returns a copy that belongs to the caller, hence the xmlFree once the name is
      // stored. Entries without a name are skipped.
      xmlChar* name = xmlGetProp(entry, text("name"));
      if (name == nullptr) continue;
      groups.back().push_back(reinterpret_cast<const char*>(name));
      xmlFree(name);
    }
  }
  if (document != nullptr) xmlFreeDoc(document);
  return groups;
}

void Screen_Editor::_loadedEditorData(void* result) {
  auto* read = static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(result);
  if (read->result != Orvane::FileManager::kReadFound || read->buffer == nullptr) {
    // An unsuccessful read may come with or without a buffer; delete[] accepts null, so both cases
    // end here.
    delete[] read->buffer;
    return;
  }
  // The names are copied into strings, so the buffer can be released right after parsing.
  const std::vector<std::vector<std::string> > groups = readMetafileGroups(read->buffer, read->length, read->path);
  delete[] read->buffer;
  read->buffer = nullptr;
  // Names that no object bears drop out; a group of only such names stays, empty.
  for (const std::vector<std::string>& names : groups) {
    // A set, so a name listed twice yields one member. It is ordered by address, so a later save
    // may list the members in a different order.
    std::set<InteractiveObject*> members;
    for (const std::string& name : names)
      if (InteractiveObject* member = _getObject(name)) members.insert(member);
    // Groups are appended to those already in mGroups; nothing is cleared first.
    mGroups.push_back(members);
  }
}

}  // namespace Zelvo
