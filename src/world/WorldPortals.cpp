/*
 * Names, loads and lists the doors that portals hand over, then ties the level's kept parts to the
 * first of them. It also sets the storyline's character at the first portal, runs the cues of the
 * closing door, and stamps an object's shape into the material grid. The portal position stored
 * while placing characters is reused by the later door cues. Sprite and smoke lookups all go
 * through one search for the first door, so they agree on which door they mean and cope with a
 * level that has none.
 */
#include <algorithm>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "settings/GameSettings.h"
#include "Graphics/Sprite.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/PlatformManager.h"
#include "world/objects/Door.h"
#include "world/objects/EvilObject.h"
#include "world/objects/Generator.h"
#include "world/objects/Portal.h"
#include "world/objects/Spout.h"
#include "Sound/SoundManager.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const char* const kDoorFile = "/Zelvo/Objects/door.hs";
const char* const kVroonDoorFile = "/Zelvo/Objects/door_vroon.hs";
const char* const kFirstDoor = "PORTAL_DOOR_0";
const int kHeroActorId = 0;
const int kVroonActorId = 1001;
// The stamp keeps a shell this many cells thick inside the portal's box.
const int kStampShell = 4;
const int kPortalSmokeParticles = 60;

}  // namespace

// Within one portal the doors are handled last to first; the numbers run on over all portals.
void World::_adoptPortalDoors(Portal* portal) {
  // One receiver is made on first need and shared by every later load.
  if (!mObjectReceiver)
    mObjectReceiver = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(this, &World::interactiveObjectLoaded));
  const std::vector<Door*> doors = portal->takeDoorsToAdopt();
  const int base = mPortalDoorCount;
  // The count moves on before any door loads, so numbers stay unique. With a first portal of 2
  // doors and a second of 3, the second gets base 2 and its doors are named 4, 3, 2 in that order.
  mPortalDoorCount += int(doors.size());
  const std::string file = mGoalPreset == "Vroon" ? kVroonDoorFile : kDoorFile;
  for (size_t i = doors.size(); i-- > 0;) {
    Door* door = doors[i];
    door->setName("PORTAL_DOOR_" + Orvane::StringHelper::intToStr(base + int(i)));
    door->mWorld = this;
    mObjects.push_back(door);
    // Counted before init, because a local file can report back inside that call and the report
    // takes one pending load off.
    ++mPendingLoads;
    // In the list before its file is asked for, so that a failure takes it out of every list.
    door->init(file, Orvane::PropertyList(), Orvane::static_pointer_cast<Orvane::Callback>(mObjectReceiver));
    // A door that failed inside init is set aside to be freed, so it must not be linked to parts.
    if (std::find(mFailedObjects.begin(), mFailedObjects.end(), door) != mFailedObjects.end()) continue;
    // Only a door adopted after the meta file finds parts kept already.
    if (base + int(i) == 0) _linkPortalParts(door);
  }
}

// Without a door given, the door of that name in the level.
void World::_linkPortalParts(Door* door) {
  // A given door skips this loop; otherwise it stops at the first match. With neither, the parts
  // stay kept for a later call.
  for (size_t i = 0; !door && i < mObjects.size(); ++i)
    if (mObjects[i]->mType == IOT_Door && std::string(mObjects[i]->getName()) == kFirstDoor)
      door = static_cast<Door*>(mObjects[i]);
  if (!door) return;
  // Name and type must both match, since the casts rely on the type. A generator is kept under the
  // first door's own name, not one of its own.
  for (const auto& part : mPortalParts) {
    InteractiveObject* object = part.second;
    if (part.first == "PORTAL_FIREWALL" && object->mType == IOT_FireWall) door->addFireWall(object);
    if (part.first == "PORTAL_SPOUT" && object->mType == IOT_Spout)
      door->addSpout(static_cast<Spout*>(object));
    if (part.first == kFirstDoor && object->mType == IOT_Generator)
      door->addGenerator(static_cast<Generator*>(object));
  }
}

void World::_placeCharacters() {
  if (mPortals.empty()) return;
  // Stored even for a bonus level, which gets no character: the actor placement and the evil
  // agent's arrival both offset from it.
  mFirstPortalPos = mPortals[0]->getWorldPosition();
  if (mIsBonusLevel) return;
  if (mEditorMode) {
    // Textures nothing holds go before the characters load.
    Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
    // The warning is let through for this one call, then ignored again whatever the flag was
    // before.
    textures->ignoreMemoryWarning = false;
    textures->memoryWarning(true);
    textures->ignoreMemoryWarning = true;
  }
  if (GameSettings::currentStoryline == ZC::SL_VROON) {
    mVroonActor = _character(kVroonActorId, "VROON", "/Zelvo/Skeletons/Vroon_IAP.skeleton",
                             "/Zelvo/Animations/Vroon_IAP.xml", ZC::VROON_OFFSET, 0.112f);
    if (mVroonActor) Orvane::CharacterManager::getInstancePtr()->holdSkeletonActorWithID(kVroonActorId, this);
  } else if (GameSettings::currentStoryline == ZC::SL_ZELVO) {
    mHeroActor = _character(kHeroActorId, "ZELVO", "/Zelvo/Skeletons/KIV_InGame.skeleton",
                            "/Zelvo/Animations/KIV_InGame.xml", ZC::MUDLO_OFFSET, 0.1f);
  }
  // In any other storyline neither actor is set here, so there may be nobody to animate.
  Orvane::SkeletonActor* idle = mHeroActor ? mHeroActor : mVroonActor;
  if (idle) idle->playAnimationFromGroup("Idle", Orvane::APM_PlayOnce, 1, false);
}

// An actor already registered under the id is reused without loading its skeleton again, but its
// position, scale, angle and colour are set afresh either way. Returns null when the actor can't
// be created.
Orvane::SkeletonActor* World::_character(int id, const char* name, const char* skeleton,
                                         const char* animations, const Orvane::Vector2& offset, float scale) {
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  Orvane::SkeletonActor* actor = characters->getSkeletonActorWithID(id);
  if (!actor) {
    actor = characters->createSkeletonActorWithID(id);
    if (!actor) return nullptr;
    actor->loadSkeletonWithAnimationDescriptions(name, skeleton, animations);
  }
  const bool firstLevel = GameSettings::currentLevelIndex == 0 && GameSettings::currentLevelPackIndex == 0;
  actor->init(mFirstPortalPos + offset, firstLevel ? "FirstLevel" : "GeneralLevel",
              Orvane::Vector2(scale, scale), false);
  actor->setAngle(0);
  actor->setColor(Orvane::Color(255, 255, 255, 255));
  return actor;
}

// Portals without doors are passed over, so this door may belong to a later portal than the one
// that gave mFirstPortalPos.
Door* World::_firstPortalDoor() const {
  for (const Portal* portal : mPortals)
    if (!portal->mDoors.empty()) return portal->mDoors[0];
  return nullptr;
}

Orvane::Sprite* World::getPortalDoorSprite() const {
  const Door* door = _firstPortalDoor();
  return door ? door->getDoorSprite() : nullptr;
}

Orvane::Sprite* World::getPurpleSmokeSprite() const {
  const Door* door = _firstPortalDoor();
  return door ? door->getPurpleSmokeSprite() : nullptr;
}

// Gives the origin when no portal has a door.
Orvane::Vector2 World::showSmoke() const {
  const Door* door = _firstPortalDoor();
  return door ? door->getSmokeEmitterPos() : Orvane::Vector2(0, 0);
}

// The villain's door closing: the markers of its "CLOSED" animation cue the villain's win, the
// evil agent's arrival with the purple smoke, and the portal's smoke burst with its sounds.
void World::_portalDoorAnimCallback(void* data) {
  const auto* event = static_cast<const Orvane::Sprite::SpriteEventCallbackParameters*>(data);
  Orvane::Sprite* door = getPortalDoorSprite();
  if (!door || event->event != Orvane::SpriteAnimation::EVENT_MARKER) return;
  const Orvane::SharedPtr<Orvane::SpriteAnimation>& current = door->getCurrentAnimation();
  // Marker numbers count only within this animation; the same value from another one is ignored.
  if (!current || current->getName() != "CLOSED") return;
  Orvane::SoundManager* sounds = Orvane::SoundManager::getInstancePtr();
  switch (event->value) {
    case 499:
      if (mVroonActor) mVroonActor->playAnimationFromGroup("Win", Orvane::APM_PlayOnce, 1, false);
      break;
    case 500:
      if (mEvilObject) mEvilObject->transformToEvil();
      if (mEvilAgentActor) mEvilAgentActor->setPosition(mFirstPortalPos + ZC::VROON_EVIL_OBJ_OFFSET);
      if (Orvane::Sprite* smoke = getPurpleSmokeSprite()) {
        smoke->setVisible(true);
        smoke->playAnimation("DEFAULT");
      }
      break;
    case 501: {
      sounds->playSoundFromGroup(501, 1.0f, 1.0f);
      if (!mPortalEmitter) break;
      const bool tablet = (Orvane::PlatformManager::getInstancePtr()->mDeviceType &
                           Orvane::PlatformManager::kDeviceTablet) != 0;
      Orvane::ParticleEmitter::EmitterZone zone;
      zone.rect = tablet ? Orvane::Vector2(1.8f, 3.5f) : Orvane::Vector2(7.0f, 14.0f);
      mPortalEmitter->addZone(zone);
      mPortalEmitter->setLocalPosition(showSmoke());
      // Added to what is left rather than set, so a burst still running with 20 particles goes on
      // with 80.
      mPortalEmitter->setParticlesLeft(mPortalEmitter->getParticlesLeft() + kPortalSmokeParticles);
      mPortalEmitter->setActive(true);
      break;
    }
    case 502:
      sounds->playSoundFromGroup(502, 1.0f, 1.0f);
      break;
    default:
      break;
  }
}

// Cells of the box from its bottom row up, each row left to right.
void World::_fillMaterialGridUsingObjectShape(InteractiveObject* object, ZC::MaterialType m, bool overwrite) {
  if (!mGrid || !mCells || !object || !object->mAABB.valid) return;
  const Orvane::AABB& box = object->mAABB;
  const GridCell a = mGrid->getCellForPos(box.min), b = mGrid->getCellForPos(box.max);
  // The box's lower corner need not have the lower row number, so the bounds are sorted; y1 is the
  // bottom row.
  const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y),
            y1 = std::max(a.y, b.y);
  for (int y = y1; y >= y0; --y) {
    for (int x = x0; x <= x1; ++x) {
      const GridCell cell(x, y);
      MaterialInfo& info = _cell(cell);
      int shape = -1;
      // The shape test runs only for cells that may be written: empty ones, or all with overwrite.
      if ((info.material == ZC::MT_EMPTY || overwrite) && object->contains(mGrid->getCellPos(cell), shape)) {
        info.material = uint8_t(m);
        info.burnAmount = 0;
        // Dots are kept by cell apart from the grid, so those of the replaced material must go
        // too.
        mAlgaeDots.erase(cell);
        mCoalDots.erase(cell);
        _flagCellForRedraw(cell);
      }
      // Hollows the core whether or not the cell was just filled, and regardless of overwrite. For
      // columns 10 to 20, those from 14 to 16 are cleared, given rows deep enough; a box under
      // nine cells in either direction stays solid.
      if (x - x0 >= kStampShell && x1 - x >= kStampShell && y - y0 >= kStampShell && y1 - y >= kStampShell)
        _clearCell(cell);
    }
  }
}

}  // namespace Zelvo
