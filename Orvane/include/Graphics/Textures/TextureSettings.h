// How one texture is processed and sampled. Every texture holds a copy; the texture manager
// keeps one record per texture name and hands it to textures as they are made or updated.
#pragma once

#include <string>

#include "Graphics/Color.h"
#include "Graphics/Textures/TextureFormats.h"

namespace Orvane {

class TextureSettings {
public:
  // Flag bits: 1 premultiply alpha, 2 linear filters (else nearest), 4 clamp to edge (else
  // repeat), 8 grey, 16 channel scaling.
  explicit TextureSettings(unsigned flags);

  // Every field on one line, at DEBUG.
  void debugLog() const;

  bool reload;
  bool reapply;
  bool alwaysInMemory;
  bool premultiplyAlpha;
  bool grey;
  float alphaClip;
  Color outlineColor;
  float greyTolerance;
  TextureInMemoryColorspace colorspace;
  unsigned minFilter;
  unsigned magFilter;
  unsigned wrapU;
  unsigned wrapV;
  std::string uncompressedExt;
  bool channelScale;
  float scaleR;
  float scaleG;
  float scaleB;
  float scaleA;
  float scaleAll;
};

}  // namespace Orvane
