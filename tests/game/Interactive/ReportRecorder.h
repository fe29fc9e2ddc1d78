// Keeps a copy of every record an object reports through one of its callbacks. The object holds
// the recorder through its callback slot; the test keeps the raw pointer.
#pragma once

#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"

namespace ZelvoTest {

template <class Record>
class ReportRecorder : public Orvane::Callback {
public:
  void invoke(void* data) override { records.push_back(*static_cast<Record*>(data)); }

  // Installs a new recorder in slot.
  static ReportRecorder* into(Orvane::SharedPtr<Orvane::Callback>& slot) {
    auto* recorder = new ReportRecorder();
    slot = Orvane::SharedPtr<Orvane::Callback>(recorder);
    return recorder;
  }

  std::vector<Record> records;
};

}  // namespace ZelvoTest
