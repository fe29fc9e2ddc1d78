// Pipes in the world: the track laid under every object that moves along a motor path, and the
// ends of pipes that a blast bursts.
#include "Containers/MemberCallback.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Pipe.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const char* const kTrackFile = "/Zelvo/Objects/obj_tracks.hs";
const char* const kSmoothTrackFile = "/Zelvo/Objects/obj_tracks_smooth.hs";
const char* const kReferenceKey = "ReferenceObject";

}  // namespace

int World::mAutoTrackCounter = 0;

void World::_addMotorTrack(InteractiveObject* object) {
  std::vector<Orvane::Vector2> points;
  bool closed = false;
  if (!object->getMotorPath(points, closed)) return;
  if (!mTrackReceiver)
    mTrackReceiver = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(this, &World::trackObjectLoaded));
  Pipe* track =
      new Pipe(object->getLocalPosition(), object->getLocalAngle(), Orvane::Vector2(mCellSize, mCellSize));
  ++mPendingLoads;
  // Named and listed before its definition is asked for: a local file arrives inside init.
  track->setName(std::string("_autotrack") + Orvane::StringHelper::intToStr(mAutoTrackCounter++));
  track->mWorld = this;
  mObjects.push_back(track);
  object->addPipeObject(track);
  Orvane::PropertyList properties;
  properties.setValueForKey(kReferenceKey, Orvane::Property(std::string(object->getName())));
  track->init(object->mGravityScale > 0 ? kSmoothTrackFile : kTrackFile, properties,
              Orvane::static_pointer_cast<Orvane::Callback>(mTrackReceiver));
}

// A track whose definition failed is laid all the same, with the pipe's defaults.
void World::trackObjectLoaded(void* record) {
  auto* track = static_cast<Pipe*>(static_cast<InteractiveObject::LoadedCallbackData*>(record)->object);
  const Orvane::Property* reference = track->mProperties.getValueForKey(kReferenceKey);
  const std::string name = reference ? reference->asString() : std::string();
  for (InteractiveObject* object : mObjects) {
    if (object == track || name != object->getName()) continue;
    std::vector<Orvane::Vector2> points;
    bool closed = false;
    if (!object->getMotorPath(points, closed)) continue;
    if (closed) points.push_back(points.front());
    for (Orvane::Vector2& p : points) p = track->inverseTransformPoint(p);
    track->updateByPath(points, object->mPathSegments);
  }
  --mPendingLoads;
  _levelDoneLoadingCheck();
}

void World::_explodePipeEnds(Pipe* pipe, const Orvane::Vector2& c, float r) {
  for (float t : {0.0f, 1.0f})
    if (pipe->transformPoint(pipe->_interpPosition(t)).distance(c) <= r) pipe->explode(c);
}

}  // namespace Zelvo
