/*
 * Loads an object from its XML definition and reports the outcome to a callback. The finished read
 * goes to the parser, which builds shapes and sprites, applies the file's default properties and
 * then the level's, and gives up the file's own share of mPendingLoads. Each sprite holds a
 * further share, so whichever answer comes last ends the load. A separate route reads just the
 * default properties of a file; its answer runs without an object and finds its receiver by the
 * path that was asked for.
 */
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Containers/GuardedMemberCallback.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "world/objects/InteractiveObject.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

const char* const kRootName = "InteractiveObject";
const char* const kRequestedPathKey = "RequestedPath";
const float kDegreesToRadians = 0.017453292f;

// Handed to the guarded callback in init. _initFileLoaded deletes the same buffer itself, so only
// one of the two may run for a given read.
void freeReadBuffer(void* params) {
  delete[] static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(params)->buffer;
}

// Whitespace and comments between elements are nodes too, so the type is tested along with the
// name.
bool isElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

// Uses the same test as the loop in _readSprites, so the count equals the number of loads started
// there.
size_t countElements(const xmlNode* parent, const char* name) {
  size_t n = 0;
  for (const xmlNode* child = parent->children; child; child = child->next)
    n += isElement(child, name) ? 1 : 0;
  return n;
}

// Leaves out untouched when the attribute is missing. xmlGetProp returns an allocated copy, which
// is freed here once the text is in the string.
bool attribute(xmlNode* element, const char* name, std::string& out) {
  xmlChar* value = xmlGetProp(element, BAD_CAST name);
  if (!value) return false;
  out = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return true;
}

// Missing or unreadable numbers are 0; so are infinities and NaNs, which would poison every
// transform they reach.
float finiteOrZero(float value, const char* what) {
  if (std::isfinite(value)) return value;
  Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "object file: %s is not a finite number; 0 used\n",
                         what);
  return 0.0f;
}

// A lone first number is kept: "3" gives (3, 0), while "abc" or a missing attribute gives (0, 0).
Orvane::Vector2 attributeVector(xmlNode* element, const char* name) {
  std::string text;
  float x = 0, y = 0;
  if (attribute(element, name, text) && std::sscanf(text.c_str(), "%f %f", &x, &y) != 2) y = 0;
  return Orvane::Vector2(finiteOrZero(x, name), finiteOrZero(y, name));
}

// Reads the leading number and ignores what follows it: "12abc" gives 12.
float attributeFloat(xmlNode* element, const char* name) {
  std::string text;
  float v = 0;
  if (attribute(element, name, text) && std::sscanf(text.c_str(), "%f", &v) != 1) v = 0;
  return finiteOrZero(v, name);
}

// Case does not matter; a missing or unknown layer name falls back to the back layer.
InteractiveObject::DrawLayer drawLayerOf(xmlNode* element) {
  std::string text;
  if (!attribute(element, "drawLayer", text)) return InteractiveObject::DL_Back;
  text = Orvane::StringHelper::toLower(text);
  if (text == "mid") return InteractiveObject::DL_Mid;
  if (text == "front") return InteractiveObject::DL_Front;
  return InteractiveObject::DL_Back;
}

// A default-properties read carries the path it was asked for: the file manager reports the name
// it found, which may be a platform-tagged variant.
class DefaultPropertiesRead : public Orvane::Callback {
public:
  explicit DefaultPropertiesRead(const std::string& path)
      : Orvane::Callback(&InteractiveObject::_gotDefaultProperties) {
    mRequest.setValueForKey(kRequestedPathKey, Orvane::Property(path));
  }
  // A member of the callback, so the list lives as long as somebody holds the callback.
  Orvane::PropertyList mRequest;
};

}  // namespace

void InteractiveObject::init(std::string file, const Orvane::PropertyList& levelProperties,
                             Orvane::SharedPtr<Orvane::Callback> onLoaded) {
  mLoadedCallback = onLoaded;
  // The file's own share. With three sprites the count rises to 4 and the load ends at the fourth
  // share given up; sprites that answer during parsing cannot end it early.
  mPendingLoads = 1;
  mFileName = file;
  mLevelProperties = levelProperties;
  // Last: the whole load, completion included, may run inside this call, and the receiver of the
  // completion may delete the object.
  Orvane::FileManager::getInstancePtr()->readFile(
      file,
      Orvane::GuardedMemberCallback<InteractiveObject>::create(mSelf, &InteractiveObject::_initFileLoaded,
                                                               freeReadBuffer),
      mLevelProperties, Orvane::FileManager::PP_TryPlatformTags);
}

// Owns the buffer of the read and deletes it on each path. A failed read ends the load with the
// reader's own result, a document that yields no root with 4.
void InteractiveObject::_initFileLoaded(void* readResult) {
  const auto* read = static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(readResult);
  if (read->result != 1) {
    delete[] read->buffer;
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "object file '%s' cannot be read (%d)\n",
                           mFileName.c_str(), read->result);
    _finishLoadShare(read->result);
    return;
  }
  xmlDoc* doc = nullptr;
  xmlNode* root = Orvane::XML::loadDocMemory(read->buffer, read->length, kRootName, doc, read->path);
  delete[] read->buffer;
  if (!root) {
    _finishLoadShare(4);
    return;
  }
  // Shapes and sprites first, wherever they stand in the file: the properties name them by index.
  for (xmlNode* child = root->children; child; child = child->next) {
    if (isElement(child, "Shapes")) _readShapes(child);
    if (isElement(child, "Sprites")) _readSprites(child);
  }
  // Several such elements apply in file order, so for a plain setting the later one wins.
  for (xmlNode* child = root->children; child; child = child->next) {
    if (!isElement(child, "DefaultProperties")) continue;
    Orvane::PropertyList defaults;
    Orvane::XML::parsePropertyList(child, defaults);
    setProperties(defaults);
  }
  _initFromXML(doc, root);
  xmlFreeDoc(doc);
  xmlCleanupMemory();
  // After the defaults, so that the level's values override those of the file.
  setProperties(mLevelProperties);
  _finishLoadShare(1);
}

// A Shape without points is still passed to addShape rather than skipped here.
void InteractiveObject::_readShapes(xmlNode* shapes) {
  for (xmlNode* shape = shapes->children; shape; shape = shape->next) {
    if (!isElement(shape, "Shape")) continue;
    std::vector<Orvane::Vector2> points;
    for (xmlNode* point = shape->children; point; point = point->next)
      if (isElement(point, "Point")) points.push_back(attributeVector(point, "pos"));
    addShape(points);
  }
}

void InteractiveObject::_readSprites(xmlNode* sprites) {
  // Counted before the first sprite starts loading, because a sprite may answer inside its own
  // load call.
  mPendingLoads += int(countElements(sprites, "Sprite"));
  for (xmlNode* element = sprites->children; element; element = element->next)
    if (isElement(element, "Sprite")) _readSprite(element);
}

// The order matters: addSprite must come before loadFromXML, since _spriteLoaded looks the sprite
// up in the object's lists and drops an answer it cannot match, which would leave the load
// waiting. Angles are in degrees in the file; 90 becomes about 1.5708.
void InteractiveObject::_readSprite(xmlNode* element) {
  std::string filename;
  attribute(element, "filename", filename);
  const Orvane::Vector2 pos = attributeVector(element, "pos");
  const float angle = attributeFloat(element, "angle");
  const Orvane::Vector2 gridSize = attributeVector(element, "gridSize");
  auto* sprite = new Orvane::Sprite("IO_Sprite", Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1), 0);
  addSprite(sprite, pos, angle * kDegreesToRadians, gridSize,
            !Orvane::XML::parseBool(element, "isBackground"), drawLayerOf(element));
  std::string visible;
  // Without the attribute the sprite keeps the visibility it has.
  if (attribute(element, "visible", visible)) sprite->setVisible(Orvane::XML::parseBool(element, "visible"));
  sprite->loadFromXML(filename, Orvane::GuardedMemberCallback<InteractiveObject>::create(
                                    mSelf, &InteractiveObject::_spriteLoaded));
}

void InteractiveObject::_spriteLoaded(void* spriteResult) {
  Orvane::Sprite* sprite = static_cast<Orvane::Sprite::SpriteLoadedCallbackParameters*>(spriteResult)->sprite;
  const bool front = _markSpriteLoaded(mSprites, sprite);
  const bool back = _markSpriteLoaded(mBackSprites, sprite);
  // A sprite that is not ours, or one answering after the load ended, must not end it again.
  if (!(front || back) || mPendingLoads <= 0) return;
  _finishLoadShare(1);
}

// Turns the grid size held in the scale into a factor per unit of frame size: a grid size of 2 by
// 1 and a frame of 128 by 64 give a scale of 0.015625 both ways. The loaded flag keeps a second
// answer from dividing again and from counting as another share.
bool InteractiveObject::_markSpriteLoaded(std::vector<SpriteInfo>& list, Orvane::Sprite* sprite) {
  bool found = false;
  for (SpriteInfo& info : list) {
    if (info.sprite != sprite || info.loaded) continue;
    info.loaded = found = true;
    const Orvane::Vector2 frame = sprite->getCurrentSize();
    if (frame.x > 0 && frame.y > 0) {
      sprite->setLocalScale(sprite->getLocalScale() / frame);
    } else {
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                             "a sprite of '%s' has no frame size; it keeps its grid size as scale\n",
                             mFileName.c_str());
    }
    _spriteHasLoaded(sprite);
  }
  return found;
}

// Gives up one share. Success waits for the others; any other result is reported at once, whatever
// is still pending.
void InteractiveObject::_finishLoadShare(int result) {
  --mPendingLoads;
  if (result == 1 && mPendingLoads > 0) return;
  if (result == 1) {
    _updateGlobalShape(true);
    _buildVaccuum();
    _initFinished();
    // Read after the three steps above, so a flag raised during them still turns success into
    // result 5.
    if (mDefinitionUnusable) result = 5;
  }
  // The receiver may delete the object: hold the callback and touch nothing after it.
  const Orvane::SharedPtr<Orvane::Callback> callback = mLoadedCallback;
  if (!callback) return;
  // Lives on the stack: the receiver may use it during the call but must not keep its address.
  LoadedCallbackData data = {result, this};
  callback->invoke(&data);
}

// One receiver is kept per path, so a second request for the same file replaces the callback of
// the first.
void InteractiveObject::getDefaultProperties(std::string file, Orvane::SharedPtr<Orvane::Callback> callback) {
  mPropertiesCallbacks[file] = callback;
  auto* read = new DefaultPropertiesRead(file);
  const Orvane::SharedPtr<Orvane::Callback> reader(read);
  Orvane::FileManager::getInstancePtr()->readFile(file, reader, read->mRequest,
                                                  Orvane::FileManager::PP_TryPlatformTags);
}

// Reports success only: after a failed read or parse the receiver is not called. The path in the
// request is preferred to the one found, because the receivers are keyed by the path asked for.
void InteractiveObject::_gotDefaultProperties(void* readResult) {
  const auto* read = static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(readResult);
  if (read->result != 1) {
    delete[] read->buffer;
    return;
  }
  xmlDoc* doc = nullptr;
  xmlNode* root = Orvane::XML::loadDocMemory(read->buffer, read->length, kRootName, doc, read->path);
  delete[] read->buffer;
  if (!root) return;
  DefaultPropertiesCallbackData data;
  for (xmlNode* child = root->children; child; child = child->next)
    if (isElement(child, "DefaultProperties")) Orvane::XML::parsePropertyList(child, data.properties);
  xmlFreeDoc(doc);
  const Orvane::Property* requested =
      read->userData ? read->userData->getValueForKey(kRequestedPathKey) : nullptr;
  data.file = requested ? requested->asString() : read->path;
  auto it = mPropertiesCallbacks.find(data.file);
  if (it == mPropertiesCallbacks.end() || !it->second) return;
  // A copy, so the callback stays alive even if the receiver asks for the same file again and
  // replaces the entry. The entry itself stays in the map.
  const Orvane::SharedPtr<Orvane::Callback> callback = it->second;
  callback->invoke(&data);
}

}  // namespace Zelvo
