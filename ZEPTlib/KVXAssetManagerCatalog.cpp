// The local catalog of a KVXAssetManager: its records, their files in the collection's folder,
// the catalog file, and the records the catalog answer brings.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "IO/ZipUtilities.h"
#include "KVXAssetManager.h"
#include "Utilities/Logger.h"
#include "foundation/FileSystem.h"
#include "foundation/PropertyListSerialization.h"

using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLError;

namespace {
const char* const kKVXAssetManagerCatalogTag = "ZEPT";
const char* const kDefaultCatalogName = "asset_defaults.plist";

// Orders names by their lower-cased bytes, then by length, and breaks a remaining tie by the plain
// bytes. "Map" and "map" match in the first two tests, so 'M' (77) before 'm' (109) decides, and
// two different names never compare as equal.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // std::tolower takes an int that must fit an unsigned char, so a negative char from a
    // non-ASCII name has to be cast first.
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// An absent key reads as empty text, so callers can't tell it from a key holding an empty string.
std::string textOf(const PlistValue& dict, const char* key) {
  const PlistValue* value = dict.find(key);
  return value != nullptr ? value->asString() : std::string();
}

void setError(URLError* error, int code, const char* description) {
  if (error == nullptr) return;
  error->domain = KVXAssetManager::kErrorDomain;
  error->code = code;
  error->description = description;
}

// The JSON member of a catalog entry and the record key it becomes.
struct EntryMapping {
  const char* member;
  const char* key;
};
// Only the members listed here reach a record; anything else in an entry is dropped. Both columns
// matter, as several names change on the way: "fileSize" is stored as the compressed size.
const EntryMapping kEntryMappings[] = {
    {"asset", "assetName"},
    {"assetVersion", "assetVersion"},
    {"assetQuality", "assetQuality"},
    {"assetType", "assetType"},
    {"deviceModel", "deviceModel"},
    {"fileName", "fileName"},
    {"fileSize", "fileSizeCompressed"},
    {"fileSizeUncompressed", "fileSizeUncompressed"},
    {"language", "assetLocale"},
    {"screenSize", "screenSize"},
};
}  // namespace

// A file name from a catalog answer or file is outside data: it must name a file inside the
// collection's folder.
std::string KVXAssetManager::_pathInDocs(const std::string& fileName) const {
  // An empty result means the name was refused. Callers must test for it before they touch the
  // disk.
  std::string path;
  if (!Orvane::ZipUtilities::resolveInsideFolder(mDocsDirectory, fileName, path)) return std::string();
  return path;
}

// Stricter than assetFileIsNonZero: the file must have exactly the listed compressed size. An
// archive never passes, however complete its file is, and neither does a record whose size is 0,
// since there is nothing to compare with.
bool KVXAssetManager::_fileShowsInstalled(const KVXAsset& asset) const {
  if (asset.isArchive || asset.fileSizeCompressed == 0) return false;
  const std::string path = _pathInDocs(asset.assetFileName);
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && info.st_size > 0 &&
         uint64_t(info.st_size) == asset.fileSizeCompressed;
}

// Replaces any record already held under the name. The caller gives no expected size, so any
// non-empty file counts as installed here.
void KVXAssetManager::addAssetNamed(const std::string& name, const std::string& fileName,
                                    int32_t deploymentType, bool isArchive, bool isDirectory) {
  auto asset = std::make_shared<KVXAsset>();
  asset->assetName = name;
  asset->assetFileName = fileName;
  asset->deploymentType = deploymentType;
  asset->assetLocale = mLocale;
  asset->assetQuality = mQuality;
  asset->isArchive = isArchive;
  asset->isCompoundAsset = isDirectory;
  asset->userAssetType = KVXAsset::kUndefinedAssetType;
  asset->isInstalled = isAssetFileDownloadedNamed(fileName);
  mCurrentLocalAssetCatalog[name] = asset;
}

void KVXAssetManager::removeCatalogAssetNamed(const std::string& name, bool removeFile) {
  auto found = mCurrentLocalAssetCatalog.find(name);
  if (found == mCurrentLocalAssetCatalog.end()) return;
  // The file goes first because its name is read from the record, which can no longer be reached
  // through the iterator after the erase.
  if (removeFile) removeDownloadedAssetFileNamed(found->second->assetFileName);
  mCurrentLocalAssetCatalog.erase(found);
}

// A failed removal, including that of a file that isn't there, is only logged. The caller gets no
// result, and removeCatalogAssetNamed drops the record either way.
void KVXAssetManager::removeDownloadedAssetFileNamed(const std::string& fileName) {
  const std::string path = _pathInDocs(fileName);
  if (path.empty()) return;
  if (std::remove(path.c_str()) != 0)
    Orvane::Logger::printf(kKVXAssetManagerCatalogTag, Orvane::Logger::ERROR,
                           "Error removing file %s  err=%s\n", path.c_str(), std::strerror(errno));
}

// Hands out the catalog's own record, not a copy, so a change made through the pointer changes the
// catalog. An unknown name gives null.
std::shared_ptr<KVXAsset> KVXAssetManager::assetNamed(const std::string& name) const {
  auto found = mCurrentLocalAssetCatalog.find(name);
  return found != mCurrentLocalAssetCatalog.end() ? found->second : nullptr;
}

void KVXAssetManager::markAssetNamed(const std::string& name, bool isDownloaded) {
  std::shared_ptr<KVXAsset> asset = assetNamed(name);
  if (!asset) {
    Orvane::Logger::printf(kKVXAssetManagerCatalogTag, Orvane::Logger::WARN,
                           "AssetMgr:MarkAssetDownloaded: Asset %s not found\n", name.c_str());
    return;
  }
  // Sets the flag on the caller's word; the disk is not consulted.
  asset->isInstalled = isDownloaded;
}

bool KVXAssetManager::isAssetListedInCatalogNamed(const std::string& name) const {
  return mCurrentLocalAssetCatalog.count(name) != 0;
}

bool KVXAssetManager::isAssetFileDownloadedNamed(const std::string& fileName) const {
  return assetFileIsNonZero(fileName);
}

// A refused name, a missing file and an empty file all give false.
bool KVXAssetManager::assetFileIsNonZero(const std::string& fileName) const {
  const std::string path = _pathInDocs(fileName);
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

// Tests one file against the size listed for a record that is looked up separately, so the file
// may carry a different name from the record's own. A match also marks that record verified; a
// mismatch leaves its flag as it was.
bool KVXAssetManager::isAssetFileNamed(const std::string& fileName,
                                       const std::string& correctSizeForAssetNamed) {
  std::shared_ptr<KVXAsset> asset = assetNamed(correctSizeForAssetNamed);
  if (!asset || asset->fileSizeCompressed == 0) return false;
  const std::string path = _pathInDocs(fileName);
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;
  if (info.st_size == 0 || uint64_t(info.st_size) != asset->fileSizeCompressed) return false;
  asset->isVerified = true;
  return true;
}

// Not a pure query: through isAssetFileNamed it can mark the record verified.
bool KVXAssetManager::isAssetValidNamed(const std::string& name) {
  std::shared_ptr<KVXAsset> asset = assetNamed(name);
  if (!asset) return false;
  return isAssetFileNamed(asset->assetFileName, name) && assetFileIsNonZero(asset->assetFileName);
}

bool KVXAssetManager::isSufficientFileSpaceForAssetNamed(const std::string& name) const {
  std::shared_ptr<KVXAsset> asset = assetNamed(name);
  // The room needed is the unpacked size plus the reserve mMinFileSpace. An unknown asset counts
  // as 0 bytes, so only the reserve is then asked for.
  const uint64_t needed = uint64_t(asset ? asset->fileSizeUncompressed : 0) + mMinFileSpace;
  const uint64_t free = ZelvoPlatform::freeSpaceAt(mDocsDirectory);
  if (free == 0)
    Orvane::Logger::printf(kKVXAssetManagerCatalogTag, Orvane::Logger::ERROR,
                           "Error checking for file space: %s\n", mDocsDirectory.c_str());
  // The comparison is strict, so a free space of 0, logged above as an error, gives false even
  // when nothing is needed.
  return free > needed;
}

bool KVXAssetManager::saveLocalAssetCatalogStateToFileAtPath(const std::string& path, URLError* error) {
  std::vector<std::string> names;
  for (const auto& entry : mCurrentLocalAssetCatalog) names.push_back(entry.first);
  // Sorting makes the order of the saved records independent of the order in which the map is
  // walked.
  std::sort(names.begin(), names.end(), lessIgnoringCase);
  PlistValue records{PlistValue::Array()};
  for (const std::string& name : names) {
    KVXAsset& asset = *mCurrentLocalAssetCatalog[name];
    // This fills in the live record, so saving can change the catalog in memory as well as the
    // file.
    if (asset.userAssetType.empty()) asset.userAssetType = KVXAsset::kUndefinedAssetType;
    records.array().push_back(asset.catalogDictionary());
  }
  std::string reason;
  if (!ZelvoPlatform::writePropertyListFile(path, records, ZelvoPlatform::PF_Xml, reason)) {
    Orvane::Logger::printf(kKVXAssetManagerCatalogTag, Orvane::Logger::ERROR,
                           "Unable to write save file %s: %s\n", path.c_str(), reason.c_str());
    setError(error, kErrorSaveFailed, "Unable to write save file");
    return false;
  }
  return true;
}

// Merges rather than replaces: a record from the file takes the place of one with the same name,
// and others already in the catalog stay. Both checks come before the import, so a failed restore
// leaves the catalog untouched.
bool KVXAssetManager::restoreLocalAssetCatalogStateFromFileAtPath(const std::string& path, URLError* error) {
  PlistValue root;
  std::string reason;
  if (!ZelvoPlatform::readPropertyListFile(path, root, reason) || root.type() != PlistValue::PV_Array) {
    setError(error, kErrorRestoreFailed, "Asset restore from file failed: nil array");
    return false;
  }
  // An empty list is an error here, while loadAssetCatalogDefaultPlist accepts one.
  if (root.asArray().empty()) {
    setError(error, kErrorRestoreFailed, "No assets found in restore file.");
    return false;
  }
  importAssetsFromArray(root.asArray());
  return true;
}

void KVXAssetManager::importAssetsFromArray(const PlistValue::Array& records) {
  for (const PlistValue& record : records) {
    std::shared_ptr<KVXAsset> asset = KVXAsset::fromCatalogDictionary(record);
    Orvane::Logger::printf(kKVXAssetManagerCatalogTag, Orvane::Logger::DEBUG,
                           "AssetMgr:Importing Asset %s (filename%s)\n", asset->assetName.c_str(),
                           asset->assetFileName.c_str());
    // The disk can only raise the flag. An archive never passes the test, so its record keeps the
    // state it was read with.
    if (_fileShowsInstalled(*asset)) asset->isInstalled = true;
    // When two records share a name, the later one wins.
    mCurrentLocalAssetCatalog[asset->assetName] = asset;
  }
}

bool KVXAssetManager::loadAssetCatalogDefaultPlist(const std::string& resourceFolder) {
  PlistValue root;
  std::string reason;
  const std::string path = resourceFolder + "/" + kDefaultCatalogName;
  if (!ZelvoPlatform::readPropertyListFile(path, root, reason) || root.type() != PlistValue::PV_Array) {
    Orvane::Logger::printf(kKVXAssetManagerCatalogTag, Orvane::Logger::ERROR,
                           "No default asset catalog at %s\n", path.c_str());
    return false;
  }
  importAssetsFromArray(root.asArray());
  return true;
}

bool KVXAssetManager::processAssetListServerData(URLError& error) {
  PlistValue answer;
  std::string reason;
  const std::string text(mServerData.begin(), mServerData.end());
  // The received bytes are given up before parsing, so they are gone even when the answer is
  // rejected.
  mServerData.clear();
  mServerData.shrink_to_fit();
  // Doubles as the verdict: null means rejected, with the cause in reason. Otherwise it points
  // into answer and is valid only as long as that lives.
  const PlistValue* entries = nullptr;
  // The whole answer is checked before anything of it is taken: a broken one changes nothing.
  if (!ZelvoPlatform::readJSON(text, answer, reason)) {
    reason = "the catalog answer is not JSON (" + reason + ")";
  } else {
    // The expected shape is {"result": {"data": [...]}}; each level's type is checked before the
    // next is looked up.
    const PlistValue* result = answer.type() == PlistValue::PV_Dictionary ? answer.find("result") : nullptr;
    entries = result != nullptr && result->type() == PlistValue::PV_Dictionary ? result->find("data") : nullptr;
    if (entries == nullptr || entries->type() != PlistValue::PV_Array) {
      entries = nullptr;
      reason = "the catalog answer has no list of assets";
    }
  }
  if (entries != nullptr && entries->asArray().size() > size_t(kCatalogPageSize)) {
    entries = nullptr;
    reason = "the catalog answer lists more than " + std::to_string(kCatalogPageSize) + " assets";
  }
  if (entries != nullptr)
    for (const PlistValue& entry : entries->asArray())
      if (entry.type() != PlistValue::PV_Dictionary) {
        // Clearing the pointer inside the loop does no harm, because the range was bound to the
        // array when the loop began.
        entries = nullptr;
        reason = "the catalog answer lists something that is not an asset";
        break;
      }
  if (entries == nullptr) {
    error.domain = kErrorDomain;
    error.code = kErrorCatalogUnreadable;
    error.description = reason;
    return false;
  }
  Orvane::Logger::printf(kKVXAssetManagerCatalogTag, Orvane::Logger::INFO, "ListedAssets: count = %i\n",
                         int(entries->asArray().size()));
  for (const PlistValue& entry : entries->asArray()) {
    PlistValue mapped{PlistValue::Dictionary()};
    for (const EntryMapping& mapping : kEntryMappings) {
      const PlistValue* member = entry.find(mapping.member);
      if (member != nullptr) mapped[mapping.key] = *member;
    }
    // Each entry is appended here, even one whose version is already known; the version test below
    // guards only the local catalog.
    mServerAssetCatalog.push_back(KVXAsset::initKVXAssetFromAssetDict(mapped));
    const std::string name = textOf(mapped, "assetName");
    const std::string versionText = textOf(mapped, "assetVersion");
    bool changed = false;
    auto known = mServerAssetVersionCatalog.find(name);
    if (known == mServerAssetVersionCatalog.end()) {
      mServerAssetVersionCatalog[name] = versionText;
      // Versions compare as numbers, and text without a number counts as 0. A first version is
      // kept as written, say "1"; if "2" follows, 1 < 2 holds and "2.0" is stored.
      changed = true;
    } else if (std::strtof(known->second.c_str(), nullptr) < std::strtof(versionText.c_str(), nullptr)) {
      char newer[32];
      std::snprintf(newer, sizeof(newer), "%0.1f", std::strtof(versionText.c_str(), nullptr));
      known->second = newer;
      Orvane::Logger::printf(kKVXAssetManagerCatalogTag, Orvane::Logger::INFO,
                             "assetversioncatalog Update for %s: %s\n", name.c_str(), newer);
      changed = true;
    }
    // An entry with a known or older version is skipped, so the local record and its flags survive
    // a repeated listing.
    if (mBuildAssetCatalogAfterParsing && changed) addServerAssetToAssetList(mapped);
  }
  // Set before the delegate is called, so that it already sees the catalog as downloaded.
  mAssetCatalogDownloaded = true;
  if (mListDelegate != nullptr) mListDelegate->assetManagerServerListDidFinishLoading();
  return true;
}

void KVXAssetManager::addServerAssetToAssetList(const PlistValue& dict) {
  std::shared_ptr<KVXAsset> asset = KVXAsset::initKVXAssetFromAssetDict(dict);
  // The sizes decide whether the file is an archive. With 500 compressed and 0 unpacked, the
  // unpacked size becomes 500 and it is a plain file; with 500 and 1200 it is an archive; with 500
  // and 500 the flag stays as the record was built.
  if (asset->fileSizeCompressed != 0 && asset->fileSizeUncompressed == 0) {
    asset->fileSizeUncompressed = asset->fileSizeCompressed;
    asset->isArchive = false;
  } else if (asset->fileSizeCompressed != 0 && asset->fileSizeUncompressed != asset->fileSizeCompressed) {
    asset->isArchive = true;
  }
  const std::string name = textOf(dict, "assetName");
  // The record must be in the catalog before isAssetFileNamed runs, since that finds it by name.
  // The archive flag must also be settled by now, because _fileShowsInstalled depends on it.
  mCurrentLocalAssetCatalog[name] = asset;
  asset->isInstalled = _fileShowsInstalled(*asset);
  if (isAssetFileNamed(asset->assetFileName, name)) asset->isVerified = true;
}
