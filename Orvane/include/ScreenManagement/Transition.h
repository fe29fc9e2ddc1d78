// A short full-screen effect that covers the view, lets the screen stack change while it is
// covered, and uncovers it again. The screen stack creates transitions through the
// TransitionLoader, drives them once a frame and deletes them when they report TP_Done.
// The base holds what the built-in kinds share: the cover-hold-uncover timing, the effect's
// colour, and a caption drawn in a bitmap font through the transition's own sprite batch.
#pragma once

#include <string>

#include "Graphics/Color.h"
#include "Graphics/SpriteBatch.h"
#include "Math/Vector2.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class BitmapFont;

class Transition {
public:
  // What update() reports; TP_Covered lasts exactly one frame.
  enum Phase : unsigned int { TP_Covering = 1, TP_Covered = 2, TP_Uncovering = 3, TP_Done = 4 };

  Transition();
  virtual ~Transition();
  virtual void setup(float /*duration*/) {}
  // Runs setup(duration), then reads the base keys (pause, colour, caption).
  virtual void setup(float duration, const PropertyList& list);
  virtual unsigned int update(float /*elapsedSeconds*/) { return TP_Done; }
  virtual void draw() {}

  static const char* const tk_color;
  static const char* const tk_pauseLength;
  static const char* const tk_fontName;
  static const char* const tk_fontText;
  static const char* const tk_fontPos;
  static const char* const tk_fontScale;
  static const char* const tk_fontColor;
  static const char* const tk_fontJustification;
  static const char* const tk_blockDimensions;
  static const char* const tk_irisBladeCount;
  static const char* const tk_irisTextureName;
  static const char* const tk_irisMaxAngle;
  static const char* const tk_slideMaskTexture;
  static const char* const tk_slideMaskSize;
  static const char* const tk_slideDirection;
  static const char* const tk_wipeDirection;
  static const char* const tk_wipeDirectionIn;
  static const char* const tk_wipeDirectionOut;
  static const char* const tk_highestWidgetIndex;
  static const char* const tk_numScreensInStack;
  static const char* const tk_slideDirectionIn;
  static const char* const tk_slideDirectionOut;
  static const char* const tk_slideStagger;
  static const char* const tk_blockIn;
  static const char* const tk_fadeIn;
  static const char* const tk_irisIn;
  static const char* const tk_slideIn;
  static const char* const tk_wipeIn;
  static const char* const tk_widgetSlideIn;
  static const char* const tk_blockOut;
  static const char* const tk_fadeOut;
  static const char* const tk_irisOut;
  static const char* const tk_slideOut;
  static const char* const tk_wipeOut;
  static const char* const tk_widgetSlideOut;

  SpriteBatch mSpriteBatch;
  float mElapsed;
  float mDuration;
  float mPause;
  bool mCoveredOnce;
  Color mColor;
  bool mPlayIn;
  bool mPlayOut;
  Color mFontStartColor;
  Color mFontColor;
  // Looked up again by its name at every draw: the game may rebuild its fonts while a transition
  // runs (the title does), which frees the font this pointed to.
  BitmapFont* mFont;
  std::string mFontName;
  std::string mFontText;
  Vector2 mFontPosition;
  float mFontScale;
  SpriteBatch::Justification mFontJustification;
  Color mFontDrawColor;
  // Phase 2 already reported.
  bool mCovered;

protected:
  // Where the common timing stands after a frame.
  enum Stage {
    STAGE_COVERING,    // progress of the cover
    STAGE_COVER_DONE,  // the first frame fully covered: report 1 once more
    STAGE_COVERED,     // the next frame: report 2
    STAGE_UNCOVERING,  // progress of the uncover; 0 while the pause holds the cover
    STAGE_DONE,
  };

  // Clears the timing and stores the duration.
  void _resetTiming(float duration);
  // Adds the frame time and says where the effect stands, with its progress in [0, 1].
  Stage _advance(float elapsedSeconds, float& progress);
  static unsigned int _phaseOf(Stage stage);
  // Reads key with asInt; only 1 switches on.
  static void _readFlag(const PropertyList& list, const char* key, bool& flag);
  // from + (to - from) x progress per channel, each difference truncated.
  static Color _lerpColor(const Color& from, const Color& to, float progress);
  // The sprite batch opened in view points, with the given blending.
  void _startViewBatch(bool premultipliedBlending);
  void _drawFont();

private:
  Transition(const Transition&);
  Transition& operator=(const Transition&);
};

}  // namespace Orvane
