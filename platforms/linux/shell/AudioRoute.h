// Where the sound goes: "Speaker", "Headphone" or another route's name, and who is told when it
// changes. The shell's view controller borrows one for its headphone rule.
#pragma once

#include <functional>
#include <string>

namespace ZelvoPlatform {

class AudioRoute {
public:
  virtual ~AudioRoute() = default;
  virtual std::string currentRoute() const = 0;
  // One listener; an empty function removes it.
  virtual void setChangeListener(std::function<void(const std::string& route)> listener) = 0;
};

// OpenAL Soft tells no output changes, so the desktop's route is the speaker, always.
class SpeakerAudioRoute : public AudioRoute {
public:
  std::string currentRoute() const override { return "Speaker"; }
  void setChangeListener(std::function<void(const std::string&)>) override {}
};

}  // namespace ZelvoPlatform
