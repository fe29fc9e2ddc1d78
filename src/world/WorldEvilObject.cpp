#include <cstdlib>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "world/objects/EvilObject.h"
#include "game/SharedConstants.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const int kEvilAgentActorId = 1006;
const char* const kEvilObjectName = "VROON_EVIL_OBJ";
const char* const kEvilColumns = "ID, Basename, ObjectName";

struct EvilRow {
  int id;
  std::string basename;
  // The text key of the object's shown name, which names its definition file as well: the content
  // keeps one name for both, so it is used as it stands and not looked up.
  std::string objectName;
};

// The names reach SQL only as bound values.
bool rowByBasename(const std::string& basename, EvilRow& row) {
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID, kEvilColumns, "EvilObjectInfo", "Basename=?", "",
                              Orvane::SQLBindings{Orvane::SQLValue(basename)});
  if (!it.next()) return false;
  row = {it.getIntAtIndex(0), it.getStringAtIndex(1), it.getStringAtIndex(2)};
  return true;
}

std::vector<EvilRow> unlockedRows() {
  std::vector<EvilRow> rows;
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID, kEvilColumns, "EvilObjectInfo", "Unlocked=1");
  while (it.next()) rows.push_back({it.getIntAtIndex(0), it.getStringAtIndex(1), it.getStringAtIndex(2)});
  return rows;
}

}  // namespace

bool World::_chooseEvilObjectRow(std::string& objectName, std::string& agentName) {
  EvilRow row;
  if (GameSettings::currentLevelIndex == 0 && GameSettings::currentLevelPackIndex == 0) {
    if (!rowByBasename("RADIO", row)) return false;
    agentName = "radio";
  } else if (!GameSettings::lastCollectedObjName.empty()) {
    const std::string collected = GameSettings::lastCollectedObjName;
    GameSettings::lastCollectedObjName.clear();
    if (!rowByBasename(collected, row)) return false;
    agentName = Orvane::StringHelper::toLower(collected);
  } else {
    const std::vector<EvilRow> rows = unlockedRows();
    if (rows.empty()) return false;
    const int n = int(rows.size());
    // The agent index is a row ID in every branch, so the redraw compares IDs too.
    const int previous = GameSettings::currentAgentIndex;
    int k = std::rand() % n;
    while (previous != -1 && n > 1 && rows[size_t(k)].id == previous) k = std::rand() % n;
    row = rows[size_t(k)];
    agentName = Orvane::StringHelper::toLower(row.basename);
  }
  GameSettings::currentAgentIndex = row.id;
  GameSettings::currentAgentName = agentName;
  objectName = row.objectName;
  return true;
}

void World::_createEvilObject() {
  for (InteractiveObject* object : mObjects) {
    if (object->mType != IOT_Portal) continue;
    mFirstPortalPos = object->getWorldPosition();
    break;
  }
  std::string objectName, agentName;
  if (!_chooseEvilObjectRow(objectName, agentName)) return;
  if (!mObjectReceiver)
    mObjectReceiver = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(this, &World::interactiveObjectLoaded));
  auto* evil =
      new EvilObject(mFirstPortalPos + ZC::VROON_EVIL_OBJ_OFFSET, 0, Orvane::Vector2(mCellSize, mCellSize));
  ++mPendingLoads;
  evil->setName(kEvilObjectName);
  evil->mWorld = this;
  mObjects.push_back(evil);
  mEvilObject = evil;
  // A definition that fails inside init takes the object out of the level, and mEvilObject with it.
  evil->init("/Zelvo/Objects/" + objectName + ".hs", Orvane::PropertyList(),
             Orvane::static_pointer_cast<Orvane::Callback>(mObjectReceiver));
  // The agent waits off screen until the portal door has closed.
  _placeEvilAgent(agentName);
}

void World::_placeEvilAgent(const std::string& agentName) {
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  Orvane::SkeletonActor* actor = characters->getSkeletonActorWithID(kEvilAgentActorId);
  if (!actor) {
    actor = characters->createSkeletonActorWithID(kEvilAgentActorId);
    if (!actor) return;
    actor->loadSkeletonWithAnimationDescriptions("EVILAGENTINPORTAL",
                                                 "/Zelvo/Skeletons/" + agentName + ".skeleton",
                                                 "/Zelvo/Animations/" + agentName + ".xml");
  }
  mEvilAgentActor = actor;
  characters->holdSkeletonActorWithID(kEvilAgentActorId, this);
  const float scale = agentName == "teddy_bear" ? 0.1f : 0.15f;
  actor->init(Orvane::Vector2(-100, -100), "GeneralLevel", Orvane::Vector2(scale, scale), false);
  actor->setAngle(0);
  actor->setColor(Orvane::Color(255, 255, 255, 255));
  actor->playAnimation(agentName + "_hover", 0, Orvane::APM_Loop, -1, false);
}

}  // namespace Zelvo
