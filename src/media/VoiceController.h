// Plays chains of character voice lines from the game database's VoiceInfo table: a line's file
// is loaded as a voice through the sound manager, played, and once it has ended and its pause has
// passed the next line of the chain is looked up and played, until a line has no successor.
// Optional listeners hear when a line is about to play (and may hold its start back) and when the
// playing line changes state. NotificationSingleton::update drives it once a frame.
//
// One process-wide instance, made on first use. It holds the current voice; the shell drops that
// and the listeners with releaseVoices before the sound manager goes.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Sound/SoundEffectInstance.h"
#include "Utilities/PropertyList.h"
#include "Utilities/RingBuffer.h"

namespace Zelvo {

class VoiceController {
public:
  // Handed to both listeners; only the will-play listener's startDelay is read back.
  struct ListenerParameters {
    int lineKind;
    Orvane::SharedPtr<Orvane::SoundEffectInstance> voice;
    std::string character;
    std::string secondText;
    float startDelay;
  };

  // What is kept per voice-line kind for choosing lines.
  struct KindState {
    KindState() : count(0), recentLines(16) { switches[0] = switches[1] = switches[2] = true; }
    int count;
    bool switches[3];
    Orvane::RingBuffer<int> recentLines;
  };

  static const int kNumVoiceLineKinds = 19;

  static VoiceController* getInstancePtr();

  void update(float dt);
  void stopVoices();
  void _gotSoundFile(void* record);

  // Asks for the line whose Filename is given, as a chain step does.
  void playLine(const std::string& filename);
  // Starts the chain of the first line (lowest ID) of that LineType that answers no other line.
  // Each kind opens once a run: the storyline's intro is heard at the first level played, not at
  // every level.
  void playOpeningLine(const std::string& lineType);
  void setStateListener(const Orvane::SharedPtr<Orvane::Callback>& listener) { mStateListener = listener; }
  void setWillPlayListener(const Orvane::SharedPtr<Orvane::Callback>& listener) {
    mWillPlayListener = listener;
  }
  // Stops the line and lets go of it, a line still loading and the listeners.
  void releaseVoices();

  std::string mTableName;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mCurrentVoice;
  int mLastState;
  // The line kinds whose opening line this run has started.
  std::set<std::string> mOpenedKinds;
  int mLineKind;
  std::string mCharacter;
  std::string mSecondText;
  std::string mNextLine;
  float mNextLineCountdown;
  float mStartDelay;
  Orvane::SharedPtr<Orvane::Callback> mStateListener;
  Orvane::SharedPtr<Orvane::Callback> mWillPlayListener;
  std::vector<KindState> mKindStates;

private:
  VoiceController();
  VoiceController(const VoiceController&) = delete;
  VoiceController& operator=(const VoiceController&) = delete;

  ListenerParameters _record(float startDelay) const;
  // Tells a file that arrives after a stop from the one asked for last.
  int mRequest;
  Orvane::SharedPtr<Orvane::Callback> mGotSoundCallback;
};

}  // namespace Zelvo
