// Packs named curves into a binary curve collection, the file CurveManager::loadCurveCollection
// reads: version 1 (plain keys) or version 2 with any layout flags. Value ranges for the quantised
// layouts are taken from the curves themselves. For tools and tests; the game only reads collections.
#pragma once

#include <string>
#include <vector>

#include "Animation/CurveManager.h"

namespace Orvane {

class CurveCollectionWriter {
public:
  // The curve is not owned and must outlive the writer.
  void addCurve(const std::string& name, CurveManager::CurveType type, const Curve* curve);

  std::vector<char> writeV1() const;
  // With WF_PositionValueOnly the ranges go into the id table (values id 0, positions id 3, every
  // entry selecting 1); with a quantised flag alone into the two header records.
  std::vector<char> writeV2(unsigned flags) const;

private:
  struct Entry {
    std::string name;
    CurveManager::CurveType type;
    const Curve* curve;
  };

  void _range(unsigned flags, CompressionRecord& positions, CompressionRecord& values) const;
  static void _appendName(std::vector<char>& out, const std::string& name);
  static void _appendV1Body(std::vector<char>& out, const Entry& entry);

  std::vector<Entry> mEntries;
};

}  // namespace Orvane
