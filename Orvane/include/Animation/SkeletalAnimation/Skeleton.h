// A cut-out puppet: a tree of bones under the skeleton node with sprites hung on them, driven by
// the skeleton's own animation manager. The skeleton owns its bones, sprites and animations; nodes
// that others hang on its bones (props, emitters) stay theirs and must be taken off first.
// Sprites draw on the skeleton's layer in the order of their local layers.
#pragma once

#include <libxml/tree.h>

#include <map>
#include <string>

#include "Animation/AnimationManager.h"
#include "Animation/SkeletonNodeLookup.h"
#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "SceneGraph/DrawableNode.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class Bone;
class Sprite;
class SpriteBatch;

class Skeleton : public DrawableNode, public SkeletonNodeLookup {
public:
  enum LoadResult { SLR_Read = 1, SLR_Unreadable = 3 };

  // result SLR_Read with a null skeleton: the file is not a valid skeleton document. The
  // skeleton belongs to the callback's owner.
  struct SkeletonLoadedCallbackParameters {
    int result;
    Skeleton* skeleton;
  };

  Skeleton(const std::string& name, int kind);
  ~Skeleton() override;

  // Requests for one path answer in the order they were made; the callback is required.
  static void loadSkeletonWithCallback(const std::string& path, SharedPtr<Callback> callback,
                                       const Vector2& position, float angle, const Vector2& scale,
                                       const std::string& name);
  // Null for a null element or an invalid skeleton (duplicate names or local layers, a sprite
  // outside a bone); an invalid one is logged and never handed out half built.
  static Skeleton* createFromXmlNode(xmlNode* root);
  // The same from documents parsed once and kept: the animations come from the Animations element
  // given (none when it is null), not from the file the skeleton names, so that nothing is read or
  // parsed again. Each skeleton built is independent of the others built from the same elements.
  static Skeleton* createFromXmlNodes(xmlNode* root, xmlNode* animationsRoot);
  void loadAnimationsFromXml(const std::string& path);
  // Each "Animation" element of an Animations element, bound to this skeleton's nodes.
  void addAnimationsFromXmlNode(xmlNode* animationsRoot);

  // Each returns false, linking nothing, when the name (or the local layer) is already taken.
  bool addRootBone(Bone* bone);
  bool addChildBone(Bone* parent, Bone* bone);
  bool addSpriteAsChildToBone(Bone* bone, Sprite* sprite, int localLayer);

  Bone* getBone(const std::string& name) const;
  Sprite* getSprite(const std::string& name) override;
  Node* getNode(const std::string& name) override;
  PCSNode* getNodeTreeRoot() override { return this; }

  void update(float dt);
  void setLayer(int layer) override;
  virtual void draw(SpriteBatch* batch);
  void setColor(const Color& color);
  // Turning it on flips the y scale once; turning it off does not restore it.
  void setScreenSpace(bool screenSpace);

  AnimationManager* getAnimationManager() { return &mAnimationManager; }
  bool isScreenSpace() const { return mScreenSpace; }
  const Color& getColor() const { return mColor; }
  const std::string& getCurveCollection() const { return mCurveCollection; }
  const std::map<std::string, Bone*>& getBones() const { return mBones; }
  const std::map<std::string, Sprite*>& getSprites() const { return mSprites; }
  const std::map<int, Sprite*>& getSpritesByLayer() const { return mSpritesByLayer; }

  static void _skeletonHasLoaded(void* params);
  void _animationsHaveLoaded(void* params);

private:
  struct PendingRequest {
    SharedPtr<Callback> callback;
    // The read keeps a pointer to it until it answers.
    PropertyList properties;
  };
  typedef std::multimap<std::string, PendingRequest> PendingTable;

  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  static Skeleton* _build(xmlNode* root);
  static bool _recursiveBuildSkeleton(xmlNode* element, Skeleton* skeleton, Bone* parentBone);
  static bool _buildBone(xmlNode* element, Skeleton* skeleton, Bone* parentBone);
  static bool _buildSprite(xmlNode* element, Skeleton* skeleton, Bone* parentBone);
  static void _setNodeProperties(xmlNode* element, Node* node);
  bool _enterBone(Bone* bone);
  static Skeleton* _skeletonFromBuffer(char* buffer, unsigned long length, const PropertyList& properties,
                                       const std::string& fileName = std::string());
  static PendingTable& _pendingRequests();

  std::map<std::string, Bone*> mBones;
  std::map<std::string, Sprite*> mSprites;
  std::map<int, Sprite*> mSpritesByLayer;
  AnimationManager mAnimationManager;
  Color mColor;
  std::string mCurveCollection;
  bool mScreenSpace;
  // Reads keep a pointer to their property list until they answer.
  PropertyList mReadRequest;
  // Cleared by the destructor, so an animations file that arrives later reaches nobody.
  SharedPtr<Skeleton*> mSelf;
};

}  // namespace Orvane
