// Fingers on a stepped world: the blank 64 x 64 fixture, fingers queued and handled by a frame's
// preUpdate as the in-game screen does, and a level object that records what its fingers do.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "WorldStepFixture.h"

namespace ZelvoTest {

// A square level object of half-side h around its position that logs "<name> <what>" for every
// finger call; it keeps or lets go of a finger it is about to lose as told.
class TouchObject : public Zelvo::InteractiveObject {
public:
  TouchObject(std::vector<std::string>* log, const char* name, const Orvane::Vector2& p, float h,
              bool interactive)
      : InteractiveObject(p, 0.0f, Orvane::Vector2(1, 1), true, interactive), mLog(log) {
    setName(name);
    addShape(
        {Orvane::Vector2(-h, -h), Orvane::Vector2(-h, h), Orvane::Vector2(h, h), Orvane::Vector2(h, -h)});
    updateShapes();
  }

  void update(float) override { mFlaggedForRemoval = mRemoveMe; }
  void handleTouchDown(const Orvane::Vector2&) override { note("down"); }
  void handleTouchMoved(const Orvane::Vector2&, const Orvane::Vector2&) override { note("moved"); }
  void handleTouchUp(const Orvane::Vector2&) override { note("up"); }
  bool handleLostTouch() override {
    note("lost");
    return mKeeps;
  }
  float getTouchRadiusSlop() override { return mSlop; }

  std::vector<std::string>* mLog;
  bool mKeeps = false;
  bool mRemoveMe = false;
  float mSlop = ZC::INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS;

private:
  void note(const char* what) { mLog->push_back(std::string(getName()) + " " + what); }
};

class WorldTouchTest : public WorldStepTest {
protected:
  // The finger calls of one frame, handled as the frame starts.
  void down(int finger, const Orvane::Vector2& p) {
    world().handleTouchDown(finger, p);
    world().preUpdate(rate());
  }
  void move(int finger, const Orvane::Vector2& from, const Orvane::Vector2& to) {
    world().handleTouchMoved(finger, to, from);
    world().preUpdate(rate());
  }
  void up(int finger, const Orvane::Vector2& p) {
    world().handleTouchUp(finger, p);
    world().preUpdate(rate());
  }
  void stroke(int finger, const Orvane::Vector2& a, const Orvane::Vector2& b) {
    down(finger, a);
    move(finger, a, b);
    up(finger, b);
  }

  TouchObject& object(const char* name, const Orvane::Vector2& p, float h, bool interactive = true) {
    auto* o = new TouchObject(&mLog, name, p, h, interactive);
    world().mObjects.push_back(o);
    return *o;
  }

  // Distance from q to segment a-b, in double so that the expectation is not the code's own
  // single-precision arithmetic.
  static double segmentDistance(const Orvane::Vector2& a, const Orvane::Vector2& b,
                                const Orvane::Vector2& q) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((double(q.x) - a.x) * dx + (double(q.y) - a.y) * dy) / length2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const double ex = a.x + t * dx - q.x, ey = a.y + t * dy - q.y;
    return std::sqrt(ex * ex + ey * ey);
  }

  // Every cell whose centre lies strictly within r of a-b is empty, every other keeps `kept`.
  // Returns the cells found empty; no centre may lie within 1e-3 of the rim, where single and
  // double precision could disagree.
  int expectCapsule(const Orvane::Vector2& a, const Orvane::Vector2& b, float r, ZC::MaterialType kept) {
    int cleared = 0;
    for (int y = 0; y < world().mCells->mHeight; ++y) {
      for (int x = 0; x < world().mCells->mWidth; ++x) {
        const double d = segmentDistance(a, b, centre(x, y));
        EXPECT_GT(std::fabs(d - r), 1e-3) << "cell " << x << "," << y << " lies on the rim";
        const int expected = d < r ? ZC::MT_EMPTY : kept;
        EXPECT_EQ(expected, at(x, y).material) << "cell " << x << "," << y << " at " << d;
        cleared += at(x, y).material == ZC::MT_EMPTY ? 1 : 0;
      }
    }
    return cleared;
  }
};

}  // namespace ZelvoTest
