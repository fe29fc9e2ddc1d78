// Counts every allocation of the program through replaced global operator new, for the figures
// that must show no allocation per step. Linking this counter replaces the program's allocator.
#pragma once

namespace ZelvoTools {

// Allocations since the program started.
long allocationCount();

}  // namespace ZelvoTools
