/*
 * Plays a timed scene read from an XML file: sprites and skeletons placed at different depths, a
 * moving camera, transitions, and cues that start animations or change colours. Loading is
 * asynchronous: the document and each requested skeleton count in mPendingLoads, and when the
 * count falls to zero _doneLoading assigns the layers and releases a start that came early. While
 * playing, update moves mTime forward and fires the timeline entries that the step passed over,
 * then advances elements, camera and transition; draw shifts each element by its depth against the
 * camera. Timelines refer to elements by name, through _findElement.
 */
#include "media/ParallaxPuppetShow.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Animation/AnimationCueAnimationTrack.h"
#include "Animation/LinearCurve.h"
#include "Animation/NodeAnimationTrack.h"
#include "Animation/NumericAnimationTrack.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SpriteAnimationTrack.h"
#include "Containers/GuardedMemberCallback.h"
#include "Graphics/Sprite.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "SceneGraph/PCSNode.h"
#include "ScreenManagement/TransitionLoader.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

namespace {
const char* const kTag = "PuppetShow";
const char* const kCameraAnimation = "CAMERA";
constexpr float kDegreesToRadians = 0.0174532924f;

bool isElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// xmlGetProp returns an allocated copy, which is freed here with libxml's own xmlFree. When the
// attribute is absent, out keeps its old value.
bool textAttribute(xmlNode* node, const char* name, std::string& out) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return false;
  out = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return true;
}

// Non-finite numbers are refused: they would break the timeline's ordering and the camera.
// Depths and biases come from the file: a layer past what an int holds is pinned to the end of
// the range rather than wrapped.
int layerFor(float liftedDepth, int bias) {
  // Summed in double, where an int plus a large product cannot wrap. Lifted depth 0.5 with bias 3
  // gives 50 + 3 = 53.
  const double layer = double(bias) + std::trunc(double(liftedDepth * 100));
  return int(std::max(double(std::numeric_limits<int>::min()),
                      std::min(layer, double(std::numeric_limits<int>::max()))));
}

// Writes out only on success, so callers preset a default and ignore the result for optional
// attributes. The finite check is needed because %f also accepts "nan" and "inf".
bool floatAttribute(xmlNode* node, const char* name, float& out) {
  std::string text;
  float value = 0;
  if (!textAttribute(node, name, text) || std::sscanf(text.c_str(), "%f", &value) != 1 ||
      !std::isfinite(value))
    return false;
  out = value;
  return true;
}

// The two numbers are separated by white space: "3 4" is read, while "3,4" stops at the comma and
// is refused. Either both components are stored or neither.
bool vectorAttribute(xmlNode* node, const char* name, Orvane::Vector2& out) {
  std::string text;
  float x = 0, y = 0;
  if (!textAttribute(node, name, text) || std::sscanf(text.c_str(), "%f %f", &x, &y) != 2 ||
      !std::isfinite(x) || !std::isfinite(y))
    return false;
  out = Orvane::Vector2(x, y);
  return true;
}

bool intAttribute(xmlNode* node, const char* name, int& out) {
  std::string text;
  int value = 0;
  if (!textAttribute(node, name, text) || std::sscanf(text.c_str(), "%d", &value) != 1) return false;
  out = value;
  return true;
}

void skipped(const xmlNode* node, const char* why) {
  Orvane::Logger::printf(kTag, Orvane::Logger::WARN, "%s skipped: %s\n",
                         reinterpret_cast<const char*>(node->name), why);
}

std::string lowerCase(std::string text) {
  // Through unsigned char, because tolower is undefined for the negative values that a signed char
  // gives for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The entries of a timeline in (previous, now], equal times in the order they were read.
template <typename T, typename F>
void forWindow(const std::multimap<float, T>& timeline, float previous, float now, F fire) {
  // upper_bound leaves out an entry exactly at previous. With steps ending at 0.1 and 0.2, an
  // entry at 0.1 fires in the first and not again in the second.
  for (auto it = timeline.upper_bound(previous); it != timeline.end() && it->first <= now; ++it)
    fire(it->second);
}

int clampByte(int value) {
  return std::max(0, std::min(255, value));
}

// Frees the file buffer of a read that arrives after the show has gone.
void dropReadBuffer(void* params) {
  delete[] static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(params)->buffer;
}

// The counterpart for a skeleton that arrives too late: no element is left to own it, so it is
// deleted here.
void dropSkeleton(void* params) {
  delete static_cast<Orvane::Skeleton::SkeletonLoadedCallbackParameters*>(params)->skeleton;
}
}  // namespace

// mSelf is a separate heap cell holding this show's address. The load callbacks are built on that
// cell rather than on the show itself, so they can tell whether it still exists. A duration of -1
// means that the show has no end of its own.
ParallaxPuppetShow::ParallaxPuppetShow()
    : mLoaded(false),
      mStartRequested(false),
      mTime(0),
      mPlaying(false),
      mCamera(Orvane::Vector2(0, 0), Orvane::ScreenCoord::sScreenSize),
      mCameraAnimations(nullptr),
      mCameraCurveX(0),
      mCameraCurveY(0),
      mCameraCurveHeight(0),
      mCurrentTransition(nullptr),
      mDuration(-1),
      mPendingLoads(0),
      mSelf(new ParallaxPuppetShow*(this)) {
  mCameraController.initCamera(&mCamera);
}

// The cell is cleared before anything is freed, so a load that answers later finds null and goes
// to its drop function.
ParallaxPuppetShow::~ParallaxPuppetShow() {
  *mSelf = nullptr;
  _clearScene();
}

void ParallaxPuppetShow::_clearScene() {
  for (auto& entry : mElements) {
    // Animations go before their object, because their tracks were built with raw pointers to it.
    delete entry.second.animations;
    delete entry.second.object;
  }
  mElements.clear();
  mCameraMoves.clear();
  mTransitions.clear();
  mAnimationCues.clear();
  mColorCues.clear();
  delete mCurrentTransition;
  mCurrentTransition = nullptr;
  delete mCameraAnimations;
  mCameraAnimations = nullptr;
}

// Anything but "skeleton" counts as a sprite, whatever its case.
int ParallaxPuppetShow::_stringToElementType(const std::string& text) {
  return lowerCase(text) == "skeleton" ? ET_Skeleton : ET_Sprite;
}

// Unknown names fall back to a fade. The number is later passed unchanged to
// TransitionLoader::createTransition, so these constants have to agree with the numbers that the
// loader takes.
int ParallaxPuppetShow::_stringToTransitionType(const std::string& text) {
  const std::string kind = lowerCase(text);
  if (kind == "wipe") return TT_Wipe;
  if (kind == "block") return TT_Block;
  return TT_Fade;
}

// Only asks for the file; elements and timelines are filled in when _gotXmlFile is called. start
// may be called straight away, since it waits for loading.
void ParallaxPuppetShow::init(const std::string& path) {
  _loadFromXml(path);
}

void ParallaxPuppetShow::_loadFromXml(const std::string& path) {
  Orvane::FileManager::getInstancePtr()->readFile(
      path,
      Orvane::GuardedMemberCallback<ParallaxPuppetShow>::create(mSelf, &ParallaxPuppetShow::_gotXmlFile,
                                                                &dropReadBuffer),
      Orvane::PropertyList(), Orvane::FileManager::PP_TryPlatformTags);
}

void ParallaxPuppetShow::_gotXmlFile(void* params) {
  auto* read = static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(params);
  xmlDoc* doc = nullptr;
  xmlNode* root = nullptr;
  if (read->result == Orvane::FileManager::kReadFound && read->buffer != nullptr)
    root = Orvane::XML::loadDocMemory(read->buffer, read->length, "PuppetShow", doc, read->path);
  // The document holds one count of its own while it is being read. Otherwise a skeleton answering
  // at once from inside _readElement could bring the count to zero and finish loading before the
  // later sections were read.
  mPendingLoads = 1;
  // The buffer is this callback's to free, and the tree is walked without it.
  delete[] read->buffer;
  read->buffer = nullptr;
  if (root == nullptr) {
    // A document can exist without a usable root, and it still has to be freed.
    if (doc != nullptr) xmlFreeDoc(doc);
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "%s is no puppet show\n", read->path.c_str());
    return;
  }
  // Sections are handled in file order. Choreography looks its elements up and needs their
  // objects, so Elements must come before it; the cue sections store names only and may stand
  // anywhere.
  for (xmlNode* section = root->children; section != nullptr; section = section->next) {
    if (isElement(section, "Scene")) _readScene(section);
    if (isElement(section, "Elements"))
      for (xmlNode* e = section->children; e != nullptr; e = e->next)
        if (isElement(e, "Element")) _readElement(e);
    if (isElement(section, "CameraMoves")) _readCameraMoves(section);
    if (isElement(section, "Transitions")) _readTransitions(section);
    if (isElement(section, "Choreography")) _readChoreography(section);
    if (isElement(section, "AnimationCues")) _readAnimationCues(section);
    if (isElement(section, "ColorCues")) _readColorCues(section);
  }
  xmlFreeDoc(doc);
  // Gives back the document's own count. If skeletons are still on their way, the last of them
  // finishes loading instead.
  if (--mPendingLoads == 0) _doneLoading();
}

void ParallaxPuppetShow::_readScene(xmlNode* scene) {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  for (xmlNode* child = scene->children; child != nullptr; child = child->next) {
    if (isElement(child, "Camera")) {
      Orvane::Vector2 pos, size;
      float height = 0, width = 0;
      if (!vectorAttribute(child, "pos", pos)) {
        skipped(child, "no pos");
        continue;
      }
      mCamera.setPosition(pos);
      // The first of size, height and width that can be read decides. A single side is completed
      // from the screen's proportions: on a 480 x 320 screen, height 640 gives width 640 * 480 /
      // 320 = 960.
      if (vectorAttribute(child, "size", size))
        mCamera.setSize(size);
      else if (floatAttribute(child, "height", height))
        mCamera.setSize(Orvane::Vector2(height * screen.x / screen.y, height));
      else if (floatAttribute(child, "width", width))
        mCamera.setSize(Orvane::Vector2(width, width * screen.y / screen.x));
      // The curve's output starts from the camera's own height, so that a view size computed
      // before the track first writes is not zero.
      mCameraCurveHeight = mCamera.getSize().y;
    } else if (isElement(child, "CameraCurves")) {
      std::string curves[3];
      if (!textAttribute(child, "pos_x", curves[0]) || !textAttribute(child, "pos_y", curves[1]) ||
          !textAttribute(child, "height", curves[2])) {
        skipped(child, "a curve is not named");
        continue;
      }
      // A second CameraCurves element replaces the first.
      delete mCameraAnimations;
      mCameraAnimations = new Orvane::AnimationManager();
      Orvane::Animation* camera = mCameraAnimations->createAnimation(kCameraAnimation);
      // The tracks write straight into these members, and _fireCameraMoves copies them to the
      // camera at each step. _clearScene deletes the tracks' manager while the members still
      // exist.
      float* targets[3] = {&mCameraCurveX, &mCameraCurveY, &mCameraCurveHeight};
      for (int i = 0; i < 3; ++i) {
        auto* track = new Orvane::NumericAnimationTrack();
        track->setTarget(targets[i]);
        // Joined first, so that a curve answering at once lengthens the animation.
        camera->addNumericTrack(track);
        track->loadCurve(curves[i]);
      }
    } else if (isElement(child, "Duration")) {
      if (!floatAttribute(child, "value", mDuration)) skipped(child, "no value");
    }
  }
}

// Type, name and position are required. An element with neither a sprite file nor an image is
// still entered, with a null object, which is why the other methods test for null.
void ParallaxPuppetShow::_readElement(xmlNode* element) {
  std::string typeName, name;
  Orvane::Vector2 pos;
  if (!textAttribute(element, "type", typeName) || !textAttribute(element, "name", name) ||
      !vectorAttribute(element, "pos", pos)) {
    skipped(element, "type, name or pos missing");
    return;
  }
  // Node names live in a fixed buffer.
  if (name.size() >= static_cast<size_t>(Orvane::PCSNode::NODE_NAME_LENGTH)) {
    skipped(element, "name too long");
    return;
  }
  ShowElement show = {nullptr, nullptr, _stringToElementType(typeName), 0, 0};
  float angle = 0;
  Orvane::Vector2 scale(1, 1);
  // These four are optional, and a failed read leaves angle 0, scale 1 1, depth 0 and bias 0.
  floatAttribute(element, "angle", angle);
  vectorAttribute(element, "scale", scale);
  floatAttribute(element, "depth", show.depth);
  intAttribute(element, "layer_bias", show.layerBias);
  // The file gives degrees and the nodes take radians: 90 becomes about 1.5708.
  angle *= kDegreesToRadians;
  if (show.type == ET_Skeleton) {
    std::string file;
    if (!textAttribute(element, "skeletonFile", file)) {
      skipped(element, "no skeletonFile");
      return;
    }
    // The element is entered and the count raised before the load is requested, because the
    // callback may run at once and needs both.
    mElements.insert(std::make_pair(name, show));
    ++mPendingLoads;
    Orvane::Skeleton::loadSkeletonWithCallback(
        file,
        Orvane::GuardedMemberCallback<ParallaxPuppetShow>::create(mSelf, &ParallaxPuppetShow::_skeletonLoaded,
                                                                  &dropSkeleton),
        pos, angle, scale, name);
    return;
  }
  std::string file;
  if (textAttribute(element, "spriteFile", file)) {
    // The picture is flipped vertically, here by a negative y scale and for a plain image by a
    // negative height.
    auto* sprite = new Orvane::Sprite(name, pos, angle, Orvane::Vector2(scale.x, -scale.y), 0);
    sprite->loadFromXML(file, Orvane::SharedPtr<Orvane::Callback>());
    show.object = sprite;
  } else if (textAttribute(element, "spriteImage", file)) {
    Orvane::SharedPtr<Orvane::Texture> texture = Orvane::TextureManager::getManager()->getTexture(
        file, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false);
    // A 64 x 32 texture gives size (64, -32), and a missing one gives zero. A size attribute
    // replaces this as written, including its signs.
    Orvane::Vector2 size =
        texture ? Orvane::Vector2(texture->mSize.x, -texture->mSize.y) : Orvane::Vector2(0, 0);
    vectorAttribute(element, "size", size);
    auto* sprite = new Orvane::Sprite(name, texture, pos, size, angle, "IDLE", 0);
    sprite->setLocalScale(scale);
    show.object = sprite;
  }
  mElements.insert(std::make_pair(name, show));
}

// Two skeletons of one name each fill their own element, in file order.
void ParallaxPuppetShow::_skeletonLoaded(void* params) {
  auto* loaded = static_cast<Orvane::Skeleton::SkeletonLoadedCallbackParameters*>(params);
  // A failed load brings no skeleton but is still counted down below, so it does not hold up the
  // rest of the show.
  if (loaded->skeleton != nullptr) {
    const std::string name = loaded->skeleton->getName();
    auto it = mElements.lower_bound(name);
    // Passes over sprites that share the name and skeleton elements already filled. If no place is
    // left, the skeleton is deleted.
    while (it != mElements.end() && it->first == name &&
           (it->second.object != nullptr || it->second.type != ET_Skeleton))
      ++it;
    if (it != mElements.end() && it->first == name)
      it->second.object = loaded->skeleton;
    else
      delete loaded->skeleton;
    // Ownership has been settled above, so the parameters must not keep a pointer to it.
    loaded->skeleton = nullptr;
  }
  if (--mPendingLoads == 0) _doneLoading();
}

void ParallaxPuppetShow::_readCameraMoves(xmlNode* section) {
  for (xmlNode* entry = section->children; entry != nullptr; entry = entry->next) {
    if (!isElement(entry, "CameraMove")) continue;
    float time = 0;
    // A width of -1 stands for "not given", and _fireCameraMoves then uses the camera's current
    // size.
    CameraMove move = {Orvane::Vector2(0, 0), Orvane::Vector2(0, 0), -1, -1, 0};
    if (!floatAttribute(entry, "time", time) || !vectorAttribute(entry, "startPos", move.startPos) ||
        !floatAttribute(entry, "duration", move.duration)) {
      skipped(entry, "time, startPos or duration missing");
      continue;
    }
    // Without an endPos the move ends where it starts, so only the width can change.
    move.endPos = move.startPos;
    vectorAttribute(entry, "endPos", move.endPos);
    floatAttribute(entry, "startWidth", move.startWidth);
    floatAttribute(entry, "endWidth", move.endWidth);
    mCameraMoves.insert(std::make_pair(time, move));
  }
}

void ParallaxPuppetShow::_readTransitions(xmlNode* section) {
  for (xmlNode* entry = section->children; entry != nullptr; entry = entry->next) {
    if (!isElement(entry, "Transition")) continue;
    float time = 0;
    std::string type;
    TransitionData data;
    if (!floatAttribute(entry, "time", time) || !textAttribute(entry, "type", type) ||
        !floatAttribute(entry, "duration", data.duration)) {
      skipped(entry, "time, type or duration missing");
      continue;
    }
    data.type = _stringToTransitionType(type);
    // The entry's properties are kept with it until the transition is created and set up at its
    // time.
    Orvane::XML::parsePropertyList(entry, data.properties);
    mTransitions.insert(std::make_pair(time, data));
  }
}

void ParallaxPuppetShow::_readChoreography(xmlNode* section) {
  for (xmlNode* entry = section->children; entry != nullptr; entry = entry->next)
    if (isElement(entry, "ElementAnimation")) _readElementAnimation(entry);
}

// Builds one animation for one element. It is stored under the entry's name, by which
// _fireAnimationCues plays it later.
void ParallaxPuppetShow::_readElementAnimation(xmlNode* entry) {
  std::string name, elementName;
  if (!textAttribute(entry, "name", name) || !textAttribute(entry, "element", elementName)) {
    skipped(entry, "name or element missing");
    return;
  }
  auto found = _findElement(elementName);
  // Nothing to move without a node: a sprite with no picture, or a skeleton that has not arrived.
  if (found == mElements.end() || found->second.object == nullptr) {
    skipped(entry, "no such element with an object");
    return;
  }
  ShowElement& show = found->second;
  // The manager is made with the element's first animation, so a null manager means that the
  // element has none to play.
  if (show.animations == nullptr) show.animations = new Orvane::AnimationManager();
  Orvane::Animation* animation = show.animations->createAnimation(name);
  auto* sprite = show.type == ET_Sprite ? static_cast<Orvane::Sprite*>(show.object) : nullptr;
  auto* skeleton = show.type == ET_Skeleton ? static_cast<Orvane::Skeleton*>(show.object) : nullptr;
  // Only the track that suits the object's type is made. Children meant for the other type find a
  // null track below and are passed over.
  auto* spriteTrack = sprite != nullptr ? new Orvane::SpriteAnimationTrack(sprite) : nullptr;
  auto* cueTrack =
      skeleton != nullptr ? new Orvane::AnimationCueAnimationTrack(skeleton->getAnimationManager()) : nullptr;
  // All Movement children of the entry share this one pair of curves.
  Orvane::SharedPtr<Orvane::Curve> x(new Orvane::LinearCurve()), y(new Orvane::LinearCurve());
  bool moves = false;
  for (xmlNode* child = entry->children; child != nullptr; child = child->next) {
    float time = 0, duration = 0;
    std::string anim;
    if (isElement(child, "SpriteAnimation") && spriteTrack != nullptr) {
      if (!floatAttribute(child, "time", time) || !textAttribute(child, "anim", anim)) continue;
      spriteTrack->addSpriteAnimationEvent(time, anim, Orvane::XML::parseBool(child, "loop"), 0, false);
    } else if (isElement(child, "Movement")) {
      Orvane::Vector2 from, to;
      if (!floatAttribute(child, "time", time) || !vectorAttribute(child, "startPos", from) ||
          !vectorAttribute(child, "endPos", to) || !floatAttribute(child, "duration", duration))
        continue;
      // Each movement adds a start key and an end key: time 2, duration 3, x from 10 to 40 gives
      // the keys (2, 10) and (5, 40).
      x->addCurveKey(Orvane::CurveKey{time, from.x, 0, 0, 0, 0});
      x->addCurveKey(Orvane::CurveKey{time + duration, to.x, 0, 0, 0, 0});
      y->addCurveKey(Orvane::CurveKey{time, from.y, 0, 0, 0, 0});
      y->addCurveKey(Orvane::CurveKey{time + duration, to.y, 0, 0, 0, 0});
      moves = true;
    } else if (isElement(child, "SkeletonAnimation") && cueTrack != nullptr) {
      // mode is required and must lie in the enum's range before the cast further down. loops may
      // be missing and is then passed as -1.
      int mode = 0, loops = -1;
      if (!floatAttribute(child, "time", time) || !textAttribute(child, "anim", anim) ||
          !intAttribute(child, "mode", mode) || mode < Orvane::APM_PlayOnce || mode > Orvane::APM_PingPong)
        continue;
      intAttribute(child, "loops", loops);
      cueTrack->addAnimationEvent(time, anim, static_cast<Orvane::AnimationPlaybackMode>(mode), loops);
    }
  }
  // With no movement read, no node track is added, so the animation does not drive the position
  // from empty curves. Tangents depend on neighbouring keys and are computed once all are in.
  if (moves) {
    x->computeTangents();
    y->computeTangents();
    auto* nodeTrack = new Orvane::NodeAnimationTrack(show.object);
    nodeTrack->setCurve(Orvane::NodeTrackLocalPos(), x, y);
    animation->addNodeTrack(nodeTrack);
  }
  // The tracks are handed over with their events already in them, and the show keeps no pointer to
  // them.
  if (spriteTrack != nullptr) animation->addSpriteTrack(spriteTrack);
  if (cueTrack != nullptr) animation->addAnimationCueTrack(cueTrack);
}

// The names are not checked here. They are looked up when the cue fires, and one that matches
// nothing is then ignored.
void ParallaxPuppetShow::_readAnimationCues(xmlNode* section) {
  for (xmlNode* entry = section->children; entry != nullptr; entry = entry->next) {
    if (!isElement(entry, "Cue")) continue;
    float time = 0;
    AnimationCue cue;
    if (!floatAttribute(entry, "time", time) || !textAttribute(entry, "element", cue.elementName) ||
        !textAttribute(entry, "name", cue.animationName)) {
      skipped(entry, "time, element or name missing");
      continue;
    }
    mAnimationCues.insert(std::make_pair(time, cue));
  }
}

void ParallaxPuppetShow::_readColorCues(xmlNode* section) {
  for (xmlNode* entry = section->children; entry != nullptr; entry = entry->next) {
    if (!isElement(entry, "Cue")) continue;
    float time = 0;
    ColorCue cue;
    std::string color;
    int r = 0, g = 0, b = 0;
    if (!floatAttribute(entry, "time", time) || !textAttribute(entry, "element", cue.elementName) ||
        !textAttribute(entry, "color", color) || std::sscanf(color.c_str(), "%d %d %d", &r, &g, &b) != 3) {
      skipped(entry, "time, element or color missing");
      continue;
    }
    // Components outside 0..255 are pinned: "300 -5 128" becomes 255, 0, 128. The result is fully
    // opaque.
    cue.color = Orvane::Color(clampByte(r), clampByte(g), clampByte(b), 255);
    mColorCues.insert(std::make_pair(time, cue));
  }
}

// Several elements may share a name. lower_bound gives the first one read, which multimap::find
// does not promise, so animations and cues for that name go to the same element.
std::multimap<std::string, ParallaxPuppetShow::ShowElement>::iterator ParallaxPuppetShow::_findElement(
    const std::string& name) {
  auto it = mElements.lower_bound(name);
  return it != mElements.end() && it->first == name ? it : mElements.end();
}

void ParallaxPuppetShow::_doneLoading() {
  // The camera curves load on their own and are not in mPendingLoads. A length of 0 means that
  // they have not arrived, so the show stays unloaded and update tries again at each step.
  if (mCameraAnimations != nullptr) {
    const Orvane::Animation* camera = mCameraAnimations->getAnimation(kCameraAnimation);
    if (camera == nullptr || camera->getLength() == 0) return;
  }
  // Negative depths are lifted by the whole part of the lowest one; the same shift for all keeps
  // their order. Depths -2.5 and 0.5 give offset 2 and, without bias, layers -50 and 250. The
  // stored depth stays as it was, since draw uses it for the parallax.
  float deepest = 1000;
  for (const auto& entry : mElements) deepest = std::min(deepest, entry.second.depth);
  const float offset = deepest < 0 ? std::trunc(-deepest) : 0.0f;
  for (auto& entry : mElements) {
    ShowElement& show = entry.second;
    if (show.object != nullptr) show.object->setLayer(layerFor(show.depth + offset, show.layerBias));
  }
  mLoaded = true;
  // The request is cleared before playing, so it starts the show once.
  if (!mStartRequested) return;
  mStartRequested = false;
  _startNow();
}

// Before loading is finished the call is only remembered, and _doneLoading acts on it. Once
// loaded, each call starts the clock again from zero.
void ParallaxPuppetShow::start() {
  if (mLoaded)
    _startNow();
  else
    mStartRequested = true;
}

void ParallaxPuppetShow::_startNow() {
  mPlaying = true;
  mTime = 0;
  if (mCameraAnimations != nullptr)
    mCameraAnimations->playAnimation(kCameraAnimation, Orvane::APM_PlayOnce, 0);
  if (mSoundtrack) mSoundtrack->play(1.0f);
}

// Returns true while the show is loading or playing, including the step in which it ends, and
// false when it is loaded but not playing.
bool ParallaxPuppetShow::update(float dt) {
  if (!mLoaded) {
    // Only waiting camera curves need this poll; otherwise the last load callback finishes the job
    // itself.
    if (mCameraAnimations != nullptr && mPendingLoads == 0) _doneLoading();
    return true;
  }
  if (!mPlaying) return false;
  const float previous = mTime;
  mTime += dt;
  // The timelines fire before the elements and the transition are advanced, so whatever starts in
  // this step already receives its dt.
  _fireCameraMoves(previous, mTime);
  _fireTransitions(previous, mTime);
  _fireAnimationCues(previous, mTime);
  _fireColorCues(previous, mTime);
  for (auto& entry : mElements) {
    ShowElement& show = entry.second;
    if (show.object == nullptr) continue;
    // The animations run before the object, so that a clip or position they set is in place when
    // the object itself advances.
    if (show.animations != nullptr) show.animations->update(dt);
    if (show.type == ET_Skeleton)
      static_cast<Orvane::Skeleton*>(show.object)->update(dt);
    else
      static_cast<Orvane::Sprite*>(show.object)->update(dt);
  }
  mCameraController.update(dt);
  mCamera.update(dt);
  if (mCurrentTransition != nullptr && mCurrentTransition->update(dt) == Orvane::Transition::TP_Done) {
    delete mCurrentTransition;
    mCurrentTransition = nullptr;
  }
  // A duration of zero or less never ends the show. The comparison is strict: at exactly mDuration
  // it still plays.
  if (mTime > mDuration && mDuration > 0) {
    mPlaying = false;
    if (mSoundtrack) mSoundtrack->stop();
  }
  return true;
}

void ParallaxPuppetShow::_fireCameraMoves(float previous, float now) {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  // Camera curves take the camera over completely, and CameraMoves entries are not fired beside
  // them. The curves give only the height, and the width follows from the screen's proportions.
  if (mCameraAnimations != nullptr) {
    mCameraAnimations->update(now - previous);
    mCamera.setPosition(Orvane::Vector2(mCameraCurveX, mCameraCurveY));
    mCamera.setSize(Orvane::Vector2(mCameraCurveHeight * screen.x / screen.y, mCameraCurveHeight));
    return;
  }
  const auto sizeFor = [&](float width) {
    return width < 0 ? mCamera.getSize() : Orvane::Vector2(width, width * screen.y / screen.x);
  };
  forWindow(mCameraMoves, previous, now, [&](const CameraMove& move) {
    // The start is set first and the end queued behind it, to be reached over the entry's
    // duration.
    mCameraController.setMovement(move.startPos, sizeFor(move.startWidth));
    mCameraController.queueMovement(move.endPos, sizeFor(move.endWidth), move.duration, 0, 0, false);
  });
}

void ParallaxPuppetShow::_fireTransitions(float previous, float now) {
  forWindow(mTransitions, previous, now, [&](const TransitionData& data) {
    // One transition exists at a time, so a new one replaces one still running. The loader's
    // result may be null, and then nothing covers the scene.
    delete mCurrentTransition;
    mCurrentTransition = Orvane::TransitionLoader::createTransition(static_cast<unsigned>(data.type));
    if (mCurrentTransition != nullptr) mCurrentTransition->setup(data.duration, data.properties);
  });
}

void ParallaxPuppetShow::_fireAnimationCues(float previous, float now) {
  forWindow(mAnimationCues, previous, now, [&](const AnimationCue& cue) {
    auto found = _findElement(cue.elementName);
    if (found != mElements.end() && found->second.animations != nullptr)
      found->second.animations->playAnimation(cue.animationName, Orvane::APM_PlayOnce, 0);
  });
}

void ParallaxPuppetShow::_fireColorCues(float previous, float now) {
  // Cues at equal times fire in file order, so the last one read decides the colour.
  forWindow(mColorCues, previous, now, [&](const ColorCue& cue) {
    auto found = _findElement(cue.elementName);
    if (found == mElements.end() || found->second.object == nullptr) return;
    if (found->second.type == ET_Skeleton)
      static_cast<Orvane::Skeleton*>(found->second.object)->setColor(cue.color);
    else
      static_cast<Orvane::Sprite*>(found->second.object)->setTint(cue.color);
  });
}

void ParallaxPuppetShow::draw() {
  if (!mLoaded) return;
  mSpriteBatch.start(Orvane::SpriteBatch::BM_IMMEDIATE_LAYERED);
  Orvane::Vector2 centre = mCamera.getPosition();
  Orvane::Vector2 size = mCamera.getSize();
  mSpriteBatch.setCameraProjectionMatrix(centre, size);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -0.11f);
  // The map yields elements in name order, so which one covers another rests on the layers set by
  // _doneLoading.
  for (auto& entry : mElements) {
    ShowElement& show = entry.second;
    if (show.object == nullptr) continue;
    const Orvane::Vector2 p = show.object->getLocalPosition();
    // Depth 0 leaves the element in place, positive depth makes it move faster than the camera's
    // view and negative depth slower. With x 100, centre 40 and depth 0.5 it is drawn at 100 + 60
    // * 0.5 = 130; at depth -1 it would stay on the centre.
    show.object->setLocalPosition(p + (p - centre) * show.depth);
    if (show.type == ET_Skeleton)
      static_cast<Orvane::Skeleton*>(show.object)->draw(&mSpriteBatch);
    else
      static_cast<Orvane::Sprite*>(show.object)->draw(&mSpriteBatch);
    // The true position is put back, because the shift would otherwise add up from frame to frame
    // and mix with the animated movement.
    show.object->setLocalPosition(p);
  }
  // The batch is flushed first so that the transition is drawn over the finished scene.
  mSpriteBatch.flush();
  if (mCurrentTransition != nullptr) mCurrentTransition->draw();
}

// Only the sound stops here. The clock moves in update, so the caller must also stop calling that
// to hold the picture.
void ParallaxPuppetShow::pause() {
  if (mSoundtrack) mSoundtrack->pause();
}

void ParallaxPuppetShow::resume() {
  if (mSoundtrack) mSoundtrack->resume();
}

}  // namespace Zelvo
