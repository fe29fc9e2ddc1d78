// Prints the reports of the level's seeds, switches, bombs, hot and cold emitters, fans,
// collectibles, water balloons (the reason) and temperature balls (what they did) as they happen, one line each: "step=N KIND NAME EVENT". Each report callback an
// object has is wrapped, and the report is passed on to it, so the run goes on as it would.
#pragma once

#include <string>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"

namespace Zelvo {
class World;
}

namespace ZelvoTools {

class ObjectEvents : public Orvane::Callback {
public:
  // Writes the event after the step, kind and name.
  using Describe = void (*)(const void* data);

  // Wraps the report callbacks of every object the world holds now; step is read at each report.
  static void watch(Zelvo::World& world, const long& step);

  ObjectEvents(const long& step, const char* kind, const char* name, Describe describe, bool coalesce,
               const Orvane::SharedPtr<Orvane::Callback>& to);
  void invoke(void* data) override;

private:
  static void wrap(Orvane::SharedPtr<Orvane::Callback>& slot, const long& step, const char* kind,
                   const char* name, Describe describe, bool coalesce = false);

  const long& mStep;
  const char* mKind;
  std::string mName;
  Describe mDescribe;
  // A report made every step while a state lasts is printed when the run of steps begins.
  bool mCoalesce;
  long mLastStep = -2;
  Orvane::SharedPtr<Orvane::Callback> mTo;
};

}  // namespace ZelvoTools
