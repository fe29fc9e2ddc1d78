// The game's own transition: an orb-shaped gadget, split into a top and a bottom half with arms,
// drawn over the screens while the stack swaps them. The gadget sits at the top and bottom edges;
// the open variant starts closed in the middle and the halves travel with the offset. The
// transition owns its pieces.
#pragma once

#include <map>
#include <string>

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"
#include "ScreenManagement/Transition.h"

namespace Zelvo {

class Transition_Gadget : public Orvane::Transition {
public:
  // Drawn in ascending order: the outer arms first, the icon last.
  enum DrawLayer { DL_OuterArm = 0, DL_Arm = 1, DL_OrbBottom = 2, DL_OrbTop = 3, DL_Icon = 4, DL_Count = 5 };

  struct TransitionTexture {
    // Centre, pixels, y down.
    Orvane::Vector2 position;
    // A negative width mirrors the texture.
    Orvane::Vector2 size;
    bool top;
    Orvane::SharedPtr<Orvane::Texture> texture;
  };

  static const char* const tk_open;
  static const char* const kTextureFolder;

  Transition_Gadget();
  ~Transition_Gadget() override;

  void setup(float duration) override;
  // Also reads "pauseLength" and "Open", and builds the pieces.
  void setup(float duration, const Orvane::PropertyList& list) override;
  unsigned int update(float elapsedSeconds) override;
  void draw() override;

  Orvane::Vector2 mStartOffset;
  Orvane::Vector2 mEndOffset;
  Orvane::Vector2 mCurrentOffset;
  bool mCoveredReported;
  bool mOpen;
  std::map<TransitionTexture*, DrawLayer> mTextures;

private:
  void _setupTextures();
  void _addPiece(const std::string& name, const Orvane::Vector2& position, const Orvane::Vector2& size,
                 bool top, DrawLayer layer);
  void _clearTextures();
  // The open variant's halves follow the offset through the covering half.
  void _movePieces();
};

}  // namespace Zelvo
