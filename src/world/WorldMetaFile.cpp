/*
 * Turns a level's XML object list into live objects in the world. The load callback parses the
 * buffer and hands the root to a single pass that stores regions and level properties, and creates
 * and initialises an object per entry. Links between objects are only names at that point, so they
 * collect in a MetaTables and are resolved to pointers after the pass, when targets further down
 * the document exist too. A file that cannot be used skips the pass but still reaches the
 * finishing step, so the level goes on loading without these objects. mPendingLoads counts the
 * meta file itself as well as its objects throughout.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <libxml/parser.h>

#include "settings/GameSettings.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "world/objects/AlgaeHider.h"
#include "world/objects/BloatleVacuum.h"
#include "world/objects/Bomb.h"
#include "world/objects/Collectible.h"
#include "world/objects/Door.h"
#include "world/objects/EvilObject.h"
#include "world/objects/Fan.h"
#include "world/objects/Floater.h"
#include "world/objects/FluidConverter.h"
#include "world/objects/Generator.h"
#include "world/objects/Grate.h"
#include "world/objects/IcyHot.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Mirror.h"
#include "world/objects/MirrorStopper.h"
#include "world/objects/Pipe.h"
#include "world/objects/Portal.h"
#include "world/objects/Spout.h"
#include "world/objects/StarSeed.h"
#include "world/objects/Switch.h"
#include "world/objects/TemperatureBall.h"
#include "world/objects/WaterBalloon.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {

// No level comes near this; a larger file is refused before it is parsed.
constexpr unsigned long kMaxMetaFileBytes = 1024 * 1024;
// Names are cut to this length before they are given to the object and used as a key in byName, so
// both hold the same string.
constexpr size_t kMaxObjectName = Orvane::PCSNode::NODE_NAME_LENGTH - 1;
// Pi / 180: an Angle of 90 in the level becomes about 1.5708.
constexpr float kWorldMetaFileDegreesToRadians = 0.017453292f;

// Compared with the whole Filename text in _starFileFor, so a path that differs in case or folder
// is not treated as a star.
const char* const kStarFile = "/Zelvo/Objects/star.hs";
const char* const kSteamStarFile = "/Zelvo/Objects/star_steam.hs";

// The type is tested first because the whitespace between elements shows up as text nodes in the
// same child list. The name comparison is case-sensitive.
bool isElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

// libxml returns an allocated copy that has to go back through xmlFree, hence the copy into a
// std::string. The present flag tells a missing attribute from an empty one, which both give an
// empty string.
std::string attributeText(xmlNode* element, const char* name, bool& present) {
  xmlChar* value = xmlGetProp(element, BAD_CAST name);
  present = value != nullptr;
  if (!value) return std::string();
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// For callers to whom a missing attribute and an empty one mean the same.
std::string attributeText(xmlNode* element, const char* name) {
  bool present = false;
  return attributeText(element, name, present);
}

// Parts that sscanf cannot read keep their 0: "12" gives (12, 0) and an absent attribute gives (0,
// 0). The %i format also takes the base from the prefix, so "010" reads as 8 and "0x10" as 16.
GridCell cellOf(xmlNode* element, const char* attribute) {
  GridCell cell(0, 0);
  std::sscanf(attributeText(element, attribute).c_str(), "%i,%i", &cell.x, &cell.y);
  return cell;
}

// A missing key and an empty value look the same to the caller; the link code relies on this by
// testing only for empty().
std::string propertyText(const Orvane::PropertyList& list, const std::string& key) {
  const Orvane::Property* p = list.getValueForKey(key);
  return p ? p->asString() : std::string();
}

// Numbered keys run from 0 up to the first missing index.
template <class Visit>
void forNumberedKeys(const Orvane::PropertyList& list, const std::string& stem, Visit visit) {
  // With ConnectedDoor0, ConnectedDoor1 and ConnectedDoor3 present, visit runs for 0 and 1 and the
  // last one is not reached. The index goes to the visitor so that it can build the name of a
  // companion key.
  for (int i = 0;; ++i) {
    const std::string key = stem + Orvane::StringHelper::intToStr(i);
    const Orvane::Property* p = list.getValueForKey(key);
    if (!p) return;
    visit(i, p->asString());
  }
}

}  // namespace

// Name -> name link tables, alive while the meta file is read; the kinds that use them bring
// the steps that resolve them.
struct World::MetaTables {
  // Borrowed pointers. When two objects share a name, the later one replaces the earlier, and
  // links by that name go to the later one.
  std::map<std::string, InteractiveObject*> byName;
  // Kept in document order, which decides which goal spout is the last one.
  std::vector<InteractiveObject*> spouts;
  // Source spout name to target name and probability. A multimap, since one spout can name several
  // targets.
  std::multimap<std::string, std::pair<std::string, float> > spoutLinks;
  std::multimap<std::string, std::string> objectLinks;
  std::multimap<std::string, std::string> converterLinks;
  std::multimap<std::string, std::string> fanLinks;
  std::multimap<std::string, std::string> balloonLinks;
  std::multimap<std::string, std::string> generatorLinks;
  // Keyed the other way round from the tables above: the part or door name comes first, the object
  // that refers to it second. A generator "g1" with ConnectedDoor0 = "PORTAL_DOOR_0" is stored as
  // PORTAL_DOOR_0 -> g1.
  std::multimap<std::string, std::string> portalParts;
};

// Gives the kinds that need nothing special one common signature, so that their instantiations fit
// the function pointer in the keyword table. The object is a square of one cell.
template <class Kind>
InteractiveObject* makeAtCellScale(World& world, const Orvane::Vector2& position, float angle) {
  return new Kind(position, angle, Orvane::Vector2(world.mCellSize, world.mCellSize));
}

// Kinds that also take the level's fluids.
template <class Kind>
InteractiveObject* makeWithFluids(World& world, const Orvane::Vector2& position, float angle) {
  return new Kind(position, angle, Orvane::Vector2(world.mCellSize, world.mCellSize), world.mFluids);
}

// The world passes seed state 0.
InteractiveObject* makeStarSeed(World& world, const Orvane::Vector2& position, float angle) {
  return new StarSeed(position, angle, Orvane::Vector2(world.mCellSize, world.mCellSize), SS_Filling);
}

// Built on the first call and not changed afterwards, so pointers to its rows stay valid. Keywords
// must be written in lower case, because the lookup lowers only the text it searches for. Two
// keywords may share a class and differ in code, as spout and portalspout do.
const std::vector<World::ObjectKeyword>& World::objectKeywords() {
  static const std::vector<ObjectKeyword> rows = {
      {"grate", IOT_Grate, &makeAtCellScale<Grate>},
      {"bloatlevacuum", IOT_BloatleVacuum, &makeAtCellScale<BloatleVacuum>},
      {"spout", IOT_Spout, &makeWithFluids<Spout>},
      {"portalspout", IOT_PortalSpout, &makeWithFluids<Spout>},
      {"fluidconverter", IOT_FluidConverter, &makeAtCellScale<FluidConverter>},
      {"generator", IOT_Generator, &makeAtCellScale<Generator>},
      {"portal", IOT_Portal, &makeAtCellScale<Portal>},
      {"door", IOT_Door, &makeAtCellScale<Door>},
      {"algaehider", IOT_AlgaeHider, &makeAtCellScale<AlgaeHider>},
      {"bomb", IOT_Bomb, &makeAtCellScale<Bomb>},
      {"collectible", IOT_Collectible, &makeAtCellScale<Collectible>},
      {"fan", IOT_Fan, &makeAtCellScale<Fan>},
      {"floater", IOT_Floater, &makeAtCellScale<Floater>},
      {"icyhot", IOT_IcyHot, &makeWithFluids<IcyHot>},
      {"star", IOT_StarSeed, &makeStarSeed},
      {"switch", IOT_Switch, &makeAtCellScale<Switch>},
      {"pipe", IOT_Pipe, &makeAtCellScale<Pipe>},
      {"evilobject", IOT_EvilObject, &makeAtCellScale<EvilObject>},
      {"fireray", IOT_FireRay, &World::_makeFireRay},
      {"firewall", IOT_FireWall, &World::_makeFireWall},
      {"waterballoon", IOT_WaterBalloon, &makeAtCellScale<WaterBalloon>},
      {"temperatureball", IOT_TemperatureBall, &makeAtCellScale<TemperatureBall>},
      {"temperatureray", IOT_TemperatureRay, &World::_makeTemperatureRay},
      {"mirror", IOT_Mirror, &makeAtCellScale<Mirror>},
      {"mirror_stopper", IOT_MirrorStopper, &makeAtCellScale<MirrorStopper>},
  };
  return rows;
}

// "FireWall" finds the firewall row. Null means an unknown type, which _createObject turns into a
// plain object.
const World::ObjectKeyword* World::findObjectKeyword(const std::string& type) {
  const std::string lowered = Orvane::StringHelper::toLower(type);
  for (const ObjectKeyword& row : objectKeywords())
    if (lowered == row.keyword) return &row;
  return nullptr;
}

// Takes over the read buffer and frees it whatever the outcome. Every failure leaves root null,
// which is the one condition the rest of the function looks at.
void World::loadLevelMetaFileCallback(void* data) {
  auto* read = static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(data);
  xmlDoc* doc = nullptr;
  xmlNode* root = nullptr;
  // The result is checked before length and buffer are used, and the size before any parsing.
  if (read->result != 1) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "level meta file '%s' cannot be read; no objects\n",
                           mMetaPath.c_str());
  } else if (read->length > kMaxMetaFileBytes) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "level meta file '%s' is %lu bytes; refused\n",
                           mMetaPath.c_str(), read->length);
  } else {
    // doc is tracked apart from root because a document may exist even when no usable root came
    // back; it is then still freed below.
    root = Orvane::XML::loadDocMemory(read->buffer, read->length, "Objects", doc, read->path);
    if (!root)
      Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "level meta file '%s' is no object list\n",
                             mMetaPath.c_str());
  }
  delete[] read->buffer;
  read->buffer = nullptr;
  // The 1 stands for the meta file itself. Each object adds one and _finishMetaFile takes this one
  // off, so objects that finish while the list is still being read cannot bring the count to zero
  // early.
  mPendingLoads = 1;
  mPortals.clear();
  mPortalDoorCount = 0;
  // Stays false until all objects have been read; _readMetaDocument sets it just before it hands
  // out the portal doors.
  mPortalDoorsNamed = false;
  mPortalParts.clear();
  MetaTables tables;
  if (root) _readMetaDocument(root, tables);
  // The tree can go here because the readers copied what they needed into strings and property
  // lists.
  if (doc) {
    xmlFreeDoc(doc);
    xmlCleanupMemory();
  }
  _finishMetaFile();
}

// Elements are handled in document order, and other element names are ignored. The steps after the
// loop depend on byName being complete, so a new link kind belongs there and not in _readObject.
void World::_readMetaDocument(xmlNode* root, MetaTables& tables) {
  for (xmlNode* child = root->children; child; child = child->next) {
    if (isElement(child, "Region")) _readRegion(child);
    if (isElement(child, "Properties")) _readLevelProperties(child);
    if (isElement(child, "Object")) _readObject(child, tables);
  }
  // The last goal spout names the preset, also when it names none.
  for (InteractiveObject* spout : tables.spouts) {
    const Orvane::Property* goal = spout->mProperties.getValueForKey("Goal");
    if (goal && goal->asBool()) mGoalPreset = propertyText(spout->mProperties, "GoalPreset");
  }
  if (mGoalPreset == "Vroon") _createEvilObject();
  // Entered before the link steps so that links can name it like an object from the file. It takes
  // the place of an object with the same name.
  if (mEvilObject) tables.byName[mEvilObject->getName()] = mEvilObject;
  // A portal whose definition has not arrived yet has no doors; it hands them over on arrival.
  mPortalDoorsNamed = true;
  for (size_t i = 0; i < mPortals.size(); ++i) _adoptPortalDoors(mPortals[i]);
  _linkSpouts(tables);
  _placeCharacters();
  _linkSwitchesAndFans(tables);
  _linkBalloons(tables.balloonLinks, tables.byName);
  _linkConverters(tables);
  _linkGenerators(tables);
  // The tables end with the load, so the portal parts are moved to mPortalParts before
  // _linkPortalParts runs.
  _keepPortalParts(tables);
  _linkPortalParts(nullptr);
}

// Runs after a failed read as well, so nothing here may assume that the level has objects or
// regions.
void World::_finishMetaFile() {
  if (mIsBonusLevel)
    Orvane::AchievementManager::getInstancePtr()->reportAchievement("ACH_ONE_BONUS_CHINA", 100, true);
  _applyRegionVelocities();
  _initGameState();
  // Takes off the count held for the meta file. With three objects the count went from 1 to 4, and
  // this step leaves their three, less those already finished.
  --mPendingLoads;
  _setupObjectParents();
  loadLevelPart2();
  // No object code is running now: what failed during the load can go.
  _deleteFailedObjects();
}

// Only columns are cropped, so only x is shifted: tlCell "12,3" with two cropped columns gives
// (10, 3). A corner inside the cropped part comes out negative and is stored like that.
void World::_readRegion(xmlNode* element) {
  RegionInfo region;
  const GridCell tl = cellOf(element, "tlCell"), br = cellOf(element, "brCell");
  region.topLeftX = tl.x - mCropColumns;
  region.topLeftY = tl.y;
  region.bottomRightX = br.x - mCropColumns;
  region.bottomRightY = br.y;
  for (xmlNode* child = element->children; child; child = child->next)
    if (isElement(child, "Properties")) Orvane::XML::parsePropertyList(child, region.properties);
  mRegions.push_back(region);
}

// Several Properties elements feed the same list. Only the value 1 makes a bonus level, and
// without the key the flag keeps its value.
void World::_readLevelProperties(xmlNode* element) {
  Orvane::XML::parsePropertyList(element, mLevelProperties);
  if (const Orvane::Property* bonus = mLevelProperties.getValueForKey("BonusLevel"))
    mIsBonusLevel = bonus->asInt() == 1;
}

namespace {

struct ObjectPlace {
  Orvane::Vector2 position;
  Orvane::PropertyList properties;
};

// The %f format accepts "nan" and "inf", so such text in a level would otherwise reach the object.
// One bad coordinate replaces both.
Orvane::Vector2 finitePosition(const Orvane::Vector2& p, const std::string& name) {
  if (std::isfinite(p.x) && std::isfinite(p.y)) return p;
  Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                         "level object '%s': position is not finite; (0, 0) used\n", name.c_str());
  return Orvane::Vector2(0, 0);
}

}  // namespace

// The order matters: the child elements are gathered first because the type and file sit in the
// properties, the object is registered before init because it can fail inside that call, and its
// links are recorded only once init has left it in the level.
void World::_readObject(xmlNode* element, MetaTables& tables) {
  bool named = false;
  std::string name = attributeText(element, "name", named);
  // The number of objects so far serves as the name: with four objects present, the unnamed one
  // becomes "4". An attribute that is present but empty is kept as an empty name.
  if (!named) name = Orvane::StringHelper::intToStr(int(mObjects.size()));
  if (name.size() > kMaxObjectName) name.resize(kMaxObjectName);
  ObjectPlace place;
  for (xmlNode* child = element->children; child; child = child->next) {
    if (isElement(child, "GridLocation")) {
      GridCell cell = cellOf(child, "value");
      // Grid cells count the cropped columns and are shifted; an AbsoluteLocation is used as
      // written. If an object has several locations, the last one wins.
      cell.x -= mCropColumns;
      place.position = mGrid ? mGrid->getCellPos(cell) : Orvane::Vector2(0, 0);
    } else if (isElement(child, "AbsoluteLocation")) {
      // Separated by a space here, unlike the comma in cells. A missing second number leaves y at
      // 0.
      float x = 0, y = 0;
      std::sscanf(attributeText(child, "value").c_str(), "%f %f", &x, &y);
      place.position = Orvane::Vector2(x, y);
    } else if (isElement(child, "Properties")) {
      Orvane::XML::parsePropertyList(child, place.properties);
    }
  }
  place.position = finitePosition(place.position, name);
  // Lowered once, so the plain string comparisons here and in _recordLinks match any spelling.
  // Without a Type it is empty, which leads to a plain object.
  const std::string type = Orvane::StringHelper::toLower(propertyText(place.properties, "Type"));
  // Leaves before anything is created or counted, so links that name this collectible find no
  // target and are dropped.
  if (type == "collectible" && mNoCollectibles) return;
  std::string file = _starFileFor(propertyText(place.properties, "Filename"));
  if (type == "collectible")
    file = GameSettings::appendPromotion(Orvane::StringHelper::removeExtension(file)) + ".hs";
  float angle = 0;
  if (const Orvane::Property* degrees = place.properties.getValueForKey("Angle")) angle = degrees->asFloat();
  if (!std::isfinite(angle)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "level object '%s': angle is not finite; 0 used\n",
                           name.c_str());
    angle = 0;
  }
  // Never null, since _createObject falls back to a plain object.
  InteractiveObject* object = _createObject(type, place.position, angle * kWorldMetaFileDegreesToRadians);
  // Counted before init, because the definition can already finish or fail within that call.
  ++mPendingLoads;
  object->setName(name);
  object->mWorld = this;
  const ObjectKeyword* keyword = findObjectKeyword(type);
  // Uses the code from the keyword row and not the object's mType, so keywords that share a class
  // can still get different callbacks.
  _installObjectCallbacks(object, keyword ? keyword->code : int(IOT_Object));
  mObjects.push_back(object);
  // The cast relies on mType alone, so only Portal objects may carry IOT_Portal.
  if (object->mType == IOT_Portal) mPortals.push_back(static_cast<Portal*>(object));
  if (object->mType == IOT_StarSeed) {
    mStarSeeds.push_back(object);
    ++mStarSeedCount;
  }
  // The world's fluid list is passed to the generator as one string joined by spaces, {"a", "b"}
  // becoming "a b". This must come before init, which receives the properties.
  if (object->mType == IOT_Generator && !mAllowedFluids.empty()) {
    std::string fluids;
    for (const std::string& fluid : mAllowedFluids) fluids += (fluids.empty() ? "" : " ") + fluid;
    place.properties.setValueForKey("AllowedFluids", Orvane::Property(fluids));
  }
  object->init(file, place.properties, Orvane::static_pointer_cast<Orvane::Callback>(mObjectReceiver));
  // A definition that failed inside init has already taken the object out of the level.
  if (std::find(mFailedObjects.begin(), mFailedObjects.end(), object) != mFailedObjects.end()) return;
  // Not reached by a failed object, so the link steps do not pick up a pointer that
  // _deleteFailedObjects is about to remove.
  _recordLinks(object, type, name, place.properties, tables);
  tables.byName[name] = object;
}

// The first call creates the load callback, and later objects share it. A keyword's create
// function may return null; that case and an unknown type both end in the plain object below.
InteractiveObject* World::_createObject(const std::string& type, const Orvane::Vector2& position,
                                        float angle) {
  if (!mObjectReceiver)
    mObjectReceiver = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(this, &World::interactiveObjectLoaded));
  InteractiveObject* object = nullptr;
  if (const ObjectKeyword* row = findObjectKeyword(type)) object = row->create(*this, position, angle);
  if (object && object->mType == IOT_Collectible) mCollectibles.insert(object);
  if (!object) {
    object = new InteractiveObject(position, angle, Orvane::Vector2(mCellSize, mCellSize), true, false);
    object->mType = IOT_Object;
  }
  return object;
}

// With both tokens a star file ends up as the plain star.
std::string World::_starFileFor(const std::string& file) const {
  std::string result = file;
  if (mSteamGnomes && result == kStarFile) result = kSteamStarFile;
  // The else matters: with two separate tests, a plain star would be swapped to steam and straight
  // back. With only this flag set, the two star files trade places; other files pass through
  // unchanged.
  if (mFlippedGnomes) {
    if (result == kStarFile)
      result = kSteamStarFile;
    else if (result == kSteamStarFile)
      result = kStarFile;
  }
  return result;
}

// Stores names only, since a target may not have been read yet. Whether the names exist and have
// the right type is decided in the link steps.
void World::_recordLinks(InteractiveObject* object, const std::string& type, const std::string& name,
                         const Orvane::PropertyList& p, MetaTables& tables) {
  const int code = object->mType;
  if (code == IOT_Spout) tables.spouts.push_back(object);
  // ConnectedSpout2 is paired with ConnectedSpoutProbability2. Without that key the probability is
  // 1.
  forNumberedKeys(p, "ConnectedSpout", [&](int i, const std::string& target) {
    const Orvane::Property* chance =
        p.getValueForKey("ConnectedSpoutProbability" + Orvane::StringHelper::intToStr(i));
    tables.spoutLinks.insert(std::make_pair(name, std::make_pair(target, chance ? chance->asFloat() : 1.0f)));
  });
  forNumberedKeys(p, "ConnectedObject", [&](int, const std::string& target) {
    tables.objectLinks.insert(std::make_pair(name, target));
  });
  forNumberedKeys(p, "ConnectedGenerator", [&](int, const std::string& target) {
    tables.generatorLinks.insert(std::make_pair(name, target));
  });
  forNumberedKeys(p, "ConnectedDoor", [&](int, const std::string& part) {
    tables.portalParts.insert(std::make_pair(part, name));
  });
  const std::string converter = propertyText(p, "ConnectedConverter");
  if (!converter.empty()) tables.converterLinks.insert(std::make_pair(name, converter));
  // This is the key without a number, separate from ConnectedSpout0 and onwards. Only fans and
  // water balloons use it.
  const std::string spout = propertyText(p, "ConnectedSpout");
  if (!spout.empty() && code == IOT_Fan) tables.fanLinks.insert(std::make_pair(name, spout));
  if (!spout.empty() && code == IOT_WaterBalloon) tables.balloonLinks.insert(std::make_pair(name, spout));
  // Spouts and firewalls of a portal are filed under a fixed tag, so they can be found by role
  // whatever the level calls them.
  if (type == "portalspout") tables.portalParts.insert(std::make_pair(std::string("PORTAL_SPOUT"), name));
  if (type == "firewall") tables.portalParts.insert(std::make_pair(std::string("PORTAL_FIREWALL"), name));
}

namespace {

// The type check is what makes the static_cast at the call sites valid, so pass the IOT_ value
// that belongs to the class being cast to. A missing name and a wrong type both give null, and the
// callers then drop the link.
InteractiveObject* findOfType(const std::map<std::string, InteractiveObject*>& byName,
                              const std::string& name, int type) {
  const auto found = byName.find(name);
  return found != byName.end() && found->second->mType == type ? found->second : nullptr;
}

}  // namespace

// The spout at the other end of a link to a goal spout is the one the game state watches.
void World::_linkSpouts(const MetaTables& tables) {
  // Runs in order of source name, not document order; links of one source keep the order in which
  // they were recorded.
  for (const auto& link : tables.spoutLinks) {
    auto* source = static_cast<Spout*>(findOfType(tables.byName, link.first, IOT_Spout));
    auto* target = static_cast<Spout*>(findOfType(tables.byName, link.second.first, IOT_Spout));
    if (!source || !target) continue;
    source->addConnectedSpout(target, link.second.second);
    // For a link A -> G with goal G, A is stored; for G -> A it is A again. If both are goals, the
    // source is stored. A spout linked to two goals is entered twice.
    if (target->mGoal)
      mGoalLinkedSpouts.push_back(source);
    else if (source->mGoal)
      mGoalLinkedSpouts.push_back(target);
  }
}

void World::_linkSwitchesAndFans(const MetaTables& tables) {
  // Only the source has to be a switch; the target may be of any type.
  for (const auto& link : tables.objectLinks) {
    auto* source = static_cast<Switch*>(findOfType(tables.byName, link.first, IOT_Switch));
    const auto target = tables.byName.find(link.second);
    if (source && target != tables.byName.end()) source->connectObject(target->second);
  }
  for (const auto& link : tables.fanLinks) {
    auto* fan = static_cast<Fan*>(findOfType(tables.byName, link.first, IOT_Fan));
    auto* drain = static_cast<Spout*>(findOfType(tables.byName, link.second, IOT_Spout));
    if (fan && drain) fan->connectDrain(drain);
  }
}

void World::_linkConverters(const MetaTables& tables) {
  for (const auto& link : tables.converterLinks) {
    auto* spout = static_cast<Spout*>(findOfType(tables.byName, link.first, IOT_Spout));
    auto* converter =
        static_cast<FluidConverter*>(findOfType(tables.byName, link.second, IOT_FluidConverter));
    if (!spout || !converter) continue;
    // The current fluid is marked along with the whole list. A converter that no spout links to
    // adds nothing to the producible fluids.
    mProducibleFluids[converter->getCurrentFluid()] = true;
    for (ZC::FluidType fluid : converter->mFluidTypes) mProducibleFluids[fluid] = true;
    spout->mConverter = converter;
  }
}

// A generator shares the spout's settings unless the level names the fluids itself.
void World::_linkGenerators(const MetaTables& tables) {
  // The link is written on the spout, so the spout is the first name and the generator the second.
  for (const auto& link : tables.generatorLinks) {
    auto* spout = static_cast<Spout*>(findOfType(tables.byName, link.first, IOT_Spout));
    auto* generator = static_cast<Generator*>(findOfType(tables.byName, link.second, IOT_Generator));
    if (spout && generator) spout->addGenerator(generator, mAllowedFluids.empty());
  }
  // A generator's ConnectedDoor naming a door of the level's own feeds that door; the first
  // portal door is linked by its portal, once it has one.
  for (const auto& part : tables.portalParts) {
    if (part.first == "PORTAL_DOOR_0") continue;
    auto* door = static_cast<Door*>(findOfType(tables.byName, part.first, IOT_Door));
    auto* generator = static_cast<Generator*>(findOfType(tables.byName, part.second, IOT_Generator));
    // The hasGenerator test keeps a generator from being added twice when it names the same door
    // under two numbers.
    if (door && generator && !door->hasGenerator(generator)) door->addGenerator(generator);
  }
}

// Keeps only the three portal tags and swaps object names for pointers. Names of ordinary doors
// are left out because _linkGenerators has already dealt with them.
void World::_keepPortalParts(const MetaTables& tables) {
  for (const auto& part : tables.portalParts) {
    if (part.first != "PORTAL_FIREWALL" && part.first != "PORTAL_SPOUT" && part.first != "PORTAL_DOOR_0")
      continue;
    const auto found = tables.byName.find(part.second);
    if (found != tables.byName.end()) mPortalParts.push_back(std::make_pair(part.first, found->second));
  }
}

}  // namespace Zelvo
