// The view that shows the movie over the game: a frame in view points, hidden or shown, and the
// player whose pictures it draws. It draws into the view's framebuffer after the game's frame and
// before the present, clipped to its frame; aspect fill covers the frame and crops the picture.
// It owns the player and its own texture (made on the first draw).
#pragma once

#include <memory>

#include "movie/MoviePlayer.h"

namespace ZelvoPlatform {

class GameMovieView {
public:
  struct Frame {
    float x = 0, y = 0, width = 0, height = 0;
  };
  enum VideoFillMode { ResizeAspect, ResizeAspectFill };
  // The part of the picture shown and where, in pixels (y up, as GL counts).
  struct Placement {
    int cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0;
    int x = 0, y = 0, width = 0, height = 0;
  };

  explicit GameMovieView(const Frame& frame) : frame(frame) {}
  ~GameMovieView();
  GameMovieView(const GameMovieView&) = delete;
  GameMovieView& operator=(const GameMovieView&) = delete;

  MoviePlayer* player() const { return mPlayer.get(); }
  void setPlayer(std::unique_ptr<MoviePlayer> player) { mPlayer = std::move(player); }
  void setVideoFillMode(VideoFillMode mode) { mFillMode = mode; }
  VideoFillMode videoFillMode() const { return mFillMode; }

  // Nothing while hidden or without a picture.
  void draw(int viewHeightPoints, float scale);
  static Placement place(const Frame& frame, int pictureWidth, int pictureHeight, VideoFillMode mode,
                         int viewHeightPoints, float scale);

  Frame frame;
  bool hidden = true;
  bool clipsToBounds = true;

private:
  std::unique_ptr<MoviePlayer> mPlayer;
  VideoFillMode mFillMode = ResizeAspect;
  unsigned mTexture = 0;
  int mTextureWidth = 0;
  int mTextureHeight = 0;
};

}  // namespace ZelvoPlatform
