// Any bytes as a particle emitter file: load it, switch it on and let it spawn, move and age its
// particles for a few steps, unscaled and scaled.
#include <cstdint>

#include "FuzzMemoryFiles.h"
#include "Graphics/Particles/ParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
  files.mFiles["/Fuzz/fuzz.emitter"].assign(reinterpret_cast<const char*>(data), size);
  Orvane::ParticleEmitter emitter(0);
  emitter.loadFromXML("/Fuzz/fuzz.emitter", Orvane::SharedPtr<Orvane::Callback>());
  emitter.setActive(true);
  for (int i = 0; i < 4; ++i) emitter.update(0.1f);
  emitter.setLocalScale(Orvane::Vector2(2, -3));
  emitter.setLocalAngle(1.0f);
  emitter.setUseScreenSpeed(true);
  for (int i = 0; i < 4; ++i) emitter.update(0.25f);
  return 0;
}
