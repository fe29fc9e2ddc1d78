// A hash of the simulation's state, for the determinism record (tests/data/state_hashes.txt):
// every particle slot of every fluid (its motion, size, mass, age, trail, densities,
// temperature, colour blend and type, bit for bit), each set's live count, highest index and
// free-slot order, the pair count, and for a world the material cells and the objects' places.
// Floats are taken by their bit patterns, so a change in the last bit of any of them shows.
#pragma once

#include <cstdint>
#include <string>

namespace Zelvo {
class Fluids;
class World;
}  // namespace Zelvo

namespace ZelvoTools {

class StateHash {
public:
  void addWord(uint32_t word);
  void addFloat(float value);
  void addFluids(const Zelvo::Fluids& fluids);
  void addWorld(const Zelvo::World& world);
  // 16 lower-case hex digits.
  std::string hex() const;

private:
  // 64-bit FNV-1a, a byte at a time.
  uint64_t mValue = 0xcbf29ce484222325ull;
};

}  // namespace ZelvoTools
