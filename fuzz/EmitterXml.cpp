// Any bytes as a particle emitter file: load it, switch it on and let it spawn, move and age its
// particles for a few steps, unscaled and scaled.
#include <cstdint>
#include <memory>

#include "FuzzMemoryFiles.h"
#include "Graphics/Particles/ParticleEmitter.h"

namespace {

const char* const kPath = "/Fuzz/fuzz.emitter";

// The game's emitters ask for 64 slots at most. A file that asks for more (up to the engine's
// 65536) is read as it is, then run in a pool of this size: a bigger pool takes no path this one
// does not, only more turns of the same loops, and at up to 65536 spawns and draws per update
// it cost 200-500 ms an input.
const int kRunSlots = 1024;

void run(Orvane::ParticleEmitter& emitter) {
  emitter.setActive(true);
  for (int i = 0; i < 4; ++i) emitter.update(0.1f);
  emitter.setLocalScale(Orvane::Vector2(2, -3));
  emitter.setLocalAngle(1.0f);
  emitter.setUseScreenSpeed(true);
  for (int i = 0; i < 4; ++i) emitter.update(0.25f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
  files.mFiles[kPath].assign(reinterpret_cast<const char*>(data), size);
  Orvane::ParticleEmitter emitter(0);
  emitter.loadFromXML(kPath, Orvane::SharedPtr<Orvane::Callback>());
  if (emitter.getParticleSet().mCapacity <= unsigned(kRunSlots)) {
    run(emitter);
    return 0;
  }
  // Built with its slots, it refuses the file's count and reads the rest.
  std::unique_ptr<Orvane::ParticleEmitter> bounded(new Orvane::ParticleEmitter(kRunSlots));
  bounded->loadFromXML(kPath, Orvane::SharedPtr<Orvane::Callback>());
  run(*bounded);
  return 0;
}
