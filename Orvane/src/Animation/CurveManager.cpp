/*
 * Loads single curves from XML and groups of curves from binary collections, and serves both from
 * one map keyed by curve name. A request that cannot be answered at once is parked under its name,
 * and the first one starts the file read. The completion handler parses the buffer, frees it and
 * answers everyone still waiting. Map entries carry the id of their collection, which is how
 * unloading finds the curves to drop.
 */
#include "Animation/CurveManager.h"

#include <libxml/parser.h>

#include <bitset>
#include <climits>
#include <cstdio>
#include <cstring>

#include "Animation/BezierCurve.h"
#include "Animation/HermiteCurve.h"
#include "Animation/LinearCurve.h"
#include "Animation/TweenedLinearCurve.h"
#include "Containers/MemberCallback.h"
#include "IO/BinaryReader.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

// Carries the requested name through the read, so the completion can find its waiters even if the
// reported path differs.
const char* const kRequestNameKey = "CurveRequest";

// Smallest entries: a name length word, the kind (a word in version 1, two bytes in version 2) and
// an empty curve body. Used to refuse a curve count the file cannot hold before reading on.
const unsigned kMinV1Entry = 4 + 4 + 20;
// The smallest body is added in _loadV2Collection, since it depends on the header flags.
const unsigned kMinV2EntryHeader = 4 + 2;

// The name of an entry: L bytes, the text up to the first zero byte among them.
bool readEntryName(BinaryReader& reader, std::string& name) {
  unsigned length = 0;
  // The length comes from the file, so it is checked before memchr and assign touch the bytes.
  if (!reader.readU32(length) || !reader.canRead(length)) {
    reader.fail();
    return false;
  }
  const char* bytes = reader.current();
  const void* zero = std::memchr(bytes, 0, length);
  // Without a zero byte the whole length is the name. The skip below passes the full length either
  // way, so bytes after an early zero are dropped.
  name.assign(bytes, zero ? static_cast<const char*>(zero) - bytes : length);
  return reader.skip(length);
}

// The curve of one entry, or null for an unknown kind or a body the file does not hold.
Curve* readPlainCurve(BinaryReader& reader, unsigned type, bool version1) {
  Curve* curve = nullptr;
  switch (type) {
    case CurveManager::CT_Hermite:
      curve = new HermiteCurve(reader);
      break;
    case CurveManager::CT_Bezier:
      curve = new BezierCurve(reader);
      break;
    case CurveManager::CT_Linear:
      curve = new LinearCurve(reader);
      break;
    case CurveManager::CT_TweenedLinear:
      curve = version1 ? new TweenedLinearCurve(reader, true) : new TweenedLinearCurve(reader);
      break;
    default:
      return nullptr;
  }
  // A constructor cannot return an error, so a short body shows up only as a failed reader, and
  // the half-read curve is deleted here. On success the caller owns the curve.
  if (!reader.failed()) return curve;
  delete curve;
  return nullptr;
}

// Follows the same contract as readPlainCurve, but the body is decoded with the flags and the two
// ranges from the header.
Curve* readQuantisedCurve(BinaryReader& reader, unsigned type, unsigned flags,
                          const CompressionRecord& positions, const CompressionRecord& values) {
  Curve* curve = nullptr;
  switch (type) {
    case CurveManager::CT_Hermite:
      curve = new HermiteCurve(reader, flags, positions, values);
      break;
    case CurveManager::CT_Bezier:
      curve = new BezierCurve(reader, flags, positions, values);
      break;
    case CurveManager::CT_Linear:
      curve = new LinearCurve(reader, flags, positions, values);
      break;
    case CurveManager::CT_TweenedLinear:
      curve = new TweenedLinearCurve(reader, flags, positions, values);
      break;
    default:
      return nullptr;
  }
  if (!reader.failed()) return curve;
  delete curve;
  return nullptr;
}

bool readRecord(BinaryReader& reader, CompressionRecord& record) {
  reader.readF32(record.min);
  return reader.readF32(record.max);
}

// The id-tagged records of a version 2 header with bit 2; ids missing from the table read as {0, 0}.
struct RecordTable {
  // Ids are single bytes, so 256 slots let an id index the table directly.
  CompressionRecord records[256];
  std::bitset<256> present;

  bool read(BinaryReader& reader) {
    // Only the records are cleared; present starts empty with a new table, so a table is good for
    // one read.
    std::memset(records, 0, sizeof(records));
    unsigned count = 0;
    // Each record takes nine bytes, an id and two floats. The product is 64 bits wide because
    // 500,000,000 records would need 4,500,000,000 bytes, which wraps to 205,032,704 in 32 bits.
    if (!reader.readU32(count) || !reader.canRead(uint64_t(count) * 9)) {
      reader.fail();
      return false;
    }
    for (unsigned i = 0; i < count; ++i) {
      unsigned id = 0;
      reader.readU8(id);
      if (present.test(id)) {
        Logger::printf("Orvane", Logger::ERROR, "ERROR: Two compression records have the same id: [%d]\n",
                       static_cast<int>(id));
        return false;
      }
      present.set(id);
      readRecord(reader, records[id]);
    }
    return !reader.failed();
  }
};

}  // namespace

CurveManager* CurveManager::sInstance = nullptr;

CurveManager* CurveManager::getManager() {
  if (sInstance == nullptr) sInstance = new CurveManager();
  return sInstance;
}

CurveManager::CurveManager()
    : mPlaceholder(new LinearCurve()), mFileManager(FileManager::getInstancePtr()), mNextCollectionId(0) {}

void CurveManager::_read(std::map<std::string, PropertyList>& reads, const std::string& name,
                         void (CurveManager::*completion)(void*)) {
  // The list stays in the map until the completion erases it, and its address does not move when
  // other names are added.
  PropertyList& request = reads[name];
  request = PropertyList();
  request[kRequestNameKey] = Property(name);
  mFileManager->readFile(name, SharedPtr<Callback>(new MemberCallback<CurveManager>(this, completion)),
                         request, FileManager::PP_TryPlatformTags);
}

std::string CurveManager::_requestName(const FileManager::ReadFileCallbackParameters& read) {
  const Property* requested = read.userData ? read.userData->getValueForKey(kRequestNameKey) : nullptr;
  return requested ? requested->asString() : read.path;
}

// Writes the target now, with the cached curve or the placeholder, and in the latter case again
// when the read completes. The target must therefore stay valid until then or be withdrawn with
// cancelCurveRequests. For a cached curve the callback runs before this method returns.
void CurveManager::getCurve(SharedPtr<Curve>* target, const std::string& name, SharedPtr<Callback> callback) {
  std::map<std::string, CurveMapEntry>::iterator cached = mCurves.find(name);
  if (cached != mCurves.end()) {
    *target = cached->second.curve;
    if (!callback) return;
    CurveLoadedCallbackParameters params = {name, cached->second.curve};
    callback->invoke(&params);
    return;
  }
  // Tested before the insert below; afterwards the new request would find itself and no read would
  // start.
  const bool reading = mPendingCurveRequests.find(name) != mPendingCurveRequests.end();
  PtrCurvePtrCallback request = {target, callback};
  mPendingCurveRequests.insert(std::make_pair(name, request));
  *target = mPlaceholder;
  // Comes last so that a completion running inside the call finds the request and its result is
  // not overwritten by the placeholder.
  if (!reading) _read(mCurveReads, name, &CurveManager::_initCurveFileLoaded);
}

// Drops the requests of this target under every name. A read already started goes on, and its
// curve is still cached when it arrives.
void CurveManager::cancelCurveRequests(SharedPtr<Curve>* target) {
  for (auto it = mPendingCurveRequests.begin(); it != mPendingCurveRequests.end();) {
    if (it->second.target == target) {
      it = mPendingCurveRequests.erase(it);
    } else {
      ++it;
    }
  }
}

void CurveManager::_initCurveFileLoaded(void* params) {
  const FileManager::ReadFileCallbackParameters& read =
      *static_cast<FileManager::ReadFileCallbackParameters*>(params);
  // A copy, so the name outlives the erase of the request list on the next line.
  const std::string name = _requestName(read);
  mCurveReads.erase(name);
  if (read.buffer == nullptr) {
    // Answered, not left waiting: the requesters keep the placeholder and the next request reads again.
    _answerCurveRequests(name, mPlaceholder, false);
    return;
  }
  SharedPtr<Curve> curve;
  // A collection may have registered the name while the file was being read; that curve is then
  // used and the XML is not parsed.
  std::map<std::string, CurveMapEntry>::iterator cached = mCurves.find(name);
  if (cached != mCurves.end()) {
    curve = cached->second.curve;
  } else if (read.length <= static_cast<unsigned long>(INT_MAX)) {
    // The length test above keeps the cast to int in range. The options bar network access and
    // silence libxml's own messages, so a parse failure shows only as a null document.
    xmlDoc* doc = xmlReadMemory(read.buffer, static_cast<int>(read.length), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (root == nullptr) Logger::printf("Orvane", Logger::ERROR, "ERROR! no root element in XML\n");
    curve = SharedPtr<Curve>(Curve::loadFromXml(root));
    // The root belongs to the document, so this has to wait until the curve has been built.
    if (doc) xmlFreeDoc(doc);
  }
  delete[] read.buffer;
  _answerCurveRequests(name, curve, true);
}

void CurveManager::_answerCurveRequests(const std::string& name, const SharedPtr<Curve>& curve, bool cache) {
  // Taken out first: a callback may ask for the name again, and that request must start afresh.
  std::vector<PtrCurvePtrCallback> requests;
  auto range = mPendingCurveRequests.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) requests.push_back(it->second);
  mPendingCurveRequests.erase(range.first, range.second);
  if (cache && mCurves.find(name) == mCurves.end()) {
    // Collection ids start at 0, so -1 marks a curve without a collection, which unloading leaves
    // in place. Caching before the callbacks run lets them get this curve straight from getCurve.
    CurveMapEntry entry = {curve, -1};
    mCurves[name] = entry;
  }
  for (const PtrCurvePtrCallback& request : requests) {
    *request.target = curve;
    if (!request.callback) continue;
    CurveLoadedCallbackParameters params = {name, curve};
    request.callback->invoke(&params);
  }
}

// A known path is answered from its stored outcome without another read. A file that could not be
// read or has an unknown magic leaves no record, so asking again reads it again.
void CurveManager::loadCurveCollection(const std::string& path, SharedPtr<Callback> callback) {
  for (const CurveCollection& collection : mCollections) {
    if (collection.name != path) continue;
    if (!callback) return;
    // The stored outcome, so a malformed collection is not reported as loaded the second time.
    CollectionLoadedCallbackParameters params = {path, collection.loaded};
    callback->invoke(&params);
    return;
  }
  const bool reading = mPendingCollectionRequests.find(path) != mPendingCollectionRequests.end();
  // A null callback is stored too, because the entry itself marks the read as running.
  mPendingCollectionRequests.insert(std::make_pair(path, callback));
  if (!reading) _read(mCollectionReads, path, &CurveManager::_initCurveCollectionLoaded);
}

void CurveManager::_initCurveCollectionLoaded(void* params) {
  const FileManager::ReadFileCallbackParameters& read =
      *static_cast<FileManager::ReadFileCallbackParameters*>(params);
  const std::string path = _requestName(read);
  mCollectionReads.erase(path);
  bool result = false;
  // The magic needs four bytes, and BinaryReader is given its size as an unsigned.
  if (read.buffer != nullptr && read.length >= 4 && read.length <= UINT_MAX) {
    // A separate reader, so the chosen loader starts again at the first byte.
    BinaryReader magicReader(read.buffer, 4);
    unsigned magic = 0;
    magicReader.readU32(magic);
    const unsigned size = static_cast<unsigned>(read.length);
    if (magic == COLLECTION_V1_MAGIC) result = _loadV1Collection(path, read.buffer, size);
    if (magic == COLLECTION_V2_MAGIC) result = _loadV2Collection(path, read.buffer, size);
  }
  delete[] read.buffer;
  _answerCollectionRequests(path, result);
}

void CurveManager::_answerCollectionRequests(const std::string& path, bool result) {
  // Emptied before anything is invoked, as for single curves, so a callback may ask for the path
  // again.
  std::vector<SharedPtr<Callback> > callbacks;
  auto range = mPendingCollectionRequests.equal_range(path);
  for (auto it = range.first; it != range.second; ++it) callbacks.push_back(it->second);
  mPendingCollectionRequests.erase(range.first, range.second);
  for (const SharedPtr<Callback>& callback : callbacks) {
    if (!callback) continue;
    CollectionLoadedCallbackParameters params = {path, result};
    callback->invoke(&params);
  }
}

int CurveManager::_addCollection(const std::string& name) {
  // The id comes from a counter rather than the vector position, which shifts when an earlier
  // collection is erased.
  CurveCollection collection = {name, false, mNextCollectionId++};
  mCollections.push_back(collection);
  return collection.id;
}

void CurveManager::_setCollectionLoaded(int id, bool loaded) {
  for (CurveCollection& collection : mCollections) {
    if (collection.id == id) collection.loaded = loaded;
  }
}

// Takes ownership of the curve. A name that already exists is replaced together with its id: if
// collections 0 and 1 both define it, unloading 0 keeps the later curve and unloading 1 removes
// it.
void CurveManager::_registerCurve(const std::string& name, Curve* curve, int id) {
  CurveMapEntry entry = {SharedPtr<Curve>(curve), id};
  mCurves[name] = entry;
}

bool CurveManager::_loadV1Collection(const std::string& name, char* data, unsigned size) {
  BinaryReader reader(data, size);
  unsigned magic = 0;
  unsigned count = 0;
  reader.readU32(magic);
  reader.readU32(count);
  // Recorded before the contents are checked, so a malformed file is remembered as not loaded.
  const int id = _addCollection(name);
  // An entry takes at least 28 bytes, so a count of 10 needs 280 left in the file.
  if (!reader.canRead(uint64_t(count) * kMinV1Entry)) return false;
  for (unsigned i = 0; i < count; ++i) {
    std::string curveName;
    unsigned type = 0;
    if (!readEntryName(reader, curveName) || !reader.readU32(type)) return false;
    Curve* curve = readPlainCurve(reader, type, true);
    if (curve == nullptr) return false;
    _registerCurve(curveName, curve, id);
  }
  // Leftover bytes mean the count and the contents disagree, which makes the file malformed.
  if (!reader.atEnd()) return false;
  _setCollectionLoaded(id, true);
  return true;
}

bool CurveManager::_loadV2Collection(const std::string& name, char* data, unsigned size) {
  BinaryReader reader(data, size);
  unsigned count = 0;
  unsigned flags = 0;
  // Passes the magic, already checked by the caller, and the word that writeV2 sets to zero.
  reader.skip(8);
  reader.readU32(count);
  reader.readU32(flags);
  const int id = _addCollection(name);
  if (reader.failed()) return false;
  const bool tagged = (flags & Curve::WF_PositionValueOnly) != 0;
  const bool quantised = (flags & 7) != 0;
  RecordTable table;
  CompressionRecord values = {0.0f, 0.0f};
  CompressionRecord positions = {0.0f, 0.0f};
  if (tagged) {
    if (!table.read(reader)) return false;
    // Id 3 is the position range for the whole file, while ids 0 to 2 are value ranges that each
    // entry chooses from.
    positions = table.records[3];
  } else if (quantised) {
    readRecord(reader, values);
    readRecord(reader, positions);
  }
  // Gives 10 bytes for a quantised entry and 26 for a plain one.
  const unsigned minEntry = kMinV2EntryHeader + (quantised ? 4 : 20);
  if (!reader.canRead(uint64_t(count) * minEntry)) return false;
  for (unsigned i = 0; i < count; ++i) {
    std::string curveName;
    unsigned type = 0;
    unsigned selector = 0;
    if (!readEntryName(reader, curveName) || !reader.readU8(type) || !reader.readU8(selector)) return false;
    if (tagged) {
      // Selectors 1 to 3 map to records 0 to 2. A 0 would index before the table and a 4 would
      // pick the position range.
      if (selector < 1 || selector > 3) return false;
      values = table.records[selector - 1];
    }
    Curve* curve = quantised ? readQuantisedCurve(reader, type, flags, positions, values)
                             : readPlainCurve(reader, type, false);
    if (curve == nullptr) return false;
    _registerCurve(curveName, curve, id);
  }
  if (!reader.atEnd()) return false;
  _setCollectionLoaded(id, true);
  return true;
}

// Acts only on a collection that loaded fully. Curves leave the map, but those still held through
// a SharedPtr live on, and the next load of the path reads the file again.
void CurveManager::unloadCurveCollection(const std::string& path) {
  for (std::vector<CurveCollection>::iterator it = mCollections.begin(); it != mCollections.end(); ++it) {
    if (it->name != path || !it->loaded) continue;
    const int id = it->id;
    for (std::map<std::string, CurveMapEntry>::iterator curve = mCurves.begin(); curve != mCurves.end();) {
      if (curve->second.collectionIndex == id) {
        curve = mCurves.erase(curve);
      } else {
        ++curve;
      }
    }
    mCollections.erase(it);
    // The erase invalidated the iterator, so the loop must not continue.
    return;
  }
}

}  // namespace Orvane
