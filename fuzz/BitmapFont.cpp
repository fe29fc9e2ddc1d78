// Fuzz target: the BMFont layout reader over arbitrary bytes, then decoding, measuring, wrapping
// and fitting a text with whatever glyphs and kernings it read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Graphics/BitmapFont.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  Orvane::BitmapFont font;
  Orvane::FileManager::ReadFileCallbackParameters read;
  read.result = Orvane::FileManager::kReadFound;
  read.path = read.actualPath = "/fuzz/font.fnt";
  read.buffer = new char[size > 0 ? size : 1];
  if (size > 0) std::memcpy(read.buffer, data, size);
  read.length = size;
  read.userData = nullptr;
  font._xmlFileLoaded(&read);

  const std::string text = "AV a-b\n\xC3\xA9\r\xE2\x80\xA8 wide-word \xE4\xB8\xAD\xF0\x9F\x98\x80\x80";
  for (unsigned index = 0; index <= text.size(); ++index) font.getGlyph(index, text);
  font.measureString(text, 1);
  font.wrapString(text, 1, 40);
  font.mWrapMode = Orvane::BitmapFont::WM_CHARACTERS;
  font.wrapString(text, 0.5f, 20);
  float scale = 0;
  font.wrapStringInSize(scale, text, 1, Orvane::Vector2(50, 30));
  return 0;
}
