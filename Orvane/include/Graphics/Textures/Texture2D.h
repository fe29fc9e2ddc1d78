// A texture read from a file: common images (PNG and JPEG, stb_image), WebP (libwebp), the
// engine's raw "ORVN" format and PVR headers. Loads complete through the file manager's read callback; a missing or
// undecodable file borrows the texture manager's error texture and answers result 3.
#pragma once

#include <string>

#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureFormats.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class Texture2D : public Texture {
public:
  static const char* const ERROR_TEXTURE_FILE_NAME;  // "__ERR__"
  static const char* const TEXTURE_SCALE_KEY;        // "TextureScale"

  enum FileType { FT_IMAGE = 0, FT_PVR = 1, FT_ORVN = 2, FT_WEBP = 3 };

  // Pixels decoded from file bytes, before any processing. PVR and raw pixels point into the
  // file bytes; image and WebP pixels are owned and released with releaseDecoded.
  struct DecodedImage {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    TextureInMemoryColorspace colorspace = TICS_R8G8B8A8;
    unsigned glFormat = 0;          // PVR only
    unsigned dataLength = 0;        // PVR only
    const char* failure = nullptr;  // why the bytes did not decode, or null
  };

  Texture2D(const std::string& name, const TextureSettings& settings);
  ~Texture2D() override;

  void loadFromFile(SharedPtr<Callback> cb, FileManager::PlatformPolicy policy);
  void initFromFileName();
  void _fileLoaded(void* params);
  void _failedToLoad(const std::string& path);

  void reload(SharedPtr<Callback> cb, FileManager::PlatformPolicy policy) override;
  void _getData(SharedPtr<Callback> cb) override;
  void setData(SharedPtr<std::vector<Color> > data) override;
  void setData(SharedPtr<std::vector<Color> > data, int srcX, int srcY, int dstX, int dstY, int width,
               int height, int srcRowLength) override;
  void _applySettings() override;

  static SharedPtr<std::vector<Color> > bufferFromImageData(unsigned char* rgba, int width, int height);

  // File type from a path's extension (FileType).
  static int fileTypeForPath(const std::string& path);
  // Decodes file bytes without touching GL; scale (0 for none) is honoured by WebP only.
  // False when the bytes are not a picture of that type.
  static bool decode(int fileType, unsigned char* bytes, unsigned length, float scale, DecodedImage& out);
  static void releaseDecoded(int fileType, DecodedImage& image);

  // Counts the loads started; a read answers only while its load is the latest.
  unsigned currentLoad() const { return mLoad; }

  SharedPtr<Callback> mDataCallback;
  SharedPtr<Callback> mLoadCallback;
  FileManager::PlatformPolicy mPolicy;
  int mFileType;

private:
  void readFile(const std::string& path, const PropertyList& request, FileManager::PlatformPolicy policy);
  bool tryHalfSizeFallback(const FileManager::ReadFileCallbackParameters& read);
  void decodeAndUpload(const FileManager::ReadFileCallbackParameters& read, bool init, bool keep);
  void upload(const DecodedImage& image, unsigned char* pixels);
  void uploadKeptData();
  void substituteErrorTexture(const std::string& path);
  void answerPendingData();
  bool isErrorStandIn() const { return mFileName == ERROR_TEXTURE_FILE_NAME; }

  // Cleared by the destructor; reads still outstanding then answer nobody.
  SharedPtr<Texture2D*> mSelf;
  unsigned mLoad;
};

SharedPtr<Texture2D> createTexture2D(const std::string& name);
SharedPtr<Texture2D> createTexture2D(const std::string& name, const TextureSettings& settings);

}  // namespace Orvane
