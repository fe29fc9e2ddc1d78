// Small pieces the level-object kinds share: checked key readers, sprite index checks, the
// particle behind a description, one-shot sounds and the probability ranges that pick a spout or
// a spawn point. Free functions: none of them holds state.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Utilities/PropertyList.h"

namespace Orvane {
struct FluidParticle;
}

namespace Zelvo {

class Fluids;
class InteractiveObject;
struct ParticleDescription;

namespace ObjectHelpers {

// Inclusive ranges of the draws rand() % 100, one per entry in the order they were added.
typedef std::vector<std::pair<int, int> > ProbabilityRanges;

// The next entry's range: the first gets [0, a - 1], each later one [h + 1, h + 1 + a], with
// a = trunc(probability * 100) and h the previous high end.
void appendProbabilityRange(ProbabilityRanges& ranges, float probability);
// The first entry whose range holds draw, or -1.
int findProbabilityRange(const ProbabilityRanges& ranges, int draw);

// Reads key when present and finite; a value that is not finite leaves out as it was, with a
// warning naming owner.
bool readFiniteFloat(const Orvane::PropertyList& list, const char* key, float& out, const char* owner);
bool readInt(const Orvane::PropertyList& list, const char* key, int& out);

// True when index names one of count sprites (or shapes); else a warning naming owner and key.
bool indexInRange(int index, size_t count, const char* key, const std::string& owner);

// The live particle behind d, or null.
Orvane::FluidParticle* particleAt(Fluids* fluids, const ParticleDescription& d);

void playGroupSound(int group);

// The ray emitters' response to a particle inside shape k of object: it is put 0.01 outside the
// nearest edge (along the edge's perpendicular for shape 0, against it for the others); moving in,
// it keeps its speed along the edge, turns back a twentieth of its speed across it and is slowed
// once by half. flipOthers turns the perpendicular of shapes other than 0 around for the approach
// test and the bounce, for shapes wound so that it points inward.
void bounceOffShape(const InteractiveObject& object, Fluids* fluids, const ParticleDescription& particle,
                    int k, bool flipOthers);

// The square root the rays rank particles by: halves the exponent in the float's bit pattern.
float approximateSqrt(float squared);

}  // namespace ObjectHelpers
}  // namespace Zelvo
