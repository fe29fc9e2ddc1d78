#include "HintPlayer.h"

#include <fstream>
#include <iterator>

namespace ZelvoTools {

namespace {
// Finger ids above those of the command-line script.
constexpr int kFirstHintFinger = 1000;
}  // namespace

bool HintPlayer::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && !in.good()) bytes.clear();
  if (bytes.empty() || !Zelvo::Screen_Game::parseHintStrokes(bytes.data(), bytes.size(), mStrokes)) {
    error = "bad --hints '" + path + "': not a hint file";
    return false;
  }
  return true;
}

// The finger goes down a frame before its first sample, so that every sample is a move.
void HintPlayer::beforeFrame(Zelvo::World& world, long frame) const {
  for (size_t s = 0; s < mStrokes.size(); ++s) {
    const std::vector<Zelvo::Screen_Game::FingerStamp>& samples = mStrokes[s].samples;
    const int finger = kFirstHintFinger + int(s);
    const long first = long(samples.front().frameStamp);
    if (frame == first) world.handleTouchDown(finger, samples.front().previousPosition);
    for (const Zelvo::Screen_Game::FingerStamp& sample : samples)
      if (frame == long(sample.frameStamp) + 1)
        world.handleTouchMoved(finger, sample.currentPosition, sample.previousPosition);
    if (frame == long(samples.back().frameStamp) + 2)
      world.handleTouchUp(finger, samples.back().currentPosition);
  }
}

}  // namespace ZelvoTools
