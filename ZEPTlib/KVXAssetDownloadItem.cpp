/*
 * Holds the parameters of one download and renders them as a path or as text for logs.
 */
#include "KVXAssetDownloadItem.h"

#include "EasyURLCopy.h"
#include "foundation/PropertyListSerialization.h"

// The members set here are const, so an item can't be assigned to; only the byte limit, 0 until
// set, can change later.
KVXAssetDownloadItem::KVXAssetDownloadItem(const std::string& sourceURL, const std::string& destinationURL,
                                           bool isArchive, bool isDirectory,
                                           const ZelvoPlatform::PlistValue& userInfo)
    : mSourceURL(sourceURL),
      mDestinationURL(destinationURL),
      mIsArchive(isArchive),
      mIsDirectory(isDirectory),
      mUserInfo(userInfo) {}

std::string KVXAssetDownloadItem::destinationPath() const {
  return EasyURLCopy::pathOfFileURL(mDestinationURL);
}

std::string KVXAssetDownloadItem::description() const {
  // Serialises the whole user info as JSON on every call.
  return "\n sourceURL: " + mSourceURL + " \n destinationURL: " + mDestinationURL +
         " \n isArchive: " + (mIsArchive ? "YES" : "NO") +
         " \n isDirectory: " + (mIsDirectory ? "YES" : "NO") +
         " \nuserinfo: " + ZelvoPlatform::writeJSON(mUserInfo);
}
