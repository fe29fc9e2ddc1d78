// The cut-scene movies: the bridge's play, stop, shrink and resume rows, the player's set-up,
// start and end, and the resume after a suspension or a route change.
#include <filesystem>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "movie/GameMovieView.h"
#include "movie/MovieAsset.h"
#include "movie/MoviePlayer.h"
#include "movie/MoviePlayerItem.h"
#include "shell/DeviceHelpers.h"
#include "shell/EAGLView.h"
#include "shell/RunLoop.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

// Loads, plays, suspends and ends the cut-scene movies with one view and one player that are kept
// between movies. playMovie starts an asynchronous load, movieLoaded hands the asset to
// playMovieAsset, and playback begins when the item's status observer reports it ready. Two shared
// members steer this: movieShouldBeRestarted says that a start is still due, and mMovieRequest is
// a counter by which a late seek completion learns that its movie has been stopped or replaced. A
// movie that ends or cannot be played is answered with MSG_MOVIE_FINISHED, so the game can go on.
typedef ZelvoGameViewController VC;

namespace {

const char* const kZelvoGameViewControllerMoviesTag = "ZDL";
const char* const kTracks = "tracks";
const char* const kPlayable = "playable";

// The loading asset's completion is delivered on the main run loop's turns.
class MovieLoadPoller : public TurnSource {
public:
  explicit MovieLoadPoller(std::shared_ptr<MovieAsset>& asset) : mAsset(asset) {}
  void runTurn() override {
    // The completion that runs from here ends in movieLoaded, which empties this same pointer; the
    // completion holds its own copy of the asset.
    if (mAsset) mAsset->runTurn();
  }

private:
  // A reference to the controller's mLoadingAsset and not a copy, so one poller follows whichever
  // asset is loading. The member must outlive the poller.
  std::shared_ptr<MovieAsset>& mAsset;
};

// The content folder joined with the relative address, or false when it would leave the folder.
bool moviePath(const std::string& root, const std::string& address, std::string& path) {
  namespace fs = std::filesystem;
  const fs::path base = fs::path(root).lexically_normal();
  // Plain concatenation: root must not end in a slash and the address must begin with one.
  // "/data/content" and "/movies/a.mp4" give "/data/content/movies/a.mp4".
  const fs::path joined = fs::path(root + address).lexically_normal();
  // Any ".." is refused, even one that normalisation would bring back inside the folder.
  for (const fs::path& part : fs::path(address))
    if (part == "..") return false;
  const std::string baseText = base.string(), joinedText = joined.string();
  // At least one character must follow the folder and its slash. With "/data/content", 13
  // characters long, the character at index 13 must be '/', so a neighbour such as
  // "/data/content2/a.mp4" is refused.
  if (address.empty() || joinedText.size() <= baseText.size() + 1 ||
      joinedText.compare(0, baseText.size(), baseText) != 0 || joinedText[baseText.size()] != '/')
    return false;
  path = joinedText;
  return true;
}

}  // namespace

GameMovieView& VC::movieView() {
  // Made on first use, with the size the game's view has then; without a game view the frame keeps
  // its default values.
  if (!movieContainerView) {
    GameMovieView::Frame bounds;
    if (view != nullptr) {
      bounds.width = static_cast<float>(view->boundsWidth());
      bounds.height = static_cast<float>(view->boundsHeight());
    }
    movieContainerView = std::make_unique<GameMovieView>(bounds);
  }
  return *movieContainerView;
}

bool VC::movieViewShown() const {
  return movieContainerView && movieContainerView->player() != nullptr && !movieContainerView->hidden;
}

void VC::dropMovieLoad() {
  if (!mLoadingAsset) return;
  mLoadingAsset->cancelLoading();
  mLoadingAsset.reset();
}

void VC::playMovie(const Orvane::Message& message) {
  // Moving the counter on makes a seek still pending from resumeMovie do nothing when it
  // completes.
  ++mMovieRequest;
  dropMovieLoad();
  const Orvane::Property* address = message.mProperties.getValueForKey("MovieURL");
  std::string path;
  if (address == nullptr || !moviePath(Zelvo::GameSettings::ContentBasePath, address->asString(), path)) {
    Orvane::Logger::printf(kZelvoGameViewControllerMoviesTag, Orvane::Logger::ERROR, "no movie at \"%s\"\n",
                           address != nullptr ? address->asString().c_str() : "(no MovieURL)");
    // A bad address is answered as finished too, or the game would wait for a movie that does not
    // come.
    answer(Zelvo::MSG_MOVIE_FINISHED, Orvane::PropertyList());
    return;
  }
  // Made and registered once, since it refers to the member and not to one asset.
  if (!mMovieLoadPoller && mStartup.runLoop != nullptr) {
    mMovieLoadPoller = std::make_unique<MovieLoadPoller>(mLoadingAsset);
    mStartup.runLoop->addTurnSource(mMovieLoadPoller.get());
  }
  std::shared_ptr<MovieAsset> asset = std::make_shared<MovieAsset>(path);
  // Stored before the load starts: a completion arriving early empties the member last, and no
  // finished asset is left there as loading.
  mLoadingAsset = asset;
  asset->loadValuesAsynchronously({kTracks, kPlayable}, [this, asset] { movieLoaded(asset); });
}

void VC::movieLoaded(const std::shared_ptr<MovieAsset>& asset) {
  mLoadingAsset.reset();
  // Has to be set before the item exists, because the status observer ignores reports while it is
  // false.
  movieShouldBeRestarted = true;
  playMovieAsset(asset, {kTracks, kPlayable});
}

// An unplayable movie is told once, so the video screen goes on; nothing is counted for it.
void VC::movieUnplayable(const std::string& path, const std::string& reason) {
  Orvane::Logger::printf(kZelvoGameViewControllerMoviesTag, Orvane::Logger::ERROR,
                         "cannot play the movie %s: %s\n", path.c_str(), reason.c_str());
  movieShouldBeRestarted = false;
  answer(Zelvo::MSG_MOVIE_FINISHED, Orvane::PropertyList());
}

void VC::playMovieAsset(const std::shared_ptr<MovieAsset>& asset, const std::vector<std::string>& keys) {
  bool loaded = true;
  for (const std::string& key : keys)
    loaded = loaded && asset->statusOfValue(key) == MovieAsset::StatusLoaded;
  if (!loaded || !asset->playable()) {
    movieUnplayable(asset->path(), asset->error());
    return;
  }
  // The old item's callbacks point at this controller; once detached, it can no longer report an
  // end or a status during the next movie.
  if (mPlayerItem) {
    mPlayerItem->setStatusObserver(nullptr);
    mPlayerItem->setEndObserver(nullptr);
  }
  mPlayerItem = std::make_shared<MoviePlayerItem>(asset);
  mPlayerItem->setStatusObserver([this](int status) { observeValueForKeyPath(status); });
  mPlayerItem->setEndObserver([this] { playerItemDidReachEnd(); });
  // Decided once per item: a movie set up at music volume 0 is muted, and later volume changes are
  // not looked at here.
  if (Orvane::SoundManager::getInstancePtr()->getMusicVolume() == 0) mPlayerItem->setAudioMuted(true);
  GameMovieView& movie = movieView();
  // The first movie creates the player; later ones swap its item, so the view and its fill mode
  // are kept.
  if (movie.player() == nullptr) {
    movie.setVideoFillMode(GameMovieView::ResizeAspectFill);
    movie.setPlayer(std::make_unique<MoviePlayer>(mPlayerItem));
  } else if (movie.player()->currentItem() != mPlayerItem.get()) {
    movie.player()->replaceCurrentItem(mPlayerItem);
  }
}

void VC::observeValueForKeyPath(int status) {
  // A movie stopped before its item was ready stays stopped, since stopMovie clears the flag.
  // Reports after the start are ignored for the same reason.
  if (!movieShouldBeRestarted) return;
  // An item that fails to open is as unplayable as its asset: the video screen is told.
  if (status == MoviePlayerItem::StatusFailed) {
    movieUnplayable(mPlayerItem->asset().path(), mPlayerItem->decoder().error());
    return;
  }
  if (status != MoviePlayerItem::StatusReadyToPlay) return;
  movieContainerView->player()->play();
  movieShouldBeRestarted = false;
  // Shown as late as this, so the view does not cover the game while the item is still opening.
  movieContainerView->hidden = false;
}

void VC::playerItemDidReachEnd() {
  answer(Zelvo::MSG_MOVIE_FINISHED, Orvane::PropertyList());
  movieContainerView->hidden = true;
  Orvane::PropertyList event;
  event.setValueForKey("method", Orvane::Property("game_action"));
  // The context is "0" during the intro and otherwise the pack's index plus one, so index 2 is
  // sent as "3".
  event.setValueForKey(
      "context", Orvane::Property(Zelvo::GameSettings::mAtIntroStroy
                                      ? std::string("0")
                                      : std::to_string(Zelvo::GameSettings::currentLevelPackIndex + 1)));
  event.setValueForKey("action", Orvane::Property("animation_completed"));
  answer(Zelvo::MSG_ANALYTICS_EVENT, event);
}

void VC::resumeMovie() {
  if (!movieContainerView || movieContainerView->player() == nullptr || !movieShouldBeRestarted) return;
  // Goes back one second, so the player sees the last moment before the break again: suspended at
  // 12.5 seconds, it resumes from 11.5.
  movieTimeWhenSuspended = movieTimeWhenSuspended.secondsEarlier(1);
  movieShouldBeRestarted = false;
  const unsigned request = mMovieRequest;
  movieContainerView->player()->seekToTime(movieTimeWhenSuspended, [this, request](bool finished) {
    // playMovie and stopMovie both change mMovieRequest, so a seek that completes after either
    // neither plays nor shows anything.
    if (!finished || request != mMovieRequest) return;
    movieContainerView->player()->play();
    movieContainerView->hidden = false;
  });
}

void VC::setMovieTime() {
  const MoviePlayer* player = movieContainerView ? movieContainerView->player() : nullptr;
  movieTimeWhenSuspended = player != nullptr ? player->currentTime() : MediaTime::zero();
}

void VC::suspendMovie() {
  // A movie that has ended or been stopped is hidden, so it is not marked for restart here and
  // does not come back with the game.
  if (!movieViewShown()) return;
  movieShouldBeRestarted = true;
  setMovieTime();
  movieContainerView->player()->pause();
  movieContainerView->hidden = true;
}

void VC::stopMovie(const Orvane::Message&) {
  // Covers each stage a movie may be in: the counter voids a pending seek, dropMovieLoad ends a
  // load, and the cleared flag keeps an item that becomes ready from starting. No finished message
  // is sent from here.
  ++mMovieRequest;
  dropMovieLoad();
  movieShouldBeRestarted = false;
  if (!movieContainerView) return;
  movieContainerView->hidden = true;
  if (movieContainerView->player() != nullptr) movieContainerView->player()->pause();
}

// A height that is no number, negative, or more than the view leaves the frame as it is.
void VC::shrinkMovie(const Orvane::Message& message) {
  const Orvane::Property* shrink = message.mProperties.getValueForKey("ShrinkHeight");
  const float height = shrink != nullptr ? shrink->asFloat() : 0.0f;
  GameMovieView& movie = movieView();
  const float boundsWidth = view != nullptr ? static_cast<float>(view->boundsWidth()) : 0.0f;
  const float boundsHeight = view != nullptr ? static_cast<float>(view->boundsHeight()) : 0.0f;
  // Written as a negated range so that a NaN, for which both comparisons are false, is refused
  // too. Without a game view boundsHeight is 0, and 0 is the one height accepted.
  if (shrink == nullptr || !(height >= 0.0f && height <= boundsHeight)) {
    Orvane::Logger::printf(kZelvoGameViewControllerMoviesTag, Orvane::Logger::ERROR,
                           "movie shrink height \"%s\" out of the view\n",
                           shrink != nullptr ? shrink->asString().c_str() : "(none)");
    return;
  }
  // The strip is taken from the height while the origin stays at 0, 0: a view 768 high with a
  // shrink height of 100 leaves 668.
  movie.frame = GameMovieView::Frame{0, 0, boundsWidth, boundsHeight - height};
}

void VC::resumeMovieRequest(const Orvane::Message&) {
  if (!movieContainerView || movieContainerView->player() == nullptr) return;
  // Restarts a paused player where it stands; unlike resumeMovie it neither seeks nor shows a
  // hidden view.
  if (movieContainerView->player()->rate() == 0) movieContainerView->player()->play();
}

void VC::updateMovie(float seconds) {
  if (movieContainerView && movieContainerView->player() != nullptr)
    movieContainerView->player()->tick(seconds);
}

void VC::drawMovie() {
  if (!movieContainerView || view == nullptr) return;
  movieContainerView->draw(view->boundsHeight(), view->contentScaleFactor());
}

}  // namespace ZelvoPlatform
