/*
 * Spawns particles over time from settings that are read from XML or set by calls, and then moves
 * and draws them through a ParticleSet. Loading parses the file into zones, textures and value
 * ranges. update turns elapsed time into spawn events; an event picks a zone and a base direction,
 * emits a ring of particles and draws the rate that sets the next interval. The random values come
 * from the shared std::rand sequence, so the number and order of draws affect later results.
 * Spawning needs an active emitter, a nonzero interval and at least one texture.
 */
#include "Graphics/Particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Containers/GuardedMemberCallback.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "IO/XMLDocument.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

const float kDegreesToRadians = 0.017453292f;
const float kTwoPi = 6.2831855f;
// One of the 10001 angle steps of a disc point, in radians.
const float kDiscAngleStep = 0.00062831852f;
const int kDrawLayer = 100;
// The draws of a spawn point in a zone (zone, distance, angle, two jitters) and of an event's
// base direction (range, angle in it); _spawnOrigin and _spawnEvent make them in that order.
const int kZoneDraws = 5;
const int kDirectionDraws = 2;

bool isElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

// Returns whether the attribute exists; callers read out only on true.
bool attribute(xmlNode* element, const char* name, Property& out) {
  return XMLDocument::Iterator(element).getAttribute(name, out);
}

// "min" and "max" of a range element, max defaulting to min; false without min.
bool minMax(xmlNode* element, const char* low, const char* high, Property& min, Property& max) {
  if (!attribute(element, low, min)) return false;
  if (!attribute(element, high, max)) max = min;
  return true;
}

// Frees the same buffer that _xmlFileLoaded deletes itself, so for one read just one of the two
// may run.
void freeReadBuffer(void* params) {
  delete[] static_cast<FileManager::ReadFileCallbackParameters*>(params)->buffer;
}

// An absent attribute leaves the zone's own default in place.
void readZone(xmlNode* element, ParticleEmitter::EmitterZone& zone) {
  Property value;
  if (attribute(element, "position", value)) zone.position = value.asVector2();
  if (attribute(element, "radius", value)) zone.radius = value.asFloat();
  if (attribute(element, "rect", value)) zone.rect = value.asVector2();
  if (attribute(element, "ringparticles", value)) zone.ringParticles = value.asInt();
  if (attribute(element, "ringradius", value)) zone.ringRadius = value.asFloat();
}

typedef void (ParticleEmitter::*FloatRangeSetter)(float, float);
typedef void (ParticleEmitter::*VectorRangeSetter)(const Vector2&, const Vector2&);

struct FloatRangeElement {
  const char* name;
  FloatRangeSetter setter;
};

struct VectorRangeElement {
  const char* name;
  VectorRangeSetter setter;
};

// Maps an element name to the setter that receives its min and max. Going through the setters
// matters: ParticlesPerSecond also sets the spawn interval. A new float range needs just a row
// here.
const FloatRangeElement kFloatRanges[] = {
    {"Speed", &ParticleEmitter::setSpeedRange},
    {"ScreenSpeed", &ParticleEmitter::setScreenSpeedRange},
    {"ParticlesPerSecond", &ParticleEmitter::setParticlesPerSecond},
    {"Mass", &ParticleEmitter::setMassRange},
    {"Angle", &ParticleEmitter::setAngleRange},
    {"Omega", &ParticleEmitter::setOmegaRange},
    {"LifeTime", &ParticleEmitter::setLifeTimeRange},
    {"FadeTime", &ParticleEmitter::setFadeTimeRange},
};

// The same scheme for two-component values; here the Size setter also replaces the grow-to size.
const VectorRangeElement kVectorRanges[] = {
    {"Size", &ParticleEmitter::setSizeRange},
    {"StartSize", &ParticleEmitter::setStartSizeRange},
    {"GrowToSize", &ParticleEmitter::setGrowToSizeRange},
};

}  // namespace

// Starts inactive and with interval 0, so nothing spawns until both are changed. mParticlesLeft =
// -1 means no limit, and a negative capacity becomes 0. mSelf points to a separate cell holding
// this emitter's address, which the destructor sets to null.
ParticleEmitter::ParticleEmitter(int capacity)
    : Node("ParticleEmitter", -1),
      mSizeRange{Vector2(1, 1), Vector2(1, 1)},
      mStartSizeRange{Vector2(1, 1), Vector2(1, 1)},
      mGrowToSizeRange{Vector2(1, 1), Vector2(1, 1)},
      mSpeedRange{0, 0},
      mScreenSpeedRange{0, 0},
      mParticlesPerSecondRange{0, 0},
      mMassRange{1, 1},
      mAngleRange{0, 0},
      mOmegaRange{0, 0},
      mLifeTimeRange{0, 0},
      mFadeTimeRange{0.5f, 0.5f},
      mApexTimeSpan{0, 0},
      mStartSizeEase(false),
      mEndSizeEase(false),
      mSpawnInterval(0.0f),
      mSpawnAccumulator(0.0f),
      mGravityScale(1.0f),
      mParticlesLeft(-1),
      mParticleSet(capacity > 0 ? unsigned(capacity) : 0u),
      mGravityEnabled(false),
      mActive(false),
      mUseScreenSpeed(false),
      mSelf(new ParticleEmitter*(this)) {}

ParticleEmitter::~ParticleEmitter() {
  *mSelf = nullptr;
  // The parent must not keep a pointer to a destroyed child.
  if (getParent() != nullptr) getParent()->removeChild(this);
}

void ParticleEmitter::loadFromXML(std::string const& path, SharedPtr<Callback> callback) {
  // Stored before the read starts, so it is in place however soon _xmlFileLoaded runs.
  mLoadCallback = callback;
  FileManager::getInstancePtr()->readFile(
      path,
      GuardedMemberCallback<ParticleEmitter>::create(mSelf, &ParticleEmitter::_xmlFileLoaded, freeReadBuffer),
      mReadRequest, FileManager::PP_TryPlatformTags);
}

// Takes over read.buffer and deletes it on every path, after parsing and whether or not that
// worked. The outcome is reported as unreadable, not an emitter, or loaded.
void ParticleEmitter::_xmlFileLoaded(void* params) {
  const FileManager::ReadFileCallbackParameters& read =
      *static_cast<FileManager::ReadFileCallbackParameters*>(params);
  int result = ELR_Unreadable;
  if (read.result == FileManager::kReadFound && read.buffer != nullptr) {
    xmlDoc* doc = nullptr;
    xmlNode* root = XML::loadDocMemory(read.buffer, read.length, "Emitter", doc, read.path);
    result = root != nullptr ? ELR_Loaded : ELR_NotAnEmitter;
    if (root != nullptr) _readDocument(root);
    // Tested apart from root, so a document that was parsed but yielded no root is freed as well.
    // _readDocument must be done by now, because its nodes belong to doc.
    if (doc != nullptr) xmlFreeDoc(doc);
  }
  delete[] read.buffer;
  if (result != ELR_Loaded)
    Logger::printf("Orvane", Logger::ERROR, "emitter file '%s' not loaded\n", read.path.c_str());
  // The callback is copied and the member cleared before the call, so the callback can start
  // another load without its new callback being wiped. No member is touched after invoke. The
  // result lives on the stack and is valid only during the call.
  const SharedPtr<Callback> callback = mLoadCallback;
  mLoadCallback = SharedPtr<Callback>();
  if (callback) callback->invoke(&result);
}

// Applies what the document contains and leaves other settings alone. Zones and textures are
// appended to those already there, so loading twice adds them up.
void ParticleEmitter::_readDocument(xmlNode* root) {
  Property value;
  if (attribute(root, "name", value)) setName(value.asString().substr(0, NODE_NAME_LENGTH - 1));
  // A missing, zero or negative count keeps the slots the set already has.
  if (attribute(root, "maxParticles", value) && value.asInt() > 0) {
    int slots = value.asInt();
    if (slots > MAX_PARTICLES) {
      Logger::printf("Orvane", Logger::WARN, "emitter asks for %d particles; it gets %d\n", slots,
                     MAX_PARTICLES);
      slots = MAX_PARTICLES;
    }
    // Most emitters never fill the slots they ask for.
    mParticleSet.initParticles(unsigned(slots), SB_OnReach);
  }
  if (attribute(root, "active", value)) mActive = value.asInt() != 0;
  for (xmlNode* child = root->children; child != nullptr; child = child->next) {
    if (isElement(child, "EmitterZones")) {
      for (xmlNode* zone = child->children; zone != nullptr; zone = zone->next) {
        if (!isElement(zone, "EmitterZone")) continue;
        EmitterZone read;
        readZone(zone, read);
        mZones.push_back(read);
      }
    } else if (isElement(child, "Textures")) {
      for (xmlNode* texture = child->children; texture != nullptr; texture = texture->next) {
        if (isElement(texture, "Texture") && attribute(texture, "path", value))
          mTextures.push_back(TextureManager::getManager()->getTexture(
              value.asString(), SharedPtr<Callback>(), FileManager::PP_TryPlatformTags, false));
      }
    } else if (isElement(child, "Gravity") && attribute(child, "force", value)) {
      setGravity(value.asVector2());
    } else if (isElement(child, "Particles")) {
      _readParticles(child);
    }
  }
}

void ParticleEmitter::_readParticles(xmlNode* particles) {
  Property value;
  // Counts spawn events: 0 stops spawning, while a negative number means no limit, since update
  // tests only for 0 and only positive values are counted down.
  if (attribute(particles, "number", value)) mParticlesLeft = value.asInt();
  for (xmlNode* child = particles->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    Property start, end;
    if (isElement(child, "Directions")) {
      for (xmlNode* direction = child->children; direction != nullptr; direction = direction->next) {
        if (isElement(direction, "Direction") && minMax(direction, "min", "max", start, end))
          addDirectionRangeDegrees(start.asFloat(), end.asFloat());
      }
    } else if (isElement(child, "Apex")) {
      if (minMax(child, "start", "end", start, end)) setApexTimeSpan(start.asFloat(), end.asFloat());
    } else if (isElement(child, "SizeSlerp")) {
      // Without a start both ease flags stay as they were; without an end, the start value serves
      // for both.
      if (!minMax(child, "start", "end", start, end)) continue;
      mStartSizeEase = start.asInt() != 0;
      mEndSizeEase = end.asInt() != 0;
    } else {
      _readParticleRange(child);
    }
  }
}

void ParticleEmitter::_readParticleRange(xmlNode* element) {
  Property min, max;
  // An element without min is ignored. One without max becomes a fixed value, because _draw then
  // adds a zero span.
  if (!minMax(element, "min", "max", min, max)) return;
  for (const FloatRangeElement& range : kFloatRanges) {
    if (isElement(element, range.name)) (this->*range.setter)(min.asFloat(), max.asFloat());
  }
  for (const VectorRangeElement& range : kVectorRanges) {
    if (isElement(element, range.name)) (this->*range.setter)(min.asVector2(), max.asVector2());
  }
}

void ParticleEmitter::setSpeedRange(float min, float max) {
  mSpeedRange = Range{min, max};
}

void ParticleEmitter::setScreenSpeedRange(float min, float max) {
  mScreenSpeedRange = Range{min, max};
}

void ParticleEmitter::setMassRange(float min, float max) {
  mMassRange = Range{min, max};
}

void ParticleEmitter::setAngleRange(float min, float max) {
  mAngleRange = Range{min, max};
}

void ParticleEmitter::setOmegaRange(float min, float max) {
  mOmegaRange = Range{min, max};
}

void ParticleEmitter::setLifeTimeRange(float min, float max) {
  mLifeTimeRange = Range{min, max};
}

void ParticleEmitter::setFadeTimeRange(float min, float max) {
  mFadeTimeRange = Range{min, max};
}

void ParticleEmitter::setApexTimeSpan(float start, float end) {
  mApexTimeSpan = Range{start, end};
}

void ParticleEmitter::setParticlesPerSecond(float min, float max) {
  mParticlesPerSecondRange = Range{min, max};
  // The first interval comes from min alone: 4 to 10 per second starts at 0.25 s, and _spawnEvent
  // draws later rates from the full range. An interval of 0 is what update takes as not spawning.
  mSpawnInterval = min != 0.0f ? 1.0f / min : 0.0f;
}

void ParticleEmitter::addDirectionRangeDegrees(float min, float max) {
  // Stored in radians, so that _spawnRingParticle can add the drawn angle to its ring step: 180
  // becomes about 3.1416.
  mDirectionRanges.push_back(Range{min * kDegreesToRadians, max * kDegreesToRadians});
}

// Every size sets the grow-to size too, so that a particle keeps its size unless told otherwise.
void ParticleEmitter::setSizeRange(const Vector2& min, const Vector2& max) {
  mSizeRange = VectorRange{min, max};
  // XML elements are applied in document order, so a GrowToSize must follow Size to have an
  // effect.
  mGrowToSizeRange = mSizeRange;
}

void ParticleEmitter::setStartSizeRange(const Vector2& min, const Vector2& max) {
  mStartSizeRange = VectorRange{min, max};
}

void ParticleEmitter::setGrowToSizeRange(const Vector2& min, const Vector2& max) {
  mGrowToSizeRange = VectorRange{min, max};
}

void ParticleEmitter::setGravity(const Vector2& force) {
  // The flag is copied into particles as they spawn; those already alive keep the setting they
  // were born with.
  mGravityEnabled = true;
  mGravityForce = force;
}

float ParticleEmitter::_random01() {
  // Both ends can occur: remainders run from 0 to 10000, and 2500 gives 0.25. One call uses
  // exactly one std::rand value.
  return float(std::rand() % 10001) / 10000.0f;
}

float ParticleEmitter::_draw(const Range& range) {
  // For a range of 2 to 6, a draw of 0.25 gives 3. A value is drawn even if min equals max, which
  // keeps the sequence length independent of the settings.
  return range.min + (range.max - range.min) * _random01();
}

Vector2 ParticleEmitter::_drawScaled(const VectorRange& range) const {
  // x and y are drawn in separate statements because the evaluation order of constructor arguments
  // is not fixed, and swapping them would change the results.
  const float x = range.min.x + (range.max.x - range.min.x) * _random01();
  const float y = range.min.y + (range.max.y - range.min.y) * _random01();
  return Vector2(x, y) * getWorldScale();
}

void ParticleEmitter::update(float dt) {
  // Without a texture there is nothing a particle could be drawn with.
  if (mActive && mParticlesLeft != 0 && mSpawnInterval != 0.0f && !mTextures.empty()) {
    // With interval 0.25 and 0.6 s accumulated, n is 2.4: two events run and 0.1 s is carried
    // over.
    mSpawnAccumulator += dt;
    const float n = mSpawnAccumulator / mSpawnInterval;
    if (n >= 1.0f) {
      const float events = std::floor(n);
      // Whole intervals are removed before the cap below, so dropped events do not pile up for
      // later frames. It must also come before the loop, since _spawnEvent changes mSpawnInterval.
      mSpawnAccumulator -= mSpawnInterval * events;
      // Events beyond the slots could only be dropped; the bound also keeps a huge rate finite.
      const int count = int(std::min(events, float(std::max(mParticleSet.mCapacity, 1u))));
      for (int i = 0; i < count && mParticlesLeft != 0; ++i) {
        // Nothing frees a slot before the next update: the rest of the events spawn nothing.
        if (mParticleSet.mFreeList.empty()) {
          // The current event i has not run yet, so count - i includes it.
          _passSpawnEvents(count - i);
          break;
        }
        _spawnEvent();
      }
    }
  }
  // Runs after spawning, so new particles take part in this step. Gravity is added afterwards and
  // can first act in the next one.
  mParticleSet.updateParticles(dt);
  const Vector2 gravity = mGravityForce * mGravityScale;
  // The last live index is held within the slots built so far. Converting the size to int first
  // makes an empty vector give -1, and the loop is skipped.
  const int last = mParticleSet.mHighestLiveIndex < int(mParticleSet.mParticles.size())
                       ? mParticleSet.mHighestLiveIndex
                       : int(mParticleSet.mParticles.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    Particle& p = mParticleSet.mParticles[i];
    if (p.mAlive && p.mUserFlag) p.mForce += gravity;
  }
}

// Draws in a fixed order: spawn point, direction, particles, then rate. _passSpawnEvents mirrors
// this order and must change along with it.
void ParticleEmitter::_spawnEvent() {
  Vector2 origin;
  const EmitterZone* zone = _spawnOrigin(origin);
  float baseDirection = 0.0f;
  if (!mDirectionRanges.empty())
    baseDirection = _draw(mDirectionRanges[size_t(std::rand()) % mDirectionRanges.size()]);
  // The full ring size is passed on even if slots run out, so the particles that do spawn keep
  // their angles.
  const int ringParticles = zone != nullptr ? zone->ringParticles : 1;
  // Past the set's slots, or once it is full, the rest of the ring could only be dropped.
  const int slots = int(std::min(mParticleSet.mCapacity, unsigned(MAX_PARTICLES)));
  for (int j = 0; j < ringParticles && j < slots && !mParticleSet.mFreeList.empty(); ++j)
    _spawnRingParticle(origin, zone, baseDirection, j, ringParticles);
  const float rate = _draw(mParticlesPerSecondRange);
  mSpawnInterval = rate != 0.0f ? 1.0f / rate : 0.0f;
  // One event uses one unit, however many particles its ring has.
  if (mParticlesLeft > 0) --mParticlesLeft;
}

// What _spawnEvent does with no free slot, draws included so that the shared sequence moves on
// exactly as it would: only the spawn point and direction, which nothing would use, are left out.
void ParticleEmitter::_passSpawnEvents(int events) {
  // With zones and directions set this is 7 values per event. Ring draws are not counted, as with
  // no free slot _spawnEvent's ring loop does not run either.
  const int unusedDraws =
      (mZones.empty() ? 0 : kZoneDraws) + (mDirectionRanges.empty() ? 0 : kDirectionDraws);
  for (int i = 0; i < events && mParticlesLeft != 0; ++i) {
    for (int d = 0; d < unusedDraws; ++d) std::rand();
    // The rate is really drawn, not skipped, because the spawn interval depends on its value.
    const float rate = _draw(mParticlesPerSecondRange);
    mSpawnInterval = rate != 0.0f ? 1.0f / rate : 0.0f;
    if (mParticlesLeft > 0) --mParticlesLeft;
  }
}

// Returns the chosen zone, or null without zones, where the origin is the emitter's world
// position. The pointer refers into mZones and holds until that vector changes.
const ParticleEmitter::EmitterZone* ParticleEmitter::_spawnOrigin(Vector2& origin) {
  origin = getWorldPosition();
  if (mZones.empty()) return nullptr;
  const EmitterZone& zone = mZones[size_t(std::rand()) % mZones.size()];
  // The distance is drawn evenly along the radius, so points lie denser near the zone's centre.
  const float distance = zone.radius * _random01();
  const float angle = float(std::rand() % 10001) * kDiscAngleStep;
  const Vector2 disc = zone.position + Vector2(std::cos(angle), std::sin(angle)) * distance;
  // Centres the jitter: a rect width of 10 gives -5 to 5.
  const float jitterX = zone.rect.x * _random01() - zone.rect.x / 2;
  const float jitterY = zone.rect.y * _random01() - zone.rect.y / 2;
  const Vector2 scale = getWorldScale();
  origin += disc * scale + Vector2(jitterX, jitterY) * scale;
  return &zone;
}

void ParticleEmitter::_spawnRingParticle(const Vector2& origin, const EmitterZone* zone, float baseDirection,
                                         int j, int ringParticles) {
  // These draws, thirteen with the texture index, are made before a slot is requested, in an order
  // that fixes which value each property gets.
  const float speed = _draw(mUseScreenSpeed ? mScreenSpeedRange : mSpeedRange);
  const Vector2 size = _drawScaled(mSizeRange);
  const Vector2 growTo = _drawScaled(mGrowToSizeRange);
  const Vector2 startSize = _drawScaled(mStartSizeRange);
  const float mass = _draw(mMassRange);
  const float angle = _draw(mAngleRange);
  const float omega = _draw(mOmegaRange);
  const float lifetime = _draw(mLifeTimeRange);
  const float fadeTime = _draw(mFadeTimeRange);
  // Needs at least one texture, or the remainder would divide by zero; update checks this before
  // it spawns.
  const int textureIndex = std::rand() % int(mTextures.size());

  const float step = kTwoPi / float(ringParticles);
  // Spreads the ring evenly from the base direction: with four particles, j = 1 flies a quarter
  // turn further.
  const float phi = baseDirection + float(j) * step;
  Vector2 direction = transformVector(Vector2(std::cos(phi), std::sin(phi)));
  const float length = direction.length();
  // Removes the length that the node's transform gave the direction, so speed is not scaled. A
  // direction of almost no length is left as it is to avoid dividing by zero.
  if (length > 1e-8f) direction /= length;
  const Vector2 velocity = direction * speed;

  Vector2 position = origin;
  const float ringRadius = zone != nullptr ? zone->ringRadius : 0.0f;
  if (ringRadius > 0.0f) {
    if (ringParticles < 2) {
      // A lone particle is moved out along its own flight direction.
      position += direction * ringRadius;
    } else {
      // Places on the ring start at angle 0, not at the base direction: radius 10, four particles,
      // j = 1 and scale 1 give about (0, 10).
      const float around = float(j) * step;
      position += Vector2(ringRadius * std::cos(around), ringRadius * std::sin(around)) * getWorldScale();
    }
  }
  int index = -1;
  // The velocity is passed as the gap between previous and current position; the velocity argument
  // itself is a default vector.
  if (!mParticleSet.addParticle(mass, position, position - velocity, angle, size, Vector2(), Vector2(),
                                lifetime, omega, textureIndex, index))
    return;
  Particle& p = mParticleSet.mParticles[size_t(index)];
  // Must follow addParticle, whose spawnQuad has just set the user flag, end size and fade time to
  // its own values.
  p.mUserFlag = mGravityEnabled ? 1 : 0;
  p.mStartSize = startSize;
  p.mEndSize = growTo;
  p.mFadeTime = fadeTime;
  p.mApexStart = mApexTimeSpan.min;
  p.mApexEnd = mApexTimeSpan.max;
  p.mStartEase = mStartSizeEase ? 1 : 0;
  p.mEndEase = mEndSizeEase ? 1 : 0;
}

void ParticleEmitter::draw(SpriteBatch* batch) {
  mParticleSet.drawParticles(*batch, mTextures, Color::White, kDrawLayer);
}

}  // namespace Orvane
