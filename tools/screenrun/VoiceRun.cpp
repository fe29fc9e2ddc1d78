/*
 * Plays one voice line, and the lines that chain on from it, through a loopback audio kit and logs
 * when they start and change state. The database, the audio kit and the sound manager are set up
 * in that order; then a loop of fixed frames renders audio, updates the sound manager, moves the
 * printer's clock and updates the voice controller. The controller's two callbacks land in
 * VoicePrinter, whose clock stamps what it prints. Once the database is open, a failed sound list
 * and a full run end in the same teardown.
 */
#include "VoiceRun.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Containers/MemberCallback.h"
#include "IO/DatabaseManager.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "media/VoiceController.h"
#include "audio/LoopbackAudioKit.h"

namespace ZelvoTools {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kStates[] = {"playing", "paused", "stopped"};

// The listeners print with the clock of the run.
struct VoicePrinter {
  void willPlay(void* record) {
    auto* line = static_cast<Zelvo::VoiceController::ListenerParameters*>(record);
    // The chain's next name is still the line arriving now; the first line is the one asked for.
    const Zelvo::VoiceController* voice = Zelvo::VoiceController::getInstancePtr();
    const std::string& name = voice->mNextLine.empty() ? first : voice->mNextLine;
    std::printf("%.3f start %s (%s, %.2f s)\n", time, name.c_str(), line->character.c_str(),
                line->voice->getDuration());
  }
  void stateChanged(void* record) {
    auto* line = static_cast<Zelvo::VoiceController::ListenerParameters*>(record);
    const int state = line->voice->getState();
    std::printf("%.3f state %s\n", time, state >= 0 && state <= 2 ? kStates[state] : "unknown");
  }
  std::string first;
  float time = 0;
};

}  // namespace

int runVoice(const std::string& content, const std::string& line, int frames) {
  if (!openContentGameDatabase(content)) return 1;
  ZelvoPlatform::LoopbackAudioKit kit;
  Orvane::SoundManager::setAudioKit(&kit);
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  std::string soundList = "/Zelvo/Audio/sounds.xml";
  int status = 0;
  if (!sound->init(soundList, 16000)) {
    std::fprintf(stderr, "zelvo_screenrun: the sound list did not load\n");
    status = 1;
  } else {
    sound->setVoiceVolume(1.0f);
    VoicePrinter printer;
    // willPlay falls back on this name while mNextLine is empty, so it is set before playLine.
    printer.first = line;
    Zelvo::VoiceController* voice = Zelvo::VoiceController::getInstancePtr();
    voice->setWillPlayListener(Orvane::SharedPtr<Orvane::Callback>(
        new Orvane::MemberCallback<VoicePrinter>(&printer, &VoicePrinter::willPlay)));
    voice->setStateListener(Orvane::SharedPtr<Orvane::Callback>(
        new Orvane::MemberCallback<VoicePrinter>(&printer, &VoicePrinter::stateChanged)));
    voice->playLine(line);
    if (!voice->mCurrentVoice) std::printf("0.000 no line %s\n", line.c_str());
    for (int frame = 0; frame < frames; ++frame) {
      kit.render(static_cast<int>(kit.sampleRate() * kFrame));
      sound->update(kFrame);
      // Moved on before the controller updates, so a frame's events carry the time of its end:
      // those of the first frame print 0.017.
      printer.time += kFrame;
      voice->update(kFrame);
    }
    std::printf("%.3f end, next line %s\n", printer.time,
                voice->mNextLine.empty() ? "none" : voice->mNextLine.c_str());
    voice->releaseVoices();
  }
  Orvane::SoundManager::teardown();
  // The kit is a local of this function, so the manager drops its pointer before the kit leaves
  // scope.
  Orvane::SoundManager::setAudioKit(nullptr);
  Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  return status;
}

}  // namespace ZelvoTools
