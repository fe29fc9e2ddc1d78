/*
 * Counts how often each temperature ray reports a change and prints the rays' present beams. watch
 * puts a SwitchCounter in front of each ray's receiver, the counters add to mSwitches by ray name,
 * and print reads the counts beside the beam points.
 */
#include "RaysReport.h"

#include <cstdio>

#include "Containers/Callback.h"
#include "world/objects/TemperatureRay.h"
#include "world/World.h"

namespace ZelvoTools {

namespace {

// Counts a ray's reports and hands each on to the receiver the world gave the ray.
class SwitchCounter : public Orvane::Callback {
public:
  // Keeps a reference to the report, so no ray may report once the report is gone.
  SwitchCounter(RaysReport& report, Orvane::SharedPtr<Orvane::Callback> next)
      : mReport(report), mNext(next) {}
  void invoke(void* data) override {
    const auto* record = static_cast<Zelvo::InteractiveObject::ActiveStateCallbackData*>(data);
    ++mReport.mSwitches[record->object->getName()];
    if (mNext) mNext->invoke(data);
  }

private:
  RaysReport& mReport;
  Orvane::SharedPtr<Orvane::Callback> mNext;
};

}  // namespace

void RaysReport::watch(Zelvo::World& world) {
  for (Zelvo::InteractiveObject* object : world.mObjects) {
    if (object->mType != Zelvo::IOT_TemperatureRay) continue;
    auto* ray = static_cast<Zelvo::TemperatureRay*>(object);
    mSwitches[ray->getName()] = 0;
    // The old receiver is handed to the counter before the slot is overwritten, so it stays
    // reachable.
    ray->mStateCallback = Orvane::SharedPtr<Orvane::Callback>(new SwitchCounter(*this, ray->mStateCallback));
  }
}

void RaysReport::print(const Zelvo::World& world) const {
  for (const Zelvo::InteractiveObject* object : world.mObjects) {
    if (object->mType != Zelvo::IOT_TemperatureRay) continue;
    const auto* ray = static_cast<const Zelvo::TemperatureRay*>(object);
    // Counts entries into sludge, not sludge points: kinds 0 3 3 0 3 give 2.
    int crossings = 0;
    for (size_t i = 1; i < ray->mBeamPointTypes.size(); ++i)
      if (ray->mBeamPointTypes[i] == Zelvo::TemperatureRay::TT_Sludge &&
          ray->mBeamPointTypes[i - 1] != Zelvo::TemperatureRay::TT_Sludge)
        ++crossings;
    // A ray that was not there at watch has no entry and prints 0.
    const auto switches = mSwitches.find(ray->getName());
    std::printf("ray %s kind=%d on=%d switches=%d crossings=%d points=", ray->getName(),
                int(ray->mTemperatureType), ray->mIsOn ? 1 : 0,
                switches == mSwitches.end() ? 0 : switches->second, crossings);
    for (size_t i = 0; i < ray->mBeamPoints.size(); ++i)
      std::printf("%s%.2f,%.2f:%d", i ? " " : "", double(ray->mBeamPoints[i].x),
                  double(ray->mBeamPoints[i].y), int(ray->mBeamPointTypes[i]));
    std::printf("\n");
  }
}

}  // namespace ZelvoTools
