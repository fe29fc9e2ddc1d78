// Shared by the texture tests: a headless GL context with an in-memory file handler in front of
// the chain, recorders for texture and atlas callbacks, image encoders, and a read-back of a GL
// texture's pixels through a framebuffer object.
#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <stb/stb_image_write.h>
#include <webp/encode.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "DeferredFileHandler.h"
#include "GLTestSupport.h"
#include "Graphics/GLFunctions.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"

namespace TextureTest {

using Orvane::Callback;
using Orvane::MemberCallback;
using Orvane::SharedPtr;

struct Recorder {
  struct Atlas {
    int result;
    std::string atlasName;
    SharedPtr<Orvane::Texture> texture;
  };
  std::vector<Orvane::TextureLoadedCallbackParameters> loads;
  std::vector<Atlas> atlases;
  std::vector<SharedPtr<std::vector<Orvane::Color> > > data;

  void onLoad(void* p) { loads.push_back(*static_cast<Orvane::TextureLoadedCallbackParameters*>(p)); }
  void onAtlas(void* p) {
    auto* a = static_cast<Orvane::TextureManager::AtlasLoadedCallbackParameters*>(p);
    atlases.push_back({a->result, a->atlasName, a->texture});
  }
  void onData(void* p) { data.push_back(static_cast<Orvane::TextureDataCallbackParameters*>(p)->data); }
  SharedPtr<Callback> load() {
    return SharedPtr<Callback>(new MemberCallback<Recorder>(this, &Recorder::onLoad));
  }
  SharedPtr<Callback> atlas() {
    return SharedPtr<Callback>(new MemberCallback<Recorder>(this, &Recorder::onAtlas));
  }
  SharedPtr<Callback> pixels() {
    return SharedPtr<Callback>(new MemberCallback<Recorder>(this, &Recorder::onData));
  }
};

struct RGBA {
  int width, height;
  std::vector<unsigned char> bytes;
  RGBA(int w, int h) : width(w), height(h), bytes(size_t(w) * h * 4) {}
  unsigned char* at(int x, int y) { return &bytes[(size_t(y) * width + x) * 4]; }
};

// A picture whose pixel (x, y) is (x, y, 200, 255), so positions can be checked after loading.
inline RGBA gradient(int w, int h) {
  RGBA img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = img.at(x, y);
      p[0] = (unsigned char)x;
      p[1] = (unsigned char)y;
      p[2] = 200;
      p[3] = 255;
    }
  return img;
}

inline void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

inline std::string encodePNG(const RGBA& img) {
  std::string out;
  stbi_write_png_to_func(appendBytes, &out, img.width, img.height, 4, img.bytes.data(), img.width * 4);
  return out;
}

inline std::string encodeWebP(const RGBA& img) {
  uint8_t* out = nullptr;
  const size_t size = WebPEncodeLosslessRGBA(img.bytes.data(), img.width, img.height, img.width * 4, &out);
  std::string result(reinterpret_cast<const char*>(out), size);
  WebPFree(out);
  return result;
}

// The texture's level 0 as RGBA8, rows from the first uploaded row on.
inline RGBA readTexture(unsigned texture, int w, int h) {
  RGBA img(w, h);
  GLuint fb = 0;
  Orvane::GLFunctions::genFramebuffers(1, &fb);
  Orvane::GLFunctions::bindFramebuffer(GL_FRAMEBUFFER_OES, fb);
  Orvane::GLFunctions::framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                                            texture, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.bytes.data());
  Orvane::GLFunctions::bindFramebuffer(GL_FRAMEBUFFER_OES,
                                       GLuint(Orvane::GraphicsGL::getState().mFramebuffer));
  Orvane::GLFunctions::deleteFramebuffers(1, &fb);
  return img;
}

inline GLint textureParameter(unsigned texture, GLenum name) {
  Orvane::GraphicsGL::bindTexture(texture);
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
  return value;
}

inline size_t countOf(const std::vector<std::string>& asked, const std::string& path) {
  return size_t(std::count(asked.begin(), asked.end(), path));
}

// A fresh GL context and cache state, with files served from memory ahead of the file system.
class TextureGLTest : public ZelvoTest::HeadlessGLTest {
protected:
  void SetUp() override {
    ++sRuns;
    HeadlessGLTest::SetUp();
    if (HasFatalFailure()) return;
    Orvane::GraphicsGL::resetState();
    setPlatform(0x800, 0x2000);
    useHandler(false);
  }
  void TearDown() override {
    Orvane::FileManager::getInstancePtr()->removeFileHandler(mFiles.get());
    setPlatform(0x800, 0x2000);
    HeadlessGLTest::TearDown();
  }
  void useHandler(bool deferred) {
    if (mFiles) Orvane::FileManager::getInstancePtr()->removeFileHandler(mFiles.get());
    mFiles.reset(new ZelvoTest::DeferredFileHandler(deferred, "MEMORY"));
    Orvane::FileManager::getInstancePtr()->addFileHandler(10, mFiles.get());
  }
  static void setPlatform(unsigned resolution, unsigned device) {
    Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
    platform->mResolutionClass = resolution;
    platform->mDeviceType = device;
    platform->mPlatformFlags = resolution | device;
    Orvane::FileManager::getInstancePtr()->updatePlatformTags();
  }
  // A folder of content names of its own for the running test. The texture manager keeps what
  // it loaded for the life of the process, so a test run again (--gtest_repeat) gets another.
  static std::string dir() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("/Zelvo/Textures/") + info->test_suite_name() + "_" + info->name() + "_" +
           std::to_string(sRuns) + "/";
  }
  Orvane::TextureManager* manager() { return Orvane::TextureManager::getManager(); }

  std::unique_ptr<ZelvoTest::DeferredFileHandler> mFiles;
  Recorder mRecorder;
  // Tests started so far; the running one's number.
  static inline unsigned sRuns = 0;
};

}  // namespace TextureTest
