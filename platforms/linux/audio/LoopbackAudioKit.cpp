#include "audio/LoopbackAudioKit.h"

#include <AL/alext.h>

#include <algorithm>

namespace ZelvoPlatform {

Orvane::AudioKit::Result LoopbackAudioKit::createSystem(Orvane::AudioSystem** system) {
  if (system == nullptr) return ERR_INVALID_PARAM;
  mSystem = new LoopbackAudioSystem(*this, mSampleRate);
  ++mSystemsCreated;
  *system = mSystem;
  return OK;
}

void LoopbackAudioKit::systemReleased(LoopbackAudioSystem* system) {
  if (mSystem == system) mSystem = nullptr;
}

std::vector<float> LoopbackAudioKit::render(int frames) {
  std::vector<float> out(frames > 0 ? static_cast<size_t>(frames) : 0, 0.0f);
  if (mSystem == nullptr || out.empty() || !mSystem->render(out.data(), frames)) return std::vector<float>();
  return out;
}

std::vector<float> LoopbackAudioKit::play(float seconds, float frameSeconds) {
  std::vector<float> out;
  const int total = static_cast<int>(seconds * mSampleRate + 0.5f);
  const int step = static_cast<int>(frameSeconds * mSampleRate + 0.5f);
  while (static_cast<int>(out.size()) < total && step > 0) {
    const int frames = std::min(step, total - static_cast<int>(out.size()));
    const std::vector<float> part = render(frames);
    if (part.empty()) break;
    out.insert(out.end(), part.begin(), part.end());
    mSystem->update();
  }
  return out;
}

LoopbackAudioSystem::LoopbackAudioSystem(LoopbackAudioKit& kit, int sampleRate)
    : OpenALAudioSystem(kit), mLoopbackKit(kit), mSampleRate(sampleRate) {
  mOutputChannels = 1;
}

LoopbackAudioSystem::~LoopbackAudioSystem() {
  mLoopbackKit.systemReleased(this);
}

namespace {

struct IdleDevice {
  int sampleRate;
  ALCdevice* device;
  ALCcontext* context;
};

// Devices and contexts of closed systems, for the next system of their rate: a test program makes
// a system per test, and a new context costs a tenth of a second under the sanitizers (its mixing
// buffers are fresh mappings). The game sets no context state, and a closed system has deleted
// its sources, so an idle pair is as new. Never destroyed: OpenAL closes what is left at exit.
std::vector<IdleDevice>& idleDevices() {
  static auto* idle = new std::vector<IdleDevice>();
  return *idle;
}

}  // namespace

ALCdevice* LoopbackAudioSystem::openDevice(int, std::vector<ALCint>& attributes) {
  std::vector<IdleDevice>& idle = idleDevices();
  for (auto it = idle.begin(); it != idle.end(); ++it) {
    if (it->sampleRate != mSampleRate) continue;
    ALCdevice* device = it->device;
    mKeptContext = it->context;
    idle.erase(it);
    attributes = {0};
    return device;
  }
  LPALCLOOPBACKOPENDEVICESOFT openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (openLoopback == nullptr) return nullptr;
  // Mono float samples with no limiter, so what a test reads is the mix itself.
  attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                ALC_FLOAT_SOFT,           ALC_FREQUENCY, mSampleRate,
                ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,     0};
  return openLoopback(nullptr);
}

ALCcontext* LoopbackAudioSystem::createContext(ALCdevice* device, const ALCint* attributes) {
  ALCcontext* kept = mKeptContext;
  mKeptContext = nullptr;
  return kept != nullptr ? kept : OpenALAudioSystem::createContext(device, attributes);
}

void LoopbackAudioSystem::closeDevice(ALCdevice* device, ALCcontext* context) {
  idleDevices().push_back({mSampleRate, device, context});
}

bool LoopbackAudioSystem::render(float* out, int frames) {
  if (mDevice == nullptr) return false;
  LPALCRENDERSAMPLESSOFT renderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(mDevice, "alcRenderSamplesSOFT"));
  if (renderSamples == nullptr) return false;
  makeCurrent();
  renderSamples(mDevice, out, frames);
  return true;
}

}  // namespace ZelvoPlatform
