/*
 * Loads a bitmap font from an XML layout and uses its glyph metrics to measure, wrap and shrink
 * text. load starts a file read whose callback fills the glyph, kerning and page tables and then
 * tells the requester the outcome. Measuring, character wrapping and glyph lookup decode UTF-8
 * text through _getGlyphKey, one character at a time. wrapStringInSize combines measuring and
 * wrapping to search for a scale at which the text fits a box. Stored metrics already include the
 * draw scale, so the scale arguments come on top of it.
 */
#include "Graphics/BitmapFont.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Graphics/Textures/Texture.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "Utilities/UTF8Helper.h"

namespace Orvane {

// Scratch buffer shared by all fonts and rewritten by each _getGlyphKey call, even though that
// method is const, so text must be decoded on one thread at a time.
unsigned char BitmapFont::mUTF8Bytes[4];

namespace {

const char* const kTag = "Orvane";
const unsigned int kQuestionMark = 63;
const unsigned int kLineSeparator = 0x2028;

// Answers the font while it lives; a read that completes after the font was deleted only frees
// its buffer.
class FontReadCallback : public Callback {
public:
  explicit FontReadCallback(const SharedPtr<BitmapFont*>& font) : mFont(font) {}
  void invoke(void* data) override {
    if (*mFont != nullptr) {
      (*mFont)->_xmlFileLoaded(data);
      return;
    }
    delete[] static_cast<FileManager::ReadFileCallbackParameters*>(data)->buffer;
  }
  // The list is a member so that the reference handed to readFile lives as long as the callback.
  const PropertyList& request() const { return mRequest; }

private:
  // Shared cell that holds the font's address; the font's destructor sets it to null, which is how
  // invoke learns that the font is gone.
  SharedPtr<BitmapFont*> mFont;
  PropertyList mRequest;
};

bool bitmapFontIsElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// The attribute read with one scanf conversion; missing or unreadable attributes give fallback.
template <typename T>
T scanAttribute(xmlNode* node, const char* name, const char* format, T fallback) {
  // xmlGetProp returns an allocated copy, which has to be released with xmlFree. The format must
  // suit T, as sscanf writes straight into result: "%f" for float, "%d" for int.
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return fallback;
  T result = fallback;
  if (std::sscanf(reinterpret_cast<const char*>(value), format, &result) != 1) result = fallback;
  xmlFree(value);
  return result;
}

float floatAttribute(xmlNode* node, const char* name, float fallback = 0) {
  return scanAttribute<float>(node, name, "%f", fallback);
}

int intAttribute(xmlNode* node, const char* name) {
  return scanAttribute<int>(node, name, "%d", 0);
}

std::string stringAttribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::string();
  std::string result(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return result;
}

bool isLineBreak(unsigned int code) {
  return code == 10 || code == 13 || code == kLineSeparator;
}

// Builds the lookup key of an ordered pair: 65 and 86 give "65_86", which differs from "86_65".
// Two ints of full length with their signs still fit the 32 bytes.
std::string kerningKey(int first, int second) {
  char key[32];
  std::snprintf(key, sizeof(key), "%d_%d", first, second);
  return key;
}

void logGlyph(const BitmapFont::GlyphInfo& g) {
  Logger::printf(kTag, Logger::DEBUG,
                 " -> Glyph added: [%d]  size:[%f x %f]  texcoords:[%f,%f] -> [%f,%f]  offset:[x: %f, y: %f] "
                 "xadvance:[%f] page:[%d]\n",
                 g.codePoint, g.size.x, g.size.y, g.textureRect.upperLeft.x, g.textureRect.upperLeft.y,
                 g.textureRect.size.x, g.textureRect.size.y, g.offset.x, g.offset.y, g.xAdvance, g.page);
}

// Separators go only between pieces, so a single piece comes back unchanged and an empty last
// piece leaves a separator at the end.
std::string join(const std::vector<std::string>& pieces, const std::string& separator) {
  std::string result;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) result += separator;
    result += pieces[i];
  }
  return result;
}

// Spaces after hyphens so that a line may break there.
std::string spaceHyphens(const std::string& text) {
  std::vector<std::string> lines = StringHelper::split(text, '\n');
  // The pieces "well" and "known" become "well- known", which gives the word wrapper a space to
  // split at.
  for (std::string& line : lines) line = join(StringHelper::split(line, '-'), "- ");
  return join(lines, "\n");
}

// Undoes spaceHyphens on wrapped text; carriage returns go too.
std::string unspaceHyphens(const std::string& text) {
  std::vector<std::string> lines = StringHelper::split(text, '\n');
  for (std::string& line : lines) {
    std::string rebuilt;
    for (const std::string& piece : StringHelper::split(line, '\r')) {
      const std::vector<std::string> parts = StringHelper::split(piece, '-');
      for (size_t i = 0; i < parts.size(); ++i) {
        if (i == 0) {
          rebuilt += parts[i];
          continue;
        }
        rebuilt += "-";
        // Drops just one space after the hyphen. A text that had its own space there, such as "a -
        // b", was widened to two and so gets its original form back.
        rebuilt += !parts[i].empty() && parts[i][0] == ' ' ? parts[i].substr(1) : parts[i];
      }
    }
    line = rebuilt;
  }
  return join(lines, "\n");
}

}  // namespace

// Creates the shared cell with this font's address that pending reads use to reach it.
BitmapFont::BitmapFont()
    : mDrawScale(1.0f),
      mLineHeight(0),
      mBase(0),
      mWrapMode(WM_WORDS),
      mBlendMode(VCBM_MODULATE),
      mSelf(new BitmapFont*(this)) {
  // An unloaded font draws and measures as empty glyphs.
  _addEmptyGlyphs();
}

BitmapFont::~BitmapFont() {
  *mSelf = nullptr;
}

// Stores the requester's callback before the read starts, so it is in place however soon the read
// completes. handle owns the new read callback, and the raw pointer is used only while handle is
// alive. A further load replaces the callback of the earlier one.
void BitmapFont::load(std::string path, SharedPtr<Callback> loaded) {
  mLoadedCallback = loaded;
  FontReadCallback* read = new FontReadCallback(mSelf);
  SharedPtr<Callback> handle(read);
  FileManager::getInstancePtr()->readFile(path, handle, read->request(), FileManager::PP_TryPlatformTags);
}

// Reports the outcome if somebody asked for it. The parameters live on the stack, so the receiver
// may use them only during the call. The local copy of the pointer keeps the callback alive even
// if the receiver deletes this font or starts another load, and no member is touched after the
// call.
void BitmapFont::_answerLoaded(int result) {
  if (!mLoadedCallback) return;
  BitmapFontLoadedParameters params = {result, this};
  SharedPtr<Callback> loaded = mLoadedCallback;
  loaded->invoke(&params);
}

// Gives the end of text (code 0) and the line breaks glyphs without size or advance. They also
// keep the map from being empty, which the last fallback in getGlyph relies on.
void BitmapFont::_addEmptyGlyphs() {
  const unsigned int codes[] = {0, 10, 13, kLineSeparator};
  for (unsigned int code : codes) {
    GlyphInfo empty = {code, Rect(0, 0, 0, 0), Vector2(0, 0), Vector2(0, 0), 0, 0};
    mGlyphs[code] = empty;
  }
}

// A glyph with a code that is already present replaces the earlier one.
void BitmapFont::_storeGlyph(const GlyphInfo& glyph) {
  mGlyphs[glyph.codePoint] = glyph;
  logGlyph(glyph);
}

// Runs when the read completes: parses the layout, then takes the common metrics, page files,
// glyphs and kernings in separate passes. The common pass must come first, because the later ones
// need the page size and the draw scale. The requester is answered on failure as well as on
// success.
void BitmapFont::_xmlFileLoaded(void* params) {
  FileManager::ReadFileCallbackParameters* read =
      static_cast<FileManager::ReadFileCallbackParameters*>(params);
  if (read->result != FileManager::kReadFound) {
    _answerLoaded(BF_FAILED);
    return;
  }
  xmlDoc* doc = nullptr;
  xmlNode* root = XML::loadDocMemory(read->buffer, read->length, "font", doc, read->path);
  delete[] read->buffer;
  // Cleared so that whoever still holds the parameters does not see a pointer to freed memory.
  read->buffer = nullptr;
  Logger::printf(kTag, Logger::DEBUG, "\n\nBitmapFont constructor - filename:%s\n", read->actualPath.c_str());
  if (root == nullptr) {
    // The requester waits for an answer: a layout that does not parse is a failed load.
    Logger::printf(kTag, Logger::DEBUG, "BitmapFont: no font layout in %s\n", read->actualPath.c_str());
    _answerLoaded(BF_FAILED);
    return;
  }
  Logger::printf(kTag, Logger::DEBUG, "root element: %s\n", reinterpret_cast<const char*>(root->name));
  Logger::printf(kTag, Logger::DEBUG, "\n\nBitmapFont constructor - finding texture properties\n");

  // Only what stands before "common" is looked at for the face.
  Vector2 pageSize(1, 1);
  for (xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    Logger::printf(kTag, Logger::DEBUG, "node name: %s\n", reinterpret_cast<const char*>(node->name));
    if (bitmapFontIsElement(node, "info")) mFaceName = stringAttribute(node, "face");
    if (!bitmapFontIsElement(node, "common")) continue;
    Logger::printf(kTag, Logger::DEBUG, "\n\nBitmapFont constructor - found common");
    pageSize = Vector2(floatAttribute(node, "scaleW"), floatAttribute(node, "scaleH"));
    // Read before the line height and base, which are multiplied by it; a layout without this
    // attribute gets 1.
    mDrawScale = floatAttribute(node, "drawScale", 1.0f);
    intAttribute(node, "pages");
    mLineHeight = floatAttribute(node, "lineHeight") * mDrawScale;
    mBase = floatAttribute(node, "base") * mDrawScale;
    break;
  }
  Logger::printf(kTag, Logger::DEBUG, "after common\n");

  for (xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    Logger::printf(kTag, Logger::DEBUG, "looping through sub categories\n");
    if (!bitmapFontIsElement(node, "pages")) continue;
    Logger::printf(kTag, Logger::DEBUG, "looping through pages\n");
    for (xmlNode* page = node->children; page != nullptr; page = page->next) {
      if (page->type != XML_ELEMENT_NODE) continue;
      Logger::printf(kTag, Logger::DEBUG, "found file name\n");
      if (bitmapFontIsElement(page, "page")) mPageFiles.push_back(stringAttribute(page, "file"));
    }
  }
  Logger::printf(kTag, Logger::DEBUG, "after page\n");
  for (const std::string& file : mPageFiles)
    Logger::printf(kTag, Logger::DEBUG, " texture: %s  size: %f x %f\n", file.c_str(), pageSize.x,
                   pageSize.y);

  for (xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (!bitmapFontIsElement(node, "chars")) continue;
    for (xmlNode* c = node->children; c != nullptr; c = c->next) {
      if (!bitmapFontIsElement(c, "char")) continue;
      const float x = floatAttribute(c, "x"), y = floatAttribute(c, "y");
      const float w = floatAttribute(c, "width"), h = floatAttribute(c, "height");
      GlyphInfo glyph;
      glyph.codePoint = static_cast<unsigned int>(intAttribute(c, "id"));
      // Texture rectangles are fractions of the page: x = 64 on a page 256 wide gives 0.25. The
      // draw scale is left out here because it changes the drawn size and not the place in the
      // texture.
      glyph.textureRect = Rect(x / pageSize.x, y / pageSize.y, w / pageSize.x, h / pageSize.y);
      glyph.size = Vector2(w, h) * mDrawScale;
      glyph.offset = Vector2(floatAttribute(c, "xoffset"), floatAttribute(c, "yoffset")) * mDrawScale;
      glyph.xAdvance = floatAttribute(c, "xadvance") * mDrawScale;
      glyph.page = intAttribute(c, "page");
      _storeGlyph(glyph);
    }
    // Only the first "chars" element is read.
    break;
  }
  // Done again after the glyphs, so that a layout with its own entries for these codes cannot give
  // line breaks a width.
  _addEmptyGlyphs();

  for (xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (!bitmapFontIsElement(node, "kernings")) continue;
    for (xmlNode* k = node->children; k != nullptr; k = k->next) {
      if (!bitmapFontIsElement(k, "kerning")) continue;
      const int first = intAttribute(k, "first"), second = intAttribute(k, "second");
      const int amount = intAttribute(k, "amount");
      const std::string key = kerningKey(first, second);
      Logger::printf(kTag, Logger::DEBUG, "got kerning first(%d) second(%d) amt(%d) key(%s)\n", first, second,
                     amount, key.c_str());
      // Scaled like the advances it is added to; a repeated pair keeps its last amount.
      mKernings[key] = amount * mDrawScale;
    }
  }
  xmlFreeDoc(doc);
  xmlCleanupMemory();
  // Comes last because the requester may delete the font in its callback.
  _answerLoaded(BF_LOADED);
}

// Adds one glyph from a texture at run time. A glyph taller than the line is shrunk to the line
// height: height 40 with a line height of 32 gives a fit of 0.8 for size and advance. The line
// height is 0 before a layout is loaded, which would shrink the glyph to nothing, so load first.
void BitmapFont::addGlyphKey(unsigned int codePoint, const Rect& pixelRect, const Vector2& size,
                             const Vector2& offset, float advance, SharedPtr<Texture> texture) {
  float fit = 1;
  if (size.y > mLineHeight) fit = mLineHeight / size.y;
  GlyphInfo glyph;
  glyph.codePoint = codePoint;
  // Without a texture the divisor is 1 and the rectangle stays in pixels.
  const Vector2 textureSize =
      texture ? Vector2(float(texture->mTextureSize[0]), float(texture->mTextureSize[1])) : Vector2(1, 1);
  glyph.textureRect = Rect(pixelRect.upperLeft / textureSize, pixelRect.size / textureSize);
  glyph.size = size * fit * mDrawScale;
  glyph.offset = offset * mDrawScale;
  glyph.xAdvance = advance * fit * mDrawScale;
  glyph.page = -1;
  // Reuses the page of a texture that is already listed, with -1 meaning not found yet; otherwise
  // the texture becomes a new page at the end.
  for (size_t i = 0; i < mPageTextures.size() && glyph.page < 0; ++i)
    if (mPageTextures[i] == texture) glyph.page = int(i);
  if (glyph.page < 0) {
    mPageTextures.push_back(texture);
    glyph.page = int(mPageTextures.size()) - 1;
  }
  _storeGlyph(glyph);
}

// Decodes the character that starts at index and leaves index on its last byte, so that a caller's
// ++index reaches the next character. A character of three bytes at 4 leaves index at 6. At or
// past the end of the text it returns 0, which the loops take as the end.
unsigned int BitmapFont::_getGlyphKey(unsigned int& index, const std::string& text) const {
  if (index >= text.size()) return 0;
  const int n = UTF8Helper::getNumCodeBytes(static_cast<unsigned char>(text[index]));
  const int count = n > 1 ? n : 1;
  // Clears the bytes of the previous character, so a sequence that is cut off is completed with
  // zeros and not with old data.
  std::memset(mUTF8Bytes, 0, sizeof(mUTF8Bytes));
  for (int i = 0; i < count; ++i) {
    // A sequence cut off by the end of the text stops there.
    if (index >= text.size()) {
      index = static_cast<unsigned int>(text.size()) - 1;
      break;
    }
    mUTF8Bytes[i] = static_cast<unsigned char>(text[index]);
    if (i + 1 < count) ++index;
  }
  return UTF8Helper::decimalForUTF8Bytes(mUTF8Bytes, count);
}

// Moves index as _getGlyphKey does. An unknown character is shown as a question mark, or, if the
// font has none, as the first map entry, which is code 0 as the lowest key. The reference points
// into the map, so it holds while that glyph stays there.
const BitmapFont::GlyphInfo& BitmapFont::getGlyph(unsigned int& index, const std::string& text) const {
  const unsigned int code = _getGlyphKey(index, text);
  std::map<unsigned int, GlyphInfo>::const_iterator found = mGlyphs.find(code);
  if (found != mGlyphs.end()) return found->second;
  Logger::printf(kTag, Logger::DEBUG, "Glyph with key: [%d] does not exist!\n", code);
  found = mGlyphs.find(kQuestionMark);
  return found != mGlyphs.end() ? found->second : mGlyphs.begin()->second;
}

float BitmapFont::_getKern(const GlyphInfo& first, const GlyphInfo& second) const {
  std::map<std::string, float>::const_iterator found =
      mKernings.find(kerningKey(int(first.codePoint), int(second.codePoint)));
  return found != mKernings.end() ? found->second : 0;
}

// Returns the widest line and the number of lines times the line height. With advances 10, 12 and
// 8 and a line height of 20, "AB\nC" measures 22 by 40 at scale 1 without kerning. A break at the
// end of the text counts as a further line, and a zero character ends the measuring.
Vector2 BitmapFont::measureString(const std::string& text, float scale) const {
  if (text.empty()) return Vector2(0, 0);
  int lines = 1;
  float lineWidth = 0, widest = 0;
  for (unsigned int index = 0; index <= text.size(); ++index) {
    const unsigned int code = _getGlyphKey(index, text);
    if (code == 0) break;
    if (isLineBreak(code)) {
      widest = std::fmax(widest, lineWidth);
      ++lines;
      lineWidth = 0;
      continue;
    }
    std::map<unsigned int, GlyphInfo>::const_iterator glyph = mGlyphs.find(code);
    // Characters without a glyph add no width.
    if (glyph == mGlyphs.end()) continue;
    // A separate index lets the next character be looked at without moving the loop. After the
    // last character it finds the empty glyph of code 0.
    unsigned int next = index + 1;
    std::map<unsigned int, GlyphInfo>::const_iterator following = mGlyphs.find(_getGlyphKey(next, text));
    const float kern = following != mGlyphs.end() ? _getKern(glyph->second, following->second) : 0;
    lineWidth += glyph->second.xAdvance + kern;
  }
  widest = std::fmax(widest, lineWidth);
  return Vector2(widest * scale, lines * mLineHeight * scale);
}

// An unknown character has neither width nor height, while a line break has no width but the full
// line height.
Vector2 BitmapFont::measureCharacter(unsigned int codePoint, float scale) const {
  std::map<unsigned int, GlyphInfo>::const_iterator glyph = mGlyphs.find(codePoint);
  if (glyph == mGlyphs.end()) return Vector2(0, 0);
  const float width = isLineBreak(codePoint) ? 0 : glyph->second.xAdvance * scale;
  return Vector2(width, mLineHeight * scale);
}

std::string BitmapFont::wrapString(const std::string& text, float scale, float width) const {
  int lines = 1;
  return wrapString(lines, text, scale, width);
}

// The wrappers add the breaks to lines and do not reset it, so a caller who wants the line count
// starts with 1.
std::string BitmapFont::wrapString(int& lines, const std::string& text, float scale, float width) const {
  if (mWrapMode == WM_WORDS) return _wrapStringAtWord(lines, text, scale, width);
  return _wrapStringAtChar(lines, text, scale, width);
}

namespace {
int countLineFeeds(const std::string& text) {
  int count = 0;
  for (char c : text) count += c == '\n';
  return count;
}
}  // namespace

// Fills lines greedily with whole words. With a width of 100, a space of 10 and words of 40, 50
// and 30, room goes from 100 to 50 and then to -10, so the third word starts a new line and leaves
// 60. A word wider than the line is not split.
std::string BitmapFont::_wrapStringAtWord(int& lines, const std::string& text, float scale,
                                          float width) const {
  // The widest line is compared, so text with line feeds of its own can pass unchanged; only its
  // breaks are counted.
  if (measureString(text, scale).x <= width) {
    lines += countLineFeeds(text);
    return text;
  }
  const float space = measureString(" ", scale).x;
  std::string result;
  float room = width;
  for (const std::string& word : StringHelper::split(text, ' ')) {
    if (word.find('\n') == std::string::npos) {
      const float w = measureString(word, scale).x;
      if (room < w) {
        ++lines;
        result += "\n";
        room = width - (space + w);
      } else {
        room -= space + w;
      }
      result += word + " ";
      continue;
    }
    size_t start = 0;
    for (size_t feed = word.find('\n'); feed != std::string::npos; feed = word.find('\n', start)) {
      // Each piece keeps its line feed, so appending it also ends the line, and the next piece
      // starts with the full width.
      const std::string piece = word.substr(start, feed - start + 1);
      if (room < measureString(piece, scale).x) {
        ++lines;
        result += "\n";
      }
      result += piece;
      ++lines;
      room = width;
      start = feed + 1;
    }
    if (start < word.size()) {
      const std::string rest = word.substr(start);
      result += rest + " ";
      room = width - measureString(rest, scale).x;
    }
  }
  return result;
}

// Breaks between any two characters by their plain advances, without kerning. With a width of 25
// and characters of 10, room falls to 15 and then 5, so the third one starts a new line.
std::string BitmapFont::_wrapStringAtChar(int& lines, const std::string& text, float scale,
                                          float width) const {
  if (measureString(text, scale).x <= width) {
    lines += countLineFeeds(text);
    return text;
  }
  std::string result;
  float room = width;
  for (unsigned int index = 0; index < text.size(); ++index) {
    const unsigned int first = index;
    const unsigned int code = _getGlyphKey(index, text);
    if (code == 0) break;
    if (code == 10 || code == 13) {
      ++lines;
      result += "\n";
      room = width;
      continue;
    }
    const float w = measureCharacter(code, scale).x;
    if (room < w) {
      ++lines;
      result += "\n";
      room = width;
    }
    // Copies all bytes from first to index, so a character of several bytes is never torn apart.
    result.append(text, first, index - first + 1);
    room -= w;
  }
  return result;
}

// Returns the text wrapped for the box and sets scale to the scale it was wrapped for. It tries
// the text as it is, then wrapped at startScale, and searches for a smaller scale only if the
// wrapped lines are too tall.
std::string BitmapFont::wrapStringInSize(float& scale, const std::string& text, float startScale,
                                         const Vector2& box) const {
  scale = startScale;
  const std::string spaced = spaceHyphens(text);
  const Vector2 measured = measureString(spaced, startScale);
  Logger::printf(kTag, Logger::DEBUG, "[wrapStringInSize]: box -> %f, %f", measured.x, measured.y);
  // Returns the original text, not the copy with spaces after the hyphens.
  if (measured.x <= box.x && measured.y <= box.y) return text;
  int lines = 1;
  std::string wrapped = wrapString(lines, spaced, startScale, box.x);
  Logger::printf(kTag, Logger::DEBUG, "[wrapStringInSize]: lines -> %i", lines);
  const float height = lines * mLineHeight * startScale;
  // The lower bound is the scale at which the present number of lines would just fill the box: a
  // height of 200 at scale 1 in a box of 100 gives 0.5. Smaller text normally needs no more lines,
  // so the answer lies between the two bounds.
  if (height > box.y)
    wrapped = _recursiveBinaryMeasure(scale, spaced, startScale, startScale * box.y / height, box);
  if (wrapped.find('-') == std::string::npos) return wrapped;
  return unspaceHyphens(wrapped);
}

std::string BitmapFont::wrapStringInSize(int& /*unused*/, float& scale, const std::string& text,
                                         float startScale, const Vector2& box) const {
  // The int argument is left untouched; scale is the only output besides the text.
  return wrapStringInSize(scale, text, startScale, box);
}

// Halves the range of scales until the wrapped height is within 5 of the box height, on either
// side, or the bounds meet. From 1 and 0.5 it tries 0.75; if that is too tall, the upper bound
// becomes 0.74 and the next try is 0.62. scale is set on each level, so it matches the text that
// is returned.
std::string BitmapFont::_recursiveBinaryMeasure(float& scale, const std::string& text, float upper,
                                                float lower, const Vector2& box) const {
  const float mid = (upper + lower) * 0.5f;
  scale = mid;
  int lines = 1;
  const std::string wrapped = wrapString(lines, text, mid, box.x);
  const float height = lines * mLineHeight * mid;
  Logger::printf(kTag, Logger::DEBUG, "[_recursiveBinaryMeasure]: y_height -> %f", height);
  // |truncated difference| < 5 is |difference| < 5; written so that NaN bounds end the search too.
  if (std::fabs(height - box.y) < 5 || !(lower < upper)) {
    Logger::printf(kTag, Logger::DEBUG, "[_recursiveBinaryMeasure]: GOOD!");
    return wrapped;
  }
  // The step of 0.01 takes the tried scale out of the range, so the bounds are sure to cross when
  // no height comes close enough.
  if (height > box.y) {
    Logger::printf(kTag, Logger::DEBUG, "[_recursiveBinaryMeasure]: TOO BIG!");
    return _recursiveBinaryMeasure(scale, text, mid - 0.01f, lower, box);
  }
  Logger::printf(kTag, Logger::DEBUG, "[_recursiveBinaryMeasure]: TOO SMALL!");
  return _recursiveBinaryMeasure(scale, text, upper, mid + 0.01f, box);
}

}  // namespace Orvane
