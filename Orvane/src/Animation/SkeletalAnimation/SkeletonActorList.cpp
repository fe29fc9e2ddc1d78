// Reading an animation list: scenes, groups with their successors, animation entries with their
// scenes, groups and events, props and emitters.
#include <algorithm>

#include "Animation/Animation.h"
#include "Animation/SkeletalAnimation/Bone.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Sprite.h"
#include "IO/XMLDocument.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

namespace {

const int kMaskBits = 32;

bool isElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

bool attribute(xmlNode* element, const char* name, Property& out) {
  return XMLDocument::Iterator(element).getAttribute(name, out);
}

// The first element of that name anywhere in the document; null when there is none.
xmlNode* section(const XMLDocument& document, const char* name) {
  return document.getIteratorTo(name).mCurrentNode;
}

// The n-th named entry of a section: 1 << n, none from the 33rd on.
unsigned bitFor(int n) {
  // The first entry gets 1, the fourth 8. The test is needed because shifting a 32-bit value by 32
  // or more is undefined.
  return n < kMaskBits ? 1u << n : 0u;
}

// Splits at each bar and keeps empty words: "began|marker" gives two words, "a|" gives "a" and an
// empty one, and empty text gives a single empty word. After the last word, start is one past the
// size, which ends the loop.
std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t bar = text.find('|', start);
    const size_t end = bar == std::string::npos ? text.size() : bar;
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

struct EventWord {
  const char* word;
  AnimationEventType type;
};

// Words are compared in lower case. "marker" is not in this table because it also needs a number
// and a time, which _readEvents handles.
const EventWord kEventWords[] = {
    {"began", AET_Began},   {"pause", AET_Paused},      {"stopped", AET_Stopped},
    {"looped", AET_Looped}, {"finished", AET_Finished},
};

// The fallback stands in for a missing attribute, not for one whose text is no number.
int intOr(xmlNode* element, const char* name, int fallback) {
  Property value;
  return attribute(element, name, value) ? value.asInt() : fallback;
}

float floatOr(xmlNode* element, const char* name, float fallback) {
  Property value;
  return attribute(element, name, value) ? value.asFloat() : fallback;
}

// A group number wins over a file name when both are given. With neither, the action is still
// returned, holding its initial values.
SharedPtr<SkeletonActor::EventActionData> soundAction(xmlNode* element) {
  SkeletonActor::SoundActionData* action = new SkeletonActor::SoundActionData();
  Property value;
  if (attribute(element, "sound", value)) {
    action->soundGroupId = value.asInt();
    action->source = 0;
    action->soundSpecific = intOr(element, "soundSpecific", -1);
  } else if (attribute(element, "soundFile", value)) {
    action->soundFile = value.asString();
    action->source = 1;
    // Only the value 1 counts as true here, whereas most other switches in the list accept any
    // number but zero.
    action->isVO = intOr(element, "isVO", 0) == 1;
  }
  return SharedPtr<SkeletonActor::EventActionData>(action);
}

// Without a prop name there is nothing to act on, and null is returned. The flags record which of
// animation, visibility and layer the file really gave, so that an initial value is not taken for
// a wish to change the prop.
SharedPtr<SkeletonActor::EventActionData> propAction(xmlNode* element) {
  Property value;
  if (!attribute(element, "propName", value)) return SharedPtr<SkeletonActor::EventActionData>();
  SkeletonActor::PropActionData* action = new SkeletonActor::PropActionData();
  // Cut as the prop's own name is, so that an action still finds a prop with a long name.
  action->propName = value.asString().substr(0, PCSNode::NODE_NAME_LENGTH - 1);
  if (attribute(element, "animationName", value)) {
    action->animationName = value.asString();
    action->flags |= SkeletonActor::PF_Animation;
  }
  if (attribute(element, "playbackMode", value)) {
    action->playbackMode = SpriteAnimation::_parsePlaybackMode(value.asString());
    // The loop count is read only along with a playback mode; without one it keeps its initial
    // value.
    action->numLoops = int16_t(intOr(element, "numLoops", action->numLoops));
  }
  action->playOffset = floatOr(element, "playOffset", action->playOffset);
  if (attribute(element, "visible", value)) {
    action->visible = value.asInt() != 0;
    action->flags |= SkeletonActor::PF_Visibility;
  }
  if (attribute(element, "relativeLayer", value)) {
    action->relativeLayer = int16_t(value.asInt());
    action->flags |= SkeletonActor::PF_RelativeLayer;
  }
  return SharedPtr<SkeletonActor::EventActionData>(action);
}

// Null without an animation name. Cross-fading is on unless the file turns it off, while
// isSpecific is off unless the file turns it on.
SharedPtr<SkeletonActor::EventActionData> animationAction(xmlNode* element) {
  Property value;
  if (!attribute(element, "animation", value)) return SharedPtr<SkeletonActor::EventActionData>();
  SkeletonActor::AnimationActionData* action = new SkeletonActor::AnimationActionData();
  action->animation = value.asString();
  action->isSpecific = intOr(element, "isSpecific", 0) != 0;
  action->crossFade = intOr(element, "crossFade", 1) != 0;
  action->loops = intOr(element, "loops", 0);
  action->playOffset = floatOr(element, "playOffset", 0.0f);
  return SharedPtr<SkeletonActor::EventActionData>(action);
}

// Null without an index. An emitter action that does not say active switches to inactive.
SharedPtr<SkeletonActor::EventActionData> emitterAction(xmlNode* element) {
  Property value;
  if (!attribute(element, "emitterIndex", value)) return SharedPtr<SkeletonActor::EventActionData>();
  SkeletonActor::EmitterActionData* action = new SkeletonActor::EmitterActionData();
  action->emitterIndex = value.asInt();
  action->active = intOr(element, "active", 0) != 0;
  action->numParticles = intOr(element, "numParticles", -2);
  return SharedPtr<SkeletonActor::EventActionData>(action);
}

// The action an element of an event stands for; null for elements that make none.
SharedPtr<SkeletonActor::EventActionData> actionFrom(xmlNode* element) {
  if (isElement(element, "SoundAction")) return soundAction(element);
  if (isElement(element, "PropAction")) return propAction(element);
  if (isElement(element, "AnimationAction")) return animationAction(element);
  if (isElement(element, "EmitterAction")) return emitterAction(element);
  return SharedPtr<SkeletonActor::EventActionData>();
}

}  // namespace

// The order matters: animation entries turn scene and group names into bits, and props do the same
// with scenes, so both tables must be filled first.
void SkeletonActor::_readList(const XMLDocument& document) {
  _readScenes(document);
  _readGroups(document);
  _readAnimations(document);
  _readProps(document);
  _readEmitters(document);
}

// Numbers the named elements in file order: three scenes get 1, 2 and 4. Elements without a name
// use up no bit, and a repeated name keeps the later one.
void SkeletonActor::_readScenes(const XMLDocument& document) {
  xmlNode* scenes = section(document, "Scenes");
  if (scenes == nullptr) return;
  int n = 0;
  Property name;
  for (xmlNode* child = scenes->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || !attribute(child, "name", name)) continue;
    mSceneBits[name.asString()] = bitFor(n++);
  }
}

void SkeletonActor::_readGroups(const XMLDocument& document) {
  xmlNode* groups = section(document, "Groups");
  if (groups == nullptr) return;
  // Successors wait here with the bit of the group they follow, and their targets still as names.
  std::vector<std::pair<unsigned, AnimationGroupDataAux> > successors;
  int n = 0;
  Property name;
  for (xmlNode* child = groups->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || !attribute(child, "name", name)) continue;
    // The name none, in any case of letters, stands for no group: it maps to 0 and uses up no bit.
    // A list of none, idle, walk gives 0, 1 and 2.
    if (StringHelper::toLower(name.asString()) == "none") {
      mGroupBits[name.asString()] = 0;
      continue;
    }
    const unsigned bit = bitFor(n++);
    mGroupBits[name.asString()] = bit;
    // Makes an empty member list, so that a group no animation joins is still present.
    mGroupMembers[bit];
    for (xmlNode* next = child->children; next != nullptr; next = next->next) {
      if (!isElement(next, "NextAnimationGroup")) continue;
      Property target;
      attribute(next, "name", target);
      // Left out, the attributes mean no loops, a probability of 1 and a cross-fade.
      const AnimationGroupDataAux aux = {target.asString(), intOr(next, "loops", 0),
                                         intOr(next, "probability", 1), intOr(next, "crossFade", 1) != 0};
      successors.push_back(std::make_pair(bit, aux));
    }
  }
  // Resolved once every group is known, so that a successor may name a later group.
  for (const auto& successor : successors) {
    std::map<std::string, unsigned>::const_iterator target =
        mGroupBits.find(successor.second.targetGroupName);
    // A successor naming a group the list does not define is dropped; the other successors stay.
    if (target == mGroupBits.end()) continue;
    const AnimationGroupData data = {target->second, successor.second.loops, successor.second.probability,
                                     successor.second.crossFade};
    mNextGroups[successor.first].push_back(data);
  }
}

void SkeletonActor::_readAnimations(const XMLDocument& document) {
  xmlNode* animations = section(document, "Animations");
  if (animations == nullptr) return;
  for (xmlNode* child = animations->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) _readAnimationEntry(child);
  }
}

// An unknown group gives 0, the same as none.
unsigned SkeletonActor::_groupBit(const std::string& group) const {
  std::map<std::string, unsigned>::const_iterator found = mGroupBits.find(group);
  return found == mGroupBits.end() ? 0u : found->second;
}

// Adds one animation to the tables. An entry lacking either its own name or its armature's is
// skipped before anything is stored, which keeps the two name lists the same length.
void SkeletonActor::_readAnimationEntry(xmlNode* element) {
  Property name, armature, value;
  if (!attribute(element, "name", name) || !attribute(element, "armatureName", armature)) return;
  const std::string entry = name.asString();
  // Taken before the push, so it is the position the name is about to get. With a repeated name,
  // the index and the data are those of the later entry, while the earlier one keeps its slot in
  // the lists.
  mIndexByName[entry] = int(mAnimationNames.size());
  mAnimationNames.push_back(entry);
  mArmatureNames.push_back(armature.asString());
  AnimationData data;
  if (attribute(element, "canCrossFade", value)) data.canCrossFade = value.asInt() == 1;
  for (xmlNode* child = element->children; child != nullptr; child = child->next) {
    if (isElement(child, "Scenes")) {
      bool first = true;
      for (xmlNode* scene = child->children; scene != nullptr; scene = scene->next) {
        if (scene->type != XML_ELEMENT_NODE || !attribute(scene, "name", value)) continue;
        std::map<std::string, unsigned>::const_iterator bit = mSceneBits.find(value.asString());
        const unsigned sceneBit = bit == mSceneBits.end() ? 0u : bit->second;
        // The first scene listed replaces the mask the data starts with, and later ones are added:
        // bits 1 and 4 give 5. An entry that lists no scene keeps the starting mask. An unknown
        // scene adds nothing, but as the first it still replaces.
        data.sceneMask = first ? sceneBit : (data.sceneMask | sceneBit);
        first = false;
      }
    } else if (isElement(child, "Groups")) {
      for (xmlNode* group = child->children; group != nullptr; group = group->next) {
        if (group->type != XML_ELEMENT_NODE || !attribute(group, "name", value)) continue;
        const unsigned bit = _groupBit(value.asString());
        data.groupMask |= bit;
        // An animation may join several groups and is listed under each. Those in none or in an
        // unknown group are collected under key 0.
        mGroupMembers[bit].push_back(entry);
      }
    } else if (isElement(child, "Events")) {
      _readEvents(child, armature.asString(), data);
    }
  }
  // Stored in one go after scenes, groups and events have all been read into the local copy.
  mAnimationData[entry] = data;
}

// Sorts the actions of each event into lists by event type, and puts the time markers on the
// armature's animation. Without a skeleton, or without that animation in it, the actions are still
// read and numbered but no marker is set.
void SkeletonActor::_readEvents(xmlNode* eventsElement, const std::string& armatureName,
                                AnimationData& data) {
  Animation* armature =
      mSkeleton != nullptr ? mSkeleton->getAnimationManager()->getAnimation(armatureName) : nullptr;
  int markers = 0;
  bool markersAdded = false;
  Property type;
  for (xmlNode* event = eventsElement->children; event != nullptr; event = event->next) {
    if (event->type != XML_ELEMENT_NODE || !attribute(event, "type", type)) continue;
    // The actions are shared, not copied: an event of type "began|finished" puts the same objects
    // into both lists.
    ActionList actions;
    for (xmlNode* child = event->children; child != nullptr; child = child->next) {
      const SharedPtr<EventActionData> action = actionFrom(child);
      if (action) actions.push_back(action);
    }
    for (const std::string& raw : splitWords(type.asString())) {
      const std::string word = StringHelper::toLower(raw);
      for (const EventWord& known : kEventWords) {
        if (word != known.word) continue;
        // Appended, so several events of the same type add up in file order.
        ActionList& list = data.events[known.type];
        list.insert(list.end(), actions.begin(), actions.end());
      }
      if (word != "marker") continue;
      // Numbers count from 0 within one animation entry and tie a marker to its actions. An event
      // without a time uses up a number too, so numbers follow the file and not the markers
      // actually set.
      const int m = markers++;
      const float time = floatOr(event, "time", -1.0f);
      // The value -1 means that no time was given, so a marker cannot be placed at exactly that
      // time.
      if (time != -1.0f && armature != nullptr) armature->addMarker(time, m);
      for (const SharedPtr<EventActionData>& action : actions) action->markerIndex = int16_t(m);
      ActionList& list = data.events[AET_Marker];
      list.insert(list.end(), actions.begin(), actions.end());
      markersAdded = true;
    }
  }
  if (markersAdded) {
    ActionList& list = data.events[AET_Marker];
    // Brings the actions into ascending marker order. The sort is stable, so actions of one marker
    // keep the order they have in the file.
    std::stable_sort(list.begin(), list.end(), &SkeletonActor::eventActionPtrPredicate);
  }
}

bool SkeletonActor::eventActionPtrPredicate(SharedPtr<EventActionData> a, SharedPtr<EventActionData> b) {
  // Strictly less, as the sort requires: two actions of the same marker must compare as equal.
  return a->markerIndex < b->markerIndex;
}

void SkeletonActor::_readProps(const XMLDocument& document) {
  xmlNode* props = section(document, "Props");
  if (props == nullptr) return;
  int number = 0;
  for (xmlNode* child = props->children; child != nullptr; child = child->next) {
    // Each Prop element counts, named or skipped, so the third one gets the name prop2 if it has
    // none of its own.
    if (isElement(child, "Prop")) _readProp(child, number++);
  }
}

// Builds a prop in one of three ways: hung on the skeleton or one of its bones, bound to scenes,
// or standing beside the character. The type words may be combined. A prop without a sprite path
// is left out.
void SkeletonActor::_readProp(xmlNode* element, int number) {
  Property spritePath, value;
  if (!attribute(element, "sprite", spritePath)) return;
  // A node's name has a fixed room; a longer one in the file is cut to fit.
  const std::string name =
      (attribute(element, "name", value) ? value.asString() : "prop" + std::to_string(number))
          .substr(0, PCSNode::NODE_NAME_LENGTH - 1);
  int typeBits = 0;
  if (attribute(element, "type", value)) {
    for (const std::string& word : splitWords(value.asString())) {
      if (word == "skeleton") typeBits |= PT_Skeleton;
      if (word == "scene") typeBits |= PT_Scene;
    }
  }
  // Stays null without a skeleton, even for a skeleton prop; the sprite then has no parent.
  Node* carrier = nullptr;
  if ((typeBits & PT_Skeleton) && mSkeleton != nullptr) {
    carrier = mSkeleton;
    if (attribute(element, "bone", value)) {
      carrier = mSkeleton->getBone(value.asString());
      if (carrier == nullptr) {
        Logger::printf("Orvane", Logger::ERROR, "animation list: prop '%s' names the missing bone '%s'\n",
                       name.c_str(), value.asString().c_str());
        // Nothing has been created yet, so leaving here needs no cleaning up. Other props are
        // still read.
        return;
      }
    }
  }
  // A scale from the file has its y turned, so (2, 3) becomes (2, -3). Without the attribute the
  // scale is a plain (1, 1), not turned.
  const Vector2 scale = attribute(element, "relativeScale", value)
                            ? Vector2(value.asVector2().x, -value.asVector2().y)
                            : Vector2(1, 1);
  Sprite* sprite = new Sprite(name, Vector2(0, 0), floatOr(element, "relativeAngle", 0.0f), scale, 0);
  sprite->loadFromXML(spritePath.asString(), SharedPtr<Callback>());
  if (attribute(element, "visible", value)) sprite->setVisible(value.asInt() != 0);
  // The scene mask starts at 0, and init picks no such prop for drawing; bits come in below, for
  // scene props only.
  Prop* prop = new Prop{sprite, typeBits, 0u, intOr(element, "relativeLayer", 0), std::string()};
  if (attribute(element, "startAnimation", value)) prop->startAnimation = value.asString();
  if (carrier != nullptr) carrier->addChild(sprite);
  if ((typeBits & PT_Scene) && attribute(element, "scenes", value)) {
    for (const std::string& scene : splitWords(value.asString())) {
      std::map<std::string, unsigned>::const_iterator bit = mSceneBits.find(scene);
      // Unknown scene names are passed over. Several names combine, so scenes with the bits 1 and
      // 4 give a mask of 5.
      if (bit != mSceneBits.end()) prop->sceneMask |= bit->second;
    }
  }
  // For a prop on a carrier this is relative to it. Beside the character it is scaled and shifted:
  // (10, 0) with a skeleton at (100, 50) and a scale of 2 in both directions gives (120, 50).
  Vector2 position = attribute(element, "relativePos", value) ? value.asVector2() : Vector2(0, 0);
  // Beside the character: placed once, where the skeleton stands now.
  if (!(typeBits & (PT_Skeleton | PT_Scene)) && mSkeleton != nullptr)
    position = mSkeleton->getWorldPosition() + mSkeleton->getWorldScale() * position;
  sprite->setLocalPosition(position);
  std::map<std::string, Prop*>::iterator existing = mProps.find(name);
  if (existing != mProps.end()) {
    // A later prop of the same name replaces the earlier one. The borrowed pointer in mSceneProps
    // goes first, or it would point to a deleted prop.
    mSceneProps.erase(name);
    _deleteProp(existing->second);
  }
  mProps[name] = prop;
}

// Creates the emitters in file order and fills in their zones. An Emitter element without a path
// is skipped.
void SkeletonActor::_readEmitters(const XMLDocument& document) {
  xmlNode* emitters = section(document, "Emitters");
  if (emitters == nullptr) return;
  Property path, value;
  for (xmlNode* child = emitters->children; child != nullptr; child = child->next) {
    if (!isElement(child, "Emitter") || !attribute(child, "path", path)) continue;
    ParticleEmitter* emitter = new ParticleEmitter(0);
    emitter->loadFromXML(path.asString(), SharedPtr<Callback>());
    Node* carrier = nullptr;
    // The base node may be a bone or a sprite. Without a skeleton, or with an unknown name, the
    // emitter has no parent but is still kept, updated and drawn.
    if (mSkeleton != nullptr && attribute(child, "baseNode", value))
      carrier = mSkeleton->getNode(value.asString());
    if (carrier != nullptr) carrier->addChild(emitter);
    for (xmlNode* zoneElement = child->children; zoneElement != nullptr; zoneElement = zoneElement->next) {
      if (!isElement(zoneElement, "EmitterZone") || !attribute(zoneElement, "position", value)) continue;
      ParticleEmitter::EmitterZone zone;
      zone.position = value.asVector2();
      zone.radius = floatOr(zoneElement, "radius", 0.0f);
      // Without the attribute, rect keeps the value a new zone starts with.
      if (attribute(zoneElement, "rect", value)) zone.rect = value.asVector2();
      zone.ringParticles = intOr(zoneElement, "ringparticles", 1);
      zone.ringRadius = floatOr(zoneElement, "ringradius", 0.0f);
      emitter->addZone(zone);
    }
    // The actor owns the emitter even when a bone carries it, and deletes it in
    // _clearPropsAndEmitters.
    mEmitters.push_back(emitter);
  }
}

}  // namespace Orvane
