/*
 * Builds a skeleton from XML as a tree of bones with sprites hanging on them, then updates and
 * draws it. A load by path puts a request in a table shared by all skeletons; when the file
 * arrives, the request is found again, the tree is built and the caller's callback receives it.
 * Bones and sprites are linked as scene nodes for their transforms, while the skeleton's maps own
 * them and find them by name or layer. Animations come from the same load, from a further file or
 * from a node already parsed.
 */
#include "Animation/SkeletalAnimation/Skeleton.h"

#include "Animation/Animation.h"
#include "Animation/CurveManager.h"
#include "Animation/SkeletalAnimation/Bone.h"
#include "Containers/GuardedMemberCallback.h"
#include "Graphics/Sprite.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "IO/XMLDocument.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

const float kDegreesToRadians = 0.017453292f;

bool isElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

bool attribute(xmlNode* element, const char* name, Property& out) {
  return XMLDocument::Iterator(element).getAttribute(name, out);
}

// A node's name has a fixed room; a longer one in a file is cut to fit, never handed on.
std::string nameOf(xmlNode* element) {
  Property value;
  attribute(element, "name", value);
  std::string name = value.asString();
  // A name of exactly NODE_NAME_LENGTH characters is already one too long; the longest that passes
  // is one shorter.
  if (name.size() >= size_t(PCSNode::NODE_NAME_LENGTH)) {
    Logger::printf("Orvane", Logger::WARN, "skeleton: name '%s' is too long; it is cut to %d characters\n",
                   name.c_str(), PCSNode::NODE_NAME_LENGTH - 1);
    name.resize(size_t(PCSNode::NODE_NAME_LENGTH - 1));
  }
  return name;
}

// Stands in for the member callback when the skeleton is gone before its animations file arrives,
// so that the buffer is still freed.
void freeReadBuffer(void* params) {
  delete[] static_cast<FileManager::ReadFileCallbackParameters*>(params)->buffer;
}

}  // namespace

// The cell behind mSelf is shared with callbacks still under way. The destructor sets it to null,
// which tells them that the skeleton is gone.
Skeleton::Skeleton(const std::string& name, int kind)
    : DrawableNode(name, kind), mColor(0, 0, 0, 255), mScreenSpace(false), mSelf(new Skeleton*(this)) {}

Skeleton::~Skeleton() {
  *mSelf = nullptr;
  // The maps own the nodes. Sprites hang on bones, so they are deleted while their parents still
  // exist.
  for (auto& entry : mSprites) delete entry.second;
  for (auto& entry : mBones) delete entry.second;
  if (!mCurveCollection.empty()) CurveManager::getManager()->unloadCurveCollection(mCurveCollection);
}

Skeleton::PendingTable& Skeleton::_pendingRequests() {
  static PendingTable table;
  return table;
}

void Skeleton::loadSkeletonWithCallback(const std::string& path, SharedPtr<Callback> callback,
                                        const Vector2& position, float angle, const Vector2& scale,
                                        const std::string& name) {
  PendingTable& pending = _pendingRequests();
  // Counts the requests waiting under the plain path. Three loads of a.xml in a row get the keys
  // a.xml, a.xml1 and a.xml1: the third still counts one plain entry. Keys may therefore repeat,
  // and the answer tells such entries apart by the address of their properties.
  const int n = int(pending.count(path));
  PendingRequest request;
  request.callback = callback;
  if (n > 0) request.properties.setValueForKey("file_num", Property(n));
  request.properties.setValueForKey("pos", Property(position));
  request.properties.setValueForKey("angle", Property(angle));
  request.properties.setValueForKey("name", Property(name));
  request.properties.setValueForKey("scale", Property(scale));
  const std::string key = n > 0 ? path + std::to_string(n) : path;
  // Inserted after any entries of the same key; the node stays put while the read waits.
  PendingTable::iterator entry = pending.insert(std::make_pair(key, request));
  // The table entry must exist before the read starts: the answer looks it up, and its properties
  // travel along as the read's user data.
  FileManager::getInstancePtr()->readFile(path,
                                          SharedPtr<Callback>(new Callback(&Skeleton::_skeletonHasLoaded)),
                                          entry->second.properties, FileManager::PP_TryPlatformTags);
}

// Static, because no skeleton exists until the file is in. It owns the read buffer and frees it on
// both ways out.
void Skeleton::_skeletonHasLoaded(void* params) {
  FileManager::ReadFileCallbackParameters& read =
      *static_cast<FileManager::ReadFileCallbackParameters*>(params);
  std::string key = read.path;
  // Rebuilds the key as the request formed it: the path, followed by the number if there was one.
  const Property* fileNum = read.userData != nullptr ? read.userData->getValueForKey("file_num") : nullptr;
  if (fileNum != nullptr) key += fileNum->asString();
  PendingTable& pending = _pendingRequests();
  std::pair<PendingTable::iterator, PendingTable::iterator> range = pending.equal_range(key);
  if (range.first == range.second) {
    delete[] read.buffer;
    return;
  }
  // The request this read was made for, when a handler answers out of order; else the oldest.
  PendingTable::iterator entry = range.first;
  for (PendingTable::iterator it = range.first; it != range.second; ++it) {
    if (&it->second.properties == read.userData) entry = it;
  }
  // Stays like this when the file is missing, so the callback is told of a failed load too.
  SkeletonLoadedCallbackParameters loaded = {SLR_Unreadable, nullptr};
  if (read.result == FileManager::kReadFound && read.buffer != nullptr) {
    // Tells that the file was read, not that it was valid: the skeleton is still null if nothing
    // could be built from it.
    loaded.result = SLR_Read;
    loaded.skeleton = _skeletonFromBuffer(read.buffer, read.length, entry->second.properties, read.path);
  }
  delete[] read.buffer;
  // The callback is copied and the entry erased before the call, so that a callback which loads
  // the same path again does not meet this finished request.
  const SharedPtr<Callback> callback = entry->second.callback;
  pending.erase(entry);
  if (callback) {
    callback->invoke(&loaded);
  } else {
    // With a callback, the skeleton passes to the receiver; with none, nobody would ever delete
    // it.
    delete loaded.skeleton;
  }
}

Skeleton* Skeleton::_skeletonFromBuffer(char* buffer, unsigned long length, const PropertyList& properties,
                                        const std::string& fileName) {
  xmlDoc* doc = nullptr;
  xmlNode* root = XML::loadDocMemory(buffer, length, "Skeleton", doc, fileName);
  Skeleton* skeleton = createFromXmlNode(root);
  // The root lies inside the document, so the document is freed after the build. A null root has
  // simply given a null skeleton by then.
  if (doc != nullptr) xmlFreeDoc(doc);
  if (skeleton == nullptr) return nullptr;
  // Name and placement come from the request and replace whatever the file gave.
  skeleton->setName(properties["name"].asString());
  skeleton->setLocalPosition(properties["pos"].asVector2());
  skeleton->setLocalAngle(properties["angle"].asFloat());
  skeleton->setLocalScale(properties["scale"].asVector2());
  return skeleton;
}

// The animations attribute names a further file, whose read is started here; the skeleton may be
// returned before its animations are there.
Skeleton* Skeleton::createFromXmlNode(xmlNode* root) {
  Skeleton* skeleton = _build(root);
  Property value;
  if (skeleton != nullptr && attribute(root, "animations", value))
    skeleton->loadAnimationsFromXml(value.asString());
  return skeleton;
}

Skeleton* Skeleton::createFromXmlNodes(xmlNode* root, xmlNode* animationsRoot) {
  Skeleton* skeleton = _build(root);
  if (skeleton != nullptr) skeleton->addAnimationsFromXmlNode(animationsRoot);
  return skeleton;
}

Skeleton* Skeleton::_build(xmlNode* root) {
  if (root == nullptr) return nullptr;
  Skeleton* skeleton = new Skeleton(nameOf(root), 1);
  Property value;
  if (attribute(root, "curveCollection", value)) {
    // Remembered so that the destructor can unload the same collection.
    skeleton->mCurveCollection = value.asString();
    CurveManager::getManager()->loadCurveCollection(skeleton->mCurveCollection, SharedPtr<Callback>());
  }
  if (!_recursiveBuildSkeleton(root, skeleton, nullptr)) {
    Logger::printf("Orvane", Logger::ERROR, "skeleton '%s' is invalid and was not built\n",
                   skeleton->getName());
    // Bones and sprites entered so far are in the skeleton's maps and are deleted along with it.
    delete skeleton;
    return nullptr;
  }
  return skeleton;
}

// Walks the children in file order and goes down through _buildBone. The first bad bone or sprite
// ends the whole build; other elements are passed over.
bool Skeleton::_recursiveBuildSkeleton(xmlNode* element, Skeleton* skeleton, Bone* parentBone) {
  for (xmlNode* child = element->children; child != nullptr; child = child->next) {
    if (isElement(child, "Bone") && !_buildBone(child, skeleton, parentBone)) return false;
    if (isElement(child, "Sprite") && !_buildSprite(child, skeleton, parentBone)) return false;
  }
  return true;
}

bool Skeleton::_buildBone(xmlNode* element, Skeleton* skeleton, Bone* parentBone) {
  Bone* bone = new Bone(nameOf(element));
  // The bone is entered before its own children are built, because they need it as their parent.
  const bool added =
      parentBone != nullptr ? skeleton->addChildBone(parentBone, bone) : skeleton->addRootBone(bone);
  if (!added) {
    Logger::printf("Orvane", Logger::ERROR, "skeleton: bone name '%s' is used twice\n", bone->getName());
    // A refused bone is in no map, so it is deleted here. Once it is entered, a later failure
    // leaves it to the skeleton.
    delete bone;
    return false;
  }
  if (!_recursiveBuildSkeleton(element, skeleton, bone)) return false;
  _setNodeProperties(element, bone);
  return true;
}

// Returns false for a sprite outside any bone, without a file or layer, or with a name or layer
// already in use. Each of these makes the whole skeleton invalid.
bool Skeleton::_buildSprite(xmlNode* element, Skeleton* skeleton, Bone* parentBone) {
  const std::string name = nameOf(element);
  if (parentBone == nullptr) {
    Logger::printf("Orvane", Logger::ERROR, "skeleton: sprite '%s' is not on a bone\n", name.c_str());
    return false;
  }
  Property path, localLayer;
  if (!attribute(element, "relativePath", path) || !attribute(element, "localLayer", localLayer)) {
    Logger::printf("Orvane", Logger::ERROR, "skeleton: sprite '%s' lacks its file or layer\n", name.c_str());
    return false;
  }
  Sprite* sprite = new Sprite(name, Vector2(0, 0), 0.0f, Vector2(1, 1), 0);
  if (!skeleton->addSpriteAsChildToBone(parentBone, sprite, localLayer.asInt())) {
    Logger::printf("Orvane", Logger::ERROR, "skeleton: sprite '%s' repeats a name or local layer\n",
                   name.c_str());
    delete sprite;
    return false;
  }
  // Entered first: the file may answer at once, and the sprite must be the skeleton's by then.
  sprite->loadFromXML(path.asString(), SharedPtr<Callback>());
  _setNodeProperties(element, sprite);
  return true;
}

// Attributes that are absent leave the node's values alone. Degrees win when both angle forms are
// given: 90 degrees becomes about 1.571 radians.
void Skeleton::_setNodeProperties(xmlNode* element, Node* node) {
  Property value;
  if (attribute(element, "localPos", value)) node->setLocalPosition(value.asVector2());
  if (attribute(element, "localScale", value)) node->setLocalScale(value.asVector2());
  if (attribute(element, "localAngleDeg", value)) {
    node->setLocalAngle(value.asFloat() * kDegreesToRadians);
  } else if (attribute(element, "localAngleRad", value)) {
    node->setLocalAngle(value.asFloat());
  }
}

// Refuses a null bone or a repeated name without changing anything, so the caller still owns a
// refused bone.
bool Skeleton::_enterBone(Bone* bone) {
  if (bone == nullptr || mBones.find(bone->getName()) != mBones.end()) return false;
  mBones[bone->getName()] = bone;
  bone->setSkeleton(this);
  return true;
}

bool Skeleton::addRootBone(Bone* bone) {
  if (!_enterBone(bone)) return false;
  addChild(bone);
  return true;
}

bool Skeleton::addChildBone(Bone* parent, Bone* bone) {
  // The parent is tested first: entering the bone and then failing would leave it in the map
  // without a place in the tree.
  if (parent == nullptr || !_enterBone(bone)) return false;
  parent->addChild(bone);
  return true;
}

// All tests come before the first change, so a refused sprite remains the caller's. Local layers
// must be unique within the skeleton because each one is a key in the drawing order.
bool Skeleton::addSpriteAsChildToBone(Bone* bone, Sprite* sprite, int localLayer) {
  if (bone == nullptr || sprite == nullptr) return false;
  if (mSprites.find(sprite->getName()) != mSprites.end()) return false;
  if (mSpritesByLayer.find(localLayer) != mSpritesByLayer.end()) return false;
  mSprites[sprite->getName()] = sprite;
  mSpritesByLayer[localLayer] = sprite;
  bone->addChild(sprite);
  return true;
}

Bone* Skeleton::getBone(const std::string& name) const {
  std::map<std::string, Bone*>::const_iterator found = mBones.find(name);
  return found == mBones.end() ? nullptr : found->second;
}

Sprite* Skeleton::getSprite(const std::string& name) {
  std::map<std::string, Sprite*>::const_iterator found = mSprites.find(name);
  return found == mSprites.end() ? nullptr : found->second;
}

// Bones are searched first, so a bone hides a sprite of the same name.
Node* Skeleton::getNode(const std::string& name) {
  Bone* bone = getBone(name);
  if (bone != nullptr) return bone;
  return getSprite(name);
}

void Skeleton::loadAnimationsFromXml(const std::string& path) {
  FileManager::getInstancePtr()->readFile(
      path, GuardedMemberCallback<Skeleton>::create(mSelf, &Skeleton::_animationsHaveLoaded, freeReadBuffer),
      mReadRequest, FileManager::PP_TryPlatformTags);
}

void Skeleton::_animationsHaveLoaded(void* params) {
  const FileManager::ReadFileCallbackParameters& read =
      *static_cast<FileManager::ReadFileCallbackParameters*>(params);
  if (read.result != FileManager::kReadFound || read.buffer == nullptr) {
    delete[] read.buffer;
    Logger::printf("Orvane", Logger::ERROR, "animations file '%s' cannot be read\n", read.path.c_str());
    return;
  }
  xmlDoc* doc = nullptr;
  // A file that does not parse gives a null root, which is ignored. The buffer and the document
  // are released only after the animations are built from them.
  addAnimationsFromXmlNode(XML::loadDocMemory(read.buffer, read.length, "Animations", doc, read.path));
  if (doc != nullptr) xmlFreeDoc(doc);
  delete[] read.buffer;
}

// Adds to the animations already there, so it may be called for several sources. Each animation is
// created against this skeleton, whose bones should therefore exist by now.
void Skeleton::addAnimationsFromXmlNode(xmlNode* animationsRoot) {
  if (animationsRoot == nullptr || !isElement(animationsRoot, "Animations")) return;
  for (xmlNode* child = animationsRoot->children; child != nullptr; child = child->next) {
    if (isElement(child, "Animation"))
      mAnimationManager.addAnimation(Animation::createAnimationFromXmlNode(child, this));
  }
}

void Skeleton::update(float dt) {
  for (auto& entry : mSprites) entry.second->update(dt);
  mAnimationManager.update(dt);
}

// All sprites get the same outer layer; their order among themselves still comes from the local
// layers.
void Skeleton::setLayer(int layer) {
  DrawableNode::setLayer(layer);
  for (auto& entry : mSprites) entry.second->setLayer(layer);
}

// The map runs in ascending order, so local layers 5, -1 and 0 are drawn as -1, 0, 5 and higher
// ones land on top.
void Skeleton::draw(SpriteBatch* batch) {
  for (auto& entry : mSpritesByLayer) entry.second->draw(batch);
}

void Skeleton::setColor(const Color& color) {
  mColor = color;
  for (auto& entry : mSprites) entry.second->setTint(color);
}

void Skeleton::setScreenSpace(bool screenSpace) {
  // The test for a positive y keeps a second call from turning the skeleton back: a scale of (1,
  // 1) becomes (1, -1) and then stays so.
  if (screenSpace && mLocalScale.y > 0.0f) setLocalScale(Vector2(mLocalScale.x, -mLocalScale.y));
  mScreenSpace = screenSpace;
  mAnimationManager.setFlip(screenSpace);
  for (auto& entry : mSprites) entry.second->setScreenSpace(screenSpace);
}

}  // namespace Orvane
