// The fixed-function GL state cache. Every change of blending, texturing, texture units, client
// arrays, viewport and framebuffer goes through these functions, which remember what GL was told
// last and skip calls that would change nothing. The record is public because texture and render
// target code saves, restores and invalidates it directly. Render thread only.
#pragma once

#include "Graphics/VertexColorBlendMode.h"

namespace Orvane {
namespace GraphicsGL {

struct State {
  struct Texture {
    bool mEnabled = false;
    bool mTexCoordArrayEnabled = false;
    unsigned mBoundTexture = 0;
    VertexColorBlendMode mEnvMode = VCBM_MODULATE;
    // GL_TEXTURE_ENV_COLOR, GL's default until set.
    float mEnvColor[4] = {0, 0, 0, 0};
  };

  bool mVertexArrayEnabled = false;
  bool mColorArrayEnabled = false;
  bool mBlendingEnabled = false;
  unsigned mBlendSrc = 0;
  unsigned mBlendDst = 0;
  int mActiveTexture = 0;
  Texture mTextures[3];
  int mViewport[4] = {0, 0, 0, 0};
  // -1: the next bindFramebuffer reaches GL whatever it binds (set after the app is suspended).
  int mFramebuffer = 0;
};

struct Extensions {
  bool mMapBuffer = false;
  bool mFramebufferObject = false;
};

// Built on first use, which also puts GL into the recorded state.
State& getState();
// For a new GL context (tests make one per case): the record and GL go back to the first-use state.
void resetState();

void setBlending(bool on);
// Blend factors are only sent while blending is on; turning it off keeps the cached pair.
void setAlphaBlending(bool on, unsigned src, unsigned dst);
void setTextureEnabled(bool on);
void bindTexture(unsigned name);
// Switches both the server and the client texture unit; callers use 0 and 1.
void setActiveTexture(int n);
void enableVertexClientState();
void disableVertexClientState();
void enableTextureClientState();
void disableTextureClientState();
void enableColorClientState();
void disableColorClientState();
void setTextureEnvironmentMode(VertexColorBlendMode mode);
// The active unit's environment colour, which VCBM_BLEND mixes in; channels 0 to 1.
void setTextureEnvironmentColor(float r, float g, float b, float a);
// Points the vertex, texture-coordinate and colour arrays at PositionTextureColorVert records from
// base on (client memory, or offsets into the bound buffer) and enables the three.
void pointVertexArrays(const void* base);
void setViewport(int x, int y, int w, int h);
void bindFramebuffer(int fb);

// Read and logged once, on first use.
Extensions& getExtensions();
// The pending GL error, logged when there is one; 0 when there is none.
unsigned checkForError();

}  // namespace GraphicsGL
}  // namespace Orvane
