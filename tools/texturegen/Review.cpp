/*
 * Two jobs on the generated pictures: finding ones that look unfinished, and laying them out for
 * the eye. checkContent gathers the files under a folder, sorts them and decodes each into an
 * Image; a picture with an .imagelist beside it is judged region by region, any other as a whole.
 * Each judged piece also goes into a SeriesBook, which can compare frames only after the last file
 * is in, so its report comes at the end. writeContactSheet does not read the folder: it works from
 * the list that written() returns, so the pictures must have been written earlier in the same run.
 */
#include "Review.h"

#include <stb/stb_image.h>
#include <webp/decode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "Draw.h"
#include "Picture.h"

namespace ZelvoTools {

namespace {

// Flat by design: drawn tinted or stretched by the game, sampled at one point, or masks.
struct FlatRule {
  // Matched against the start of the name, case and all. The dot in "white." keeps the rule from
  // also taking in a name such as "white_cat.png".
  const char* prefix;
  const char* why;
};
// The first match gives the reason, so a longer prefix must stand before a shorter one that covers
// it: "editor_line" comes before "editor_". Atlas pictures are matched as "atlas:picture", with
// the atlas's file name stripped of its extension.
const FlatRule kFlatRules[] = {
    {"part_", "a particle, tinted as it flies"},
    {"fire_ani_", "a particle, tinted as it flies"},
    {"fire_color_test", "a particle, tinted as it flies"},
    {"leaf_", "a particle, tinted as it flies"},
    {"fall_leaf_", "a particle, tinted as it flies"},
    {"wood_black_", "a particle, tinted as it flies"},
    {"gift_particle_", "a particle, tinted as it flies"},
    {"Bubble_", "a particle, tinted as it flies"},
    {"particle_", "a particle, tinted as it flies"},
    {"obj_pulse", "a particle, tinted as it flies"},
    {"bell_light", "a glow the seed tints"},
    {"gnome_hud_skull", "a particle, tinted as it flies"},
    {"ach_separator", "a separator line"},
    {"water_color", "a fluid's colour ramp"},
    {"water_alpha", "a mask"},
    {"white.", "a mask"},
    {"black.", "a mask"},
    {"transparent_black.", "a mask"},
    {"clear.", "a mask"},
    {"fluid_32x32_blur", "a mask"},
    {"steam_murk", "a fluid's tint"},
    {"pattern_wind_zone", "a mask the wind tints"},
    {"BUSY_INDICATOR", "a mask the overlay tints"},
    {"material_outline_", "the terrain's outline band, sampled at its centre"},
    {"ducky_water_tile", "the fluid in a seed's glass, tinted per fluid"},
    {"editor_line", "a separator line"},
    {"checker.png", "a sample picture for the texture pack's tests"},
    {"portal_atlas:corner.png", "a spark of light"},
    {"portal_atlas:portal_beam.png", "a beam of light"},
    {"portal_atlas:smoke", "a puff of smoke, tinted as it drifts"},
    {"objects_atlas:evil_form", "a puff of smoke, tinted as it drifts"},
    {"objects_atlas:seed_light.png", "a glow the seed tints"},
    {"objects_atlas:seed_film.png", "a glow the seed tints"},
    {"ray_heat_glow", "a glow the ray tints"},
    {"vo_download_bar", "a bar the overlay stretches"},
    {"editor_", "the developer editor's controls"},
};

// Both the pass mark and the cap on counting: a picture with 12 colours passes, one with 11 is
// reported.
constexpr int kEnoughColours = 12;

// Four bytes a pixel in the order red, green, blue, alpha, rows from the top with no padding, so
// pixel (x, y) starts at (y * width + x) * 4.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// False for a missing, empty or undecodable file. The extension picks the decoder: ".webp" goes to
// libwebp, everything else to stb_image.
bool load(const std::string& path, Image& out) {
  std::ifstream in(path, std::ios::binary);
  // The extra brackets round the first iterator keep the line from being read as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return false;
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".webp") == 0) {
    uint8_t* data = WebPDecodeRGBA(bytes.data(), bytes.size(), &out.width, &out.height);
    if (!data) return false;
    out.rgba.assign(data, data + size_t(out.width) * out.height * 4);
    // The pixels have been copied into out, and a buffer from libwebp must go back through its own
    // free function, as stb's does below.
    WebPFree(data);
    return true;
  }
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so a grey or RGB picture still fits the
  // four-byte layout; channels receives the file's own count.
  uint8_t* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &out.width, &out.height, &channels, 4);
  if (!data) return false;
  out.rgba.assign(data, data + size_t(out.width) * out.height * 4);
  stbi_image_free(data);
  return true;
}

// Distinct colours among the pixels that show (alpha of at least 8), capped at `cap`.
int colours(const Image& im, int x0, int y0, int w, int h, int cap) {
  std::unordered_set<uint32_t> seen;
  // The area is clipped at the picture's right and bottom edges, so a region that reaches past
  // them is judged by the part that exists.
  for (int y = y0; y < y0 + h && y < im.height; ++y)
    for (int x = x0; x < x0 + w && x < im.width; ++x) {
      const uint8_t* p = &im.rgba[(size_t(y) * im.width + x) * 4];
      if (p[3] < 8) continue;
      // Packed as 0xRRGGBB without alpha, so one colour at several opacities counts once: a
      // soft-edged blob of a single colour is still one colour.
      seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
      // Stopping at the cap spares a richly coloured picture the rest of the scan.
      if (int(seen.size()) >= cap) return cap;
    }
  return int(seen.size());
}

// In pixels of the atlas picture, measured from its top left corner.
struct Rect {
  std::string name;
  int x, y, w, h;
};

// The regions an ImageList names.
std::vector<Rect> regions(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  std::vector<Rect> out;
  // Compiled once and kept between calls. An entry must have name and then rect, with four
  // unsigned numbers, or it is passed over; rect="10 20 30 40" gives x 10, y 20, w 30, h 40.
  static const std::regex image("<Image name=\"([^\"]+)\" rect=\"(\\d+) (\\d+) (\\d+) (\\d+)\"");
  for (std::sregex_iterator it(s.begin(), s.end(), image), end; it != end; ++it)
    out.push_back({(*it)[1], std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5])});
  return out;
}

// The world's effects, bubbles and flames are drawn with (one, one minus source alpha) and loaded
// as they are, so their colour must already be scaled by their alpha: a colour left under a clear
// corner lights the whole square.
const char* const kPremultipliedPrefixes[] = {"part_", "fire_ani_", "fall_leaf_", "bell_light", "obj_pulse"};

// Takes a bare file name, without an atlas in front.
bool drawnPremultiplied(const std::string& name) {
  for (const char* prefix : kPremultipliedPrefixes)
    if (name.compare(0, std::strlen(prefix), prefix) == 0) return true;
  return false;
}

// Pixels with a colour channel above their alpha (one step of rounding allowed).
int overlitPixels(const Image& im) {
  int n = 0;
  for (size_t i = 0; i + 3 < im.rgba.size(); i += 4) {
    // Held as an int so that 255 + 1 does not wrap to 0. With alpha 100 a channel of 101 passes
    // and 102 counts.
    const int a = im.rgba[i + 3] + 1;
    if (im.rgba[i] > a || im.rgba[i + 1] > a || im.rgba[i + 2] > a) ++n;
  }
  return n;
}

// A numbered series is the pictures of one folder (or one atlas) whose names differ only in the
// number before the extension: "part_dig_1.png" .. "part_dig_13.png", "atlas:torch_1.png" ...
// Its frames are an animation or a set to draw from, so two that are the same picture are one
// frame too few. Returns the series' key, empty for a name that ends in no number.
std::string seriesKey(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::string();
  size_t digits = dot;
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  // No digits before the dot, or nothing but digits, makes no series.
  if (digits == dot || digits == 0) return std::string();
  // "part_dig_13.png" becomes "part_dig_#.png", the key it shares with "part_dig_1.png".
  return name.substr(0, digits) + "#" + name.substr(dot);
}

struct Frame {
  std::string name;
  // A quick way to tell frames apart; the pixels themselves have the last word in same().
  size_t hash;
  int width, height;
  std::vector<uint8_t> rgba;
};

// The series (by key) and their frames, in the order the files were read.
class SeriesBook {
public:
  // Copies the region's pixels out, since the caller's Image is gone before report() runs. Names
  // without a number are dropped here.
  void add(const std::string& scope, const std::string& name, const Image& im, int x, int y, int w, int h) {
    const std::string key = seriesKey(name);
    if (key.empty()) return;
    Frame f{name, 0, w, h, {}};
    f.rgba.reserve(size_t(w) * h * 4);
    for (int row = y; row < y + h && row < im.height; ++row)
      for (int col = x; col < x + w && col < im.width; ++col) {
        const uint8_t* p = &im.rgba[(size_t(row) * im.width + col) * 4];
        f.rgba.insert(f.rgba.end(), p, p + 4);
      }
    // The standard library has no hash for a byte vector, so the bytes pass through a string.
    f.hash = std::hash<std::string>()(std::string(f.rgba.begin(), f.rgba.end()));
    // The scope keeps equal names in different folders or atlases apart. A file directly in the
    // checked folder has the relative path ".", which is left out of the key.
    mSeries[(scope.empty() || scope == "." ? std::string() : scope + "/") + key].push_back(std::move(f));
  }

  // Reports each series with two frames that are one picture; returns how many there are.
  int report() const {
    int bad = 0;
    for (const auto& entry : mSeries) {
      const std::vector<Frame>& frames = entry.second;
      if (frames.size() < 2) continue;
      int repeats = 0;
      std::string example;
      // Each frame is held against the earlier ones and counted once at its first match, so three
      // equal frames give 2 of 3 repeating.
      for (size_t i = 1; i < frames.size(); ++i)
        for (size_t j = 0; j < i; ++j)
          if (same(frames[i], frames[j])) {
            if (repeats++ == 0) example = frames[j].name + " = " + frames[i].name;
            break;
          }
      if (repeats == 0) continue;
      std::fprintf(stderr, "%s: a numbered series that repeats one picture (%d of %zu frames repeat another, %s)\n",
                   entry.first.c_str(), repeats, frames.size(), example.c_str());
      // One fault for the series, however many of its frames repeat.
      ++bad;
    }
    return bad;
  }

private:
  // Sizes are compared as well as bytes, because a 2x8 and a 4x4 fill of one colour hold the same
  // bytes.
  static bool same(const Frame& a, const Frame& b) {
    return a.hash == b.hash && a.width == b.width && a.height == b.height && a.rgba == b.rgba;
  }
  // Sorted by key, which keeps the report in a steady order.
  std::map<std::string, std::vector<Frame>> mSeries;
};

}  // namespace

// Null means the picture has to pass the colour count; otherwise the text belongs to the static
// table and must not be freed.
const char* flatByDesign(const std::string& name) {
  for (const FlatRule& rule : kFlatRules)
    if (name.compare(0, std::strlen(rule.prefix), rule.prefix) == 0) return rule.why;
  return nullptr;
}

int checkContent(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file()) files.push_back(it->path());
  // An error partway through the walk also ends here, so a half-read folder gives -1 and not a
  // partial count.
  if (error || files.empty()) {
    std::fprintf(stderr, "content check: cannot read %s\n", folder.c_str());
    return -1;
  }
  // Directory order is unspecified; sorting makes the messages and the order of frames repeatable.
  std::sort(files.begin(), files.end());
  int bad = 0, checked = 0;
  // Pictures that are flat by design leave before the count, so they are not among those "looked
  // at".
  auto judge = [&](const std::string& name, const Image& im, int x, int y, int w, int h) {
    if (flatByDesign(name)) return;
    ++checked;
    const int n = colours(im, x, y, w, h, kEnoughColours);
    if (n >= kEnoughColours) return;
    std::fprintf(stderr, "%s: %s (%d colours)\n", name.c_str(), n <= 1 ? "a flat fill" : "too few colours", n);
    ++bad;
  };
  // Separate from judge because the effect pictures are flat by design and would leave there
  // before their alpha was tested.
  auto judgePremultiplied = [&](const std::string& name, const Image& im) {
    if (!drawnPremultiplied(name)) return;
    const int overlit = overlitPixels(im);
    if (overlit == 0) return;
    std::fprintf(stderr, "%s: not premultiplied (%d pixels brighter than their alpha)\n", name.c_str(), overlit);
    ++bad;
  };
  SeriesBook series;
  for (const fs::path& file : files) {
    const std::string ext = file.extension().string();
    if (ext != ".png" && ext != ".webp") continue;
    Image im;
    if (!load(file.string(), im)) {
      std::fprintf(stderr, "%s: cannot be decoded\n", file.string().c_str());
      ++bad;
      continue;
    }
    fs::path list = file;
    list.replace_extension(".imagelist");
    // Without a list beside it the file is one picture; with one, only the named regions are
    // judged.
    if (!fs::exists(list)) {
      judge(file.filename().string(), im, 0, 0, im.width, im.height);
      judgePremultiplied(file.filename().string(), im);
      series.add(fs::relative(file.parent_path(), folder, error).string(), file.filename().string(), im, 0, 0, im.width, im.height);
      continue;
    }
    const std::string stem = file.stem().string();
    for (const Rect& r : regions(list.string())) {
      judge(stem + ":" + r.name, im, r.x, r.y, r.w, r.h);
      // The atlas file itself is the scope, so a series never spans two atlases.
      series.add(fs::relative(file, folder, error).string(), r.name, im, r.x, r.y, r.w, r.h);
    }
  }
  bad += series.report();
  std::printf("content check: %d pictures looked at, %d blocked in\n", checked, bad);
  // Counts faults, not pictures: one picture can add to it through more than one test.
  return bad;
}

bool writeContactSheet(const std::string& path, const std::vector<std::string>& only) {
  std::vector<Written> all;
  for (const Written& w : written()) {
    bool wanted = only.empty();
    for (const std::string& word : only) wanted = wanted || w.name.find(word) != std::string::npos;
    if (wanted) all.push_back(w);
  }
  // Nothing matched, so there is no sheet to size or write.
  if (all.empty()) return false;
  const int cell = only.empty() ? 168 : 336, label = 14, columns = only.empty() ? 14 : 4;
  // Rounds up: 15 pictures in 14 columns take (15 + 13) / 14 = 2 rows.
  const int rows = int((all.size() + columns - 1) / columns);
  Canvas sheet(columns * cell, rows * (cell + label));
  cairo_t* cr = sheet.cr();
  colour(cr, {70, 72, 80});
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  for (size_t i = 0; i < all.size(); ++i) {
    const Picture& p = all[i].picture;
    const double x0 = double(i % columns) * cell, y0 = double(i / columns) * (cell + label);
    // A checker behind each picture, so that clear parts show.
    for (int cy = 0; cy < cell - 8; cy += 8)
      for (int cx = 0; cx < cell - 8; cx += 8) {
        cairo_rectangle(cr, x0 + 4 + cx, y0 + 4 + cy, 8, 8);
        colour(cr, (cx / 8 + cy / 8) % 2 ? Rgb{150, 150, 156} : Rgb{120, 120, 128});
        cairo_fill(cr);
      }
    // Cairo draws straight from this buffer without copying it, so it must outlive the surface
    // destroyed below.
    std::vector<uint8_t> argb(p.rgba.size());
    for (size_t k = 0; k < p.rgba.size(); k += 4) {
      const unsigned a = p.rgba[k + 3];
      // Cairo's ARGB32 wants colour scaled by alpha, laid out blue, green, red, alpha on a
      // little-endian machine. Red 200 at alpha 128 is stored as 100.
      argb[k + 0] = uint8_t(p.rgba[k + 2] * a / 255);
      argb[k + 1] = uint8_t(p.rgba[k + 1] * a / 255);
      argb[k + 2] = uint8_t(p.rgba[k + 0] * a / 255);
      argb[k + 3] = uint8_t(a);
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(argb.data(), CAIRO_FORMAT_ARGB32, p.width, p.height,
                                                             p.width * 4);
    const double fit = std::min(double(cell - 8) / p.width, double(cell - 8) / p.height);
    // Small pictures grow at most fourfold: a 16-pixel one could fill its 160-pixel space at 10
    // but is drawn at 4, 64 pixels wide.
    const double scale = std::min(fit, 4.0);
    cairo_save(cr);
    cairo_translate(cr, x0 + 4 + (cell - 8 - p.width * scale) / 2, y0 + 4 + (cell - 8 - p.height * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the current source, so it is set after the surface. Nearest keeps
    // enlarged pixels sharp.
    cairo_pattern_set_filter(cairo_get_source(cr), scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
    colour(cr, {240, 240, 240});
    cairo_move_to(cr, x0 + 4, y0 + cell + 8);
    const std::string text = all[i].name + " " + std::to_string(p.width) + "x" + std::to_string(p.height);
    cairo_show_text(cr, text.c_str());
  }
  return writePNG(path, sheet.picture());
}

}  // namespace ZelvoTools
