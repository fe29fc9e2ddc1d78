// A named region of an atlas texture. It shares the atlas's GL name; the texture manager may
// release the atlas under it (memory warning), and the region fetches it again on demand.
#pragma once

#include <string>

#include "Graphics/Textures/Texture.h"

namespace Orvane {

// One atlas region: size in pixels (draw scale applied), UV corners, offset and flags.
struct TextureData {
  unsigned width;
  unsigned height;
  Vector2 maxUV;
  Vector2 minUV;
  Vector2 offset;
  unsigned flags;
};

class Subtexture : public Texture {
public:
  Subtexture(const std::string& name, SharedPtr<Texture> parent, const TextureData& data);

  // Requests the atlas through the texture manager (not deferred) and takes its GL name.
  void reloadParent(SharedPtr<Callback> cb);
  bool parentNotLoaded() const;
  // Lets the atlas go; the region shows no texture until reloadParent.
  void releaseParent();

  // Regions cannot take pixels or be written out: both stop.
  void setData(SharedPtr<std::vector<Color> > data) override;
  void writeToFile(std::string path) override;

  SharedPtr<Texture> mParent;
  std::string mParentFileName;
};

SharedPtr<Subtexture> createSubtexture(std::string name, SharedPtr<Texture> parent, const TextureData& data);

}  // namespace Orvane
