// The value range of the quantised numbers of a binary curve collection: a stored integer q of n bits
// stands for min + (max - min) * q / (2^n - 1).
#pragma once

namespace Orvane {

struct CompressionRecord {
  float min;
  float max;
};

}  // namespace Orvane
