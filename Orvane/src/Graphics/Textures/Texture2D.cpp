#include "Graphics/Textures/Texture2D.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <webp/decode.h>
#include <zlib.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/ImageDecoder.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/PlatformManager.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

const char* const Texture2D::ERROR_TEXTURE_FILE_NAME = "__ERR__";
const char* const Texture2D::TEXTURE_SCALE_KEY = "TextureScale";

namespace {

// Larger pictures than any GPU of the game takes are refused before decoding.
const uint32_t kMaxImageSide = 8192;

const Property* findProperty(const PropertyList* list, const char* key) {
  return list ? list->getValueForKey(key) : nullptr;
}

int intProperty(const PropertyList* list, const char* key) {
  const Property* p = findProperty(list, key);
  return p ? p->asInt() : 0;
}

float floatProperty(const PropertyList* list, const char* key) {
  const Property* p = findProperty(list, key);
  return p ? p->asFloat() : 0.0f;
}

uint32_t readBigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The IDAT stream must inflate to its end, and to no more than the picture's rows can hold.
class InflateCheck {
public:
  InflateCheck() : mInitialised(false), mOk(false), mDone(false), mLeft(0) {
    std::memset(&mStream, 0, sizeof(mStream));
    mInitialised = mOk = inflateInit(&mStream) == Z_OK;
  }
  ~InflateCheck() {
    if (mInitialised) inflateEnd(&mStream);
  }
  void limit(uint64_t bytes) { mLeft = bytes; }
  // False once the stream is corrupt or runs past the limit.
  bool feed(const unsigned char* data, uint32_t length) {
    if (!mOk || mDone) return mOk;
    unsigned char scratch[16384];
    mStream.next_in = const_cast<unsigned char*>(data);
    mStream.avail_in = length;
    while (mStream.avail_in > 0 && !mDone) {
      mStream.next_out = scratch;
      mStream.avail_out = sizeof(scratch);
      const int status = inflate(&mStream, Z_NO_FLUSH);
      const uint64_t produced = sizeof(scratch) - mStream.avail_out;
      if (status == Z_STREAM_END)
        mDone = true;
      else if (status != Z_OK)
        mOk = false;
      if (produced > mLeft) mOk = false;
      mLeft -= mOk ? produced : 0;
      if (!mOk) return false;
    }
    return true;
  }
  bool complete() const { return mOk && mDone; }

private:
  z_stream mStream;
  bool mInitialised;
  bool mOk;
  bool mDone;
  uint64_t mLeft;
};

// More scans than any camera or encoder writes: each one is a pass over the whole picture, so a
// small file of thousands of empty scans over a large picture keeps the decoder busy for minutes.
const int kMaxJPEGScans = 100;

// The decoder builds each Huffman table into room for 256 codes without checking the counts the
// table declares: more writes past that room.
bool huffmanTablesFit(const unsigned char* segment, size_t length) {
  size_t at = 0;
  while (at < length) {
    if (length - at < 17) return false;
    size_t codes = 0;
    for (int i = 1; i <= 16; ++i) codes += segment[at + i];
    if (codes > 256 || length - at - 17 < codes) return false;
    at += 17 + codes;
  }
  return true;
}

// Null, or why the JPEG is refused: too many scans, or a Huffman table the decoder would overrun.
// Segments are walked as the decoder walks them; anything else cut short is left to the decoder.
const char* unsafeJPEG(const unsigned char* bytes, unsigned length) {
  // The decoder takes any number of fill bytes before the start marker.
  size_t at = 0;
  if (length < 2 || bytes[0] != 0xFF) return nullptr;
  while (at < length && bytes[at] == 0xFF) ++at;
  if (at >= length || bytes[at] != 0xD8) return nullptr;
  ++at;
  int scans = 0;
  while (at + 1 < length) {
    // The decoder looks past bytes between segments for the next marker.
    if (bytes[at] != 0xFF) {
      ++at;
      continue;
    }
    const unsigned char marker = bytes[at + 1];
    at += 2;
    if (marker == 0xFF) {
      --at;  // fill bytes before a marker
      continue;
    }
    if (marker == 0xD9) return nullptr;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (at + 2 > length) return nullptr;
    const size_t segment = (size_t(bytes[at]) << 8) | bytes[at + 1];
    if (segment < 2) return nullptr;
    // Past the end the decoder reads zeros: a table cut short is as unsafe as one too large.
    if (marker == 0xC4 && (at + segment > length || !huffmanTablesFit(bytes + at + 2, segment - 2)))
      return "a Huffman table of the JPEG is cut short or declares more codes than it can hold";
    at += segment;
    if (marker != 0xDA) continue;
    if (++scans > kMaxJPEGScans) return "the JPEG has more scans than any encoder writes";
    // The coded data runs to the next marker that is not a stuffed byte or a restart.
    while (at + 1 < length &&
           !(bytes[at] == 0xFF && bytes[at + 1] != 0x00 && !(bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7)))
      ++at;
  }
  return nullptr;
}

// The decoder refuses what is cut short, of no or too large a size, or of another format, with a
// reason of its own. What it still takes unsafely is refused here: a PNG chunk cut short (the
// decoder makes room for its declared length first), pixel data that does not inflate cleanly to
// its end within the size the header declares (its inflater grows without bound and reads zeros
// past a stream cut short), and the JPEGs above. Null when the bytes may go to the decoder;
// otherwise why not, for the log.
const char* unsafeForDecoder(const unsigned char* bytes, unsigned length) {
  static const unsigned char kPNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (length < 8 || std::memcmp(bytes, kPNG, 8) != 0) return unsafeJPEG(bytes, length);
  InflateCheck pixels;
  bool header = false;
  size_t at = 8;
  while (length - at >= 12) {
    const uint32_t dataLength = readBigEndian32(bytes + at);
    // The decoder makes room for a pixel chunk's declared length before it reads the chunk.
    if (uint64_t(dataLength) + 12 > length - at) return "the PNG file is cut short inside a chunk";
    const unsigned char* type = bytes + at + 4;
    const unsigned char* data = bytes + at + 8;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (header || dataLength < 13) return nullptr;
      const uint64_t w = readBigEndian32(data), h = readBigEndian32(data + 4);
      if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return nullptr;
      // Eight bytes a pixel is the most any colour type and depth takes; interlacing adds a
      // filter byte per row of each pass.
      pixels.limit(h * (w * 8 + 1) * 2 + 1024);
      header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      if (!header) return nullptr;
      if (!pixels.feed(data, dataLength)) return "the PNG's pixel data is corrupt or larger than the picture";
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      if (!header) return nullptr;
      return pixels.complete() ? nullptr : "the PNG's pixel data is incomplete";
    }
    at += size_t(dataLength) + 12;
  }
  return nullptr;
}

bool isDecodedImage(int fileType) {
  return fileType == Texture2D::FT_IMAGE || fileType == Texture2D::FT_WEBP;
}

bool decodeWebP(unsigned char* bytes, unsigned length, float scale, Texture2D::DecodedImage& out) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return false;
  int width = 0, height = 0;
  if (!WebPGetInfo(bytes, length, &width, &height)) return false;
  if (uint32_t(width) > kMaxImageSide || uint32_t(height) > kMaxImageSide) return false;
  if (scale > 0) {
    width = int(std::floor(scale * width));
    height = int(std::floor(scale * height));
    if (width < 1 || height < 1) return false;
    config.options.use_scaling = 1;
    config.options.scaled_width = width;
    config.options.scaled_height = height;
  }
  const size_t bytesOut = size_t(width) * height * 4;
  unsigned char* pixels = new unsigned char[bytesOut];
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = pixels;
  config.output.u.RGBA.stride = width * 4;
  config.output.u.RGBA.size = bytesOut;
  const VP8StatusCode status = WebPDecode(bytes, length, &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) {
    delete[] pixels;
    return false;
  }
  out.pixels = pixels;
  out.width = width;
  out.height = height;
  return true;
}

void logDecodeFailure(int fileType, const std::string& path, const char* reason) {
  switch (fileType) {
    case Texture2D::FT_PVR:
      Logger::printf("Orvane", Logger::ERROR, "error loading compressed image! --> filename:%s\n",
                     path.c_str());
      break;
    case Texture2D::FT_ORVN:
      Logger::printf("Orvane", Logger::ERROR, "error loading orvane raw texture --> filename:%s\n",
                     path.c_str());
      break;
    case Texture2D::FT_WEBP:
      Logger::printf("Orvane", Logger::ERROR, "error loading webp image! --> filename:%s\n", path.c_str());
      break;
    default:
      Logger::printf("Orvane", Logger::ERROR, "error loading image!  reason: %s\n  --> filename:%s\n",
                     reason != nullptr ? reason : "the picture does not decode", path.c_str());
      break;
  }
}

// The completion of one read. It owns the request's properties, which a handler that answers
// later still reads, and forwards only while the texture lives: a texture dropped from the cache
// with a read outstanding must not be called back. A load superseded by a later one (a reload
// while the read was outstanding) is dropped too, so only the latest uploads.
class TextureReadCallback : public Callback {
public:
  TextureReadCallback(const SharedPtr<Texture2D*>& texture, const PropertyList& request, unsigned load)
      : mTexture(texture), mRequest(request), mLoad(load) {}
  void invoke(void* data) override {
    Texture2D* texture = *mTexture;
    const bool superseded =
        texture != nullptr && intProperty(&mRequest, "init_tex") == 1 && texture->currentLoad() != mLoad;
    if (texture != nullptr && !superseded) {
      texture->_fileLoaded(data);
      return;
    }
    delete[] static_cast<FileManager::ReadFileCallbackParameters*>(data)->buffer;
  }
  const PropertyList& request() const { return mRequest; }

private:
  SharedPtr<Texture2D*> mTexture;
  PropertyList mRequest;
  unsigned mLoad;
};

// The next bind must reach GL whatever the cache believes is bound.
void forgetBoundTextures() {
  GraphicsGL::State& state = GraphicsGL::getState();
  for (int unit = 0; unit < 3; ++unit) state.mTextures[unit].mBoundTexture = 0;
  state.mActiveTexture = 0;
}

}  // namespace

Texture2D::Texture2D(const std::string& name, const TextureSettings& settings)
    : Texture(name, settings, TT_TEXTURE_2D),
      mPolicy(FileManager::PP_TryPlatformTags),
      mFileType(FT_IMAGE),
      mSelf(new Texture2D*(this)),
      mLoad(0) {}

Texture2D::~Texture2D() {
  *mSelf = nullptr;
  if (mName != NO_TEXTURE && !isErrorStandIn()) {
    glDeleteTextures(1, &mName);
    mData = SharedPtr<std::vector<Color> >();
  }
}

void Texture2D::loadFromFile(SharedPtr<Callback> cb, FileManager::PlatformPolicy policy) {
  // Without a callback of its own, a load that supersedes one still outstanding answers that
  // one's requester.
  if (cb) mLoadCallback = cb;
  mPolicy = policy;
  mFileType = FT_IMAGE;
  initFromFileName();
}

void Texture2D::initFromFileName() {
  PropertyList request;
  request["init_tex"] = Property(1);
  request["keep_buffer"] = Property(0);
  ++mLoad;
  readFile(mFileName, request, mPolicy);
}

void Texture2D::readFile(const std::string& path, const PropertyList& request,
                         FileManager::PlatformPolicy policy) {
  TextureReadCallback* done = new TextureReadCallback(mSelf, request, mLoad);
  SharedPtr<Callback> handle(done);
  FileManager::getInstancePtr()->readFile(path, handle, done->request(), policy);
}

void Texture2D::_fileLoaded(void* params) {
  const FileManager::ReadFileCallbackParameters& read =
      *static_cast<FileManager::ReadFileCallbackParameters*>(params);
  Logger::printf("Orvane", Logger::DEBUG, "texture file loaded (%s)\n", mFileName.c_str());
  const bool init = intProperty(read.userData, "init_tex") == 1;
  const bool keep = intProperty(read.userData, "keep_buffer") == 1;
  if (read.result == 1) {
    decodeAndUpload(read, init, keep);
    return;
  }
  delete[] read.buffer;
  if (tryHalfSizeFallback(read)) return;
  if (init) {
    _failedToLoad(read.path);
    return;
  }
  // A pixel request whose file went missing still answers, with no pixels; the texture keeps
  // its own GL texture rather than borrowing the error texture's.
  Logger::printf("Orvane", Logger::ERROR, "cannot read pixels of texture '%s'\n", read.path.c_str());
  answerPendingData();
}

bool Texture2D::tryHalfSizeFallback(const FileManager::ReadFileCallbackParameters& read) {
  const PlatformManager* platform = PlatformManager::getInstancePtr();
  if (platform->mResolutionClass != 0x800 || platform->mDeviceType != 0x2000) return false;
  if (findProperty(read.userData, TEXTURE_SCALE_KEY) != nullptr) return false;
  PropertyList request = read.userData ? *read.userData : PropertyList();
  request[TEXTURE_SCALE_KEY] = Property(0.5f);
  readFile(platform->appendSpecificPlatformTagToFilename(read.path, PlatformManager::PSN_HD), request,
           FileManager::PP_ExactName);
  return true;
}

void Texture2D::decodeAndUpload(const FileManager::ReadFileCallbackParameters& read, bool init,
                                bool keepAsked) {
  mFileType = fileTypeForPath(read.path);
  bool keep = keepAsked;
  if (keep && (mSettings.colorspace != TICS_R8G8B8A8 || mFileType == FT_PVR)) {
    Logger::printf("Orvane", Logger::ERROR,
                   "ERROR!  cannot keep buffer on image with colorspace that is not R8G8B8A8!\n");
    keep = false;
  }
  // Scaled decoding is defined for WebP only; the entry is ignored on other files.
  const float scale = mFileType == FT_WEBP ? floatProperty(read.userData, TEXTURE_SCALE_KEY) : 0.0f;
  unsigned char* fileBytes = reinterpret_cast<unsigned char*>(read.buffer);
  DecodedImage image;
  const bool decoded =
      read.length <= UINT_MAX && decode(mFileType, fileBytes, unsigned(read.length), scale, image);
  if (isDecodedImage(mFileType) || !decoded) {
    delete[] read.buffer;
    fileBytes = nullptr;
  }
  if (!decoded) {
    logDecodeFailure(mFileType, read.path, image.failure);
    if (init) {
      substituteErrorTexture(read.path);
    } else if (keepAsked) {
      answerPendingData();
    }
    return;
  }
  if (mFileType == FT_ORVN && image.colorspace != mSettings.colorspace) {
    mSettings.colorspace = image.colorspace;
    mSettings.reload = true;
  }

  unsigned char* pixels = image.pixels;
  if (isDecodedImage(mFileType)) {
    TextureBuffer buffer = {image.pixels, TICS_R8G8B8A8, 1, image.width, image.height};
    const ProcessImageOptions options =
        mSettings.grey ? PIO_Grey : (mSettings.channelScale ? PIO_ChannelScale : PIO_None);
    pixels = processImageBufferAndMakePOT(buffer, mSettings.colorspace, 0, options,
                                          mSettings.premultiplyAlpha ? PIA_Premultiply : PIA_LeaveAlpha,
                                          mSettings.alphaClip, mSettings.outlineColor,
                                          mSettings.greyTolerance, mSettings.scaleR, mSettings.scaleG,
                                          mSettings.scaleB, mSettings.scaleA, mSettings.scaleAll);
    if (pixels != image.pixels) releaseDecoded(mFileType, image);
  }

  if (init) upload(image, pixels);
  if (keep && isDecodedImage(mFileType))
    mData = bufferFromImageData(pixels, int(nextPowerOfTwo(image.width)), int(nextPowerOfTwo(image.height)));
  if (isDecodedImage(mFileType)) {
    if (pixels == image.pixels)
      releaseDecoded(mFileType, image);
    else
      delete[] pixels;
  } else {
    delete[] read.buffer;
  }

  // Answered last: a callback may drop the last handle of this texture.
  SharedPtr<Callback> loaded, data;
  if (init) std::swap(loaded, mLoadCallback);
  if (keepAsked) std::swap(data, mDataCallback);
  TextureDataCallbackParameters pixelsParams = {this, mData};
  answerLoad(loaded, mFileName, 1);
  if (data) data->invoke(&pixelsParams);
}

void Texture2D::upload(const DecodedImage& image, unsigned char* pixels) {
  ORVANE_ASSERT(mName == NO_TEXTURE, "name_ == NO_TEXTURE");
  const int allocWidth = int(nextPowerOfTwo(image.width));
  const int allocHeight = int(nextPowerOfTwo(image.height));
  glGenTextures(1, &mName);
  forgetBoundTextures();
  _applySettings();
  if (mFileType == FT_PVR) {
    while (glGetError() != GL_NO_ERROR) {
    }
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, image.glFormat, allocWidth, allocHeight, 0, image.dataLength,
                           pixels);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
      Logger::printf("Orvane", Logger::ERROR,
                     "Error creating gl texture from compressed data for file '%s' --> 0x%04X\n",
                     mFileName.c_str(), error);
  } else {
    unsigned format = 0, type = 0;
    textureGLFormat(mSettings.colorspace, format, type);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, allocWidth, allocHeight, 0, format, type, pixels);
  }
  mSize = Vector2(float(image.width), float(image.height));
  mTextureSize[0] = allocWidth;
  mTextureSize[1] = allocHeight;
  mMaxUV = Vector2(float(image.width) / allocWidth, float(image.height) / allocHeight);
}

void Texture2D::_failedToLoad(const std::string& path) {
  // Content that names a file it does not ship shows the error texture; its author needs the name.
  // The name asked for, not the last variant tried.
  const std::string& asked = mFileName.empty() ? path : mFileName;
  Logger::printf("Orvane", Logger::ERROR, "texture '%s' cannot be read: the error texture stands in\n",
                 asked.c_str());
  substituteErrorTexture(path);
}

void Texture2D::substituteErrorTexture(const std::string& path) {
  SharedPtr<Texture> error = TextureManager::getManager()->getErrorTexture();
  if (error) {
    mTextureSize[0] = error->mTextureSize[0];
    mTextureSize[1] = error->mTextureSize[1];
    mName = error->mName;
  }
  mMinUV = Vector2(0, 0);
  mMaxUV = Vector2(1, 1);
  mFileName = ERROR_TEXTURE_FILE_NAME;
  SharedPtr<Callback> cb = mLoadCallback;
  mLoadCallback = SharedPtr<Callback>();
  answerLoad(cb, path, 3);
}

void Texture2D::answerPendingData() {
  SharedPtr<Callback> cb = mDataCallback;
  mDataCallback = SharedPtr<Callback>();
  answerData(cb);
}

void Texture2D::reload(SharedPtr<Callback> cb, FileManager::PlatformPolicy policy) {
  Logger::printf("Orvane", Logger::DEBUG, "Texture2D::reload( %s )\n", mFileName.c_str());
  if (mName != NO_TEXTURE && !isErrorStandIn()) glDeleteTextures(1, &mName);
  mName = NO_TEXTURE;
  loadFromFile(cb, policy);
}

void Texture2D::_getData(SharedPtr<Callback> cb) {
  if (mFileType == FT_PVR) {
    Logger::printf("Orvane", Logger::ERROR, "cannot get data on compressed texture '%s'!\n",
                   mFileName.c_str());
    return;
  }
  if (mData && mData.useCount() > 0) {
    Logger::printf("Orvane", Logger::DEBUG, "Texture2D::_getData() - returning EXISTING data\n");
    answerData(cb);
    return;
  }
  Logger::printf("Orvane", Logger::DEBUG, "Texture2D::_getData() - reading data from disk\n");
  mDataCallback = cb;
  PropertyList request;
  request["init_tex"] = Property(0);
  request["keep_buffer"] = Property(1);
  readFile(mFileName, request, mPolicy);
}

void Texture2D::setData(SharedPtr<std::vector<Color> > data) {
  if (mFileType == FT_PVR) {
    Logger::printf("Orvane", Logger::ERROR, "Cannot set data on compressed texture '%s'!\n",
                   mFileName.c_str());
    return;
  }
  ORVANE_ASSERT(data && mData && data->size() == mData->size(), "data->size() == imageBuffer_->size()");
  *mData = *data;
  uploadKeptData();
}

void Texture2D::setData(SharedPtr<std::vector<Color> > data, int srcX, int srcY, int dstX, int dstY,
                        int width, int height, int srcRowLength) {
  if (mFileType == FT_PVR) {
    Logger::printf("Orvane", Logger::ERROR, "Cannot set data on compressed texture '%s'!\n",
                   mFileName.c_str());
    return;
  }
  const int64_t allocWidth = mTextureSize[0], allocHeight = mTextureSize[1];
  const bool sourceFits =
      data && srcX >= 0 && srcY >= 0 && width >= 0 && height >= 0 && int64_t(srcX) + width <= srcRowLength &&
      (height == 0 || (int64_t(srcY) + height - 1) * srcRowLength + srcX + width <= int64_t(data->size()));
  const bool targetFits = mData && dstX >= 0 && dstY >= 0 && int64_t(dstX) + width <= allocWidth &&
                          int64_t(dstY) + height <= allocHeight &&
                          int64_t(mData->size()) >= allocWidth * allocHeight;
  if (!sourceFits || !targetFits) {
    Logger::printf("Orvane", Logger::ERROR, "Texture2D::setData - region outside the data of '%s'\n",
                   mFileName.c_str());
    return;
  }
  std::vector<Color>& target = *mData;
  const std::vector<Color>& source = *data;
  for (int i = 0; i < height; ++i) {
    const size_t from = size_t(srcY) * srcRowLength + srcX + size_t(i) * srcRowLength;
    const size_t to = size_t(dstY + i) * allocWidth + dstX;
    std::copy(source.begin() + from, source.begin() + from + width, target.begin() + to);
  }
  uploadKeptData();
}

void Texture2D::uploadKeptData() {
  if (mName == NO_TEXTURE || !mData) return;
  GraphicsGL::bindTexture(mName);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mTextureSize[0], mTextureSize[1], 0, GL_RGBA, GL_UNSIGNED_BYTE,
               mData->data());
}

void Texture2D::_applySettings() {
  applyFilterAndWrap();
}

SharedPtr<std::vector<Color> > Texture2D::bufferFromImageData(unsigned char* rgba, int width, int height) {
  SharedPtr<std::vector<Color> > buffer(new std::vector<Color>(size_t(width) * height));
  std::memcpy(buffer->data(), rgba, buffer->size() * 4);
  return buffer;
}

int Texture2D::fileTypeForPath(const std::string& path) {
  const std::string ext = StringHelper::getExtension(path);
  if (ext == ".orvtex") return FT_ORVN;
  if (ext == ".pvr") return FT_PVR;
  if (ext == ".webp") return FT_WEBP;
  return FT_IMAGE;
}

bool Texture2D::decode(int fileType, unsigned char* bytes, unsigned length, float scale, DecodedImage& out) {
  out = DecodedImage();
  if (bytes == nullptr) return false;
  switch (fileType) {
    case FT_PVR:
      out.pixels = loadPVR(bytes, length, out.width, out.height, out.glFormat, out.dataLength);
      return out.pixels != nullptr;
    case FT_ORVN:
      out.pixels = loadORVN(bytes, length, out.width, out.height, out.colorspace);
      return out.pixels != nullptr;
    case FT_WEBP:
      return decodeWebP(bytes, length, scale, out);
    default: {
      out.failure = length > unsigned(INT_MAX) ? "the file is too large" : unsafeForDecoder(bytes, length);
      if (out.failure != nullptr) return false;
      out.pixels = decodeCommonImage(bytes, int(length), out.width, out.height, out.failure);
      return out.pixels != nullptr;
    }
  }
}

void Texture2D::releaseDecoded(int fileType, DecodedImage& image) {
  if (fileType == FT_IMAGE && image.pixels) freeCommonImage(image.pixels);
  if (fileType == FT_WEBP) delete[] image.pixels;
  image.pixels = nullptr;
}

SharedPtr<Texture2D> createTexture2D(const std::string& name) {
  return SharedPtr<Texture2D>(new Texture2D(name, TextureSettings(6)));
}

SharedPtr<Texture2D> createTexture2D(const std::string& name, const TextureSettings& settings) {
  return SharedPtr<Texture2D>(new Texture2D(name, settings));
}

}  // namespace Orvane
