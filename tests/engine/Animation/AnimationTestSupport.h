// Shared by the animation tests: curves as shared handles, and a recorder of animation events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Animation/Animation.h"
#include "Animation/LinearCurve.h"
#include "Containers/MemberCallback.h"

namespace AnimationTest {

// A linear curve through the points.
inline Orvane::SharedPtr<Orvane::Curve> curve(std::initializer_list<std::pair<float, float>> points) {
  // The keys go in first and computeTangents() runs once at the end, since tangents depend on
  // neighbouring keys.
  Orvane::LinearCurve* line = new Orvane::LinearCurve();
  for (const auto& p : points) {
    Orvane::CurveKey key = {p.first, p.second, 0, 0, 0, 0};
    line->addCurveKey(key);
  }
  line->computeTangents();
  return Orvane::SharedPtr<Orvane::Curve>(line);
}

// A float-writing track over the curve.
inline Orvane::NumericAnimationTrack* numeric(const Orvane::SharedPtr<Orvane::Curve>& c, float* target) {
  // Returned as a plain pointer for addNumericTrack(), after which the animation owns the track.
  // The target must live as long as the track may be applied.
  Orvane::NumericAnimationTrack* track = new Orvane::NumericAnimationTrack();
  track->setCurve(c);
  track->setTarget(target);
  return track;
}

// The callback holds this recorder's address, so the recorder has to stay in place while an
// animation can still report to it.
struct EventRecorder {
  struct Event {
    Orvane::Animation* animation;
    int event;
    int value;
    float time;
  };
  std::vector<Event> events;

  void onEvent(void* p) {
    const auto& params = *static_cast<Orvane::AnimationCallbackParameters*>(p);
    // The time is read from the animation during the call, so it is the clock as it stands when
    // the event is raised.
    events.push_back({params.animation, params.event, params.markerValue, params.animation->getTime()});
  }
  Orvane::SharedPtr<Orvane::Callback> callback() {
    return Orvane::SharedPtr<Orvane::Callback>(
        new Orvane::MemberCallback<EventRecorder>(this, &EventRecorder::onEvent));
  }
  std::vector<int> kinds() const {
    std::vector<int> out;
    for (const Event& e : events) out.push_back(e.event);
    return out;
  }
  std::vector<int> values() const {
    std::vector<int> out;
    for (const Event& e : events) out.push_back(e.value);
    return out;
  }
};

}  // namespace AnimationTest
