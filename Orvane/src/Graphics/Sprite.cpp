/*
 * A scene node that owns named animations, plays one of them and queues its current frame on a
 * sprite batch. Loading goes through callbacks: a file read starts one load for each animation
 * element, mPendingLoads counts the answers still due, and the last answer fires the load
 * callback. Per frame, update advances the current animation and passes its events on, and draw
 * projects the frame through the world transform. The cell mSelf is shared with pending callbacks
 * and nulled on destruction, so late answers can tell that the sprite is gone.
 */
#include "Graphics/Sprite.h"

#include "Containers/GuardedMemberCallback.h"
#include "Graphics/SpriteBatch.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

// An answer for a sprite that is gone still owns its buffer.
void freeReadBuffer(void* params) {
  delete[] static_cast<FileManager::ReadFileCallbackParameters*>(params)->buffer;
}

bool isAnimationElement(xmlNode* node) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST "Animation") == 0;
}

uint8_t tintedChannel(uint8_t tint, uint8_t frame) {
  // Single precision with the float nearest 1/255, so white on white stays 255.
  const float v = float(tint) * float(frame) * (1.0f / 255.0f);
  // Truncates instead of rounding: 128 on 128 gives 64.25, stored as 64. The upper test comes
  // before the narrowing, so a product that rounds past 255 cannot wrap.
  return v >= 255.0f ? 255 : uint8_t(v);
}

}  // namespace

Sprite::Sprite(const std::string& name, Vector2 position, float angle, Vector2 scale, int kind)
    : DrawableNode(name, kind),
      mPendingLoads(0),
      mVisible(true),
      mScreenSpace(false),
      mTint(Color::White),
      mSelf(new Sprite*(this)) {
  setLocalPosition(position);
  setLocalScale(scale);
  setLocalAngle(angle);
}

// Wraps the texture in a one-frame animation. As the first one added it becomes current, so the
// sprite can draw without loading a file.
Sprite::Sprite(const std::string& name, SharedPtr<Texture> texture, Vector2 position, Vector2 size,
               float angle, std::string animationName, int kind)
    : Sprite(name, position, angle, Vector2(1, 1), kind) {
  addAnimation(SharedPtr<SpriteAnimation>(
      new SpriteAnimation(animationName, texture, Vector2(0, 0), Vector2(0, 0), size)));
}

Sprite::~Sprite() {
  *mSelf = nullptr;
}

void Sprite::loadFromXML(const std::string& path, SharedPtr<Callback> callback) {
  // Stored before the read starts, so that even an immediate answer would find it.
  mLoadCallback = callback;
  loadAnimationsFromXML(path);
}

void Sprite::loadAnimationsFromXML(const std::string& path) {
  // The read holds one share of the load until it answers, whenever that is.
  ++mPendingLoads;
  FileManager::getInstancePtr()->readFile(
      path, GuardedMemberCallback<Sprite>::create(mSelf, &Sprite::_animationFileRead, freeReadBuffer),
      mReadRequest, FileManager::PP_TryPlatformTags);
}

// This handler owns the read buffer and has to free it on each path.
void Sprite::_animationFileRead(void* params) {
  const FileManager::ReadFileCallbackParameters& read =
      *static_cast<FileManager::ReadFileCallbackParameters*>(params);
  if (read.result != FileManager::kReadFound || read.buffer == nullptr) {
    // The buffer may be null here, which delete[] accepts.
    delete[] read.buffer;
    Logger::printf("Orvane", Logger::ERROR, "sprite file '%s' cannot be read\n", read.path.c_str());
    _finishLoad(1);
    return;
  }
  xmlDoc* doc = nullptr;
  xmlNode* root = XML::loadDocMemory(read.buffer, read.length, "Sprite", doc, read.path);
  delete[] read.buffer;
  if (root == nullptr) {
    Logger::printf("Orvane", Logger::ERROR, "'%s' is not a sprite file\n", read.path.c_str());
    _finishLoad(4);
    return;
  }
  // Takes a share for each animation before the first one starts, because loadFromXML can answer
  // before it returns, for instance when an attribute is missing. With three elements the count
  // goes from 1 to 4 and reaches zero only after the read and all three have answered.
  for (xmlNode* node = root->children; node != nullptr; node = node->next)
    if (isAnimationElement(node)) ++mPendingLoads;
  for (xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (!isAnimationElement(node)) continue;
    SharedPtr<SpriteAnimation> animation(new SpriteAnimation());
    // Listed before loading starts, since _animationLoaded looks the animation up here and may run
    // inside the call below. The list also keeps the animation alive while its atlas loads.
    mLoadingAnimations.push_back(animation);
    animation->loadFromXML(node, GuardedMemberCallback<Sprite>::create(mSelf, &Sprite::_animationLoaded));
  }
  // The animations copy what they need from their nodes during loadFromXML, so the document can go
  // even though atlases may still be loading.
  xmlFreeDoc(doc);
  // Gives back the share taken for the read itself.
  _finishLoad(1);
}

void Sprite::_animationLoaded(void* params) {
  SpriteAnimation* loaded =
      static_cast<SpriteAnimation::AnimationLoadedCallbackParameters*>(params)->animation;
  for (size_t i = 0; i < mLoadingAnimations.size(); ++i) {
    // Compares pointers rather than names, since two elements in one file may carry the same name.
    if (mLoadingAnimations[i].get() != loaded) continue;
    // Added also when its atlas failed: it then has no frames and draws nothing.
    addAnimation(mLoadingAnimations[i]);
    mLoadingAnimations.erase(mLoadingAnimations.begin() + long(i));
    _finishLoad(1);
    return;
  }
}

// The load callback receives the result passed by the answer that brings the count to zero.
void Sprite::_finishLoad(int result) {
  if (mPendingLoads > 0) --mPendingLoads;
  if (mPendingLoads > 0) return;
  // The member is cleared before the call, so a handler may start another load with a new callback
  // without losing it. The local share keeps the running callback alive.
  SharedPtr<Callback> callback = mLoadCallback;
  mLoadCallback = SharedPtr<Callback>();
  if (!callback) return;
  SpriteLoadedCallbackParameters params = {result, this};
  callback->invoke(&params);
}

// An animation with a name already in use replaces the old one in the map. It becomes current only
// if it is then the sole entry, which is how the first one added gets selected. A null animation
// is handed back and nothing changes.
SharedPtr<SpriteAnimation> Sprite::addAnimation(SharedPtr<SpriteAnimation> animation) {
  if (!animation) return animation;
  mAnimations[animation->getName()] = animation;
  if (mAnimations.size() == 1) mCurrentAnimation = animation;
  return animation;
}

SharedPtr<SpriteAnimation> Sprite::setAnimation(const std::string& name) {
  SharedPtr<SpriteAnimation> animation = getAnimation(name);
  if (animation) mCurrentAnimation = animation;
  return animation;
}

SharedPtr<SpriteAnimation> Sprite::getAnimation(const std::string& name) const {
  std::map<std::string, SharedPtr<SpriteAnimation> >::const_iterator found = mAnimations.find(name);
  return found == mAnimations.end() ? SharedPtr<SpriteAnimation>() : found->second;
}

void Sprite::removeAnimation(const std::string& name) {
  // mCurrentAnimation holds its own share, so removing the current animation does not stop it from
  // being updated and drawn.
  mAnimations.erase(name);
}

// Shared by the playAnimation overloads, which differ only in the play call they pass in. An
// unknown name returns null, leaves the current animation as it was and sends no event.
template <typename Play>
SharedPtr<SpriteAnimation> Sprite::_play(const std::string& name, Play play) {
  SharedPtr<SpriteAnimation> animation = setAnimation(name);
  if (!animation) return animation;
  play(*animation);
  // Sent after play, so a handler sees the animation already running at its offset.
  _sendEvent(SpriteAnimation::EVENT_STARTED, -1);
  return animation;
}

SharedPtr<SpriteAnimation> Sprite::playAnimation(const std::string& name) {
  return playAnimation(name, 0.0f);
}

SharedPtr<SpriteAnimation> Sprite::playAnimation(const std::string& name, float offset) {
  return _play(name, [offset](SpriteAnimation& a) { a.play(offset); });
}

SharedPtr<SpriteAnimation> Sprite::playAnimation(const std::string& name, float offset,
                                                 SpriteAnimation::PlaybackMode mode, int loops) {
  return _play(name, [offset, mode, loops](SpriteAnimation& a) { a.play(offset, mode, loops); });
}

void Sprite::update(float dt) {
  if (!mCurrentAnimation) return;
  // Filled in only together with EVENT_MARKER; the other events carry -1 as their value.
  int marker = -1;
  const int result = mCurrentAnimation->update(dt, marker);
  if (result == SpriteAnimation::EVENT_MARKER)
    _sendEvent(result, marker);
  else if (result != 0)
    _sendEvent(result, -1);
}

void Sprite::_sendEvent(int event, int value) {
  // The local share keeps the callback alive if the handler replaces mEventCallback while it runs.
  SharedPtr<Callback> callback = mEventCallback;
  if (!callback) return;
  SpriteEventCallbackParameters params = {this, mCurrentAnimation, event, value};
  callback->invoke(&params);
}

Color Sprite::tintedColor(const Color& tint, const Color& frame) {
  Color c;
  c.r = tintedChannel(tint.r, frame.r);
  c.g = tintedChannel(tint.g, frame.g);
  c.b = tintedChannel(tint.b, frame.b);
  c.a = tintedChannel(tint.a, frame.a);
  return c;
}

void Sprite::draw(SpriteBatch* batch) {
  // An animation whose atlas failed to load has no frames and is stopped here, before its atlas is
  // looked at.
  if (!mVisible || !mCurrentAnimation || mCurrentAnimation->getFrames().empty()) return;
  const SharedPtr<Texture>& atlas = mCurrentAnimation->getAtlasTexture();
  if (!atlas) return;
  Vector2 position, size;
  float angle = 0.0f;
  Rect uvs;
  mCurrentAnimation->projectCurrentFrame(getWorldPosition(), getWorldAngle(), getWorldScale(), position,
                                         angle, size, uvs, mScreenSpace);
  batch->drawQuad(mLayer, atlas, position, angle, size, uvs,
                  tintedColor(mTint, mCurrentAnimation->getCurrentFrameColor()), VCBM_MODULATE);
}

Vector2 Sprite::getCurrentSize() const {
  return mCurrentAnimation ? mCurrentAnimation->getFrameSize() : Vector2(0, 0);
}

}  // namespace Orvane
