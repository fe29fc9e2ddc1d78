// An on/off switch: every finger put down on it flips the state, and the next update reports the
// new state in flag. It shows the on or the off texture (only when both are given) and both
// captions beside it, placed by mAlign. A disabled toggle lets fingers fall through to what lies
// below it. Neither the quad nor the captions fade.
//
// Both textures are shared; the font is the font manager's.
#pragma once

#include <string>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_Toggle : public Widget {
public:
  enum Align {
    TA_LEFT_RIGHT = 0,  // on caption right of the switch, off caption left of it
    TA_RIGHT = 1,       // both right of the switch, on above off
  };

  Widget_Toggle(int id, Vector2 position, Vector2 size);

  // Each takes the texture's UV rectangle when the texture is valid.
  void setTextureOn(SharedPtr<Texture> texture);
  void setTextureOff(SharedPtr<Texture> texture);

  bool update(float elapsed, WidgetActionRet& ret) override;
  void draw(SpriteBatch* batch) override;

  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
  // Kept while it moves or rests, so sliding over the switch flips nothing more.
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;

  SharedPtr<Texture> mTextureOn;
  SharedPtr<Texture> mTextureOff;
  Rect mOnUVRect;
  Rect mOffUVRect;
  std::string mTextOn;
  std::string mTextOff;
  float mTextScale;
  Color mTextColor;
  // An Align; other values draw no captions.
  int mAlign;
  // Read and set directly by screens.
  bool mOn;
  // A flip waits for update.
  bool mChanged;

private:
  void _drawCaptions(SpriteBatch* batch, int layer, float angle);
};

}  // namespace Orvane
