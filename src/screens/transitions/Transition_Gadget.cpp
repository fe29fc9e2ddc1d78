/*
 * Animates the orb gadget that covers the screens during a change. The setup that takes a property
 * list fixes the timing and builds the pieces; update then advances the clock, reports the phase
 * reached and, in the open variant, shifts the pieces, while draw only reads them. The map of
 * pieces is the state they share, and it is rebuilt by each setup with a list.
 */
#include "screens/transitions/Transition_Gadget.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Color.h"
#include "Graphics/Textures/TextureManager.h"
#include "screens/ScreenProjection.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

const char* const Transition_Gadget::tk_open = "Open";
const char* const Transition_Gadget::kTextureFolder = "/Zelvo/Textures/";

Transition_Gadget::Transition_Gadget()
    : mStartOffset(0, 0), mEndOffset(0, 0), mCurrentOffset(0, 0), mCoveredReported(false), mOpen(false) {}

Transition_Gadget::~Transition_Gadget() {
  _clearTextures();
}

void Transition_Gadget::setup(float duration) {
  const Orvane::Vector2& screen = Orvane::ScreenCoord::sScreenSize;
  mPause = 0;
  mDuration = duration;
  mCoveredReported = false;
  mStartOffset = Orvane::Vector2(0.5f * screen.x, 1.5f * screen.y);
  mEndOffset = Orvane::Vector2(0.5f * screen.x, -1.5f * screen.y);
  mCurrentOffset = mStartOffset;
}

void Transition_Gadget::setup(float duration, const Orvane::PropertyList& list) {
  // Runs first because it resets the pause, which the list may then replace. The pieces are built
  // last, since their positions depend on mOpen; without an "Open" key mOpen keeps its earlier
  // value.
  setup(duration);
  if (list.keyExists(tk_pauseLength)) mPause = list[tk_pauseLength].asFloat();
  if (list.keyExists(tk_open)) mOpen = list[tk_open].asInt() == 1;
  _setupTextures();
}

void Transition_Gadget::_setupTextures() {
  _clearTextures();
  const float w = Orvane::ScreenCoord::sScreenSize.x;
  const float h = Orvane::ScreenCoord::sScreenSize.y;
  const float yTop = mOpen ? 0.5f * h : 0.05f * h;
  const float yBottom = mOpen ? 0.5f * h : 0.95f * h;
  const Orvane::Vector2 orb(0.14f * w, 0.14f * w);
  // Both arm ratios give the same thickness: at a width of 1000 the inner arm is 195 by 41.25 and
  // the outer one 300 by 41.25, so they join evenly where they overlap.
  const Orvane::Vector2 arm(0.195f * w, 0.195f * w * 0.21153846f);
  const Orvane::Vector2 outer(0.3f * w, 0.3f * w * 0.1375f);
  const Orvane::Vector2 mirrored(-outer.x, outer.y);
  _addPiece("ui_orb_icon_secret.png", {0.5f * w, yTop}, {0.05f * w, 0.05f * w * 1.1904762f}, true, DL_Icon);
  _addPiece("ui_orb_top.png", {0.5f * w, yTop}, orb, true, DL_OrbTop);
  _addPiece("ui_orb_bottom.png", {0.5f * w, yBottom}, orb, false, DL_OrbBottom);
  _addPiece("ui_orb_arm.png", {0.35f * w, yTop}, arm, true, DL_Arm);
  _addPiece("ui_orb_arm.png", {0.65f * w, yTop}, arm, true, DL_Arm);
  _addPiece("ui_orb_arm.png", {0.35f * w, yBottom}, arm, false, DL_Arm);
  _addPiece("ui_orb_arm.png", {0.65f * w, yBottom}, arm, false, DL_Arm);
  _addPiece("ui_orb_arm_top_2_left.png", {0.15f * w, yTop}, outer, true, DL_OuterArm);
  _addPiece("ui_orb_arm_bottom_2_left.png", {0.15f * w, yBottom}, outer, false, DL_OuterArm);
  _addPiece("ui_orb_arm_top_2_left.png", {0.85f * w, yTop}, mirrored, true, DL_OuterArm);
  _addPiece("ui_orb_arm_bottom_2_left.png", {0.85f * w, yBottom}, mirrored, false, DL_OuterArm);
}

// A texture that cannot be read comes back as the manager's error texture, so the piece still draws.
void Transition_Gadget::_addPiece(const std::string& name, const Orvane::Vector2& position,
                                  const Orvane::Vector2& size, bool top, DrawLayer layer) {
  TransitionTexture* piece = new TransitionTexture{position, size, top, Orvane::SharedPtr<Orvane::Texture>()};
  piece->texture = Orvane::TextureManager::getManager()->getTexture(
      kTextureFolder + name, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags,
      false);
  // The key is the owning pointer; _clearTextures deletes it.
  mTextures[piece] = layer;
}

void Transition_Gadget::_clearTextures() {
  for (auto& entry : mTextures) delete entry.first;
  mTextures.clear();
}

unsigned int Transition_Gadget::update(float elapsedSeconds) {
  mElapsed += elapsedSeconds;
  // With a duration of 1 s and a pause of 0.5 s, covering lasts until 0.5 s and uncovering until
  // 1.5 s; the pause only lengthens the second part.
  if (mElapsed < mDuration * 0.5f) {
    if (mOpen) _movePieces();
    return TP_Covering;
  }
  // Covered is reported by exactly one update after each setup, even when a long frame jumps past
  // the whole duration, so Done cannot come before it.
  if (!mCoveredReported) {
    mCoveredReported = true;
    return TP_Covered;
  }
  if (mElapsed < mDuration + mPause) return TP_Uncovering;
  mCurrentOffset = mEndOffset;
  return TP_Done;
}

void Transition_Gadget::_movePieces() {
  const float half = mDuration * 0.5f;
  const float progress = half > 0 ? mElapsed / half : 0.0f;
  const float f = progress > 0 ? std::min(1.0f, progress) : 0.0f;
  const Orvane::Vector2 offset = mStartOffset + (mEndOffset - mStartOffset) * f;
  // Pieces are moved by the change since the last update, not set to the offset, so each keeps its
  // own place in the gadget.
  const Orvane::Vector2 change = offset - mCurrentOffset;
  for (auto& entry : mTextures) entry.first->position += change;
  mCurrentOffset = offset;
}

void Transition_Gadget::draw() {
  const Orvane::Color white(255, 255, 255, 255);
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  ScreenProjection::apply(std::trunc(Orvane::ScreenCoord::sScreenSize.x),
                          std::trunc(Orvane::ScreenCoord::sScreenSize.y));
  // The map is ordered by pointer, which says nothing about depth, so each layer takes its own
  // pass over it.
  for (int layer = DL_OuterArm; layer < DL_Count; ++layer) {
    for (const auto& entry : mTextures) {
      if (entry.second != layer) continue;
      const TransitionTexture& piece = *entry.first;
      mSpriteBatch.drawQuad(layer, piece.texture, piece.position, 0.0f, piece.size, white,
                            Orvane::VCBM_MODULATE);
    }
  }
  mSpriteBatch.flush();
}

}  // namespace Zelvo
