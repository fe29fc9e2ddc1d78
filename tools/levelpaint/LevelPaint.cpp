// Paints a level's text map into the palette PNG the game reads: one character per cell, one
// pixel per cell, each in its code's colour of the palette the map's legend line names.
//
// Map format: lines starting with '#' are comments and blank lines are skipped; the first other
// line is "legend 1" or "legend 2" (the palette); every line after it is one row of the grid,
// top row first, all of the same width, in the characters of LevelLegend.h.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LevelLegend.h"
#include "game/ZC.h"

namespace {

const char* const kUsage =
    "usage: zelvo_levelpaint MAP.txt OUT.png\n"
    "Paints a level's text map into its palette image (one pixel per cell, alpha 255).\n"
    "The map: '#' comment lines, then \"legend 1\" or \"legend 2\" (the palette), then the rows,\n"
    "top first, all of one width. Characters by code:\n"
    "  .  0 empty        d  1 dirt          w  2 wood           r  3 rock\n"
    "  i  4 ice          a  5 algae         c  6 coal           p  7 portal material\n"
    "  ~  8 water        s  9 steam         b 10 black ooze     h 11 hot black ooze\n"
    "  k 12 cold ooze    o 13 oil           f 14 burning oil    t 15 toxic water\n"
    "Fluids start on every third cell of their area (where x mod 3 = y mod 3).\n"
    "Steam and black ooze of any temperature (s, b, h, k) are painted with a warning: they\n"
    "never stay in the level, which loses them as it starts.\n";

// The fluids the level gives up at its start: steam in its first particle pass, black ooze (of any
// temperature) in its first ageing pass.
struct FleetingFluid {
  char character;
  const char* name;
};
const FleetingFluid kFleetingFluids[] = {
    {'s', "steam"}, {'b', "black ooze"}, {'h', "hot black ooze"}, {'k', "cold black ooze"}};

struct Map {
  int palette = 0;
  std::vector<std::string> rows;
};

bool fail(const std::string& map, int line, const std::string& what) {
  std::fprintf(stderr, "zelvo_levelpaint: %s:%d: %s\n", map.c_str(), line, what.c_str());
  return false;
}

bool readLegend(const std::string& path, int number, const std::string& line, Map& map) {
  if (line == "legend 1" || line == "legend 2") {
    map.palette = line.back() - '0';
    return true;
  }
  return fail(path, number, "expected \"legend 1\" or \"legend 2\", found \"" + line + "\"");
}

bool readRow(const std::string& path, int number, const std::string& line, Map& map) {
  for (size_t x = 0; x < line.size(); ++x)
    if (ZelvoTools::codeForChar(line[x]) < 0)
      return fail(path, number, "column " + std::to_string(x) + ": '" + line[x] + "' is no legend character");
  if (!map.rows.empty() && line.size() != map.rows.front().size())
    return fail(path, number,
                "row is " + std::to_string(line.size()) + " wide, the first " +
                    std::to_string(map.rows.front().size()));
  map.rows.push_back(line);
  return true;
}

bool readMap(const std::string& path, Map& map) {
  std::ifstream in(path);
  if (!in) return fail(path, 0, "cannot open");
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const bool ok = map.palette == 0 ? readLegend(path, number, line, map) : readRow(path, number, line, map);
    if (!ok) return false;
  }
  if (map.palette == 0) return fail(path, 0, "no legend line");
  if (map.rows.empty() || map.rows.front().empty()) return fail(path, 0, "no rows");
  return true;
}

void warnOfFleetingFluids(const std::string& path, const Map& map) {
  for (const FleetingFluid& fluid : kFleetingFluids) {
    size_t cells = 0;
    for (const std::string& row : map.rows)
      for (char c : row) cells += c == fluid.character ? 1 : 0;
    if (cells > 0)
      std::fprintf(stderr,
                   "zelvo_levelpaint: %s: warning: %zu cell%s of %s ('%c'), which never stay in a level: "
                   "it loses them as it starts\n",
                   path.c_str(), cells, cells == 1 ? "" : "s", fluid.name, fluid.character);
  }
}

bool paint(const Map& map, const std::string& out) {
  const Orvane::Color* palette = map.palette == 1 ? ZC::LevelEditorPalette : ZC::LevelEditorPalette2;
  const int width = int(map.rows.front().size()), height = int(map.rows.size());
  std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Orvane::Color& c = palette[ZelvoTools::codeForChar(map.rows[size_t(y)][size_t(x)])];
      unsigned char* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(out).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (stbi_write_png(out.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    std::fprintf(stderr, "zelvo_levelpaint: cannot write %s\n", out.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Map map;
  if (!readMap(argv[1], map)) return 1;
  warnOfFleetingFluids(argv[1], map);
  return paint(map, argv[2]) ? 0 : 1;
}
