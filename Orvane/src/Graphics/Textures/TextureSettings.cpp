/*
 * Turns a small bit mask into the complete set of options for loading and sampling a texture, and
 * can print them to the debug log.
 */
#include "Graphics/Textures/TextureSettings.h"

#include <GLES/gl.h>

#include "Utilities/Logger.h"

namespace Orvane {

// Bits of flags: 1 premultiplies alpha, 2 picks linear over nearest filtering, 4 clamps both axes
// instead of repeating, 8 sets grey and 16 turns on channel scaling. Flags 6, for example, gives
// linear filtering with clamped edges and leaves the three switches off.
TextureSettings::TextureSettings(unsigned flags)
    : reload(false),
      reapply(false),
      alwaysInMemory(false),
      premultiplyAlpha((flags & 1) != 0),
      grey((flags & 8) != 0),
      alphaClip(0),
      outlineColor(0, 0, 0, 255),
      greyTolerance(0),
      colorspace(TICS_R8G8B8A8),
      minFilter((flags & 2) ? GL_LINEAR : GL_NEAREST),
      magFilter((flags & 2) ? GL_LINEAR : GL_NEAREST),
      wrapU((flags & 4) ? GL_CLAMP_TO_EDGE : GL_REPEAT),
      wrapV((flags & 4) ? GL_CLAMP_TO_EDGE : GL_REPEAT),
      channelScale((flags & 16) != 0),
      // No texture enables channel scaling; identity factors keep it harmless if one does.
      scaleR(1),
      scaleG(1),
      scaleB(1),
      scaleA(1),
      scaleAll(1) {}

void TextureSettings::debugLog() const {
  // Format and arguments match by position alone, so a new field needs its specifier and its
  // argument at the same place in both.
  Logger::printf("Orvane", Logger::DEBUG,
                 "TextureSettings reload:%d reapply:%d alwaysInMemory:%d premultiplyAlpha:%d grey:%d "
                 "alphaClip:%f outlineColor:%d %d %d %d greyTolerance:%f colorspace:%d minFilter:0x%x "
                 "magFilter:0x%x wrapU:0x%x wrapV:0x%x uncompressedExt:%s channelScale:%d "
                 "scale:%f %f %f %f %f\n",
                 reload, reapply, alwaysInMemory, premultiplyAlpha, grey, alphaClip, outlineColor.r,
                 outlineColor.g, outlineColor.b, outlineColor.a, greyTolerance, int(colorspace), minFilter,
                 magFilter, wrapU, wrapV, uncompressedExt.c_str(), channelScale, scaleR, scaleG, scaleB,
                 scaleA, scaleAll);
}

}  // namespace Orvane
