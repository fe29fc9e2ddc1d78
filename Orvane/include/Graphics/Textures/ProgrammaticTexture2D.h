// A texture whose pixels its creator supplies (the error checkerboard, solid swatches). It keeps
// the last pixels given so that it can rebuild its GL texture after invalidate().
#pragma once

#include <string>

#include "Graphics/Textures/Texture.h"

namespace Orvane {

class ProgrammaticTexture2D : public Texture {
public:
  explicit ProgrammaticTexture2D(const std::string& name);
  ~ProgrammaticTexture2D() override;

  void initWithSize(unsigned width, unsigned height, TextureInMemoryColorspace colorspace);

  void setData(SharedPtr<std::vector<Color> > data) override;
  void setData(SharedPtr<std::vector<Color> > data, int srcX, int srcY, int dstX, int dstY, int width,
               int height, int srcRowLength) override;
  void reload(SharedPtr<Callback> cb, FileManager::PlatformPolicy policy) override;
  void invalidate() override;
  void _applySettings() override;
};

SharedPtr<Texture> createProgrammaticTexture2D(const std::string& name, unsigned width, unsigned height,
                                               TextureInMemoryColorspace colorspace);
SharedPtr<Texture> createProgrammaticSolidColorTexture2D(const std::string& name, unsigned width,
                                                         unsigned height, Color color,
                                                         TextureInMemoryColorspace colorspace);

}  // namespace Orvane
