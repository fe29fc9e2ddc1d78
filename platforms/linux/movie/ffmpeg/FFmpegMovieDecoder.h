// One open movie file: its video track decoded frame by frame into RGBA and its first audio
// track decoded whole into mono samples. Only MP4 files read from the file system are opened;
// opening decodes the first picture, which gives the size: one larger than kMaxSide on a side is
// refused, and none of more than kMaxSide * kMaxSide pixels is ever allocated.
// Not thread-safe: one thread uses a decoder at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace ZelvoPlatform {

class FFmpegMovieDecoder {
public:
  static const int kMaxSide = 2048;

  FFmpegMovieDecoder() = default;
  ~FFmpegMovieDecoder();
  FFmpegMovieDecoder(const FFmpegMovieDecoder&) = delete;
  FFmpegMovieDecoder& operator=(const FFmpegMovieDecoder&) = delete;

  // False with the reason in error() when the file is no movie this decoder plays.
  bool open(const std::string& path);
  const std::string& error() const { return mError; }

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  double duration() const { return mDuration; }
  // The stream ids of the audio tracks.
  const std::vector<int>& audioTrackIds() const { return mAudioTracks; }

  // Decodes forward to the frame that shows at the time; false once the video has no more.
  bool advanceTo(double seconds);
  // Exact: afterwards the frame that shows at the time is the current one.
  bool seek(double seconds);
  // The current frame, top row first; empty before the first frame.
  const std::vector<uint8_t>& rgba() const { return mRGBA; }
  double frameTime() const { return mFrameTime; }
  bool ended() const { return mEnded; }

  // The first audio track as mono floats at the rate; false when there is none or it fails.
  // Read through the open file; the current frame stays the current one.
  bool decodeAudio(int sampleRate, std::vector<float>& samples);

private:
  bool fail(const std::string& reason);
  static std::string pictureOf(int width, int height);
  bool openVideoCodec();
  // Reads packets until the video decoder gives a frame; false at the end.
  bool decodeNextFrame();
  void convertFrame();
  // Back to the frame shown at the time (none yet when below 0), and to the end when it was there.
  void restoreVideo(double shown, bool ended);
  void close();

  std::string mError;
  AVFormatContext* mFormat = nullptr;
  AVCodecContext* mVideo = nullptr;
  AVFrame* mFrame = nullptr;
  AVPacket* mPacket = nullptr;
  SwsContext* mScaler = nullptr;
  int mVideoStream = -1;
  int mWidth = 0;
  int mHeight = 0;
  double mDuration = 0;
  double mTimeBase = 0;
  std::vector<int> mAudioTracks;
  std::vector<uint8_t> mRGBA;
  double mFrameTime = -1;
  // The next decoded frame, waiting for its time.
  bool mHavePending = false;
  double mPendingTime = 0;
  bool mEnded = false;
  bool mDrained = false;
};

}  // namespace ZelvoPlatform
