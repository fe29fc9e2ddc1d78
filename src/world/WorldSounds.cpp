/*
 * Asks the sound manager for the world's long-lived sounds, files them as they arrive, and plays
 * or stops them. One request table drives it all: it gives the order of asking, the receiver for
 * each group, and the size and slot order of the vectors. _requestSounds binds the receivers,
 * sizes the slots and then asks; the callbacks put each instance in the slot of its group id.
 * Until then a slot is null, so playback checks for that.
 */
#include "world/World.h"

#include "world/objects/InteractiveObject.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

// A row links a sound group to the callback that receives it.
struct SoundRequest {
  int group;
  World::SoundReceiver receiver;
};

// The order the sound manager is asked in. A receiver's slots follow its requests: spout loops
// by fluid, fan loops by kind, beam loops by beam kind.
const SoundRequest kSoundRequests[] = {
    {1, World::SR_Other},   {70, World::SR_Spout},   {71, World::SR_Spout},   {72, World::SR_Spout},
    {73, World::SR_Spout},  {74, World::SR_Spout},   {75, World::SR_Spout},   {113, World::SR_Other},
    {250, World::SR_Fan},   {260, World::SR_Fan},    {261, World::SR_Other},  {320, World::SR_Laser},
    {321, World::SR_Laser}, {322, World::SR_Laser},  {323, World::SR_Laser},  {324, World::SR_Laser},
    {640, World::SR_Other}, {3010, World::SR_Other}, {3011, World::SR_Other}, {3012, World::SR_Other},
    {710, World::SR_Other},
};

// The position of group among the requests of receiver; -1 when it has none there.
int soundSlot(World::SoundReceiver receiver, int group) {
  // Counts just the rows of the same receiver, so rows of others in between do not matter: group
  // 72 is spout slot 2, and group 260 is fan slot 1.
  int slot = 0;
  for (const SoundRequest& request : kSoundRequests) {
    if (request.receiver != receiver) continue;
    if (request.group == group) return slot;
    ++slot;
  }
  return -1;
}

// With the table above this gives six spout, two fan and five laser slots; a new row enlarges its
// vector without further change.
int soundSlotCount(World::SoundReceiver receiver) {
  int count = 0;
  for (const SoundRequest& request : kSoundRequests) count += request.receiver == receiver ? 1 : 0;
  return count;
}

// By group, not by arrival, so a late or missing sound cannot shift the others.
void storeInSlot(std::vector<Orvane::SharedPtr<Orvane::SoundEffectInstance> >& slots,
                 World::SoundReceiver receiver, void* data) {
  const auto* got = static_cast<Orvane::SoundManager::GroupSoundLoadedParameters*>(data);
  const int slot = soundSlot(receiver, got->groupId);
  // A group the table does not list for this receiver, or a vector not yet sized, drops the sound
  // instead of writing out of range.
  if (slot < 0 || size_t(slot) >= slots.size()) return;
  slots[size_t(slot)] = got->instance;
}

}  // namespace

void World::_requestSounds() {
  // Must come before the requests, which hand these receivers to the sound manager.
  _bindSoundReceivers();
  // Sized before asking: a sound already in memory arrives inside the request.
  _sizeSoundSlots();
  Orvane::SoundManager* sounds = Orvane::SoundManager::getInstancePtr();
  const Orvane::PropertyList options;
  for (const SoundRequest& request : kSoundRequests) {
    const Orvane::SharedPtr<Orvane::Callback> receiver =
        Orvane::static_pointer_cast<Orvane::Callback>(mSoundReceivers[request.receiver]);
    // A negative result is logged and the loop goes on, so one missing group does not cost the
    // level its other sounds.
    if (sounds->newSoundFromGroup(request.group, receiver, options) < 0)
      Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "no sound in group %d; its slot stays empty\n",
                             request.group);
  }
}

void World::_bindSoundReceivers() {
  // Indexed by receiver value, so the methods must stand in the order of the SoundReceiver enum; a
  // swap would file sounds in the wrong vector.
  const Orvane::MemberCallback<World>::Method methods[NUM_SOUND_RECEIVERS] = {
      &World::_gotOtherSE, &World::_gotSpoutSE, &World::_gotFanSE, &World::_gotLaserSE};
  for (int r = 0; r < NUM_SOUND_RECEIVERS; ++r)
    mSoundReceivers[r] = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(this, methods[r]));
}

// The state vectors take their length from the sound vectors, so one index serves both. Calling it
// again empties slots already filled.
void World::_sizeSoundSlots() {
  const Orvane::SharedPtr<Orvane::SoundEffectInstance> none;
  mSpoutSounds.assign(size_t(soundSlotCount(SR_Spout)), none);
  mSpoutSoundVolumes.assign(mSpoutSounds.size(), 0.0f);
  mFanSounds.assign(size_t(soundSlotCount(SR_Fan)), none);
  mFanSoundStates.assign(mFanSounds.size(), -1.0f);
  mFanSoundFlags.assign(mFanSounds.size(), 0);
  mLaserSounds.assign(size_t(soundSlotCount(SR_Laser)), none);
  mLaserSoundFlags.assign(mLaserSounds.size(), 0);
}

// The receivers were built with a plain pointer to this world, so they are unbound before it goes
// away. The null check allows a call before anything was bound.
void World::_unbindSoundReceivers() {
  for (int r = 0; r < NUM_SOUND_RECEIVERS; ++r)
    if (mSoundReceivers[r]) mSoundReceivers[r]->unbind();
}

// A new SR_Other row in the table also needs a case here; otherwise null comes back and
// _gotOtherSE drops the sound.
Orvane::SharedPtr<Orvane::SoundEffectInstance>* World::_otherSoundSlot(int group) {
  switch (group) {
    case 1:
      return &mSound1;
    case 113:
      return &mSwitchSound;
    case 261:
      return &mSpoutVacuumSound;
    case 640:
      return &mSound640;
    case 710:
      return &mSound710;
    case 3010:
    case 3011:
    case 3012:
      // Group 3011, for example, lands at index 1.
      return &mSuccessSounds[group - 3010];
  }
  return nullptr;
}

void World::_gotOtherSE(void* data) {
  const auto* got = static_cast<Orvane::SoundManager::GroupSoundLoadedParameters*>(data);
  Orvane::SharedPtr<Orvane::SoundEffectInstance>* slot = _otherSoundSlot(got->groupId);
  if (slot) *slot = got->instance;
}

void World::_gotSpoutSE(void* data) {
  storeInSlot(mSpoutSounds, SR_Spout, data);
}

void World::_gotFanSE(void* data) {
  storeInSlot(mFanSounds, SR_Fan, data);
}

void World::_gotLaserSE(void* data) {
  storeInSlot(mLaserSounds, SR_Laser, data);
}

}  // namespace Zelvo

namespace Zelvo {

void World::_playOnce(int group) {
  Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
}

// Does nothing until all three jingles have loaded, or while one of them is playing, so they never
// overlap. Kinds 0 and 1 share the first jingle, 2 and 3 take the next two, and other kinds are
// silent.
void World::playSuccessSE(int kind) {
  for (const Orvane::SharedPtr<Orvane::SoundEffectInstance>& jingle : mSuccessSounds)
    if (!jingle || jingle->getState() == Orvane::SoundEffectInstance::SES_Playing) return;
  int pick = -1;
  if (kind == 0 || kind == 1) pick = 0;
  if (kind == 2) pick = 1;
  if (kind == 3) pick = 2;
  if (pick < 0) return;
  // Not null here: the loop above returned if a jingle was missing.
  const Orvane::SharedPtr<Orvane::SoundEffectInstance>& jingle = mSuccessSounds[pick];
  const int state = jingle->getState();
  if (state == Orvane::SoundEffectInstance::SES_Stopped)
    jingle->play(1.0f);
  else if (state == Orvane::SoundEffectInstance::SES_Paused)
    jingle->resume();
}

void World::stopSounds() {
  const auto stop = [](const Orvane::SharedPtr<Orvane::SoundEffectInstance>& sound) {
    if (sound) sound->stop();
  };
  stop(mSound1);
  for (size_t i = 0; i < mSpoutSounds.size(); ++i) {
    // The stored volume goes to 0 with the sound, so it does not keep a level from before the
    // stop.
    if (i < mSpoutSoundVolumes.size()) mSpoutSoundVolumes[i] = 0;
    stop(mSpoutSounds[i]);
  }
  for (const auto& fan : mFanSounds) stop(fan);
  for (const auto& beam : mLaserSounds) stop(beam);
  stop(mSound640);
  stop(mSound710);
  for (const auto& jingle : mSuccessSounds) stop(jingle);
  stop(mSpoutVacuumSound);
  stop(mSwitchSound);
  // Objects may hold sounds of their own outside these slots, so they are asked as well.
  for (InteractiveObject* object : mObjects) object->stopSounds();
}

}  // namespace Zelvo
