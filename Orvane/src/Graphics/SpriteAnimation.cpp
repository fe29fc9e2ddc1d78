/*
 * Plays a timed sequence of texture regions and works out how the current one is to be drawn.
 * Loading has two stages: the XML is copied into frame imports, and once the atlas arrives each
 * import is resolved into a drawable frame. While playing, update moves the time, wraps it
 * according to the playback mode, reports markers, and derives the frame index from time and frame
 * rate. The index is clamped to the frame list whenever it is computed, and the projection and
 * size methods index the list on that basis.
 */
#include "Graphics/SpriteAnimation.h"
#include "Math/VectorTools.h"

#include <cmath>
#include <cstdio>

#include "Containers/GuardedMemberCallback.h"
#include "Graphics/Textures/Subtexture.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/XMLDocument.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

namespace {

const float kDegreesToRadians = 0.017453292f;
const float kQuarterTurn = 1.5707964f;

// When the attribute is missing, out keeps its value, so callers can set a default beforehand.
bool attribute(xmlNode* element, const char* name, std::string& out) {
  Property value;
  if (!XMLDocument::Iterator(element).getAttribute(name, value)) return false;
  out = value.asString();
  return true;
}

// Reads "%f %f" into value; components the text lacks keep what value held.
void readVector(xmlNode* element, const char* name, Vector2& value) {
  std::string text;
  if (attribute(element, name, text)) std::sscanf(text.c_str(), "%f %f", &value.x, &value.y);
}

// False means missing or not a number, and value is then unchanged.
bool readFloat(xmlNode* element, const char* name, float& value) {
  std::string text;
  return attribute(element, name, text) && std::sscanf(text.c_str(), "%f", &value) == 1;
}

bool isElement(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// A channel times a factor, truncated toward zero and kept in 0..255 before the conversion.
int scaledChannel(float channel, float factor) {
  const float v = channel * factor;
  // NaN fails this test too and becomes 0, as converting it to int would be undefined. For
  // ordinary values, 255 times 0.5 is 127.5 and gives 127.
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255 : int(v);
}

// A time-derived frame index, truncated toward zero and clamped; NaN and huge values included.
int frameIndexFor(float value, size_t count) {
  if (count == 0) return 0;
  const float last = float(count) - 1.0f;
  if (!(value > 0.0f)) return 0;
  // With 4 frames, 2.7 gives frame 2 and 9.0 gives frame 3. Comparing before converting keeps
  // values too large for an int away from the cast.
  return value >= last ? int(last) : int(value);
}

}  // namespace

SpriteAnimation::SpriteAnimation()
    : mName("NO_NAME"),
      mPlaying(false),
      mPlaybackMode(PM_LOOP),
      mFps(1.0f),
      mCurrentFrameIndex(0),
      mCurrentTime(0.0f),
      mDirection(1),
      mSpeed(1.0f),
      mDuration(0.0f),
      mLoopCount(-1),
      mLoopsLeft(-1),
      mSelf(new SpriteAnimation*(this)) {
  // The cursor points at the next marker to report, and end() means none is left. It has to be a
  // valid iterator of mMarkers from the start, because update compares it.
  mMarkerCursor = mMarkers.end();
}

// Builds a single frame from a whole texture without any loading. The two unnamed vectors are
// ignored.
SpriteAnimation::SpriteAnimation(std::string name, SharedPtr<Texture> texture, Vector2, Vector2, Vector2 size)
    : SpriteAnimation() {
  mName = name;
  AnimationFrame frame;
  frame.offset = Vector2(0, 0);
  frame.size = size;
  frame.angle = 0.0f;
  frame.color = Color::White;
  frame.texture = texture;
  mFrames.push_back(frame);
  mAtlasTexture = texture;
}

SpriteAnimation::~SpriteAnimation() {
  *mSelf = nullptr;
}

SpriteAnimation::PlaybackMode SpriteAnimation::_parsePlaybackMode(std::string text) {
  const std::string word = StringHelper::toLower(text);
  if (word == "loop" || word == "loops") return PM_LOOP;
  if (word == "pingpong" || word == "pinpong" || word == "pingpongs") return PM_PINGPONG;
  // Any other word, including an empty one, plays once.
  return PM_PLAY_ONCE;
}

// A null element or a missing attribute is answered with 4 before this method returns. Otherwise
// the answer comes from _loadedAtlas.
void SpriteAnimation::loadFromXML(xmlNode* animationElement, SharedPtr<Callback> loadCallback) {
  mLoadCallback = loadCallback;
  std::string atlas, basePath;
  if (animationElement == nullptr || !_readAttributes(animationElement, atlas, basePath)) {
    _answerLoad(4);
    return;
  }
  // The frames have to be read before the atlas is requested, as its answer resolves them. They
  // are copied out here because the caller may free the document once this method returns.
  _readFrames(animationElement, basePath);
  mAtlasName = atlas;
  TextureManager::getManager()->loadTextureAtlas(
      atlas, GuardedMemberCallback<SpriteAnimation>::create(mSelf, &SpriteAnimation::_loadedAtlas));
}

bool SpriteAnimation::_readAttributes(xmlNode* element, std::string& atlas, std::string& basePath) {
  std::string name, mode, fps, loops;
  // The name is read first so that the error message can show it when a later attribute is
  // missing. No member is written until all six are present, so a failed read leaves the animation
  // unchanged.
  const bool complete = attribute(element, "name", name) && attribute(element, "playbackMode", mode) &&
                        attribute(element, "fps", fps) && attribute(element, "loopCount", loops) &&
                        attribute(element, "textureBasePath", basePath) && attribute(element, "atlas", atlas);
  if (!complete) {
    Logger::printf("Orvane", Logger::ERROR, "sprite animation '%s' lacks one of its attributes\n",
                   name.c_str());
    return false;
  }
  mName = name;
  mPlaybackMode = _parsePlaybackMode(mode);
  // Text that is not a number leaves the frame rate and the loop count as they were, 1 and -1 for
  // a new animation.
  std::sscanf(fps.c_str(), "%f", &mFps);
  std::sscanf(loops.c_str(), "%d", &mLoopCount);
  mLoopsLeft = mLoopCount;
  return true;
}

void SpriteAnimation::_readFrames(xmlNode* element, const std::string& basePath) {
  for (xmlNode* node = element->children; node != nullptr; node = node->next) {
    if (!isElement(node, "Frame")) continue;
    // Each element gets a fresh import with its own defaults, so nothing carries over from the
    // frame before.
    FrameImport import;
    std::string name, repeatText;
    if (!attribute(node, "name", name)) {
      Logger::printf("Orvane", Logger::ERROR, "sprite animation '%s' has a frame without a name\n",
                     mName.c_str());
      continue;
    }
    import.imageName = basePath + name;
    int repeat = 0;
    if (attribute(node, "repeat", repeatText)) std::sscanf(repeatText.c_str(), "%d", &repeat);
    import.offset = Vector2(0, 0);
    readVector(node, "offset", import.offset);
    import.scale = Vector2(1, 1);
    readVector(node, "scale", import.scale);
    float degrees = 0.0f;
    import.angle = 0.0f;
    // Degrees win over radians: angleRad is read only if angleDeg is missing or not a number. An
    // angleDeg of 90 is stored as about 1.5708.
    if (readFloat(node, "angleDeg", degrees))
      import.angle = degrees * kDegreesToRadians;
    else
      readFloat(node, "angleRad", import.angle);
    std::string colorText;
    import.color =
        attribute(node, "color", colorText) ? Color::parseColorFromString(colorText) : Color::White;
    float alpha = 1.0f;
    // The value is a plain factor, not a number out of 100, and it scales all four channels: 0.5
    // turns white into 127, 127, 127, 127.
    if (readFloat(node, "alphaPercent", alpha)) {
      const Color c = import.color;
      import.color = Color(scaledChannel(c.r, alpha), scaledChannel(c.g, alpha), scaledChannel(c.b, alpha),
                           scaledChannel(c.a, alpha));
    }
    // A negative repeat still shows the frame once.
    for (int i = 0; i <= repeat || i == 0; ++i) {
      // Repeats count towards the limit, since a repeat of 2 stores the frame three times. On
      // reaching the limit the remaining elements are dropped as well, while the frames gathered
      // so far are kept.
      if (mFrameImports.size() >= size_t(MAX_FRAMES)) {
        Logger::printf("Orvane", Logger::ERROR, "sprite animation '%s' is cut at %d frames\n", mName.c_str(),
                       MAX_FRAMES);
        return;
      }
      mFrameImports.push_back(import);
    }
  }
}

void SpriteAnimation::_loadedAtlas(void* params) {
  const TextureManager::AtlasLoadedCallbackParameters& atlas =
      *static_cast<TextureManager::AtlasLoadedCallbackParameters*>(params);
  if (atlas.result == 1 && atlas.texture) {
    mAtlasTexture = atlas.texture;
    for (const FrameImport& import : mFrameImports) _resolveFrame(import);
    // Counts the resolved frames, not the imports: at 10 frames per second, 12 imports of which 2
    // were rejected last 1 second.
    mDuration = float(mFrames.size()) / mFps;
  }
  // The imports are dropped on failure too, which leaves a newly loaded animation without frames.
  mFrameImports.clear();
  _answerLoad(atlas.result);
}

// Turns one import into a drawable frame, or logs and skips it. The name is looked up in the
// manager's map first, so getTexture is reached only for a region that is already there.
bool SpriteAnimation::_resolveFrame(const FrameImport& import) {
  TextureManager* textures = TextureManager::getManager();
  std::map<std::string, SharedPtr<Texture> >::const_iterator cached =
      textures->mTextures.find(textures->resolveFileName(import.imageName));
  // Only a region of this animation's own atlas can be drawn from the atlas texture.
  const bool inAtlas =
      cached != textures->mTextures.end() && cached->second->mType == TT_SUBTEXTURE &&
      static_cast<Subtexture*>(cached->second.get())->mParentFileName == mAtlasTexture->getFileName();
  if (!inAtlas) {
    Logger::printf("Orvane", Logger::ERROR, "sprite animation '%s': frame '%s' is not in atlas '%s'\n",
                   mName.c_str(), import.imageName.c_str(), mAtlasName.c_str());
    return false;
  }
  SharedPtr<Texture> region =
      textures->getTexture(import.imageName, SharedPtr<Callback>(), FileManager::PP_TryPlatformTags, false);
  AnimationFrame frame;
  frame.offset = import.offset;
  if (region->mFlags & Texture::FLAG_ATLAS_OFFSET) frame.offset += region->mOffset;
  frame.angle = import.angle;
  // A region flagged as rotated needs an extra quarter turn on top of the frame's own angle to
  // stand upright.
  if (region->mFlags & Texture::FLAG_ROTATED) frame.angle += kQuarterTurn;
  frame.size = region->mSize * import.scale;
  frame.color = import.color;
  frame.texture = region;
  mFrames.push_back(frame);
  return true;
}

void SpriteAnimation::_answerLoad(int result) {
  SharedPtr<Callback> callback = mLoadCallback;
  mLoadCallback = SharedPtr<Callback>();
  if (!callback) return;
  AnimationLoadedCallbackParameters params = {result, this};
  callback->invoke(&params);
}

// Reports at most one event per call, and 0 when nothing happened or the animation is not playing.
// markerValue is written only when the result is EVENT_MARKER.
int SpriteAnimation::update(float dt, int& markerValue) {
  if (mFrames.empty() || !mPlaying) return 0;
  // The sign comes from direction and speed together, so a negative speed runs a forward animation
  // backwards.
  const float step = mSpeed * (float(mDirection) * dt);
  float t = mCurrentTime + step;
  int result = 0;
  // Only a step that goes backwards turns at the start, so a zero step leaves time 0 alone.
  if (t >= mDuration)
    result = _wrap(t, true, mCurrentTime);
  else if (t <= 0.0f && step < 0.0f)
    result = _wrap(t, false, mCurrentTime);
  mCurrentTime = t;
  // Runs after the wrap, so a marker replaces a loop or finish event from the same step. One
  // marker is taken per call; if a step passes two, the second waits for a later update.
  if (mMarkerCursor != mMarkers.end() && mCurrentTime >= mMarkerCursor->first) {
    markerValue = mMarkerCursor->second;
    ++mMarkerCursor;
    result = EVENT_MARKER;
  }
  _setFrameFromTime();
  return result;
}

// Brings a time that ran past either end back according to the playback mode, and returns the
// event to report. previousTime is the time before the step and is used only when playing once.
int SpriteAnimation::_wrap(float& t, bool atEnd, float previousTime) {
  const float d = mDuration;
  const float frameTime = d / float(mFrames.size());
  switch (mPlaybackMode) {
    case PM_PINGPONG:
      mDirection = atEnd ? -1 : 1;
      // Reflects the time and moves it one frame further, so the end frame is not shown twice.
      // With 4 frames in 1 second, 1.1 becomes 0.65, which is frame 2 after frame 3; at the start,
      // -0.1 becomes 0.35, which is frame 1 after frame 0.
      t = atEnd ? d + (d - t) - frameTime : frameTime - t;
      return EVENT_LOOPED;
    case PM_LOOP:
      // Rewinding lets the markers fire again on the next pass.
      if (atEnd) mMarkerCursor = mMarkers.begin();
      // Keeps the overshoot, so the speed stays even across the seam: with a duration of 1, 1.1
      // becomes 0.1 and -0.1 becomes 0.9.
      t = atEnd ? t - d : d + t;
      return EVENT_LOOPED;
    default:
      // The time is pinned to the end while mPlaying stays set, so later updates come through here
      // again. Comparing with previousTime limits EVENT_FINISHED to the step that arrives at the
      // end.
      t = atEnd ? d : 0.0f;
      return (atEnd ? previousTime < d : previousTime > 0.0f) ? EVENT_FINISHED : 0;
  }
}

void SpriteAnimation::_setFrameFromTime() {
  mCurrentFrameIndex = frameIndexFor(mCurrentTime * mFps, mFrames.size());
}

void SpriteAnimation::play(float offset) {
  mPlaying = true;
  mCurrentTime = offset;
  // Skips markers before the offset, while one exactly at the offset is still reported by the next
  // update.
  mMarkerCursor = mMarkers.lower_bound(offset);
  // An offset a hair before a frame's start shows that frame, so offsets written as decimals land
  // where they were meant to.
  const float a = offset * mFps;
  // At 10 frames per second, an offset of 0.29999 gives 2.9999, which is within 0.001 of 3 and
  // shows frame 3. An offset of 0.26 gives 2.6, which is too far from 3 and shows frame 2.
  const float r = std::floor(a + 0.5f);
  mCurrentFrameIndex = frameIndexFor(r - a <= 0.001f ? r : a, mFrames.size());
}

// The mode stays in force for later calls to play that name only an offset.
void SpriteAnimation::play(float offset, PlaybackMode mode, int loops) {
  play(offset);
  mPlaybackMode = mode;
  mLoopsLeft = loops;
}

// Time and frame are kept, so the paused frame can still be drawn.
void SpriteAnimation::pause() {
  mPlaying = false;
}

void SpriteAnimation::stop() {
  mPlaying = false;
  // A pingpong animation may be stopped on its way back, so the direction is reset for the next
  // play to run forwards.
  mDirection = 1;
  mCurrentTime = 0.0f;
  mCurrentFrameIndex = 0;
  mLoopsLeft = mLoopCount;
  mMarkerCursor = mMarkers.begin();
}

// A second marker at the same time replaces the first. The cursor goes back to the start because
// the new marker may lie before it; play then places it to match its offset.
void SpriteAnimation::addMarkerEvent(float time, int value) {
  mMarkers[time] = value;
  mMarkerCursor = mMarkers.begin();
}

void SpriteAnimation::projectCurrentFrame(const Vector2& position, float angle, const Vector2& scale,
                                          Vector2& outPosition, float& outAngle, Vector2& outSize,
                                          Rect& outUVs, bool screenSpace) const {
  // With no frames the output arguments are left untouched.
  if (mFrames.empty()) return;
  const AnimationFrame& frame = mFrames[size_t(mCurrentFrameIndex)];
  outSize = frame.size * scale;
  outAngle = screenSpace ? angle - frame.angle : angle + frame.angle;
  // The offset is scaled along the sprite's own axes and then turned by the sprite's angle, not by
  // the frame's, which only turns the quad itself. An offset of (10, 0) at scale 2 lies 20 units
  // along the turned x axis.
  outPosition = position + VectorTools::rotate(frame.offset * scale, angle);
  const Texture& texture = *frame.texture;
  // Rect holds a corner and a size, so the far corner has to be turned into an extent.
  outUVs = Rect(texture.mMinUV, texture.mMaxUV - texture.mMinUV);
}

Vector2 SpriteAnimation::getFrameSize() const {
  return mFrames.empty() ? Vector2(0, 0) : mFrames[size_t(mCurrentFrameIndex)].size;
}

Color SpriteAnimation::getCurrentFrameColor() const {
  return mFrames.empty() ? Color::White : mFrames[size_t(mCurrentFrameIndex)].color;
}

}  // namespace Orvane
