// Renders the game's bitmap fonts with FreeType from the installed Debian fonts: for every font
// file the game names, a BMFont XML layout (with the engine's drawScale) and its PNG pages, once
// plain (white glyphs, premultiplied) and once outlined (black fill inside a white rim, drawn
// additively by the game). The glyph set is printable ASCII and Latin-1 plus every code point of
// the text tables. Also draws the picture glyphs the game adds to its fonts.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <stb/stb_image_write.h>

#include <dirent.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kDefaultLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kDefaultCJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const int kPageSize = 512;
const int kSpacing = 2;

enum Source { SRC_LATIN, SRC_CJK };
enum Extra { EXTRA_NONE, EXTRA_EUROPEAN };

// The fonts the game loads: file stem, the family the game expects in the face, source, size.
struct FontSpec {
  const char* stem;
  const char* face;
  Source source;
  int pixelSize;
  Extra extra;
};

const FontSpec kFonts[] = {
    {"LasVegas-42", "Bleeker", SRC_LATIN, 42, EXTRA_NONE},
    {"Bloc-42", "BlocTT", SRC_LATIN, 42, EXTRA_EUROPEAN},
    {"HeiSeiGothic-26", "DFHSGothic-W7", SRC_CJK, 26, EXTRA_NONE},
    {"KoreanFont", "KoreanFont", SRC_CJK, 26, EXTRA_NONE},
    {"DFPYuanW9-26", "DFFangYuanGB Std", SRC_CJK, 26, EXTRA_NONE},
    {"DFNYuanXBold-26", "DFFangYuan Std", SRC_CJK, 26, EXTRA_NONE},
};

// A picture glyph: one symbol of the Latin font, coloured and centred in an image of fixed size.
struct PictureSpec {
  const char* file;
  unsigned codePoint;
  int width, height;
  uint8_t r, g, b;
};

const PictureSpec kPictures[] = {
    {"circle-c.png", 0xA9, 29, 28, 255, 255, 255},
    {"UI_Pack_bell.png", 0x2605, 40, 42, 250, 205, 40},
    {"currency_dollar-22.png", '$', 14, 20, 120, 220, 90},
    {"currency_yen-22.png", 0xA5, 16, 20, 120, 220, 90},
    {"currency_dollar-34.png", '$', 18, 26, 120, 220, 90},
    {"currency_yen-34.png", 0xA5, 22, 27, 120, 220, 90},
    {"globe-34.png", 0x2295, 42, 42, 80, 160, 240},
};

struct Gray {
  int width = 0, height = 0, left = 0, top = 0;
  std::vector<uint8_t> a;
  uint8_t at(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0 : a[size_t(y) * width + x];
  }
};

struct Glyph {
  unsigned id;
  int x = 0, y = 0, page = 0;
  int width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
  std::vector<uint8_t> rgba;
};

struct Page {
  std::vector<uint8_t> rgba = std::vector<uint8_t>(size_t(kPageSize) * kPageSize * 4, 0);
};

void usage(FILE* to, const char* program) {
  std::fprintf(to,
               "usage: %s --out DIR --script DIR [--latin FONT] [--cjk FONT]\n"
               "       %s --help\n\n"
               "Renders the game's bitmap fonts into DIR: for each font file the game names a BMFont\n"
               "XML layout (.fnt) with PNG pages, plain and \"-outline\", and the picture-glyph images.\n"
               "The glyph set is ASCII, Latin-1 and every code point of the text tables in the\n"
               "--script folder. Defaults: --latin %s, --cjk %s.\n",
               program, program, kDefaultLatin, kDefaultCJK);
}

// Appends the code points of a UTF-8 text; malformed bytes are skipped.
void collectCodePoints(const std::string& text, std::set<unsigned>& out) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = text[i];
    int n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) {
      ++i;
      continue;
    }
    unsigned code = n == 1 ? lead : lead & (0x7F >> n);
    for (int k = 1; k < n; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (code >= 32) out.insert(code);
    i += n;
  }
}

bool collectScript(const std::string& dir, std::set<unsigned>& out) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  while (dirent* entry = readdir(d)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(dir + "/" + entry->d_name, std::ios::binary);
    collectCodePoints(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), out);
  }
  closedir(d);
  return true;
}

std::set<unsigned> glyphSet(const std::set<unsigned>& script, Extra extra) {
  std::set<unsigned> codes = script;
  for (unsigned c = 32; c < 127; ++c) codes.insert(c);
  for (unsigned c = 160; c < 256; ++c) codes.insert(c);
  if (extra == EXTRA_EUROPEAN) {
    for (unsigned c = 0x100; c < 0x180; ++c) codes.insert(c);  // Latin Extended-A (Czech, Polish)
    for (unsigned c = 0x400; c < 0x460; ++c) codes.insert(c);  // Cyrillic
  }
  for (unsigned c : {0x2019u, 0x201Cu, 0x201Du, 0x2026u}) codes.insert(c);
  codes.insert(0x2708u);  // the airplane before the options screen's language name
  // The hub cards' marks beside their star and item counts; the game draws its star picture over
  // the star glyph, the glyph serves where the picture is not added.
  codes.insert(0x2606u);
  codes.insert(0x25C6u);
  return codes;
}

Gray toGray(FT_Glyph glyph) {
  Gray g;
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) return g;
  const FT_BitmapGlyph bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
  g.width = int(bitmap->bitmap.width);
  g.height = int(bitmap->bitmap.rows);
  g.left = bitmap->left;
  g.top = bitmap->top;
  g.a.resize(size_t(g.width) * g.height);
  for (int y = 0; y < g.height; ++y)
    std::memcpy(&g.a[size_t(y) * g.width], bitmap->bitmap.buffer + y * bitmap->bitmap.pitch, size_t(g.width));
  FT_Done_Glyph(glyph);
  return g;
}

// Plain: white with the coverage as alpha, premultiplied, since screens such as the main menu draw
// text with a source factor of one and a white texel under no coverage would show as a solid
// cell. Outlined: the rim's coverage as alpha, white on the rim fading to black where the fill
// covers; its glyphs are always drawn additively with straight alpha.
void compose(const Gray& fill, const Gray* rim, Glyph& out) {
  const Gray& box = rim ? *rim : fill;
  out.width = box.width;
  out.height = box.height;
  out.rgba.assign(size_t(box.width) * box.height * 4, 0);
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x) {
      const int f = fill.at(x + box.left - fill.left, fill.top - box.top + y);
      const int a = rim ? std::max(f, int(rim->at(x, y))) : f;
      const int v = rim ? (a == 0 ? 0 : 255 - 255 * f / a) : a;
      uint8_t* p = &out.rgba[(size_t(y) * box.width + x) * 4];
      p[0] = p[1] = p[2] = uint8_t(v);
      p[3] = uint8_t(a);
    }
}

// A code point the face lacks comes from the fallback face at the same size, so that a sign the
// code puts before a text (the airplane before a language's name) is drawn in every language
// instead of the question mark.
bool renderGlyph(FT_Face face, FT_Face fallback, FT_Stroker stroker, unsigned code, int base, Glyph& out) {
  FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0 && fallback != nullptr && fallback != face) {
    face = fallback;
    index = FT_Get_Char_Index(face, code);
  }
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
  FT_Glyph fillGlyph = nullptr;
  if (FT_Get_Glyph(face->glyph, &fillGlyph) != 0) return false;
  out.id = code;
  out.xadvance = int(face->glyph->advance.x >> 6);
  FT_Glyph rimGlyph = nullptr;
  if (stroker != nullptr && FT_Glyph_Copy(fillGlyph, &rimGlyph) == 0 &&
      FT_Glyph_StrokeBorder(&rimGlyph, stroker, 0, 1) != 0) {
    FT_Done_Glyph(rimGlyph);
    rimGlyph = nullptr;
  }
  const Gray fill = toGray(fillGlyph);
  if (rimGlyph != nullptr) {
    const Gray rim = toGray(rimGlyph);
    compose(fill, &rim, out);
    out.xoffset = rim.left;
    out.yoffset = base - rim.top;
  } else {
    compose(fill, nullptr, out);
    out.xoffset = fill.left;
    out.yoffset = base - fill.top;
  }
  return true;
}

// Shelf packing, tallest first, into as many pages as it takes.
void pack(std::vector<Glyph>& glyphs, std::vector<Page>& pages) {
  std::vector<Glyph*> order;
  for (Glyph& g : glyphs) order.push_back(&g);
  std::stable_sort(order.begin(), order.end(),
                   [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
  int x = kSpacing, y = kSpacing, shelf = 0;
  pages.assign(1, Page());
  for (Glyph* g : order) {
    if (x + g->width + kSpacing > kPageSize) {
      x = kSpacing;
      y += shelf + kSpacing;
      shelf = 0;
    }
    if (y + g->height + kSpacing > kPageSize) {
      pages.push_back(Page());
      x = kSpacing;
      y = kSpacing;
      shelf = 0;
    }
    g->x = x;
    g->y = y;
    g->page = int(pages.size()) - 1;
    Page& page = pages.back();
    for (int row = 0; row < g->height; ++row)
      std::memcpy(&page.rgba[(size_t(y + row) * kPageSize + x) * 4], &g->rgba[size_t(row) * g->width * 4],
                  size_t(g->width) * 4);
    x += g->width + kSpacing;
    shelf = std::max(shelf, g->height);
  }
}

bool writeLayout(const std::string& dir, const std::string& stem, const FontSpec& spec, int lineHeight,
                 int base, const std::vector<Glyph>& glyphs, size_t pageCount,
                 const std::vector<std::vector<int> >& kernings) {
  FILE* f = std::fopen((dir + "/" + stem + ".fnt").c_str(), "w");
  if (f == nullptr) return false;
  std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n");
  std::fprintf(
      f, "  <info face=\"%s\" size=\"%d\" bold=\"1\" italic=\"0\" unicode=\"1\" smooth=\"1\" aa=\"1\"/>\n",
      spec.face, spec.pixelSize);
  std::fprintf(
      f,
      "  <common lineHeight=\"%d\" base=\"%d\" scaleW=\"%d\" scaleH=\"%d\" pages=\"%zu\" packed=\"0\" "
      "drawScale=\"1.0\"/>\n  <pages>\n",
      lineHeight, base, kPageSize, kPageSize, pageCount);
  for (size_t i = 0; i < pageCount; ++i)
    std::fprintf(f, "    <page id=\"%zu\" file=\"%s_%zu.png\"/>\n", i, stem.c_str(), i);
  std::fprintf(f, "  </pages>\n  <chars count=\"%zu\">\n", glyphs.size());
  for (const Glyph& g : glyphs)
    std::fprintf(
        f,
        "    <char id=\"%u\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xoffset=\"%d\" yoffset=\"%d\" "
        "xadvance=\"%d\" page=\"%d\" chnl=\"15\"/>\n",
        g.id, g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance, g.page);
  std::fprintf(f, "  </chars>\n  <kernings count=\"%zu\">\n", kernings.size());
  for (const std::vector<int>& k : kernings)
    std::fprintf(f, "    <kerning first=\"%d\" second=\"%d\" amount=\"%d\"/>\n", k[0], k[1], k[2]);
  std::fprintf(f, "  </kernings>\n</font>\n");
  return std::fclose(f) == 0;
}

// Pairs of ASCII letters and digits the face kerns; enough for the Latin texts.
std::vector<std::vector<int> > kerningPairs(FT_Face face) {
  std::vector<std::vector<int> > pairs;
  if (!FT_HAS_KERNING(face)) return pairs;
  for (unsigned a = 33; a < 127; ++a)
    for (unsigned b = 33; b < 127; ++b) {
      FT_Vector delta;
      if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_DEFAULT,
                         &delta) == 0 &&
          (delta.x >> 6) != 0)
        pairs.push_back({int(a), int(b), int(delta.x >> 6)});
    }
  return pairs;
}

bool writeFont(FT_Face face, FT_Face fallback, const FontSpec& spec, bool outlined,
               const std::set<unsigned>& codes, const std::string& dir) {
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(spec.pixelSize)) != 0) return false;
  if (fallback != face && FT_Set_Pixel_Sizes(fallback, 0, FT_UInt(spec.pixelSize)) != 0) return false;
  FT_Library library = face->glyph->library;
  FT_Stroker stroker = nullptr;
  const int rim = std::max(2, spec.pixelSize / 14);
  if (outlined) {
    if (FT_Stroker_New(library, &stroker) != 0) return false;
    FT_Stroker_Set(stroker, rim * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  }
  const int base = int(face->size->metrics.ascender >> 6) + (outlined ? rim : 0);
  const int lineHeight = int(face->size->metrics.height >> 6) + (outlined ? 2 * rim : 0);
  std::vector<Glyph> glyphs;
  for (unsigned code : codes) {
    Glyph g;
    if (!renderGlyph(face, fallback, stroker, code, base, g)) continue;
    if (outlined) g.xadvance += rim;
    glyphs.push_back(g);
  }
  if (stroker != nullptr) FT_Stroker_Done(stroker);
  std::vector<Page> pages;
  pack(glyphs, pages);
  const std::string stem = std::string(spec.stem) + (outlined ? "-outline" : "");
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string path = dir + "/" + stem + "_" + std::to_string(i) + ".png";
    if (!stbi_write_png(path.c_str(), kPageSize, kPageSize, 4, pages[i].rgba.data(), kPageSize * 4))
      return false;
  }
  return writeLayout(dir, stem, spec, lineHeight, base, glyphs, pages.size(), kerningPairs(face));
}

// A globe the size of the picture: a lit blue sphere ringed in ink, with its meridians and
// parallels, sampled four by four per pixel so its edges are smooth. The font's circled plus only
// stood in for one.
std::vector<uint8_t> globePixels(const PictureSpec& spec) {
  std::vector<uint8_t> rgba(size_t(spec.width) * spec.height * 4, 0);
  const double cx = spec.width / 2.0, cy = spec.height / 2.0, r = std::min(cx, cy) - 1.5;
  const double ink = std::max(1.5, r * 0.12), line = std::max(1.0, r * 0.07);
  for (int y = 0; y < spec.height; ++y)
    for (int x = 0; x < spec.width; ++x) {
      double cr = 0, cg = 0, cb = 0, ca = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const double px = x + (sx + 0.5) / 4 - cx, py = y + (sy + 0.5) / 4 - cy;
          const double d = std::sqrt(px * px + py * py);
          if (d > r) continue;
          double R = 34, G = 26, B = 30;  // ink
          if (d < r - ink) {
            const double u = px / (r - ink), v = py / (r - ink);
            // Lines of latitude and longitude: a meridian is where asin(u / cos(lat)) is a step.
            const double lat = std::asin(std::max(-1.0, std::min(1.0, v)));
            const double c = std::cos(lat);
            const double lon = c > 1e-3 ? std::asin(std::max(-1.0, std::min(1.0, u / c))) : 0;
            const double step = M_PI / 4, width = line / (r - ink);
            const double toLat = std::fabs(std::remainder(lat, step)), toLon = std::fabs(std::remainder(lon, step)) * c;
            const bool onLine = toLat < width || toLon < width;
            const double light = 1.15 - 0.45 * std::sqrt((u + 0.45) * (u + 0.45) + (v + 0.5) * (v + 0.5));
            R = spec.r * light;
            G = spec.g * light;
            B = spec.b * light;
            if (onLine) R = 235, G = 245, B = 255;
          }
          cr += R, cg += G, cb += B, ca += 1;
        }
      uint8_t* p = &rgba[(size_t(y) * spec.width + x) * 4];
      if (ca == 0) continue;
      p[0] = uint8_t(std::min(255.0, cr / ca));
      p[1] = uint8_t(std::min(255.0, cg / ca));
      p[2] = uint8_t(std::min(255.0, cb / ca));
      p[3] = uint8_t(255 * ca / 16);
    }
  return rgba;
}

// The symbol at the largest pixel size whose picture fits the image, centred.
bool writePicture(FT_Face face, const PictureSpec& spec, const std::string& dir) {
  if (std::string(spec.file) == "globe-34.png") {
    const std::vector<uint8_t> globe = globePixels(spec);
    const std::string path = dir + "/" + spec.file;
    return stbi_write_png(path.c_str(), spec.width, spec.height, 4, globe.data(), spec.width * 4) != 0;
  }
  Gray g;
  for (int size = spec.height; size > 4; --size) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    FT_Glyph glyph = nullptr;
    const FT_UInt index = FT_Get_Char_Index(face, spec.codePoint);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Get_Glyph(face->glyph, &glyph) != 0)
      return false;
    g = toGray(glyph);
    if (g.width <= spec.width && g.height <= spec.height) break;
  }
  std::vector<uint8_t> rgba(size_t(spec.width) * spec.height * 4, 0);
  const int dx = (spec.width - g.width) / 2, dy = (spec.height - g.height) / 2;
  for (int y = 0; y < spec.height; ++y)
    for (int x = 0; x < spec.width; ++x) {
      uint8_t* p = &rgba[(size_t(y) * spec.width + x) * 4];
      p[0] = spec.r;
      p[1] = spec.g;
      p[2] = spec.b;
      p[3] = g.at(x - dx, y - dy);
    }
  const std::string path = dir + "/" + spec.file;
  return stbi_write_png(path.c_str(), spec.width, spec.height, 4, rgba.data(), spec.width * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, script, latin = kDefaultLatin, cjk = kDefaultCJK;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage(stdout, argv[0]);
      return 0;
    }
    if (i + 1 >= argc) {
      usage(stderr, argv[0]);
      return 2;
    }
    if (arg == "--out")
      out = argv[++i];
    else if (arg == "--script")
      script = argv[++i];
    else if (arg == "--latin")
      latin = argv[++i];
    else if (arg == "--cjk")
      cjk = argv[++i];
    else {
      usage(stderr, argv[0]);
      return 2;
    }
  }
  if (out.empty() || script.empty()) {
    usage(stderr, argv[0]);
    return 2;
  }
  std::set<unsigned> scriptCodes;
  if (!collectScript(script, scriptCodes)) {
    std::fprintf(stderr, "fontgen: cannot read the text tables in %s\n", script.c_str());
    return 1;
  }
  FT_Library library = nullptr;
  FT_Face faces[2] = {nullptr, nullptr};
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, latin.c_str(), 0, &faces[SRC_LATIN]) != 0 ||
      FT_New_Face(library, cjk.c_str(), 0, &faces[SRC_CJK]) != 0) {
    std::fprintf(stderr, "fontgen: cannot open %s or %s\n", latin.c_str(), cjk.c_str());
    return 1;
  }
  bool ok = true;
  for (const FontSpec& spec : kFonts) {
    const std::set<unsigned> codes = glyphSet(scriptCodes, spec.extra);
    ok = ok && writeFont(faces[spec.source], faces[SRC_LATIN], spec, false, codes, out) &&
         writeFont(faces[spec.source], faces[SRC_LATIN], spec, true, codes, out);
  }
  for (const PictureSpec& spec : kPictures) ok = ok && writePicture(faces[SRC_LATIN], spec, out);
  FT_Done_Face(faces[0]);
  FT_Done_Face(faces[1]);
  FT_Done_FreeType(library);
  if (!ok) {
    std::fprintf(stderr, "fontgen: cannot write the fonts into %s\n", out.c_str());
    return 1;
  }
  return 0;
}
