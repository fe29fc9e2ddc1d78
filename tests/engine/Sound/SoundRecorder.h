// Records what sound callbacks receive, keeping each instance handle.
#pragma once

#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "Sound/SoundManager.h"

namespace SoundTest {

// Each callback casts the untyped pointer to its own parameter type and copies the fields out, so
// nothing depends on the parameters after the call. A copied instance is a shared handle and keeps
// its sound alive until the vector is cleared.
struct Recorder {
  struct Group {
    int groupId;
    int index;
    Orvane::SharedPtr<Orvane::SoundEffectInstance> instance;
    Orvane::PropertyList options;
  };
  struct File {
    int result;
    std::string fileName;
    Orvane::SharedPtr<Orvane::SoundEffectInstance> instance;
    Orvane::PropertyList options;
  };
  std::vector<Group> groups;
  std::vector<File> files;
  std::vector<Orvane::SoundManager::SubtitlePlayedParameters> subtitles;

  // The cast is unchecked: the callback from group() may only go to calls that pass
  // GroupSoundLoadedParameters.
  void onGroup(void* p) {
    auto* g = static_cast<Orvane::SoundManager::GroupSoundLoadedParameters*>(p);
    groups.push_back({g->groupId, g->index, g->instance, g->options});
  }
  void onFile(void* p) {
    auto* f = static_cast<Orvane::SoundManager::SoundFileInstanceLoadedParameters*>(p);
    files.push_back({f->result, f->fileName, f->instance, f->options});
  }
  void onSubtitle(void* p) {
    subtitles.push_back(*static_cast<Orvane::SoundManager::SubtitlePlayedParameters*>(p));
  }
  Orvane::SharedPtr<Orvane::Callback> group() { return bind(&Recorder::onGroup); }
  Orvane::SharedPtr<Orvane::Callback> file() { return bind(&Recorder::onFile); }
  Orvane::SharedPtr<Orvane::Callback> subtitle() { return bind(&Recorder::onSubtitle); }

private:
  // Makes a new callback on each call. It stores the address of this recorder, so the recorder
  // must stay in place for as long as the callback may fire.
  Orvane::SharedPtr<Orvane::Callback> bind(void (Recorder::*method)(void*)) {
    return Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Recorder>(this, method));
  }
};

}  // namespace SoundTest
