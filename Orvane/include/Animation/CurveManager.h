// The one place curves are obtained by name. A name is a curve XML file or an entry of a loaded
// binary curve collection. A request gets a placeholder (a keyless curve, value 0) at once and the
// real curve when its file has been read; loaded curves are cached by name and shared. The manager
// is created on first use and lives for the whole run. A requester's target must outlive its request.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Animation/CompressionRecord.h"
#include "Animation/Curve.h"
#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "IO/FileManager.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class CurveManager {
public:
  // The kind byte (word, in version 1) of a collection entry.
  enum CurveType { CT_Hermite = 0, CT_Bezier = 1, CT_Linear = 2, CT_TweenedLinear = 3 };

  static const unsigned COLLECTION_V1_MAGIC = 0xC081EC54u;
  static const unsigned COLLECTION_V2_MAGIC = 0xC081EC55u;

  struct CurveMapEntry {
    SharedPtr<Curve> curve;  // empty when the file was not a curve
    int collectionIndex;     // the owning collection's id; -1 for curves read from XML files
  };

  struct PtrCurvePtrCallback {
    SharedPtr<Curve>* target;
    SharedPtr<Callback> callback;
  };

  struct CurveCollection {
    std::string name;
    bool loaded;  // the whole file was read and used up exactly
    int id;       // never reused, so unloading one collection cannot touch another's curves
  };

  // What a getCurve callback receives.
  struct CurveLoadedCallbackParameters {
    std::string name;
    SharedPtr<Curve> curve;
  };

  // What a loadCurveCollection callback receives.
  struct CollectionLoadedCallbackParameters {
    std::string collectionName;
    bool result;
  };

  static CurveManager* getManager();

  // Sets *target to the cached curve (calling back at once), or to the placeholder until the file has
  // been read. Requests for a name already being read share that read. A file that cannot be read
  // answers with the placeholder and is read again on the next request.
  void getCurve(SharedPtr<Curve>* target, const std::string& name, SharedPtr<Callback> callback);
  // Forgets the pending requests into target: its owner is going away before the curve arrived.
  void cancelCurveRequests(SharedPtr<Curve>* target);
  void loadCurveCollection(const std::string& path, SharedPtr<Callback> callback);
  // Drops from the cache the curves of the first loaded collection of that name; holders keep theirs.
  void unloadCurveCollection(const std::string& path);

  SharedPtr<Curve> getPlaceholder() const { return mPlaceholder; }
  bool isCached(const std::string& name) const { return mCurves.find(name) != mCurves.end(); }

  void _initCurveFileLoaded(void* params);
  void _initCurveCollectionLoaded(void* params);
  // Each appends the collection to the list and registers its curves; true when the file was well
  // formed and used up exactly. A failure keeps the curves registered before it.
  bool _loadV1Collection(const std::string& name, char* data, unsigned size);
  bool _loadV2Collection(const std::string& name, char* data, unsigned size);

  SharedPtr<Curve> mPlaceholder;
  std::map<std::string, CurveMapEntry> mCurves;
  FileManager* mFileManager;
  std::multimap<std::string, PtrCurvePtrCallback> mPendingCurveRequests;
  std::multimap<std::string, SharedPtr<Callback> > mPendingCollectionRequests;
  std::vector<CurveCollection> mCollections;

private:
  CurveManager();
  CurveManager(const CurveManager&) = delete;
  CurveManager& operator=(const CurveManager&) = delete;

  int _addCollection(const std::string& name);
  void _setCollectionLoaded(int id, bool loaded);
  void _registerCurve(const std::string& name, Curve* curve, int id);
  void _answerCurveRequests(const std::string& name, const SharedPtr<Curve>& curve, bool cache);
  void _answerCollectionRequests(const std::string& path, bool result);
  // Starts a read whose answer names the request as made (the read may find a tagged variant).
  void _read(std::map<std::string, PropertyList>& reads, const std::string& name,
             void (CurveManager::*completion)(void*));
  static std::string _requestName(const FileManager::ReadFileCallbackParameters& read);

  static CurveManager* sInstance;

  int mNextCollectionId;
  // The property lists of outstanding reads, by name: the file manager holds them by address.
  std::map<std::string, PropertyList> mCurveReads;
  std::map<std::string, PropertyList> mCollectionReads;
};

}  // namespace Orvane
