// One record of a collection's local catalog: which version of an asset the device knows of,
// which file holds it and whether that file is an archive. Records are shared: the catalog owns
// them and a download's user info carries the very record it is about ("kvxasset_name").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/PlistValue.h"

enum KVXAssetDeploymentType {
  AssetTypeEmbedded = 0,
  AssetTypeRequired = 1,
  AssetTypeOptional = 2,
  AssetTypePremium = 3
};

class KVXAsset {
public:
  // The kind tag of a record carried in a PlistValue object.
  static const char* const kPlistKind;
  // "KVX_undefined": the asset type of a record the service gave none.
  static const char* const kUndefinedAssetType;

  std::string assetName;
  std::string assetFileName;
  int32_t deploymentType = AssetTypeEmbedded;
  std::string userAssetType;
  std::string assetVersion;
  std::string assetLocale;
  std::string assetQuality;
  bool isArchive = false;
  bool isCompoundAsset = false;
  bool isInstalled = false;
  bool isVerified = false;
  uint32_t fileSizeCompressed = 0;
  uint32_t fileSizeUncompressed = 0;

  std::string description() const;

  // The record as the local catalog file keeps it ("isDirectory" for isCompoundAsset); empty
  // texts are left out.
  ZelvoPlatform::PlistValue catalogDictionary() const;
  // A record from a catalog file's dictionary; missing keys give empty texts, 0 or false.
  static std::shared_ptr<KVXAsset> fromCatalogDictionary(const ZelvoPlatform::PlistValue& dict);
  // A record from a catalog answer's mapped dictionary: deployment "required", all flags clear.
  static std::shared_ptr<KVXAsset> initKVXAssetFromAssetDict(const ZelvoPlatform::PlistValue& dict);

  // A record inside a PlistValue (as in a download's user info) and back; null when the value
  // holds no record.
  static ZelvoPlatform::PlistValue plistObject(const std::shared_ptr<KVXAsset>& asset);
  static std::shared_ptr<KVXAsset> fromPlistObject(const ZelvoPlatform::PlistValue& value);
};
