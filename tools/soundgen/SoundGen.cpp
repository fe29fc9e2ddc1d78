// Synthesises the game's sounds and writes them into the folder given on the command line: short
// mono effects as 16-bit WAV, and the music tracks as Ogg Vorbis, all at 22050 Hz. Each sound is
// one line of a table; a new sound list entry needs one more line here.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kSampleRate = 22050;
const float kPi = 3.14159265f;

// Noise is white noise through a one-pole low-pass whose corner glides like a tone's pitch: wind,
// rumble and whooshes.
enum Wave { kSine, kSquare, kNoise };

// A tone gliding from startHz to endHz, with a linear attack and an exponential-looking release.
struct Effect {
  const char* file;
  Wave wave;
  float seconds;
  float startHz;
  float endHz;
  float level;
};

const Effect kEffects[] = {
    {"click.wav", kSquare, 0.04f, 1800, 1200, 0.5f},
    {"error.wav", kSquare, 0.30f, 220, 160, 0.5f},
    {"button_down.wav", kSine, 0.08f, 660, 880, 0.7f},
    {"button_up.wav", kSine, 0.08f, 880, 660, 0.7f},
    // The level world's tap, blast and loops, and its success jingles.
    {"dig_tap.wav", kSquare, 0.06f, 240, 120, 0.4f},
    {"explosion.wav", kSquare, 0.40f, 90, 30, 0.6f},
    {"dig_loop.wav", kSquare, 0.50f, 90, 110, 0.25f},
    {"spout_steam_loop.wav", kSine, 1.00f, 900, 880, 0.3f},
    {"spout_water_loop.wav", kSine, 1.00f, 420, 400, 0.4f},
    {"spout_ooze_loop.wav", kSine, 1.00f, 180, 170, 0.4f},
    {"spout_toxic_loop.wav", kSine, 1.00f, 520, 540, 0.4f},
    {"spout_oil_loop.wav", kSine, 1.00f, 260, 250, 0.4f},
    {"spout_fire_loop.wav", kSquare, 1.00f, 140, 150, 0.25f},
    {"motor_loop.wav", kSquare, 0.60f, 80, 85, 0.2f},
    {"object_bump.wav", kSquare, 0.12f, 160, 90, 0.5f},
    {"spout_open.wav", kSine, 0.10f, 500, 700, 0.5f},
    {"spout_close.wav", kSine, 0.10f, 700, 500, 0.5f},
    {"particlinator_eat.wav", kSquare, 0.30f, 300, 900, 0.4f},
    {"object_second_loop.wav", kSine, 0.60f, 240, 250, 0.3f},
    {"switch_loop.wav", kSquare, 0.40f, 300, 300, 0.2f},
    {"fan_loop.wav", kSine, 1.00f, 120, 120, 0.4f},
    {"vacuum_loop.wav", kSine, 1.00f, 160, 150, 0.4f},
    {"spout_vacuum_loop.wav", kSine, 1.00f, 200, 190, 0.4f},
    {"ray_cold_loop.wav", kSine, 1.00f, 1200, 1180, 0.25f},
    {"ray_hot_loop.wav", kSine, 1.00f, 700, 720, 0.25f},
    {"ray_matter_loop.wav", kSine, 1.00f, 600, 580, 0.25f},
    {"ray_sludge_loop.wav", kSine, 1.00f, 330, 320, 0.25f},
    {"ray_turf_loop.wav", kSine, 1.00f, 450, 460, 0.25f},
    {"fire_loop.wav", kSquare, 1.00f, 70, 80, 0.2f},
    {"world_hum_loop.wav", kSine, 1.00f, 55, 55, 0.3f},
    {"algae_rock.wav", kSquare, 0.20f, 200, 90, 0.4f},
    {"algae_die.wav", kSine, 0.25f, 600, 200, 0.4f},
    {"algae_grow.wav", kSine, 0.20f, 400, 800, 0.4f},
    {"ice_melt.wav", kSine, 0.35f, 1400, 600, 0.35f},
    {"water_freeze.wav", kSine, 0.30f, 900, 1600, 0.3f},
    {"steam_condense.wav", kSine, 0.30f, 1000, 500, 0.3f},
    {"mix_burn.wav", kSquare, 0.25f, 120, 200, 0.3f},
    {"mix_poison.wav", kSine, 0.25f, 300, 180, 0.35f},
    {"mix_quench.wav", kSquare, 0.30f, 400, 150, 0.25f},
    {"fire_ray_lit.wav", kSquare, 0.30f, 90, 260, 0.3f},
    {"fire_ignite.wav", kSquare, 0.25f, 180, 90, 0.3f},
    {"fire_wall_lit.wav", kSquare, 0.40f, 80, 220, 0.3f},
    {"fire_wall_out.wav", kSine, 0.35f, 500, 120, 0.3f},
    {"ray_cold_on.wav", kSine, 0.25f, 900, 1400, 0.3f},
    {"ray_hot_on.wav", kSquare, 0.25f, 300, 700, 0.25f},
    {"ray_matter_on.wav", kSquare, 0.25f, 200, 400, 0.25f},
    {"ray_sludge_on.wav", kSine, 0.25f, 150, 350, 0.3f},
    {"ray_hot_off.wav", kSquare, 0.25f, 700, 300, 0.25f},
    {"ray_matter_off.wav", kSquare, 0.25f, 400, 200, 0.25f},
    {"ray_sludge_off.wav", kSine, 0.25f, 350, 150, 0.3f},
    {"ray_turf_off.wav", kSine, 0.25f, 460, 230, 0.3f},
    {"ray_crossing.wav", kSquare, 0.20f, 250, 120, 0.3f},
    {"won_one_star.wav", kSine, 0.25f, 523, 659, 0.6f},
    {"won_two_stars.wav", kSine, 0.25f, 587, 740, 0.6f},
    {"won_three_stars.wav", kSine, 0.25f, 659, 880, 0.6f},
    {"success_one.wav", kSine, 0.30f, 523, 784, 0.6f},
    {"success_two.wav", kSine, 0.38f, 523, 1047, 0.6f},
    {"success_three.wav", kSine, 0.45f, 523, 1319, 0.6f},
    {"comic_whoosh.wav", kSine, 0.25f, 300, 900, 0.5f},
    {"comic_thud.wav", kSquare, 0.15f, 120, 60, 0.5f},
    {"door_light_tick.wav", kSine, 0.05f, 880, 990, 0.4f},
    {"door_full.wav", kSine, 1.00f, 660, 700, 0.4f},
    {"door_open.wav", kSquare, 0.35f, 150, 300, 0.4f},
    {"portal_smoke.wav", kSine, 0.40f, 200, 90, 0.4f},
    {"portal_close.wav", kSquare, 0.40f, 260, 120, 0.4f},
    {"bomb_fuse.wav", kSquare, 0.40f, 2400, 1800, 0.25f},
    {"switch_press.wav", kSquare, 0.05f, 900, 700, 0.4f},
    {"switch_release.wav", kSquare, 0.05f, 700, 900, 0.4f},
    // A spout starting to pour, by fluid; a star seed hatching with steam, and changing state.
    {"spout_start_steam.wav", kSine, 0.15f, 1100, 900, 0.35f},
    {"spout_start_water.wav", kSine, 0.15f, 500, 380, 0.45f},
    {"spout_start_ooze.wav", kSine, 0.18f, 220, 160, 0.45f},
    {"spout_start_toxic.wav", kSine, 0.15f, 620, 480, 0.4f},
    {"spout_start_oil.wav", kSine, 0.18f, 300, 220, 0.45f},
    {"spout_start_fire.wav", kSquare, 0.18f, 180, 120, 0.3f},
    {"seed_hatch_steam.wav", kSine, 0.35f, 600, 1400, 0.5f},
    {"seed_change.wav", kSine, 0.12f, 800, 1000, 0.4f},
    // A water balloon bursting by its size, and the steam it held.
    {"balloon_pop_small.wav", kSquare, 0.08f, 700, 300, 0.4f},
    {"balloon_pop_medium.wav", kSquare, 0.12f, 500, 200, 0.45f},
    {"balloon_pop_large.wav", kSquare, 0.18f, 350, 120, 0.5f},
    {"balloon_steam_small.wav", kSine, 0.20f, 1500, 1300, 0.25f},
    {"balloon_steam_medium.wav", kSine, 0.30f, 1400, 1100, 0.3f},
    {"balloon_steam_large.wav", kSine, 0.45f, 1300, 900, 0.35f},
    // The results screen: a star popping in, one per star, and a coin reaching the counter.
    {"victory_star_1.wav", kSine, 0.20f, 660, 990, 0.55f},
    {"victory_star_2.wav", kSine, 0.20f, 740, 1110, 0.55f},
    {"victory_star_3.wav", kSine, 0.20f, 880, 1320, 0.55f},
    {"victory_coin_1.wav", kSquare, 0.10f, 1500, 1900, 0.35f},
    {"victory_coin_2.wav", kSquare, 0.10f, 1600, 2000, 0.35f},
    {"victory_coin_3.wav", kSquare, 0.10f, 1700, 2100, 0.35f},
    // Menus: a level opening, a power-up banner sliding in, the menus' ambience and a popup's wind,
    // the menu landing after its drop-in, and the ground cracking before it.
    {"level_unlock.wav", kSine, 0.35f, 660, 1320, 0.5f},
    {"cutin_whoosh.wav", kNoise, 0.40f, 600, 3000, 0.6f},
    {"menu_ambience_loop.wav", kNoise, 2.00f, 400, 500, 0.25f},
    {"menu_ambience_dark_loop.wav", kNoise, 2.00f, 200, 250, 0.3f},
    {"popup_wind_loop.wav", kNoise, 2.00f, 900, 700, 0.3f},
    {"menu_land.wav", kSquare, 0.15f, 120, 50, 0.5f},
    {"earthquake.wav", kNoise, 0.48f, 150, 60, 0.8f},
};

// A loop of notes (semitones above A3, -100 for a rest), each noteSeconds long.
struct Track {
  const char* file;
  float noteSeconds;
  std::vector<int> notes;
};

const Track kTracks[] = {
    {"Music/theme_a.ogg", 0.25f, {0, 4, 7, 12, 7, 4, 0, -100, 5, 9, 12, 17, 12, 9, 5, -100}},
    {"Music/theme_b.ogg", 0.3f, {12, 10, 8, 7, 5, 3, 2, 0, 3, 7, 10, 15, 14, 12, 10, -100}},
    // The first theme at double speed: a bonus level's last ten seconds, and at times the menus'
    // (it shares their group).
    {"Music/hurry.ogg", 0.125f, {0, 4, 7, 12, 7, 4, 0, -100, 5, 9, 12, 17, 12, 9, 5, -100}},
};

float oscillator(Wave wave, float phase) {
  const float sine = std::sin(phase);
  if (wave == kSquare) return sine >= 0 ? 1.0f : -1.0f;
  return sine;
}

// The same noise on every build, so the generated files do not change between runs.
struct NoiseSource {
  uint32_t state = 0x2545F491u;
  float lowPassed = 0;
  float next(float cornerHz) {
    state = state * 1664525u + 1013904223u;
    const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    const float k = 1.0f - std::exp(-2 * kPi * cornerHz / kSampleRate);
    lowPassed += k * (white - lowPassed);
    // A low corner takes most of the level away; win some of it back.
    return std::fmax(-1.0f, std::fmin(1.0f, lowPassed * std::sqrt(kSampleRate / (4 * cornerHz))));
  }
};

// Rises over the first 5 ms and falls to silence over the last quarter.
float envelope(float t, float seconds) {
  const float attack = std::fmin(1.0f, t / 0.005f);
  const float releaseStart = seconds * 0.75f;
  const float release =
      t < releaseStart ? 1.0f : std::fmax(0.0f, 1.0f - (t - releaseStart) / (seconds - releaseStart));
  return attack * release * release;
}

void appendTone(std::vector<float>& out, Wave wave, float seconds, float startHz, float endHz, float level) {
  const int frames = static_cast<int>(seconds * kSampleRate);
  float phase = 0;
  NoiseSource noise;
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float hz = startHz + (endHz - startHz) * (t / seconds);
    phase += 2 * kPi * hz / kSampleRate;
    const float voice = wave == kNoise ? noise.next(hz) : oscillator(wave, phase);
    out.push_back(level * envelope(t, seconds) * voice);
  }
}

std::vector<float> render(const Track& track) {
  std::vector<float> out;
  for (int note : track.notes) {
    if (note == -100) {
      out.resize(out.size() + static_cast<size_t>(track.noteSeconds * kSampleRate), 0.0f);
      continue;
    }
    const float hz = 220.0f * std::pow(2.0f, note / 12.0f);
    appendTone(out, kSine, track.noteSeconds, hz, hz, 0.4f);
  }
  return out;
}

bool write(const std::string& path, int format, const std::vector<float>& samples) {
  SF_INFO info = {};
  info.samplerate = kSampleRate;
  info.channels = 1;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "soundgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  const sf_count_t written = sf_write_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return written == static_cast<sf_count_t>(samples.size());
}

const char* const kUsage =
    "usage: soundgen OUTPUT_DIR\n"
    "Writes the game's synthesised sounds into OUTPUT_DIR: mono 22050 Hz effects as 16-bit WAV\n"
    "and the music tracks as Ogg Vorbis (OUTPUT_DIR/Music must exist).\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  for (const Effect& effect : kEffects) {
    std::vector<float> samples;
    appendTone(samples, effect.wave, effect.seconds, effect.startHz, effect.endHz, effect.level);
    ok = write(dir + "/" + effect.file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, samples) && ok;
  }
  for (const Track& track : kTracks)
    ok = write(dir + "/" + track.file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, render(track)) && ok;
  return ok ? 0 : 1;
}
