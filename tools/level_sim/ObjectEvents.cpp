/*
 * Prints a line for the events of level objects by putting a wrapper in front of the callbacks
 * they hold. watch chooses the slots by object type, and wrap puts in each an ObjectEvents that
 * keeps the earlier callback. When the slot is invoked, the line is printed first and the call is
 * then passed on. The describe functions cast untyped data, so each must be paired with a slot
 * that sends that type.
 */
#include "ObjectEvents.h"

#include <cstdio>

#include "world/objects/Bomb.h"
#include "world/objects/Collectible.h"
#include "world/objects/Fan.h"
#include "world/objects/IcyHot.h"
#include "world/objects/StarSeed.h"
#include "world/objects/Switch.h"
#include "world/objects/TemperatureBall.h"
#include "world/objects/WaterBalloon.h"
#include "world/World.h"

namespace ZelvoTools {

namespace {

// Names a state code from a table, or prints the code when it is out of the table.
template <size_t N>
void printState(const char* const (&names)[N], int state) {
  // The sign is tested before the cast, because a negative code would become a huge size_t. N
  // follows the table's length by itself.
  if (state >= 0 && size_t(state) < N)
    std::printf("%s", names[state]);
  else
    std::printf("state=%d", state);
}

void seedState(const void* data) {
  // A name's position is its state code. Code 2 holds the same text printState gives an unknown
  // code, which keeps the later names in place.
  static const char* const kStates[] = {"filling", "dormant", "state=2", "teleport", "full", "dead"};
  const auto* d = static_cast<const Zelvo::StarSeed::StarSeedCallbackData*>(data);
  printState(kStates, d->state);
  if (d->particleEvent) std::printf(" particle");
}

void seedStar(const void* data) {
  const auto* d = static_cast<const Zelvo::StarSeed::StarChangeData*>(data);
  std::printf("star hatched=%d died=%d", d->hatched ? 1 : 0, d->died ? 1 : 0);
}

void switchEvent(const void* data) {
  static const char* const kEvents[] = {"on", "off"};
  printState(kEvents, static_cast<const Zelvo::Switch::SwitchCallbackData*>(data)->event);
}

void bombState(const void* data) {
  static const char* const kStates[] = {"idle", "state=1", "lit", "blast", "done"};
  const auto* d = static_cast<const Zelvo::Bomb::BombCallbackData*>(data);
  printState(kStates, d->state);
  // Radius and power are added only for the blast state.
  if (d->state == Zelvo::Bomb::BS_Blast) std::printf(" radius=%g power=%g", d->blastRadius, d->blastPower);
}

void condensed(const void* data) {
  std::printf("condensed kind=%d", static_cast<const Zelvo::IcyHot::CondenseData*>(data)->kind);
}

void activeState(const void* data) {
  std::printf("%s",
              static_cast<const Zelvo::InteractiveObject::ActiveStateCallbackData*>(data)->on ? "on" : "off");
}

void wind(const void*) {
  std::printf("wind");
}

void collected(const void*) {
  std::printf("collected");
}

void balloonReason(const void* data) {
  // The order must follow the reason codes 0 to 12; inserting a name in the middle would mislabel
  // all those after it.
  static const char* const kReasons[] = {
      "finger", "overstretched", "nosender", "added",    "added_on_spout", "detached", "explosion",
      "coal",   "popsballoons",  "hotbeam",  "coldbeam", "sludgebeam",     "turfbeam"};
  const auto* d = static_cast<const Zelvo::WaterBalloon::WaterBalloonCallbackData*>(data);
  printState(kReasons, d->reason);
  // The first figure counts the fluids sent with the event, the second what the balloon itself
  // contains at that moment.
  std::printf(" particles=%zu held=%zu", d->fluids.size(), d->balloon->mContents.size());
}

void ballAction(const void* data) {
  static const char* const kActions[] = {"condense", "freeze", "boil", "melt"};
  printState(kActions, static_cast<const Zelvo::TemperatureBall::ActionData*>(data)->action);
}

}  // namespace

// A null name is stored as empty text, so invoke can print it without a check.
ObjectEvents::ObjectEvents(const long& step, const char* kind, const char* name, Describe describe,
                           bool coalesce, const Orvane::SharedPtr<Orvane::Callback>& to)
    : mStep(step), mKind(kind), mName(name ? name : ""), mDescribe(describe), mCoalesce(coalesce), mTo(to) {}

void ObjectEvents::invoke(void* data) {
  // A coalesced callback is quiet on the step it last fired and the one after: after a gap, calls
  // on steps 10, 11, 12 and 20 print at 10 and 20.
  const bool quiet = mCoalesce && (mStep == mLastStep || mStep == mLastStep + 1);
  // Updated on quiet calls too; otherwise step 12 would be compared with 10 and print again.
  mLastStep = mStep;
  if (!quiet) {
    std::printf("step=%ld %s %s ", mStep, mKind, mName.c_str());
    // The line is finished before the call is forwarded, so it shows the data as it arrived, and
    // lines printed by the earlier callback come after it.
    mDescribe(data);
    std::printf("\n");
  }
  // The slot may have been empty before wrapping, and then printing is all that happens.
  if (mTo) mTo->invoke(data);
}

void ObjectEvents::wrap(Orvane::SharedPtr<Orvane::Callback>& slot, const long& step, const char* kind,
                        const char* name, Describe describe, bool coalesce) {
  // The old callback is handed to the new object before the slot is overwritten, which keeps it
  // reachable for forwarding.
  slot = Orvane::SharedPtr<Orvane::Callback>(new ObjectEvents(step, kind, name, describe, coalesce, slot));
}

// Covers the objects present at the time of the call; ones added later are not watched. A second
// call on the same world would wrap the wrappers and print events twice.
void ObjectEvents::watch(Zelvo::World& world, const long& step) {
  for (Zelvo::InteractiveObject* object : world.mObjects) {
    const char* name = object->getName();
    switch (object->mType) {
      case Zelvo::IOT_StarSeed: {
        // These casts are unchecked and rely on mType matching the object's real class.
        auto* seed = static_cast<Zelvo::StarSeed*>(object);
        wrap(seed->mStateCallback, step, "seed", name, &seedState);
        wrap(seed->mStarCallback, step, "seed", name, &seedStar);
        break;
      }
      case Zelvo::IOT_Switch:
        wrap(static_cast<Zelvo::Switch*>(object)->mSwitchCallback, step, "switch", name, &switchEvent);
        break;
      case Zelvo::IOT_Bomb:
        wrap(static_cast<Zelvo::Bomb*>(object)->mStateCallback, step, "bomb", name, &bombState);
        break;
      case Zelvo::IOT_IcyHot:
        wrap(static_cast<Zelvo::IcyHot*>(object)->mCondenseCallback, step, "icyhot", name, &condensed);
        break;
      case Zelvo::IOT_Fan: {
        auto* fan = static_cast<Zelvo::Fan*>(object);
        wrap(fan->mSwitchCallback, step, "fan", name, &activeState);
        // The only slot wrapped with coalescing, so a fan whose wind callback fires step after
        // step gives one line per run.
        wrap(fan->mWindCallback, step, "fan", name, &wind, true);
        break;
      }
      case Zelvo::IOT_Collectible:
        wrap(static_cast<Zelvo::Collectible*>(object)->mCollectedCallback, step, "collectible", name,
             &collected);
        break;
      case Zelvo::IOT_WaterBalloon:
        wrap(static_cast<Zelvo::WaterBalloon*>(object)->mCallback, step, "balloon", name, &balloonReason);
        break;
      case Zelvo::IOT_TemperatureBall:
        wrap(static_cast<Zelvo::TemperatureBall*>(object)->mActionCallback, step, "ball", name, &ballAction);
        break;
      default:
        break;
    }
  }
}

}  // namespace ZelvoTools
