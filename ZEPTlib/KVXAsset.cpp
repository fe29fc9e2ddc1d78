/*
 * Converts asset records between their in-memory form and property list dictionaries. Two readers
 * exist because two dictionary layouts do: the local catalog's, which catalogDictionary writes and
 * fromCatalogDictionary reads back, and the service's, which names the type "assetType" and says
 * nothing of deployment or flags. All of them go through the small helpers below, which turn a
 * missing key into an empty text, 0 or false, so a reader returns a record even for an empty
 * dictionary.
 */
#include "KVXAsset.h"

#include <cstdio>

using ZelvoPlatform::PlistValue;

const char* const KVXAsset::kPlistKind = "KVXAsset";
const char* const KVXAsset::kUndefinedAssetType = "KVX_undefined";

namespace {
const char* kvxAssetYesNo(bool flag) {
  return flag ? "YES" : "NO";
}

std::string deploymentTypeName(int32_t type) {
  switch (type) {
    case AssetTypeEmbedded:
      return "AssetTypeEmbedded";
    case AssetTypeRequired:
      return "AssetTypeRequired";
    case AssetTypeOptional:
      return "AssetTypeOptional";
    case AssetTypePremium:
      return "AssetTypePremium";
    default:
      // Reachable because a catalog's number is stored unchecked: a record read with
      // deploymentType 7 keeps it and is described as "Invalid KVXAssetDeploymentType: 7".
      return "Invalid KVXAssetDeploymentType: " + std::to_string(type);
  }
}

std::string textOf(const PlistValue& dict, const char* key) {
  const PlistValue* value = dict.find(key);
  return value != nullptr ? value->asString() : std::string();
}

// Counts outside 0..UINT32_MAX read as 0: a size is never negative or beyond 4 GiB.
uint32_t sizeOf(const PlistValue& dict, const char* key) {
  const PlistValue* value = dict.find(key);
  if (value == nullptr) return 0;
  // Read as a signed 64-bit number so that out-of-range values can be told apart before narrowing:
  // 4294967295 is kept, while 4294967296 and -1 both become 0 instead of wrapping.
  const int64_t n = value->asInteger();
  return n >= 0 && n <= int64_t(UINT32_MAX) ? uint32_t(n) : 0;
}

bool flagOf(const PlistValue& dict, const char* key) {
  const PlistValue* value = dict.find(key);
  return value != nullptr && value->asBool();
}

void putText(PlistValue& dict, const char* key, const std::string& text) {
  // An omitted key loses nothing, since textOf reads a missing key back as the same empty text.
  if (!text.empty()) dict[key] = PlistValue(text);
}
}  // namespace

std::string KVXAsset::description() const {
  // The two labels take 46 characters and each 32-bit count at most ten digits, 66 in all, so 96
  // leaves room; a longer label has to be counted against it.
  char sizes[96];
  std::snprintf(sizes, sizeof(sizes), "\n fileSizeCompressed: %li\n fileSizeUncompressed: %li",
                long(fileSizeCompressed), long(fileSizeUncompressed));
  return "\n assetName: " + assetName + "\n assetFileName: " + assetFileName +
         "\n deploymentType: " + deploymentTypeName(deploymentType) + "\n userAssetType: " + userAssetType +
         "\n assetVersion: " + assetVersion + "\n assetLocale: " + assetLocale +
         "\n assetQuality: " + assetQuality + "\n isArchive: " + kvxAssetYesNo(isArchive) +
         "\n isCompoundAsset: " + kvxAssetYesNo(isCompoundAsset) +
         "\n isInstalled: " + kvxAssetYesNo(isInstalled) + "\n isVerified: " + kvxAssetYesNo(isVerified) +
         sizes;
}

// The keys here must match those in fromCatalogDictionary one for one, including the two that
// differ from their members: "fileName" for assetFileName and "isDirectory" for isCompoundAsset. A
// key changed on one side only would silently read back as its default.
PlistValue KVXAsset::catalogDictionary() const {
  PlistValue dict{PlistValue::Dictionary()};
  putText(dict, "assetName", assetName);
  putText(dict, "fileName", assetFileName);
  dict["deploymentType"] = PlistValue(int64_t(deploymentType));
  putText(dict, "userAssetType", userAssetType);
  putText(dict, "assetVersion", assetVersion);
  putText(dict, "assetLocale", assetLocale);
  putText(dict, "assetQuality", assetQuality);
  dict["isArchive"] = PlistValue(isArchive);
  dict["isDirectory"] = PlistValue(isCompoundAsset);
  dict["isInstalled"] = PlistValue(isInstalled);
  dict["isVerified"] = PlistValue(isVerified);
  dict["fileSizeCompressed"] = PlistValue(int64_t(fileSizeCompressed));
  dict["fileSizeUncompressed"] = PlistValue(int64_t(fileSizeUncompressed));
  return dict;
}

std::shared_ptr<KVXAsset> KVXAsset::fromCatalogDictionary(const PlistValue& dict) {
  auto asset = std::make_shared<KVXAsset>();
  asset->assetName = textOf(dict, "assetName");
  asset->assetFileName = textOf(dict, "fileName");
  const PlistValue* type = dict.find("deploymentType");
  asset->deploymentType = type != nullptr ? int32_t(type->asInteger()) : 0;
  asset->userAssetType = textOf(dict, "userAssetType");
  asset->assetVersion = textOf(dict, "assetVersion");
  asset->assetLocale = textOf(dict, "assetLocale");
  asset->assetQuality = textOf(dict, "assetQuality");
  asset->isArchive = flagOf(dict, "isArchive");
  asset->isCompoundAsset = flagOf(dict, "isDirectory");
  asset->isInstalled = flagOf(dict, "isInstalled");
  asset->isVerified = flagOf(dict, "isVerified");
  asset->fileSizeCompressed = sizeOf(dict, "fileSizeCompressed");
  asset->fileSizeUncompressed = sizeOf(dict, "fileSizeUncompressed");
  return asset;
}

std::shared_ptr<KVXAsset> KVXAsset::initKVXAssetFromAssetDict(const PlistValue& dict) {
  auto asset = std::make_shared<KVXAsset>();
  asset->assetName = textOf(dict, "assetName");
  asset->assetFileName = textOf(dict, "fileName");
  asset->assetVersion = textOf(dict, "assetVersion");
  asset->assetLocale = textOf(dict, "assetLocale");
  asset->assetQuality = textOf(dict, "assetQuality");
  asset->deploymentType = AssetTypeRequired;
  asset->userAssetType = textOf(dict, "assetType");
  // The placeholder replaces both a missing and an empty "assetType", so a record made here has a
  // non-empty type, and catalogDictionary will write it out.
  if (asset->userAssetType.empty()) asset->userAssetType = kUndefinedAssetType;
  asset->fileSizeCompressed = sizeOf(dict, "fileSizeCompressed");
  asset->fileSizeUncompressed = sizeOf(dict, "fileSizeUncompressed");
  return asset;
}

PlistValue KVXAsset::plistObject(const std::shared_ptr<KVXAsset>& asset) {
  // The value shares the record rather than copying its fields; fromPlistObject has to ask with
  // the same kind tag.
  return PlistValue::object(asset, kPlistKind);
}

std::shared_ptr<KVXAsset> KVXAsset::fromPlistObject(const PlistValue& value) {
  return value.objectAs<KVXAsset>(kPlistKind);
}
