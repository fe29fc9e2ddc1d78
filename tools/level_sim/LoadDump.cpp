/*
 * Writes a text account of a loaded world, with writeLoadDump fixing the order of the sections.
 * Links and regions come from properties looked up by key, and each link's target is checked
 * against the names of the objects in the world. The world is only read.
 */
#include "LoadDump.h"

#include <cstdio>
#include <string>

#include "world/objects/InteractiveObject.h"
#include "Utilities/StringHelper.h"

namespace ZelvoTools {

namespace {

// Stems get a number appended, counting from 0, while keys are looked up as they stand;
// ConnectedSpout is tried both ways.
const char* const kLinkStems[] = {"ConnectedSpout", "ConnectedObject", "ConnectedGenerator", "ConnectedDoor"};
const char* const kLinkKeys[] = {"ConnectedSpout", "ConnectedConverter"};

// The pattern must hold exactly two floating-point conversions; text beyond 63 characters is cut
// off.
std::string format(const char* pattern, float a, float b) {
  char text[64];
  std::snprintf(text, sizeof(text), pattern, double(a), double(b));
  return text;
}

// Searches only mObjects, so a link to an object listed as removed is marked missing unless
// another object has that name.
bool named(const Zelvo::World& world, const std::string& name) {
  for (const Zelvo::InteractiveObject* object : world.mObjects)
    if (name == object->getName()) return true;
  return false;
}

void writeLink(const Zelvo::World& world, const Zelvo::InteractiveObject& object, const std::string& key,
               std::ostream& out) {
  const Orvane::Property* target = object.mProperties.getValueForKey(key);
  if (!target) return;
  out << "  " << object.getName() << " " << key << " -> " << target->asString()
      << (named(world, target->asString()) ? "" : " (missing)") << "\n";
}

void writeLinks(const Zelvo::World& world, std::ostream& out) {
  out << "links\n";
  for (const Zelvo::InteractiveObject* object : world.mObjects) {
    // The numbering must have no gaps: with ConnectedDoor0 and ConnectedDoor2 present, the search
    // ends at the absent 1 and ConnectedDoor2 is not listed.
    for (const char* stem : kLinkStems)
      for (int i = 0; object->mProperties.getValueForKey(stem + Orvane::StringHelper::intToStr(i)); ++i)
        writeLink(world, *object, stem + Orvane::StringHelper::intToStr(i), out);
    for (const char* key : kLinkKeys) writeLink(world, *object, key, out);
  }
}

void writeRegions(const Zelvo::World& world, std::ostream& out) {
  out << "regions " << world.mRegions.size() << "\n";
  for (const Zelvo::World::RegionInfo& region : world.mRegions) {
    // Both properties are optional: a region without them is written as water with zero velocity.
    const Orvane::Property* fluid = region.properties.getValueForKey("FluidType");
    const Orvane::Property* velocity = region.properties.getValueForKey("InitialVelocity");
    const Orvane::Vector2 v = velocity ? velocity->asVector2() : Orvane::Vector2(0, 0);
    out << "  " << region.topLeftX << "," << region.topLeftY << " " << region.bottomRightX << ","
        << region.bottomRightY << " fluid=" << (fluid ? fluid->asString() : std::string("water"))
        << " velocity=" << format("%.3f %.3f", v.x, v.y) << "\n";
  }
}

}  // namespace

void writeLoadDump(const Zelvo::World& world, int callbackCount, std::ostream& out) {
  out << "objects " << world.mObjects.size() << "\n";
  for (const Zelvo::InteractiveObject* object : world.mObjects) {
    const Orvane::Vector2 p = object->getWorldPosition();
    out << "  " << object->getName() << " type=" << object->mType << " file=" << object->mFileName
        << " pos=" << format("%.3f %.3f", p.x, p.y) << " loaded\n";
  }
  for (const auto& removed : world.mRemovedObjects)
    out << "  " << removed.first << " file=" << removed.second << " removed\n";
  writeLinks(world, out);
  size_t doors = 0;
  // The prefix is 12 characters long, so any name that begins with it counts and a shorter name
  // cannot match.
  for (const Zelvo::InteractiveObject* object : world.mObjects)
    doors += std::string(object->getName()).compare(0, 12, "PORTAL_DOOR_") == 0 ? 1 : 0;
  out << "doors " << doors << "\n";
  writeRegions(world, out);
  out << "callbacks " << callbackCount << "\n";
}

}  // namespace ZelvoTools
