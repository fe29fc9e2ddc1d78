/*
 * Gives a new integrator its small starting damping value.
 */
#include "Graphics/Particles/VerletIntegrator.h"

namespace Orvane {

VerletIntegrator::VerletIntegrator() : mDamping(0.0001f) {}

}  // namespace Orvane
