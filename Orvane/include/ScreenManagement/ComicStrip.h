// A picture story played panel by panel: a camera pans and zooms across each full-screen panel
// from a start framing to an end framing, timed sounds and a shake may go with it, and the next
// panel follows directly or under a transition. A screen owns the strip, feeds it the panels,
// forwards taps and frames, and leaves when update() reports the end. The strip owns its camera,
// its camera controller and the transition running between two panels.
#pragma once

#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class Camera;
class CameraController;
class SpriteBatch;
class Transition;

class ComicStrip {
public:
  ComicStrip();
  ~ComicStrip();

  void addPanel(SharedPtr<Texture> texture, PropertyList properties);
  // A tap: false while a transition runs and when no panel is left to show.
  bool handleTouch();
  // False when every panel has been shown.
  bool advancePanel();
  // True once the last panel has been started and its camera work is over.
  bool update(float dt);
  void draw(SpriteBatch& batch);

  int mPanelsStarted;
  int mPanelCount;
  float mPanelTime;
  std::vector<Vector2> mPositions;
  std::vector<Vector2> mSizes;
  std::vector<SharedPtr<Texture> > mTextures;
  // The sounds of all panels, panel after panel; mSoundCounts says how many are each panel's.
  std::vector<int> mSoundGroups;
  std::vector<float> mSoundDelays;
  std::vector<int> mSoundCounts;
  int mSoundsPlayed;
  int mFirstSound;
  // Corner: the camera centre's offset from the panel centre; size: the camera's view size.
  std::vector<Rect> mStartRects;
  std::vector<Rect> mEndRects;
  std::vector<float> mPrePauses;
  std::vector<float> mDurations;
  std::vector<float> mPostPauses;
  std::vector<int> mTransitions;  // -1: none
  std::vector<float> mTransitionLengths;
  std::vector<int> mCameraShakes;  // cleared once the shake has fired
  std::vector<float> mCameraShakeDelays;
  Camera* mCamera;
  CameraController* mCameraController;
  Transition* mTransition;

private:
  ComicStrip(const ComicStrip&);
  ComicStrip& operator=(const ComicStrip&);

  // The panel's own transition, or the next panel when it has none the factory knows.
  void _startTransitionOrAdvance();
  void _readSounds(const PropertyList& properties);
  void _updateTransition(float dt);
  void _playDueSound();
  void _fireDueShake();
};

}  // namespace Orvane
