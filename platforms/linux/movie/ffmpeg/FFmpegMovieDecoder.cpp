#include "movie/ffmpeg/FFmpegMovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace ZelvoPlatform {

namespace {

// Longer sound than any cut-scene has is not decoded into memory.
const double kMaxAudioSeconds = 600.0;

// MP4 only, from a local file only: no playlist, no other protocol a file name could name. The
// header is all that is read: the streams' own decoders are opened once, by the decoder, rather than
// once more for probing (avformat_find_stream_info), which opened and ran a decoder for every track.
int openMP4(const std::string& path, AVFormatContext** format) {
  av_log_set_level(AV_LOG_QUIET);
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  *format = avformat_alloc_context();
  if (*format == nullptr) return AVERROR(ENOMEM);
  const int result = avformat_open_input(format, path.c_str(), av_find_input_format("mp4"), &options);
  av_dict_free(&options);
  return result;
}

// maxPixels, when above 0, is the largest picture the decoder may allocate.
AVCodecContext* openDecoder(const AVStream* stream, int64_t maxPixels = 0) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (context == nullptr) return nullptr;
  if (maxPixels > 0) context->max_pixels = maxPixels;
  if (avcodec_parameters_to_context(context, stream->codecpar) < 0 ||
      avcodec_open2(context, codec, nullptr) < 0)
    avcodec_free_context(&context);
  return context;
}

bool sameLayout(const AVChannelLayout& a, const AVChannelLayout& b) {
  return av_channel_layout_compare(&a, &b) == 0;
}

}  // namespace

FFmpegMovieDecoder::~FFmpegMovieDecoder() {
  close();
}

void FFmpegMovieDecoder::close() {
  sws_freeContext(mScaler);
  mScaler = nullptr;
  av_packet_free(&mPacket);
  av_frame_free(&mFrame);
  avcodec_free_context(&mVideo);
  avformat_close_input(&mFormat);
}

bool FFmpegMovieDecoder::fail(const std::string& reason) {
  mError = reason;
  close();
  return false;
}

bool FFmpegMovieDecoder::open(const std::string& path) {
  close();
  // Nothing of a movie opened before carries over to this one.
  mVideoStream = -1;
  mFrameTime = -1;
  mHavePending = mEnded = mDrained = false;
  if (openMP4(path, &mFormat) < 0) return fail("not a readable MP4 movie");
  mAudioTracks.clear();
  for (unsigned i = 0; i < mFormat->nb_streams; ++i) {
    const AVCodecParameters* parameters = mFormat->streams[i]->codecpar;
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && mVideoStream < 0) mVideoStream = static_cast<int>(i);
    if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) mAudioTracks.push_back(static_cast<int>(i));
  }
  if (mVideoStream < 0) return fail("no video track");
  const AVStream* stream = mFormat->streams[mVideoStream];
  // The track's size where the header gives one (MP4 leaves MPEG-4 video's to its pictures).
  const int trackWidth = stream->codecpar->width, trackHeight = stream->codecpar->height;
  if (trackWidth < 0 || trackHeight < 0 || trackWidth > kMaxSide || trackHeight > kMaxSide)
    return fail(pictureOf(trackWidth, trackHeight));
  mTimeBase = av_q2d(stream->time_base);
  mDuration = mFormat->duration > 0 ? static_cast<double>(mFormat->duration) / AV_TIME_BASE
                                    : static_cast<double>(stream->duration) * mTimeBase;
  if (!openVideoCodec()) return false;
  // The first picture gives the size; it waits to be shown at the first advance.
  if (!decodeNextFrame()) return fail("no picture");
  mWidth = mFrame->width;
  mHeight = mFrame->height;
  if (mWidth < 1 || mHeight < 1 || mWidth > kMaxSide || mHeight > kMaxSide)
    return fail(pictureOf(mWidth, mHeight));
  if ((trackWidth > 0 && trackWidth != mWidth) || (trackHeight > 0 && trackHeight != mHeight))
    return fail("video size differs from its track's");
  mHavePending = true;
  mPendingTime = static_cast<double>(mFrame->best_effort_timestamp) * mTimeBase;
  return true;
}

std::string FFmpegMovieDecoder::pictureOf(int width, int height) {
  return "picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
}

bool FFmpegMovieDecoder::openVideoCodec() {
  mVideo = openDecoder(mFormat->streams[mVideoStream], static_cast<int64_t>(kMaxSide) * kMaxSide);
  if (mVideo == nullptr) return fail("no decoder for its video");
  mFrame = av_frame_alloc();
  mPacket = av_packet_alloc();
  if (mFrame == nullptr || mPacket == nullptr) return fail("out of memory");
  return true;
}

bool FFmpegMovieDecoder::decodeNextFrame() {
  for (;;) {
    const int received = avcodec_receive_frame(mVideo, mFrame);
    if (received == 0) return true;
    if (received != AVERROR(EAGAIN) || mDrained) return false;
    if (av_read_frame(mFormat, mPacket) < 0) {
      avcodec_send_packet(mVideo, nullptr);
      mDrained = true;
      continue;
    }
    if (mPacket->stream_index == mVideoStream) avcodec_send_packet(mVideo, mPacket);
    av_packet_unref(mPacket);
  }
}

void FFmpegMovieDecoder::convertFrame() {
  if (mFrame->width != mWidth || mFrame->height != mHeight) return;  // a broken frame keeps the last
  mScaler = sws_getCachedContext(mScaler, mWidth, mHeight, static_cast<AVPixelFormat>(mFrame->format), mWidth,
                                 mHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (mScaler == nullptr) return;
  mRGBA.resize(static_cast<size_t>(mWidth) * mHeight * 4);
  uint8_t* planes[4] = {mRGBA.data(), nullptr, nullptr, nullptr};
  int strides[4] = {mWidth * 4, 0, 0, 0};
  sws_scale(mScaler, mFrame->data, mFrame->linesize, 0, mHeight, planes, strides);
}

bool FFmpegMovieDecoder::advanceTo(double seconds) {
  if (mVideo == nullptr) return false;
  for (;;) {
    if (!mHavePending) {
      if (!decodeNextFrame()) {
        mEnded = true;
        return false;
      }
      mHavePending = true;
      mPendingTime = static_cast<double>(mFrame->best_effort_timestamp) * mTimeBase;
    }
    if (mPendingTime > seconds && mFrameTime >= 0) return true;
    convertFrame();
    mFrameTime = mPendingTime;
    mHavePending = false;
  }
}

bool FFmpegMovieDecoder::seek(double seconds) {
  if (mVideo == nullptr) return false;
  const int64_t target = static_cast<int64_t>(seconds / mTimeBase);
  if (av_seek_frame(mFormat, mVideoStream, target, AVSEEK_FLAG_BACKWARD) < 0) return false;
  avcodec_flush_buffers(mVideo);
  mDrained = mHavePending = mEnded = false;
  mFrameTime = -1;
  advanceTo(seconds);
  return true;
}

// The sound is read through the file open() opened, from its start; the video is then put back
// at the frame it showed, so that playing goes on as if the sound had not been read.
bool FFmpegMovieDecoder::decodeAudio(int sampleRate, std::vector<float>& samples) {
  samples.clear();
  if (mAudioTracks.empty() || mVideo == nullptr) return false;
  const int track = mAudioTracks[0];
  const double shown = mFrameTime;
  const bool ended = mEnded;
  const AVStream* stream = mFormat->streams[track];
  const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  AVCodecContext* audio = nullptr;
  SwrContext* resampler = nullptr;
  // What the resampler was made for: the decoder may change its output between frames (and a
  // header alone does not tell a stream's true rate), so it follows the frames.
  int inRate = 0, inFormat = -1;
  AVChannelLayout inLayout = {};
  AVFrame* frame = av_frame_alloc();
  bool ok = frame != nullptr && (audio = openDecoder(stream)) != nullptr &&
            av_seek_frame(mFormat, track, start, AVSEEK_FLAG_BACKWARD) >= 0;
  AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
  const size_t maxSamples = static_cast<size_t>(kMaxAudioSeconds * sampleRate);
  bool drained = false;
  while (ok && samples.size() < maxSamples) {
    const int received = avcodec_receive_frame(audio, frame);
    if (received == 0) {
      if (resampler == nullptr || frame->sample_rate != inRate || frame->format != inFormat ||
          !sameLayout(frame->ch_layout, inLayout)) {
        swr_free(&resampler);
        av_channel_layout_uninit(&inLayout);
        if (frame->sample_rate <= 0 || av_channel_layout_copy(&inLayout, &frame->ch_layout) < 0 ||
            swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_FLT, sampleRate, &frame->ch_layout,
                                static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0,
                                nullptr) < 0 ||
            swr_init(resampler) < 0)
          break;  // the sound ends with the last frame that could be taken
        inRate = frame->sample_rate;
        inFormat = frame->format;
      }
      const int room = swr_get_out_samples(resampler, frame->nb_samples);
      if (room < 0) break;
      const size_t at = samples.size();
      samples.resize(at + static_cast<size_t>(room));
      uint8_t* out = reinterpret_cast<uint8_t*>(samples.data() + at);
      const int made = swr_convert(resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data),
                                   frame->nb_samples);
      samples.resize(at + static_cast<size_t>(made > 0 ? made : 0));
      continue;
    }
    if (received != AVERROR(EAGAIN) || drained) break;
    if (av_read_frame(mFormat, mPacket) < 0) {
      avcodec_send_packet(audio, nullptr);
      drained = true;
      continue;
    }
    if (mPacket->stream_index == track) avcodec_send_packet(audio, mPacket);
    av_packet_unref(mPacket);
  }
  swr_free(&resampler);
  av_channel_layout_uninit(&inLayout);
  av_frame_free(&frame);
  avcodec_free_context(&audio);
  restoreVideo(shown, ended);
  return ok && !samples.empty();
}

void FFmpegMovieDecoder::restoreVideo(double shown, bool ended) {
  if (shown >= 0) {
    if (!seek(shown)) mEnded = true;
  } else if (av_seek_frame(mFormat, mVideoStream, 0, AVSEEK_FLAG_BACKWARD) >= 0) {
    avcodec_flush_buffers(mVideo);
    mDrained = mHavePending = false;
  }
  mEnded = mEnded || ended;
}

}  // namespace ZelvoPlatform
