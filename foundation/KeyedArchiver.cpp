/*
 * Wraps a property-list value in a keyed-archive envelope and takes it out again. Reading and
 * writing share the archiver name, so an archive made here passes the check on reading.
 */
#include "foundation/KeyedArchiver.h"

#include "Utilities/Logger.h"
#include "foundation/PropertyListSerialization.h"

namespace ZelvoPlatform {

namespace {
const char kArchiverName[] = "NSKeyedArchiver";
const int64_t kArchiveVersion = 100000;
}  // namespace

std::vector<uint8_t> archivedDataWithRootObject(const PlistValue& root) {
  PlistValue archive;
  archive["$archiver"] = PlistValue(kArchiverName);
  archive["$version"] = PlistValue(kArchiveVersion);
  archive["$top"]["root"] = root;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!writePropertyList(archive, PF_Binary, bytes, error)) {
    Orvane::Logger::printf("KeyedArchiver", Orvane::Logger::ERROR, "cannot archive: %s\n", error.c_str());
    // Drops whatever a failed write left behind, so that an empty result is the sign of failure.
    bytes.clear();
  }
  return bytes;
}

// Resets the output first, so a failed read leaves a default value there. The version is not
// compared.
bool unarchiveObjectWithData(const uint8_t* data, size_t size, PlistValue& out, std::string& error) {
  out = PlistValue();
  PlistValue archive;
  if (!readPropertyList(data, size, archive, error)) return false;
  const PlistValue* archiver = archive.find("$archiver");
  const PlistValue* top = archive.find("$top");
  const PlistValue* root = top ? top->find("root") : nullptr;
  if (!archiver || archiver->asString() != kArchiverName || !root) {
    error = "not a keyed archive";
    return false;
  }
  out = *root;
  return true;
}

}  // namespace ZelvoPlatform
