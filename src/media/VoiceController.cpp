/*
 * Runs voice chains in two halves joined by an asynchronous load. playLine looks a row up and asks
 * the sound manager for its file, sending the follower's name and pause along as options;
 * _gotSoundFile gets them back with the sound, starts it and sets the countdown after which update
 * calls playLine again. mRequest links the halves: it travels with the request and stopVoices
 * raises it, so a file whose number no longer matches is dropped.
 */
#include "media/VoiceController.h"

#include <cmath>

#include "Containers/MemberCallback.h"
#include "IO/DatabaseIterator.h"
#include "game/NotificationHooks.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"

namespace Zelvo {

namespace {

const char* const kVoiceFolder = "/Zelvo/Audio/VO/";
const char* const kRequestKey = "VoiceRequest";
const char* const kNextLineKey = "NextLine";
const char* const kNextLineDelayKey = "NextLineDelay";
constexpr float kDefaultNextLineDelay = 0.1f;

// Must match the order of the columns string playLine builds, since these index the result row.
enum LineColumn { LC_Filename = 0, LC_NextLine, LC_NextLineDelay, LC_Character };

// Stored delays are outside data: a pause that is no number, or runs backwards, is no pause.
float pauseOf(float delay) {
  return std::isfinite(delay) && delay > 0 ? delay : 0;
}

}  // namespace

VoiceController* VoiceController::getInstancePtr() {
  static VoiceController instance;
  return &instance;
}

VoiceController::VoiceController()
    : mTableName("VoiceInfo"),
      mLastState(0),
      mLineKind(0),
      mNextLineCountdown(0),
      mStartDelay(0),
      mKindStates(kNumVoiceLineKinds),
      mRequest(0),
      mGotSoundCallback(new Orvane::MemberCallback<VoiceController>(this, &VoiceController::_gotSoundFile)) {}

VoiceController::ListenerParameters VoiceController::_record(float startDelay) const {
  return ListenerParameters{mLineKind, mCurrentVoice, mCharacter, mSecondText, startDelay};
}

// A paused voice freezes both countdowns. The start delay runs first and the follower's countdown
// waits for it: with a delay of 0.5 and a countdown of 2.25, the next line is asked for after
// about 2.75 of unpaused time.
void VoiceController::update(float dt) {
  const bool paused = mCurrentVoice && mCurrentVoice->getState() == Orvane::SoundEffectInstance::SES_Paused;
  if (!paused && mStartDelay > 0) {
    mStartDelay -= dt;
    if (mStartDelay <= 0 && mCurrentVoice) mCurrentVoice->play(1.0f);
  } else if (!paused && mNextLineCountdown > 0) {
    mNextLineCountdown -= dt;
    if (mNextLineCountdown <= 0) playLine(mNextLine);
  }
  if (!mCurrentVoice) return;
  const int state = mCurrentVoice->getState();
  if (state == mLastState) return;
  mLastState = state;
  if (!mStateListener) return;
  ListenerParameters record = _record(0);
  mStateListener->invoke(&record);
}

void VoiceController::playLine(const std::string& filename) {
  const std::string columns = std::string(ZC::VoiceInfoColumns[1]) + "," + ZC::VoiceInfoColumns[6] + "," +
                              ZC::VoiceInfoColumns[9] + "," + ZC::VoiceInfoColumns[2];
  Orvane::DatabaseIterator line(ZC::GAME_DB_ID, columns, mTableName,
                                std::string(ZC::VoiceInfoColumns[1]) + "=?", "",
                                Orvane::SQLBindings{filename});
  if (!line.next() || line.isNullAtIndex(LC_Filename)) return;
  // The follower goes into the request, not into mNextLine, so the line now playing keeps its own
  // follower until the new file arrives.
  Orvane::PropertyList request;
  request.setValueForKey(kRequestKey, Orvane::Property(mRequest));
  const std::string next =
      line.isNullAtIndex(LC_NextLine) ? std::string() : line.getStringAtIndex(LC_NextLine);
  if (!next.empty()) {
    request.setValueForKey(kNextLineKey, Orvane::Property(next));
    request.setValueForKey(kNextLineDelayKey,
                           Orvane::Property(pauseOf(line.getFloatAtIndex(LC_NextLineDelay))));
  }
  mCharacter = line.isNullAtIndex(LC_Character) ? std::string() : line.getStringAtIndex(LC_Character);
  const std::string path = kVoiceFolder + line.getStringAtIndex(LC_Filename) + ".wav";
  Orvane::SoundManager::getInstancePtr()->getSoundFile(path, mGotSoundCallback, request, true);
}

void VoiceController::playOpeningLine(const std::string& lineType) {
  // The kind is marked before the lookup, so one without a matching row is not looked up again
  // either.
  if (!mOpenedKinds.insert(lineType).second) return;
  Orvane::DatabaseIterator line(ZC::GAME_DB_ID, ZC::VoiceInfoColumns[1], mTableName,
                                std::string(ZC::VoiceInfoColumns[3]) + "=? AND " + ZC::VoiceInfoColumns[7] + "=0",
                                ZC::VoiceInfoColumns[0], Orvane::SQLBindings{lineType});
  if (!line.next() || line.isNullAtIndex(0)) return;
  playLine(line.getStringAtIndex(0));
}

void VoiceController::_gotSoundFile(void* record) {
  auto* loaded = static_cast<Orvane::SoundManager::SoundFileInstanceLoadedParameters*>(record);
  if (loaded == nullptr || loaded->result != 1 || !loaded->instance) return;
  const Orvane::Property* request = loaded->options.getValueForKey(kRequestKey);
  // Compared before stopVoices below, which raises mRequest and would make this file look
  // outdated.
  if (request == nullptr || request->asInt() != mRequest) return;
  stopVoices();
  mCurrentVoice = loaded->instance;
  mStartDelay = 0;
  // Invoked before play, with mCurrentVoice already set, so the listener sees the new voice and
  // can write a delay into the record; anything but a positive finite number starts the line at
  // once.
  if (mWillPlayListener) {
    ListenerParameters willPlay = _record(0);
    mWillPlayListener->invoke(&willPlay);
    mStartDelay = pauseOf(willPlay.startDelay);
  }
  if (mStartDelay <= 0) mCurrentVoice->play(1.0f);
  mNextLine.clear();
  const Orvane::Property* next = loaded->options.getValueForKey(kNextLineKey);
  // A last line ends here with no countdown left, since stopVoices set it to zero.
  if (next == nullptr) return;
  mNextLine = next->asString();
  const Orvane::Property* delay = loaded->options.getValueForKey(kNextLineDelayKey);
  // Counts from the start of the sound, so its length is added: a 2-second line with a pause of
  // 0.25 gives 2.25.
  mNextLineCountdown =
      (delay != nullptr ? pauseOf(delay->asFloat()) : kDefaultNextLineDelay) + mCurrentVoice->getDuration();
}

void VoiceController::stopVoices() {
  // A line still loading is cancelled too: its file, when it comes, belongs to no request.
  ++mRequest;
  mNextLineCountdown = 0;
  // The voice itself is kept, so the next update can still notice its changed state and tell the
  // listener.
  if (!mCurrentVoice) return;
  const int state = mCurrentVoice->getState();
  if (state != Orvane::SoundEffectInstance::SES_Playing && state != Orvane::SoundEffectInstance::SES_Paused)
    return;
  mCurrentVoice->stop();
  if (NotificationHooks::hideSubtitle) NotificationHooks::hideSubtitle(false);
}

void VoiceController::releaseVoices() {
  stopVoices();
  mCurrentVoice = Orvane::SharedPtr<Orvane::SoundEffectInstance>();
  mLastState = 0;
  mStartDelay = 0;
  mNextLine.clear();
  mStateListener = Orvane::SharedPtr<Orvane::Callback>();
  mWillPlayListener = Orvane::SharedPtr<Orvane::Callback>();
}

}  // namespace Zelvo
