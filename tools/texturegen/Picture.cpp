/*
 * Writes pictures as PNG or WebP files and, while recording is on, keeps a copy of each in memory.
 * Both writers note the picture before they touch the disk, so the record also holds pictures
 * whose write failed.
 */
#include "Picture.h"

#include <stb/stb_image_write.h>
#include <webp/encode.h>

#include <cstdio>

namespace ZelvoTools {

namespace {

bool gRecording = false;
std::vector<Written> gWritten;

std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void recordWritten(bool on) { gRecording = on; }

const std::vector<Written>& written() { return gWritten; }

void noteWritten(const std::string& name, const Picture& p) {
  if (gRecording) gWritten.push_back({name, p});
}

bool writePNG(const std::string& path, const Picture& p) {
  noteWritten(baseName(path), p);
  // Quick rather than small: the build draws every picture each time, and the pack zips them.
  stbi_write_png_compression_level = 2;
  return stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4) != 0;
}

bool writeWebP(const std::string& path, const Picture& p) {
  noteWritten(baseName(path), p);
  WebPConfig config;
  WebPPicture pic;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&pic)) return false;
  config.lossless = 1;
  // Without this, the encoder may change the colour under fully transparent pixels, even when
  // lossless.
  config.exact = 1;
  config.method = 0;
  pic.use_argb = 1;
  pic.width = p.width;
  pic.height = p.height;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  pic.writer = WebPMemoryWrite;
  pic.custom_ptr = &writer;
  bool ok = WebPPictureImportRGBA(&pic, p.rgba.data(), p.width * 4) && WebPEncode(&config, &pic);
  if (ok) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ok = f && std::fwrite(writer.mem, 1, writer.size, f) == writer.size;
    // Closing flushes buffered bytes and can fail too, so it counts towards the result; the file
    // is closed even after a short write.
    if (f) ok = std::fclose(f) == 0 && ok;
  }
  WebPPictureFree(&pic);
  WebPMemoryWriterClear(&writer);
  return ok;
}

}  // namespace ZelvoTools
