// Developer program: encodes test movies (MPEG-4 video, AAC sound) whose pictures carry their
// frame numbers in blocks and whose sound is a steady tone, and the game's cut-scenes, painted
// by the texture maker's story art.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "Draw.h"
#include "FrameBlocks.h"
#include "StoryArt.h"
#include "ToolOptions.h"

namespace {

// What one encode() call needs. A film name switches the pictures from number blocks to painted
// panels and also raises the video bit rate.
struct Settings {
  std::string out;
  double seconds = 4.0;
  int fps = 10;
  int width = 160;
  int height = 240;
  bool video = true;
  bool audio = true;
  double toneHz = 440.0;
  std::string film;  // none: the frame-number blocks
};

const int kSampleRate = 22050;

void usage(FILE* to) {
  std::fprintf(to,
               "usage: moviegen --out FILE [--seconds S] [--fps N] [--size WxH] [--tone HZ] [--no-audio]\n"
               "                [--no-video]\n"
               "       moviegen --content DIR\n"
               "Encodes an MP4 movie (MPEG-4 video, AAC mono sound at %d Hz) whose frame n shows n as a 4x4\n"
               "grid of white (set) and black (clear) blocks, bit 0 top left, and whose sound is a sine\n"
               "tone. --content writes the game's three cut-scene movies under DIR/Zelvo/Movies, each a\n"
               "camera moving over one of the story's panels with water, drops and twinkles drawn\n"
               "into it frame by frame and the scene's words lettered over it.\n",
               kSampleRate);
}

// One track being encoded. `codec` and `frame` are owned here and freed by release(), while
// `stream` belongs to the format context. `next` is the timestamp of the coming frame in the
// codec's time base: a picture number for video, a sample number for sound.
struct Stream {
  AVStream* stream = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  int64_t next = 0;
};

// Sets up encoder, track and one reusable frame. It may return false with only some of them made;
// encode() then still calls release(), so nothing is freed here.
bool addStream(AVFormatContext* format, Stream& out, AVCodecID id, const Settings& settings) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (codec == nullptr) return false;
  out.stream = avformat_new_stream(format, nullptr);
  out.codec = avcodec_alloc_context3(codec);
  if (out.stream == nullptr || out.codec == nullptr) return false;
  if (id == AV_CODEC_ID_MPEG4) {
    out.codec->width = settings.width;
    out.codec->height = settings.height;
    out.codec->time_base = AVRational{1, settings.fps};
    out.codec->framerate = AVRational{settings.fps, 1};
    out.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most one second of pictures lies between key frames.
    out.codec->gop_size = settings.fps;
    out.codec->bit_rate = settings.film.empty() ? 400000 : 1500000;
  } else {
    out.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    out.codec->sample_rate = kSampleRate;
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    av_channel_layout_copy(&out.codec->ch_layout, &mono);
    out.codec->bit_rate = 64000;
    out.codec->time_base = AVRational{1, kSampleRate};
  }
  // MP4 keeps the codec's setup data in the file's header instead of in the packets. The flag has
  // to be set before the encoder opens.
  if (format->oformat->flags & AVFMT_GLOBALHEADER) out.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(out.codec, codec, nullptr) < 0) return false;
  if (avcodec_parameters_from_context(out.stream->codecpar, out.codec) < 0) return false;
  // Only a wish: writing the header may pick another time base, which is why writePackets()
  // rescales each packet.
  out.stream->time_base = out.codec->time_base;
  out.frame = av_frame_alloc();
  if (out.frame == nullptr) return false;
  if (id == AV_CODEC_ID_MPEG4) {
    out.frame->format = out.codec->pix_fmt;
    out.frame->width = settings.width;
    out.frame->height = settings.height;
  } else {
    out.frame->format = out.codec->sample_fmt;
    out.frame->sample_rate = kSampleRate;
    // The encoder settles frame_size when it opens, so this cannot move above avcodec_open2().
    out.frame->nb_samples = out.codec->frame_size;
    av_channel_layout_copy(&out.frame->ch_layout, &out.codec->ch_layout);
  }
  // The buffer's size follows from the format and dimensions or sample count, so those are filled
  // in first.
  return av_frame_get_buffer(out.frame, 0) >= 0;
}

// Sends one frame and writes whatever packets are ready, which may be none, as an encoder can hold
// frames back. A null frame tells the encoder that the input is over and drains the rest.
bool writePackets(AVFormatContext* format, Stream& s, AVFrame* frame) {
  if (avcodec_send_frame(s.codec, frame) < 0) return false;
  AVPacket* packet = av_packet_alloc();
  int result = 0;
  while ((result = avcodec_receive_packet(s.codec, packet)) == 0) {
    // Without a duration the last picture falls outside the file's edit list.
    if (packet->duration == 0 && s.codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
    av_packet_rescale_ts(packet, s.codec->time_base, s.stream->time_base);
    packet->stream_index = s.stream->index;
    // The muxer takes over the packet's data here, and the unref below leaves the emptied packet
    // ready for the next round.
    if (av_interleaved_write_frame(format, packet) < 0) result = -1;
    av_packet_unref(packet);
    if (result < 0) break;
  }
  av_packet_free(&packet);
  // EAGAIN means the encoder wants more input and EOF that it is drained; both are normal ends of
  // the loop, and other codes are failures.
  return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}

// RGB rows into the frame's planes (BT.601, studio range), chroma from each 2x2 block's mean.
void fillFromRgb(AVFrame* f, const std::vector<uint8_t>& rgb) {
  auto at = [&](int x, int y, int c) { return float(rgb[(size_t(y) * f->width + x) * 3 + c]); };
  // The 16.5 is the offset of 16 plus a half for rounding. White gives 16.5 + 0.859 * 255 = 235.5,
  // stored as 235, and black gives 16.
  for (int y = 0; y < f->height; ++y)
    for (int x = 0; x < f->width; ++x)
      f->data[0][y * f->linesize[0] + x] =
          uint8_t(16.5f + 0.257f * at(x, y, 0) + 0.504f * at(x, y, 1) + 0.098f * at(x, y, 2));
  // Chroma planes are half as wide and high, and even picture sizes keep 2 * x + 1 and 2 * y + 1
  // inside. The weights of each plane add up to 0, so any grey comes out as 128.
  for (int y = 0; y < f->height / 2; ++y)
    for (int x = 0; x < f->width / 2; ++x) {
      float mean[3] = {0, 0, 0};
      for (int c = 0; c < 3; ++c)
        mean[c] = (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                   at(2 * x + 1, 2 * y + 1, c)) /
                  4;
      f->data[1][y * f->linesize[1] + x] =
          uint8_t(128.5f - 0.148f * mean[0] - 0.291f * mean[1] + 0.439f * mean[2]);
      f->data[2][y * f->linesize[2] + x] =
          uint8_t(128.5f + 0.439f * mean[0] - 0.368f * mean[1] - 0.071f * mean[2]);
    }
}

// Makes and encodes the picture numbered s.next. `frames` is the film's full length, which the
// painter gets along with the number.
bool videoFrame(AVFormatContext* format, Stream& s, const std::string& film, int frames) {
  // The encoder may still hold a reference to the last picture's buffer; this gives the frame a
  // buffer of its own before it is painted over.
  if (av_frame_make_writable(s.frame) < 0) return false;
  AVFrame* f = s.frame;
  if (!film.empty()) {
    ZelvoTools::Canvas canvas(f->width, f->height);
    if (!ZelvoTools::paintFilmFrame(film, static_cast<int>(s.next), frames, canvas)) return false;
    const ZelvoTools::Picture picture = canvas.picture();
    std::vector<uint8_t> rgb(size_t(f->width) * f->height * 3);
    for (size_t i = 0; i < size_t(f->width) * f->height; ++i)
      for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = picture.rgba[i * 4 + c];
    fillFromRgb(f, rgb);
  } else {
    ZelvoMovieGen::paintFrameNumber(static_cast<int>(s.next), f->data[0], f->width, f->height,
                                    f->linesize[0]);
    // 128 is neutral chroma, so the blocks stay pure grey levels and their number is carried by
    // luma alone.
    for (int plane = 1; plane < 3; ++plane)
      for (int y = 0; y < f->height / 2; ++y)
        std::memset(f->data[plane] + y * f->linesize[plane], 128, f->width / 2);
  }
  f->pts = s.next++;
  return writePackets(format, s, f);
}

// The sine is taken from the absolute sample number, not from the start of the frame, so the wave
// runs on without a click at frame borders. At half amplitude its mean absolute level is 0.5 * 2 /
// pi, about 0.318.
bool audioFrame(AVFormatContext* format, Stream& s, double toneHz) {
  if (av_frame_make_writable(s.frame) < 0) return false;
  float* samples = reinterpret_cast<float*>(s.frame->data[0]);
  for (int i = 0; i < s.frame->nb_samples; ++i)
    samples[i] = 0.5f * static_cast<float>(
                            std::sin(2 * M_PI * toneHz * static_cast<double>(s.next + i) / kSampleRate));
  s.frame->pts = s.next;
  s.next += s.frame->nb_samples;
  return writePackets(format, s, s.frame);
}

// Both calls accept null, so this also suits a track that was switched off or only half set up.
void release(Stream& s) {
  av_frame_free(&s.frame);
  avcodec_free_context(&s.codec);
}

// Builds the file in the order the muxer demands: tracks, output, header, packets, trailer. After
// a failure `ok` skips the remaining steps, and the cleanup at the end runs either way.
bool encode(const Settings& settings) {
  AVFormatContext* format = nullptr;
  if (avformat_alloc_output_context2(&format, nullptr, "mp4", settings.out.c_str()) < 0) return false;
  Stream video, audio;
  bool ok = (!settings.video || addStream(format, video, AV_CODEC_ID_MPEG4, settings)) &&
            (!settings.audio || addStream(format, audio, AV_CODEC_ID_AAC, settings)) &&
            avio_open(&format->pb, settings.out.c_str(), AVIO_FLAG_WRITE) >= 0 &&
            avformat_write_header(format, nullptr) >= 0;
  const int64_t frames = static_cast<int64_t>(std::llround(settings.seconds * settings.fps));
  const int64_t samples = static_cast<int64_t>(std::llround(settings.seconds * kSampleRate));
  // Sound is made in whole encoder frames, so it can run slightly past the length asked for: 4
  // seconds are 88200 samples, which at 1024 a frame take 87 frames, or 89088 samples.
  while (ok && ((settings.video && video.next < frames) || (settings.audio && audio.next < samples))) {
    // The stream that is behind in time goes next, so the file interleaves.
    const bool videoNext =
        settings.video && video.next < frames &&
        (!settings.audio || audio.next >= samples || video.next * kSampleRate <= audio.next * settings.fps);
    ok = videoNext ? videoFrame(format, video, settings.film, static_cast<int>(frames))
                   : audioFrame(format, audio, settings.toneHz);
  }
  // Packets still held in the encoders must be out before the trailer, which writes the index of
  // everything stored.
  if (ok && settings.video) ok = writePackets(format, video, nullptr);
  if (ok && settings.audio) ok = writePackets(format, audio, nullptr);
  if (ok) ok = av_write_trailer(format) >= 0;
  release(video);
  release(audio);
  // `pb` is still null when setup failed before the file was opened.
  if (format->pb != nullptr) avio_closep(&format->pb);
  avformat_free_context(format);
  return ok;
}

// Above the player's largest side too, so that its refusal can be tried.
bool parseSize(const char* text, int& width, int& height) {
  // Sides must be even because the chroma planes have half the width and height.
  return ZelvoTools::readSize(text, 16, 4096, width, height) && width % 2 == 0 && height % 2 == 0;
}

int encodeContent(const std::string& dir) {
  // The story's start, the chapter's first steps and its happy end, and the second storyline's
  // chapter with its villain, at the movie screen's size.
  const struct {
    const char* name;
    const char* film;
  } kMovies[] = {
      {"Introstory.mp4", "intro"},
      {"1_pack_intro.mp4", "chapter_opens"},
      {"1_pack_outro.mp4", "chapter_ends"},
      {"vroon_1_pack_intro.mp4", "vroon_chapter_opens"},
      {"vroon_1_pack_outro.mp4", "vroon_chapter_ends"},
  };
  // The first failure ends the run and leaves the movies already written. The target folder must
  // exist, as opening the output does not create it.
  for (const auto& movie : kMovies) {
    Settings settings;
    settings.out = dir + "/Zelvo/Movies/" + movie.name;
    settings.film = movie.film;
    // 6 seconds at 15 pictures a second make 90 pictures, the length handed to the film painter.
    settings.seconds = 6.0;
    settings.fps = 15;
    settings.width = 320;
    settings.height = 480;
    settings.toneHz = 220.0;
    if (!encode(settings)) {
      std::fprintf(stderr, "moviegen: cannot write %s\n", settings.out.c_str());
      return 1;
    }
  }
  return 0;
}

// The films' panels and the lettering's font caches, let go before the program ends.
void releaseArt() {
  // Cairo is reset before Fontconfig shuts down, because Cairo's font caches can hold Fontconfig
  // objects.
  ZelvoTools::releaseFilms();
  cairo_debug_reset_static_data();
  FcFini();
}

int run(int argc, char** argv);

}  // namespace

// The work sits in run() so that its many early returns all pass through releaseArt().
int main(int argc, char** argv) {
  const int status = run(argc, argv);
  releaseArt();
  return status;
}

namespace {

int run(int argc, char** argv) {
  av_log_set_level(AV_LOG_ERROR);
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    bool ok = true;
    if (arg == "--help") {
      usage(stdout);
      return 0;
    } else if (arg == "--content" && hasValue) {
      // Starts at once with settings of its own, so the other options have no effect on it.
      return encodeContent(argv[++i]);
    } else if (arg == "--out" && hasValue) {
      settings.out = argv[++i];
    } else if (arg == "--seconds" && hasValue) {
      ok = ZelvoTools::readNumber(argv[++i], settings.seconds);
    } else if (arg == "--fps" && hasValue) {
      ok = ZelvoTools::readWhole(argv[++i], INT_MIN, INT_MAX, settings.fps);
    } else if (arg == "--tone" && hasValue) {
      ok = ZelvoTools::readNumber(argv[++i], settings.toneHz);
    } else if (arg == "--size" && hasValue) {
      if (!parseSize(argv[++i], settings.width, settings.height)) {
        std::fprintf(stderr, "moviegen: --size wants even WxH from 16 to 4096\n");
        return 2;
      }
    } else if (arg == "--no-audio") {
      settings.audio = false;
    } else if (arg == "--no-video") {
      settings.video = false;
    } else {
      // An option that lacks its value ends up here too, since the branches above require
      // hasValue.
      ok = false;
    }
    if (!ok) {
      usage(stderr);
      return 2;
    }
  }
  // Checked after the loop, so the order of options does not matter. Writing !(seconds > 0)
  // instead of seconds <= 0 also turns away NaN. Bad usage exits with 2, a failed encode with 1.
  if (settings.out.empty() || (!settings.audio && !settings.video) || !(settings.seconds > 0) ||
      settings.seconds > 600 || settings.fps < 1 || settings.fps > 60) {
    usage(stderr);
    return 2;
  }
  if (!encode(settings)) {
    std::fprintf(stderr, "moviegen: cannot write %s\n", settings.out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace
